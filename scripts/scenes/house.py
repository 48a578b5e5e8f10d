"""Building blocks for the house's scene files: objects, rooms, doors, furniture, the HUD.

A level is written as Python calls against a Scene; Scene.json() gives the scene file and
Scene.script() the walkthrough that plays it. Positions are world metres (+Y up, yaw 0 faces +Z),
HUD positions are canvas pixels of a 1920 x 1080 canvas from the bottom left.
"""
import math

# Kinds that come with the renderer and the screenshot tool; a build that does not register them
# yet gets scenes without them (generate.py --house EXE).
OPTIONAL = {"MeshRenderer", "PointLight", "ScreenShot", "Flashlight"}
OPTIONAL_OFF = set()


def r3(v):
    return [round(float(x), 3) for x in v]


class O:
    """One scene object."""

    def __init__(self, name, pos=None, rot=None, scale=None, tag=None, active=True):
        self.name = name
        self.pos = pos
        self.rot = rot
        self.scale = scale
        self.tag = tag
        self.active = active
        self.comps = []
        self.children = []
        self.parent = None

    def c(self, kind, **fields):
        d = {"type": kind}
        d.update(fields)
        self.comps.append(d)
        return self

    def add(self, child):
        child.parent = self
        self.children.append(child)
        return child

    @property
    def path(self):
        return self.name if self.parent is None else self.parent.path + "/" + self.name

    def ref(self, kind):
        return self.path + "#" + kind

    def json(self):
        d = {"name": self.name}
        if self.tag:
            d["tag"] = self.tag
        if not self.active:
            d["active"] = False
        if self.pos is not None:
            d["position"] = r3(self.pos)
        if self.rot is not None:
            d["rotation"] = r3(self.rot)
        if self.scale is not None:
            d["scale"] = r3(self.scale)
        comps = [c for c in self.comps if c is not None]
        if comps:
            d["components"] = comps
        if self.children:
            d["children"] = [ch.json() for ch in self.children]
        return d


# --- Colours (linear RGB, dim and dusty) ---
WALL = (0.42, 0.38, 0.33)
WALL2 = (0.35, 0.37, 0.40)
FLOOR = (0.30, 0.22, 0.16)
TILE = (0.55, 0.55, 0.52)
STONE = (0.36, 0.36, 0.36)
CEIL = (0.25, 0.24, 0.22)
WOOD = (0.45, 0.30, 0.18)
DARKWOOD = (0.28, 0.18, 0.11)
METAL = (0.50, 0.52, 0.55)
RUST = (0.48, 0.27, 0.15)
BRASS = (0.80, 0.62, 0.25)
RED = (0.60, 0.05, 0.05)
GRASS = (0.16, 0.26, 0.12)
EARTH = (0.25, 0.17, 0.10)
CLOTH = (0.55, 0.52, 0.45)
WHITE = (0.85, 0.85, 0.82)
GLOW = (0.95, 0.85, 0.55)


def mesh(o, prim="box", color=WALL, emissive=False, mat=None, uv=None):
    """The object's look: a unit primitive in `color`, with a material's pattern (`mat`, one of the
    renderer's names) repeating every `uv` metres."""
    if "MeshRenderer" not in OPTIONAL_OFF:
        m = {"type": "MeshRenderer", "primitive": prim, "color": r3(color)}
        if emissive:
            m["emissive"] = True
        if mat:
            m["material"] = mat
            if uv:
                m["uvScale"] = uv
        o.comps.insert(0, m)
    return o


def block(parent, name, center, size, color=WALL, solid=True, tag=None, prim="box", active=True, rot=None,
          mat=None, uv=None, emissive=False):
    """A scaled primitive; solid ones carry a unit collider that scales with them."""
    o = parent.add(O(name, pos=center, scale=size, tag=tag, active=active, rot=rot))
    mesh(o, prim, color, emissive=emissive, mat=mat, uv=uv)
    if solid:
        if prim == "sphere":
            o.c("SphereCollider", radius=0.5)
        else:
            o.c("BoxCollider", size=[1, 1, 1])
    return o


def group(parent, name, pos=(0, 0, 0), rot=None, active=True, tag=None):
    return parent.add(O(name, pos=pos, rot=rot, active=active, tag=tag))


def light(parent, name, pos, color=GLOW, rng=7.0, intensity=0.9):
    if "PointLight" in OPTIONAL_OFF:
        return None
    o = parent.add(O(name, pos=pos))
    o.c("PointLight", color=r3(color), range=rng, intensity=intensity)
    return o


