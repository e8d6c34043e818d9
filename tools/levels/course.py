"""One level template: its course (start, end, route, stars, save points, fuel, markers, water) and
its pieces and scenery, laid along a Path. gen_levels.py describes the twelve levels with it."""
import math

from traffic_routes import traffic_routes
from levelkit import (Rng, Space, box_collider, cyl_collider, fwd, hsv, mesh, mesh_collider, node, part, r3,
                      right_of, sphere_collider)

GOLD = "#FFCC2E"
WHITE = "#F4F4F0"
YELLOW = "#F2C230"
GLASS = "#9FD3EA"
STEEL = "#6E7680"
DARK = "#2B2E33"
RED = "#D8412F"

BUS_DOOR_FORWARD = 2.0   # m ahead of a bus's origin where its door roughly is
BUS_HALF_WIDTH = 1.3     # m
END_STOP_BEHIND = 8.0    # m before the end point where a bus that touched it has its door


class Level:
    def __init__(self, index, theme, path, seed, lane=1.8, time_factor=1.3, walk=True):
        self.index = index
        self.name = "L%d" % (index + 1)
        self.theme = theme
        self.path = path
        self.rng = Rng(seed)
        self.lane = lane
        self.time_factor = time_factor
        self.walk = walk
        self.space = Space()
        self.groups = {g: [] for g in ("Terrain", "Roads", "Scenery", "Course", "Pieces", "People")}
        self.names = set()
        self.speed_zones = []  # (s0, s1, km/h)
        self.start_s = 14.0
        self.end_s = path.length - 45.0
        self.route_end_s = self.end_s + 14.0
        self.save_points = []
        self.fuel_stations = []
        self.target_break = None
        self.end_point = None
        self.pieces_used = set()
        self.claims = []  # (s0, s1, what) stretches of road taken by a piece
        self.space.reserve_path(path, 3.0)

    # --- naming and placing ------------------------------------------------------------------

    def unique(self, base):
        n = base
        k = 2
        while n in self.names:
            n = "%s%d" % (base, k)
            k += 1
        self.names.add(n)
        return n

    def add(self, group, n):
        self.groups[group].append(n)
        return "%s/%s/%s" % (self.name, group, n["name"])

    def lane_point(self, s, side=None, up=0.0):
        return self.path.offset(s, self.lane if side is None else side, up)

    def heading(self, s):
        return self.path.at(s)[2]

    def zone(self, s0, s1, speed):
        self.speed_zones.append((s0, s1, speed))

    def use(self, *pieces):
        self.pieces_used.update(pieces)

    def overlaps(self, s0, s1):
        return any(s0 < b and a < s1 for (a, b, _) in self.claims)

    def free_spot(self, s, half):
        """The nearest distance along the road to s where a piece `half` metres either way fits."""
        for k in range(0, 40):
            for d in ((k * 6.0,) if k == 0 else (k * 6.0, -k * 6.0)):
                t = s + d
                if self.start_s + 30 < t < self.end_s - 20 and not self.overlaps(t - half, t + half):
                    return t
        raise ValueError("%s: no room for a piece near %.0f m" % (self.name, s))

    def claim(self, s0, s1, what):
        for (a, b, other) in self.claims:
            if s0 < b and a < s1:
                raise ValueError("%s: %s (%.0f..%.0f m) overlaps %s (%.0f..%.0f m)" % (self.name, what, s0, s1, other,
                                                                                      a, b))
        self.claims.append((s0, s1, what))

    # --- the course ----------------------------------------------------------------------------

    def start(self):
        s = self.start_s
        p = self.lane_point(s)
        self.start_path = self.add("Course", node("StartPoint", p))
        self.look_path = self.add("Course", node("RampLookAt", self.lane_point(s + 25)))
        self.zone(0, s + 25, 28)
        # A bus stop: shelter and a sign on the right.
        x, z, h = self.path.at(s + 4)
        side = self.path.width_at(s) / 2 + 3.2
        q = self.path.offset(s + 4, side)
        kids = [
            part("Roof", [0, 2.7, 0], "box", [4.2, 0.15, 1.8], "#3C6E91"),
            part("Back", [0, 1.35, 0.8], "box", [4.0, 2.6, 0.08], GLASS),
            part("Bench", [0, 0.45, 0.45], "box", [3.0, 0.1, 0.5], "#8A6A4A"),
            part("PostL", [-2.0, 1.35, 0.75], "box", [0.1, 2.7, 0.1], STEEL),
            part("PostR", [2.0, 1.35, 0.75], "box", [0.1, 2.7, 0.1], STEEL),
            part("Sign", [2.6, 2.6, 0], "cylinder", [0.7, 0.05, 0.7], "#2E8B57", rot=[90, 0, 0]),
            part("SignPole", [2.6, 1.3, 0], "cylinder", [0.08, 2.6, 0.08], STEEL),
        ]
        self.add("Scenery", node(self.unique("BusStop"), q, [0, h + 90, 0], children=kids))
        self.space.reserve(q[0], q[2], 5)
        self.share_marker(s + 16)

    def share_marker(self, s):
        """The sharing marker: a board on the left verge facing the driver, its chequers scrolling while
        the camera sees it; tapping it switches the boost button on for 45 s."""
        h = self.heading(s)
        q = self.path.offset(s, -(self.path.width_at(s) / 2 + 3.0))
        board = "%s/Pieces/ShareSign/Board" % self.name
        kids = [
            part("PostL", [-1.3, 1.2, 0.05], "box", [0.12, 2.4, 0.12], STEEL),
            part("PostR", [1.3, 1.2, 0.05], "box", [0.12, 2.4, 0.12], STEEL),
            node("Board", [0, 2.5, 0], None, [
                mesh("box", [3.0, 1.3, 0.08], "#F2B233", "checker", [4, 2], static=False),
                box_collider([3.0, 1.3, 0.3], trigger=True),
                {"type": "Target_Point_ForShare", "scrollSpeed": 0.6},
                {"type": "OnMouseButtonClick_bs", "m_OnMouseClicked": [board + ":ClickedWatchVideo"]}]),
        ]
        self.add("Pieces", node("ShareSign", q, [0, h + 180, 0], children=kids))
        self.space.reserve(q[0], q[2], 3)

    def end(self, terminal=True):
        s = self.end_s
        h = self.heading(s)
        w = self.path.width_at(s)
        p = self.path.offset(s, 0, 2.0)
        self.end_point = self.add("Course", node("LevelEndPoint", p, [0, h, 0],
                                                 [box_collider([w + 2, 4, 4], trigger=True)]))
        self.zone(s - 60, s, 24)
        self.zone(s - 20, s, 18)
        # Finish line and an arch.
        f = self.path.offset(s - 2, 0, 0.04)
        self.add("Course", part("FinishLine", f, "box", [w, 0.01, 2.0], WHITE, "checker", [w / 2, 1],
                                rot=[0, h, 0], shadows=False))
        arch = [
            part("PostL", [-(w / 2 + 1.2), 4.0, 0], "box", [0.6, 8.0, 0.6], "#E8E8E8"),
            part("PostR", [w / 2 + 1.2, 4.0, 0], "box", [0.6, 8.0, 0.6], "#E8E8E8"),
            part("Beam", [0, 8.4, 0], "box", [w + 3.4, 1.0, 0.7], WHITE, "checker", [(w + 3.4) / 1.0, 1]),
        ]
        self.add("Course", node("FinishArch", self.path.offset(s - 2, 0), [0, h, 0], children=arch))
        if terminal:
            side = w / 2 + 3.5
            q = self.path.offset(s + 8, side)
            kids = [
                part("Hall", [0, 2.2, 1.5], "box", [14, 4.4, 5], "#E9E2D3", "windows", [3.5, 1.1]),
                part("Canopy", [0, 3.4, -1.6], "box", [14, 0.2, 3.6], "#C2492F"),
                part("Sign", [0, 4.9, 1.5], "box", [6, 1.0, 0.3], "#2E8B57"),
            ]
            self.add("Scenery", node(self.unique("Terminal"), q, [0, h, 0],
                                     [box_collider([14, 4.4, 5], [0, 2.2, 1.5])], kids))
            self.space.reserve(q[0], q[2], 10)

    def markers(self):
        for dist, tag, name in ((500, "500mtr", "Marker500"), (200, "200mtr", "Marker200")):
            s = self.end_s - dist
            self.claim(s - 1, s + 1, name)
            h = self.heading(s)
            w = self.path.width_at(s)
            self.add("Course", node(name, self.path.offset(s, 0, 2.0), [0, h, 0],
                                    [box_collider([w + 2, 4, 2], trigger=True)], tag=tag))
            q = self.path.offset(s, w / 2 + 1.2)
            kids = [
                part("Pole", [0, 1.4, 0], "cylinder", [0.1, 2.8, 0.1], STEEL),
                part("Board", [0, 2.8, 0], "box", [1.4, 0.9, 0.08], "#1F5FBF" if dist == 500 else "#D8812F"),
                part("Stripe", [0, 2.8, -0.05], "box", [1.1, 0.2, 0.02], WHITE),
            ]
            self.add("Scenery", node(self.unique("DistanceSign"), q, [0, h + 180, 0], children=kids))

    def star(self, s, side=None):
        p = self.lane_point(s, side, 1.7)
        self.claim(s - 3, s + 3, "star")
        arms = []
        for i in range(5):
            a = math.radians(i * 72)
            arms.append(part("Arm%d" % i, [math.sin(a) * 0.45, math.cos(a) * 0.45, 0], "box", [0.36, 0.9, 0.22],
                             GOLD, rot=[0, 0, -i * 72], static=False))
        arms.append(part("Core", [0, 0, 0], "cylinder", [0.62, 0.24, 0.62], "#FFE27A", rot=[90, 0, 0], static=False))
        comps = [sphere_collider(1.9, trigger=True), {"type": "RotateThisObject", "speed": 120}]
        n = node("star", p, [0, self.heading(s), 0], comps, arms)
        self.add("Course", n)
        self.use("RotateThisObject")

    def save_point(self, s):
        h = self.heading(s)
        w = self.path.width_at(s)
        self.claim(s - 3, s + 3, "save point")
        name = self.unique("SavePoint")
        path = self.add("Course", node(name, self.path.offset(s, 0, 2.5), [0, h, 0],
                                       [box_collider([w + 2, 5, 3], trigger=True), {"type": "SavePoints"}]))
        self.save_points.append(path)
        half = w / 2 + 0.9
        kids = [
            part("PostL", [-half, 3.9, 0], "box", [0.5, 7.8, 0.5], "#2FA25A"),
            part("PostR", [half, 3.9, 0], "box", [0.5, 7.8, 0.5], "#2FA25A"),
            part("Banner", [0, 8.2, 0], "box", [2 * half + 0.5, 0.9, 0.25], "#3FD17A", "stripes", [6, 1],
                 static=False, extra=[{"type": "SavePointEffect", "scrollSpeed": 0.6}]),
            # Turned a quarter round, the arrows point along the road.
            part("Glow", [0, 0.03, 0], "box", [2.4, 0.01, w], "#7CF0A8", "arrows", [1, w / 3], rot=[0, 90, 0],
                 static=False, shadows=False, extra=[{"type": "SavePointEffect", "scrollSpeed": 0.35}]),
        ]
        self.add("Pieces", node(self.unique("SaveGate"), self.path.offset(s, 0), [0, h, 0], children=kids))
        self.use("SavePoints", "SavePointEffect")

    def fuel(self, s):
        h = self.heading(s)
        w = self.path.width_at(s)
        self.claim(s - 7, s + 7, "fuel station")
        name = self.unique("FuelArea")
        path = self.add("Course", node(name, self.path.offset(s, 0, 2.0), [0, h, 0],
                                       [box_collider([w, 4, 6], trigger=True),
                                        {"type": "RCC_FuelStation", "refillSpeed": 10}], tag="FuelCollider"))
        self.fuel_stations.append(path)
        half = w / 2 + 1.0
        kids = [part("Roof", [0, 8.0, 0], "box", [2 * half + 2, 0.5, 12], WHITE),
                part("RoofStripe", [0, 7.7, 0], "box", [2 * half + 2.1, 0.2, 12.1], "#D8412F"),
                part("Pad", [0, 0.025, 0], "box", [w, 0.01, 10], "#E0DCCF", "checker", [w / 2, 5], shadows=False)]
        for sx in (-1, 1):
            for sz in (-1, 1):
                kids.append(part("Pillar%d%d" % (sx + 1, sz + 1), [sx * half, 3.9, sz * 4.5], "box", [0.4, 7.8, 0.4],
                                 "#D9D9D9"))
            kids.append(part("Pump%d" % (sx + 1), [sx * (half + 1.3), 0.9, 0], "box", [0.8, 1.8, 0.6], "#D8412F"))
        station = node(self.unique("FuelStation"), self.path.offset(s, 0), [0, h, 0], children=kids)
        station["components"] = [box_collider([0.5, 7.8, 0.5], [half, 3.9, 4.5]),
                                 box_collider([0.5, 7.8, 0.5], [-half, 3.9, 4.5])]
        self.add("Pieces", station)
        # Driving through takes less than the two seconds after which the fuel offer opens; a driver who
        # stops under the roof gets it.
        self.zone(s - 25, s + 8, 40)

    def turn_signs(self):
        """A scrolling arrow board before every sharp bend, on its outside, facing the driver."""
        for (kind, a, b, radius, sign, speed, w) in self.path.stretches:
            if kind != "A" or math.degrees((b - a) / radius) < 40 or radius > 80:
                continue
            s = a + min(10.0, (b - a) * 0.25)
            h = self.heading(s)
            q = self.path.offset(s, -sign * (w / 2 + 2.5))
            # Upright, the board's arrows point right as the driver sees it; turned over, left.
            roll = 0 if sign > 0 else 180
            kids = [
                part("PostL", [-1.6, 1.1, 0.05], "box", [0.15, 2.2, 0.15], STEEL),
                part("PostR", [1.6, 1.1, 0.05], "box", [0.15, 2.2, 0.15], STEEL),
                node("Board", [0, 2.3, 0], [0, 0, roll], [
                    mesh("box", [3.8, 1.1, 0.08], "#FFD23F", "arrows", [3, 1], static=False),
                    {"type": "ArrowForTurnings", "scrollSpeed": 0.6}]),
            ]
            self.add("Pieces", node(self.unique("TurnSign"), q, [0, h + 180, 0], children=kids))
            self.use("ArrowForTurnings")

    def passengers(self, count=3, door=0, far=0.0):
        """Passengers walking from the stop to the bus's door (from `far` metres further back along the
        verge); `door` more climb in by the bus's door."""
        s = self.start_s
        h = self.heading(s)
        rx, rz = right_of(h)
        fx, fz = fwd(h)
        bus = self.lane_point(s)
        board = [bus[0] + rx * (BUS_HALF_WIDTH + 0.7) + fx * BUS_DOOR_FORWARD, 0.0,
                 bus[2] + rz * (BUS_HALF_WIDTH + 0.7) + fz * BUS_DOOR_FORWARD]
        board_path = self.add("Course", node("BoardingPoint", board))
        side = self.path.width_at(s) / 2 + 3.0
        walkers = []
        shirts = ["#3F6FB5", "#C8453B", "#3FA35F", "#E0A03A", "#7C58B8", "#2F9FA8"]
        for i in range(count):
            q = self.path.offset(s + 2.5 + i * 1.3 - far, side + (i % 2) * 0.7)
            name = self.unique("Passenger")
            n = person(name, q, h - 90, shirts[(i + self.index) % len(shirts)])
            n["components"].append({"type": "SelfWalk", "speed": 2.0})
            walkers.append(self.add("People", n))
        riders = list(walkers)
        for i in range(door):
            q = self.path.offset(s + BUS_DOOR_FORWARD - 0.8 - i * 0.9, self.lane + BUS_HALF_WIDTH + 1.6 + i * 0.4)
            name = self.unique("Boarder")
            n = person(name, q, h - 90, shirts[(i + 3) % len(shirts)])
            # The walk at the end takes the ones who climbed in off the bus too.
            n["components"] += [{"type": "GoIntobus_bs"}, {"type": "SelfWalk", "speed": 2.0}]
            riders.append(self.add("People", n))
        # Everybody rides in the bus, and gets off at the end: from the door to a stop on the verge a few
        # metres away, at walking pace, within the few seconds before the level-complete page.
        e = self.end_s - END_STOP_BEHIND
        stop_path = self.add("Course", node("EndStop", self.path.offset(e, self.path.width_at(e) / 2 + 1.0)))
        end_walk = "%s/People/EndWalkingManager" % self.name
        mgr = node("WalkingManager", None, None, [{"type": "CharacterWalkingManager", "EndPoint": board_path,
                                                  "allCharacters": walkers, "intoTheBus": True,
                                                  "levelEndWalk": end_walk}])
        self.add("People", mgr)
        self.add("People", node("EndWalkingManager", None, None, [
            {"type": "CharacterWalkingManager", "EndPoint": stop_path, "allCharacters": riders,
             "outOfTheBus": True}], active=False))
        self.use("CharacterWalkingManager", "SelfWalk")
        if door:
            self.use("GoIntobus_bs")
            self.door_boarding = True

    # --- water ---------------------------------------------------------------------------------

    def lake(self, x, z, radius, sand=True):
        kids = []
        if sand:
            kids.append(part("Shore", [0, 0.012, 0], "cylinder", [2 * radius + 6, 0.02, 2 * radius + 6], "#E3D3A5",
                             "sand", [radius / 3, radius / 3], shadows=False))
        n = node("water", [x, 0, z], None, [cyl_collider(radius - 0.5, 2.0, trigger=True)],
                 [part("Surface", [0, 0.035, 0], "cylinder", [2 * radius, 0.02, 2 * radius], "#FFFFFF", "water",
                       [radius / 4, radius / 4], static=False, shadows=False)] + kids)
        self.add("Terrain", n)
        self.space.reserve(x, z, radius + 4)

    def river(self, s, width=14.0, length=160.0, bridge=True):
        """A river across the road at s, and a bridge carrying the road over it."""
        h = self.heading(s)
        c = self.path.offset(s, 0)
        n = node("water", [c[0], 0, c[2]], [0, h, 0], [box_collider([length, 1.6, width], [0, -0.0, 0], True)],
                 [part("Surface", [0, 0.035, 0], "box", [length, 0.02, width], "#FFFFFF", "water",
                       [length / 8, width / 8], static=False, shadows=False),
                  part("BankA", [0, 0.015, width / 2 + 1.5], "box", [length, 0.02, 3], "#D8C79A", "sand",
                       [length / 4, 1], shadows=False),
                  part("BankB", [0, 0.015, -width / 2 - 1.5], "box", [length, 0.02, 3], "#D8C79A", "sand",
                       [length / 4, 1], shadows=False)])
        self.add("Terrain", n)
        rx, rz = right_of(h)
        for k in range(-int(length / 2), int(length / 2) + 1, 6):
            self.space.reserve(c[0] + rx * k, c[2] + rz * k, width / 2 + 4)
        if bridge:
            self.bridge(s, width + 6)
        return n

    def bridge(self, s, span, height=1.2, ramp=9.0):
        self.claim(s - span / 2 - ramp - 1, s + span / 2 + ramp + 1, "bridge")
        h = self.heading(s)
        w = self.path.width_at(s) + 1.0
        c = self.path.offset(s, 0)
        deck = [
            node("Deck", [0, height - 0.25, 0], None, [mesh("box", [w, 0.5, span], "#8E8A83", "asphalt",
                                                             [w / 4, span / 4]),
                                                        box_collider([w, 0.5, span])]),
            node("RampIn", [0, height / 2, -(span / 2 + ramp / 2)], None,
                 [mesh("wedge", [w, height, ramp], "#8E8A83", "asphalt", [w / 4, ramp / 4]),
                  mesh_collider("wedge", [w, height, ramp])]),
            node("RampOut", [0, height / 2, span / 2 + ramp / 2], [0, 180, 0],
                 [mesh("wedge", [w, height, ramp], "#8E8A83", "asphalt", [w / 4, ramp / 4]),
                  mesh_collider("wedge", [w, height, ramp])]),
        ]
        for sx in (-1, 1):
            deck.append(part("Rail%d" % (sx + 1), [sx * (w / 2 + 0.15), height + 0.45, 0], "box", [0.25, 0.9, span],
                             "#B94A3A", extra=[box_collider([0.25, 0.9, span])]))
            for k in range(5):
                deck.append(part("Pier%d%d" % (sx + 1, k), [sx * (w / 2 - 0.6), height / 2 - 0.5, -span / 2 + span * k / 4],
                                 "box", [0.6, height + 0.5, 0.6], "#7A7670"))
        self.add("Pieces", node(self.unique("Bridge"), c, [0, h, 0], children=deck))
        self.zone(s - span / 2 - ramp - 15, s + span / 2 + ramp, 32)

    # --- pieces --------------------------------------------------------------------------------

    def jump(self, s, height=1.3, ramp=10.0, table=8.0, speed=42):
        """A table-top jump on the road, with a paper banner at its top that the bus bursts through:
        the banner sets off the pop-in of balloons and the jump brake aid for two seconds."""
        h = self.heading(s)
        w = self.path.width_at(s)
        c = self.path.offset(s, 0)
        down = ramp * 1.3
        self.claim(s - table / 2 - ramp - 2, s + table / 2 + down + 2, "jump")
        kids = [
            node("Up", [0, height / 2, -(table / 2 + ramp / 2)], None,
                 [mesh("wedge", [w, height, ramp], "#E8B43A", "stripes", [w / 2, ramp / 2]),
                  mesh_collider("wedge", [w, height, ramp])]),
            node("Table", [0, height / 2, 0], None,
                 [mesh("box", [w, height, table], "#9A8F80", "asphalt", [w / 4, table / 4]),
                  box_collider([w, height, table])]),
            node("Down", [0, height / 2, table / 2 + down / 2], [0, 180, 0],
                 [mesh("wedge", [w, height, down], "#E8B43A", "stripes", [w / 2, down / 2]),
                  mesh_collider("wedge", [w, height, down])]),
        ]
        name = self.unique("Jump")
        jump_path = self.add("Pieces", node(name, c, [0, h, 0], children=kids))
        fx = self.unique("MegaJump")
        balloons = []
        for i in range(8):
            side = -1 if i % 2 == 0 else 1
            balloons.append(part("Balloon%d" % i, [side * (w / 2 + 1.5 + (i // 2) * 0.8), height + 3 + (i % 3) * 0.8,
                                                   -table / 2 + i * 1.4],
                                 "sphere", [1.1, 1.3, 1.1], hsv((i * 0.13) % 1, 0.7, 0.95), static=False))
        fx_path = "%s/Pieces/%s" % (self.name, fx)
        objects = ["%s/Balloon%d" % (fx_path, i) for i in range(8)]
        self.add("Pieces", node(fx, c, [0, h, 0], [
            {"type": "MegaJumpTween", "Objects": objects},
            {"type": "CarJump"},
            {"type": "ParticleSystem", "emissionCount": 40, "color": [1.0, 0.85, 0.3, 1.0],
             "endColor": [1.0, 0.3, 0.6, 0.0], "startSpeed": 7.0, "spreadAngle": 70.0, "lifetime": 1.4,
             "gravity": 0.5, "size": 0.35, "endSize": 0.1, "worldSpace": True, "renderMode": "Cube"}],
            balloons, active=False))
        # The banner at the top of the up-ramp: light enough to burst out of the way.
        bp = self.path.offset(s - table / 2 + 1.0, 0, height + 1.6)
        self.add("Pieces", node(self.unique("JumpBanner"), bp, [0, h, 0], [
            mesh("box", [w - 0.6, 2.4, 0.12], "#F25C8A", "checker", [w / 1.5, 2], static=False),
            box_collider([w - 0.6, 2.4, 0.12]),
            {"type": "Rigidbody", "mass": 25, "useGravity": False, "drag": 0.5},
            {"type": "TriggerExplosion", "mytag": "Player", "child": fx_path, "time": 0.1}]))
        self.zone(s - table / 2 - ramp - 30, s + table / 2 + down + 10, speed)
        self.use("CarJump", "MegaJumpTween", "TriggerExplosion")
        return jump_path

    def barrels(self, s, count=3, side=None):
        """Explosive barrels on the lane: knocked, they blow up."""
        side = self.lane if side is None else side
        h = self.heading(s)
        self.claim(s - 2, s + count * 2.2 + 2, "barrels")
        for i in range(count):
            q = self.path.offset(s + i * 2.2, side + (i - (count - 1) / 2) * 1.1, 0.6)
            fx = self.unique("Blast")
            fx_path = "%s/Pieces/%s" % (self.name, fx)
            self.add("Pieces", node(fx, [q[0], 0.8, q[2]], None, template="Templates/Explosion", active=False))
            self.add("Pieces", node(self.unique("Barrel"), q, [0, h, 0], [
                mesh("cylinder", [0.75, 1.2, 0.75], RED, "stripes", [2, 1], static=False),
                cyl_collider(0.375, 1.2),
                {"type": "Rigidbody", "mass": 40},
                {"type": "TriggerExplosion", "mytag": "Player", "child": fx_path, "time": 0.1}]))
        self.use("TriggerExplosion")

    def glass_target(self, s):
        """A glass arch over the road; the "holder" trigger under it lets its panes fall."""
        h = self.heading(s)
        w = self.path.width_at(s)
        c = self.path.offset(s, 0)
        half = w / 2 + 0.8
        frame = [
            part("PostL", [-half, 5.0, 0], "box", [0.6, 10.0, 0.6], "#5A6470", extra=[box_collider([0.6, 10.0, 0.6])]),
            part("PostR", [half, 5.0, 0], "box", [0.6, 10.0, 0.6], "#5A6470", extra=[box_collider([0.6, 10.0, 0.6])]),
            part("Top", [0, 10.3, 0], "box", [2 * half + 0.6, 0.6, 0.8], "#5A6470"),
        ]
        self.add("Pieces", node(self.unique("GlassArch"), c, [0, h, 0], children=frame))
        panes = []
        cols = 4
        pw = (2 * half - 0.6) / cols
        for i in range(cols):
            for j in range(2):
                x = -half + 0.3 + pw * (i + 0.5)
                panes.append(node("Pane%d%d" % (i, j), [x, 8.0 + j * 1.2, 0], None, [
                    mesh("box", [pw - 0.08, 1.12, 0.12], hsv(0.55 + 0.03 * ((i + j) % 3), 0.35, 0.95), static=False),
                    box_collider([pw - 0.08, 1.12, 0.12]),
                    {"type": "Rigidbody", "mass": 15, "isKinematic": True}]))
        self.target_break = self.add("Pieces", node("GlassTarget", c, [0, h, 0], children=panes))
        self.add("Course", node("holder", self.path.offset(s - 3, 0, 2.0), [0, h, 0],
                                [box_collider([w, 4, 3], trigger=True)]))
        self.claim(s - 6, s + 3, "glass target")
        self.use("holder")

    def helicopter(self, s, side=-25.0, height=28.0, span=90.0):
        h = self.heading(s)
        fx, fz = fwd(h)
        c = self.path.offset(s, side, height)
        name = self.unique("Helicopter")
        route = []
        first = None
        for k, t in enumerate((-0.5, -0.15, 0.2, 0.5)):
            p = [c[0] + fx * span * t, height + 4 * math.sin(k), c[2] + fz * span * t]
            first = first or p
            wp = self.unique("HeliPoint")
            route.append(self.add("Pieces", node(wp, p)))
        body = [
            part("Cabin", [0, 0, 0], "capsule", [2.2, 2.2, 4.6], "#C8453B", rot=[90, 0, 0], static=False),
            part("Glass", [0, 0.3, 1.6], "sphere", [1.8, 1.5, 1.6], GLASS, static=False),
            part("Tail", [0, 0.3, -3.8], "box", [0.4, 0.5, 4.2], "#C8453B", static=False),
            part("Fin", [0, 0.9, -5.7], "box", [0.15, 1.4, 0.8], "#E0E0E0", static=False),
            part("SkidL", [-0.9, -1.35, 0], "box", [0.12, 0.12, 3.6], DARK, static=False),
            part("SkidR", [0.9, -1.35, 0], "box", [0.12, 0.12, 3.6], DARK, static=False),
            node("Rotor", [0, 1.35, 0], None, [{"type": "RotateThisObject", "speed": 900}], [
                part("Blade1", [0, 0, 0], "box", [9.0, 0.06, 0.35], DARK, static=False),
                part("Blade2", [0, 0, 0], "box", [0.35, 0.06, 9.0], DARK, static=False),
                part("Hub", [0, 0.05, 0], "cylinder", [0.4, 0.25, 0.4], STEEL, static=False)]),
        ]
        self.add("Pieces", node(name, first, [0, h, 0],
                                [{"type": "Helicopter_movement", "movePath": route}], body))
        self.use("Helicopter_movement", "RotateThisObject")

    def ufo(self, cx, cz, radius=70.0, height=45.0, points=8):
        route = []
        for k in range(points):
            a = 2 * math.pi * k / points
            p = [cx + radius * math.cos(a), height + 6 * math.sin(3 * a), cz + radius * math.sin(a)]
            route.append(self.add("Pieces", node(self.unique("UfoPoint"), p)))
        # Round again so that the last point leads back to the first.
        route += route[:1]
        kids = [
            part("Saucer", [0, 0, 0], "sphere", [9, 1.6, 9], "#B8C2CC", static=False),
            part("Dome", [0, 0.8, 0], "sphere", [3.6, 2.4, 3.6], "#7FE0C8", static=False),
            part("Ring", [0, -0.2, 0], "cylinder", [7.2, 0.4, 7.2], "#5C6670", static=False),
        ]
        for k in range(6):
            a = 2 * math.pi * k / 6
            kids.append(part("Light%d" % k, [3.9 * math.cos(a), -0.1, 3.9 * math.sin(a)], "sphere", [0.5, 0.5, 0.5],
                             "#FFE066", static=False, shadows=False))
        self.add("Pieces", node(self.unique("Ufo"), [cx + radius, height, cz], None,
                                [{"type": "Ufo", "ufoTargetObj": route}, {"type": "RotateThisObject", "speed": 40}],
                                kids))
        self.use("Ufo")

    def windmill(self, x, z, facing, height=14.0):
        kids = [
            part("Tower", [0, height / 2, 0], "cylinder", [2.4, height, 2.4], "#EDE6DA",
                 extra=[cyl_collider(1.2, height)]),
            part("Cap", [0, height + 0.8, 0], "box", [2.6, 1.8, 3.2], "#9B3B2E"),
        ]
        blades = [part("Blade%d" % i, [0, 0, 0], "box", [1.3, 0.12, 12.0], "#F2EEE6", "windows", [1, 4],
                       rot=[0, i * 90, 0], static=False) for i in range(2)]
        blades.append(part("Hub", [0, 0.2, 0], "cylinder", [0.8, 0.5, 0.8], DARK, static=False))
        # The hub's up axis points out of the mill's front: its own-axis spin turns the sails.
        kids.append(node("Sails", [0, height + 0.8, 1.9], [90, 0, 0],
                         [{"type": "ObstacleController", "_obstacleType": "rotateObject", "rotateSpeed": 45}], blades))
        self.add("Scenery", node(self.unique("Windmill"), [x, 0, z], [0, facing, 0], children=kids))
        self.space.reserve(x, z, 6)
        self.use("ObstacleController:rotateObject")

    def pendulum(self, s, pivot=14.5, arm=5.0):
        """A swinging log over the road, clear of the bus's roof at the bottom of its swing."""
        h = self.heading(s)
        w = self.path.width_at(s)
        c = self.path.offset(s, 0)
        half = w / 2 + 1.5
        self.claim(s - 2, s + 2, "swing")
        frame = [
            part("PostL", [-half, pivot / 2, 0], "box", [0.6, pivot, 0.6], "#7A5A3A",
                 extra=[box_collider([0.6, pivot, 0.6])]),
            part("PostR", [half, pivot / 2, 0], "box", [0.6, pivot, 0.6], "#7A5A3A",
                 extra=[box_collider([0.6, pivot, 0.6])]),
            part("Beam", [0, pivot + 0.3, 0], "box", [2 * half + 0.6, 0.6, 0.6], "#7A5A3A"),
        ]
        self.add("Pieces", node(self.unique("SwingFrame"), c, [0, h, 0], children=frame))
        swing = node(self.unique("Swing"), [c[0], pivot, c[2]], None,
                     [{"type": "ObstacleController", "_obstacleType": "hang"}],
                     [part("Rope", [0, -arm / 2, 0], "cylinder", [0.12, arm, 0.12], "#CDB68A", static=False),
                      part("Log", [0, -arm - 0.5, 0], "cylinder", [1.1, 3.0, 1.1], "#6B4A2B", rot=[0, 0, 90],
                           static=False)])
        self.add("Pieces", swing)
        self.use("ObstacleController:hang")

    def rams(self, x, z, facing, count=3):
        """A row of hydraulic presses at a works yard: their heads tremble up and down."""
        kids = [part("Base", [0, 0.4, 0], "box", [count * 3.0 + 1, 0.8, 3.4], "#55606B",
                     extra=[box_collider([count * 3.0 + 1, 0.8, 3.4])])]
        for i in range(count):
            x0 = (i - (count - 1) / 2) * 3.0
            kids.append(part("Frame%d" % i, [x0, 3.0, -1.2], "box", [2.4, 6.0, 0.4], YELLOW))
            kids.append(node("Press%d" % i, [x0, 3.2, 0], None, None, [
                node("Head", None, None, [mesh("box", [2.0, 1.2, 2.0], "#C04A3A", static=False),
                                          {"type": "ObstacleController", "_obstacleType": "vertical"}])]))
        self.add("Scenery", node(self.unique("Presses"), [x, 0, z], [0, facing, 0], children=kids))
        self.space.reserve(x, z, count * 2 + 3)
        self.use("ObstacleController:vertical")

    def springs(self, x, z, facing, count=3):
        """Bounce pads with a ball on each: the pad springs up, the ball flies."""
        kids = []
        for i in range(count):
            x0 = (i - (count - 1) / 2) * 4.0
            kids.append(part("Pit%d" % i, [x0, 0.05, 0], "cylinder", [3.4, 0.1, 3.4], DARK))
            kids.append(node("Pad%d" % i, [x0, 0.3, 0], None, None, [
                node("Top", None, None, [mesh("cylinder", [3.0, 0.3, 3.0], "#3FB7E0", "checker", [2, 1], static=False),
                                         cyl_collider(1.5, 0.3),
                                         {"type": "ObstacleController", "_obstacleType": "SpringPlatform"}])]))
            kids.append(node("Ball%d" % i, [x0, 1.5, 0], None, [
                mesh("sphere", [1.0, 1.0, 1.0], hsv(i * 0.3, 0.7, 0.95), static=False),
                sphere_collider(0.5), {"type": "Rigidbody", "mass": 3, "drag": 0.05}]))
        self.add("Scenery", node(self.unique("BouncePads"), [x, 0, z], [0, facing, 0], children=kids))
        self.space.reserve(x, z, count * 2.5 + 3)
        self.use("ObstacleController:SpringPlatform")

    def balloon_orbit(self, x, z, radius=18.0, height=22.0):
        """A hot-air balloon circling a tower (it looks at the tower as it goes round)."""
        tower = self.unique("Tower")
        tpath = self.add("Scenery", node(tower, [x, 0, z], None, [cyl_collider(2.0, 16)], [
            part("Shaft", [0, 8, 0], "cylinder", [4.0, 16, 4.0], "#D9CBB0"),
            part("Top", [0, 16.8, 0], "cylinder", [5.0, 1.6, 5.0], "#8C3B2E"),
            node("Focus", [0, height, 0])]))
        kids = [part("Envelope", [0, 3.0, 0], "sphere", [5.5, 6.5, 5.5], "#E85D3A", "stripes", [3, 1], static=False),
                part("Basket", [0, -1.2, 0], "box", [1.4, 1.0, 1.4], "#8A6A4A", static=False)]
        self.add("Pieces", node(self.unique("Balloon"), [x + radius, height, z], None,
                                [{"type": "LookatRotate", "target": tpath + "/Focus"}], kids))
        self.space.reserve(x, z, 5)
        self.use("LookatRotate")

    def roundabout(self, x, z, radius=11.0, cars=3):
        """A roundabout off the course with cars ("Car") going round it."""
        kids = [part("Road", [0, 0.012, 0], "cylinder", [2 * radius + 8, 0.02, 2 * radius + 8], "#8C8C8C", "asphalt",
                     [6, 6], shadows=False),
                part("Island", [0, 0.25, 0], "cylinder", [2 * radius - 6, 0.5, 2 * radius - 6], "#6FAF4F", "grass",
                     [3, 3], extra=[cyl_collider(radius - 3, 0.5)]),
                part("Statue", [0, 2.5, 0], "cylinder", [1.2, 4.0, 1.2], "#C9B98F"),
                node("Centre", [0, 0, 0])]
        name = self.unique("Roundabout")
        rpath = self.add("Scenery", node(name, [x, 0, z], None, None, kids))
        for i in range(cars):
            a = 2 * math.pi * i / cars
            self.add("Pieces", car(self.unique("RoundCar"), [x + radius * math.cos(a), 0, z + radius * math.sin(a)], 0,
                                   hsv(0.1 + 0.27 * i, 0.7, 0.85), extra=[{"type": "LookatRotate",
                                                                            "target": rpath + "/Centre"}],
                                   turned=True))
        self.space.reserve(x, z, radius + 6)
        self.use("LookatRotate", "Car")

    def parked_cars(self, s0, s1, side, every=16.0):
        s = s0
        k = 0
        while s < s1:
            h = self.heading(s)
            q = self.path.offset(s, side)
            self.add("Pieces", car(self.unique("ParkedCar"), q, h + (180 if side < 0 else 0),
                                   hsv((0.07 + 0.31 * k) % 1, 0.65, 0.85)))
            s += every + (k % 3) * 3
            k += 1
        self.use("Car")

    def spawner(self, spawn_time=2.0):
        self.add("Pieces", node("MeteorShower", None, None, [{"type": "spawner", "ObjectToSpawn": "Levels/Pieces/Meteor",
                                                             "spawnTime": spawn_time}]))
        self.use("spawner")

    def finishing_platform(self, s, length=22.0, height=0.9):
        """The bonus level's finish: a platform up a ramp, with a buffer ("endPlotFarm") at its end."""
        h = self.heading(s)
        w = self.path.width_at(s) + 2
        c = self.path.offset(s, 0)
        ramp = 8.0
        kids = [
            node("Ramp", [0, height / 2, -(length / 2 + ramp / 2)], None,
                 [mesh("wedge", [w, height, ramp], "#E0C060", "stripes", [w / 2, ramp / 2]),
                  mesh_collider("wedge", [w, height, ramp])]),
            node("Top", [0, height / 2, 0], None,
                 [mesh("box", [w, height, length], "#F2EEE6", "checker", [w / 2, length / 2]),
                  box_collider([w, height, length])], tag="endPlotFarm"),
            node("Buffer", [0, height + 1.0, length / 2 - 0.6], None,
                 [mesh("roundedBox", [w - 1, 2.0, 1.2], "#D8412F", "stripes", [w / 2, 1]),
                  box_collider([w - 1, 2.0, 1.2])], tag="endPlotFarm"),
        ]
        for sx in (-1, 1):
            kids.append(part("Flag%d" % (sx + 1), [sx * (w / 2 + 0.3), height + 3, length / 2 - 1], "box",
                             [0.15, 6, 0.15], STEEL))
            kids.append(part("Cloth%d" % (sx + 1), [sx * (w / 2 + 0.3) - sx * 0.8, height + 5.4, length / 2 - 1], "box",
                             [1.5, 1.0, 0.05], WHITE, "checker", [2, 1]))
        self.add("Pieces", node("FinishingPlatform", c, [0, h, 0], children=kids))
        self.use("endPlotFarm")
        # Where the buffer's face is, along the course.
        return s + length / 2 - 1.2

    # --- output --------------------------------------------------------------------------------

    def route_points(self):
        pts = []
        s = self.start_s
        end = self.route_end_s
        while s < end:
            pts.append(s)
            s += 4.0
        pts.append(end)
        out = []
        for s in pts:
            v = self.path.speed_at(s)
            for (a, b, z) in self.speed_zones:
                if a <= s <= b:
                    v = min(v, z)
            if s >= self.end_s:
                v = min(v, 14.0)
            if s >= end - 0.01:
                v = 0.0
            out.append({"position": r3(self.lane_point(s)), "speed": r3(v)})
        return out

    def drive_seconds(self, points):
        """A careful driver's time along the route, seconds."""
        total = 0.0
        for a, b in zip(points, points[1:]):
            pa, pb = a["position"], b["position"]
            d = math.dist(pa, pb)
            v = max(12.0, (a["speed"] + b["speed"]) / 2) / 3.6 * 0.8
            total += d / v
        return total

    def build(self, rewards=None):
        pts = self.route_points()
        secs = self.drive_seconds(pts)
        mission = int(math.ceil((secs * self.time_factor + 12) / 5.0) * 5)
        root = node(self.name, None, None, [
            {"type": "MissionController", "missionValue": mission, "savePoints": self.save_points,
             "rampLookAtObject": self.look_path, "levelStartPoint": self.start_path,
             "LevelEndPoint": self.end_point, "targetBreak": self.target_break,
             "FuelStations": self.fuel_stations},
            {"type": "LevelRoute", "points": pts, "cornerAcceleration": 2.4, "planDeceleration": 1.8},
        ] + ([{"type": "BusDoorBoarding"}] if getattr(self, "door_boarding", False) else []),
            [node(g, children=kids) for g, kids in self.groups.items() if kids] + [traffic_routes(self)])
        return {"comment": "Level %d (%s). Written by tools/levels/gen_levels.py; edit the level there."
                           % (self.index + 1, self.theme), "root": root}, mission, secs


def person(name, pos, yaw, shirt):
    skin = "#E8B98F"
    trousers = "#2E2E38"
    kids = [
        node("Body", [0, 1.15, 0], None, [mesh("roundedBox", [0.42, 0.6, 0.24], shirt, static=False)]),
        node("Head", [0, 1.6, 0], None, [mesh("sphere", [0.26, 0.28, 0.26], skin, static=False)]),
        node("LeftArm", [-0.28, 1.42, 0], None, None,
             [node("Sleeve", [0, -0.28, 0], None, [mesh("capsule", [0.11, 0.56, 0.11], shirt, static=False)])]),
        node("RightArm", [0.28, 1.42, 0], None, None,
             [node("Sleeve", [0, -0.28, 0], None, [mesh("capsule", [0.11, 0.56, 0.11], shirt, static=False)])]),
        node("LeftLeg", [-0.11, 0.85, 0], None, None,
             [node("Trouser", [0, -0.42, 0], None, [mesh("capsule", [0.15, 0.85, 0.15], trousers, static=False)])]),
        node("RightLeg", [0.11, 0.85, 0], None, None,
             [node("Trouser", [0, -0.42, 0], None, [mesh("capsule", [0.15, 0.85, 0.15], trousers, static=False)])]),
    ]
    return node(name, pos, [0, yaw, 0], [{"type": "Animator", "controller": "person"}], kids, tag="Passenger")


def car(name, pos, heading, color, extra=None, turned=False):
    """A small car tagged "Car" (the bus's damage sensor counts its hits). `turned`: the body is
    turned a quarter round so that it drives sideways to its own forward (for the look-at circlers)."""
    body = [
        part("Body", [0, 0.65, 0], "roundedBox", [1.8, 0.8, 4.2], color, static=False),
        part("Top", [0, 1.3, -0.2], "roundedBox", [1.6, 0.6, 2.2], "#2A3440", static=False),
    ]
    for zz in (1.3, -1.3):
        for xx in (-0.85, 0.85):
            body.append(part("Wheel", [xx, 0.35, zz], "cylinder", [0.7, 0.3, 0.7], "#1A1A1A", rot=[0, 0, 90],
                             static=False))
    model = node("Model", None, [0, 90, 0] if turned else None, [box_collider([1.8, 1.5, 4.2], [0, 0.8, 0])], body,
                 tag="Car")
    comps = list(extra or [])
    return node(name, pos, [0, heading, 0], comps, [model], tag="Car")
