#!/usr/bin/env python3
"""Writes the ten bus templates content/Buses/B1.json .. B10.json (and content/Vehicles/, the same
buses without the game's components) from the table below.

Each bus is built from primitives: body, window bands, windscreen, bumpers, lights, a destination
sign, a door on a hinge, and wheels whose models spin and steer. It carries the children the game
uses (the door with its open and closed reference rotations and three step points, the damage
sensor trigger, the wheels) and its own handling in RCC_CarController.

Run from the repository root:  python3 tools/buses/make_buses.py [--out CONTENT_DIR]
(by default into content/; scripts/check-generated writes into a temporary folder and compares).
The script also prints each bus's figures and checks that its gearing can reach its top speed.
"""
import argparse
import json
import math
import os
import sys

G = 9.81
AIR = 1.2

# Length, width and body height in metres; ground clearance under the body; wheel radius; the
# axles as (distance from the middle along the bus, steers, driven); mass in kg; centre of mass
# height; then the tuning ("stop" is the braking deceleration the brakes give, m/s^2, well inside the
# tyres' grip so that the bus stops straight). Colours are display colours.
BUSES = [
    dict(name="City Runner", length=10.6, width=2.5, height=2.75, clearance=0.38, radius=0.5,
         axles=[(3.05, True, False), (-2.55, False, True)], mass=9500, com=1.05,
         torque=850, idle=700, peak=1300, rpmMax=2600, gears=[4.0, 2.4, 1.55, 1.1, 0.82], final=4.7,
         top=90, stop=7.2, steer=40, steerHigh=9, stiff=19, travel=0.3, grip=1.1,
         arFront=90000, arRear=70000, cda=5.4, fuel=90, burn=0.18,
         body="#2F7FD8", stripe="#F2C230", roof="#E9EEF2", trim="#23262B", style="city"),
    dict(name="Mini Hopper", length=7.2, width=2.25, height=2.45, clearance=0.32, radius=0.4,
         axles=[(2.25, True, False), (-1.9, False, True)], mass=4800, com=0.9,
         torque=430, idle=750, peak=1600, rpmMax=3400, gears=[4.2, 2.5, 1.6, 1.15, 0.85], final=4.3,
         top=100, stop=7.0, steer=42, steerHigh=11, stiff=22, travel=0.26, grip=1.05,
         arFront=45000, arRear=35000, cda=4.0, fuel=60, burn=0.12,
         body="#E8EDF1", stripe="#1FA66A", roof="#D5DCE1", trim="#2A2D31", style="mini"),
    dict(name="School Express", length=11.2, width=2.45, height=2.6, clearance=0.42, radius=0.5,
         axles=[(2.6, True, False), (-3.1, False, True)], mass=10500, com=1.1,
         torque=800, idle=700, peak=1400, rpmMax=2600, gears=[4.3, 2.6, 1.6, 1.12, 0.84], final=4.9,
         top=85, stop=6.8, steer=38, steerHigh=8, stiff=18, travel=0.32, grip=1.05,
         arFront=85000, arRear=70000, cda=6.0, fuel=90, burn=0.2,
         body="#F4B81C", stripe="#1C1C1C", roof="#F4B81C", trim="#1C1C1C", style="school"),
    dict(name="Double Decker", length=10.9, width=2.55, height=4.1, clearance=0.36, radius=0.52,
         axles=[(3.0, True, False), (-2.6, False, True)], mass=12500, com=1.3,
         torque=950, idle=650, peak=1200, rpmMax=2400, gears=[4.5, 2.6, 1.6, 1.1, 0.8], final=4.9,
         top=75, stop=6.4, steer=38, steerHigh=7, stiff=17, travel=0.3, grip=1.05,
         arFront=160000, arRear=130000, cda=7.5, fuel=110, burn=0.22,
         body="#C8202A", stripe="#F5E9C9", roof="#C8202A", trim="#1E1E1E", style="decker"),
    dict(name="Intercity Coach", length=13.2, width=2.55, height=3.25, clearance=0.45, radius=0.52,
         axles=[(4.6, True, False), (-2.6, False, True), (-4.0, False, False)], mass=15500, com=1.25,
         torque=1400, idle=650, peak=1250, rpmMax=2500, gears=[4.1, 2.5, 1.6, 1.15, 0.88, 0.72], final=4.1,
         top=110, stop=6.8, steer=36, steerHigh=6, stiff=16, travel=0.32, grip=1.1,
         arFront=140000, arRear=120000, cda=5.8, fuel=140, burn=0.26,
         body="#F2F4F6", stripe="#6A2CB8", roof="#C9CED3", trim="#2B2E33", style="coach"),
    dict(name="Electric Metro", length=12.0, width=2.55, height=2.9, clearance=0.34, radius=0.5,
         axles=[(3.6, True, False), (-2.9, False, True)], mass=12000, com=1.0,
         torque=1250, idle=600, peak=1000, rpmMax=4000, gears=[3.0, 1.6], final=5.2,
         top=85, stop=7.0, steer=38, steerHigh=8, stiff=19, travel=0.3, grip=1.1,
         arFront=110000, arRear=90000, cda=5.6, fuel=100, burn=0.15,
         body="#19B6A6", stripe="#0D5F8C", roof="#DDE8EA", trim="#1F2A30", style="electric",
         idleShare=0.95, limiterShare=0.55),
    dict(name="Airport Shuttle", length=12.2, width=2.9, height=2.7, clearance=0.3, radius=0.45,
         axles=[(4.1, True, False), (-3.6, False, True)], mass=11500, com=0.95,
         torque=750, idle=700, peak=1300, rpmMax=2600, gears=[4.5, 2.6, 1.6, 1.1], final=5.0,
         top=70, stop=7.0, steer=42, steerHigh=10, stiff=20, travel=0.26, grip=1.05,
         arFront=100000, arRear=80000, cda=6.2, fuel=90, burn=0.17,
         body="#8C969E", stripe="#F26A1B", roof="#E2E6E9", trim="#2C3035", style="shuttle"),
    dict(name="Vintage Classic", length=9.4, width=2.4, height=2.7, clearance=0.45, radius=0.55,
         axles=[(2.3, True, False), (-2.9, False, True)], mass=8200, com=1.1,
         torque=600, idle=600, peak=1100, rpmMax=2300, gears=[4.6, 2.7, 1.7, 1.15, 0.9], final=5.2,
         top=80, stop=6.0, steer=36, steerHigh=9, stiff=15, travel=0.34, grip=1.0,
         arFront=60000, arRear=50000, cda=6.4, fuel=80, burn=0.2,
         body="#2E6B46", stripe="#EDE3C8", roof="#EDE3C8", trim="#5B4026", style="vintage"),
    dict(name="Party Liner", length=11.4, width=2.5, height=3.0, clearance=0.36, radius=0.5,
         axles=[(3.3, True, False), (-2.8, False, True)], mass=11000, com=1.1,
         torque=920, idle=700, peak=1400, rpmMax=2700, gears=[4.0, 2.4, 1.5, 1.08, 0.8], final=4.6,
         top=95, stop=6.9, steer=38, steerHigh=8, stiff=18, travel=0.3, grip=1.08,
         arFront=95000, arRear=80000, cda=5.6, fuel=100, burn=0.2,
         body="#6C2BB5", stripe="#FF3FA4", roof="#2A1A40", trim="#16121C", style="party"),
    dict(name="Mountain Tourer", length=12.4, width=2.55, height=3.35, clearance=0.5, radius=0.56,
         axles=[(4.0, True, False), (-3.1, False, True)], mass=13500, com=1.25,
         torque=1250, idle=650, peak=1200, rpmMax=2500, gears=[4.6, 2.7, 1.7, 1.2, 0.9, 0.75], final=4.5,
         top=100, stop=7.2, steer=38, steerHigh=7, stiff=21, travel=0.36, grip=1.12,
         arFront=150000, arRear=120000, cda=6.0, fuel=130, burn=0.25,
         body="#B5542A", stripe="#F1D9B5", roof="#E8E2D8", trim="#2B2622", style="tourer"),
]


