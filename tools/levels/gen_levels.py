#!/usr/bin/env python3
"""Writes the twelve level templates content/Levels/L1.json .. L12.json (level indices 0..11) and the
meteor that the bonus level's spawner drops (content/Levels/Pieces/Meteor.json).

Forest levels 0-4 (dirt roads, grass, trees, lakes), city levels 5-9 (asphalt streets, buildings,
crossings), the bonus level 10 (a sunny sand park, no passenger walk) and the pro level 11 (a
narrow mountain road at dusk, no passenger walk, a tight clock). Every level has its start, end,
route, three stars, save points, a fuel station, the 500 m and 200 m markers and water; the course
pieces are spread over them so that each is used somewhere (the script checks that).

Run from the repository root:  python3 tools/levels/gen_levels.py [--out CONTENT_DIR]
(by default into content/; scripts/check-generated writes into a temporary folder and compares).
"""
import argparse
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from course import Level  # noqa: E402
from levelkit import Path, node, part, mesh, road_pieces, sphere_collider  # noqa: E402
import scenery as sc  # noqa: E402
import life  # noqa: E402

REQUIRED = {
    "SavePoints", "SavePointEffect", "ArrowForTurnings", "Car", "CarJump", "MegaJumpTween",
    "ObstacleController:hang", "ObstacleController:vertical", "ObstacleController:rotateObject",
    "ObstacleController:SpringPlatform", "TriggerExplosion", "spawner", "Helicopter_movement", "Ufo",
    "RotateThisObject", "LookatRotate", "holder", "endPlotFarm", "CharacterWalkingManager", "SelfWalk",
    "GoIntobus_bs", "RagDollAndCharacter_bs", "PlayerPostion", "Moving", "SimpleAI", "drawPath",
}


def course_basics(lv, stars, saves, fuel, passengers=3, door=0, far=0.0):
    """The parts every level has. Call it after the level's own pieces: stars, save points and the
    fuel station move along the road to the nearest free stretch."""
    lv.start()
    lv.end()
    lv.markers()
    lv.fuel(lv.free_spot(at(lv, fuel), 8))
    for f in saves:
        lv.save_point(lv.free_spot(at(lv, f), 4))
    for f in stars:
        lv.star(lv.free_spot(at(lv, f), 4))
    lv.turn_signs()
    if lv.walk:
        lv.passengers(passengers, door, far)


def at(lv, f):
    return lv.start_s + (lv.end_s - lv.start_s) * f


def side_point(lv, f, side):
    p = lv.path.offset(at(lv, f), side)
    return p[0], p[2]


# ---------------------------------------------------------------------------------------------
# Forest


def forest_level(lv):
    sc.ground(lv, sc.FOREST_GRASS, "grass")
    sc.dirt_road(lv)


def level0():
    p = Path(0, 0, 0, width=8.0)
    p.straight(100, 50).right(60, 70).straight(90, 52).left(55, 100).straight(110, 52).right(70, 60)
    p.straight(120, 55).left(80, 30).straight(130, 50)
    lv = Level(0, "forest: Maple Hollow", p, seed=11)
    forest_level(lv)
    course_basics(lv, stars=(0.18, 0.5, 0.82), saves=(0.33, 0.66), fuel=0.45)
    x, z = side_point(lv, 0.12, -34)
    lv.lake(x, z, 18)
    x, z = side_point(lv, 0.6, 30)
    lv.windmill(x, z, lv.heading(at(lv, 0.6)) - 90)
    x, z = side_point(lv, 0.9, -45)
    lv.balloon_orbit(x, z)
    for f, side in ((0.28, 22), (0.72, -24)):
        x, z = side_point(lv, f, side)
        sc.cabin(lv, x, z, lv.heading(at(lv, f)) + (90 if side > 0 else -90))
    sc.fence(lv, at(lv, 0.05), at(lv, 0.16), 5.6)
    sc.forest(lv, 190)
    return lv


