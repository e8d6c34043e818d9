"""Traffic routes of a level: the lines the drive recorder's car is driven along to make the level's
four AI-car recordings (tools/traffic/record_traffic.py). Each is a `TrafficRoute` on a child of the
level's "TrafficRoutes" group, named after its recording:

  c1  the same lane, starting ahead of the bus and staying ahead (the level's own speeds), up to the
      first piece a car would push into the bus's way
  c2  the oncoming lane, from before the first course piece back towards the start
  c3  the same lane again, further ahead and a little faster
  c4  a road across, just ahead of the start point where the ground beside the road is open;
      otherwise the oncoming lane again, slower

The cars meet the bus only as a player meets traffic: the oncoming lane is the other side of the
road, and the cars on the bus's lane are ahead of it and quicker.
"""
from levelkit import node, r3

STEP = 4.0  # m between two points


def _speed(lv, s, factor):
    v = lv.path.speed_at(s)
    for (a, b, z) in lv.speed_zones:
        if a <= s <= b:
            v = min(v, z)
    return v * factor


def _line(lv, s0, s1, side, factor):
    """Points from s0 to s1 (either way along the road) `side` metres right of the centre line."""
    n = max(2, int(abs(s1 - s0) / STEP) + 1)
    pts = []
    for i in range(n):
        s = s0 + (s1 - s0) * i / (n - 1)
        v = 0.0 if i == n - 1 else max(15.0, _speed(lv, s, factor))
        pts.append({"position": r3(lv.path.offset(s, side)), "speed": round(v, 2)})
    return pts


# Stretches a car may drive through: the rest (barrels, the glass target, the swing) would be pushed
# or broken by a car that cannot be pushed back, and left in the bus's way.
DRIVE_THROUGH = ("star", "save point", "fuel station", "bridge", "jump", "Marker")


def _first_piece(lv, after):
    starts = [a for (a, b, _) in lv.claims if a > after]
    return min(starts) if starts else lv.end_s


def _first_obstacle(lv, after):
    starts = [a for (a, b, w) in lv.claims if a > after and not w.startswith(DRIVE_THROUGH)]
    return min(starts) if starts else lv.end_s


def _crossing(lv):
    """A straight line across the road just ahead of the start, or None when the ground is taken."""
    for k in range(6):
        s = lv.start_s + 22 + 5 * k
        if not lv.path.is_straight(s - 12, s + 12):
            continue
        half = lv.path.width_at(s) / 2
        ok = True
        for side in range(int(half + 4), 34, 3):
            for sgn in (-1, 1):
                x, _, z = lv.path.offset(s, sgn * side)
                if not lv.space.free(x, z, 2.5):
                    ok = False
        if ok:
            return s
    return None


def traffic_routes(lv):
    """The level's "TrafficRoutes" group node."""
    lane = lv.lane
    ahead0 = lv.start_s + 40
    while lv.overlaps(ahead0 - 10, ahead0 + 10) and ahead0 < lv.start_s + 200:
        ahead0 += 6  # never start on a course piece
    piece = _first_piece(lv, lv.start_s + 45)
    oncoming_from = max(ahead0 + 40, min(piece - 10, lv.start_s + 320))
    ahead_to = min(lv.end_s - 25, _first_obstacle(lv, ahead0) - 12)
    routes = [
        ("c1", "ahead", _line(lv, ahead0, ahead_to, lane, 1.05)),
        ("c2", "oncoming", _line(lv, oncoming_from, lv.start_s + 45, -lane, 0.9)),
        ("c3", "ahead", _line(lv, ahead0 + 30, max(ahead0 + 90, ahead_to), lane, 1.15)),
    ]
    s = _crossing(lv)
    if s is not None:
        pts = []
        for i in range(16):
            side = -30 + 4 * i
            pts.append({"position": r3(lv.path.offset(s, side)), "speed": 0.0 if i == 15 else 30.0})
        routes.append(("c4", "crossing", pts))
    else:
        routes.append(("c4", "oncoming", _line(lv, oncoming_from, lv.start_s + 45, -lane, 0.75)))
    kids = [node(name, None, None, [{"type": "TrafficRoute", "kind": kind, "points": pts}]) for name, kind, pts in routes]
    return node("TrafficRoutes", children=kids)