def torque_at(b, rpm):
    lo, peak, hi = b["idle"], b["peak"], b["rpmMax"]
    idle_share, lim_share = b.get("idleShare", 0.6), b.get("limiterShare", 0.7)
    if rpm <= lo:
        s = idle_share
    elif rpm <= peak:
        s = idle_share + (1 - idle_share) * (rpm - lo) / (peak - lo)
    elif rpm <= hi:
        s = 1 + (lim_share - 1) * (rpm - peak) / (hi - peak)
    else:
        s = 0
    return b["torque"] * s


def brake_torque(b):
    """Per-wheel brake torque that gives the bus its "stop" deceleration, N*m."""
    return round(b["stop"] * b["mass"] * b["radius"] / (2 * len(b["axles"])))


def shift_points(b):
    up = b["rpmMax"] * 0.85
    # Down-shift well below where the next gear up would land after an up-shift.
    ratios = b["gears"]
    worst = min(ratios[i + 1] / ratios[i] for i in range(len(ratios) - 1)) if len(ratios) > 1 else 0.5
    down = max(b["idle"] * 1.15, up * worst * 0.8)
    return round(up), round(down)


def simulate_top_speed(b):
    """Seconds to 95 % of the top speed on level ground, with the game's gearbox; None if never."""
    eff, r, m = 0.85, b["radius"], b["mass"]
    up, _ = shift_points(b)
    v, gear, t, shift = 0.0, 0, 0.0, 0.0
    dt = 0.02
    while t < 150:
        ratio = b["gears"][gear] * b["final"]
        rpm = max(v / (2 * math.pi * r) * 60 * ratio, b["idle"])
        if shift > 0:
            shift -= dt
            drive = 0
        else:
            if rpm > up and gear < len(b["gears"]) - 1:
                gear += 1
                shift = 0.3
            drive = torque_at(b, rpm) * ratio * eff / r if rpm < b["rpmMax"] else 0
        kmh = v * 3.6
        if kmh > b["top"] - 3:
            drive *= max(0.0, min(1.0, (b["top"] - kmh) / 3))
        resist = 0.5 * AIR * b["cda"] * v * v + 0.008 * m * G
        v += (drive - resist) / m * dt
        t += dt
        if v * 3.6 >= 0.95 * b["top"]:
            return t
    return None