def level1():
    p = Path(0, 0, 0, width=8.0)
    p.straight(80, 50).left(50, 80).mark("river").straight(110, 52).right(60, 90).straight(90, 52).right(45, 60)
    p.mark("log").straight(110, 50).left(60, 90).straight(130, 52)
    lv = Level(1, "forest: Fernbrook", p, seed=23)
    forest_level(lv)
    s_river = p.marks["river"] + 55
    lv.river(s_river, width=14, length=220)
    lv.helicopter(s_river, side=-30, height=30, span=110)
    lv.pendulum(p.marks["log"] + 55)
    course_basics(lv, stars=(0.2, 0.52, 0.85), saves=(0.3, 0.7), fuel=0.58)
    x, z = side_point(lv, 0.93, 40)
    lv.lake(x, z, 14)
    x, z = side_point(lv, 0.4, -26)
    sc.cabin(lv, x, z, lv.heading(at(lv, 0.4)) - 90)
    sc.forest(lv, 200, pine_share=0.6)
    return lv


def level2():
    p = Path(0, 0, 0, width=8.0)
    p.straight(130, 48).right(50, 90).straight(90, 52).left(42, 90).mark("barrels").straight(90, 50).left(60, 60)
    p.straight(110, 52).right(55, 80).straight(130, 50)
    lv = Level(2, "forest: Pinecrest Ridge", p, seed=37)
    forest_level(lv)
    lv.jump(72)
    lv.barrels(p.marks["barrels"] + 40, 3)
    course_basics(lv, stars=(0.26, 0.55, 0.86), saves=(0.36, 0.68), fuel=0.78)
    x, z = side_point(lv, 0.62, -36)
    lv.lake(x, z, 20)
    x, z = side_point(lv, 0.45, 32)
    lv.windmill(x, z, lv.heading(at(lv, 0.45)) + 90)
    sc.forest(lv, 200, pine_share=0.7)
    return lv


def level3():
    p = Path(0, 0, 0, width=8.0)
    p.straight(90, 50).right(45, 90).straight(80, 50).left(45, 90).mark("glass").straight(130, 52).left(50, 60)
    p.straight(90, 50).right(60, 100).straight(140, 52)
    lv = Level(3, "forest: Mossy Glen", p, seed=41)
    forest_level(lv)
    lv.glass_target(p.marks["glass"] + 70)
    course_basics(lv, stars=(0.2, 0.5, 0.84), saves=(0.32, 0.72), fuel=0.62)
    x, z = side_point(lv, 0.5, 0)
    lv.ufo(x, z, radius=90, height=50)
    for f, side in ((0.15, 30), (0.78, -32)):
        x, z = side_point(lv, f, side)
        lv.windmill(x, z, lv.heading(at(lv, f)) + (-90 if side > 0 else 90))
    x, z = side_point(lv, 0.88, 34)
    lv.lake(x, z, 17)
    sc.forest(lv, 200, pine_share=0.35, palette=("#5FA043", "#356F38"))
    return lv


def level4():
    p = Path(0, 0, 0, width=8.0)
    p.straight(90, 50).left(75, 90).mark("lake").straight(150, 55).left(75, 90).straight(110, 52).right(50, 70)
    p.straight(110, 50).right(55, 60).straight(130, 52)
    lv = Level(4, "forest: Willow Lake", p, seed=53)
    forest_level(lv)
    # The two at the door climb in one after the other (about 10 s); the others walk up from further back
    # so that the bus waits for them all.
    course_basics(lv, stars=(0.22, 0.48, 0.8), saves=(0.35, 0.65), fuel=0.55, passengers=2, door=2, far=20.0)
    # The big lake in the bend of the road: the road goes round it.
    x, z = lv.path.offset(p.marks["lake"] + 75, -(75 - 5))[0::2]
    lv.lake(x, z, 46)
    x, z = side_point(lv, 0.7, 45)
    lv.balloon_orbit(x, z, radius=20)
    lv.helicopter(at(lv, 0.4), side=-60, height=26, span=120)
    x, z = side_point(lv, 0.9, -28)
    sc.cabin(lv, x, z, lv.heading(at(lv, 0.9)) + 90)
    sc.forest(lv, 190, pine_share=0.3, palette=("#6BAA4A", "#3D7A3E"))
    return lv


