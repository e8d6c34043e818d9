"""What moves in a level besides the bus and the traffic: pedestrians that stand on the pavements
and fall over as ragdolls when hit (RagDollAndCharacter_bs, with the level's spare spots in
PlayerPostion), walkers shuttling along the verges (Moving), wandering bodies (SimpleAI) and a plane
flying its waypoints back and forth (drawPath)."""
from levelkit import box_collider, mesh, node, part, sphere_collider

SKIN = "#E8B98F"
SHIRTS = ["#3F6FB5", "#C8453B", "#3FA35F", "#E0A03A", "#7C58B8", "#2F9FA8", "#D0607A", "#5A6470"]
TROUSERS = ["#2E2E38", "#3A4A6A", "#5A4632", "#2F3F2F"]


def capsule_collider(radius, height, center):
    return {"type": "CapsuleCollider", "radius": radius, "height": height, "center": center}


def limb(name, pos, mass, collider, look, joint=None, children=None):
    comps = ([look] if look else []) + [collider, {"type": "Rigidbody", "mass": mass, "isKinematic": True,
                                                   "drag": 0.2, "angularDrag": 1.5}]
    if joint:
        comps.append(joint)
    return node(name, pos, None, comps, children)


def ragdoll(name, pos, yaw, shirt, trousers, parent_path):
    """A pedestrian: the trigger capsule and the animator on the root, six limbs as child bodies joined
    to the body (parts named as the animator's "person" controller moves them)."""
    body = parent_path + "/" + name + "/Body"

    def joint(anchor, axis, swing, twist):
        return {"type": "CharacterJoint", "connectedBody": body, "anchor": anchor, "axis": axis,
                "swingLimit": swing, "twistLimit": twist}

    kids = [
        limb("Body", [0, 1.15, 0], 30, box_collider([0.42, 0.6, 0.24]),
             mesh("roundedBox", [0.42, 0.6, 0.24], shirt, static=False)),
        limb("Head", [0, 1.6, 0], 5, sphere_collider(0.14), mesh("sphere", [0.26, 0.28, 0.26], SKIN, static=False),
             joint([0, -0.15, 0], [0, 1, 0], 35, 30)),
    ]
    for side, x in (("Left", -0.28), ("Right", 0.28)):
        kids.append(limb(side + "Arm", [x, 1.42, 0], 4, capsule_collider(0.06, 0.56, [0, -0.28, 0]), None,
                         joint([0, 0, 0], [0, -1, 0], 80, 30),
                         [node("Sleeve", [0, -0.28, 0], None, [mesh("capsule", [0.11, 0.56, 0.11], shirt,
                                                                    static=False)])]))
    for side, x in (("Left", -0.11), ("Right", 0.11)):
        kids.append(limb(side + "Leg", [x, 0.85, 0], 10, capsule_collider(0.075, 0.85, [0, -0.42, 0]), None,
                         joint([0, 0, 0], [0, -1, 0], 50, 15),
                         [node("Trouser", [0, -0.42, 0], None, [mesh("capsule", [0.15, 0.85, 0.15], trousers,
                                                                     static=False)])]))
    comps = [{"type": "Animator", "controller": "person"},
             {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0], "isTrigger": True},
             {"type": "RagDollAndCharacter_bs"}]
    return node(name, pos, [0, yaw, 0], comps, kids)


def walker(name, pos, yaw, shirt, trousers):
    """A figure walking in place; a Moving component carries it."""
    kids = [
        node("Body", [0, 1.15, 0], None, [mesh("roundedBox", [0.42, 0.6, 0.24], shirt, static=False)]),
        node("Head", [0, 1.6, 0], None, [mesh("sphere", [0.26, 0.28, 0.26], SKIN, static=False)]),
    ]
    for side, x in (("Left", -0.28), ("Right", 0.28)):
        kids.append(node(side + "Arm", [x, 1.42, 0], None, None, [
            node("Sleeve", [0, -0.28, 0], None, [mesh("capsule", [0.11, 0.56, 0.11], shirt, static=False)])]))
    for side, x in (("Left", -0.11), ("Right", 0.11)):
        kids.append(node(side + "Leg", [x, 0.85, 0], None, None, [
            node("Trouser", [0, -0.42, 0], None, [mesh("capsule", [0.15, 0.85, 0.15], trousers, static=False)])]))
    return node(name, pos, [0, yaw, 0], [{"type": "Animator", "controller": "person", "defaultState": "walk"}],
                kids)


