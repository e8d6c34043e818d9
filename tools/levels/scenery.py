"""Ground, roads and scenery of the three looks: forest (dirt roads, grass, trees, lakes), city
(asphalt streets, sidewalks, buildings, crossings) and the sunny sand park of the bonus level."""
from levelkit import (Space, box_collider, cyl_collider, dashes, hsv, kerbs, lines, mesh, mesh_collider, node, part,
                      r3, right_of, road_pieces, shade)

FOREST_GRASS = "#8FC46A"
CITY_GROUND = "#9DBF72"
SAND = "#EBD9A8"


def ground(level, color, texture, tile=8.0, margin=320.0):
    x0, z0, x1, z1 = level.path.bounds(margin)
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    sx, sz = x1 - x0, z1 - z0
    level.add("Terrain", node("Ground", [cx, 0, cz], None, [
        mesh_collider("plane", [sx, 1, sz]),
        mesh("plane", [sx, 1, sz], color, texture, [sx / tile, sz / tile], shadows=False)], tag="Terrain"))


def dirt_road(level, color="#C8A27C", edge="#E5D3A8"):
    p = level.path
    level.groups["Roads"] += road_pieces(p, "Road", color, "dirt", tex_tile=5.0)
    for side in (-1, 1):
        level.groups["Roads"] += road_pieces(p, "Verge%s" % ("L" if side < 0 else "R"), edge, "sand",
                                             top=0.015, width=1.2, side=side * (p.width / 2 + 0.5), tex_tile=3.0,
                                             y_alt=0.001)


def asphalt_road(level, centre=None, edge="#F2F2EE", sidewalk=True):
    p = level.path
    level.groups["Roads"] += road_pieces(p, "Road", "#D2D2D2", "asphalt", tex_tile=5.0)
    level.groups["Roads"] += dashes(p, "Dash", centre or "#F2C230", every=9.0, length=4.0)
    half = p.width / 2
    for side in (-1, 1):
        tag = "L" if side < 0 else "R"
        level.groups["Roads"] += lines(p, "Edge" + tag, edge, side * (half - 0.35), width=0.16)
        if sidewalk:
            level.groups["Roads"] += kerbs(p, "Walk" + tag, "#BDB9B0", side * (half + 1.6), width=3.2, height=0.14)


def tree(name, x, z, rng, kind, collider, palette):
    if kind == "pine":
        hgt = rng.uniform(5.5, 8.5)
        crown = palette[1]
        kids = [part("Crown", [0, hgt * 0.55 + 1.0, 0], "capsule", [2.6, hgt, 2.6], shade(crown, rng.uniform(0.85, 1.1)))]
        trunk_h = 2.0
    else:
        size = rng.uniform(2.8, 4.2)
        crown = palette[0]
        kids = [part("Crown", [0, 2.4 + size * 0.45, 0], "sphere", [size, size * 1.05, size],
                     shade(crown, rng.uniform(0.85, 1.12)))]
        trunk_h = 2.8
    comps = [mesh("cylinder", [0.4, trunk_h, 0.4], "#7A5536")]
    if collider:
        comps.append(cyl_collider(0.3, trunk_h))
    return node(name, [x, trunk_h / 2, z], [0, rng.uniform(0, 360), 0], comps, kids)


def forest(level, count=200, pine_share=0.45, palette=("#4E9A3A", "#2F6B3A"), margin=95.0, near=30.0,
           bushes=50, rocks=25):
    """Trees, bushes and rocks everywhere the course leaves room, densest near the road."""
    rng = level.rng
    x0, z0, x1, z1 = level.path.bounds(margin)
    road_near = Space()
    road_near.reserve_path(level.path, near)
    placed = 0
    tries = 0
    while placed < count and tries < count * 30:
        tries += 1
        x, z = rng.uniform(x0, x1), rng.uniform(z0, z1)
        close = not road_near.free(x, z, 0)
        # Fewer trees far from the road: they are seen less and cost the same.
        if not close and rng.random() < 0.45:
            continue
        if not level.space.free(x, z, 2.4):
            continue
        kind = "pine" if rng.random() < pine_share else "round"
        level.add("Scenery", tree("Tree%d" % placed, x, z, rng, kind, close, palette))
        level.space.reserve(x, z, 2.0)
        placed += 1
    k = 0
    tries = 0
    while k < bushes and tries < bushes * 30:
        tries += 1
        x, z = rng.uniform(x0, x1), rng.uniform(z0, z1)
        if road_near.free(x, z, 0) or not level.space.free(x, z, 1.2):
            continue
        s = rng.uniform(1.2, 2.2)
        level.add("Scenery", part("Bush%d" % k, [x, s * 0.3, z], "sphere", [s, s * 0.7, s],
                                  shade(palette[0], rng.uniform(0.8, 1.0))))
        level.space.reserve(x, z, s / 2)
        k += 1
    k = 0
    tries = 0
    while k < rocks and tries < rocks * 30:
        tries += 1
        x, z = rng.uniform(x0, x1), rng.uniform(z0, z1)
        if not level.space.free(x, z, 1.5):
            continue
        s = rng.uniform(0.8, 2.2)
        level.add("Scenery", part("Rock%d" % k, [x, s * 0.3, z], "roundedBox", [s * 1.3, s * 0.8, s],
                                  shade("#9A9A94", rng.uniform(0.8, 1.1)), rot=[0, rng.uniform(0, 360), 0]))
        level.space.reserve(x, z, s)
        k += 1


