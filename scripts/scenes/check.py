#!/usr/bin/env python3
"""Checks the house's geometry before any scene file is written, and as a test:

- no two box faces lie on the same plane, facing the same way, overlapping (they flicker against
  each other on screen, the grey stripes beside doorways); faces pressed flat against another box
  (a rug on the floor, a wall on the floor) are hidden and do not count;
- every item a look-at test reaches for can be reached: some spot inside its trigger volume where
  a player stands (on a floor, clear of every solid collider) sees the item along a clear ray
  shorter than the test's ray length (2 m, 4 m for the screwdriver, no limit for the hatch and the
  grave).

    python3 scripts/scenes/check.py           # check every scene the generator builds
    python3 scripts/scenes/check.py --self-test

Pure Python (no numpy); transforms follow the runtime: Euler degrees applied Z, X, then Y.
"""
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

EPS = 1e-3          # how close two planes must be to count as one (scene files hold millimetres)
MIN_OVERLAP = 2e-3  # overlaps thinner than this along any side are edges touching, not faces

# The look-at tests: kind -> ray length (None: no limit).
RAY = {"Screwdriver": 4.0, "Bury": None, "Stairs": None}
RAY_DEFAULT = 2.0
# Which field of each kind names the object the player must look at (the ones whose target is a
# door leaf or a drawer are checked through their own fields below).
TARGETS = {
    "AtticStick": ["Stick"], "BoltCutter": ["Bolt"], "Screwdriver": ["Screwdrivers"], "Ducttape": ["Duct"],
    "TakeBody": ["Paint"], "TakeFetus": ["Paint"], "TakeKey": ["Key"], "TakePaint": ["Paint"],
    "TakePump": ["Paint"], "TakeShovel": ["Stick"], "WheelPick": ["Wheel"], "TakeAxe": ["Axe"],
    "Lamps": ["Lamp"], "Vent": ["Vents"], "Bath": ["Blood"], "Bury": ["Ground"], "Cracked": [],
    "Fuses": ["Fuse"],
}
EYE = 1.6       # camera height above the floor (capsule centre 0.9 + camera 0.7)
RADIUS = 0.35   # the player's capsule
HEIGHT = 1.8


# --- Affine transforms: 3x4 row-major [[r00 r01 r02 t0] ...] ---

def ident():
    return [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0]]


def mul(a, b):
    out = []
    for i in range(3):
        row = []
        for j in range(4):
            v = sum(a[i][k] * b[k][j] for k in range(3))
            if j == 3:
                v += a[i][3]
            row.append(v)
        out.append(row)
    return out


def rot_axis(axis, deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    if axis == 0:
        r = [[1, 0, 0], [0, c, -s], [0, s, c]]
    elif axis == 1:
        r = [[c, 0, s], [0, 1, 0], [-s, 0, c]]
    else:
        r = [[c, -s, 0], [s, c, 0], [0, 0, 1]]
    return [r[0] + [0], r[1] + [0], r[2] + [0]]


def trs(pos, rot, scale):
    m = [[1, 0, 0, pos[0]], [0, 1, 0, pos[1]], [0, 0, 1, pos[2]]]
    if rot:
        m = mul(m, mul(rot_axis(1, rot[1]), mul(rot_axis(0, rot[0]), rot_axis(2, rot[2]))))
    if scale:
        m = mul(m, [[scale[0], 0, 0, 0], [0, scale[1], 0, 0], [0, 0, scale[2], 0]])
    return m


def apply(m, p):
    return tuple(m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + m[i][3] for i in range(3))


def apply_dir(m, d):
    return tuple(m[i][0] * d[0] + m[i][1] * d[1] + m[i][2] * d[2] for i in range(3))


def inverse(m):
    a = [row[:3] for row in m]
    det = (a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
           + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]))
    if abs(det) < 1e-12:
        return None
    inv = [[(a[(j + 1) % 3][(i + 1) % 3] * a[(j + 2) % 3][(i + 2) % 3]
             - a[(j + 1) % 3][(i + 2) % 3] * a[(j + 2) % 3][(i + 1) % 3]) / det for j in range(3)] for i in range(3)]
    t = [m[0][3], m[1][3], m[2][3]]
    return [inv[i] + [-sum(inv[i][k] * t[k] for k in range(3))] for i in range(3)]


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    return math.sqrt(dot(a, a))