def trigger(parent, name, center, size, active=True):
    """A trigger holder: an invisible volume that carries an interactive component."""
    o = parent.add(O(name, pos=center, active=active))
    o.c("BoxCollider", size=r3(size), isTrigger=True)
    return o


def clip(keys, length=None):
    d = {"keys": keys}
    if length is not None:
        d["length"] = length
    return d


def key(t, pos=None, rot=None, scale=None):
    k = {"time": t}
    if pos is not None:
        k["position"] = r3(pos)
    if rot is not None:
        k["rotation"] = r3(rot)
    if scale is not None:
        k["scale"] = r3(scale)
    return k


# --- Walls and rooms ---

# Metres a material's pattern takes to repeat.
MAT_UV = {"wallpaper": 0.8, "plaster": 2.0, "wood": 0.6, "floorboards": 1.2, "tiles": 0.6, "stone": 1.2,
          "grass": 2.0, "metal": 1.0, "fabric": 0.5, "brick": 1.0}

T = 0.2  # wall thickness


def wall_x(parent, name, x0, x1, z, y, h, gaps=(), color=WALL, mat=None, uv=None):
    """A wall along X at z, from x0 to x1, with door gaps (centre x, width, height)."""
    xs = [x0]
    for (gx, gw, gh) in sorted(gaps):
        xs += [gx - gw / 2, gx + gw / 2]
    xs.append(x1)
    for i in range(0, len(xs), 2):
        a, b = xs[i], xs[i + 1]
        if b - a > 0.01:
            block(parent, "%s%d" % (name, i // 2), ((a + b) / 2, y + h / 2, z), (b - a, h, T), color, mat=mat, uv=uv)
    for j, (gx, gw, gh) in enumerate(sorted(gaps)):
        if h - gh > 0.01:
            block(parent, "%sTop%d" % (name, j), (gx, y + gh + (h - gh) / 2, z), (gw, h - gh, T), color, mat=mat, uv=uv)


def wall_z(parent, name, z0, z1, x, y, h, gaps=(), color=WALL, mat=None, uv=None):
    """A wall along Z at x, from z0 to z1, with door gaps (centre z, width, height)."""
    zs = [z0]
    for (gz, gw, gh) in sorted(gaps):
        zs += [gz - gw / 2, gz + gw / 2]
    zs.append(z1)
    for i in range(0, len(zs), 2):
        a, b = zs[i], zs[i + 1]
        if b - a > 0.01:
            block(parent, "%s%d" % (name, i // 2), (x, y + h / 2, (a + b) / 2), (T, h, b - a), color, mat=mat, uv=uv)
    for j, (gz, gw, gh) in enumerate(sorted(gaps)):
        if h - gh > 0.01:
            block(parent, "%sTop%d" % (name, j), (x, y + gh + (h - gh) / 2, gz), (T, h - gh, gw), color, mat=mat, uv=uv)


# What each surface of a room is made of, by the room's wall colour: (wall, floor, ceiling).
ROOM_MATS = ("wallpaper", "floorboards", "plaster")


def room(parent, name, x0, z0, x1, z1, y=0.0, h=3.0, walls="nsew", gaps=None, wall=WALL, floor=FLOOR,
         ceiling=True, lamp=True, lamp_color=GLOW, lamp_range=None, mats=ROOM_MATS, lamp_intensity=0.8,
         flicker=0.0):
    """A box room: floor, ceiling, the named walls (n = z1, s = z0, e = x1, w = x0) with door gaps
    given per side as (centre along the wall, width, height), and one dim lamp under the ceiling."""
    gaps = gaps or {}
    g = group(parent, name)
    # Floor and ceiling run under this room's own walls and stop at a neighbour's, so two floors
    # meet edge to edge and never overlap under a doorway.
    fx0 = x0 - T / 2 if "w" in walls else x0 + T / 2
    fx1 = x1 + T / 2 if "e" in walls else x1 - T / 2
    fz0 = z0 - T / 2 if "s" in walls else z0 + T / 2
    fz1 = z1 + T / 2 if "n" in walls else z1 - T / 2
    wm, fm, cm = mats
    block(g, "Floor", ((fx0 + fx1) / 2, y - 0.1, (fz0 + fz1) / 2), (fx1 - fx0, 0.2, fz1 - fz0), floor, mat=fm,
          uv=MAT_UV.get(fm))
    if ceiling:
        block(g, "Ceiling", ((fx0 + fx1) / 2, y + h + 0.1, (fz0 + fz1) / 2), (fx1 - fx0, 0.2, fz1 - fz0), CEIL,
              mat=cm, uv=MAT_UV.get(cm))
    # The walls along X fill the corners where this room has its own side walls; where it has none,
    # they end on the neighbour's wall, flat against it, not through it.
    xa = x0 - T / 2 if "w" in walls else x0 + T / 2
    xb = x1 + T / 2 if "e" in walls else x1 - T / 2
    if "n" in walls:
        wall_x(g, "WallN", xa, xb, z1, y, h, gaps.get("n", ()), wall, wm, MAT_UV.get(wm))
    if "s" in walls:
        wall_x(g, "WallS", xa, xb, z0, y, h, gaps.get("s", ()), wall, wm, MAT_UV.get(wm))
    if "e" in walls:
        wall_z(g, "WallE", z0 + T / 2, z1 - T / 2, x1, y, h, gaps.get("e", ()), wall, wm, MAT_UV.get(wm))
    if "w" in walls:
        wall_z(g, "WallW", z0 + T / 2, z1 - T / 2, x0, y, h, gaps.get("w", ()), wall, wm, MAT_UV.get(wm))
    if lamp:
        rng = lamp_range or max(6.0, 0.9 * max(x1 - x0, z1 - z0))
        lo = light(g, "Lamp", ((x0 + x1) / 2, y + h - 0.4, (z0 + z1) / 2), lamp_color, rng, lamp_intensity)
        if lo is not None and flicker:
            lo.comps[-1]["flicker"] = flicker
    return g


def door_leaf(parent, name, hinge, yaw, width=1.2, height=2.2, color=DARKWOOD, tag="Door", swing=-100,
              extra_clips=None):
    """A door turning about its hinge. The rig (hinge, yaw) carries the Animation with "Scene"
    (open), "Scene-Locked" (a rattle) and "Scene-Close" (shut again); the leaf spans local +X from
    the hinge and carries the tag the look-at test looks for."""
    rig = parent.add(O(name, pos=hinge, rot=(0, yaw, 0)))
    clips = {
        "Scene": clip([key(0, rot=(0, yaw, 0)), key(1.0, rot=(0, yaw + swing, 0))]),
        "Scene-Locked": clip([key(0, rot=(0, yaw, 0)), key(0.1, rot=(0, yaw - 3, 0)),
                              key(0.2, rot=(0, yaw + 1, 0)), key(0.3, rot=(0, yaw, 0))]),
        "Scene-Close": clip([key(0, rot=(0, yaw + swing, 0)), key(0.8, rot=(0, yaw, 0))]),
    }
    if extra_clips:
        clips.update(extra_clips)
    rig.c("Animation", clips=clips)
    rig.c("AudioSource", clip="sounds/door.wav")
    block(rig, "Leaf", (width / 2, height / 2, 0), (width - 0.04, height - 0.02, 0.08), color, tag=tag)
    block(rig, "Knob", (width - 0.12, 1.0, -0.08), (0.07, 0.07, 0.07), BRASS, solid=False, prim="sphere")
    return rig


# --- HUD ---

class Hud:
    """The scene's canvas with its groups: UI (controls), prompts, icons, hints and panels."""

    def __init__(self, root):
        self.root = root.add(O("HUD"))
        self.root.c("Canvas")
        self.prompts = self.root.add(O("Prompts"))
        self.icons = self.root.add(O("Icons"))
        self.hints = self.root.add(O("Hints"))
        self.message = self.root.add(O("Message", pos=(960, 800, 0), active=False))
        self.message.c("Text", text="", fontSize=40, size=[1500, 80], color=[0.95, 0.9, 0.8])
        self.nicons = 0
        self.hintnames = {}

    def prompt(self, name, label, target, kind, handler, slot=0, active=False):
        """An interaction prompt: a button inactive at start, bound to target's handler."""
        x, y = [(960, 430), (960, 300), (1260, 430), (660, 430), (1260, 300), (660, 300)][slot]
        taken = {c.name for c in self.prompts.children}
        base, n = name, 2
        while name in taken:
            name = "%s%d" % (base, n)
            n += 1
        o = self.prompts.add(O(name, pos=(x, y, 0), active=active))
        o.c("Button", label=label, size=[280, 90], onClick=[target, kind, handler], action="use")
        return o.path

    def icon(self, name, label, color=BRASS, active=False):
        """An inventory icon in the bar along the top left."""
        i = self.nicons
        self.nicons += 1
        o = self.icons.add(O(name, pos=(90 + 130 * i, 990, 0), active=active))
        o.c("Image", color=r3(color), label=label, size=[115, 115])
        return o.path

    def hint(self, name, text, seconds=3):
        """A hint animator: its trigger "Text" shows the message in plain English."""
        if name in self.hintnames:
            assert self.hintnames[name] == text, name
            return self.hints.path + "/" + name + "#Animator"
        self.hintnames[name] = text
        o = self.hints.add(O(name))
        o.c("Animator", triggers={"Text": {"show": self.message.path, "seconds": seconds, "text": text}})
        return o.ref("Animator")


class Scene:
    def __init__(self, index, file, title):
        self.index = index
        self.file = file
        self.title = title
        self.objects = []
        self.steps = []        # walkthrough lines after the load
        self.summary = ""
        self.world = None

    def add(self, o):
        self.objects.append(o)
        return o

    def json(self):
        return {"name": self.title, "objects": [o.json() for o in self.objects]}

    def walk(self, text):
        for line in text.strip("\n").split("\n"):
            line = line.strip()
            if line:
                self.steps.append(line)


# --- The parts every gameplay scene carries ---

def gameplay(sc, spawn, yaw=0.0, stick_ready=False, music="sounds/ambience.wav"):
    """Flag holder, options, pause, control layout, the player with camera and controls, the HUD
    with its panels and the transition overlay. Returns the Hud."""
    systems = sc.add(O("Game"))
    systems.c("Mecanics", StickReady=stick_ready)
    systems.c("AudioMixer", parameters=MIXER)
    systems.c("Options", mixer="Game#AudioMixer", slider="HUD/OptionsPanel/Music#Slider",
              slider3="HUD/OptionsPanel/RenderDistance#Slider", Low="HUD/OptionsPanel/Low#Button",
              High="HUD/OptionsPanel/High#Button", OptionButton="HUD/OptionsPanel", PauseButton="HUD/PausePanel")
    systems.c("Pause", Canvas="HUD/PausePanel", OptionButton="HUD/OptionsPanel", MoveButtons="HUD/LayoutPanel",
              UI="HUD/UI", Prompts="HUD/Prompts", Confirm="HUD/GiveUpPanel")
    systems.c("ButtonMove", Move="HUD/LayoutPanel/MovePreview", MoveInGame="HUD/UI/Joystick")
    music_o = sc.add(O("Music"))
    music_o.c("AudioSource", clip=music, loop=True, playOnStart=True, music=True, volume=0.5)

    player = sc.add(O("Player", pos=spawn, rot=(0, yaw, 0), tag="Player"))
    player.c("CharacterController", height=1.8, radius=0.35)
    player.c("FirstPersonController", camera="Player/Camera#Camera", runSpeed=3, walkSpeed=2, isWalking=False,
             lookSensitivityX=0.25, lookSensitivityY=0.25)
    player.c("TouchScript", TouchField="HUD/UI/TouchField#TouchField")
    player.c("Run", Player="Player#FirstPersonController")
    player.c("Crouch", Player="Player#CharacterController")
    cam = player.add(O("Camera", pos=(0, 0.7, 0)))
    cam.c("Camera", isMain=True, farClip=25, fieldOfView=65)
    if "ScreenShot" not in OPTIONAL_OFF:
        cam.c("ScreenShot", format="PNG")  # a few hundred kB a level, not 6 MB
    cam.c("LookCamera")
    if "Flashlight" not in OPTIONAL_OFF:
        cam.c("Flashlight")  # the player's lamp: L or the Light button toggles it
    hud = Hud(sc)
    build_controls(hud)
    build_panels(hud)
    pc_options(systems, hud.root, "HUD/OptionsPanel")
    fade = hud.root.add(O("Fade", pos=(960, 1620, 0), active=False))
    fade.c("Image", color=[0, 0, 0], size=[1920, 1080])
    fade.c("Animation", clips={"Scene": clip([key(0, pos=(960, 1620, 0)), key(1.5, pos=(960, 540, 0))])})
    fade.c("Animator", triggers={"Start": {"play": "HUD/Fade#Animation", "clip": "Scene"}})
    return hud


def build_controls(hud):
    ui = hud.root.add(O("UI"))
    tf = ui.add(O("TouchField", pos=(1290, 540, 0)))
    tf.c("TouchField", size=[1260, 1080])
    joy = ui.add(O("Joystick", pos=(408, 330, 0)))
    joy.c("Image", color=[0.3, 0.3, 0.3], alpha=0.5, size=[220, 220])
    joy.c("Joystick", movementRange=100, size=[220, 220])
    run = ui.add(O("RunButton", pos=(1740, 190, 0)))
    run.c("Button", label="Run", size=[200, 110], onClick=["Player", "Run", "OnButtonPress"], action="run")
    crouch = ui.add(O("CrouchButton", pos=(1740, 330, 0)))
    crouch.c("Button", label="Crouch", size=[200, 110], onClick=["Player", "Crouch", "OnButtonPress"],
             action="crouch")
    if "Flashlight" not in OPTIONAL_OFF:
        lamp = ui.add(O("LightButton", pos=(1740, 470, 0)))
        # An action marks it a control of play, not a menu button (L itself reaches the flashlight).
        lamp.c("Button", label="Light", size=[200, 110], onClick=["Player/Camera", "Flashlight", "Toggle"],
               action="light")
    pause = ui.add(O("PauseButton", pos=(1830, 1020, 0)))
    pause.c("Button", label="Pause", size=[150, 80], onClick=["Game", "Pause", "OnButtonPress"], action="pause")
    # A dot where the look-at ray goes: prompts follow what sits under it.
    dot = ui.add(O("Crosshair", pos=(960, 540, 0)))
    dot.c("Image", color=[0.9, 0.9, 0.85], alpha=0.55, size=[8, 8])


def panel_button(parent, name, label, pos, target, kind, handler, size=(420, 90)):
    o = parent.add(O(name, pos=(pos[0], pos[1], 0)))
    o.c("Button", label=label, size=list(size), onClick=[target, kind, handler])
    return o


def panel_text(parent, name, text, pos, size=(1200, 70), font=40):
    o = parent.add(O(name, pos=(pos[0], pos[1], 0)))
    o.c("Text", text=text, fontSize=font, size=list(size))
    return o


def backdrop(panel, size, color=(0.05, 0.04, 0.04), alpha=0.88):
    o = panel.add(O("Backdrop", pos=(960, 540, 0)))
    o.c("Image", color=r3(color), alpha=alpha, size=list(size))
    return o


def build_panels(hud):
    # Widgets sit at their world position, so a panel stays at the origin and its backdrop and
    # buttons are placed in canvas pixels.
    p = hud.root.add(O("PausePanel", active=False))
    backdrop(p, (700, 760))
    panel_text(p, "Title", "Paused", (960, 860))
    panel_button(p, "Resume", "Resume", (960, 740), "Game", "Pause", "OnButtonPress")
    panel_button(p, "TryAgain", "Try again", (960, 630), "Game", "Pause", "OnButtonPressTry")
    panel_button(p, "Options", "Options", (960, 520), "Game", "Pause", "OnButtonPressOptions")
    panel_button(p, "MainMenu", "Main menu", (960, 410), "Game", "Pause", "OnButtonPressMainMenu")
    panel_button(p, "Finish", "Give up (forget progress)", (960, 300), "Game", "Pause", "OnButtonPressFinishAsk")

    # Giving up forgets the progress for good: asked once more, with the way back beside it. Back
    # sits first (left), where a gamepad's first press lands.
    g = hud.root.add(O("GiveUpPanel", active=False))
    backdrop(g, (900, 440))
    panel_text(g, "Title", "Forget your progress?", (960, 660))
    panel_text(g, "Help", "The main menu will offer a new game again; your options stay.", (960, 580),
               size=(840, 50), font=30)
    panel_button(g, "Back", "Back", (770, 440), "Game", "Pause", "OnButtonPressFinishBack", size=(340, 90))
    panel_button(g, "GiveUp", "Give up", (1150, 440), "Game", "Pause", "OnButtonPressFinish", size=(340, 90))

    o = hud.root.add(O("OptionsPanel", active=False))
    backdrop(o, (900, 800))
    panel_text(o, "Title", "Options", (960, 880))
    panel_text(o, "MusicLabel", "Music volume", (960, 790), font=32)
    m = o.add(O("Music", pos=(960, 730, 0)))
    m.c("Slider", min=0, max=1, value=1, size=[600, 50], onValueChanged=["Game", "Options", "SetLevel"])
    panel_text(o, "RenderLabel", "Render distance", (960, 650), font=32)
    rd = o.add(O("RenderDistance", pos=(960, 590, 0)))
    rd.c("Slider", min=10, max=1000, value=25, size=[600, 50], onValueChanged=["Game", "Options", "SetRender"])
    panel_button(o, "Low", "Low quality", (800, 480), "Game", "Options", "LowButton", size=(280, 90))
    panel_button(o, "High", "High quality", (1120, 480), "Game", "Options", "HighButton", size=(280, 90))
    panel_button(o, "Layout", "Move the controls", (770, 360), "Game", "Pause", "OnButtonPressMove", size=(360, 90))
    panel_button(o, "More", "More options", (1150, 360), "Game", "PcOptions", "OpenButton", size=(360, 90))
    panel_button(o, "Back", "Back", (960, 240), "Game", "Options", "BackButton")

    lay = hud.root.add(O("LayoutPanel", active=False))
    prev = lay.add(O("MovePreview", pos=(408, 330, 0)))
    prev.c("Image", color=[0.6, 0.6, 0.6], alpha=0.6, size=[220, 220], label="Move")
    panel_text(lay, "Help", "Nudge the movement control to where your thumb rests.", (1150, 960))
    panel_button(lay, "Up", "Up", (1300, 700), "Game", "ButtonMove", "OnButtonPressUp", size=(200, 90))
    panel_button(lay, "Down", "Down", (1300, 480), "Game", "ButtonMove", "OnButtonPressDown", size=(200, 90))
    panel_button(lay, "Left", "Left", (1080, 590), "Game", "ButtonMove", "OnButtonPressLeft", size=(200, 90))
    panel_button(lay, "Right", "Right", (1520, 590), "Game", "ButtonMove", "OnButtonPressRight", size=(200, 90))
    panel_button(lay, "Reset", "Reset", (1300, 590), "Game", "ButtonMove", "OnButtonPressReset", size=(200, 90))
    panel_button(lay, "Back", "Done", (1300, 300), "Game", "Pause", "OnButtonPressMoveBack", size=(300, 90))


# The mixer's exposed volumes: music (the options' slider), everything, everything but music.
MIXER = {"VolumeDefault": 1, "VolumeMaster": 1, "VolumeEffects": 1}


def pc_options(game, hud_root, back_panel, quit=None):
    """The desktop options panel on the canvas object `hud_root`, opened from the options panel
    at `back_panel`, and its PcOptions component on the object `game`."""
    p = hud_root.add(O("PcOptionsPanel", active=False))
    backdrop(p, (1500, 980))
    panel_text(p, "Title", "More options", (960, 985))
    for i, (name, label, lo, hi, value, handler) in enumerate([
            ("Sensitivity", "Mouse and stick sensitivity", 0.2, 3, 1, "SetSensitivity"),
            ("FieldOfView", "Field of view", 50, 110, 65, "SetFieldOfView"),
            ("Brightness", "Brightness", 0.5, 2, 1, "SetBrightness"),
            ("RenderScale", "Render scale (lower is faster)", 0.5, 1, 1, "SetRenderScale"),
            ("Effects", "Effects volume", 0, 1, 1, "SetEffectsVolume"),
            ("Master", "Master volume", 0, 1, 1, "SetMasterVolume")]):
        y = 880 - 115 * i
        panel_text(p, name + "Label", label, (620, y + 30), size=(600, 50), font=30)
        p.add(O(name, pos=(620, y - 20, 0))).c("Slider", min=lo, max=hi, value=value, size=[520, 44],
                                                onValueChanged=["Game", "PcOptions", handler])
    for name, y, handler in (("InvertY", 880, "InvertButton"), ("Fullscreen", 780, "FullscreenButton"),
                             ("MouseCapture", 680, "CaptureButton")):
        panel_button(p, name, name, (1300, y), "Game", "PcOptions", handler, size=(520, 80))
    keys = ["Forward", "Back", "Left", "Right", "Run", "Crouch", "Use"]
    for i, k in enumerate(keys):
        x, y = (1130 if i % 2 == 0 else 1470), 570 - 95 * (i // 2)
        panel_button(p, "Key" + k, k, (x, y), "Game", "PcOptions", "Bind" + k, size=(320, 80))
    panel_button(p, "ResetKeys", "Default keys", (1470, 570 - 95 * 3), "Game", "PcOptions", "ResetKeysButton",
                 size=(320, 80))
    panel_button(p, "Back", "Back", (960, 115), "Game", "PcOptions", "BackButton")
    refs = {n: "HUD/PcOptionsPanel/%s#Slider" % n
            for n in ("Sensitivity", "FieldOfView", "Brightness", "RenderScale", "Effects", "Master")}
    refs.update({n: "HUD/PcOptionsPanel/%s#Button" % n for n in ("InvertY", "Fullscreen", "MouseCapture")})
    refs.update({"Key" + k: "HUD/PcOptionsPanel/Key%s#Button" % k for k in keys})
    if quit:
        refs["Quit"] = quit
    game.c("PcOptions", mixer="Game#AudioMixer", Panel="HUD/PcOptionsPanel", BackPanel=back_panel, **refs)
    return p


def caught_screen(hud):
    """The screen a monster's catch shows; its buttons use the pause menu's handlers."""
    c = hud.root.add(O("Caught", active=False))
    backdrop(c, (1920, 1080), (0.25, 0.0, 0.0))
    panel_text(c, "Title", "It caught you.", (960, 700), font=64, size=(1200, 100))
    panel_button(c, "TryAgain", "Try again", (960, 500), "Game", "Pause", "OnButtonPressTry")
    panel_button(c, "MainMenu", "Main menu", (960, 380), "Game", "Pause", "OnButtonPressMainMenu")
    return c.path


def title_card(hud, title, goal, seconds=4.5):
    """The level's name and a line on what to look for, shown as the level starts."""
    card = hud.root.add(O("Title", active=False))
    card.add(O("Name", pos=(960, 660, 0))).c("Text", text=title, fontSize=72, size=[1400, 100],
                                             color=[0.95, 0.88, 0.75])
    card.add(O("Goal", pos=(960, 585, 0))).c("Text", text=goal, fontSize=36, size=[1400, 60],
                                             color=[0.85, 0.8, 0.72])
    o = hud.root.add(O("TitleCard"))
    o.c("Animator", triggers={"Title": {"show": card.path, "seconds": seconds}})
    o.c("LevelTitle", Texts=o.ref("Animator"))
    return card.path


# --- Sounds: one shared source per sound, under "Sounds" ---

def sound(sc, name):
    """The scene's audio source that plays sounds/NAME.wav; made on first use."""
    if not hasattr(sc, "_sounds"):
        sc._sounds = sc.add(O("Sounds"))
        sc._made = set()
    if name not in sc._made:
        sc._made.add(name)
        sc._sounds.add(O(name)).c("AudioSource", clip="sounds/%s.wav" % name)
    return "Sounds/%s#AudioSource" % name


def wav(name):
    return "sounds/%s.wav" % name


# --- Furniture ---

DRAWER_HANDLERS = ["OnButtonPress", "OnButtonPress2", "OnButtonPress3", "OnButtonPres4s", "OnButtonPress5",
                   "OnButtonPress6", "OnButtonPress7", "OnButtonPress8", "OnButtonPress9", "OnButtonPress10"]
CUBE = ("Cube.001|Open", "Cube.001|Close")
SPHERE = ("Icosphere|AClose", "Icosphere|BOpen")


def suffix(k):
    return "" if k == 1 else str(k)


def cabinet(sc, hud, parent, name, pos, yaw, n, label="Drawer", key_drawer=None, key_handler="OnButtonPressKey",
            key_icon=None, color=WOOD, width=1.0):
    """A chest of n drawers (DrawerAnimN) whose front faces local -Z. Drawers stack in one column
    (up to five) or two. The trigger holder is the cabinet itself; a key, if any, lies in the front
    half of drawer key_drawer, hidden by the body until that drawer is open."""
    kind = "DrawerAnim%d" % n
    opened, closed = SPHERE if n in (2, 8) else CUBE
    cab = parent.add(O(name, pos=pos, rot=(0, yaw, 0)))
    cols = 1 if n <= 5 else 2
    rows = n // cols
    dh = 0.22
    dw = width / cols
    height = 0.1 + rows * dh + 0.05
    cab.c("BoxCollider", size=[width + 1.6, 2.4, 2.4], center=[0, 1.2, -1.0], isTrigger=True)
    cab.c("AudioSource", clip=wav("drawer_open"))
    block(cab, "Body", (0, height / 2, 0.26), (width + 0.04, height, 0.5), color)
    fields = {"Controller": cab.ref("AudioSource"), "Close": wav("drawer_close")}
    for k in range(1, n + 1):
        col = (k - 1) // rows
        row = (k - 1) % rows
        x = (col - (cols - 1) / 2) * dw
        y = 0.1 + row * dh + dh / 2
        d = cab.add(O("Drawer" + suffix(k), pos=(x, y, 0), tag="Drawer" + suffix(k)))
        # The collider is a little lower than the front, so a ray over an open drawer reaches its tray.
        d.c("BoxCollider", size=[dw - 0.06, dh - 0.08, 0.06])
        d.c("Animation", clips={opened: clip([key(0, pos=(x, y, 0)), key(0.5, pos=(x, y, -0.4))]),
                                closed: clip([key(0, pos=(x, y, -0.4)), key(0.5, pos=(x, y, 0))])})
        block(d, "Front", (0, 0, 0), (dw - 0.06, dh - 0.03, 0.05), DARKWOOD, solid=False)
        block(d, "Tray", (0, -dh / 2 + 0.03, 0.25), (dw - 0.1, 0.02, 0.44), DARKWOOD, solid=False)
        fields["Canvas" + suffix(k)] = hud.prompt("%s%d" % (name, k), "%s %d" % (label, k), cab.path, kind,
                                                  DRAWER_HANDLERS[k - 1])
        fields["Drawer" + suffix(k)] = d.ref("Animation")
        if k == key_drawer:
            from props import key_item  # the kit builds on this module
            keyo = key_item(d, "Key", (0, -dh / 2 + 0.05, 0.3), yaw=15)
            fields["Key"] = keyo.path
    if key_drawer:
        fields["KeyCanvas"] = hud.prompt(name + "Key", "Take the key", cab.path, kind, key_handler, slot=1)
        fields["Image"] = key_icon
        fields["Pick"] = sound(sc, "key")
    cab.c(kind, **fields)
    return cab


PICKUPS = {
    # kind: (item field, sound field, icon field, handler, hint field)
    "AtticStick": ("Stick", "Pick", "Image", "OnButtonPress", "Controller"),
    "BoltCutter": ("Bolt", "Audio", "Image", "OnButtonPress", None),
    "Screwdriver": ("Screwdrivers", "Audio", "Image", "OnButtonPressUp", None),
    "Ducttape": ("Duct", "Audio", "Image", "OnButtonPressUp", None),
    "TakeBody": ("Paint", "Audio", "Image", "OnButtonPress", None),
    "TakeFetus": ("Paint", "Audio", "Image", "OnButtonPress", None),
    "TakeKey": ("Key", "Audio", "Image", "OnButtonPressBedroom", None),
    "TakePaint": ("Paint", "Audio", "Image", "OnButtonPress", "Texts"),
    "TakePump": ("Pump", "Audio", "Image", "OnButtonPress", None),
    "TakeShovel": ("Stick", "Pick", "Image", "OnButtonPress", None),
    "WheelPick": ("Wheel", "Audio", "Gear", "OnButtonPress", None),
    "TakeAxe": ("Axe", "Pick", "Image", "OnButtonPress", None),
}


ARM = 1.6  # how far around an item its volume reaches: a player this near who sees it gets the prompt


def arm_reach(parent, item, center, size):
    """The holder volume (center, size in the parent's frame) grown to cover every spot within
    arm's length of the item; walls still stop the look-at ray, so nothing shows through them."""
    p, o = [0.0, 0.0, 0.0], item
    while o is not None and o is not parent:
        if o.pos is not None:
            p = [p[i] + o.pos[i] for i in range(3)]
        o = o.parent
    lo = [min(center[i] - size[i] / 2, p[i] - ARM) for i in (0, 2)]
    hi = [max(center[i] + size[i] / 2, p[i] + ARM) for i in (0, 2)]
    return ((lo[0] + hi[0]) / 2, center[1], (lo[1] + hi[1]) / 2), (hi[0] - lo[0], size[1], hi[1] - lo[1])


def pickup(sc, hud, parent, kind, name, item, holder_center, holder_size, label, icon, tag="Key", hint=None,
           handler=None, holder_active=True, **extra):
    """An item lying in the house (`item` an object already made, carrying `tag`) and the trigger
    holder of its pickup kind around it."""
    item_f, sound_f, icon_f, default_handler, hint_f = PICKUPS[kind]
    holder_center, holder_size = arm_reach(parent, item, holder_center, holder_size)
    h = trigger(parent, name, holder_center, holder_size, active=holder_active)
    fields = {item_f: item.path, "Canvas": hud.prompt(name, label, h.path, kind, handler or default_handler),
              icon_f: icon, sound_f: sound(sc, "pick")}
    if hint_f:
        fields[hint_f] = hint
    fields.update(extra)
    h.c(kind, **fields)
    return h


def door(sc, hud, parent, kind, name, hinge, yaw, holder_center, holder_size, label="Open", width=1.2,
         color=DARKWOOD, swing=-100, holder_active=True, handler="OnButtonPress", **fields):
    """A door rig and, apart from it, the trigger holder that carries its door kind."""
    rig = door_leaf(parent, name, hinge, yaw, width=width, color=color, swing=swing)
    h = trigger(parent, name + "Trigger", holder_center, holder_size, active=holder_active)
    f = {"Usa": rig.ref("Animation"), "Button": hud.prompt(name, label, h.path, kind, handler),
         "Audio": rig.ref("AudioSource")}
    f.update(fields)
    h.c(kind, **f)
    return rig, h