def pedestrians(lv, offset, every=30.0, s0=None, s1=None, sides=(-1, 1), spots=4):
    """Pedestrians on both sides of the road, `offset` metres from the centre line, every `every`
    metres along the straights; and the level's spare spots, further along the same verges."""
    p = lv.path
    s0 = lv.start_s + 40 if s0 is None else s0
    s1 = lv.end_s - 30 if s1 is None else s1
    group = "%s/People" % lv.name
    rng = lv.rng
    s = s0
    k = 0
    placed = []
    while s < s1:
        if not p.is_straight(s - 6, s + 6) or lv.overlaps(s - 6, s + 6):
            s += every / 3
            continue
        for side in sides:
            q = p.offset(s + side * 3.0, side * offset)
            h = p.at(s)[2]
            name = lv.unique("Pedestrian")
            yaw = h + (90 if side < 0 else -90) + rng.uniform(-25, 25)
            lv.add("People", ragdoll(name, [q[0], 0, q[2]], yaw, SHIRTS[k % len(SHIRTS)],
                                     TROUSERS[k % len(TROUSERS)], group))
            placed.append(s)
            k += 1
        s += every
    # Spare spots, between the pedestrians, facing the road.
    spot_nodes = []
    for i in range(spots):
        f = (i + 0.5) / spots
        ss = s0 + (s1 - s0) * f + every / 2
        side = sides[i % len(sides)]
        q = p.offset(ss, side * offset)
        h = p.at(ss)[2]
        spot_nodes.append(node("Spot%d" % i, [q[0], 0, q[2]], [0, h + (90 if side < 0 else -90), 0]))
    lv.add("People", node("SpareSpots", None, None, [
        {"type": "PlayerPostion", "array": ["%s/SpareSpots/Spot%d" % (group, i) for i in range(spots)]}],
        spot_nodes))
    lv.use("RagDollAndCharacter_bs", "PlayerPostion")
    return k


def walkers(lv, offset, count=2, length=24.0, speed=1.3):
    """Figures walking up and down a stretch of the verge."""
    p = lv.path
    rng = lv.rng
    span = lv.end_s - lv.start_s
    for i in range(count):
        s = lv.start_s + span * (0.25 + 0.5 * i / max(count - 1, 1))
        side = 1 if i % 2 == 0 else -1
        a = p.offset(s, side * offset)
        b = p.offset(s + length, side * offset)
        name = lv.unique("Walker")
        base = "%s/People/%s" % (lv.name, name)
        lv.add("People", node(name, None, None, None, [
            walker("Figure", [a[0], 0, a[2]], p.at(s)[2], SHIRTS[(i + 3) % len(SHIRTS)], TROUSERS[i % len(TROUSERS)]),
            node("From", [a[0], 0, a[2]]), node("To", [b[0], 0, b[2]])]))
        fig = lv.groups["People"][-1]["children"][0]
        fig["components"].append({"type": "Moving", "pos1": base + "/From", "pos2": base + "/To",
                                  "speed": round(speed + rng.uniform(-0.2, 0.2), 2)})
    lv.use("Moving")


def wanderers(lv, offset, count=2):
    """Small bodies nosing about well off the road (a kick each, and again when they meet something
    tagged)."""
    p = lv.path
    span = lv.end_s - lv.start_s
    for i in range(count):
        s = lv.start_s + span * (0.35 + 0.3 * i)
        q = p.offset(s, (1 if i % 2 else -1) * offset)
        if not lv.space.free(q[0], q[2], 1.5):
            continue
        name = lv.unique("Wanderer")
        body = [part("Body", [0, 0, 0], "roundedBox", [0.6, 0.5, 1.0], "#F2EEE4", static=False),
                part("Head", [0, 0.2, 0.6], "sphere", [0.35, 0.35, 0.4], "#3A3432", static=False)]
        lv.add("People", node(name, [q[0], 0.3, q[2]], [0, lv.rng.uniform(0, 360), 0], [
            box_collider([0.6, 0.5, 1.0]), {"type": "Rigidbody", "mass": 20, "drag": 1.5, "angularDrag": 2.0},
            {"type": "SimpleAI"}], body))
    lv.use("SimpleAI")


def plane(lv, height=55.0, speed=28.0):
    """A small plane flying over the level along four waypoints, there and back."""
    x0, z0, x1, z1 = lv.path.bounds(40.0)
    pts = [(x0, z0), (x1, z0 + (z1 - z0) * 0.3), (x1, z1), (x0, z0 + (z1 - z0) * 0.7)]
    base = "%s/Scenery/Flight" % lv.name
    model = node("JetPlane", [pts[0][0], height, pts[0][1]], None, None, [
        part("Fuselage", [0, 0, 0], "capsule", [1.2, 1.2, 7.0], "#F4F4F4", static=False),
        part("Wings", [0, 0, 0.4], "box", [9.0, 0.15, 1.6], "#D8412F", static=False),
        part("Tail", [0, 0.8, -3.0], "box", [0.15, 1.6, 1.0], "#D8412F", static=False),
        part("Stabiliser", [0, 0.2, -3.0], "box", [3.0, 0.12, 0.8], "#D8412F", static=False),
    ])
    way = [node("Waypoint%d" % i, [x, height + (i % 2) * 8.0, z], None, [{"type": "MovePathForBuy"}])
           for i, (x, z) in enumerate(pts)]
    lv.add("Scenery", node("Flight", None, None, [
        {"type": "drawPath", "JetPlane": base + "/JetPlane", "speedToMove": speed, "reachDistance": 1.0,
         "movePath": ["%s/Waypoint%d" % (base, i) for i in range(len(pts))]}], [model] + way))
    lv.use("drawPath")