# --- The scene as boxes ---

class Box:
    """A unit cube [-0.5, 0.5]^3 under an affine map: a mesh, a collider or a trigger volume."""

    def __init__(self, path, m, solid, visible, trigger=False, comps=()):
        self.path = path
        self.m = m
        self.inv = inverse(m)
        self.solid = solid
        self.visible = visible
        self.trigger = trigger
        self.comps = comps
        self.furniture = False
        corners = [apply(m, (x, y, z)) for x in (-.5, .5) for y in (-.5, .5) for z in (-.5, .5)]
        self.lo = tuple(min(c[i] for c in corners) for i in range(3))
        self.hi = tuple(max(c[i] for c in corners) for i in range(3))

    def faces(self):
        """(outward unit normal, plane offset, four corners) for each of the six faces."""
        out = []
        for axis in range(3):
            for sign in (-0.5, 0.5):
                u, v = [(a) for a in range(3) if a != axis]
                pts = []
                for du, dv in ((-.5, -.5), (.5, -.5), (.5, .5), (-.5, .5)):
                    p = [0.0, 0.0, 0.0]
                    p[axis], p[u], p[v] = sign, du, dv
                    pts.append(apply(self.m, p))
                n = cross(sub(pts[1], pts[0]), sub(pts[3], pts[0]))
                ln = norm(n)
                if ln < 1e-9:
                    continue
                n = (n[0] / ln, n[1] / ln, n[2] / ln)
                centre = apply(self.m, [sign if a == axis else 0 for a in range(3)])
                body = apply(self.m, (0, 0, 0))
                if dot(n, sub(centre, body)) < 0:
                    n = (-n[0], -n[1], -n[2])
                out.append((n, dot(n, pts[0]), pts))
        return out

    def ray(self, origin, direction):
        """Distance along the (unit) ray where it enters this box, or None; 0 when it starts inside."""
        if self.inv is None:
            return None
        o = apply(self.inv, origin)
        d = apply_dir(self.inv, direction)
        t0, t1 = 0.0, float("inf")
        for i in range(3):
            if abs(d[i]) < 1e-12:
                if o[i] < -0.5 or o[i] > 0.5:
                    return None
                continue
            a, b = (-0.5 - o[i]) / d[i], (0.5 - o[i]) / d[i]
            if a > b:
                a, b = b, a
            t0, t1 = max(t0, a), min(t1, b)
            if t0 > t1:
                return None
        return t0

    def contains(self, p, margin=0.0):
        o = apply(self.inv, p)
        return all(-0.5 - margin <= c <= 0.5 + margin for c in o)


