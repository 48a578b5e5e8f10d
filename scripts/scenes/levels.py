"""The house, level by level: rooms, furniture, puzzles, threats, and the walkthrough of each.

Coordinates: metres, +X east, +Z north, +Y up; yaw 0 faces north, 90 faces east. Every level
starts from its own spawn point, so the level select and "try again" work from any of them.
Walkthrough lines starting with "@shot" mark where the whole-game run takes its screenshot.
"""
import math

from house import (O, Scene, Hud, block, group, light, trigger, room, wall_x, wall_z, door_leaf, door, pickup,
                   cabinet, sound, wav, clip, key, mesh, gameplay, caught_screen, panel_button, panel_text,
                   backdrop, r3, suffix,
                   WALL, WALL2, FLOOR, TILE, STONE, CEIL, WOOD, DARKWOOD, METAL, RUST, BRASS, RED, GRASS, EARTH,
                   CLOTH, WHITE, GLOW)

# The whole-game script's opening (main menu → new game) and close (back at the main menu).
MENU_START = [
    "load 0",
    "expect active HUD/Menu/NewGame",
    "expect inactive HUD/Menu/Continue",
    "press HUD/Menu/NewGame",
    "expect pref Level 1",
    "expect clip HUD/Menu/Wheel Scene",
    "wait 2.1",
]
MENU_END = [
    "expect scene 0",
    "frames 2",
    "expect inactive HUD/Menu/NewGame",
    "expect active HUD/Menu/Continue",
    "expect pref Level 11",
    "expect timescale 1",
]


# --------------------------------------------------------------------------------------------
# 0: the main menu
# --------------------------------------------------------------------------------------------