# ---------------------------------------------------------------------------------------------
# City


def city_level(lv, crossings=()):
    sc.ground(lv, sc.CITY_GROUND, "grass")
    sc.asphalt_road(lv)
    for s in crossings:
        sc.crossing(lv, s)


def city_buildings(lv, crossings=(), keep=()):
    p = lv.path
    skip = [(s - 14, s + 14) for s in crossings] + list(keep)
    for (kind, a, b, radius, sign, speed, w) in p.stretches:
        if kind != "S" or b - a < 30:
            continue
        for side in (-1, 1):
            sc.buildings(lv, a + 6, b - 6, side, lv.rng, skip=skip)
    sc.lamps(lv, every=34.0)


def level5():
    p = Path(0, 0, 0, width=10.0)
    p.straight(150, 48).right(32, 90).mark("crossing").straight(160, 50).left(32, 90).straight(130, 48)
    p.right(36, 90).straight(150, 50)
    lv = Level(5, "city: Brindle Street", p, seed=61, lane=2.3)
    crossings = (75, p.marks["crossing"] + 80)
    city_level(lv, crossings)
    course_basics(lv, stars=(0.2, 0.5, 0.85), saves=(0.3, 0.68), fuel=0.58)
    lv.parked_cars(at(lv, 0.05), at(lv, 0.14), -4.0)
    lv.parked_cars(at(lv, 0.62), at(lv, 0.7), -4.0)
    x, z = side_point(lv, 0.4, 55)
    lv.roundabout(x, z)
    x, z = side_point(lv, 0.8, -32)
    lv.rams(x, z, lv.heading(at(lv, 0.8)) + 90)
    x, z = side_point(lv, 0.9, 40)
    sc.park(lv, x, z, 46, 46)
    lv.lake(x, z, 12)
    city_buildings(lv, crossings, keep=[(at(lv, 0.76), at(lv, 0.84))])
    return lv


def level6():
    p = Path(0, 0, 0, width=10.0)
    p.straight(130, 48).left(36, 90).mark("canal").straight(120, 50).right(36, 90).mark("swing").straight(150, 50)
    p.right(40, 90).straight(140, 48)
    lv = Level(6, "city: Harbour Row", p, seed=67, lane=2.3)
    crossings = (60,)
    city_level(lv, crossings)
    s_canal = p.marks["canal"] + 60
    lv.river(s_canal, width=16, length=260)
    s_swing = p.marks["swing"] + 75
    lv.pendulum(s_swing, pivot=14.5)
    course_basics(lv, stars=(0.18, 0.5, 0.85), saves=(0.33, 0.66), fuel=0.75)
    lv.helicopter(s_canal, side=40, height=34, span=120)
    lv.parked_cars(at(lv, 0.82), at(lv, 0.92), -4.0)
    city_buildings(lv, crossings, keep=[(s_swing - 12, s_swing + 12)])
    return lv


def level7():
    p = Path(0, 0, 0, width=10.0)
    p.straight(130, 48).right(35, 90).mark("glass").straight(130, 50).left(35, 90).mark("barrels").straight(110, 48)
    p.left(35, 90).straight(100, 48).right(40, 90).straight(120, 48)
    lv = Level(7, "city: Market Square", p, seed=71, lane=2.3)
    crossings = (65,)
    city_level(lv, crossings)
    lv.glass_target(p.marks["glass"] + 65)
    lv.barrels(p.marks["barrels"] + 50, 3)
    course_basics(lv, stars=(0.2, 0.5, 0.86), saves=(0.3, 0.7), fuel=0.45)
    x, z = side_point(lv, 0.6, 0)
    lv.ufo(x, z, radius=80, height=60)
    x, z = side_point(lv, 0.1, 50)
    lv.roundabout(x, z)
    x, z = side_point(lv, 0.93, -40)
    sc.park(lv, x, z, 44, 40)
    lv.lake(x, z, 11)
    city_buildings(lv, crossings)
    return lv