def color(hexstr):
    return hexstr


def mr(mesh, size, col, texture="", scale=None, shadows=True):
    c = {"type": "MeshRenderer", "mesh": mesh, "size": [round(x, 3) for x in size], "color": color(col)}
    if texture:
        c["texture"] = texture
    if scale:
        c["textureScale"] = scale
    if not shadows:
        c["castShadows"] = False
    return c


def part(name, pos, comps, rot=None, children=None):
    n = {"name": name, "position": [round(x, 3) for x in pos]}
    if rot:
        n["rotation"] = rot
    n["components"] = comps
    if children:
        n["children"] = children
    return n


def empty(name, pos, rot=None, children=None):
    n = {"name": name, "position": [round(x, 3) for x in pos]}
    if rot:
        n["rotation"] = rot
    if children:
        n["children"] = children
    return n


def wheel(name, x, y, z, r, width, steer, power, trim):
    outward = 1 if x > 0 else -1
    tyre = part("Tyre", [0, 0, 0], [mr("cylinder", [2 * r, width, 2 * r], "#1B1C1E")], rot=[0, 0, 90])
    hub = part("Hub", [outward * (width / 2 + 0.005), 0, 0],
               [mr("cylinder", [1.15 * r, 0.04, 1.15 * r], "#B9BEC4", shadows=False)], rot=[0, 0, 90])
    # A spoke bar makes the spin visible.
    spoke = part("Spoke", [outward * (width / 2 + 0.03), 0, 0],
                 [mr("box", [0.02, 1.0 * r, 0.12], trim, shadows=False)])
    model = empty("Model", [0, 0, 0], children=[tyre, hub, spoke])
    comp = {"type": "RCC_WheelCollider", "radius": r, "width": width, "steer": steer, "power": power,
            "brake": True, "handbrake": power, "model": None}
    node = {"name": name, "position": [round(x, 3), round(y, 3), round(z, 3)], "components": [comp],
            "children": [model]}
    return node


# The bus styles' own parts, each a function of the bus's shape: width W, length L, the floor's
# height c (the body's underside), the roof's height top, and the bus's table row b.
def hood(W, L, c, top, b):
    return [part("Hood", [0, c + 0.7, L / 2 + 0.9], [mr("roundedBox", [W - 0.3, 1.0, 1.8], b["body"])])]


def stop_arm(W, L, c, top, b):
    return [part("StopArm", [-(W / 2 + 0.05), c + 1.3, L / 2 - 1.2], [mr("box", [0.04, 0.4, 0.4], "#D0141E")])]


def luggage_doors(W, L, c, top, b):
    return [part("LuggageDoors", [0, c + 0.55, -0.4], [mr("box", [W + 0.01, 0.5, L - 4.5], b["stripe"])])]


def roof_pod(W, L, c, top, b):
    return [part("RoofPod", [0, top + 0.18, -1.0], [mr("roundedBox", [W - 0.7, 0.32, 3.0], b["roof"])])]


