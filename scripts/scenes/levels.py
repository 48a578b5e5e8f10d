"""The house, level by level: rooms, furniture, puzzles, threats, and the walkthrough of each.

Coordinates: metres, +X east, +Z north, +Y up; yaw 0 faces north, 90 faces east. Every level
starts from its own spawn point, so the level select and "try again" work from any of them.
Walkthrough lines starting with "@shot" mark where the whole-game run takes its screenshot.
"""
import math

import props as P
from house import (T, O, Scene, Hud, block, group, light, trigger, room, wall_x, wall_z, door_leaf, door, pickup,
                   cabinet, sound, wav, clip, key, mesh, gameplay, caught_screen, title_card, panel_button, panel_text,
                   pc_options, MIXER,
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
    game.c("AudioMixer", parameters=MIXER)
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
    panel_button(menu, "Quit", "Quit", (960, 90), "Game", "PcOptions", "QuitButton")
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
    panel_button(opts, "Controls", "Controls", (770, 360), "Game", "MENU", "OnButtonPressControls", size=(360, 90))
    panel_button(opts, "More", "More options", (1150, 360), "Game", "PcOptions", "OpenButton", size=(360, 90))
    panel_button(opts, "Back", "Back", (960, 240), "Game", "MENU", "OnButtonPressBack")
    pc_options(game, hud, "HUD/OptionsPanel", quit="HUD/Menu/Quit")

    ctl = hud.add(O("ControlsPanel", active=False))
    backdrop(ctl, (1300, 760))
    panel_text(ctl, "Title", "Controls", (960, 860))
    for i, line in enumerate([
            "Left thumb: the stick walks. Right thumb: drag to look around.",
            "Run gives a short burst of speed. Crouch to fit through low gaps.",
            "Look at things up close: a button appears when you can use them.",
            "Keyboard: W A S D walk, the mouse looks, F or a click uses, Shift runs, C crouches.",
            "L or Light: the flashlight. Esc pauses and steps back. More options changes the keys.",
            "Gamepad: left stick walks, right stick looks, A uses, X runs, B crouches."]):
        panel_text(ctl, "Line%d" % i, line, (960, 765 - 77 * i), size=(1250, 60), font=32)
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
    title_card(hud, sc.title, "Find a way out of the bedroom.")
    w = sc.add(O("House"))

    # Bedroom x 0..6, z 0..5; door east at z 2.5 into the hall.
    bed = room(w, "Bedroom", 0, 0, 6, 5, gaps={"e": [(2.5, 1.2, 2.2)]}, lamp=False)
    # The lamps on the blown fuse's circuit: they die when the message says so.
    mains = group(w, "Mains")
    for nm, x, rng in (("BedroomLamp", 3, 6.5), ("HallLamp", 11, 9)):
        # The shade stays on its cord; the bulb and its light are on the circuit.
        P.part(w, nm + "Shade", (x, 2.72, 2.5), (0.34, 0.08, 0.34), (0.25, 0.22, 0.18), "metal", 0.5, prim="cylinder")
        P.part(w, nm + "Cord", (x, 2.88, 2.5), (0.01, 0.12, 0.01), (0.1, 0.1, 0.1), prim="cylinder")
        P.part(mains, nm + "Bulb", (x, 2.6, 2.5), (0.1, 0.1, 0.1), GLOW, prim="sphere", emissive=True)
        light(mains, nm, (x, 2.5, 2.5), GLOW, rng, 0.8)
    P.bed(bed, "Bed", (1.2, 0, 3.55), blanket=(0.35, 0.3, 0.45))
    P.table(bed, "Nightstand", (2.45, 0, 4.55), size=(0.5, 0.6, 0.45), color=DARKWOOD)
    P.candle(bed, "Candle", (2.45, 0.6, 4.55))
    P.wardrobe(bed, "Wardrobe", (0.4, 0, 0.95), yaw=-90)
    P.window(bed, "Window", (3.0, 1.6, 0.1), yaw=180)
    P.rug(bed, "Rug", (3.3, 0, 2.3), (2.2, 1.5), (0.35, 0.12, 0.12))
    P.picture(bed, "Portrait", (1.2, 1.75, 4.9), size=(0.6, 0.75), color=(0.3, 0.25, 0.22))
    P.chair(bed, "Chair", (5.1, 0, 0.7), yaw=200)
    icon_key = hud.icon("BedroomKey", "Bedroom key")
    cabinet(sc, hud, bed, "KeyCabinet", (4.5, 0, 4.39), 0, 5, key_drawer=3, key_icon=icon_key)
    # It swings out into the hall, flat along the hall's south side: inwards it could box a player
    # in against the wardrobe corner.
    door(sc, hud, bed, "LockBedroom", "Door", (6, 0, 1.9), -90, (5.2, 1.1, 2.5), (1.8, 2.2, 2.2), swing=90,
         Controller=hud.hint("BedroomLocked", "Locked. The key must be in this room somewhere."),
         Image=icon_key, Locked=wav("locked"))

    # Hall x 6..16, z 1.5..3.5: the fuse alert, the closet with the attic pole, the nursery that
    # never opens, the table with the office key.
    hall = room(w, "Hall", 6, 1.5, 16, 3.5, walls="ns", wall=WALL2, lamp=False,
                gaps={"n": [(9, 1.0, 2.2)], "s": [(12, 1.2, 2.2)]})
    # Past the open bedroom door's leaf, so only the player walking in sets it off.
    alert = trigger(hall, "FuseAlert", (7.9, 1.1, 2.5), (1.2, 2.2, 2.0))
    blown = hud.hint("FuseBlown", "The lights die with a bang. A fuse has blown somewhere.")
    alert.c("FuseAlert", Texts=blown)
    events = group(w, "Events")
    events.add(O("Blackout")).c("MessageEvent", Message=blown, LightsOut=mains.path, Sound=sound(sc, "bang"))
    closet = room(hall, "Closet", 8, 3.5, 10, 5, walls="new", lamp=False)
    door(sc, hud, closet, "Door", "Door", (8.5, 0, 3.5), 0, (9, 1.1, 2.6), (1.8, 2.2, 1.6), width=1.0)
    pole = P.pole(closet, "Pole", (9.4, 1.1, 4.6), rot=(8, 0, 0))
    icon_pole = hud.icon("AtticPole", "Attic pole", WOOD)
    pickup(sc, hud, closet, "AtticStick", "PoleSpot", pole, (9, 1.1, 4.3), (1.9, 2.2, 1.4), "Take the pole",
           icon_pole, hint=hud.hint("PoleStuck", "It is caught fast in the dark. Not yet."))
    door(sc, hud, hall, "DoorLock", "NurseryDoor", (11.4, 0, 1.5), 0, (12, 1.1, 2.5), (1.8, 2.2, 1.8),
         color=(0.35, 0.3, 0.3), Controller=hud.hint("NurseryJammed", "It won't budge. Something heavy is behind it."))
    P.table(hall, "Table", (14.5, 0, 3.1), size=(1.0, 0.8, 0.5))
    office_key = P.key_item(hall, "OfficeKey", (14.5, 0.81, 3.0), yaw=20)
    P.rug(hall, "Runner", (10.0, 0, 2.5), (6.4, 0.8), (0.25, 0.1, 0.08))
    P.picture(hall, "Picture1", (7.3, 1.6, 3.4), size=(0.5, 0.65), color=(0.25, 0.3, 0.28))
    P.picture(hall, "Picture2", (11.6, 1.6, 3.4), size=(0.9, 0.6), color=(0.3, 0.22, 0.2))
    P.picture(hall, "Picture3", (14.0, 1.7, 1.6), yaw=180, size=(0.5, 0.5), color=(0.2, 0.2, 0.25))
    icon_office = hud.icon("OfficeKey", "Office key")
    pickup(sc, hud, hall, "TakeKey", "OfficeKeySpot", office_key, (14.5, 1.1, 2.6), (1.8, 2.2, 1.8),
           "Take the key", icon_office)
    door(sc, hud, hall, "LockOffice", "OfficeDoor", (16, 0, 1.9), -90, (15.1, 1.1, 2.5), (1.6, 2.2, 1.8),
         Controller=hud.hint("OfficeLocked", "The office is locked. Didn't you see a key in the hall?"),
         Image=icon_office, Locked=wav("locked"),
         Texts=hud.hint("AtticNoise", "Did you hear that? Something is moving in the attic."))

    # Office x 16..23.5, z 0..5, with the attic hatch in its ceiling; the attic above, y 3.2.
    office = room(w, "Office", 16, 0, 24.5, 5, h=3.0, ceiling=False, gaps={"w": [(2.5, 1.2, 2.2)]})
    # East of x 12 the attic floor is the hall's ceiling: one slab there, not two on one plane.
    hc = hall.children[1]
    hc.pos = (9.05, 3.1, 2.5)
    hc.scale = (5.9, 0.2, 2.2)
    P.table(office, "Desk", (20, 0, 4.4), size=(1.6, 0.8, 0.8), color=DARKWOOD)
    P.chair(office, "DeskChair", (20, 0, 3.65), yaw=180, color=DARKWOOD)
    P.shelf(office, "Books", (24.24, 0, 4.2), yaw=90, seed=7)
    P.shelf(office, "Books2", (17.0, 0, 4.74), seed=11)
    P.window(office, "Window", (21.5, 1.6, 0.1), yaw=180)
    P.rug(office, "Rug", (20.0, 0, 4.0), (2.4, 1.6), (0.15, 0.18, 0.3))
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
    # Hooked into the hatch's ring and leaning out of the stairs' way, where a player bumps into it.
    hook = P.pole(attic, "PoleInHatch", (22.75, 2.0, 3.45), rot=(-8, 0, 22), tag=None, active=False)
    st = trigger(office, "HatchSpot", (20.5, 1.4, 2.6), (6.0, 2.8, 4.6))
    st.c("Stairs", Button=hud.prompt("Hatch", "Use the hatch", st.path, "Stairs", "OnButtonPress"),
         Stair=stairs.ref("Animation"), Stick=hook.path,
         Controller=hud.hint("HatchHigh", "The hatch is out of reach. You need something long."),
         Image=icon_pole, Audio=sound(sc, "stairs"))
    noise = attic.add(O("Noise", pos=(14.5, 4.2, 2.5)))
    noise.c("AudioSource", clip=wav("attic"))
    events.add(O("AtticNoise")).c("MessageEvent", Message=hud.hint("AtticNoise", "Did you hear that? Something is moving in the attic."),
                                 Sound=noise.ref("AudioSource"))
    axe = P.axe(attic, "Axe", (13.0, 3.725, 2.5), yaw=-15)
    block(attic, "ChoppingBlock", (13.0, 3.45, 2.5), (0.6, 0.5, 0.6), DARKWOOD, prim="box", mat="wood", uv=0.3)
    for i, (x, z, sz) in enumerate(((12.45, 0.45, 0.7), (13.25, 0.4, 0.6), (12.5, 1.2, 0.5))):
        P.crate(attic, "Crate%d" % i, (x, 3.2, z), sz, yaw=7 * i)
    P.crate(attic, "Trunk", (13.3, 3.2, 4.5), 0.6, color=(0.3, 0.18, 0.1))
    sheet = P.piece(attic, "CoveredChair", (15.6, 3.2, 4.3), 25)
    P.part(sheet, "Sheet", (0, 0.5, 0), (0.8, 1.0, 0.8), WHITE, "fabric", 0.5)
    P.part(sheet, "SheetBack", (0, 1.15, 0.3), (0.8, 0.3, 0.2), WHITE, "fabric", 0.5)
    P.solid(sheet, (0, 0.6, 0.05), (0.8, 1.2, 0.9))
    P.window(attic, "GableWindow", (12.1, 4.4, 2.5), yaw=-90, size=(0.6, 0.6), curtains=None, light_range=5)
    icon_axe = hud.icon("Axe", "Axe", RUST)
    axe_spot = pickup(sc, hud, attic, "TakeAxe", "AxeSpot", axe, (14.0, 4.3, 2.5), (3.6, 2.2, 4.0), "Take the axe",
                      icon_axe, holder_active=False, Transition="HUD/Fade#Animator")
    retract = trigger(attic, "HatchTop", (19.5, 3.6, 2.6), (6.6, 4.0, 3.2))
    retract.c("StairRetract", Stairs=stairs.ref("Animation"), Controller=axe_spot.path)
    trigger(attic, "StairsTop", (17.4, 4.2, 2.6), (1.2, 2.0, 2.0)).c("StairsSet")

    sc.walk("""
expect pref Level 1
expect active HUD/Title
expect flag KeyBedroom false
expect inactive HUD/Prompts/KeyCabinet3
# The five-drawer cabinet: drawer 3 holds the bedroom key.
teleport 4.5 0.9 3.0
look_at House/Bedroom/KeyCabinet/Drawer3
wait 0.05
expect active HUD/Prompts/KeyCabinet3
expect inactive HUD/Prompts/KeyCabinet2
press HUD/Prompts/KeyCabinet3
expect sound sounds/drawer_open.wav
expect clip House/Bedroom/KeyCabinet/Drawer3 Cube.001|Open
expect field House/Bedroom/KeyCabinet#DrawerAnim5.isOpen3 true
wait 0.6
look_at House/Bedroom/KeyCabinet/Drawer3/Key
wait 0.05
expect active HUD/Prompts/KeyCabinetKey
press HUD/Prompts/KeyCabinetKey
expect flag KeyBedroom true
expect dead House/Bedroom/KeyCabinet/Drawer3/Key
expect active HUD/Icons/BedroomKey
@shot
# The bedroom door takes the key.
teleport 5.0 0.9 2.5
look_at House/Bedroom/Door/Leaf
wait 0.05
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
# A little further than before: the fuse alert waits past the door leaf that now swings into the hall.
walk 0 1 1.4
wait 0.05
expect sound sounds/bang.wav
expect flag AtticStickReady true
expect dead House/Hall/FuseAlert
expect trigger HUD/Hints/FuseBlown Text
expect inactive House/Mains
# The closet door, then the pole.
teleport 9 0.9 2.4
look_at House/Hall/Closet/Door/Leaf
wait 0.05
press HUD/Prompts/Door2
expect clip House/Hall/Closet/Door Scene
wait 1.1
teleport 9 0.9 3.7
look_at House/Hall/Closet/Pole
wait 0.05
expect active HUD/Prompts/PoleSpot
press HUD/Prompts/PoleSpot
expect flag AtticStick true
expect active HUD/Icons/AtticPole
expect dead House/Hall/Closet/Pole
# The nursery never opens.
teleport 12 0.9 2.6
look_at House/Hall/NurseryDoor/Leaf
wait 0.05
press HUD/Prompts/NurseryDoor
expect clip House/Hall/NurseryDoor Scene-Locked
expect trigger HUD/Hints/NurseryJammed Text
# The office key on the hall table, then the office door and its message.
teleport 14.5 0.9 2.2
look_at House/Hall/OfficeKey
wait 0.05
press HUD/Prompts/OfficeKeySpot
expect flag KeyOffice true
expect active HUD/Icons/OfficeKey
teleport 15.0 0.9 2.5
look_at House/Hall/OfficeDoor/Leaf
wait 0.05
press HUD/Prompts/OfficeDoor
expect clip House/Hall/OfficeDoor Scene
expect flag KeyOffice false
expect inactive HUD/Icons/OfficeKey
wait 1.2
expect sound sounds/attic.wav
expect trigger HUD/Hints/AtticNoise Text
expect dead House/Hall/OfficeDoorTrigger
# The hatch: the pole goes in, then the stairs come down.
teleport 19.5 0.9 2.6
look_at House/Attic/AtticStairs/Ramp
wait 0.05
expect active HUD/Prompts/Hatch
press HUD/Prompts/Hatch
expect active House/Attic/PoleInHatch
expect dead HUD/Icons/AtticPole
press HUD/Prompts/Hatch
expect sound sounds/stairs.wav
expect clip House/Attic/AtticStairs Scene
wait 1.5
# Climb, and the stairs pull up behind. 1.9 s up the stairs ends on the landing (x 17.3); the
# player no longer hangs on the lip at the top, so a longer walk would leave the hatch at once.
teleport 23.0 0.9 2.6
look -90 0
walk 0 1 1.9
expect flag Stairs true
expect position Player 17.3 4.11 2.6 0.1
walk 0 1 1.0
wait 0.05
expect flag Stairs false
expect clip House/Attic/AtticStairs Scene-Close
expect active House/Attic/AxeSpot
# The axe.
teleport 14.3 4.1 2.5
look_at House/Attic/Axe
wait 0.05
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




def hinge_south(x_wall, z_gap, width=1.2):
    """Hinge and yaw of a door in a wall along Z (at x_wall) whose leaf runs north from the hinge."""
    return (x_wall, 0, z_gap - width / 2), -90


# --------------------------------------------------------------------------------------------
# 2: the dining room and the kitchen
# --------------------------------------------------------------------------------------------

def level2():
    sc = Scene(2, "02_kitchen.json", "The kitchen")
    sc.summary = ("the ghost clears the chairs from the kitchen door; the fuse in the microwave goes into "
                  "the fuse box, which raises the cellar shutter; the cellar door moves on")
    hud = gameplay(sc, spawn=(1.5, 0.9, 1.0), yaw=45)
    title_card(hud, sc.title, "Bring the power back and get down to the cellar.")
    w = sc.add(O("House"))
    din = room(w, "Dining", 0, 0, 8, 6, gaps={"e": [(3, 1.2, 2.2)]}, wall=(0.4, 0.33, 0.3), lamp=False)
    P.table(din, "Table", (3.5, 0, 3), size=(2.4, 0.78, 1.2), color=DARKWOOD, cloth=(0.7, 0.68, 0.6))
    for i, (x, z, yaw) in enumerate(((2.8, 3.95, 0), (4.2, 3.95, 0), (1.95, 3.0, -90))):
        P.chair(din, "Chair%d" % i, (x, 0, z), yaw=yaw, color=DARKWOOD)
    for i, x in enumerate((3.0, 4.0)):
        P.candle(din, "Candle%d" % i, (x, 0.786, 3.0), lit=(i == 0))
    P.hanging_lamp(din, "Chandelier", (3.5, 2.3, 3.0), GLOW, 7.5, 0.8, flicker=0.15, swing=0.05)
    P.window(din, "Window", (5.0, 1.6, 5.9))
    P.picture(din, "Picture", (0.1, 1.7, 3.0), yaw=-90, size=(0.9, 0.7), color=(0.25, 0.28, 0.2))
    P.shelf(din, "Plates", (0.26, 0, 1.3), yaw=-90, width=1.0, books=False, seed=2)
    P.rug(din, "Rug", (3.5, 0, 3.0), (3.4, 2.2), (0.3, 0.08, 0.06))
    # The chairs piled against the kitchen door: one collider bars it, the ghost takes it away.
    chairs = din.add(O("Chairs", pos=(7.6, 0.6, 3)))
    chairs.c("BoxCollider", size=[0.7, 1.2, 1.2])
    P.chair(chairs, "ChairA", (0, -0.6, -0.3), yaw=80, color=WOOD)
    P.chair(chairs, "ChairB", (0.05, -0.6, 0.32), yaw=-100, color=WOOD, fallen=True)
    ghost = din.add(O("Ghost", pos=(0.8, 1.5, 5.2), active=False))
    block(ghost, "Sheet", (0, 0, 0), (0.6, 1.6, 0.6), (0.8, 0.85, 0.9), solid=False, prim="capsule")
    din.add(O("GhostEnd", pos=(7.2, 1.5, 5.2)))
    gz = trigger(din, "GhostZone", (4, 1.1, 1.2), (3, 2.2, 2))
    gz.c("Ghost", ghost=ghost.path, target="House/Dining/GhostEnd", Trigger=chairs.path, speed=2.0)
    cabinet(sc, hud, din, "Dresser", (6.5, 0, 0.61), 180, 2, width=1.2)
    # A cookbook on the side table: it opens and that is all.
    P.table(din, "SideTable", (1.0, 0, 5.4), size=(0.8, 0.8, 0.6))
    book = din.add(O("Cookbook", pos=(0.85, 0.83, 5.3)))
    book.c("Animation", clips={"Scene": clip([key(0, rot=(0, 0, 0)), key(0.6, rot=(0, 0, -170))])})
    book.c("AudioSource", clip=wav("drawer_open"))
    block(book, "Cover", (0.15, 0, 0), (0.3, 0.04, 0.4), RED, tag="Book")
    bt = trigger(din, "CookbookSpot", (1.2, 1.1, 4.6), (2.0, 2.2, 2.2))
    bt.c("Book", Usa=book.ref("Animation"), Button=hud.prompt("Cookbook", "Open the book", bt.path, "Book",
                                                               "OnButtonPress"), Audio=book.ref("AudioSource"))

    kit = room(w, "Kitchen", 8, 0, 14, 6, walls="nse", gaps={"n": [(11, 1.2, 2.2)]}, wall=TILE, floor=TILE,
               mats=("tiles", "tiles", "plaster"), lamp=False)
    block(kit, "Counter", (13.4, 0.45, 2), (1.0, 0.9, 3.6), WOOD, mat="wood", uv=0.6)
    block(kit, "Stove", (13.5, 0.45, 4.75), (0.8, 0.9, 0.7), (0.2, 0.2, 0.22), mat="metal", uv=0.5)
    for i, z in enumerate((4.55, 4.95)):
        P.part(kit, "Ring%d" % i, (13.45, 0.905, z), (0.22, 0.005, 0.22), (0.05, 0.05, 0.05), prim="cylinder")
    block(kit, "Sink", (8.75, 0.45, 4.9), (0.9, 0.9, 1.4), WHITE, mat="tiles", uv=0.3)
    P.table(kit, "KitchenTable", (10.6, 0, 2.9), size=(1.0, 0.78, 0.7))
    P.chair(kit, "KitchenChair", (10.6, 0, 3.55), color=WOOD)
    P.hanging_lamp(kit, "Bulb", (11.0, 2.4, 2.5), (0.9, 0.9, 0.8), 7, 0.7, flicker=0.45)
    # The microwave on the counter faces west; the fuse lies inside.
    mw = kit.add(O("Microwave", pos=(13.4, 0.9, 1.0)))
    block(mw, "Back", (0.25, 0.2, 0), (0.05, 0.4, 0.56), METAL)
    block(mw, "Top", (0, 0.42, 0), (0.55, 0.04, 0.6), METAL)
    block(mw, "SideS", (0, 0.2, -0.3), (0.55, 0.4, 0.04), METAL)
    block(mw, "SideN", (0, 0.2, 0.3), (0.55, 0.4, 0.04), METAL)
    mdoor = mw.add(O("Hatch", pos=(-0.28, 0, -0.3), rot=(0, -90, 0)))
    mdoor.c("Animation", clips={"Scene": clip([key(0, rot=(0, -90, 0)), key(0.6, rot=(0, -180, 0))])})
    mdoor.c("AudioSource", clip=wav("drawer_open"))
    block(mdoor, "Glass", (0.3, 0.2, 0), (0.58, 0.38, 0.03), (0.1, 0.1, 0.1), tag="Microwave")
    mt = trigger(kit, "MicrowaveSpot", (12.6, 1.1, 1.0), (1.8, 2.2, 1.6))
    mt.c("Microwave", Usa=mdoor.ref("Animation"),
         Button=hud.prompt("Microwave", "Open the microwave", mt.path, "Microwave", "OnButtonPress"),
         Audio=mdoor.ref("AudioSource"))
    fuse = block(kit, "Fuse", (13.45, 0.97, 1.0), (0.2, 0.1, 0.1), (0.9, 0.8, 0.3), tag="Fuses")
    icon_fuse = hud.icon("Fuse", "Fuse", (0.9, 0.8, 0.3))
    # The cellar shutter rolls up when the power comes back; the cellar door waits behind it.
    shutter = kit.add(O("Shutter", pos=(11, 1.1, 5.95)))
    shutter.c("Animation", clips={"Scene-Close": clip([key(0, pos=(11, 1.1, 5.95)), key(1.5, pos=(11, 3.2, 5.95))])})
    block(shutter, "Slats", (0, 0, 0), (1.3, 2.2, 0.08), METAL)
    cellar = room(w, "Stairwell", 10, 6, 12, 8, walls="new", lamp=False)
    crig, ctrig = door(sc, hud, cellar, "TeleportDoor", "CellarDoor", (10.4, 0, 7.9), 0, (11, 1.1, 6.6),
                       (1.6, 2.2, 1.2), holder_active=False, label="Go down", color=(0.2, 0.15, 0.1))
    box = block(kit, "FuseBox", (9.5, 1.5, 0.15), (0.5, 0.6, 0.1), (0.3, 0.3, 0.32), tag="Fuses")
    in_box = block(kit, "FuseInBox", (9.5, 1.5, 0.22), (0.2, 0.1, 0.05), (0.9, 0.8, 0.3), solid=False, active=False)
    common = dict(DoorOffice=shutter.ref("Animation"),
                  Controller=hud.hint("FuseBoxEmpty", "The fuse box is empty. There must be a spare fuse somewhere."),
                  Teleporter=ctrig.path, Audio=sound(sc, "fuse"), Image=icon_fuse, Shut=wav("shut"),
                  Texts=hud.hint("PowerBack", "The power is back. Something rattles by the cellar."))
    ft = trigger(kit, "FuseSpot", (12.6, 1.1, 1.0), (1.8, 2.2, 1.6))
    ft.c("Fuses", Fuse=fuse.path, Canvas=hud.prompt("TakeFuse", "Take the fuse", ft.path, "Fuses", "OnButtonPressUp",
                                                    slot=1), **common)
    bx = trigger(kit, "FuseBoxSpot", (9.5, 1.1, 1.0), (1.8, 2.2, 1.8))
    bx.c("Fuses", Fuse=in_box.path, Canvas=hud.prompt("FuseBox", "Use the fuse box", bx.path, "Fuses",
                                                      "OnButtonPressDown"), **common)

    sc.walk("""
expect pref Level 2
expect active HUD/Title
# The ghost crosses the dining room and the chairs go.
teleport 4 0.9 1.2
wait 0.04
expect active House/Dining/Ghost
wait 3.3
expect inactive House/Dining/Ghost
wait 3.1
expect dead House/Dining/Chairs
# The dresser and the cookbook.
teleport 6.5 0.9 1.5
look_at House/Dining/Dresser/Drawer2
wait 0.05
press HUD/Prompts/Dresser2
expect clip House/Dining/Dresser/Drawer2 Icosphere|AClose
teleport 1.3 0.9 4.2
look_at House/Dining/Cookbook/Cover
wait 0.05
press HUD/Prompts/Cookbook
expect clip House/Dining/Cookbook Scene
# The fuse box without a fuse.
teleport 9.5 0.9 1.2
look_at House/Kitchen/FuseBox
wait 0.05
press HUD/Prompts/FuseBox
expect trigger HUD/Hints/FuseBoxEmpty Text
expect flag AtticStickReady true
# The microwave holds the fuse.
teleport 12.5 0.9 1.0
look_at House/Kitchen/Microwave/Hatch/Glass
wait 0.05
press HUD/Prompts/Microwave
expect clip House/Kitchen/Microwave/Hatch Scene
wait 0.8
look_at House/Kitchen/Fuse
wait 0.05
expect active HUD/Prompts/TakeFuse
press HUD/Prompts/TakeFuse
expect flag Fuse true
expect active HUD/Icons/Fuse
@shot
# Into the fuse box: the shutter goes up and the cellar door can be used.
teleport 9.5 0.9 1.2
look_at House/Kitchen/FuseBox
wait 0.05
press HUD/Prompts/FuseBox
expect clip House/Kitchen/Shutter Scene-Close
expect active House/Kitchen/FuseInBox
expect active House/Stairwell/CellarDoorTrigger
expect dead HUD/Icons/Fuse
wait 1.6
teleport 11 0.9 6.5
look_at House/Stairwell/CellarDoor/Leaf
wait 0.05
press HUD/Prompts/CellarDoor
frames 2
expect scene 3
""")
    return sc


# --------------------------------------------------------------------------------------------
# 3: the cellar and the boiler room
# --------------------------------------------------------------------------------------------

def level3():
    sc = Scene(3, "03_cellar.json", "The cellar")
    sc.summary = ("the five-drawer cabinet holds the basement key for the boiler room; duct tape on the "
                  "burst pipe stops the steam; the axe on the workbench ends the level")
    hud = gameplay(sc, spawn=(1.5, 0.9, 1.0), yaw=20)
    title_card(hud, sc.title, "Get into the boiler room.")
    w = sc.add(O("House"))
    cel = room(w, "Cellar", 0, 0, 8, 6, gaps={"e": [(3, 1.2, 2.2)]}, wall=STONE, floor=STONE, lamp=False,
               mats=("brick", "stone", "stone"))
    P.hanging_lamp(cel, "Bulb", (4.0, 2.4, 3.0), (0.7, 0.6, 0.45), 7.5, 0.8, flicker=0.3, swing=0.12)
    for i, (x, z) in enumerate(((0.45, 0.45), (0.45, 1.1), (1.1, 0.42))):
        P.barrel(cel, "Barrel%d" % i, (x, 0, z))
    P.shelf(cel, "Jars", (0.26, 0, 3.6), yaw=-90, width=1.4, books=False)
    for i, (x, z) in enumerate(((0.25, 3.2), (0.25, 3.5), (0.25, 3.9))):
        P.part(cel, "Jar%d" % i, (x, 1.0, z), (0.12, 0.09, 0.12), (0.5, 0.55, 0.35), prim="cylinder")
    for i, (x, z, sz) in enumerate(((7.45, 5.45, 0.7), (6.75, 5.5, 0.6), (7.45, 0.5, 0.6))):
        P.crate(cel, "Crate%d" % i, (x, 0, z), sz, yaw=5 * i)
    P.pipe(cel, "PipeN", (0.1, 2.7, 5.78), (7.9, 2.7, 5.78), 0.07)
    P.pipe(cel, "PipeS", (0.1, 2.55, 0.22), (7.9, 2.55, 0.22), 0.05, METAL)
    icon_key = hud.icon("BasementKey", "Basement key")
    cabinet(sc, hud, cel, "ToolCabinet", (4, 0, 5.39), 0, 5, key_drawer=2, key_icon=icon_key, color=RUST)
    door(sc, hud, cel, "LockBasement", "BoilerDoor", (8, 0, 2.4), -90, (7.2, 1.1, 3), (1.8, 2.2, 2.2),
         color=RUST, Controller=hud.hint("BoilerLocked", "The boiler room is locked."), Image=icon_key,
         Locked=wav("locked"))
    boil = room(w, "BoilerRoom", 8, 0, 16, 6, walls="nse", wall=STONE, floor=STONE, lamp_color=(0.8, 0.4, 0.2),
                mats=("brick", "stone", "stone"), flicker=0.5, lamp_intensity=0.9)
    P.pipe(boil, "PipeRun", (8.2, 2.6, 0.25), (15.8, 2.6, 0.25), 0.08)
    P.pipe(boil, "Flue", (14.5, 1.9, 5.75), (14.5, 2.9, 5.75), 0.12, (0.15, 0.15, 0.15))
    P.pipe(boil, "PipeE", (15.75, 0.3, 0.4), (15.75, 0.3, 5.6), 0.06)
    P.barrel(boil, "Drum", (8.5, 0, 0.5), (0.3, 0.12, 0.1))
    block(boil, "Shelf", (9, 1.0, 5.6), (1.2, 0.05, 0.5), WOOD)
    tape = block(boil, "Tape", (9, 1.07, 5.6), (0.14, 0.08, 0.14), (0.6, 0.6, 0.6), tag="Key", prim="cylinder")
    icon_tape = hud.icon("DuctTape", "Duct tape", (0.6, 0.6, 0.6))
    pickup(sc, hud, boil, "Ducttape", "TapeSpot", tape, (9, 1.1, 4.8), (1.8, 2.2, 2.0), "Take the tape", icon_tape)
    # The burst pipe, floor to ceiling (a cylinder is two units tall, so half the height).
    pipe = block(boil, "Pipe", (12, 1.5, 0.6), (0.2, 1.5, 0.2), RUST, solid=False, tag="Fuses", prim="cylinder",
                 mat="metal", uv=0.5)
    pipe.c("BoxCollider", size=[1, 2, 1])
    steam = block(boil, "Steam", (12.3, 1.5, 3.15), (0.3, 3.0, 5.7), (0.75, 0.75, 0.78))
    taped = block(boil, "Taped", (12, 1.4, 0.6), (0.24, 0.15, 0.24), (0.6, 0.6, 0.6), solid=False, active=False,
                  prim="cylinder", mat="fabric", uv=0.2)
    furnace = boil.add(O("Furnace", pos=(14.5, 0, 5.9)))
    block(furnace, "Body", (0, 0.9, -0.1), (1.6, 1.8, 0.4), (0.2, 0.2, 0.2))
    fdoor = door_leaf(furnace, "Hatch", (-0.4, 0.4, -0.35), 0, width=0.8, height=0.8, color=(0.1, 0.1, 0.1),
                      tag="Untagged")
    dt = trigger(boil, "PipeSpot", (11.2, 1.1, 1.2), (1.8, 2.2, 2.0))
    dt.c("DuctTapeApply", Duct=taped.path,
         Canvas=hud.prompt("Pipe", "Tape the pipe", dt.path, "DuctTapeApply", "OnButtonPressDown"),
         Door=fdoor.ref("Animation"), Controller=hud.hint("Scalding", "Scalding steam. You need to seal that pipe."),
         Audio=sound(sc, "tape"), Image=icon_tape, particle=steam.path, Doors=sound(sc, "door"), Open=wav("door"),
         Texts=hud.hint("SteamStops", "The hiss dies down. The way is clear."))
    P.table(boil, "Workbench", (15, 0, 2), size=(1.4, 0.9, 0.8), color=WOOD)
    axe = P.axe(boil, "Axe", (15, 0.925, 2), yaw=20)
    pickup(sc, hud, boil, "TakeAxe", "AxeSpot", axe, (14.6, 1.1, 2.2), (2.2, 2.2, 2.4), "Take the axe",
           hud.icon("Axe", "Axe", RUST), Transition="HUD/Fade#Animator")

    sc.walk("""
expect pref Level 3
expect active HUD/Title
teleport 4 0.9 4.2
look_at House/Cellar/ToolCabinet/Drawer2
wait 0.05
press HUD/Prompts/ToolCabinet2
wait 0.6
look_at House/Cellar/ToolCabinet/Drawer2/Key
wait 0.05
press HUD/Prompts/ToolCabinetKey
expect flag KeyBasement true
expect flag KeyBedroom false
teleport 7.0 0.9 3
look_at House/Cellar/BoilerDoor/Leaf
wait 0.05
press HUD/Prompts/BoilerDoor
expect clip House/Cellar/BoilerDoor Scene
expect flag KeyBasement false
wait 1.1
# The steam: no tape yet, then the tape.
teleport 11.2 0.9 1.6
look_at House/BoilerRoom/Pipe
wait 0.05
press HUD/Prompts/Pipe
expect trigger HUD/Hints/Scalding Text
teleport 9 0.9 4.6
look_at House/BoilerRoom/Tape
wait 0.05
press HUD/Prompts/TapeSpot
expect flag Ducttape true
teleport 11.2 0.9 1.6
look_at House/BoilerRoom/Pipe
wait 0.05
press HUD/Prompts/Pipe
expect dead House/BoilerRoom/Steam
expect active House/BoilerRoom/Taped
expect clip House/BoilerRoom/Furnace/Hatch Scene
wait 1.1
expect sound sounds/door.wav
@shot
look 90 0
walk 0 1 0.9
wait 0.04
teleport 14.6 0.9 2.9
look_at House/BoilerRoom/Axe
wait 0.05
press HUD/Prompts/AxeSpot
wait 4.2
expect scene 4
""")
    return sc



# --------------------------------------------------------------------------------------------
# 4: the laundry, the storage room, the vent
# --------------------------------------------------------------------------------------------

def level4():
    sc = Scene(4, "04_laundry.json", "The laundry")
    sc.summary = ("the diary holds the strange key for the storage room; five crates hide the vent; the "
                  "screwdriver on the high shelf takes out its four screws; crawl through to the far door")
    hud = gameplay(sc, spawn=(1.5, 0.9, 1.0), yaw=20)
    title_card(hud, sc.title, "Find a way through the storage room.")
    w = sc.add(O("House"))
    lau = room(w, "Laundry", 0, 0, 6, 6, gaps={"e": [(3, 1.2, 2.2)]}, wall=WALL2, floor=TILE,
               mats=("tiles", "tiles", "plaster"), lamp=False)
    block(lau, "Washer", (0.6, 0.45, 5.3), (0.8, 0.9, 0.8), WHITE, mat="metal", uv=0.8)
    P.part(lau, "WasherDoor", (0.6, 0.5, 4.895), (0.45, 0.005, 0.45), (0.15, 0.17, 0.2), prim="cylinder", rot=(90, 0, 0))
    block(lau, "Dryer", (1.45, 0.45, 5.3), (0.8, 0.9, 0.8), (0.75, 0.75, 0.72), mat="metal", uv=0.8)
    P.part(lau, "Basket", (2.2, 0.2, 4.9), (0.45, 0.2, 0.35), (0.6, 0.5, 0.3), "fabric", 0.2, prim="cylinder")
    line = P.piece(lau, "Washing", (0, 0, 0))
    # A washing line along the west wall, out of the way of the door and the diary.
    P.part(line, "Line", (0.6, 2.1, 3.0), (0.01, 1.4, 0.01), (0.6, 0.6, 0.6), prim="cylinder", rot=(90, 0, 0))
    for i, (z, c) in enumerate(((2.2, WHITE), (3.1, (0.5, 0.55, 0.6)), (3.9, (0.6, 0.45, 0.45)))):
        P.part(line, "Sheet%d" % i, (0.6, 1.6, z), (0.02, 1.0, 0.7), c, "fabric", 0.4)
    P.hanging_lamp(lau, "Bulb", (3.0, 2.4, 3.0), (0.85, 0.9, 0.9), 7, 0.8, flicker=0.2)
    block(lau, "Shelf", (3, 1.0, 5.75), (1.4, 0.05, 0.4), WOOD)
    diary = lau.add(O("Diary", pos=(3, 1.03, 5.7)))
    diary.c("Animation", clips={"Scene": clip([key(0, rot=(0, 0, 0)), key(0.6, rot=(0, 0, 170))])})
    block(diary, "Cover", (0, 0.02, 0), (0.3, 0.05, 0.4), (0.3, 0.1, 0.25), tag="Key")
    skey = P.key_item(lau, "StrangeKey", (3.05, 1.06, 5.7), (0.7, 0.8, 0.9), yaw=30, tag=None, solid_=False)
    icon_skey = hud.icon("StrangeKey", "Strange key", (0.7, 0.8, 0.9))
    dt = trigger(lau, "DiarySpot", (3, 1.1, 4.8), (2.0, 2.2, 2.2))
    dt.c("OpenBook", Usa=diary.ref("Animation"),
         Button=hud.prompt("Diary", "Open the diary", dt.path, "OpenBook", "OnButtonPress"),
         ButtonKey=hud.prompt("DiaryKey", "Take the key", dt.path, "OpenBook", "OnButtonPress2", slot=1),
         Audio=sound(sc, "key"), Image=icon_skey, Key=skey.path)
    door(sc, hud, lau, "StrangeDoorLocked", "StorageDoor", (6, 0, 2.4), -90, (5.2, 1.1, 3), (1.8, 2.2, 2.0),
         Controller=hud.hint("StorageLocked", "An odd keyhole, like none you have seen in this house."),
         Image=icon_skey, Locked=wav("locked"))

    sto = room(w, "Storage", 6, 0, 12, 6, walls="nse", gaps={"e": [(3, 1.0, 1.0)]}, wall=STONE, floor=STONE,
               mats=("brick", "floorboards", "plaster"), flicker=0.25)
    for i, (x, z) in enumerate(((9.0, 5.5), (9.7, 5.45))):
        P.barrel(sto, "Barrel%d" % i, (x, 0, z))
    P.shelf(sto, "Rack", (11.74, 0, 0.9), yaw=90, width=1.4, books=False)
    spots = [(11.3, 1.05, 3.0), (10.6, 0.35, 3.0), (11.3, 0.35, 2.3), (11.3, 0.35, 3.7), (11.3, 0.35, 3.0)]
    fields = {}
    for i, pos in enumerate(spots, 1):
        fields["Crate%d" % i] = block(sto, "Crate%d" % i, pos, (0.68, 0.68, 0.68), WOOD, tag="Crate").path
        fields["Crates%d" % i] = block(sto, "Moved%d" % i, (6.6 + 0.75 * i, 0.35, 0.5), (0.68, 0.68, 0.68), WOOD,
                                       active=False).path
    # The vent: cover, four screws and the screwdriver turning each one.
    cover = block(sto, "VentCover", (11.98, 0.5, 3), (0.06, 0.96, 0.96), METAL, tag="Vent")
    vf = {"Vents": cover.path}
    for i, (y, z) in enumerate([(0.1, 2.6), (0.9, 2.6), (0.1, 3.4), (0.9, 3.4)], 1):
        sfx = suffix(i)
        vf["Screw" + sfx] = block(sto, "Screw%d" % i, (11.93, y, z), (0.04, 0.04, 0.04), BRASS, solid=False,
                                  prim="sphere").path
        t = sto.add(O("Turn%d" % i, pos=(11.8, y, z), active=False))
        t.c("Animation", clips={"Scene": clip([key(0, rot=(0, 0, 0)), key(1.0, rot=(720, 0, 0))])})
        block(t, "Driver", (-0.1, 0, 0), (0.2, 0.03, 0.03), RED, solid=False)
        vf["Screwdriver" + sfx] = t.ref("Animation")
    icon_sd = hud.icon("Screwdriver", "Screwdriver", RED)
    vent = trigger(sto, "VentSpot", (11.0, 1.1, 3), (2.4, 2.2, 2.4), active=False)
    vent.c("Vent", Canvas=hud.prompt("Vent", "Unscrew", vent.path, "Vent", "OnButtonPress"),
           Texts=hud.hint("VentTight", "The cover is screwed tight. Bare hands won't do."), Image=icon_sd, **vf)
    ct = trigger(sto, "CratePile", (10.2, 1.1, 3), (3.0, 2.2, 4.0))
    ct.c("Crates", Button=hud.prompt("Crates", "Move a crate", ct.path, "Crates", "OnButtonPress"),
         VentController=vent.path, **fields)
    block(sto, "HighShelf", (7, 2.8, 5.85), (1.2, 0.05, 0.3), WOOD)
    sd = P.screwdriver(sto, "Screwdriver", (7, 2.855, 5.74), yaw=10)
    pickup(sc, hud, sto, "Screwdriver", "ScrewdriverSpot", sd, (7, 1.4, 4.2), (2.4, 2.8, 3.6), "Take the screwdriver",
           icon_sd)
    # The crawl: 1 m high; the crouch button is blocked inside so nobody stands up in it.
    tun = group(w, "Vent")
    block(tun, "Floor", (14, -0.1, 3), (3.8, 0.2, 1.2), METAL)
    block(tun, "Ceiling", (14, 1.1, 3), (3.8, 0.2, 1.2), METAL)
    block(tun, "SideN", (14, 0.5, 3.55), (3.8, 1.0, 0.1), METAL)
    block(tun, "SideS", (14, 0.5, 2.45), (3.8, 1.0, 0.1), METAL)
    trigger(tun, "Blocker", (14, 0.5, 3), (4.2, 1.0, 1.0)).c("ButtonBlocker", buton="HUD/UI/CrouchButton#Button")
    far = room(w, "Workroom", 16, 0, 21, 6, gaps={"w": [(3, 1.0, 1.0)], "e": [(3, 1.2, 2.2)]}, wall=WALL,
               mats=("plaster", "floorboards", "plaster"))
    P.table(far, "Table", (18.5, 0, 5.3), size=(1.6, 0.85, 0.8))
    P.chair(far, "Chair", (18.5, 0, 4.6), yaw=180)
    P.pegboard(far, "Tools", (18.5, 1.6, 5.9), seed=5)
    door(sc, hud, far, "TeleportDoor", "FarDoor", (21, 0, 2.4), -90, (20.2, 1.1, 3), (1.6, 2.2, 2.0), label="Go on")

    sc.walk("""
expect pref Level 4
expect active HUD/Title
teleport 3 0.9 4.5
look_at House/Laundry/Diary/Cover
wait 0.05
expect active HUD/Prompts/Diary
press HUD/Prompts/Diary
expect clip House/Laundry/Diary Scene
wait 0.05
expect active HUD/Prompts/DiaryKey
expect inactive HUD/Prompts/Diary
press HUD/Prompts/DiaryKey
expect flag StrangeKey true
expect dead House/Laundry/DiarySpot
teleport 5.0 0.9 3
look_at House/Laundry/StorageDoor/Leaf
wait 0.05
press HUD/Prompts/StorageDoor
expect clip House/Laundry/StorageDoor Scene
expect flag StrangeKey false
wait 1.1
# Five crates, in order, whichever one is looked at.
teleport 9.9 0.9 3
look_at House/Storage/Crate1
wait 0.05
press HUD/Prompts/Crates
expect inactive House/Storage/Crate1
expect active House/Storage/Moved1
look_at House/Storage/Crate2
wait 0.05
press HUD/Prompts/Crates
look_at House/Storage/Crate3
wait 0.05
press HUD/Prompts/Crates
look_at House/Storage/Crate4
wait 0.05
press HUD/Prompts/Crates
look_at House/Storage/Crate5
wait 0.05
press HUD/Prompts/Crates
expect active House/Storage/VentSpot
expect dead House/Storage/CratePile
# The screwdriver from the high shelf, from 3 m away.
teleport 7 0.9 3.2
look_at House/Storage/Screwdriver
wait 0.05
press HUD/Prompts/ScrewdriverSpot
expect flag Screwdriver true
# Four screws, one second each.
teleport 10.9 0.9 3
look_at House/Storage/VentCover
wait 0.05
press HUD/Prompts/Vent
expect active House/Storage/Turn1
wait 1.1
expect field House/Storage/VentSpot#Vent.Count 1
wait 0.05
press HUD/Prompts/Vent
wait 1.1
wait 0.05
press HUD/Prompts/Vent
wait 1.1
wait 0.05
press HUD/Prompts/Vent
wait 1.1
expect dead House/Storage/VentCover
expect dead HUD/Icons/Screwdriver
expect dead HUD/Prompts/Vent
@shot
# Crouch and crawl through.
look 90 0
press HUD/UI/CrouchButton
wait 0.08
walk 0 1 1.2
expect field HUD/UI/CrouchButton#Button.interactable false
walk 0 1 2.3
wait 0.05
expect field HUD/UI/CrouchButton#Button.interactable true
press HUD/UI/CrouchButton
wait 0.08
teleport 19.8 0.9 3
look_at House/Workroom/FarDoor/Leaf
wait 0.05
press HUD/Prompts/FarDoor
frames 2
expect scene 5
""")
    return sc


# --------------------------------------------------------------------------------------------
# 5: the workshop (the first wheel is in hand from the start)
# --------------------------------------------------------------------------------------------

def level5():
    sc = Scene(5, "05_workshop.json", "The workshop")
    sc.summary = ("the second wheel lies by the bench; both wheels on the winch lift the cage; its key opens "
                  "the strange door out")
    hud = gameplay(sc, spawn=(5, 0.9, 1.0), yaw=0)
    title_card(hud, sc.title, "The cage's winch wants two wheels.")
    w = sc.add(O("House"))
    ws = room(w, "Workshop", 0, 0, 10, 8, gaps={"e": [(3, 1.2, 2.2)]}, wall=(0.4, 0.36, 0.3), floor=STONE,
              mats=("brick", "stone", "wood"), lamp=False)
    P.hanging_lamp(ws, "LampA", (3.0, 2.4, 3.5), GLOW, 7, 0.8, swing=0.15)
    P.hanging_lamp(ws, "LampB", (7.5, 2.4, 5.0), GLOW, 6, 0.6, flicker=0.4)
    P.pegboard(ws, "Tools", (7.4, 1.55, 0.1), yaw=180, width=2.0, seed=9)
    P.pegboard(ws, "Tools2", (9.9, 1.55, 6.0), yaw=90, width=1.6, seed=4)
    P.table(ws, "Bench2", (8.4, 0, 7.55), size=(1.8, 0.9, 0.6), color=WOOD)
    for i, (x, z) in enumerate(((3.2, 0.45), (3.85, 0.45))):
        P.barrel(ws, "Drum%d" % i, (x, 0, z), (0.2, 0.25, 0.3))
    P.crate(ws, "Crate", (0.45, 0, 0.45), 0.7)
    icon_w1 = hud.icon("Wheel", "Wheel", RUST, active=True)
    icon_w2 = hud.icon("Wheel2", "Wheel", RUST)
    icon_sk = hud.icon("StrangeKey", "Strange key", (0.7, 0.8, 0.9))
    wheel = block(ws, "LooseWheel", (8.5, 0.05, 6.9), (0.6, 0.05, 0.6), RUST, tag="Key", prim="cylinder", mat="metal",
                  uv=0.3)
    pickup(sc, hud, ws, "WheelPick", "WheelSpot", wheel, (8.5, 1.1, 6.4), (2.0, 2.2, 2.4), "Take the wheel", icon_w2,
           handler="OnButtonPressRoom")
    winch = block(ws, "Winch", (0.3, 1.3, 4.5), (0.3, 0.6, 0.6), METAL, tag="Wheel")
    w1 = block(ws, "Wheel1", (0.5, 1.3, 4.15), (0.5, 0.05, 0.5), RUST, solid=False, active=False, rot=(90, 0, 0),
               prim="cylinder")
    w2 = block(ws, "Wheel2", (0.5, 1.3, 4.85), (0.5, 0.05, 0.5), RUST, solid=False, active=False, rot=(90, 0, 0),
               prim="cylinder")
    cage = ws.add(O("CageGate", pos=(1.0, 1.1, 6.5)))
    cage.c("Animation", clips={"Scene": clip([key(0, pos=(1.0, 1.1, 6.5)), key(2.0, pos=(1.0, 3.0, 6.5))])})
    for i in range(5):
        block(cage, "Bar%d" % i, (-0.8 + 0.4 * i, 0, 0), (0.05, 2.1, 0.05), METAL, solid=False)
    for nm, y in (("RailTop", 1.07), ("RailFoot", -1.07)):
        block(cage, nm, (0, y, 0), (1.9, 0.06, 0.07), METAL, solid=False)
    # One collider for the whole gate; the bars and rails are what shows.
    cage.add(O("Grid", pos=(0, 0, 0), scale=(2.0, 2.2, 0.06))).c("BoxCollider", size=[1, 1, 1])
    block(ws, "CageSide", (2.0, 1.1, 7.25), (0.06, 2.2, 1.5), METAL)
    P.table(ws, "KeyStand", (0.8, 0, 7.6), size=(0.5, 0.975, 0.4), color=DARKWOOD)
    ckey = P.key_item(ws, "CageKey", (0.8, 0.99, 7.6), (0.7, 0.8, 0.9), yaw=-20)
    wt = trigger(ws, "WinchSpot", (1.6, 1.1, 5.5), (3.2, 2.2, 3.6))
    wt.c("WheelInteract", Wheel=cage.ref("Animation"),
         Canvas=hud.prompt("Winch", "Fit the wheels", wt.path, "WheelInteract", "OnButtonPress"),
         Texts=hud.hint("OneWheel", "The winch takes two wheels. You only have one."),
         WheelSound=sound(sc, "wheel"), Wheel1=w1.path, Wheel2=w2.path,
         CanvasTake=hud.prompt("CageKey", "Take the key", wt.path, "WheelInteract", "OnButtonPressKey", slot=1),
         Key=ckey.path, Take=wav("key"), Image=icon_sk, ImageWheel=icon_w1, ImageWheel2=icon_w2)
    cabinet(sc, hud, ws, "ToolChest", (5, 0, 7.39), 0, 10, width=1.2, color=RED)
    P.table(ws, "Bench", (7.4, 0, 2.5), size=(1.6, 0.9, 0.8), color=WOOD)
    block(ws, "Vise", (6.85, 0.98, 2.2), (0.16, 0.16, 0.2), (0.3, 0.35, 0.4), solid=False, mat="metal", uv=0.3)
    door(sc, hud, ws, "StrangeDoor", "OddDoor", (10, 0, 2.4), -90, (9.2, 1.1, 3), (1.6, 2.2, 2.0), label="Open",
         color=(0.25, 0.3, 0.35), Texts=hud.hint("OddLock", "A strange keyhole. None of your keys fits."),
         Shut=wav("locked"), Teleport=True)

    sc.walk("""
expect pref Level 5
expect active HUD/Title
expect flag Wheel1 true
expect active HUD/Icons/Wheel
teleport 1.4 0.9 4.5
look_at House/Workshop/Winch
wait 0.05
press HUD/Prompts/Winch
expect trigger HUD/Hints/OneWheel Text
teleport 5 0.9 6.4
look_at House/Workshop/ToolChest/Drawer7
wait 0.05
press HUD/Prompts/ToolChest7
expect field House/Workshop/ToolChest#DrawerAnim10.isOpen7 true
teleport 8.5 0.9 5.8
look_at House/Workshop/LooseWheel
wait 0.05
press HUD/Prompts/WheelSpot
expect flag Wheel2 true
teleport 1.4 0.9 4.5
look_at House/Workshop/Winch
wait 0.05
press HUD/Prompts/Winch
expect flag Wheel1 false
expect flag Wheel2 false
expect active House/Workshop/Wheel1
expect clip House/Workshop/CageGate Scene
wait 2.1
teleport 1.0 0.9 6.7
look_at House/Workshop/CageKey
wait 0.05
press HUD/Prompts/CageKey
expect flag StrangeKey true
expect active HUD/Icons/StrangeKey
@shot
teleport 9.0 0.9 3
look_at House/Workshop/OddDoor/Leaf
wait 0.05
press HUD/Prompts/OddDoor
frames 2
expect scene 6
""")
    return sc


# --------------------------------------------------------------------------------------------
# 6: the bathroom, the linen room, the alcove behind the cracked wall
# --------------------------------------------------------------------------------------------

def level6():
    sc = Scene(6, "06_bathroom.json", "The bathroom")
    sc.summary = ("the pump drains the bath of blood and frees the basement key for the linen room; its "
                  "hammer breaks the cracked wall; the wheel behind it opens the sunflower door")
    hud = gameplay(sc, spawn=(4, 0.9, 1.0), yaw=0)
    title_card(hud, sc.title, "Find a wheel for the sunflower door.")
    w = sc.add(O("House"))
    bath = room(w, "Bathroom", 0, 0, 8, 6, gaps={"w": [(3, 1.2, 2.2)], "n": [(2, 1.2, 2.2)]}, wall=TILE, floor=TILE,
                mats=("tiles", "tiles", "plaster"), lamp=False)
    P.hanging_lamp(bath, "Bulb", (4.0, 2.5, 3.0), (0.85, 0.9, 0.95), 7.5, 0.8, flicker=0.35)
    sink = P.piece(bath, "Sink", (7.62, 0, 2.4))
    P.part(sink, "Pedestal", (0, 0.4, 0), (0.16, 0.4, 0.16), WHITE, prim="cylinder")
    P.part(sink, "Basin", (0, 0.86, 0), (0.5, 0.14, 0.56), WHITE, "tiles", 0.3)
    P.solid(sink, (0, 0.46, 0), (0.5, 0.92, 0.56))
    P.picture(bath, "Mirror", (7.9, 1.6, 2.4), yaw=90, size=(0.6, 0.8), color=(0.55, 0.6, 0.65), frame=WHITE)
    wc = P.piece(bath, "Toilet", (7.45, 0, 0.75), yaw=90)
    P.part(wc, "Bowl", (0, 0.22, -0.05), (0.4, 0.22, 0.5), WHITE, prim="cylinder")
    P.part(wc, "Tank", (0, 0.7, 0.22), (0.45, 0.4, 0.18), WHITE, "tiles", 0.3)
    P.solid(wc, (0, 0.45, 0.05), (0.45, 0.9, 0.6))
    P.rug(bath, "BathMat", (5.5, 0, 3.9), (1.2, 0.6), (0.3, 0.35, 0.4))
    P.window(bath, "Window", (4.5, 1.9, 0.1), yaw=180, size=(0.8, 0.6), curtains=None)
    icon_pump = hud.icon("Pump", "Pump", METAL)
    icon_key = hud.icon("BasementKey", "Basement key")
    icon_ham = hud.icon("Hammer", "Hammer", METAL)
    icon_wheel = hud.icon("Wheel", "Wheel", RUST)
    pump = block(bath, "Pump", (1, 0.25, 5.2), (0.3, 0.25, 0.3), METAL, tag="Paint", prim="cylinder", mat="metal",
                 uv=0.3)
    P.part(pump, "Handle", (0, 1.3, 0), (0.15, 0.3, 0.15), (0.2, 0.2, 0.22), prim="cylinder")
    pickup(sc, hud, bath, "TakePump", "PumpSpot", pump, (1.2, 1.1, 4.6), (2.0, 2.2, 2.0), "Take the pump", icon_pump,
           tag="Paint")
    tub = group(bath, "Tub")
    block(tub, "Base", (5.5, 0.05, 5.0), (2.04, 0.1, 0.84), WHITE)
    block(tub, "Front", (5.5, 0.3, 4.54), (2.2, 0.6, 0.08), WHITE)
    block(tub, "Back", (5.5, 0.3, 5.46), (2.2, 0.6, 0.08), WHITE)
    block(tub, "End", (4.44, 0.3, 5.0), (0.08, 0.6, 0.84), WHITE)
    block(tub, "Head", (6.56, 0.3, 5.0), (0.08, 0.6, 0.84), WHITE)
    blood = block(bath, "Blood", (5.5, 0.5, 5.0), (2.1, 0.04, 0.9), RED, tag="Paint")
    bkey = P.key_item(bath, "BathKey", (5.8, 0.11, 5.0), yaw=30)
    bt = trigger(bath, "BathSpot", (5.5, 1.1, 4.2), (3.0, 2.2, 2.4))
    bt.c("Bath", Canvas=hud.prompt("Drain", "Pump it out", bt.path, "Bath", "OnButtonPress"), Blood=blood.path,
         Audio=sound(sc, "drain"), Texts=hud.hint("Blood", "The bath is full of blood. Something glints at the bottom."),
         CanvasKey=hud.prompt("BathKey", "Take the key", bt.path, "Bath", "OnButtonPressKey", slot=1),
         Pick=wav("key"), ImageKey=icon_key, ImagePump=icon_pump, Key=bkey.path)
    door(sc, hud, bath, "LockBasement", "LinenDoor", (0, 0, 2.4), -90, (0.8, 1.1, 3), (1.6, 2.2, 2.0),
         Controller=hud.hint("LinenLocked", "Locked. The key is not far, but not in reach either."), Image=icon_key,
         Locked=wav("locked"))
    sun, _ = door(sc, hud, bath, "TeleportDoorSunflower", "SunflowerDoor", (1.4, 0, 6), 0, (2, 1.1, 5.2),
                  (1.8, 2.2, 1.6), label="Turn the spindle", color=(0.8, 0.65, 0.1),
                  Texts=hud.hint("NoHandle", "There is no handle, only a bare spindle. A wheel would fit it."))
    block(sun, "Sunflower", (0.6, 1.5, -0.06), (0.5, 0.5, 0.02), (0.95, 0.75, 0.1), solid=False, prim="sphere")

    lin = room(w, "Linen", -5, 0, 0, 6, walls="nsw", gaps={"w": [(3, 1.2, 2.2)]}, wall=WALL2,
               mats=("wallpaper", "floorboards", "plaster"))
    P.shelf(lin, "Towels", (-2.5, 0, 0.26), yaw=180, width=1.6, books=False)
    for i in range(4):
        P.part(lin, "Towel%d" % i, (-3.05 + 0.36 * i, 0.6, 0.3), (0.3, 0.12, 0.3), (0.75, 0.72, 0.6), "fabric", 0.3)
    P.part(lin, "LinenBasket", (-1.0, 0.25, 5.4), (0.5, 0.25, 0.5), (0.6, 0.5, 0.3), "fabric", 0.2, prim="cylinder")
    block(lin, "Shelf", (-4.4, 0.95, 5.6), (1.0, 0.05, 0.5), WOOD)
    ham = P.hammer(lin, "Hammer", (-4.4, 1.005, 5.55), yaw=-10)
    pickup(sc, hud, lin, "TakePump", "HammerSpot", ham, (-4.0, 1.1, 5.0), (2.0, 2.2, 2.0), "Take the hammer", icon_ham,
           handler="OnButtonPressHammer")
    ck = trigger(lin, "CrackedSpot", (-4.0, 1.1, 3), (2.0, 2.2, 1.8))
    block(ck, "CrackedWall", (-1.0, 0, 0), (0.2, 2.2, 1.2), (0.5, 0.45, 0.4), tag="Paint")
    rubble = block(lin, "Rubble", (-5.4, 0.12, 3), (0.6, 0.24, 1.2), (0.5, 0.45, 0.4), solid=False, active=False)
    ck.c("Cracked", Wall=rubble.path, Canvas=hud.prompt("Cracked", "Break the wall", ck.path, "Cracked",
                                                        "OnButtonPress"),
         Audio=sound(sc, "crack"), Image=icon_ham,
         Texts=hud.hint("Hollow", "The plaster sounds hollow. If only you had something heavy."))
    alc = room(w, "Alcove", -8, 1.5, -5, 4.5, walls="nsw", wall=STONE, lamp_color=(0.6, 0.3, 0.2),
               mats=("stone", "stone", "stone"), flicker=0.4)
    P.candle(alc, "Candle", (-7.6, 0, 4.1))
    wheel = block(alc, "Wheel", (-7, 0.3, 3), (0.6, 0.05, 0.6), RUST, tag="Key", prim="cylinder")
    pickup(sc, hud, alc, "WheelPick", "WheelSpot", wheel, (-6.6, 1.1, 3), (2.4, 2.2, 2.4), "Take the wheel", icon_wheel)

    sc.walk("""
expect pref Level 6
expect active HUD/Title
expect flag Wheel1 false
teleport 5.5 0.9 4.0
look_at House/Bathroom/Blood
wait 0.05
press HUD/Prompts/Drain
expect trigger HUD/Hints/Blood Text
expect active House/Bathroom/Blood
teleport 1.2 0.9 4.2
look_at House/Bathroom/Pump
wait 0.05
press HUD/Prompts/PumpSpot
expect flag Pump true
teleport 5.5 0.9 4.0
look_at House/Bathroom/Blood
wait 0.05
press HUD/Prompts/Drain
expect inactive House/Bathroom/Blood
expect inactive HUD/Icons/Pump
look_at House/Bathroom/BathKey
wait 0.05
press HUD/Prompts/BathKey
expect flag KeyBasement true
teleport 1.0 0.9 3
look_at House/Bathroom/LinenDoor/Leaf
wait 0.05
press HUD/Prompts/LinenDoor
expect flag KeyBasement false
wait 1.1
teleport -4.0 0.9 4.6
look_at House/Linen/Hammer
wait 0.05
press HUD/Prompts/HammerSpot
expect flag Hammer true
teleport -3.6 0.9 3
look_at House/Linen/CrackedSpot/CrackedWall
wait 0.05
press HUD/Prompts/Cracked
expect active House/Linen/Rubble
expect inactive HUD/Icons/Hammer
@shot
teleport -1.5 0.9 3
wait 0.05
expect dead House/Linen/CrackedSpot
teleport -6.2 0.9 3
look_at House/Alcove/Wheel
wait 0.05
press HUD/Prompts/WheelSpot
expect flag Wheel1 true
teleport 2 0.9 5.0
look_at House/Bathroom/SunflowerDoor/Leaf
wait 0.05
press HUD/Prompts/SunflowerDoor
frames 2
expect scene 7
""")
    return sc



def frame_place(sc, hud, parent, name, center, using, hint, exit_label="Hang the painting"):
    """An empty frame (tagged "Paint") and its Painting holder; the hung picture waits inactive."""
    block(parent, name, center, (1.0, 0.8, 0.05), DARKWOOD, tag="Paint")
    hung = block(parent, name + "Picture", (center[0], center[1], center[2] + (0.04 if center[2] < 3 else -0.04)),
                 (0.8, 0.6, 0.02), (0.5, 0.35, 0.2), solid=False, active=False)
    h = trigger(parent, name + "Spot", (center[0], 1.1, center[2] + (1.0 if center[2] < 3 else -1.0)),
                (2.0, 2.2, 2.0))
    h.c("Painting", Canvas=hud.prompt(name, exit_label, h.path, "Painting", "OnButtonPress"), Object=hung.path,
        Image=sc.icon_paint, Texts=hint, isUsingThis=using, Transition="HUD/Fade#Animator")
    return h


# --------------------------------------------------------------------------------------------
# 7: the nursery
# --------------------------------------------------------------------------------------------

def level7():
    sc = Scene(7, "07_nursery.json", "The nursery")
    sc.summary = ("the five levers (down, up, down, up, down) lift the bars and open the wardrobe; the bolt "
                  "cutter inside frees the chained playroom; its portrait goes in the empty frame")
    hud = gameplay(sc, spawn=(4, 0.9, 1.5), yaw=0)
    title_card(hud, sc.title, "Bring the child's portrait back to its frame.")
    w = sc.add(O("House"))
    nur = room(w, "Nursery", 0, 0, 8, 6, gaps={"n": [(3, 1.2, 2.2)]}, wall=(0.45, 0.4, 0.45), lamp=False)
    P.hanging_lamp(nur, "Lamp", (4.0, 2.4, 3.0), (0.95, 0.8, 0.7), 7.5, 0.75, flicker=0.2, swing=0.1)
    crib = P.piece(nur, "Crib", (6.2, 0, 5.3))
    P.part(crib, "Mattress", (0, 0.45, 0), (1.1, 0.1, 0.6), WHITE, "fabric", 0.3)
    for i, (x, z) in enumerate(((-0.57, -0.32), (0.57, -0.32), (-0.57, 0.32), (0.57, 0.32))):
        P.part(crib, "Post%d" % i, (x, 0.45, z), (0.05, 0.9, 0.05), WHITE)
    for i in range(9):
        P.part(crib, "Rail%d" % i, (-0.5 + 0.125 * i, 0.7, -0.33), (0.02, 0.4, 0.02), WHITE)
    P.part(crib, "TopRail", (0, 0.915, -0.33), (1.1, 0.03, 0.04), WHITE)
    P.solid(crib, (0, 0.46, 0), (1.2, 0.92, 0.7))
    P.part(nur, "Mobile", (6.2, 2.2, 5.3), (0.4, 0.01, 0.4), (0.7, 0.6, 0.3), prim="cylinder")
    P.rug(nur, "Rug", (3.8, 0, 2.8), (2.4, 1.8), (0.35, 0.3, 0.45))
    P.window(nur, "Window", (2.3, 1.7, 0.1), yaw=180, curtains=(0.6, 0.45, 0.5))
    horse = P.piece(nur, "RockingHorse", (4.2, 0, 4.6), 60)
    P.part(horse, "Body", (0, 0.5, 0), (0.2, 0.25, 0.6), (0.6, 0.3, 0.2), "wood", 0.3)
    P.part(horse, "Head", (0, 0.75, 0.3), (0.14, 0.3, 0.2), (0.6, 0.3, 0.2), "wood", 0.3)
    P.part(horse, "Rocker", (0, 0.08, 0), (0.3, 0.04, 0.9), (0.4, 0.2, 0.1), "wood", 0.3)
    P.solid(horse, (0, 0.45, 0), (0.3, 0.9, 0.9))
    for i, (x, z, c) in enumerate(((3.3, 2.2, (0.7, 0.2, 0.2)), (3.55, 2.45, (0.2, 0.4, 0.7)), (3.1, 2.6, (0.8, 0.7, 0.2)))):
        P.part(nur, "Block%d" % i, (x, 0.06 + 0.0001 * i, z), (0.12, 0.12, 0.12), c, rot=(0, 20 * i, 0))
    P.picture(nur, "Drawing", (0.1, 1.4, 1.0), yaw=-90, size=(0.4, 0.3), color=(0.8, 0.78, 0.7), frame=WHITE)
    icon_bolt = hud.icon("BoltCutter", "Bolt cutter", RED)
    sc.icon_paint = hud.icon("Portrait", "Portrait", (0.5, 0.35, 0.2))
    lf = {}
    for k in range(1, 6):
        z = 1.8 + 0.45 * k
        lev = nur.add(O("Lever%d" % k, pos=(0.15, 1.3, z), tag="Drawer" + suffix(k)))
        lev.c("BoxCollider", size=[0.12, 0.4, 0.12])
        lev.c("Animation", clips={"Down": clip([key(0, rot=(0, 0, 0)), key(0.3, rot=(0, 0, -60))]),
                                  "Up": clip([key(0, rot=(0, 0, -60)), key(0.3, rot=(0, 0, 0))])})
        block(lev, "Handle", (0.05, 0.1, 0), (0.06, 0.35, 0.06), METAL, solid=False)
        lf["Lever" + suffix(k)] = lev.ref("Animation")
    bars = block(nur, "Bars", (6.9, 1.1, 3), (0.08, 2.2, 1.4), METAL)
    wr = group(nur, "Wardrobe")
    block(wr, "SideS", (7.5, 1.1, 2.35), (1.0, 2.2, 0.06), DARKWOOD)
    block(wr, "SideN", (7.5, 1.1, 3.65), (1.0, 2.2, 0.06), DARKWOOD)
    block(wr, "Top", (7.5, 2.25, 3), (1.0, 0.1, 1.36), DARKWOOD)
    wdoor = door_leaf(wr, "WardrobeDoor", (7.0, 0, 2.4), -90, extra_clips={
        "Icosphere|AClose": clip([key(0, rot=(0, -90, 0)), key(1.0, rot=(0, -180, 0))])})
    lt = trigger(nur, "LeverPanel", (1.2, 1.1, 3.15), (2.4, 2.2, 3.2))
    lt.c("Levers", Texts=hud.hint("Clunk", "Something heavy clunks behind the wardrobe."), Door=bars.path,
         Wardrobe=wdoor.ref("Animation"), AudioWardrobe=sound(sc, "wardrobe"), Audio=sound(sc, "lever"),
         **lf, **{"Canvas" + suffix(k): hud.prompt("Lever%d" % k, "Lever %d" % k, lt.path, "Levers",
                                                   "OnButtonPress" + suffix(k)) for k in range(1, 6)})
    block(wr, "Floor", (7.5, 0.1, 3), (0.96, 0.2, 1.24), DARKWOOD, mat="wood", uv=0.5)
    cutter = P.cutter(wr, "BoltCutter", (7.55, 0.23, 3), yaw=80)
    pickup(sc, hud, wr, "BoltCutter", "CutterSpot", cutter, (6.9, 1.1, 3), (2.0, 2.2, 1.6), "Take the bolt cutter",
           icon_bolt)
    play = room(w, "Playroom", 1.5, 6, 4.5, 9, walls="new", wall=(0.45, 0.4, 0.45), lamp_color=(0.7, 0.5, 0.5),
                flicker=0.3)
    P.crate(play, "ToyChest", (1.95, 0, 8.45), 0.6, color=(0.55, 0.3, 0.3))
    P.table(play, "LittleTable", (3.95, 0, 7.6), size=(0.6, 0.5, 0.6), color=(0.7, 0.65, 0.5))
    doll = P.piece(play, "Doll", (1.95, 0.6, 8.45), 30)
    P.part(doll, "Dress", (0, 0.12, 0), (0.12, 0.12, 0.12), (0.6, 0.2, 0.25), prim="cylinder")
    P.part(doll, "Head", (0, 0.3, 0), (0.11, 0.11, 0.11), (0.85, 0.78, 0.7), prim="sphere")
    prig = door_leaf(play, "PlayroomDoor", (2.4, 0, 6), 0)
    chain = block(play, "Chain", (3, 1.1, 5.85), (1.3, 0.1, 0.1), METAL, tag="Chain")
    portrait = block(play, "Portrait", (3, 1.5, 8.85), (0.8, 0.6, 0.05), (0.5, 0.35, 0.2), tag="Paint")
    ch = trigger(play, "ChainSpot", (3, 1.1, 6.6), (3.2, 2.2, 5.0))
    ch.c("Chain", Canvas=hud.prompt("Chain", "Cut the chain", ch.path, "Chain", "OnButtonPressChainUp"),
         Canvas2=hud.prompt("Portrait", "Take the portrait", ch.path, "Chain", "OnButtonPressPainting", slot=1),
         Object=chain.path, Audio=sound(sc, "chain"), Image=icon_bolt, ImagePaint=sc.icon_paint, Paint=portrait.path,
         Texts=hud.hint("Chained", "A heavy chain. You'd need to cut it."), Door=prig.ref("Animation"), Clip=wav("pick"))
    frame_place(sc, hud, nur, "EmptyFrame", (5.5, 1.6, 0.15), True,
                hud.hint("FrameEmpty", "An empty frame. A child's portrait used to hang here."))

    sc.walk("""
expect pref Level 7
expect active HUD/Title
# Levers 1, 3 and 5 down.
teleport 1.0 0.9 3.15
look_at House/Nursery/Lever1
wait 0.05
press HUD/Prompts/Lever1
expect clip House/Nursery/Lever1 Down
look_at House/Nursery/Lever2
wait 0.05
press HUD/Prompts/Lever2
look_at House/Nursery/Lever3
wait 0.05
press HUD/Prompts/Lever3
look_at House/Nursery/Lever5
wait 0.05
press HUD/Prompts/Lever5
wait 0.05
expect field House/Nursery/LeverPanel#Levers.isActive false
look_at House/Nursery/Lever2
wait 0.05
press HUD/Prompts/Lever2
expect clip House/Nursery/Lever2 Up
wait 0.05
expect field House/Nursery/LeverPanel#Levers.isActive true
expect inactive House/Nursery/Bars
expect clip House/Nursery/Wardrobe/WardrobeDoor Icosphere|AClose
wait 1.1
teleport 6.6 0.9 3
look_at House/Nursery/Wardrobe/BoltCutter
wait 0.05
press HUD/Prompts/CutterSpot
expect flag Bolt true
teleport 3 0.9 5.0
look_at House/Playroom/Chain
wait 0.05
press HUD/Prompts/Chain
expect inactive House/Playroom/Chain
expect clip House/Playroom/PlayroomDoor Scene
wait 1.1
teleport 3 0.9 7.6
look_at House/Playroom/Portrait
wait 0.05
press HUD/Prompts/Portrait
expect flag Paint true
expect active HUD/Icons/Portrait
@shot
teleport 5.5 0.9 1.2
look_at House/Nursery/EmptyFrame
wait 0.05
press HUD/Prompts/EmptyFrame
expect active House/Nursery/EmptyFramePicture
expect active HUD/Fade
wait 3.2
expect scene 8
""")
    return sc


# --------------------------------------------------------------------------------------------
# 8: the gallery (the body is "held" from the start)
# --------------------------------------------------------------------------------------------

def level8():
    sc = Scene(8, "08_gallery.json", "The gallery")
    sc.summary = ("the map cabinet's sixth drawer holds the office key; the curator's office holds the "
                  "painting; only the frame with the brass plate takes it")
    hud = gameplay(sc, spawn=(6, 0.9, 1.0), yaw=0)
    title_card(hud, sc.title, "Hang the painting where it belongs.")
    w = sc.add(O("House"))
    gal = room(w, "Gallery", 0, 0, 12, 6, gaps={"e": [(3, 1.2, 2.2)]}, wall=(0.5, 0.2, 0.2), floor=DARKWOOD, lamp=False)
    for i, (x, c) in enumerate(((2.0, (0.3, 0.35, 0.25)), (5.0, (0.45, 0.3, 0.2)), (8.0, (0.2, 0.25, 0.4)),
                                (10.6, (0.4, 0.38, 0.3)))):
        P.picture(gal, "Picture%d" % i, (x, 1.7, 0.1), yaw=180, size=(1.1, 0.8), color=c, frame=BRASS)
    P.picture(gal, "PictureW", (0.1, 1.7, 3.0), yaw=-90, size=(0.9, 1.2), color=(0.3, 0.2, 0.25), frame=BRASS)
    for i, x in enumerate((3.5, 9.5)):
        bust = P.piece(gal, "Bust%d" % i, (x, 0, 2.4))
        P.part(bust, "Plinth", (0, 0.55, 0), (0.45, 1.1, 0.45), WHITE, "stone", 0.5)
        P.part(bust, "Head", (0, 1.3, 0), (0.26, 0.34, 0.28), (0.75, 0.74, 0.7), prim="sphere")
        P.part(bust, "Shoulders", (0, 1.14, 0), (0.4, 0.08, 0.22), (0.75, 0.74, 0.7))
        P.solid(bust, (0, 0.7, 0), (0.45, 1.4, 0.45))
    P.rug(gal, "Runner", (6.0, 0, 3.0), (9.0, 1.2), (0.3, 0.05, 0.05))
    for i, x in enumerate((3.0, 9.0)):
        P.hanging_lamp(gal, "Lamp%d" % i, (x, 2.4, 3.5), GLOW, 7.0, 1.0, flicker=0.1 * i)
    P.picture(gal, "PictureN", (10.9, 1.7, 5.9), size=(0.8, 1.0), color=(0.35, 0.3, 0.22), frame=BRASS)
    icon_key = hud.icon("OfficeKey", "Office key")
    sc.icon_paint = hud.icon("Painting", "Painting", (0.4, 0.3, 0.5))
    cabinet(sc, hud, gal, "MapCabinet", (2, 0, 5.39), 0, 8, key_drawer=6, key_icon=icon_key, width=1.4)
    door(sc, hud, gal, "LockOffice", "CuratorDoor", (12, 0, 2.4), -90, (11.2, 1.1, 3), (1.6, 2.2, 2.0),
         Controller=hud.hint("CuratorLocked", "Private. The curator kept the key close."), Image=icon_key,
         Locked=wav("locked"), Texts=hud.hint("CuratorOpen", "The office creaks open."))
    off = room(w, "Office", 12, 0, 17, 6, walls="nse", wall=(0.4, 0.3, 0.25))
    P.table(off, "Desk", (14.5, 0, 5.35), size=(1.6, 0.8, 0.8), color=DARKWOOD)
    P.chair(off, "Chair", (14.5, 0, 4.6), yaw=180, color=DARKWOOD)
    P.shelf(off, "Books", (14.5, 0, 0.26), yaw=180, width=1.6, seed=21)
    P.floor_lamp(off, "FloorLamp", (16.5, 0, 5.5), rng=4.5, intensity=0.6)
    pic = block(off, "Painting", (16.85, 1.5, 3), (0.05, 0.7, 0.9), (0.4, 0.3, 0.5), tag="Paint")
    pickup(sc, hud, off, "TakePaint", "PaintingSpot", pic, (16.0, 1.1, 3), (2.0, 2.2, 2.0), "Take the painting",
           sc.icon_paint, tag="Paint", hint=hud.hint("Heavy", "It won't come off the wall."))
    frame_place(sc, hud, gal, "WrongFrame", (5, 1.6, 5.85), False,
                hud.hint("WrongFrame", "The plate reads a different name. This frame is not for it."))
    frame_place(sc, hud, gal, "BrassFrame", (8.5, 1.6, 5.85), True,
                hud.hint("BrassFrame", "An empty frame with a brass plate. Its painting is missing."))

    sc.walk("""
expect pref Level 8
expect active HUD/Title
expect flag Body true
teleport 2 0.9 4.2
look_at House/Gallery/MapCabinet/Drawer6
wait 0.05
press HUD/Prompts/MapCabinet6
expect clip House/Gallery/MapCabinet/Drawer6 Icosphere|AClose
wait 0.6
look_at House/Gallery/MapCabinet/Drawer6/Key
wait 0.05
press HUD/Prompts/MapCabinetKey
expect flag KeyOffice true
teleport 11.0 0.9 3
look_at House/Gallery/CuratorDoor/Leaf
wait 0.05
press HUD/Prompts/CuratorDoor
expect flag KeyOffice false
expect inactive House/Gallery/CuratorDoorTrigger
wait 1.1
teleport 15.8 0.9 3
look_at House/Office/Painting
wait 0.05
press HUD/Prompts/PaintingSpot
expect flag Paint true
expect inactive House/Office/Painting
teleport 5 0.9 4.6
look_at House/Gallery/WrongFrame
wait 0.05
press HUD/Prompts/WrongFrame
expect trigger HUD/Hints/WrongFrame Text
expect inactive House/Gallery/WrongFramePicture
@shot
teleport 8.5 0.9 4.6
look_at House/Gallery/BrassFrame
wait 0.05
press HUD/Prompts/BrassFrame
expect active House/Gallery/BrassFramePicture
wait 1.1
expect trigger HUD/Fade Start
wait 2.1
expect scene 9
""")
    return sc



def night_sky(sc, color=(0.08, 0.09, 0.15)):
    """Outdoors the clear colour is the sky (and what the fog fades into): a moonlit blue, not black."""
    player = next(o for o in sc.objects if o.name == "Player")
    cam = next(c for c in player.children if c.name == "Camera")
    next(c for c in cam.comps if c["type"] == "Camera")["background"] = r3(color)


def fence(parent, x0, z0, x1, z1, gaps=None, h=1.6, sides="nsew"):
    """A yard's fence: the sides of a room without floor, ceiling or lamp, corners filled once."""
    gaps = gaps or {}
    g = group(parent, "Fence")
    xa = x0 - T / 2 if "w" in sides else x0 + T / 2
    xb = x1 + T / 2 if "e" in sides else x1 - T / 2
    if "n" in sides:
        wall_x(g, "N", xa, xb, z1, 0, h, gaps.get("n", ()), DARKWOOD)
    if "s" in sides:
        wall_x(g, "S", xa, xb, z0, 0, h, gaps.get("s", ()), DARKWOOD)
    if "e" in sides:
        wall_z(g, "E", z0 + T / 2, z1 - T / 2, x1, 0, h, gaps.get("e", ()), DARKWOOD)
    if "w" in sides:
        wall_z(g, "W", z0 + T / 2, z1 - T / 2, x0, 0, h, gaps.get("w", ()), DARKWOOD)
    return g


# --------------------------------------------------------------------------------------------
# 9: the garden and the graveyard (render distance fixed at 1000)
# --------------------------------------------------------------------------------------------

def level9():
    sc = Scene(9, "09_garden.json", "The garden")
    sc.summary = ("five lanterns lit at the shrine open the graveyard gate; the body is buried with the "
                  "shovel; the gardener's gate lets the one who tends the graves through")
    hud = gameplay(sc, spawn=(15, 0.9, 2), yaw=0)
    title_card(hud, sc.title, "Light the shrine, then give the body a grave.")
    night_sky(sc)
    w = sc.add(O("Garden"))
    block(w, "Ground", (15, -0.1, 15), (60, 0.2, 60), GRASS, mat="grass", uv=2.0)
    garden = group(w, "Yard")
    fence(garden, 0, 0, 30, 20, gaps={"n": [(15, 1.6, 1.6)]})
    # A full moon: the garden must read at night (lanterns and the shrine do the rest).
    light(garden, "Moon", (15, 22, 12), (0.55, 0.62, 0.9), 70, 1.6)
    light(garden, "MoonYard", (15, 16, 30), (0.5, 0.58, 0.85), 40, 1.3)
    for i, (x, z) in enumerate(((6.5, 7.5), (22.5, 9.0), (27.0, 13.5), (2.5, 11.0), (19.0, 17.5))):
        P.tree(garden, "Tree%d" % i, (x, 0, z), height=3.5 + 0.4 * i, seed=i + 1)
    for i, (x0, z0, x1, z1) in enumerate(((1.0, 18.8, 6.5, 18.8), (23.5, 18.8, 29.0, 18.8))):
        hedge = P.piece(garden, "Hedge%d" % i, ((x0 + x1) / 2, 0, z0))
        P.part(hedge, "Leaves", (0, 0.55, 0), (x1 - x0, 1.1, 0.8), (0.1, 0.2, 0.08), "grass", 0.7)
        P.solid(hedge, (0, 0.55, 0), (x1 - x0, 1.1, 0.8))
    P.pew(garden, "Bench", (20.5, 0, 13.0), yaw=90, width=1.6, color=(0.3, 0.2, 0.12))
    icon_lamp = hud.icon("Lanterns", "Lanterns", GLOW)
    count = hud.root.add(O("LampCount", pos=(90, 900, 0)))
    count.c("Text", text="0", fontSize=36, size=[110, 50])
    for i, (x, z) in enumerate([(3, 4), (26, 5), (5, 16), (25, 17), (10, 10)], 1):
        block(garden, "Post%d" % i, (x, 0.5, z), (0.12, 1.0, 0.12), DARKWOOD)
        lamp = block(garden, "Lantern%d" % i, (x, 1.1, z), (0.25, 0.3, 0.25), GLOW, tag="Lamps", emissive=True)
        light(lamp, "Glow", (0, 0, 0), GLOW, 5.0, 0.9)
        lt = trigger(garden, "LanternSpot%d" % i, (x, 1.1, z), (3.4, 2.2, 3.4))
        lt.c("Lamps", Lamp=lamp.path, Canvas=hud.prompt("Lantern%d" % i, "Take the lantern", lt.path, "Lamps",
                                                        "OnButtonPress"),
             Image=icon_lamp, Count=count.ref("Text"), Audio=sound(sc, "lamp"))
    block(garden, "Shrine", (15, 0.5, 14), (1.0, 1.0, 0.6), STONE, tag="Key", mat="stone", uv=0.5)
    block(garden, "ShrineRoof", (15, 1.35, 14), (1.3, 0.1, 0.9), DARKWOOD, solid=False, mat="wood", uv=0.4)
    lit = group(garden, "ShrineLights", active=False)
    for i in range(5):
        block(lit, "Flame%d" % i, (14.6 + 0.2 * i, 1.1, 14), (0.1, 0.2, 0.1), GLOW, solid=False, emissive=True)
    light(lit, "Glow", (15, 1.4, 13.5), GLOW, 6, 1.0)
    gate = door_leaf(garden, "GraveGate", (14.2, 0, 20), 0, width=1.6, height=1.6, color=METAL)
    pl = trigger(garden, "ShrineSpot", (15, 1.1, 13), (2.4, 2.2, 2.4))
    pl.c("PutLamp", Lamp=lit.path, Door=gate.ref("Animation"),
         Texts=hud.hint("Shrine", "Five empty lantern hooks hang on the shrine."),
         Canvas=hud.prompt("Shrine", "Hang the lanterns", pl.path, "PutLamp", "OnButtonPress"), Image=icon_lamp,
         Audio=sound(sc, "wardrobe"))

    yard = group(w, "Graveyard")
    # The garden's north fence is the graveyard's south side.
    fence(yard, 8, 20, 22, 32, gaps={"n": [(15, 1.2, 1.6)]}, sides="new")
    for i, x in enumerate((10, 12.5, 17.5, 20)):
        P.grave(yard, "Grave%d" % i, (x, 0, 27.1), seed=i + 3, cross=(i == 2))
    for i, x in enumerate((9.2, 11.2, 18.8, 20.8)):
        P.grave(yard, "OldGrave%d" % i, (x, 0, 30.0), seed=i + 11, mound=False, cross=(i == 1))
    icon_shovel = hud.icon("Shovel", "Shovel", METAL)
    icon_body = hud.icon("Body", "Body", CLOTH)
    shovel = P.shovel(yard, "Shovel", (10, 0.7, 22), rot=(10, 0, 0))
    pickup(sc, hud, yard, "TakeShovel", "ShovelSpot", shovel, (10.2, 1.1, 23), (2.2, 2.2, 2.2), "Take the shovel",
           icon_shovel, tag="Stick")
    body = block(yard, "Body", (19, 0.15, 23), (0.5, 0.3, 1.8), CLOTH, tag="Key", prim="capsule", solid=False)
    body.c("BoxCollider", size=[1, 1, 1])
    pickup(sc, hud, yard, "TakeBody", "BodySpot", body, (18.6, 1.1, 23), (2.4, 2.2, 2.6), "Carry the body", icon_body)
    ground = block(yard, "Ground", (15, 0.05, 25.5), (1.2, 0.1, 2.0), EARTH, tag="Paint", mat="grass", uv=0.8)
    grave = group(yard, "Grave", active=False)
    block(grave, "Pit", (15, 0.02, 25.5), (1.1, 0.04, 1.9), (0.05, 0.03, 0.02), tag="Paint")
    block(grave, "Heap", (16.2, 0.25, 25.5), (0.8, 0.5, 1.6), EARTH, solid=False)
    bu = trigger(yard, "GraveSpot", (15, 1.1, 24.5), (4.0, 2.2, 4.0))
    bu.c("Bury", Canvas=hud.prompt("Grave", "Dig", bu.path, "Bury", "OnButtonPress"), Audio=sound(sc, "dig"),
         Image=icon_body, ShovelImage=icon_shovel, Ground=ground.path, Ground2=grave.path,
         Texts=hud.hint("Bare", "Fresh earth. Bare hands won't move it."))
    ghost = yard.add(O("Ghost", pos=(9, 1.5, 30), active=False))
    block(ghost, "Sheet", (0, 0, 0), (0.6, 1.6, 0.6), (0.8, 0.85, 0.9), solid=False, prim="capsule")
    yard.add(O("GhostEnd", pos=(21, 1.5, 30)))
    gz = trigger(yard, "GhostZone", (15, 1.1, 21.2), (2.0, 2.2, 1.6))
    gz.c("Ghost", ghost=ghost.path, target="Garden/Graveyard/GhostEnd", Trigger=gz.path, speed=3.0)
    door(sc, hud, yard, "TeleportDoorSunflower", "GardenerGate", (14.4, 0, 32), 0, (15, 1.1, 31), (1.8, 2.2, 1.6),
         label="Open the gate", handler="OnButtonPressDesert", color=(0.8, 0.65, 0.1),
         Texts=hud.hint("Gardener", "The gardener's gate. It opens for those who tend the graves."))

    sc.walk("""
expect pref Level 9
expect active HUD/Title
expect field Player/Camera#Camera.farClip 1000
teleport 15 0.9 12.6
look_at Garden/Yard/Shrine
wait 0.05
press HUD/Prompts/Shrine
expect trigger HUD/Hints/Shrine Text
teleport 3 0.9 2.9
look_at Garden/Yard/Lantern1
wait 0.05
press HUD/Prompts/Lantern1
expect active HUD/Icons/Lanterns
expect text HUD/LampCount "1"
teleport 26 0.9 3.9
look_at Garden/Yard/Lantern2
wait 0.05
press HUD/Prompts/Lantern2
teleport 5 0.9 14.9
look_at Garden/Yard/Lantern3
wait 0.05
press HUD/Prompts/Lantern3
teleport 25 0.9 15.9
look_at Garden/Yard/Lantern4
wait 0.05
press HUD/Prompts/Lantern4
teleport 10 0.9 8.9
look_at Garden/Yard/Lantern5
wait 0.05
press HUD/Prompts/Lantern5
expect text HUD/LampCount "5"
teleport 15 0.9 12.6
look_at Garden/Yard/Shrine
wait 0.05
press HUD/Prompts/Shrine
expect active Garden/Yard/ShrineLights
expect inactive HUD/Icons/Lanterns
expect clip Garden/Yard/GraveGate Scene
wait 1.1
# Through the gate: the ghost drifts across the graves.
teleport 15 0.9 21.2
wait 0.04
expect active Garden/Graveyard/Ghost
wait 4.2
expect inactive Garden/Graveyard/Ghost
teleport 10.4 0.9 23.2
look_at Garden/Graveyard/Shovel
wait 0.05
press HUD/Prompts/ShovelSpot
expect flag Shovel true
teleport 18.3 0.9 23
look_at Garden/Graveyard/Body
wait 0.05
press HUD/Prompts/BodySpot
expect flag Body true
teleport 15 0.9 23.4
look_at Garden/Graveyard/Ground
wait 0.05
press HUD/Prompts/Grave
expect active Garden/Graveyard/Grave
expect inactive HUD/Icons/Body
look_at Garden/Graveyard/Grave/Pit
wait 0.05
press HUD/Prompts/Grave
expect flag Buried true
expect active Garden/Graveyard/Ground
expect dead Garden/Graveyard/GraveSpot
@shot
teleport 15 0.9 30.6
look_at Garden/Graveyard/GardenerGate/Leaf
wait 0.05
press HUD/Prompts/GardenerGate
frames 2
expect scene 10
""")
    return sc


# --------------------------------------------------------------------------------------------
# 10: the chapel, the crypt, the vault
# --------------------------------------------------------------------------------------------

def level10():
    sc = Scene(10, "10_chapel.json", "The chapel")
    sc.summary = ("the bolt cutter from the pews frees the crypt gate; taking the jar from the crypt unseals "
                  "the vault; nine levers (down: 1 2 4 6 9) raise the portcullis to the last door")
    hud = gameplay(sc, spawn=(5, 0.9, 1.0), yaw=0)
    title_card(hud, sc.title, "Open the crypt, then the vault beyond it.")
    w = sc.add(O("House"))
    ch = room(w, "Chapel", 0, 0, 10, 10, h=4, gaps={"e": [(5, 1.2, 2.2)]}, wall=STONE, floor=STONE,
              lamp_color=(0.9, 0.6, 0.35), mats=("stone", "stone", "plaster"), lamp_intensity=1.4, lamp_range=12)
    for i, (x, z) in enumerate(((5.0, 2.5), (5.0, 7.0))):
        P.hanging_lamp(ch, "Chandelier%d" % i, (x, 3.0, z), (1.0, 0.75, 0.45), 7.5, 0.9, drop=0.8, flicker=0.2)
    # Pews facing the altar in the north.
    for i in range(3):
        P.pew(ch, "Pew%d" % i, (3, 0, 3 + 2 * i), yaw=180)
        P.pew(ch, "PewE%d" % i, (7.2, 0, 3 + 2 * i), yaw=180, width=2.2)
    for i, z in enumerate((2.5, 5.0, 7.5)):
        P.window(ch, "Window%d" % i, (0.1, 2.3, z), yaw=-90, size=(0.7, 1.6), curtains=None, light_range=5)
    for i, x in enumerate((4.3, 5.7)):
        P.candle(ch, "Candle%d" % i, (x, 1.5, 9.5))
    P.rug(ch, "Aisle", (5.1, 0, 5.0), (1.2, 8.0), (0.35, 0.06, 0.05))
    block(ch, "AltarStep", (5, 0.06, 9.3), (3.2, 0.12, 1.0), STONE, mat="stone", uv=0.6)
    icon_bolt = hud.icon("BoltCutter", "Bolt cutter", RED)
    icon_relic = hud.icon("Relic", "Relic", BRASS)
    icon_jar = hud.icon("Jar", "Jar", (0.6, 0.7, 0.5))
    cutter = P.cutter(ch, "BoltCutter", (2, 0.505, 3), yaw=15)
    pickup(sc, hud, ch, "BoltCutter", "CutterSpot", cutter, (2, 1.1, 2.2), (2.0, 2.2, 2.0), "Take the bolt cutter",
           icon_bolt)
    cloth = block(ch, "AltarCloth", (5, 1.0, 9.5), (2, 1.0, 0.6), RED)
    crig = door_leaf(ch, "CryptGate", (10, 0, 4.4), -90, color=METAL)
    chain = block(ch, "Chain", (9.85, 1.1, 5), (0.1, 0.1, 1.3), METAL, tag="Chain")
    cs = trigger(ch, "ChainSpot", (9.0, 1.1, 5), (2.0, 2.2, 2.4))
    cs.c("Chain", Canvas=hud.prompt("Chain", "Cut the chain", cs.path, "Chain", "OnButtonPressChain"),
         Canvas2=hud.prompt("Relic", "Take it", cs.path, "Chain", "OnButtonPressPainting", slot=1),
         Object=chain.path, Audio=sound(sc, "chain"), Image=icon_bolt, ImagePaint=icon_relic, Paint=cloth.path,
         Texts=hud.hint("CryptChained", "The crypt gate is chained shut."), Door=crig.ref("Animation"),
         Clip=wav("pick"))
    cr = room(w, "Crypt", 10, 2, 18, 8, walls="nse", gaps={"e": [(5, 1.2, 2.2)]}, wall=STONE, floor=STONE,
              mats=("stone", "stone", "stone"), flicker=0.3,
              lamp_color=(0.5, 0.6, 0.5))
    block(cr, "Plinth", (14, 0.5, 7.4), (0.6, 1.0, 0.6), STONE, mat="stone", uv=0.5)
    for i, x in enumerate((11.8, 15.6)):
        tomb = P.piece(cr, "Tomb%d" % i, (x, 0, 2.75))
        P.part(tomb, "Chest", (0, 0.35, 0), (2.0, 0.7, 0.8), STONE, "stone", 0.6)
        P.part(tomb, "Lid", (0, 0.75, 0), (2.1, 0.1, 0.9), (0.42, 0.42, 0.42), "stone", 0.6)
        P.solid(tomb, (0, 0.4, 0), (2.1, 0.8, 0.9))
    for i, x in enumerate((12.5, 15.5)):
        P.candle(cr, "Candle%d" % i, (x, 0.8, 2.75))
    jar = block(cr, "Jar", (14, 1.15, 7.4), (0.3, 0.3, 0.3), (0.6, 0.7, 0.5), tag="Key", prim="cylinder")
    vrig, vtrig = door(sc, hud, cr, "DoorLock", "VaultDoor", (18, 0, 4.4), -90, (17.2, 1.1, 5), (1.6, 2.2, 2.0),
                       color=(0.3, 0.3, 0.3), Controller=hud.hint("Sealed", "Sealed. Something in this crypt holds it shut."))
    pickup(sc, hud, cr, "TakeFetus", "JarSpot", jar, (14, 1.1, 6.6), (2.0, 2.2, 2.0), "Take the jar", icon_jar,
           Door=vrig.ref("Animation"), DoorSound=sound(sc, "door"), ControllerDoor=vtrig.path,
           Texts=hud.hint("Unsealed", "Behind you, the vault door grinds open."))
    va = room(w, "Vault", 18, 2, 24, 8, walls="nse", gaps={"e": [(5, 1.2, 2.2)]}, wall=(0.3, 0.3, 0.32), floor=STONE,
              mats=("brick", "stone", "stone"))
    chest = P.piece(va, "IronChest", (19.2, 0, 2.55))
    P.part(chest, "Box", (0, 0.3, 0), (1.0, 0.6, 0.6), (0.25, 0.25, 0.27), "metal", 0.4)
    P.solid(chest, (0, 0.3, 0), (1.0, 0.6, 0.6))
    lf = {}
    for k in range(1, 10):
        x = 18.6 + 0.5 * k
        lev = va.add(O("Lever%d" % k, pos=(x, 1.3, 7.85), tag="Drawer" + suffix(k)))
        lev.c("BoxCollider", size=[0.12, 0.4, 0.12])
        lev.c("Animation", clips={"Down": clip([key(0, rot=(0, 0, 0)), key(0.3, rot=(60, 0, 0))]),
                                  "Up": clip([key(0, rot=(60, 0, 0)), key(0.3, rot=(0, 0, 0))])})
        block(lev, "Handle", (0, 0.1, -0.05), (0.06, 0.35, 0.06), METAL, solid=False)
        lf["Lever" + suffix(k)] = lev.ref("Animation")
        lf["Canvas" + suffix(k)] = hud.prompt("Lever%d" % k, "Lever %d" % k, "House/Vault/LeverPanel", "Levers9",
                                              "OnButtonPress" + suffix(k))
    port = va.add(O("Portcullis", pos=(23.2, 1.1, 5)))
    port.c("Animation", clips={"Scene-Close": clip([key(0, pos=(23.2, 1.1, 5)), key(2.0, pos=(23.2, 3.2, 5))])})
    block(port, "Grid", (0, 0, 0), (0.1, 2.2, 1.6), METAL)
    erig, etrig = door(sc, hud, va, "TeleportDoor", "LastDoor", (24, 0, 4.4), -90, (23.6, 1.1, 5), (0.8, 2.2, 1.6),
                       holder_active=False, label="Go through")
    lt = trigger(va, "LeverPanel", (21, 1.1, 6.8), (5.5, 2.2, 2.4))
    lt.c("Levers9", Audio=sound(sc, "lever"), Shut=wav("shut"), DoorSound=sound(sc, "stairs"),
         Texts=hud.hint("Portcullis", "Chains rattle. The portcullis rises."), Door=port.ref("Animation"),
         ControllerTeleport=etrig.path, **lf)

    steps = """
expect pref Level 10
expect active HUD/Title
# The bolt cutter lies on the front pew; its back hides it from the south, so look from the aisle behind.
teleport 2 0.9 4.0
look_at House/Chapel/BoltCutter
wait 0.05
press HUD/Prompts/CutterSpot
expect flag Bolt true
teleport 8.8 0.9 5
look_at House/Chapel/Chain
wait 0.05
press HUD/Prompts/Chain
expect dead House/Chapel/Chain
expect clip House/Chapel/CryptGate Scene
expect dead House/Chapel/ChainSpot
wait 1.1
teleport 17.0 0.9 5
look_at House/Crypt/VaultDoor/Leaf
wait 0.05
press HUD/Prompts/VaultDoor
expect trigger HUD/Hints/Sealed Text
teleport 14 0.9 6.4
look_at House/Crypt/Jar
wait 0.05
press HUD/Prompts/JarSpot
expect flag Body true
expect flag Fetus true
expect inactive House/Crypt/VaultDoorTrigger
expect clip House/Crypt/VaultDoor Scene
wait 1.1
teleport 21 0.9 6.9
"""
    for k in (1, 2, 4, 6, 9):
        steps += "teleport %.1f 0.9 6.9\nlook_at House/Vault/Lever%d\nwait 0.05\npress HUD/Prompts/Lever%d\n" % (
            18.6 + 0.5 * k, k, k)
    steps += """wait 0.05
expect field House/Vault/LeverPanel#Levers9.isActive true
expect clip House/Vault/Portcullis Scene-Close
expect active House/Vault/LastDoorTrigger
@shot
wait 2.1
teleport 23.3 0.9 5
look_at House/Vault/LastDoor/Leaf
wait 0.05
press HUD/Prompts/LastDoor
frames 2
expect scene 11
"""
    sc.walk(steps)
    return sc


# --------------------------------------------------------------------------------------------
# 11: the way out (render distance fixed at 400)
# --------------------------------------------------------------------------------------------

def level11():
    sc = Scene(11, "11_way_out.json", "The way out")
    sc.summary = ("the porch pulls you in and slams behind; the monster hunts the hall until the safe room; "
                  "the desk's strange key opens the last door to the gate and the end")
    hud = gameplay(sc, spawn=(2, 0.9, 1.0), yaw=0, music=wav("monster"))
    title_card(hud, sc.title, "Get out of the house alive.")
    w = sc.add(O("House"))
    porch = room(w, "Porch", 0, 0, 4, 4, gaps={"n": [(2, 1.2, 2.2)]}, wall=WALL2, mats=("wood", "floorboards", "wood"))
    P.rug(porch, "Mat", (2.0, 0, 3.2), (1.2, 0.7), (0.3, 0.25, 0.15))
    P.pew(porch, "Bench", (0.35, 0, 2.0), yaw=90, width=1.4, color=WOOD)
    P.window(porch, "Window", (3.9, 1.6, 1.5), yaw=90, size=(0.8, 1.0), curtains=None)
    pdoor = door_leaf(porch, "PorchDoor", (1.4, 0, 4), 0, swing=100)
    pdoor.rot = (0, 100, 0)
    zone = trigger(porch, "Threshold", (2, 1.1, 4.6), (2.0, 2.2, 1.4))
    w.add(O("PullTo", pos=(2, 0.9, 8.5)))
    zone.c("StartAnim", target="House/PullTo", Player="Player", Usa=pdoor.ref("Animation"))
    hall = room(w, "Hall", 0, 4, 20, 12, walls="nwe", wall=(0.35, 0.3, 0.3), gaps={"e": [(8, 1.4, 2.2)]},
                lamp=False)
    P.hanging_lamp(hall, "LampW", (4.5, 2.3, 8.0), (0.6, 0.2, 0.2), 8, 0.8, flicker=0.5, swing=0.2)
    P.hanging_lamp(hall, "LampE", (15.0, 2.3, 8.0), (0.6, 0.2, 0.2), 8, 0.8, flicker=0.7)
    for i, x in enumerate((3.0, 6.5, 12.0, 16.5)):
        P.picture(hall, "PortraitN%d" % i, (x, 1.7, 11.9), size=(0.6, 0.85), color=(0.22, 0.2, 0.2))
        P.picture(hall, "PortraitS%d" % i, (x + 1.5, 1.7, 4.1), yaw=180, size=(0.6, 0.85), color=(0.2, 0.2, 0.24))
    for i, (x, z, yaw) in enumerate(((5.0, 11.62, 0), (14.0, 11.62, 0), (14.0, 4.38, 180))):
        P.table(hall, "Console%d" % i, (x, 0, z), yaw=yaw, size=(1.2, 0.8, 0.45), color=DARKWOOD)
    clock = P.piece(hall, "Clock", (17.8, 0, 11.6))
    P.part(clock, "Case", (0, 1.0, 0), (0.5, 2.0, 0.4), DARKWOOD, "wood", 0.5)
    P.part(clock, "Face", (0, 1.65, -0.21), (0.32, 0.32, 0.02), (0.8, 0.78, 0.7), prim="cylinder", rot=(90, 0, 0))
    P.solid(clock, (0, 1.0, 0), (0.5, 2.0, 0.4))
    P.rug(hall, "Runner", (10.0, 0, 8.0), (17.0, 1.4), (0.28, 0.06, 0.05))
    # South of the hall: the porch's north wall, then the hall's own.
    wall_x(hall, "WallS", 4 + T / 2, 20 + T / 2, 4, 0, 3.0, (), (0.35, 0.3, 0.3))
    danger = hud.root.add(O("Danger", pos=(960, 540, 0), active=False))
    danger.c("Image", color=[0.5, 0.0, 0.0], alpha=0.25, size=[1920, 1080], label="RUN")
    caught = caught_screen(hud)
    monster = hall.add(O("Monster", pos=(2, 1.0, 11), active=False))
    block(monster, "Body", (0, 0, 0), (0.9, 2.0, 0.9), (0.08, 0.06, 0.05), solid=False, prim="capsule")
    block(monster, "Eyes", (0, 0.6, 0.45), (0.4, 0.08, 0.05), (1, 0.1, 0.05), solid=False)
    catch = monster.add(O("Reach"))
    catch.c("SphereCollider", radius=1.3, isTrigger=True)
    catch.c("MonsterRun", Target="Player", Monster=monster.path, Canvas=caught, Prompts="HUD/Prompts", UI="HUD/UI")
    mf = trigger(hall, "Footsteps", (9, 1.1, 8), (1.5, 2.2, 8))
    mf.c("MonsterFollow", Monster=monster.path, Canvas=danger.path,
         Texts=hud.hint("Footsteps", "Heavy footsteps behind you. RUN to the far door!"))
    md = trigger(hall, "SafeRoom", (20.8, 1.1, 8), (1.4, 2.2, 2.0))
    md.c("MonsterDestroy", Monster=monster.path, Canvas=danger.path)
    study = room(w, "Study", 20, 4, 26, 12, walls="nse", gaps={"e": [(8, 1.6, 2.2)]}, wall=WALL)
    for i, x in enumerate((21.2, 22.6, 24.4)):
        P.shelf(study, "Books%d" % i, (x, 0, 4.26), yaw=180, width=1.2, seed=31 + i)
    P.chair(study, "Armchair", (21.0, 0, 10.8), yaw=135, color=(0.35, 0.12, 0.1))
    P.floor_lamp(study, "FloorLamp", (25.4, 0, 11.4), rng=5, intensity=0.7, flicker=0.2)
    P.rug(study, "Rug", (23.0, 0, 9.5), (2.6, 2.0), (0.2, 0.18, 0.3))
    icon_sk = hud.icon("StrangeKey", "Strange key", (0.7, 0.8, 0.9))
    cabinet(sc, hud, study, "Desk", (23, 0, 11.39), 0, 4, key_drawer=4, key_handler="OnButtonPressKeyStrange",
            key_icon=icon_sk, width=1.4)
    door(sc, hud, study, "StrangeDoor", "LastDoor", (26, 0, 7.2), -90, (25.2, 1.1, 8), (1.6, 2.2, 2.0), width=1.6, swing=100,
         Texts=hud.hint("LastLock", "The last door. Its keyhole is a strange shape."), Shut=wav("locked"),
         Teleport=False)
    out = group(w, "Outside")
    # A centimetre below the study floor, so the sill is a step down and not an edge to catch on.
    block(out, "Ground", (35, -0.11, 8), (18, 0.2, 30), GRASS, mat="grass", uv=2.0)
    for i, (x, z) in enumerate(((33.0, 3.0), (37.0, 13.0), (40.5, 5.0))):
        P.tree(out, "Tree%d" % i, (x, 0, z), height=4.0 + 0.5 * i, seed=20 + i)
    for i, z in enumerate((5.6, 10.4)):
        post = P.piece(out, "GatePost%d" % i, (30.0, 0, z))
        P.part(post, "Pillar", (0, 1.0, 0), (0.4, 2.0, 0.4), STONE, "stone", 0.5)
        P.solid(post, (0, 1.0, 0), (0.4, 2.0, 0.4))
    # The study's own walls close the fence's west side where the study stands.
    fence(out, 26, -6, 44, 22, gaps={"w": [(8, 8.2, 2.2)]}, h=2.2)
    light(out, "Moon", (35, 22, 8), (0.55, 0.62, 0.9), 70, 1.5)
    skip = hud.root.add(O("Skip", active=False))
    backdrop(skip, (1000, 520))
    panel_text(skip, "Title", "You made it out of Hollow House.", (960, 680), size=(1000, 80), font=48)
    panel_text(skip, "Line", "The gate swings shut behind you. Dawn is coming.", (960, 590), font=32)
    panel_button(skip, "MainMenu", "Back to the main menu", (960, 440), "Game", "Pause", "OnButtonPressMainMenu",
                 size=(520, 100))
    fz = trigger(out, "Gate", (30, 1.1, 8), (2.0, 2.2, 4.0))
    fz.c("Final", Skip=skip.path)

    sc.walk("""
expect pref Level 11
expect active HUD/Title
expect field Player/Camera#Camera.farClip 400
# The porch pulls the player in and the door slams.
walk 0 1 1.0
wait 3.5
expect dead House/Porch/Threshold
expect clip House/Porch/PorchDoor Scene-Close
# The monster: stay too long and it catches you; try again from the caught screen.
teleport 9 0.9 8
wait 0.04
expect trigger HUD/Hints/Footsteps Text
wait 3.1
expect active House/Hall/Monster
expect active HUD/Danger
wait 5
expect active HUD/Caught
expect timescale 0
press HUD/Caught/TryAgain
frames 2
expect scene 11
expect timescale 1
# Again, and this time run for the far door.
teleport 2 0.9 7
wait 0.33
teleport 9 0.9 8
wait 3.2
expect active House/Hall/Monster
teleport 20.8 0.9 8
wait 0.05
expect dead House/Hall/Monster
expect inactive HUD/Danger
# The desk's fourth drawer holds the strange key.
teleport 23 0.9 10.2
look_at House/Study/Desk/Drawer4
wait 0.05
press HUD/Prompts/Desk4
wait 0.6
look_at House/Study/Desk/Drawer4/Key
wait 0.05
press HUD/Prompts/DeskKey
expect flag StrangeKey true
teleport 25.0 0.9 8
look_at House/Study/LastDoor/Leaf
wait 0.05
press HUD/Prompts/LastDoor
expect clip House/Study/LastDoor Scene
frames 2
expect scene 11
wait 1.1
@shot
look 90 0
walk 0 1 1.6
wait 0.05
expect active HUD/Skip
expect dead House/Outside/Gate
press HUD/Skip/MainMenu
frames 2
expect scene 0
""")
    return sc


def build():
    return [main_menu(), level1(), level2(), level3(), level4(), level5(), level6(), level7(), level8(),
            level9(), level10(), level11()]