def level8():
    p = Path(0, 0, 0, width=10.0)
    p.straight(140, 46).left(35, 90).mark("crossing").straight(130, 50).right(35, 90).straight(140, 50)
    p.right(40, 60).straight(140, 48)
    lv = Level(8, "city: Station Hill", p, seed=79, lane=2.3)
    crossings = (p.marks["crossing"] + 50,)
    city_level(lv, crossings)
    lv.jump(80, height=1.2)
    course_basics(lv, stars=(0.22, 0.52, 0.86), saves=(0.34, 0.7), fuel=0.6)
    x, z = side_point(lv, 0.66, 28)
    lv.springs(x, z, lv.heading(at(lv, 0.66)) + 90)
    x, z = side_point(lv, 0.45, -48)
    lv.balloon_orbit(x, z, radius=20, height=26)
    lv.parked_cars(at(lv, 0.35), at(lv, 0.45), -4.0)
    x, z = side_point(lv, 0.9, 38)
    sc.park(lv, x, z, 40, 40)
    lv.lake(x, z, 10)
    city_buildings(lv, crossings, keep=[(at(lv, 0.62), at(lv, 0.7))])
    return lv


def level9():
    p = Path(0, 0, 0, width=10.0)
    p.straight(150, 48).right(35, 90).mark("crossing").straight(130, 50).left(35, 90).mark("barrels")
    p.straight(150, 50).left(40, 90).straight(130, 50).right(35, 90).straight(140, 48).right(40, 45)
    p.straight(140, 48)
    lv = Level(9, "city: Old Town Loop", p, seed=83, lane=2.3)
    crossings = (70, p.marks["crossing"] + 65)
    city_level(lv, crossings)
    lv.barrels(p.marks["barrels"] + 70, 4)
    s_canal = at(lv, 0.7)
    lv.river(s_canal, width=14, length=240)
    course_basics(lv, stars=(0.15, 0.5, 0.88), saves=(0.25, 0.5, 0.75), fuel=0.62)
    lv.helicopter(at(lv, 0.3), side=-45, height=32, span=100)
    x, z = side_point(lv, 0.55, 55)
    lv.roundabout(x, z, cars=4)
    x, z = side_point(lv, 0.4, -34)
    lv.rams(x, z, lv.heading(at(lv, 0.4)) - 90, count=4)
    lv.parked_cars(at(lv, 0.05), at(lv, 0.12), -4.0)
    city_buildings(lv, crossings, keep=[(at(lv, 0.36), at(lv, 0.44)), (s_canal - 14, s_canal + 14)])
    return lv


# ---------------------------------------------------------------------------------------------
# Bonus and pro


def level10():
    # Inside the meteor shower's drop area (x -250..80, z -80..320).
    p = Path(40, -40, 0, width=10.0)
    p.straight(100, 48).left(40, 90).mark("jump").straight(120, 50).right(40, 90).straight(80, 48).right(40, 90)
    p.straight(90, 48).right(30, 90).straight(75, 30)
    lv = Level(10, "bonus: Sunny Dunes", p, seed=97, lane=2.3, time_factor=1.3, walk=False)
    sc.ground(lv, sc.SAND, "sand", tile=10.0)
    lv.groups["Roads"] += road_pieces(p, "Road", "#D9A066", "dirt", tex_tile=5.0)
    # The finish is the platform's buffer ("endPlotFarm"); the end point stands behind it.
    lv.end_s = p.length - 5
    buffer_s = lv.finishing_platform(p.length - 19)
    lv.route_end_s = buffer_s + 1.0
    lv.zone(buffer_s - 30, buffer_s + 2, 14)
    lv.jump(60, height=1.2)
    lv.jump(p.marks["jump"] + 70, height=1.0, speed=40)
    course_basics(lv, stars=(0.2, 0.5, 0.8), saves=(0.35, 0.65), fuel=0.5)
    lv.spawner(2.0)
    x, z = side_point(lv, 0.42, 30)
    lv.springs(x, z, lv.heading(at(lv, 0.42)) - 90, count=4)
    x, z = side_point(lv, 0.72, -34)
    lv.lake(x, z, 16)
    x, z = side_point(lv, 0.5, 0)
    lv.ufo(x, z, radius=100, height=55)
    x, z = side_point(lv, 0.6, 36)
    carousel(lv, x, z)
    palms(lv)
    return lv