class World:
    """Every box of one scene file, with the object each came from."""

    def __init__(self, data):
        self.boxes = []
        self.objects = {}
        self._solids = None
        self.moving_roots = set()
        self.duplicates = []
        self.moving = set()   # objects that open, move or go away during play
        for o in data.get("objects", []):
            self._walk(o, "", ident(), True)
        refs = set()
        for o, _ in self.objects.values():
            for c in o.get("components", []):
                if c["type"] in ("MeshRenderer", "BoxCollider", "SphereCollider", "CapsuleCollider"):
                    continue
                for v in c.values():
                    if isinstance(v, str):
                        refs.add(v.split("#")[0])
        for path in self.objects:
            parts = path.split("/")
            if any("/".join(parts[:i]) in self.moving_roots or "/".join(parts[:i]) in refs
                   for i in range(1, len(parts) + 1)):
                self.moving.add(path)

    def _walk(self, o, prefix, parent, active):
        path = prefix + o["name"]
        if path in self.objects:
            self.duplicates.append(path)
        m = mul(parent, trs(o.get("position", (0, 0, 0)), o.get("rotation"), o.get("scale")))
        self.objects[path] = (o, m)
        if any(c["type"] == "Animation" for c in o.get("components", [])):
            self.moving_roots.add(path)
        for c in o.get("components", []):
            kind = c["type"]
            if kind == "MeshRenderer" and c.get("primitive", "box") == "box":
                self.boxes.append(Box(path, m, False, True))
            elif kind in ("BoxCollider", "SphereCollider", "CapsuleCollider"):
                if kind == "BoxCollider":
                    size = c.get("size", (1, 1, 1))
                elif kind == "SphereCollider":
                    size = (2 * c.get("radius", 0.5),) * 3
                else:
                    r = c.get("radius", 0.5)
                    size = (2 * r, max(2 * r, c.get("height", 2)), 2 * r)
                centre = c.get("center", (0, 0, 0))
                cm = mul(m, [[size[0], 0, 0, centre[0]], [0, size[1], 0, centre[1]], [0, 0, size[2], centre[2]]])
                trig = bool(c.get("isTrigger"))
                box = Box(path, cm, not trig, False, trigger=trig, comps=tuple(x for x in o.get("components", [])))
                # The kit's furniture: a collider placed around a piece (with a centre), on an
                # object that shows nothing itself and is nobody's target.
                box.furniture = (not trig and "center" in c and not o.get("tag")
                                 and not any(x["type"] == "MeshRenderer" for x in o.get("components", [])))
                self.boxes.append(box)
        for ch in o.get("children", []):
            self._walk(ch, path + "/", m, active and o.get("active", True))

    def solids(self):
        if self._solids is None:
            self._solids = [b for b in self.boxes if b.solid]
        return self._solids

    def first_hit(self, origin, direction, limit, target=None):
        """The solid box the ray meets first (not one it starts inside), and the distance. With a
        target, what opens, moves or goes away during play (doors, drawers, bars, crates) is
        taken as out of the way."""
        end = tuple(origin[i] + direction[i] * min(limit, 1e3) for i in range(3))
        lo = tuple(min(origin[i], end[i]) for i in range(3))
        hi = tuple(max(origin[i], end[i]) for i in range(3))
        best, best_t = None, limit
        for b in self.solids():
            if any(b.hi[i] < lo[i] or b.lo[i] > hi[i] for i in range(3)):
                continue
            if b.contains(origin, -1e-6):
                continue
            if target is not None and b.path != target and b.path in self.moving:
                continue
            t = b.ray(origin, direction)
            if t is not None and t <= best_t:
                best, best_t = b, t
        return best, best_t


# --- Coplanar faces ---

def _basis(n):
    a = (1, 0, 0) if abs(n[0]) < 0.9 else (0, 1, 0)
    u = cross(n, a)
    lu = norm(u)
    u = (u[0] / lu, u[1] / lu, u[2] / lu)
    return u, cross(n, u)


def _poly2(pts, u, v):
    return [(dot(p, u), dot(p, v)) for p in pts]


def _sat_overlap(a, b):
    """Least overlap depth of two convex polygons along their edge normals (<= 0: apart)."""
    depth = float("inf")
    for poly in (a, b):
        for i in range(len(poly)):
            p, q = poly[i], poly[(i + 1) % len(poly)]
            ax = (q[1] - p[1], p[0] - q[0])
            la = math.hypot(*ax)
            if la < 1e-12:
                continue
            ax = (ax[0] / la, ax[1] / la)
            pa = [x * ax[0] + y * ax[1] for x, y in a]
            pb = [x * ax[0] + y * ax[1] for x, y in b]
            depth = min(depth, min(max(pa), max(pb)) - max(min(pa), min(pb)))
    return depth


