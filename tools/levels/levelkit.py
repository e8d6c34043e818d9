"""Building blocks of the level templates: the course's centre line, roads laid along it, and the
scene-object nodes of the content format (docs/content.md).

Conventions: x right, y up, z forward; a heading is the yaw in degrees (0 looks along +z, 90 along +x),
so the forward of heading h is (sin h, 0, cos h) and its right (cos h, 0, -sin h). Everything is in
metres. The ground is y = 0; roads and markings are thin boxes just above it that the bus's wheels
never feel (the ground's collider carries the bus), so seams between road pieces cannot bump it.
"""
import math
import random


def r3(v):
    """Rounds for the file: millimetres are plenty."""
    if isinstance(v, (list, tuple)):
        return [r3(x) for x in v]
    f = round(float(v), 3)
    return 0.0 if f == 0 else f


def fwd(h):
    a = math.radians(h)
    return math.sin(a), math.cos(a)


def right_of(h):
    a = math.radians(h)
    return math.cos(a), -math.sin(a)


# ---------------------------------------------------------------------------------------------
# Nodes


def node(name, pos=None, rot=None, comps=None, children=None, tag=None, active=None, scale=None, template=None):
    for c in comps or ():
        assert "type" in c, "%s: a component without a type (children given as components?)" % name
    for c in children or ():
        assert "name" in c, "%s: a child without a name" % name
    n = {"name": name}
    if template:
        n["template"] = template
    if tag:
        n["tag"] = tag
    if active is not None and not active:
        n["active"] = False
    if pos is not None and any(abs(p) > 1e-9 for p in pos):
        n["position"] = r3(pos)
    if rot is not None and any(abs(a) > 1e-9 for a in rot):
        n["rotation"] = r3(rot)
    if scale is not None:
        n["scale"] = r3(scale)
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def mesh(shape, size, color, texture=None, tex_scale=None, static=True, shadows=True):
    c = {"type": "MeshRenderer", "mesh": shape, "size": r3(size), "color": color}
    if texture:
        c["texture"] = texture
        if tex_scale:
            c["textureScale"] = r3(tex_scale)
    if static:
        c["isStatic"] = True
    if not shadows:
        c["castShadows"] = False
    return c


def box_collider(size, center=None, trigger=False):
    c = {"type": "BoxCollider", "size": r3(size)}
    if center:
        c["center"] = r3(center)
    if trigger:
        c["isTrigger"] = True
    return c


def mesh_collider(shape, size):
    return {"type": "MeshCollider", "mesh": shape, "size": r3(size)}


def cyl_collider(radius, height, trigger=False, center=None):
    c = {"type": "CylinderCollider", "radius": r3(radius), "height": r3(height)}
    if trigger:
        c["isTrigger"] = True
    if center:
        c["center"] = r3(center)
    return c


def sphere_collider(radius, trigger=False, center=None):
    c = {"type": "SphereCollider", "radius": r3(radius)}
    if trigger:
        c["isTrigger"] = True
    if center:
        c["center"] = r3(center)
    return c


def part(name, pos, shape, size, color, texture=None, tex_scale=None, rot=None, static=True, shadows=True,
         extra=None, tag=None):
    comps = [mesh(shape, size, color, texture, tex_scale, static, shadows)]
    if extra:
        comps += extra
    return node(name, pos, rot, comps, tag=tag)


# ---------------------------------------------------------------------------------------------
# The centre line


