"""The house's furniture and props, built from the renderer's primitives.

Every piece is a group at a floor position turned by a yaw (its front faces local -Z, like the
cabinets). What shows carries no collider; where a player would bump into a piece it carries one
invisible box ("Solid") around it. Parts of a piece never share a face's plane with each other:
legs stand inset under a top, books stand apart on a shelf, a picture's canvas stands proud of its
frame (the generator's check refuses anything else).

Items the look-at test reaches for (an axe, a key, a shovel...) are one object carrying the tag and
the collider, with the visible parts as its children, so the pickup kinds deactivate one thing.
"""
import math

from house import O, OPTIONAL_OFF, block, light, group, r3, WOOD, DARKWOOD, METAL, RUST, BRASS, CLOTH, WHITE, STONE, GLOW, RED

MOON = (0.45, 0.55, 0.85)
PAPER = (0.80, 0.76, 0.62)
CANDLE = (1.0, 0.75, 0.4)


def piece(parent, name, pos, yaw=0, active=True):
    return parent.add(O(name, pos=pos, rot=(0, yaw, 0) if yaw else None, active=active))


def solid(g, center, size):
    """An invisible collider around what a player would bump into, on the piece itself (one object
    fewer a piece: the runtime visits every object each frame)."""
    g.c("BoxCollider", size=r3(size), center=r3(center))


def part(g, name, center, size, color, mat=None, uv=None, prim="box", rot=None, emissive=False):
    return block(g, name, center, size, color, solid=False, prim=prim, rot=rot, mat=mat, uv=uv, emissive=emissive)


def _rand(seed):
    """A small deterministic generator, so the scene files stay the same from run to run."""
    state = [seed * 2654435761 % 4294967296 or 1]

    def nxt():
        state[0] = (1103515245 * state[0] + 12345) % 2147483648
        return state[0] / 2147483648
    return nxt


# --- Furniture ---

def bed(parent, name, pos, yaw=0, width=1.5, length=2.1, blanket=CLOTH):
    """A bed with a headboard at local +Z, mattress, blanket and pillow."""
    g = piece(parent, name, pos, yaw)
    w, l = width, length
    part(g, "Frame", (0, 0.2, 0), (w, 0.3, l), DARKWOOD, "wood", 0.6)
    part(g, "Mattress", (0, 0.43, 0), (w - 0.1, 0.16, l - 0.1), WHITE, "fabric", 0.4)
    part(g, "Blanket", (0, 0.53, -0.2), (w - 0.04, 0.05, l - 0.44), blanket, "fabric", 0.5)
    part(g, "Pillow", (0, 0.58, l / 2 - 0.3), (w - 0.5, 0.12, 0.38), WHITE, "fabric", 0.3)
    part(g, "Headboard", (0, 0.6, l / 2 + 0.04), (w + 0.06, 1.2, 0.08), DARKWOOD, "wood", 0.6)
    for i, (x, z) in enumerate(((-1, -1), (1, -1))):
        part(g, "Foot%d" % i, (x * (w / 2 - 0.05), 0.025, z * (l / 2 - 0.05)), (0.08, 0.05, 0.08), DARKWOOD)
    solid(g, (0, 0.35, 0.04), (w + 0.06, 0.7, l + 0.08))
    return g


def wardrobe(parent, name, pos, yaw=0, width=1.2, height=2.1, depth=0.6, color=DARKWOOD):
    g = piece(parent, name, pos, yaw)
    part(g, "Body", (0, height / 2, 0), (width, height, depth), color, "wood", 0.6)
    part(g, "Crown", (0, height + 0.04, 0), (width + 0.08, 0.08, depth + 0.06), color, "wood", 0.6)
    for i, x in enumerate((-width / 4, width / 4)):
        part(g, "Door%d" % i, (x, height / 2 + 0.05, -depth / 2 - 0.01), (width / 2 - 0.06, height - 0.3, 0.02),
             color, "wood", 0.5)
        part(g, "Handle%d" % i, (x + (0.18 if i == 0 else -0.18) * width / 1.2, height / 2, -depth / 2 - 0.04),
             (0.03, 0.14, 0.03), BRASS, prim="cylinder")
    solid(g, (0, height / 2, 0), (width, height, depth))
    return g