def pantograph(W, L, c, top, b):
    return [part("Pantograph", [0, top + 0.45, 1.2], [mr("box", [0.08, 0.5, 1.6], "#444A50")])]


def disco_lights(W, L, c, top, b):
    return [part("DiscoLight%d" % k, [0, top + 0.1, -2.5 + 2.5 * k], [mr("sphere", [0.35, 0.35, 0.35], col, shadows=False)])
            for k, col in enumerate(["#FF3FA4", "#3FE0FF", "#FFE23F"])]


def grille(W, L, c, top, b):
    return [part("Grille", [0, c + 0.9, L / 2 + 0.02], [mr("box", [1.0, 0.8, 0.04], "#C9B27A", "stripes", [1, 4])])]


def roof_rack(W, L, c, top, b):
    return [part("RoofRack", [0, top + 0.12, -0.5], [mr("box", [W - 0.5, 0.12, L - 3.5], "#5B4026", "stripes", [6, 1])])]


def ski_box(W, L, c, top, b):
    return [part("SkiBox", [0, top + 0.25, -0.5], [mr("roundedBox", [1.1, 0.4, 5.0], b["trim"])])]


def side_doors(W, L, c, top, b):
    return [part("SideDoors", [W / 2 + 0.008, c + 1.1, -2.5], [mr("box", [0.02, 2.0, 1.4], "#C9D3DA", "windows", [1, 1])])]


# What sets each style apart from the plain bus. Heights are above the floor: the window decks as
# (bottom, top); the windscreen's middle and its height; a second windscreen's middle for the upper
# deck (None: no upper deck); the mirrors; the destination sign (None: just under the roof). Then the
# door's width and how far its middle is behind the front axle, and the style's own parts.
PLAIN = dict(decks=[(1.05, 2.05)], screen=(1.55, 1.5), upper_screen=None, mirror=2.0, sign=None,
             door_width=1.1, door_back=0.75, parts=[])
STYLES = {
    "city": dict(PLAIN, parts=[roof_pod]),
    "mini": dict(PLAIN, door_width=0.9),
    "school": dict(PLAIN, screen=(1.55, 1.1), door_back=0.55, parts=[hood, stop_arm]),
    "decker": dict(PLAIN, decks=[(0.95, 1.85), (2.45, 3.4)], screen=(1.45, 1.5), upper_screen=2.95, mirror=1.9,
                   sign=2.15),
    "coach": dict(PLAIN, parts=[luggage_doors]),
    "electric": dict(PLAIN, parts=[roof_pod, pantograph]),
    "shuttle": dict(PLAIN, parts=[roof_pod, side_doors]),
    "vintage": dict(PLAIN, parts=[grille, roof_rack]),
    "party": dict(PLAIN, parts=[disco_lights]),
    "tourer": dict(PLAIN, parts=[ski_box]),
}