class Path:
    """A road's centre line made like a turtle walks: straights and arcs, sampled every half metre.
    Each stretch carries the speed advised on it (km/h) and the road's width. A mark names the
    distance along where the path has got to, so that a piece is placed "40 m past the second bend"
    without adding up the stretches' lengths by hand."""

    STEP = 0.5

    def __init__(self, x, z, heading, width=8.0):
        self.width = width
        self.samples = [(x, z, heading, 0.0)]  # x, z, heading, distance along
        self.stretches = []  # (kind, start distance, end distance, radius or 0, turn sign, speed, width)
        self.marks = {}  # name -> distance along

    @property
    def end(self):
        return self.samples[-1]

    @property
    def length(self):
        return self.samples[-1][3]

    def straight(self, length, speed=55, width=None):
        x, z, h, s = self.end
        w = width or self.width
        n = max(1, int(round(length / self.STEP)))
        fx, fz = fwd(h)
        for i in range(1, n + 1):
            d = length * i / n
            self.samples.append((x + fx * d, z + fz * d, h, s + d))
        self.stretches.append(("S", s, s + length, 0.0, 0, speed, w))
        return self

    def turn(self, radius, angle, speed=None, width=None):
        """A bend of `angle` degrees: positive to the right, negative to the left."""
        x, z, h, s = self.end
        w = width or self.width
        sign = 1 if angle > 0 else -1
        arc = math.radians(abs(angle)) * radius
        n = max(2, int(round(arc / self.STEP)))
        if speed is None:
            speed = min(50.0, math.sqrt(2.2 * radius) * 3.6)
        # Centre of the bend, on the inside.
        rx, rz = right_of(h)
        cx, cz = x + rx * radius * sign, z + rz * radius * sign
        for i in range(1, n + 1):
            t = abs(angle) * i / n
            hh = h + sign * t
            # From the centre back out to the line: minus the right (times the turn sign).
            qx, qz = right_of(hh)
            self.samples.append((cx - qx * radius * sign, cz - qz * radius * sign, hh, s + arc * i / n))
        self.stretches.append(("A", s, s + arc, radius, sign, speed, w))
        return self

    def mark(self, name):
        """Names the distance along reached so far (read back with `self.marks[name]`)."""
        assert name not in self.marks, "mark %r set twice" % name
        self.marks[name] = self.length
        return self

    def right(self, radius, angle, speed=None, width=None):
        return self.turn(radius, abs(angle), speed, width)

    def left(self, radius, angle, speed=None, width=None):
        return self.turn(radius, -abs(angle), speed, width)

    def at(self, s):
        """x, z, heading at a distance along."""
        s = max(0.0, min(self.length, s))
        i = min(len(self.samples) - 1, int(s / self.STEP))
        while i > 0 and self.samples[i][3] > s:
            i -= 1
        while i + 1 < len(self.samples) and self.samples[i + 1][3] < s:
            i += 1
        a = self.samples[i]
        b = self.samples[min(i + 1, len(self.samples) - 1)]
        span = b[3] - a[3]
        f = 0 if span < 1e-9 else (s - a[3]) / span
        dh = (b[2] - a[2])
        return a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, a[2] + dh * f

    def offset(self, s, side, up=0.0):
        """The point `side` metres to the right of the line at s (negative: left), as [x, y, z]."""
        x, z, h = self.at(s)
        rx, rz = right_of(h)
        return [x + rx * side, up, z + rz * side]

    def stretch_at(self, s):
        for st in self.stretches:
            if st[1] - 1e-6 <= s <= st[2] + 1e-6:
                return st
        return self.stretches[-1]

    def speed_at(self, s):
        return self.stretch_at(s)[5]

    def width_at(self, s):
        return self.stretch_at(s)[6]

    def is_straight(self, s0, s1):
        for st in self.stretches:
            if st[2] > s0 and st[1] < s1 and st[0] != "S":
                return False
        return True

    def bounds(self, margin=0.0):
        xs = [p[0] for p in self.samples]
        zs = [p[1] for p in self.samples]
        return min(xs) - margin, min(zs) - margin, max(xs) + margin, max(zs) + margin


# ---------------------------------------------------------------------------------------------
# Where things may stand: the roads and the reserved places, on a grid


class Space:
    CELL = 10.0

    def __init__(self):
        self.cells = {}

    def _key(self, x, z):
        return int(math.floor(x / self.CELL)), int(math.floor(z / self.CELL))

    def reserve(self, x, z, radius):
        cx, cz = self._key(x, z)
        k = int(math.ceil(radius / self.CELL)) + 1
        for i in range(cx - k, cx + k + 1):
            for j in range(cz - k, cz + k + 1):
                self.cells.setdefault((i, j), []).append((x, z, radius))

    def reserve_path(self, path, margin, s0=0.0, s1=None):
        s1 = path.length if s1 is None else s1
        for (x, z, h, s) in path.samples[::4]:
            if s0 <= s <= s1:
                self.reserve(x, z, path.width_at(s) / 2 + margin)

    def reserve_box(self, cx, cz, sx, sz, margin=0.0):
        """An axis-aligned rectangle (as circles along it)."""
        r = min(sx, sz) / 2 + margin
        nx = max(1, int(sx / (2 * r)) + 1)
        nz = max(1, int(sz / (2 * r)) + 1)
        for i in range(nx + 1):
            for j in range(nz + 1):
                x = cx - sx / 2 + sx * i / nx
                z = cz - sz / 2 + sz * j / nz
                self.reserve(x, z, r * 1.05)

    def free(self, x, z, radius):
        for (ox, oz, orad) in self.cells.get(self._key(x, z), ()):
            if (ox - x) ** 2 + (oz - z) ** 2 < (orad + radius) ** 2:
                return False
        return True