def main_menu():
    sc = Scene(0, "00_main_menu.json", "Main menu")
    sc.summary = "new game or continue, options and controls, the level select"
    cam = sc.add(O("Camera", pos=(0, 1.7, -9), rot=(-6, 0, 0)))
    cam.c("Camera", isMain=True, farClip=60, fieldOfView=55)
    view = sc.add(O("House"))
    block(view, "Ground", (0, -0.1, 6), (60, 0.2, 40), GRASS)
    block(view, "Front", (0, 3.5, 6), (12, 7, 6), WALL2)
    block(view, "Roof", (0, 7.6, 6), (13, 1.2, 7), DARKWOOD)
    block(view, "Tower", (4.5, 6, 5), (2.5, 12, 2.5), WALL2)
    block(view, "DoorWay", (0, 1.2, 2.95), (1.4, 2.4, 0.1), (0.05, 0.04, 0.03), solid=False)
    for i, x in enumerate((-4, -2, 2)):
        block(view, "Window%d" % i, (x, 4.5, 2.95), (0.9, 1.3, 0.1), (0.6, 0.45, 0.2), solid=False)
    light(view, "Porch", (0, 3, 1.5), GLOW, 8, 1.2)
    light(view, "Moon", (-8, 14, -6), (0.5, 0.55, 0.8), 40, 0.7)

    game = sc.add(O("Game"))
    game.c("AudioMixer")
    game.c("AudioSource", clip=wav("menu"))
    game.c("MENU", Wheel="HUD/Menu/Wheel#Animation", Wheel2="HUD/Menu/Wheel2#Animation", Menu="HUD/Menu",
           Options="HUD/OptionsPanel", Controls="HUD/ControlsPanel", NewGame="HUD/Menu/NewGame",
           Continue="HUD/Menu/Continue", Audio="Game#AudioSource")
    game.c("Options", mixer="Game#AudioMixer", slider="HUD/OptionsPanel/Music#Slider",
           slider3="HUD/OptionsPanel/RenderDistance#Slider", Low="HUD/OptionsPanel/Low#Button",
           High="HUD/OptionsPanel/High#Button", OptionButton="HUD/OptionsPanel", PauseButton="HUD/Menu")
    sc.add(O("Music")).c("AudioSource", clip=wav("ambience"), loop=True, playOnStart=True, music=True, volume=0.5)

    hud = sc.add(O("HUD"))
    hud.c("Canvas")
    menu = hud.add(O("Menu"))
    panel_text(menu, "Title", "HOLLOW HOUSE", (960, 900), size=(1200, 120), font=96)
    panel_text(menu, "Tagline", "Find the way out before it finds you.", (960, 800), font=36)
    panel_button(menu, "NewGame", "New game", (960, 640), "Game", "MENU", "OnButtonPressNew")
    panel_button(menu, "Continue", "Continue", (960, 640), "Game", "MENU", "OnButtonPressNew")
    panel_button(menu, "OptionsButton", "Options", (960, 530), "Game", "MENU", "OnButtonPressOptions")
    panel_button(menu, "Restart", "Restart", (960, 420), "Game", "MENU", "OnButtonPressRestart")
    panel_text(menu, "SelectLabel", "Jump to a level", (960, 300), font=32)
    for i, (n, label) in enumerate([(8, "Gallery"), (9, "Garden"), (10, "Chapel"), (11, "The way out")]):
        panel_button(menu, "Level%d" % n, "%d  %s" % (n, label), (510 + 300 * i, 210), "Game", "MENU",
                     "OnButtonPressLoadScene%d" % n, size=(280, 80))
    for name, x in (("Wheel", 620), ("Wheel2", 1300)):
        w = menu.add(O(name, pos=(x, 585, 0)))
        w.c("Image", color=r3(RUST), size=[90, 90], label="*")
        w.c("Animation", clips={"Scene": clip([key(0, rot=(0, 0, 0)), key(1, rot=(0, 0, 180)),
                                               key(2, rot=(0, 0, 360))])})

    opts = hud.add(O("OptionsPanel", active=False))
    backdrop(opts, (900, 820))
    panel_text(opts, "Title", "Options", (960, 880))
    panel_text(opts, "MusicLabel", "Music volume", (960, 790), font=32)
    opts.add(O("Music", pos=(960, 730, 0))).c("Slider", min=0, max=1, value=1, size=[600, 50],
                                              onValueChanged=["Game", "Options", "SetLevel"])
    panel_text(opts, "RenderLabel", "Render distance", (960, 650), font=32)
    opts.add(O("RenderDistance", pos=(960, 590, 0))).c("Slider", min=10, max=1000, value=25, size=[600, 50],
                                                       onValueChanged=["Game", "Options", "SetRender"])
    panel_button(opts, "Low", "Low quality", (800, 480), "Game", "Options", "LowButton", size=(280, 90))
    panel_button(opts, "High", "High quality", (1120, 480), "Game", "Options", "HighButton", size=(280, 90))
    panel_button(opts, "Controls", "Controls", (960, 360), "Game", "MENU", "OnButtonPressControls")
    panel_button(opts, "Back", "Back", (960, 240), "Game", "MENU", "OnButtonPressBack")

    ctl = hud.add(O("ControlsPanel", active=False))
    backdrop(ctl, (1300, 760))
    panel_text(ctl, "Title", "Controls", (960, 860))
    for i, line in enumerate([
            "Left thumb: the stick walks. Right thumb: drag to look around.",
            "Run gives a short burst of speed. Crouch to fit through low gaps.",
            "Look at things up close: a button appears when you can use them.",
            "On a keyboard: W A S D walk, hold the right mouse button to look."]):
        panel_text(ctl, "Line%d" % i, line, (960, 740 - 90 * i), size=(1250, 60), font=32)
    panel_button(ctl, "Back", "Back", (960, 280), "Game", "MENU", "OnButtonPressControlsBack")
    return sc


# --------------------------------------------------------------------------------------------
# 1: the bedroom, the upstairs hall, the office and the attic
# --------------------------------------------------------------------------------------------