def bus_node(i, b):
    L, W, H, c, r = b["length"], b["width"], b["height"], b["clearance"], b["radius"]
    top = c + H
    mid = c + H / 2
    style = STYLES[b["style"]]
    path = "Bus"
    visuals = []
    body_mesh = "roundedBox"
    visuals.append(part("Body", [0, mid, 0], [mr(body_mesh, [W, H, L], b["body"])]))
    # A colour band along the skirt and the roof.
    visuals.append(part("Skirt", [0, c + 0.22, 0], [mr("box", [W + 0.02, 0.28, L - 0.3], b["stripe"])]))
    visuals.append(part("Roof", [0, top - 0.05, 0], [mr("roundedBox", [W - 0.1, 0.12, L - 0.4], b["roof"])]))
    for d, (lo, hi) in enumerate(style["decks"]):
        lo, hi = c + lo, c + hi
        h = hi - lo
        for side in (-1, 1):
            visuals.append(part("Windows%d%s" % (d, "R" if side > 0 else "L"), [side * (W / 2 + 0.006), lo + h / 2, -0.4],
                                [mr("box", [0.02, h, L - 2.4], "#FFFFFF", "windows", [max(2, round(L / 1.6)), 1])]))
    # Windscreen and rear window.
    screen_y, screen_h = style["screen"]
    visuals.append(part("Windscreen", [0, c + screen_y, L / 2 + 0.006], [mr("box", [W - 0.3, screen_h, 0.02], "#3A5566")]))
    visuals.append(part("RearWindow", [0, top - 0.9, -L / 2 - 0.006], [mr("box", [W - 0.5, 0.9, 0.02], "#3A5566")]))
    if style["upper_screen"] is not None:
        visuals.append(part("UpperScreen", [0, c + style["upper_screen"], L / 2 + 0.006],
                            [mr("box", [W - 0.3, 0.9, 0.02], "#3A5566")]))
    # Bumpers and lights.
    visuals.append(part("FrontBumper", [0, c + 0.2, L / 2 + 0.08], [mr("roundedBox", [W, 0.32, 0.18], b["trim"])]))
    visuals.append(part("RearBumper", [0, c + 0.2, -L / 2 - 0.08], [mr("roundedBox", [W, 0.32, 0.18], b["trim"])]))
    for side in (-1, 1):
        s = "R" if side > 0 else "L"
        visuals.append(part("HeadLight" + s, [side * (W / 2 - 0.3), c + 0.55, L / 2 + 0.02],
                            [mr("roundedBox", [0.36, 0.18, 0.06], "#FFF6D6", shadows=False)]))
        visuals.append(part("TailLight" + s, [side * (W / 2 - 0.2), c + 0.75, -L / 2 - 0.02],
                            [mr("roundedBox", [0.18, 0.42, 0.06], "#D0141E", shadows=False)]))
        visuals.append(part("Mirror" + s, [side * (W / 2 + 0.22), c + style["mirror"], L / 2 - 0.25],
                            [mr("box", [0.06, 0.35, 0.18], b["trim"])]))
    # The destination sign above the windscreen.
    sign_y = top - 0.28 if style["sign"] is None else c + style["sign"]
    visuals.append(part("DestinationSign", [0, sign_y, L / 2 + 0.008], [mr("box", [W - 0.6, 0.3, 0.02], "#FF9A1F", shadows=False)]))
    for make in style["parts"]:
        visuals += make(W, L, c, top, b)

    # The door: on the right, behind the front axle; its hinge is its front edge.
    front_axle = b["axles"][0][0]
    door_w = style["door_width"]
    door_h = min(2.2, H - 0.2)
    door_z = front_axle - style["door_back"]
    hinge_z = door_z + door_w / 2
    hinge_x = W / 2 + 0.02
    door = empty("Door", [hinge_x, c, hinge_z], children=[
        part("Panel", [0, door_h / 2 + 0.05, -door_w / 2], [mr("box", [0.05, door_h, door_w], "#FFFFFF", "windows", [1, 1])])])
    refs = [
        empty("openRotRef", [hinge_x, c, hinge_z], rot=[0, -100, 0]),
        empty("closeRotRef", [hinge_x, c, hinge_z], rot=[0, 0, 0]),
        # Where a boarding passenger steps: outside the door, onto the step, into the aisle.
        empty("busStepPos1", [W / 2 + 0.9, 0, door_z]),
        empty("busStepPos2", [W / 2 - 0.35, c, door_z]),
        empty("busStepPos3", [0, c + 0.25, door_z - 0.9]),
    ]
    # The damage sensor: a trigger a little larger than the body, clear of the ground.
    dash = part("DashCollider", [0, mid + 0.1, 0],
                [{"type": "BoxCollider", "isTrigger": True, "size": [W + 0.3, H - 0.2, L + 0.6]},
                 {"type": "DashCollider", GAME: True}])
    wheels = []
    track = W / 2 - 0.28
    for k, (z, steers, driven) in enumerate(b["axles"]):
        tag = "F" if k == 0 else ("R" if k == len(b["axles"]) - 1 else "M")
        wheels.append(wheel("Wheel%sL" % tag, -track, r, z, r, 0.32, steers, driven, b["trim"]))
        wheels.append(wheel("Wheel%sR" % tag, track, r, z, r, 0.32, steers, driven, b["trim"]))
    up, down = shift_points(b)
    n_wheels = 2 * len(b["axles"])
    omega = math.sqrt(b["stiff"] * n_wheels)
    controller = {
        "type": "RCC_CarController",
        "displayName": b["name"],
        "maxEngineTorque": b["torque"], "minEngineRPM": b["idle"], "peakTorqueRPM": b["peak"],
        "maxEngineRPM": b["rpmMax"], "idleTorqueFraction": b.get("idleShare", 0.6),
        "limiterTorqueFraction": b.get("limiterShare", 0.7),
        "gearRatios": b["gears"], "reverseGearRatio": b["gears"][0], "finalDriveRatio": b["final"],
        "drivetrainEfficiency": 0.85, "shiftUpRPM": up, "shiftDownRPM": down, "gearShiftingDelay": 0.3,
        "maxSpeed": b["top"], "maxReverseSpeed": 18,
        "brakeTorque": brake_torque(b), "handbrakeTorque": round(brake_torque(b) * 1.4),
        "steerAngle": b["steer"], "highSpeedSteerAngle": b["steerHigh"], "highSpeedSteerAngleAtSpeed": 90,
        "steeringSpeed": 75,
        "suspensionStiffness": b["stiff"],
        # Per-kg damping for a quarter of critical in compression, nearly half in rebound.
        "suspensionDampingCompression": round(2 * 0.28 * omega / n_wheels, 3),
        "suspensionDampingRelaxation": round(2 * 0.45 * omega / n_wheels, 3),
        "suspensionTravel": b["travel"], "frictionSlip": b["grip"], "rollInfluence": 0.12,
        "antiRollFront": b["arFront"], "antiRollRear": b["arRear"],
        "dragArea": b["cda"], "rollingResistance": 0.008,
        "useFuel": True, "fuelTank": b["fuel"], "fuelTankFill": b["fuel"], "fuelConsumption": b["burn"],
        "damageImpulseThreshold": round(0.25 * b["mass"]), "damagePerImpulse": round(10.0 / b["mass"], 6),
    }
    root = {
        "name": path,
        "tag": "Player",
        "components": [
            {"type": "Rigidbody", "mass": b["mass"], "drag": 0, "angularDrag": 0.3, "interpolate": True,
             "centerOfMass": [0, b["com"], round((b["axles"][0][0] + b["axles"][-1][0]) * 0.05, 3)]},
            {"type": "BoxCollider", "center": [0, mid, 0], "size": [W, H, L]},
            controller,
            # The game's bus events: end point, water, stars, fuel areas, markers.
            {"type": "M_PlayerController", GAME: True},
            {"type": "BusEngineSound", GAME: True},
        ],
        "children": [
            empty("Visuals", [0, 0, 0], children=visuals),
            door,
            *refs,
            dash,
            empty("Wheels", [0, 0, 0], children=wheels),
        ],
    }
    return {"comment": "Bus %d: %s. Written by tools/buses/make_buses.py; edit the table there." % (i + 1, b["name"]),
            "root": root}