# ---------------------------------------------------------------------------------------------
# Roads along a path


def road_pieces(path, name, color, texture, top=0.02, tex_tile=4.0, s0=0.0, s1=None, width=None,
                side=0.0, max_turn=6.0, y_alt=0.003):
    """Thin boxes covering the path from s0 to s1 (straights as one box, bends in short pieces),
    `side` metres right of the centre line. Returns nodes."""
    s1 = path.length if s1 is None else s1
    out = []
    k = 0
    for (kind, a, b, radius, sign, speed, w) in path.stretches:
        lo, hi = max(a, s0), min(b, s1)
        if hi - lo < 0.05:
            continue
        ww = width if width is not None else w
        y = top - 0.01 + (y_alt if k % 2 else 0.0)
        if kind == "S":
            mid = (lo + hi) / 2
            p = path.offset(mid, side, y)
            L = hi - lo + 0.3
            h = path.at(mid)[2]
            out.append(part("%s%d" % (name, k), p, "box", [ww, 0.02, L], color, texture,
                            [ww / tex_tile, L / tex_tile], rot=[0, h, 0], shadows=False))
            k += 1
        else:
            r_edge = radius + abs(side) + ww / 2
            ang = math.degrees((hi - lo) / radius)
            n = max(1, int(math.ceil(ang / max_turn)))
            for i in range(n):
                pa = lo + (hi - lo) * i / n
                pb = lo + (hi - lo) * (i + 1) / n
                mid = (pa + pb) / 2
                dth = math.radians(ang / n)
                L = 2 * r_edge * math.tan(dth / 2) + 0.15
                y = top - 0.01 + (y_alt if k % 2 else 0.0)
                p = path.offset(mid, side, y)
                h = path.at(mid)[2]
                out.append(part("%s%d" % (name, k), p, "box", [ww, 0.02, L], color, texture,
                                [ww / tex_tile, L / tex_tile], rot=[0, h, 0], shadows=False))
                k += 1
    return out


def dashes(path, name, color, side=0.0, every=9.0, length=3.5, width=0.18, s0=0.0, s1=None, top=0.035):
    s1 = path.length if s1 is None else s1
    out = []
    s = s0 + every / 2
    k = 0
    while s < s1 - length / 2:
        p = path.offset(s, side, top - 0.005)
        h = path.at(s)[2]
        out.append(part("%s%d" % (name, k), p, "box", [width, 0.01, length], color, rot=[0, h, 0], shadows=False))
        s += every
        k += 1
    return out


def lines(path, name, color, side, width=0.18, s0=0.0, s1=None, top=0.032):
    """A continuous painted line `side` metres right of the centre."""
    return road_pieces(path, name, color, None, top=top, s0=s0, s1=s1, width=width, side=side, max_turn=4.0,
                       y_alt=0.0005)


def kerbs(path, name, color, side, width=0.35, height=0.16, s0=0.0, s1=None):
    s1 = path.length if s1 is None else s1
    out = []
    pieces = road_pieces(path, name, color, None, top=height, s0=s0, s1=s1, width=width, side=side, max_turn=5.0,
                         y_alt=0.0)
    for p in pieces:
        comp = p["components"][0]
        comp["size"][1] = height
        p["position"][1] = r3(height / 2)
        out.append(p)
    return out


# ---------------------------------------------------------------------------------------------
# Colours


def hsv(h, s, v):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]
    return "#%02X%02X%02X" % (int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5))


def shade(hex_color, factor):
    r = int(hex_color[1:3], 16)
    g = int(hex_color[3:5], 16)
    b = int(hex_color[5:7], 16)
    c = lambda v: max(0, min(255, int(v * factor + 0.5)))
    return "#%02X%02X%02X" % (c(r), c(g), c(b))


class Rng(random.Random):
    def pick(self, seq):
        return seq[self.randrange(len(seq))]