def table(parent, name, pos, yaw=0, size=(1.4, 0.78, 0.8), color=WOOD, cloth=None):
    w, h, d = size
    g = piece(parent, name, pos, yaw)
    part(g, "Top", (0, h - 0.025, 0), (w, 0.05, d), color, "wood", 0.6)
    for i, (sx, sz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        part(g, "Leg%d" % i, (sx * (w / 2 - 0.07), (h - 0.05) / 2, sz * (d / 2 - 0.07)), (0.06, h - 0.05, 0.06),
             color, "wood", 0.6)
    if cloth:
        part(g, "Cloth", (0, h + 0.003, 0), (w * 0.6, 0.006, d + 0.06), cloth, "fabric", 0.4)
    solid(g, (0, h / 2, 0), (w, h, d))
    return g


def chair(parent, name, pos, yaw=0, color=WOOD, fallen=False):
    """A chair whose back is at local +Z (it faces -Z)."""
    g = piece(parent, name, pos, yaw)
    body = g if not fallen else g.add(O("Tipped", pos=(0, 0.22, 0), rot=(0, 0, 90)))
    y0 = 0 if not fallen else -0.22
    part(body, "Seat", (0, y0 + 0.45, 0), (0.44, 0.04, 0.44), color, "wood", 0.5)
    for i, (sx, sz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        part(body, "Leg%d" % i, (sx * 0.19, y0 + 0.215, sz * 0.19), (0.04, 0.43, 0.04), color)
    part(body, "Back", (0, y0 + 0.78, 0.2), (0.44, 0.5, 0.04), color, "wood", 0.5)
    solid(g, (0, 0.45, 0) if not fallen else (0, 0.22, 0), (0.46, 0.9, 0.46) if not fallen else (0.9, 0.46, 0.46))
    return g


def shelf(parent, name, pos, yaw=0, width=1.2, height=1.9, depth=0.32, rows=4, seed=1, color=DARKWOOD,
          books=True):
    """A bookcase: sides, shelves, and books of mixed heights standing a little apart."""
    g = piece(parent, name, pos, yaw)
    rnd = _rand(seed)
    part(g, "Back", (0, height / 2, depth / 2 - 0.01), (width, height, 0.02), color, "wood", 0.6)
    for i, x in enumerate((-width / 2 + 0.02, width / 2 - 0.02)):
        part(g, "Side%d" % i, (x, height / 2, 0), (0.04, height, depth - 0.04), color, "wood", 0.6)
    gap = (height - 0.1) / rows
    tints = [(0.45, 0.1, 0.08), (0.15, 0.25, 0.4), (0.2, 0.3, 0.15), (0.5, 0.4, 0.2), (0.3, 0.15, 0.3),
             (0.55, 0.5, 0.4)]
    for r in range(rows):
        y = 0.05 + r * gap
        part(g, "Board%d" % r, (0, y + 0.01, -0.01), (width - 0.08, 0.02, depth - 0.06), color, "wood", 0.6)
        if not books:
            continue
        x = -width / 2 + 0.07
        k = 0
        while x < width / 2 - 0.12:
            t = 0.08 + 0.1 * rnd()  # a run of volumes in one binding, not one object a book
            hgt = min(gap - 0.06, 0.2 + 0.12 * rnd())
            if rnd() < 0.15:
                x += 0.1  # a gap where books are missing
                continue
            part(g, "Book%d_%d" % (r, k), (x + t / 2, y + 0.02 + hgt / 2, -0.02 + 0.02 * rnd()),
                 (t, hgt, depth - 0.12 - 0.03 * rnd()), tints[int(rnd() * len(tints)) % len(tints)])
            x += t + 0.012
            k += 1
    solid(g, (0, height / 2, 0), (width, height, depth))
    return g


def picture(parent, name, pos, yaw=0, size=(0.7, 0.5), color=(0.35, 0.3, 0.25), frame=DARKWOOD):
    """A framed picture hanging flat on a wall; pos is its centre on the wall's face, and it faces -Z
    of its yaw (so yaw 0 hangs it on a north wall)."""
    g = piece(parent, name, pos, yaw)
    w, h = size
    part(g, "Frame", (0, 0, -0.02), (w, h, 0.04), frame, "wood", 0.3)
    part(g, "Canvas", (0, 0, -0.045), (w - 0.1, h - 0.1, 0.01), color, "fabric", 0.3)
    return g


def window(parent, name, pos, yaw=0, size=(1.0, 1.3), moon=True, curtains=(0.35, 0.1, 0.1), light_range=4.5):
    """A night window on a wall (pos: centre on the wall's inner face, facing -Z of its yaw): dark
    panes, a cross of glazing bars, curtains, and moonlight falling into the room."""
    g = piece(parent, name, pos, yaw)
    w, h = size
    part(g, "Glass", (0, 0, -0.005), (w, h, 0.01), (0.12, 0.16, 0.3), emissive=True)
    part(g, "Sill", (0, -h / 2 - 0.04, -0.07), (w + 0.2, 0.05, 0.14), WHITE, "wood", 0.5)
    part(g, "FrameTop", (0, h / 2 + 0.03, -0.03), (w + 0.12, 0.06, 0.06), WHITE, "wood", 0.5)
    part(g, "FrameL", (-w / 2 - 0.03, 0, -0.025), (0.06, h, 0.05), WHITE, "wood", 0.5)
    part(g, "FrameR", (w / 2 + 0.03, 0, -0.025), (0.06, h, 0.05), WHITE, "wood", 0.5)
    part(g, "BarV", (0, 0, -0.02), (0.04, h, 0.02), WHITE)
    part(g, "BarH", (0, 0, -0.035), (w, 0.04, 0.02), WHITE)
    if curtains:
        for i, x in enumerate((-w / 2 - 0.2, w / 2 + 0.2)):
            part(g, "Curtain%d" % i, (x, -0.1, -0.1), (0.36, h + 0.6, 0.04), curtains, "fabric", 0.3)
        part(g, "Rod", (0, h / 2 + 0.25, -0.12), (0.03, (w + 1.0) / 2, 0.03), BRASS, prim="cylinder",
             rot=(0, 0, 90))
    if moon:
        light(g, "Moonlight", (0, -0.2, -1.2), MOON, light_range, 0.55)
    return g


def rug(parent, name, pos, size=(2.0, 1.4), color=(0.4, 0.12, 0.1), yaw=0):
    g = piece(parent, name, pos, yaw)
    part(g, "Cloth", (0, 0.004, 0), (size[0], 0.008, size[1]), color, "fabric", 0.5)
    part(g, "Border", (0, 0.009, 0), (size[0] - 0.3, 0.002, size[1] - 0.3), (color[0] * 0.6, color[1] * 0.6,
                                                                            color[2] * 0.6), "fabric", 0.4)
    return g


def floor_lamp(parent, name, pos, lit=True, color=GLOW, rng=4.0, intensity=0.7, flicker=0.0):
    g = piece(parent, name, pos)
    part(g, "Foot", (0, 0.02, 0), (0.3, 0.02, 0.3), METAL, prim="cylinder")
    part(g, "Stem", (0, 0.75, 0), (0.03, 0.71, 0.03), METAL, prim="cylinder")
    part(g, "Shade", (0, 1.55, 0), (0.4, 0.15, 0.4), (0.8, 0.7, 0.5), "fabric", 0.3, prim="cylinder", emissive=lit)
    solid(g, (0, 0.8, 0), (0.34, 1.6, 0.34))
    if lit:
        lo = light(g, "Light", (0, 1.45, 0), color, rng, intensity)
        if lo is not None and flicker:
            lo.comps[-1]["flicker"] = flicker
    return g


def candle(parent, name, pos, lit=True, rng=3.0):
    g = piece(parent, name, pos)
    part(g, "Wax", (0, 0.09, 0), (0.05, 0.09, 0.05), (0.9, 0.88, 0.8), prim="cylinder")
    if lit:
        part(g, "Flame", (0, 0.21, 0), (0.025, 0.05, 0.025), CANDLE, prim="sphere", emissive=True)
        lo = light(g, "Light", (0, 0.3, 0), CANDLE, rng, 0.5)
        if lo is not None:
            lo.comps[-1]["flicker"] = 0.35
    return g


def hanging_lamp(parent, name, pos, color=GLOW, rng=7.0, intensity=0.8, drop=0.6, flicker=0.0, swing=0.0):
    """A bulb under a shade on a cord from the ceiling (pos: the bulb)."""
    g = piece(parent, name, pos)
    part(g, "Cord", (0, drop / 2 + 0.1, 0), (0.01, drop / 2, 0.01), (0.1, 0.1, 0.1), prim="cylinder")
    part(g, "Shade", (0, 0.1, 0), (0.34, 0.08, 0.34), (0.25, 0.22, 0.18), "metal", 0.5, prim="cylinder")
    bulb = part(g, "Bulb", (0, -0.02, 0), (0.1, 0.1, 0.1), color, prim="sphere", emissive=True)
    lo = None
    if "PointLight" not in OPTIONAL_OFF:
        bulb.c("PointLight", color=r3(color), range=rng, intensity=intensity)
        lo = bulb
    if lo is not None:
        if flicker:
            lo.comps[-1]["flicker"] = flicker
        if swing:
            lo.comps[-1]["swing"] = swing
    return g


def pipe(parent, name, a, b, radius=0.06, color=RUST):
    """A straight pipe from a to b along one axis, with a collar at each end."""
    g = parent.add(O(name))
    axis = [i for i in range(3) if abs(a[i] - b[i]) > 1e-6]
    assert len(axis) == 1, "pipes run along one axis"
    ax = axis[0]
    c = tuple((a[i] + b[i]) / 2 for i in range(3))
    length = abs(a[ax] - b[ax])
    rot = {0: (0, 0, 90), 1: None, 2: (90, 0, 0)}[ax]
    part(g, "Run", c, (2 * radius, length / 2, 2 * radius), color, "metal", 0.5, prim="cylinder", rot=rot)
    for i, p in enumerate((a, b)):
        q = list(p)
        q[ax] += (0.06 if p[ax] < c[ax] else -0.06)
        part(g, "Collar%d" % i, tuple(q), (2 * radius + 0.05, 0.03, 2 * radius + 0.05), METAL, prim="cylinder", rot=rot)
    return g


def crate(parent, name, pos, size=0.6, yaw=0, color=WOOD, solid_=True):
    g = piece(parent, name, pos, yaw)
    part(g, "Box", (0, size / 2, 0), (size, size, size), color, "wood", 0.4)
    if solid_:
        solid(g, (0, size / 2, 0), (size, size, size))
    return g


def barrel(parent, name, pos, color=(0.35, 0.22, 0.12)):
    g = piece(parent, name, pos)
    part(g, "Staves", (0, 0.45, 0), (0.56, 0.45, 0.56), color, "wood", 0.3, prim="cylinder")
    for i, y in enumerate((0.15, 0.75)):
        part(g, "Hoop%d" % i, (0, y, 0), (0.59, 0.025, 0.59), METAL, prim="cylinder")
    solid(g, (0, 0.45, 0), (0.56, 0.9, 0.56))
    return g


def pegboard(parent, name, pos, yaw=0, width=1.6, seed=3):
    """Tools hanging on a board on the wall (pos: the board's centre on the wall's face)."""
    g = piece(parent, name, pos, yaw)
    rnd = _rand(seed)
    part(g, "Board", (0, 0, -0.01), (width, 0.9, 0.02), (0.5, 0.42, 0.3), "wood", 0.5)
    x = -width / 2 + 0.2
    k = 0
    while x < width / 2 - 0.15:
        kind = int(rnd() * 3)
        if kind == 0:  # a saw
            part(g, "Saw%d" % k, (x + 0.12, 0.05, -0.03), (0.3, 0.14, 0.01), METAL, "metal", 0.3)
            part(g, "SawGrip%d" % k, (x - 0.05, 0.05, -0.04), (0.08, 0.1, 0.02), RED)
            x += 0.42
        elif kind == 1:  # a wrench
            part(g, "Wrench%d" % k, (x, 0.0, -0.03), (0.04, 0.3, 0.01), METAL, "metal", 0.3)
            x += 0.16
        else:  # a hammer
            part(g, "HammerGrip%d" % k, (x, -0.05, -0.03), (0.035, 0.28, 0.015), WOOD)
            part(g, "HammerHead%d" % k, (x, 0.1, -0.045), (0.14, 0.05, 0.035), METAL, "metal", 0.3)
            x += 0.2
        k += 1
    return g


def pew(parent, name, pos, yaw=0, width=3.0, color=DARKWOOD):
    """A church bench facing -Z of its yaw: seat, back, two end boards."""
    g = piece(parent, name, pos, yaw)
    part(g, "Seat", (0, 0.45, 0), (width - 0.1, 0.05, 0.42), color, "wood", 0.6)
    back = part(g, "Back", (0, 0.82, 0.19), (width - 0.1, 0.6, 0.04), color, "wood", 0.6)
    back.c("BoxCollider", size=[1, 1, 1])
    for i, x in enumerate((-width / 2 + 0.025, width / 2 - 0.025)):
        part(g, "End%d" % i, (x, 0.5, 0.02), (0.05, 1.0, 0.5), color, "wood", 0.6)
    # Up to the seat only, so what lies on the seat is what a look reaches.
    solid(g, (0, 0.2375, 0.02), (width, 0.475, 0.5))
    return g


def grave(parent, name, pos, yaw=0, seed=1, mound=True, cross=False):
    """A headstone at local +Z with a low mound of earth before it."""
    g = piece(parent, name, pos, yaw)
    rnd = _rand(seed)
    h = 0.7 + 0.35 * rnd()
    lean = (rnd() - 0.5) * 12
    stone = g.add(O("Stone", pos=(0, 0, 0.9), rot=(lean * 0.4, 0, lean)))
    if cross:
        part(stone, "Post", (0, h / 2, 0), (0.12, h, 0.1), STONE, "stone", 0.5)
        part(stone, "Arm", (0, h * 0.7, -0.001), (0.5, 0.11, 0.09), STONE, "stone", 0.5)
    else:
        part(stone, "Slab", (0, h / 2, 0), (0.55, h, 0.12), STONE, "stone", 0.5)
        part(stone, "Round", (0, h, 0), (0.55, 0.05, 0.12), STONE, "stone", 0.5, prim="cylinder",
             rot=(90, 0, 0))
    solid(g, (0, h / 2, 0.9), (0.6, h, 0.2))
    if mound:
        part(g, "Mound", (0, 0.03, 0), (0.7, 0.06, 1.6), (0.22, 0.16, 0.1), "grass", 1.0, prim="sphere")
    return g


def picket_fence(parent, name, x0, z0, x1, z1, h=1.4, gaps=(), color=DARKWOOD):
    """A row of pickets on two rails from (x0, z0) to (x1, z1) along one axis; the collider is one
    box a run. gaps: (centre along the run, width)."""
    g = parent.add(O(name))
    along_x = abs(x1 - x0) > abs(z1 - z0)
    a0, a1 = (x0, x1) if along_x else (z0, z1)
    fixed = z0 if along_x else x0
    cuts = [a0]
    for (c, w) in sorted(gaps):
        cuts += [c - w / 2, c + w / 2]
    cuts.append(a1)
    k = 0
    for i in range(0, len(cuts), 2):
        a, b = cuts[i], cuts[i + 1]
        if b - a < 0.2:
            continue
        mid = (a + b) / 2
        pos = (mid, 0, fixed) if along_x else (fixed, 0, mid)
        run = g.add(O("Run%d" % (i // 2), pos=pos, rot=None if along_x else (0, 90, 0)))
        length = b - a
        for j, y in enumerate((0.35, h - 0.35)):
            part(run, "Rail%d" % j, (0, y, 0.04), (length, 0.07, 0.04), color, "wood", 0.6)
        n = max(2, int(length / 0.22))
        for p in range(n):
            x = -length / 2 + (p + 0.5) * length / n
            part(run, "Picket%d" % p, (x, h / 2, -0.0), (0.09, h, 0.025), color, "wood", 0.6)
            k += 1
        solid(run, (0, h / 2, 0.02), (length, h, 0.12))
    return g


def tree(parent, name, pos, height=4.0, seed=1):
    """A bare tree: a trunk and a few crooked limbs."""
    g = piece(parent, name, pos)
    rnd = _rand(seed)
    part(g, "Trunk", (0, height / 2, 0), (0.35, height / 2, 0.35), (0.18, 0.13, 0.1), "wood", 1.0, prim="cylinder")
    for i in range(4):
        ang = i * 90 + 40 * rnd()
        tilt = 35 + 20 * rnd()
        y = height * (0.55 + 0.1 * i)
        part(g, "Limb%d" % i, (0.5 * math.sin(math.radians(ang)), y, 0.5 * math.cos(math.radians(ang))),
             (0.1, 0.7, 0.1), (0.18, 0.13, 0.1), prim="cylinder", rot=(tilt, ang, 0))
    solid(g, (0, height / 2, 0), (0.36, height, 0.36))
    return g


# --- Items with a shape (one tagged object with its collider; the parts are its children) ---

def item(parent, name, pos, collider, tag, rot=None, active=True):
    o = parent.add(O(name, pos=pos, rot=rot, tag=tag, active=active))
    o.c("BoxCollider", size=r3(collider))
    return o


def axe(parent, name, pos, yaw=0, tag="Stick"):
    """An axe lying flat: a wooden haft along local X with a steel head at its +X end."""
    o = item(parent, name, pos, (0.72, 0.06, 0.22), tag, rot=(0, yaw, 0) if yaw else None)
    part(o, "Haft", (-0.04, 0, 0), (0.035, 0.3, 0.035), WOOD, "wood", 0.3, prim="cylinder", rot=(0, 0, 90))
    part(o, "Head", (0.29, 0, 0.03), (0.1, 0.04, 0.16), (0.55, 0.56, 0.58), "metal", 0.2)
    part(o, "Edge", (0.29, 0, 0.115), (0.12, 0.03, 0.02), (0.8, 0.8, 0.82), "metal", 0.2)
    return o


def key_item(parent, name, pos, color=BRASS, yaw=0, tag="Key", solid_=True):
    """A key lying flat: a ring, a shaft and a bit."""
    o = parent.add(O(name, pos=pos, rot=(0, yaw, 0) if yaw else None, tag=tag))
    if solid_:
        o.c("BoxCollider", size=[0.16, 0.04, 0.08])
    part(o, "Bow", (-0.05, 0, 0), (0.06, 0.008, 0.06), color, "metal", 0.1, prim="cylinder")
    part(o, "Shaft", (0.025, 0, 0), (0.1, 0.012, 0.014), color, "metal", 0.1)
    part(o, "Bit", (0.06, 0, 0.018), (0.025, 0.012, 0.024), color, "metal", 0.1)
    return o


def shovel(parent, name, pos, rot=None, tag="Stick"):
    """A shovel standing on its blade: shaft along local Y, the grip on top."""
    o = item(parent, name, pos, (0.26, 1.4, 0.1), tag, rot=rot)
    part(o, "Shaft", (0, 0.12, 0), (0.04, 0.55, 0.04), WOOD, "wood", 0.3, prim="cylinder")
    part(o, "Grip", (0, 0.66, 0), (0.16, 0.035, 0.035), WOOD, prim="cylinder", rot=(0, 0, 90))
    part(o, "Blade", (0, -0.55, 0), (0.24, 0.3, 0.02), (0.5, 0.5, 0.52), "metal", 0.2)
    return o


def cutter(parent, name, pos, yaw=0, tag="Key"):
    """Bolt cutters lying flat: two red handles and steel jaws."""
    o = item(parent, name, pos, (0.55, 0.06, 0.14), tag, rot=(0, yaw, 0) if yaw else None)
    for i, z in enumerate((-0.03, 0.03)):
        part(o, "Handle%d" % i, (-0.08, 0, z * (1 + i * 0.6)), (0.035, 0.19, 0.035), RED, prim="cylinder",
             rot=(0, (8 if i else -8), 90))
    part(o, "Jaws", (0.2, 0, 0), (0.14, 0.04, 0.07), (0.55, 0.55, 0.58), "metal", 0.2)
    return o


def hammer(parent, name, pos, yaw=0, tag="Paint"):
    o = item(parent, name, pos, (0.36, 0.06, 0.12), tag, rot=(0, yaw, 0) if yaw else None)
    part(o, "Handle", (-0.03, 0, 0), (0.03, 0.15, 0.03), WOOD, prim="cylinder", rot=(0, 0, 90))
    part(o, "Head", (0.14, 0, 0), (0.05, 0.05, 0.12), (0.5, 0.5, 0.52), "metal", 0.2)
    return o


def screwdriver(parent, name, pos, yaw=0, tag="Key"):
    o = item(parent, name, pos, (0.26, 0.06, 0.06), tag, rot=(0, yaw, 0) if yaw else None)
    part(o, "Grip", (-0.07, 0, 0), (0.04, 0.055, 0.04), RED, prim="cylinder", rot=(0, 0, 90))
    part(o, "Blade", (0.06, 0, 0), (0.012, 0.075, 0.012), METAL, "metal", 0.1, prim="cylinder", rot=(0, 0, 90))
    return o


def pole(parent, name, pos, rot=None, tag="Stick", length=2.0, active=True, solid_=True):
    """A long wooden pole with a brass hook at its top end."""
    o = parent.add(O(name, pos=pos, rot=rot, tag=tag, active=active))
    if solid_:
        o.c("BoxCollider", size=[0.06, length, 0.06])
    part(o, "Shaft", (0, 0, 0), (0.04, length / 2 - 0.03, 0.04), WOOD, "wood", 0.4, prim="cylinder")
    part(o, "Hook", (0.03, length / 2 - 0.02, 0), (0.09, 0.02, 0.02), BRASS)
    return o
