#!/usr/bin/env python3
"""Records the AI-car drives of every level: for each level and each of its traffic routes c1..c4
the game runs headless with the drive recorder, the autopilot driving the bus along the route, and
writes aicardata<level>c<n>.xml (level index from 0) into the output folder, by default the file
store's folder content/services/files.

Run from the repository root after building the program:
    python3 tools/traffic/record_traffic.py [--program build/release/app/brindlewick] [--out DIR]
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys

LEVELS = 12
ROUTES = 4
BUS = 1  # the smallest bus, the closest in size to the AI cars


def record(program, out, level, route):
    name = "aicardata%dc%d.xml" % (level, route)
    path = os.path.join(out, name)
    cmd = [program, "--headless", "--scene", "Brindlewick", "--level", str(level), "--bus", str(BUS),
           "--autopilot", "--traffic-route", str(route), "--record-drive", path, "--seconds", "400",
           "--log-level", "off"]
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode != 0:
        return name, "failed: " + (r.stderr.strip().splitlines() or ["exit %d" % r.returncode])[-1]
    with open(path) as f:
        samples = f.read().count("<p>")
    return name, "%d samples" % samples


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", default=None)
    ap.add_argument("--out", default=os.path.join(root, "content", "services", "files"))
    ap.add_argument("--jobs", type=int, default=6)
    args = ap.parse_args()
    program = args.program
    if not program:
        for p in ("build/release/app/brindlewick", "build/debug/app/brindlewick"):
            if os.path.exists(os.path.join(root, p)):
                program = os.path.join(root, p)
                break
    if not program:
        print("no brindlewick program: build it first or pass --program")
        return 1
    os.makedirs(args.out, exist_ok=True)
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        jobs = [pool.submit(record, program, args.out, lv, r) for lv in range(LEVELS) for r in range(1, ROUTES + 1)]
        for j in jobs:
            name, what = j.result()
            print("%-20s %s" % (name, what))
            failed += what.startswith("failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