def cabin(level, x, z, facing, color="#A8754A", roof="#8C3B2E"):
    w, d, h = 6.0, 5.0, 3.0
    kids = [
        part("Walls", [0, h / 2, 0], "box", [w, h, d], color),
        node("RoofF", [0, h + 0.9, -d / 4 - 0.05], None, [mesh("wedge", [w + 0.6, 1.8, d / 2 + 0.4], roof)]),
        node("RoofB", [0, h + 0.9, d / 4 + 0.05], [0, 180, 0], [mesh("wedge", [w + 0.6, 1.8, d / 2 + 0.4], roof)]),
        part("Door", [0, 1.0, -d / 2 - 0.02], "box", [1.0, 2.0, 0.06], "#5A3A22"),
        part("Window", [1.8, 1.7, -d / 2 - 0.02], "box", [1.0, 0.9, 0.06], "#BFE3F2"),
        part("Chimney", [1.6, h + 1.6, 0.8], "box", [0.6, 1.6, 0.6], "#7A6A5A"),
    ]
    level.add("Scenery", node(level.unique("Cabin"), [x, 0, z], [0, facing, 0], [box_collider([w, h, d], [0, h / 2, 0])],
                              kids))
    level.space.reserve(x, z, 5.0)


def fence(level, s0, s1, side, color="#B08A5A"):
    """A rail fence along the road."""
    p = level.path
    level.groups["Scenery"] += road_pieces(p, level.unique("Fence"), color, None, top=1.0, s0=s0, s1=s1, width=0.12,
                                           side=side, max_turn=5.0, y_alt=0.0)


def buildings(level, s0, s1, side, rng, gap=3.0, setback=None, palette=None, tall=(10, 38), skip=()):
    """A row of buildings along the road between s0 and s1 on one side (-1 left, 1 right)."""
    p = level.path
    palette = palette or [hsv(h, 0.25, 0.93) for h in (0.05, 0.1, 0.55, 0.6, 0.12, 0.95, 0.3)]
    s = s0
    while s < s1:
        wb = rng.uniform(12, 20)
        db = rng.uniform(12, 17)
        mid = s + wb / 2
        if mid + wb / 2 > s1:
            break
        if any(a <= mid <= b for (a, b) in skip) or not p.is_straight(s, s + wb):
            s += wb + gap
            continue
        off = (setback if setback is not None else p.width / 2 + 3.6) + db / 2
        q = p.offset(mid, side * off)
        h = p.at(mid)[2]
        if not level.space.free(q[0], q[2], min(wb, db) / 2 - 0.5):
            s += wb + gap
            continue
        height = rng.uniform(*tall)
        color = rng.pick(palette)
        kids = [part("Roof", [0, height + 0.3, 0], "box", [wb + 0.5, 0.6, db + 0.5], shade(color, 0.7))]
        if rng.random() < 0.5:
            kids.append(part("Unit", [rng.uniform(-wb / 4, wb / 4), height + 1.2, rng.uniform(-db / 4, db / 4)],
                             "box", [3, 1.6, 3], "#9CA3AA"))
        level.add("Scenery", node(level.unique("Building"), [q[0], height / 2, q[2]], [0, h, 0], [
            mesh("box", [wb, height, db], color, "windows", [wb / 4, height / 4]),
            box_collider([wb, height, db])], [dict(c, position=r3([c.get("position", [0, 0, 0])[0],
                                                                     c.get("position", [0, 0, 0])[1] - height / 2,
                                                                     c.get("position", [0, 0, 0])[2]]))
                                              for c in kids]))
        level.space.reserve_box(q[0], q[2], wb, db)
        s += wb + gap


