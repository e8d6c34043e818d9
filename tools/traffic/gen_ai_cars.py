#!/usr/bin/env python3
"""Writes the AI-car templates content/Templates/AiCar1.json .. AiCar3.json.

An AI car is moved by its recording, sample by sample, so it is a kinematic body: it pushes what it
meets and nothing pushes it. Each is tagged "Car" (the bus's damage sensor counts its hits) and is
built from primitives: body, cabin, windows, lights and four wheels.

Run from the repository root:  python3 tools/traffic/gen_ai_cars.py [--out CONTENT_DIR]
(by default into content/; scripts/check-generated writes into a temporary folder and compares).
"""
import argparse
import json
import os

# name, length, width, body height, cabin (length, height, offset along), colour
CARS = [
    ("AiCar1", 3.9, 1.75, 0.75, (2.1, 0.62, -0.25), "#D8412F"),   # a red hatchback
    ("AiCar2", 4.8, 1.95, 1.15, (3.3, 0.75, -0.35), "#F2F4F6"),   # a white delivery van
    ("AiCar3", 4.5, 1.8, 0.7, (2.3, 0.58, -0.15), "#2F7FD8"),     # a blue saloon
]


def r3(v):
    return [round(float(x), 4) for x in v]


def part(name, pos, shape, size, color, rot=None):
    n = {"name": name, "position": r3(pos),
         "components": [{"type": "MeshRenderer", "mesh": shape, "size": r3(size), "color": color}]}
    if rot:
        n["rotation"] = r3(rot)
    return n


def car(name, length, width, height, cabin, color):
    clear = 0.3
    body_y = clear + height / 2
    cab_len, cab_h, cab_off = cabin
    kids = [
        part("Body", [0, body_y, 0], "roundedBox", [width, height, length], color),
        part("Cabin", [0, clear + height + cab_h / 2, cab_off], "roundedBox", [width * 0.9, cab_h, cab_len], color),
        part("Windows", [0, clear + height + cab_h / 2, cab_off], "box",
             [width * 0.92, cab_h * 0.6, cab_len * 0.92], "#2A3440"),
    ]
    for side in (-1, 1):
        kids.append(part("HeadLight%d" % (side + 1), [side * width * 0.32, body_y + 0.1, length / 2], "box",
                         [0.35, 0.15, 0.04], "#FFF6D0"))
        kids.append(part("TailLight%d" % (side + 1), [side * width * 0.34, body_y + 0.1, -length / 2], "box",
                         [0.3, 0.14, 0.04], "#B3141C"))
    for zz in (length * 0.32, -length * 0.32):
        for xx in (-width / 2 + 0.1, width / 2 - 0.1):
            kids.append(part("Wheel", [xx, 0.33, zz], "cylinder", [0.66, 0.26, 0.66], "#1A1A1A", rot=[0, 0, 90]))
    total_h = clear + height + cab_h
    return {"root": {
        "name": name, "tag": "Car",
        "components": [
            {"type": "Rigidbody", "mass": 1200, "isKinematic": True, "useGravity": False},
            {"type": "BoxCollider", "size": r3([width, total_h - 0.15, length]), "center": r3([0, 0.15 + (total_h - 0.15) / 2, 0])},
        ],
        "children": kids}}


def main():
    ap = argparse.ArgumentParser(description="Writes the AI-car templates.")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"),
                    help="the content folder to write into (default: the repository's content/)")
    root = os.path.join(ap.parse_args().out, "Templates")
    os.makedirs(root, exist_ok=True)
    for c in CARS:
        with open(os.path.join(root, c[0] + ".json"), "w") as f:
            json.dump(car(*c), f, indent=1)
            f.write("\n")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
