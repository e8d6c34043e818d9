#!/usr/bin/env python3
"""Kills the game (SIGKILL) at random moments of a scripted purchase flow, relaunches it, and checks that
no purchase was lost or granted twice and that the receipts file and the settings file are sound.

  bench/store_soak/store_soak.py BUILD/app/brindlewick [kills] [workers]

Each kill, at a moment drawn evenly from the last 70 % of the flow's wall time (the first 30 % is start-up,
before any purchase), uses a fresh data folder: the flow (purchase_flow.txt) runs until the kill, then the game is
launched again for 3 s of game time, which delivers what was paid and not completed. Afterwards every
receipt must be completed, every transaction granted exactly once ("InAppGranted_" + id is 1) with its
entitlement stored, and PRAGMA integrity_check must answer ok for receipts.db and prefs.db.
"""
import concurrent.futures
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "..", "content")
FLOW = os.path.join(HERE, "purchase_flow.txt")
ENTITLEMENT = {
    "com.brindlewick.allbuses": "allCarsBaughtInapps",
    "com.brindlewick.alllevels": "allLevelsBaughtInapps",
}


def args(program, data, *extra):
    return [program, "--headless", "--log-level", "off", "--content", CONTENT, "--data", data, *extra]


def integrity(path):
    if not os.path.exists(path):
        return "ok"
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        return db.execute("PRAGMA integrity_check").fetchone()[0]
    finally:
        db.close()


def receipts(data):
    path = os.path.join(data, "receipts.db")
    if not os.path.exists(path):
        return []
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        return db.execute("SELECT transaction_id, product_id, state FROM receipts").fetchall()
    except sqlite3.OperationalError:  # killed before the table was made
        return []
    finally:
        db.close()


def prefs(data):
    if not os.path.exists(os.path.join(data, "prefs.db")):
        return {}
    db = sqlite3.connect(f"file:{os.path.join(data, 'prefs.db')}?mode=ro", uri=True)
    try:
        return dict(db.execute("SELECT key, value FROM prefs").fetchall())
    finally:
        db.close()


def one(program, flow_seconds, seed):
    rnd = random.Random(seed)
    with tempfile.TemporaryDirectory(prefix="store_soak_") as data:
        p = subprocess.Popen(args(program, data, "--script", FLOW), stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        time.sleep(rnd.uniform(0.3 * flow_seconds, flow_seconds))  # the first 30 %: start-up
        killed = p.poll() is None
        if killed:
            p.send_signal(signal.SIGKILL)
        p.wait()
        before = receipts(data)
        unfinished = sum(1 for r in before if r[2] == 1)
        r = subprocess.run(args(program, data, "--seconds", "3"), stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, text=True)
        problems = []
        if r.returncode != 0:
            problems.append(f"relaunch exited {r.returncode}: {r.stderr.strip()[-400:]}")
        for name in ("receipts.db", "prefs.db"):
            answer = integrity(os.path.join(data, name))
            if answer != "ok":
                problems.append(f"{name}: {answer}")
        lost = doubled = 0
        stored = prefs(data)
        after = receipts(data)
        for tx, product, state in after:
            granted = stored.get("InAppGranted_" + tx, 0)
            if state != 2:
                problems.append(f"{tx} not completed (state {state})")
            if granted == 0 or stored.get("NoAds") != "true" or (
                    product in ENTITLEMENT and stored.get(ENTITLEMENT[product]) != "true"):
                lost += 1
            if granted > 1:
                doubled += 1
        return killed, unfinished, len(after), lost, doubled, problems


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    kills = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    workers = int(sys.argv[3]) if len(sys.argv) > 3 else 4

    # The flow's length on this machine, to spread the kills over it.
    with tempfile.TemporaryDirectory(prefix="store_soak_") as data:
        t0 = time.monotonic()
        r = subprocess.run(args(program, data, "--script", FLOW), capture_output=True, text=True)
        flow_seconds = time.monotonic() - t0
        if r.returncode != 0:
            print("the purchase flow fails on its own:", r.stderr.strip())
            return 1
        if len(receipts(data)) != 3:
            print("the purchase flow did not buy three products")
            return 1

    t0 = time.monotonic()
    totals = dict(killed=0, unfinished=0, receipts=0, lost=0, doubled=0, failed=0)
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        for killed, unfinished, n, lost, doubled, problems in pool.map(
                lambda i: one(program, flow_seconds, i), range(kills)):
            totals["killed"] += killed
            totals["unfinished"] += unfinished
            totals["receipts"] += n
            totals["lost"] += lost
            totals["doubled"] += doubled
            if problems:
                totals["failed"] += 1
                print("problem:", "; ".join(problems))
    print(f"flow {flow_seconds:.2f} s wall; {kills} runs, {totals['killed']} killed by SIGKILL "
          f"({time.monotonic() - t0:.0f} s, {workers} at a time)")
    print(f"receipts after the relaunch: {totals['receipts']}; paid but not completed at the kill: "
          f"{totals['unfinished']}")
    print(f"lost grants: {totals['lost']}, doubled grants: {totals['doubled']}, runs with problems "
          f"(integrity, incomplete receipt, relaunch): {totals['failed']}")
    return 0 if totals["lost"] == 0 and totals["doubled"] == 0 and totals["failed"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