def lamps(level, every=32.0, s0=10.0, s1=None, color="#4A5058"):
    p = level.path
    s1 = p.length - 10 if s1 is None else s1
    s = s0
    k = 0
    while s < s1:
        # Only along the straights: in a bend the chase camera swings wide and would meet them.
        if not p.is_straight(s - 8, s + 8):
            s += every / 4
            continue
        for side in (-1, 1):
            off = side * (p.width_at(s) / 2 + 0.8)
            q = p.offset(s, off)
            h = p.at(s)[2]
            level.add("Scenery", node("Lamp%d" % k, [q[0], 3.0, q[2]], [0, h + (90 if side < 0 else -90), 0],
                                      [mesh("cylinder", [0.16, 6.0, 0.16], color)],
                                      [part("Head", [0, 3.0, 0.7], "roundedBox", [0.4, 0.18, 1.4], color)]))
            k += 1
        s += every


def crossing(level, s, length=70.0, zebra=True, lights=True):
    """A cross street over the road at s, with zebra crossings and traffic lights."""
    p = level.path
    h = p.at(s)[2]
    c = p.offset(s, 0)
    w = p.width_at(s)
    rx, rz = right_of(h)
    for side in (-1, 1):
        mid = [c[0] + rx * side * (w / 2 + length / 2), 0.012, c[2] + rz * side * (w / 2 + length / 2)]
        level.add("Roads", part(level.unique("CrossStreet"), mid, "box", [length, 0.02, w], "#D2D2D2", "asphalt",
                                [length / 5, w / 5], rot=[0, h, 0], shadows=False))
        for k in range(0, int(length), 10):
            level.space.reserve(c[0] + rx * side * (w / 2 + k), c[2] + rz * side * (w / 2 + k), w / 2 + 4)
    if zebra:
        for along in (-(w / 2 + 2.5), w / 2 + 2.5):
            bars = []
            for i in range(int(w / 1.2)):
                bars.append(part("Bar%d" % i, [-w / 2 + 0.6 + i * 1.2, 0, 0], "box", [0.6, 0.01, 3.0], "#F4F4F0",
                                 shadows=False))
            q = p.offset(s + along, 0, 0.036)
            level.add("Roads", node(level.unique("Zebra"), q, [0, h, 0], children=bars))
    if lights:
        for side in (-1, 1):
            q = p.offset(s - side * (w / 2 + 1.5), side * (w / 2 + 1.0))
            name = level.unique("TrafficLight")
            # The lamps carry their lit colours; the signal darkens the two that are off (so they are
            # not merged into the static batches: their colour changes).
            kids = [part("Pole", [0, 2.0, 0], "cylinder", [0.18, 4.0, 0.18], "#3A3F45"),
                    part("Box", [0, 4.3, 0], "box", [0.5, 1.4, 0.45], "#24272B"),
                    part("Red", [0, 4.75, -0.24], "sphere", [0.3, 0.3, 0.1], "#FF4A3A", static=False, shadows=False),
                    part("Amber", [0, 4.3, -0.24], "sphere", [0.3, 0.3, 0.1], "#FFB020", static=False,
                         shadows=False),
                    part("Green", [0, 3.85, -0.24], "sphere", [0.3, 0.3, 0.1], "#3AE070", static=False,
                         shadows=False)]
            lamps = "%s/Scenery/%s/" % (level.name, name)
            signal = {"type": "TrafficSignal", "red": lamps + "Red", "amber": lamps + "Amber", "green": lamps + "Green"}
            level.add("Scenery", node(name, q, [0, h + (180 if side < 0 else 0), 0], [signal], children=kids))
            level.use("TrafficSignal")


def park(level, x, z, sx, sz, trees=8, palette=("#4E9A3A", "#2F6B3A")):
    level.add("Terrain", part(level.unique("Park"), [x, 0.008, z], "box", [sx, 0.01, sz], FOREST_GRASS, "grass",
                              [sx / 6, sz / 6], shadows=False))
    rng = level.rng
    k = 0
    tries = 0
    while k < trees and tries < 200:
        tries += 1
        tx, tz = x + rng.uniform(-sx / 2 + 3, sx / 2 - 3), z + rng.uniform(-sz / 2 + 3, sz / 2 - 3)
        if not level.space.free(tx, tz, 2.4):
            continue
        level.add("Scenery", tree(level.unique("ParkTree"), tx, tz, rng, "round", True, palette))
        level.space.reserve(tx, tz, 2.2)
        k += 1