def carousel(lv, x, z):
    kids = [part("Base", [0, 0.3, 0], "cylinder", [10, 0.6, 10], "#E0C060", extra=[]),
            part("Pole", [0, 3.0, 0], "cylinder", [0.6, 6.0, 0.6], "#D8412F"),
            part("Roof", [0, 6.2, 0], "cylinder", [11, 0.6, 11], "#F25C8A", "stripes", [6, 1])]
    seats = []
    for k in range(6):
        a = 2 * math.pi * k / 6
        seats.append(part("Horse%d" % k, [4 * math.cos(a), 1.6, 4 * math.sin(a)], "roundedBox", [0.7, 1.0, 1.6],
                          "#FFFFFF" if k % 2 else "#7FD0F0", static=False))
        seats.append(part("Bar%d" % k, [4 * math.cos(a), 3.6, 4 * math.sin(a)], "cylinder", [0.1, 5.0, 0.1],
                          "#E8E8E8", static=False))
    kids.append(node("Ride", [0, 0, 0], None, [{"type": "RotateThisObject", "speed": 30}], seats))
    lv.add("Scenery", node(lv.unique("Carousel"), [x, 0, z], None, [], kids))
    lv.space.reserve(x, z, 7)


def palms(lv, count=70):
    rng = lv.rng
    x0, z0, x1, z1 = lv.path.bounds(70)
    k = 0
    tries = 0
    while k < count and tries < 3000:
        tries += 1
        x, z = rng.uniform(x0, x1), rng.uniform(z0, z1)
        if not lv.space.free(x, z, 2.5):
            continue
        h = rng.uniform(5, 8)
        leaves = [part("Leaf%d" % i, [0, h, 0], "box", [0.5, 0.12, 4.4], "#3F9A4A", rot=[-18, i * 60, 0])
                  for i in range(3)]
        lv.add("Scenery", node("Palm%d" % k, [x, 0, z], [0, rng.uniform(0, 360), 0], [],
                               [part("Trunk", [0, h / 2, 0], "cylinder", [0.45, h, 0.45], "#A0764A")] + leaves))
        lv.space.reserve(x, z, 2.0)
        k += 1
    k = 0
    tries = 0
    while k < 30 and tries < 2000:
        tries += 1
        x, z = rng.uniform(x0, x1), rng.uniform(z0, z1)
        if not lv.space.free(x, z, 3):
            continue
        s = rng.uniform(2, 5)
        lv.add("Scenery", part("Dune%d" % k, [x, 0, z], "sphere", [s * 2.5, s * 0.7, s * 2],
                               "#E2C98E", "sand", [2, 2], rot=[0, rng.uniform(0, 360), 0]))
        lv.space.reserve(x, z, s * 1.2)
        k += 1


def level11():
    p = Path(0, 0, 0, width=7.0)
    p.straight(90, 50).right(30, 90).straight(60, 45).left(28, 120).straight(70, 45).right(32, 100)
    p.mark("swings").straight(90, 48).left(30, 90).mark("river").straight(80, 45).right(35, 80)
    p.mark("barrels").straight(100, 48).left(30, 60).straight(110, 48)
    lv = Level(11, "pro: Thunder Pass", p, seed=101, lane=1.6, time_factor=1.0, walk=False)
    sc.ground(lv, "#6E8F5A", "grass")
    sc.dirt_road(lv, color="#A88A6C", edge="#C9B894")
    lv.pendulum(p.marks["swings"] + 30, pivot=14.0)
    lv.pendulum(p.marks["swings"] + 62, pivot=14.0)
    lv.river(p.marks["river"] + 40, width=12, length=200)
    lv.barrels(p.marks["barrels"] + 40, 3)
    course_basics(lv, stars=(0.2, 0.55, 0.85), saves=(0.3, 0.6), fuel=0.7)
    x, z = side_point(lv, 0.45, 34)
    lv.windmill(x, z, lv.heading(at(lv, 0.45)) - 90)
    sc.forest(lv, 230, pine_share=0.85, palette=("#3E7A3A", "#24502C"))
    return lv