# Marks the game's own components: "Buses/Bn" carries them, "Vehicles/Bn" (the same bus for the
# platform's own tests and tools, which know no game classes) leaves them out.
GAME = "__game__"


def strip(node, keep_game):
    """A copy of the template tree with or without the game's components."""
    if isinstance(node, dict):
        if GAME in node and not keep_game:
            return None
        out = {}
        for k, v in node.items():
            if k == GAME:
                continue
            v = strip(v, keep_game)
            out[k] = v
        return out
    if isinstance(node, list):
        return [x for x in (strip(v, keep_game) for v in node) if x is not None]
    return node


def main():
    ap = argparse.ArgumentParser(description="Writes the bus templates.")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"),
                    help="the content folder to write into (default: the repository's content/)")
    content = ap.parse_args().out
    targets = [("Buses", True), ("Vehicles", False)]
    for folder, _ in targets:
        os.makedirs(os.path.join(content, folder), exist_ok=True)
    ok = True
    for i, b in enumerate(BUSES):
        doc = bus_node(i, b)
        for folder, keep_game in targets:
            out = strip(doc, keep_game)
            if not keep_game:
                out["comment"] = out["comment"].replace("Bus %d:" % (i + 1), "Bus %d without the game's components:" % (i + 1))
            with open(os.path.join(content, folder, "B%d.json" % (i + 1)), "w") as f:
                json.dump(out, f, indent=1)
                f.write("\n")
        t95 = simulate_top_speed(b)
        first = b["torque"] * b["gears"][0] * b["final"] * 0.85 / (b["radius"] * b["mass"])
        brakes = min(2 * len(b["axles"]) * brake_torque(b) / b["radius"] / b["mass"], b["grip"] * G)
        top_rpm = b["top"] / 3.6 / (2 * math.pi * b["radius"]) * 60 * b["gears"][-1] * b["final"]
        print("B%-2d %-16s %5.0f kg  accel %.2f m/s2  brakes %.2f m/s2  top %3d km/h at %4.0f rpm  95%% in %s"
              % (i + 1, b["name"], b["mass"], first, brakes, b["top"], top_rpm,
                 ("%.1f s" % t95) if t95 else "never"))
        if t95 is None or t95 > 90 or top_rpm > b["rpmMax"]:
            ok = False
    if not ok:
        print("some bus cannot reach its top speed", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