def level1():
    sc = Scene(1, "01_bedroom.json", "The bedroom")
    sc.summary = ("the key cabinet opens the bedroom; the fuse alert frees the attic pole; the office key "
                  "opens the office; the pole brings down the attic stairs; the axe ends the level")
    hud = gameplay(sc, spawn=(1.5, 0.9, 1.5), yaw=30)
    w = sc.add(O("House"))

    # Bedroom x 0..6, z 0..5; door east at z 2.5 into the hall.
    bed = room(w, "Bedroom", 0, 0, 6, 5, gaps={"e": [(2.5, 1.2, 2.2)]})
    block(bed, "Bed", (1.2, 0.3, 3.6), (1.6, 0.6, 2.2), CLOTH)
    block(bed, "Pillow", (1.2, 0.7, 4.4), (1.2, 0.2, 0.4), WHITE, solid=False)
    block(bed, "Nightstand", (2.5, 0.3, 4.6), (0.5, 0.6, 0.5), WOOD)
    icon_key = hud.icon("BedroomKey", "Bedroom key")
    cabinet(sc, hud, bed, "KeyCabinet", (4.5, 0, 4.6), 0, 5, key_drawer=3, key_icon=icon_key)
    door(sc, hud, bed, "LockBedroom", "Door", (6, 0, 1.9), -90, (5.2, 1.1, 2.5), (1.8, 2.2, 2.2),
         Controller=hud.hint("BedroomLocked", "Locked. The key must be in this room somewhere."),
         Image=icon_key, Locked=wav("locked"))

    # Hall x 6..16, z 1.5..3.5: the fuse alert, the closet with the attic pole, the nursery that
    # never opens, the table with the office key.
    hall = room(w, "Hall", 6, 1.5, 16, 3.5, walls="ns", wall=WALL2,
                gaps={"n": [(9, 1.0, 2.2)], "s": [(12, 1.2, 2.2)]})
    alert = trigger(hall, "FuseAlert", (7.3, 1.1, 2.5), (1.2, 2.2, 2.0))
    alert.c("FuseAlert", Texts=hud.hint("FuseBlown", "The lights die with a bang. A fuse has blown somewhere."))
    closet = room(hall, "Closet", 8, 3.5, 10, 5, walls="new", lamp=False)
    door(sc, hud, closet, "Door", "Door", (8.5, 0, 3.5), 0, (9, 1.1, 2.6), (1.8, 2.2, 1.6), width=1.0)
    pole = block(closet, "Pole", (9.4, 1.1, 4.6), (0.06, 2.0, 0.06), WOOD, tag="Stick", rot=(8, 0, 0))
    icon_pole = hud.icon("AtticPole", "Attic pole", WOOD)
    pickup(sc, hud, closet, "AtticStick", "PoleSpot", pole, (9, 1.1, 4.3), (1.9, 2.2, 1.4), "Take the pole",
           icon_pole, hint=hud.hint("PoleStuck", "It is caught fast in the dark. Not yet."))
    door(sc, hud, hall, "DoorLock", "NurseryDoor", (11.4, 0, 1.5), 0, (12, 1.1, 2.5), (1.8, 2.2, 1.8),
         color=(0.35, 0.3, 0.3), Controller=hud.hint("NurseryJammed", "It won't budge. Something heavy is behind it."))
    block(hall, "Table", (14.5, 0.4, 3.1), (1.0, 0.8, 0.5), WOOD)
    office_key = block(hall, "OfficeKey", (14.5, 0.83, 3.1), (0.16, 0.04, 0.08), BRASS, tag="Key")
    icon_office = hud.icon("OfficeKey", "Office key")
    pickup(sc, hud, hall, "TakeKey", "OfficeKeySpot", office_key, (14.5, 1.1, 2.6), (1.8, 2.2, 1.8),
           "Take the key", icon_office)
    door(sc, hud, hall, "LockOffice", "OfficeDoor", (16, 0, 1.9), -90, (15.1, 1.1, 2.5), (1.6, 2.2, 1.8),
         Controller=hud.hint("OfficeLocked", "The office is locked. Didn't you see a key in the hall?"),
         Image=icon_office, Locked=wav("locked"),
         Texts=hud.hint("AtticNoise", "Did you hear that? Something is moving in the attic."))

    # Office x 16..23.5, z 0..5, with the attic hatch in its ceiling; the attic above, y 3.2.
    office = room(w, "Office", 16, 0, 24.5, 5, h=3.2, ceiling=False, gaps={"w": [(2.5, 1.2, 2.2)]})
    block(office, "Desk", (20, 0.4, 4.4), (1.6, 0.8, 0.8), DARKWOOD)
    attic = room(w, "Attic", 12, 0, 24.5, 5, y=3.2, h=2.4, wall=(0.3, 0.26, 0.22), lamp_color=(0.6, 0.5, 0.4))
    # The attic floor over the office, with the hatch x 18..22.6, z 1.9..3.3 (over the hall the
    # hall's ceiling is the floor).
    fl = attic.children[0]
    attic.children.remove(fl)
    for nm, x0, x1, z0, z1 in (("FloorW", 12, 18, 0, 5), ("FloorE", 22.6, 24.5, 0, 5),
                               ("FloorS", 18, 22.6, 0, 1.9), ("FloorN", 18, 22.6, 3.3, 5)):
        block(attic, nm, ((x0 + x1) / 2, 3.1, (z0 + z1) / 2), (x1 - x0, 0.2, z1 - z0), FLOOR)
    run, rise = 4.5, 3.1
    ang = math.degrees(math.atan2(rise, run))
    length = math.hypot(run, rise)
    stairs = attic.add(O("AtticStairs", pos=(18.0, 3.1, 2.6)))
    stairs.c("Animation", clips={"Scene": clip([key(0, rot=(0, 0, 0)), key(1.2, rot=(0, 0, -ang))]),
                                 "Scene-Close": clip([key(0, rot=(0, 0, -ang)), key(1.0, rot=(0, 0, 0))])})
    # The foot runs on into the floor, so the first step up is the slope itself, not an edge.
    block(stairs, "Ramp", ((length + 0.7) / 2, 0, 0), (length + 0.7, 0.15, 1.3), WOOD, tag="Stairs")
    for i in range(1, 9):
        block(stairs, "Step%d" % i, (length * i / 9, 0.09, 0), (0.08, 0.03, 1.2), DARKWOOD, solid=False)
    hook = block(attic, "PoleInHatch", (22.3, 2.4, 2.6), (0.06, 1.4, 0.06), WOOD, solid=False, active=False)
    st = trigger(office, "HatchSpot", (20.5, 1.4, 2.6), (6.0, 2.8, 4.6))
    st.c("Stairs", Button=hud.prompt("Hatch", "Use the hatch", st.path, "Stairs", "OnButtonPress"),
         Stair=stairs.ref("Animation"), Stick=hook.path,
         Controller=hud.hint("HatchHigh", "The hatch is out of reach. You need something long."),
         Image=icon_pole, Audio=sound(sc, "stairs"))
    axe = block(attic, "Axe", (13.0, 3.75, 2.5), (0.7, 0.08, 0.12), RUST, tag="Stick")
    block(attic, "ChoppingBlock", (13.0, 3.45, 2.5), (0.6, 0.5, 0.6), DARKWOOD)
    icon_axe = hud.icon("Axe", "Axe", RUST)
    axe_spot = pickup(sc, hud, attic, "TakeAxe", "AxeSpot", axe, (14.0, 4.3, 2.5), (3.6, 2.2, 4.0), "Take the axe",
                      icon_axe, holder_active=False, Transition="HUD/Fade#Animator")
    retract = trigger(attic, "HatchTop", (19.5, 3.6, 2.6), (6.6, 4.0, 3.2))
    retract.c("StairRetract", Stairs=stairs.ref("Animation"), Controller=axe_spot.path)
    trigger(attic, "StairsTop", (17.4, 4.2, 2.6), (1.2, 2.0, 2.0)).c("StairsSet")

    sc.walk("""
expect pref Level 1
expect flag KeyBedroom false
expect inactive HUD/Prompts/KeyCabinet3
# The five-drawer cabinet: drawer 3 holds the bedroom key.
teleport 4.5 0.9 3.0
look_at House/Bedroom/KeyCabinet/Drawer3
frames 3
expect active HUD/Prompts/KeyCabinet3
expect inactive HUD/Prompts/KeyCabinet2
press HUD/Prompts/KeyCabinet3
expect sound sounds/drawer_open.wav
expect clip House/Bedroom/KeyCabinet/Drawer3 Cube.001|Open
expect field House/Bedroom/KeyCabinet#DrawerAnim5.isOpen3 true
wait 0.6
look_at House/Bedroom/KeyCabinet/Drawer3/Key
frames 3
expect active HUD/Prompts/KeyCabinetKey
press HUD/Prompts/KeyCabinetKey
expect flag KeyBedroom true
expect dead House/Bedroom/KeyCabinet/Drawer3/Key
expect active HUD/Icons/BedroomKey
@shot
# The bedroom door takes the key.
teleport 5.0 0.9 2.5
look_at House/Bedroom/Door/Leaf
frames 3
expect active HUD/Prompts/Door
press HUD/Prompts/Door
expect clip House/Bedroom/Door Scene
expect flag KeyBedroom false
expect dead HUD/Icons/BedroomKey
expect dead House/Bedroom/DoorTrigger
wait 1.2
# Into the hall: the fuse blows and the pole can be freed.
expect flag AtticStickReady false
look 90 0
walk 0 1 1.0
frames 3
expect flag AtticStickReady true
expect dead House/Hall/FuseAlert
expect trigger HUD/Hints/FuseBlown Text
# The closet door, then the pole.
teleport 9 0.9 2.4
look_at House/Hall/Closet/Door/Leaf
frames 3
press HUD/Prompts/Door2
expect clip House/Hall/Closet/Door Scene
wait 1.1
teleport 9 0.9 3.7
look_at House/Hall/Closet/Pole
frames 3
expect active HUD/Prompts/PoleSpot
press HUD/Prompts/PoleSpot
expect flag AtticStick true
expect active HUD/Icons/AtticPole
expect dead House/Hall/Closet/Pole
# The nursery never opens.
teleport 12 0.9 2.6
look_at House/Hall/NurseryDoor/Leaf
frames 3
press HUD/Prompts/NurseryDoor
expect clip House/Hall/NurseryDoor Scene-Locked
expect trigger HUD/Hints/NurseryJammed Text
# The office key on the hall table, then the office door and its message.
teleport 14.5 0.9 2.2
look_at House/Hall/OfficeKey
frames 3
press HUD/Prompts/OfficeKeySpot
expect flag KeyOffice true
expect active HUD/Icons/OfficeKey
teleport 15.0 0.9 2.5
look_at House/Hall/OfficeDoor/Leaf
frames 3
press HUD/Prompts/OfficeDoor
expect clip House/Hall/OfficeDoor Scene
expect flag KeyOffice false
expect inactive HUD/Icons/OfficeKey
wait 1.2
expect trigger HUD/Hints/AtticNoise Text
expect dead House/Hall/OfficeDoorTrigger
# The hatch: the pole goes in, then the stairs come down.
teleport 19.5 0.9 2.6
look_at House/Attic/AtticStairs/Ramp
frames 3
expect active HUD/Prompts/Hatch
press HUD/Prompts/Hatch
expect active House/Attic/PoleInHatch
expect dead HUD/Icons/AtticPole
press HUD/Prompts/Hatch
expect sound sounds/stairs.wav
expect clip House/Attic/AtticStairs Scene
wait 1.5
# Climb, and the stairs pull up behind.
teleport 23.0 0.9 2.6
look -90 0
walk 0 1 2.6
expect flag Stairs true
walk 0 1 1.0
frames 3
expect flag Stairs false
expect clip House/Attic/AtticStairs Scene-Close
expect active House/Attic/AxeSpot
# The axe.
teleport 14.3 4.1 2.5
look_at House/Attic/Axe
frames 3
expect active HUD/Prompts/AxeSpot
press HUD/Prompts/AxeSpot
expect active HUD/Fade
expect active HUD/Icons/Axe
expect inactive House/Attic/Axe
wait 2.1
expect trigger HUD/Fade Start
wait 2.1
expect scene 2
""")
    return sc


def build():
    return [main_menu(), level1()]