LEVELS = [level0, level1, level2, level3, level4, level5, level6, level7, level8, level9, level10, level11]


def meteor():
    return {"comment": "A meteor of the bonus level's shower: it falls (its drag keeps it slow enough for the "
                       "ground to stop it) and blows up where it hits the ground. Written by "
                       "tools/levels/gen_levels.py.",
            "root": node("Meteor", None, None, [
                mesh("sphere", [2.0, 2.0, 2.0], "#6A3A2A", static=False),
                sphere_collider(1.0),
                {"type": "Rigidbody", "mass": 300, "drag": 0.45, "angularDrag": 0.5},
                {"type": "TriggerExplosion", "mytag": "Terrain", "child": "Meteor/Blast", "time": 1.2},
            ], [part("Glow", [0, 0.3, 0], "sphere", [1.4, 1.4, 1.4], "#FF8A3A", static=False, shadows=False),
                node("Blast", None, None, None, template="Templates/Explosion", active=False)])}


def dress(lv):
    """The level's own life, by its look: pedestrians on the city pavements, hikers, walkers and
    wanderers in the forest, a few strollers in the sand park; a plane over every level. Placed last,
    so the random draws of the rest of the level stay as they were."""
    half = lv.path.width / 2
    kind = lv.theme.split(":")[0]
    if kind == "city":
        life.pedestrians(lv, half + 2.0, every=40.0)
        life.walkers(lv, half + 2.6, count=2)
    elif kind == "forest":
        life.pedestrians(lv, half + 2.6, every=70.0, spots=3)
        life.walkers(lv, half + 3.4, count=2)
        life.wanderers(lv, 20.0, count=2)
    elif kind == "bonus":
        life.pedestrians(lv, half + 3.0, every=50.0, spots=2)
    life.plane(lv)


def count_objects(n):
    return 1 + sum(count_objects(c) for c in n.get("children", []))


def main():
    ap = argparse.ArgumentParser(description="Writes the level templates.")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"),
                    help="the content folder to write into (default: the repository's content/)")
    out = os.path.join(ap.parse_args().out, "Levels")
    os.makedirs(os.path.join(out, "Pieces"), exist_ok=True)
    used = set()
    print("level  theme                     route m  limit s  drive s  objects  KB")
    for i, make in enumerate(LEVELS):
        lv = make()
        dress(lv)
        doc, mission, secs = lv.build()
        text = json.dumps(doc, separators=(",", ":"))
        # One object per line keeps the files readable in a diff.
        text = text.replace('},{"name"', '},\n{"name"')
        with open(os.path.join(out, "L%d.json" % (i + 1)), "w") as f:
            f.write(text + "\n")
        used |= lv.pieces_used
        route = doc["root"]["components"][1]["points"]
        length = sum(math.dist(a["position"], b["position"]) for a, b in zip(route, route[1:]))
        print("%5d  %-24s  %7.0f  %7d  %7.0f  %7d  %3.0f" % (i, lv.theme[:24], length, mission, secs,
                                                            count_objects(doc["root"]), len(text) / 1024))
    with open(os.path.join(out, "Pieces", "Meteor.json"), "w") as f:
        json.dump(meteor(), f, indent=1)
        f.write("\n")
    used |= {"spawner"}
    missing = REQUIRED - used
    if missing:
        print("course pieces used nowhere: " + ", ".join(sorted(missing)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