def _inside(poly, container):
    """Every corner of poly within the convex container (with a millimetre's slack)."""
    n = len(container)
    area = sum(container[i][0] * container[(i + 1) % n][1] - container[(i + 1) % n][0] * container[i][1]
               for i in range(n))
    s = 1 if area > 0 else -1
    for x, y in poly:
        for i in range(n):
            p, q = container[i], container[(i + 1) % n]
            c = (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
            if s * c < -EPS * math.hypot(q[0] - p[0], q[1] - p[1]):
                return False
    return True


def _axis_of(n):
    for a in range(3):
        if abs(abs(n[a]) - 1) < 1e-6:
            return a
    return None


def _rect(pts, axis):
    """The face as (u0, v0, u1, v1) over the two other world axes."""
    a, b = [i for i in range(3) if i != axis]
    return (min(p[a] for p in pts), min(p[b] for p in pts), max(p[a] for p in pts), max(p[b] for p in pts))


def _minus(r, c):
    """What is left of rectangle r outside c, as rectangles; slivers under a millimetre vanish."""
    u0, v0, u1, v1 = r
    cu0, cv0, cu1, cv1 = c
    if cu0 >= u1 - EPS or cu1 <= u0 + EPS or cv0 >= v1 - EPS or cv1 <= v0 + EPS:
        return [r]
    out = []
    if cu0 > u0 + EPS:
        out.append((u0, v0, cu0, v1))
    if cu1 < u1 - EPS:
        out.append((cu1, v0, u1, v1))
    mu0, mu1 = max(u0, cu0), min(u1, cu1)
    if cv0 > v0 + EPS:
        out.append((mu0, v0, mu1, cv0))
    if cv1 < v1 - EPS:
        out.append((mu0, cv1, mu1, v1))
    return out


def coplanar_faces(world):
    """Pairs of visible box faces on one plane, facing the same way, that overlap."""
    buckets = {}
    faces = []
    for b in world.boxes:
        if not b.visible:
            continue
        for n, d, pts in b.faces():
            faces.append((b, n, d, pts))
            key = (round(n[0], 3), round(n[1], 3), round(n[2], 3), round(d / EPS))
            buckets.setdefault(key, []).append(len(faces) - 1)

    def near(key):
        for dd in (-1, 0, 1):
            yield (key[0], key[1], key[2], key[3] + dd)

    # A face flat against opposite faces of other boxes is covered: nobody sees it. Faces along the
    # axes are covered by the union of what presses on them (a wall's foot on two floors).
    covered = set()
    for i, (b, n, d, pts) in enumerate(faces):
        key = (round(-n[0], 3), round(-n[1], 3), round(-n[2], 3), round(-d / EPS))
        u, v = _basis(n)
        mine = _poly2(pts, u, v)
        axis = _axis_of(n)
        rest = [_rect(pts, axis)] if axis is not None else None
        for k in near(key):
            for j in buckets.get(k, ()):
                ob = faces[j][0]
                if ob is b or abs(faces[j][2] + d) > EPS:
                    continue
                if rest is not None and _axis_of(faces[j][1]) == axis:
                    cover = _rect(faces[j][3], axis)
                    rest = [piece for r in rest for piece in _minus(r, cover)]
                    if not rest:
                        covered.add(i)
                        break
                elif _inside(mine, _poly2(faces[j][3], u, v)):
                    covered.add(i)
                    break
            if i in covered:
                break

    found = []
    seen = set()
    for key, idx in buckets.items():
        cand = [i for k in near(key) for i in buckets.get(k, ())]
        for i in idx:
            if i in covered:
                continue
            b, n, d, pts = faces[i]
            u, v = _basis(n)
            mine = _poly2(pts, u, v)
            for j in cand:
                if j <= i or j in covered:
                    continue
                ob, on, od, opts = faces[j]
                if ob is b or ob.path == b.path or dot(n, on) < 0.9999 or abs(d - od) > EPS:
                    continue
                if (i, j) in seen:
                    continue
                seen.add((i, j))
                if _sat_overlap(mine, _poly2(opts, u, v)) > MIN_OVERLAP:
                    found.append((b.path, ob.path, n, d))
    return found


# --- Reach of the look-at ray ---

def _floor_under(world, x, z, top):
    """The highest solid top face under (x, z) not above `top`, or None."""
    best = None
    for b in world.solids():
        if b.trigger:
            continue
        t = b.ray((x, top, z), (0, -1, 0))
        if t is not None and t > 1e-6:
            y = top - t
            if best is None or y > best:
                best = y
    return best


def _clear(world, x, y, z, ignore_moving=False):
    """A standing capsule (feet at y) free of solids (against each solid's bounds: a turned box
    counts as its whole bounding box, which errs towards "blocked")."""
    for b in world.solids():
        if ignore_moving and b.path in world.moving:
            continue
        if b.hi[1] <= y + 0.05 or b.lo[1] >= y + HEIGHT:
            continue
        dx = max(b.lo[0] - x, 0, x - b.hi[0])
        dz = max(b.lo[2] - z, 0, z - b.hi[2])
        if dx * dx + dz * dz < RADIUS * RADIUS:
            return False
    return True


def reach(world, volume, target_path, limit, step=0.2):
    """A clear look-at distance from a standing spot inside `volume` to the target object that is
    within `limit` less 10 cm (the first found), else the best one seen, or None."""
    targets = [b for b in world.solids() if b.path == target_path]
    if not targets:
        return None
    tgt = targets[0]
    aims = [apply(tgt.m, (0, 0, 0))] + [apply(tgt.m, (x, y, z)) for x in (-.3, .3) for y in (-.3, .3) for z in (-.3, .3)]
    good = (limit - 0.1) if limit is not None else 1e6
    best = None
    # Spots where the capsule overlaps the volume: its footprint, widened by the capsule radius.
    x0, x1 = volume.lo[0] - RADIUS * 0.9, volume.hi[0] + RADIUS * 0.9
    z0, z1 = volume.lo[2] - RADIUS * 0.9, volume.hi[2] + RADIUS * 0.9
    nx, nz = max(1, int((x1 - x0) / step)), max(1, int((z1 - z0) / step))
    for i in range(nx + 1):
        for k in range(nz + 1):
            x, z = x0 + (x1 - x0) * i / nx, z0 + (z1 - z0) * k / nz
            floor = _floor_under(world, x, z, volume.hi[1] + 0.3)
            if floor is None or floor + HEIGHT < volume.lo[1] or floor > volume.hi[1]:
                continue
            if not _clear(world, x, floor, z):
                continue
            eye = (x, floor + EYE, z)
            for aim in aims:
                dvec = sub(aim, eye)
                dist = norm(dvec)
                if dist < 1e-6:
                    continue
                dirn = (dvec[0] / dist, dvec[1] / dist, dvec[2] / dist)
                hit, t = world.first_hit(eye, dirn, limit if limit is not None else 1e6, target_path)
                if hit is not None and hit.path == target_path and (best is None or t < best):
                    best = t
            if best is not None and best <= good:
                return best
    return best


def reach_problems(world):
    """Items that no standing spot inside their volume reaches with the ray."""
    problems = []
    for path, (o, m) in world.objects.items():
        vols = [b for b in world.boxes if b.path == path and b.trigger]
        if not vols:
            continue
        for c in o.get("components", []):
            kind = c["type"]
            fields = TARGETS.get(kind)
            if fields is None:
                continue
            limit = RAY.get(kind, RAY_DEFAULT)
            for f in fields:
                tp = c.get(f)
                if not isinstance(tp, str) or tp not in world.objects:
                    continue
                o2 = world.objects[tp][0]
                if not o2.get("active", True) or not _all_active(world, tp):
                    continue  # shown later (the fuse in the box): not looked for
                d = reach(world, vols[0], tp, limit)
                if d is None or (limit is not None and d > limit - 0.1):
                    problems.append((path, kind, tp, d))
    return problems


ARM = 1.8  # a player this close to an item, seeing it, expects its prompt


def coverage_problems(world):
    """Spots where a player stands within arm's length of an item, sees it, and yet is outside
    the item's volume (so no prompt shows: the office key seen from 1.76 m)."""
    problems = []
    for path, (o, m) in world.objects.items():
        vols = [b for b in world.boxes if b.path == path and b.trigger]
        if not vols:
            continue
        vol = vols[0]
        for c in o.get("components", []):
            fields = TARGETS.get(c["type"])
            if not fields or RAY.get(c["type"], RAY_DEFAULT) is None:
                continue
            for f in fields:
                tp = c.get(f)
                if not isinstance(tp, str) or tp not in world.objects or not _all_active(world, tp):
                    continue
                tg = [b for b in world.solids() if b.path == tp]
                if not tg:
                    continue
                centre = apply(tg[0].m, (0, 0, 0))
                miss = None
                steps = int(2 * ARM / 0.2)
                for i in range(steps + 1):
                    for k in range(steps + 1):
                        x = centre[0] - ARM + 0.2 * i
                        z = centre[2] - ARM + 0.2 * k
                        floor = _floor_under(world, x, z, vol.lo[1] + 0.3)
                        if floor is None or floor < vol.lo[1] - 0.3 or not _clear(world, x, floor, z):
                            continue
                        eye = (x, floor + EYE, z)
                        dv = sub(centre, eye)
                        dist = norm(dv)
                        if dist > ARM or dist < 1e-6:
                            continue
                        hit, _ = world.first_hit(eye, (dv[0] / dist, dv[1] / dist, dv[2] / dist), dist + 0.5, tp)
                        if hit is None or hit.path != tp:
                            continue
                        inside = (vol.lo[0] - RADIUS * 0.9 <= x <= vol.hi[0] + RADIUS * 0.9 and
                                  vol.lo[2] - RADIUS * 0.9 <= z <= vol.hi[2] + RADIUS * 0.9)
                        if not inside:
                            miss = (round(x, 2), round(z, 2), round(dist, 2))
                            break
                    if miss:
                        break
                if miss:
                    problems.append((path, c["type"], tp, miss))
    return problems


def _all_active(world, path):
    parts = path.split("/")
    for i in range(1, len(parts) + 1):
        o = world.objects.get("/".join(parts[:i]))
        if o is not None and not o[0].get("active", True):
            return False
    return True


def check_scene(sc_json, name):
    """Every problem of one scene, as readable lines."""
    world = World(sc_json)
    out = []
    for a, b, n, d in coplanar_faces(world):
        out.append("%s: coplanar faces of %s and %s (normal %s, plane %.3f)" % (
            name, a, b, tuple(round(x, 3) for x in n), d))
    for p in world.duplicates:
        out.append("%s: two objects have the path %s" % (name, p))
    for b, v, kinds in furniture_in_volumes(world):
        out.append("%s: furniture %s stands in the volume of %s (%s)" % (name, b, v, ", ".join(kinds)))
    for path, kind, tp, spot in coverage_problems(world):
        out.append("%s: %s (%s): %s seen from %.2f m at x %.2f z %.2f, outside the volume" % (
            name, path, kind, tp, spot[2], spot[0], spot[1]))
    for path, kind, tp, d in reach_problems(world):
        out.append("%s: %s (%s) cannot reach %s from a standing spot (best %s)" % (
            name, path, kind, tp, "none" if d is None else "%.2f m" % d))
    return out


# Look-at kinds whose test ignores any collider but the player's: furniture may stand in their volumes.
IGNORE_OTHERS = {
    "AtticStick", "BoltCutter", "Ducttape", "Screwdriver", "TakeBody", "TakeFetus", "TakeKey", "TakePaint",
    "TakePump", "TakeShovel", "WheelPick", "DoorLock", "LockBasement", "LockBedroom", "LockOffice",
    "StrangeDoorLocked", "TakeAxe", "Crates", "Vent", "Fuses", "Lamps", "PutLamp", "Bury", "Cracked", "Stairs",
    "DuctTapeApply", "StrangeDoor", "TeleportDoor", "TeleportDoorSunflower", "Painting", "DrawerAnim2",
    "DrawerAnim4", "DrawerAnim5", "DrawerAnim8", "DrawerAnim10", "Levers", "Levers9", "Bath", "Chain",
    "WheelInteract",
    # The keep-on-miss doors notice other bodies only, and furniture does not move.
    "Door", "Book", "Microwave", "OpenBook"}
# Platform kinds on a volume's holder that say nothing about what it notices.
PLATFORM = {"BoxCollider", "SphereCollider", "CapsuleCollider", "AudioSource", "Animation", "MeshRenderer"}


def furniture_in_volumes(world):
    """Furniture colliders (the kit's "Solid" boxes) inside a volume that notices other colliders
    (a door's keep-on-miss test, a zone that fires on whatever enters)."""
    out = []
    solids = [b for b in world.solids() if b.furniture]
    for v in world.boxes:
        if not v.trigger:
            continue
        kinds = {c["type"] for c in v.comps} - PLATFORM
        if not kinds or kinds <= IGNORE_OTHERS:
            continue
        for b in solids:
            if all(b.lo[i] < v.hi[i] - 1e-3 and b.hi[i] > v.lo[i] + 1e-3 for i in range(3)):
                out.append((b.path, v.path, sorted(kinds)))
    return out


def teleport_problems(world, steps):
    """Walkthrough spots (teleport X Y Z: the capsule's centre) inside furniture or walls; what
    opens or moves during play counts as out of the way."""
    out = []
    for line in steps:
        w = line.split()
        if len(w) == 4 and w[0] == "teleport":
            x, y, z = (float(v) for v in w[1:])
            if not _clear(world, x, y - HEIGHT / 2, z, ignore_moving=True):
                out.append(line)
    return out


def check_all(scenes):
    problems = []
    for s in scenes:
        problems += check_scene(s.json(), s.file)
        for line in teleport_problems(World(s.json()), s.steps):
            problems.append("%s: the walkthrough's \"%s\" stands inside something solid" % (s.file, line))
    return problems


def self_test():
    """The check itself on small cases, so it cannot quietly pass everything."""
    def scene(*objs):
        return {"objects": list(objs)}

    def box(name, pos, size, solid=True, **extra):
        comps = [{"type": "MeshRenderer", "primitive": "box"}]
        if solid:
            comps.append({"type": "BoxCollider", "size": [1, 1, 1]})
        d = {"name": name, "position": list(pos), "scale": list(size), "components": comps}
        d.update(extra)
        return d

    cases = [
        # (what, scene, expected number of coplanar pairs)
        ("a wall's end on another wall's inner face",
         scene(box("A", (0, 1.5, 2.5), (0.2, 3, 5)), box("B", (3, 1.5, 1), (6, 3, 0.2)),
               box("Floor", (0, -0.1, 0), (20, 0.2, 20))), 1),
        ("the same wall ending inside the other", scene(box("A", (0, 1.5, 2.5), (0.2, 3, 5)),
                                                        box("B", (3.1, 1.5, 1), (6, 3, 0.2))), 0),
        ("two slabs sharing top, bottom and two sides", scene(box("A", (0, 3.1, 0), (4, 0.2, 4)),
                                                             box("B", (3, 3.1, 0), (4, 0.2, 4))), 4),
        ("slabs touching edge to edge", scene(box("A", (0, 3.1, 0), (4, 0.2, 4)), box("B", (4, 3.1, 0), (4, 0.2, 4))), 0),
        ("a rug flat on the floor", scene(box("F", (0, -0.1, 0), (10, 0.2, 10)), box("R", (0, 0.005, 0), (2, 0.01, 3))), 0),
        ("turned boxes sharing a face", scene(box("A", (0, 1, 0), (1, 2, 1), rotation=[0, 45, 0]),
                                              box("B", (0, 1.5, 0), (1, 1, 1), rotation=[0, 45, 0])), 5),
    ]
    bad = []
    for what, sc, want in cases:
        got = len(coplanar_faces(World(sc)))
        if got != want:
            bad.append("coplanar: %s: %d pairs, expected %d" % (what, got, want))

    def trig(name, pos, size, kind, **fields):
        return {"name": name, "position": list(pos),
                "components": [{"type": "BoxCollider", "size": list(size), "isTrigger": True},
                               dict(type=kind, **fields)]}

    floor = box("Floor", (0, -0.1, 0), (20, 0.2, 20))
    back = box("BackWall", (0, 1.5, 3.35), (8, 3, 0.2))
    table = box("Table", (0, 0.4, 3), (1, 0.8, 0.5))
    key_ = box("Key", (0, 0.83, 3), (0.16, 0.04, 0.08))
    reach_cases = [
        # (what, scene, expected (reach problems, coverage problems))
        ("a key on a table by a wall, a wide volume in front of it",
         scene(floor, back, table, key_, trig("Spot", (0, 1.1, 2.1), (3.6, 2.2, 2.4), "TakeKey", Key="Key")), (0, 0)),
        ("the volume too far away",
         scene(floor, back, table, key_, trig("Spot", (0, 1.1, -1), (1.0, 2.2, 1.0), "TakeKey", Key="Key")), (1, 1)),
        ("a wall between", scene(floor, back, table, key_, box("Wall", (0, 1.5, 2.6), (8, 3, 0.1)),
                                 trig("Spot", (0, 1.1, 1.8), (1.8, 2.2, 1.2), "TakeKey", Key="Key")), (1, 0)),
        ("the office key: a volume too small for a player at arm's length",
         scene(floor, back, table, key_, trig("Spot", (0, 1.1, 2.5), (0.6, 2.2, 0.6), "TakeKey", Key="Key")), (0, 1)),
    ]
    for what, sc, want in reach_cases:
        w = World(sc)
        got = (len(reach_problems(w)), len(coverage_problems(w)))
        if got != want:
            bad.append("reach: %s: %s problems, expected %s" % (what, got, want))

    def chair(name, pos):
        return {"name": name, "position": list(pos),
                "components": [{"type": "BoxCollider", "size": [0.5, 0.9, 0.5], "center": [0, 0.45, 0]}]}

    zone_cases = [
        # (what, scene, expected problems)
        ("a chair in a zone that fires on whatever enters",
         scene(floor, chair("Chair", (0, 0, 0)), trig("Alert", (0, 1.1, 0), (2, 2.2, 2), "FuseAlert")), 1),
        ("a chair in a pickup's volume (its test looks for the player only)",
         scene(floor, chair("Chair", (0, 0, 0)), trig("Spot", (0, 1.1, 0), (2, 2.2, 2), "TakeKey")), 0),
        ("a chair beside the zone", scene(floor, chair("Chair", (2, 0, 0)), trig("Alert", (0, 1.1, 0), (2, 2.2, 2), "FuseAlert")), 0),
    ]
    for what, sc, want in zone_cases:
        got = len(furniture_in_volumes(World(sc)))
        if got != want:
            bad.append("zones: %s: %d problems, expected %d" % (what, got, want))

    w = World(scene(floor, table, chair("Chair", (3, 0, 0))))
    got = teleport_problems(w, ["teleport 0 0.9 3", "teleport 3.2 0.9 0", "teleport 0 0.9 1.5", "walk 0 1 1"])
    if got != ["teleport 0 0.9 3", "teleport 3.2 0.9 0"]:
        bad.append("teleports: %s, expected the two inside the table and the chair" % got)
    return bad


def main():
    if "--self-test" in sys.argv:
        bad = self_test()
        for line in bad:
            print(line)
        print("check.py self-test: %s" % ("FAILED" if bad else "ok"))
        return 1 if bad else 0
    import levels
    problems = check_all(levels.build())
    for p in problems:
        print(p)
    print("%d problem(s)" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
