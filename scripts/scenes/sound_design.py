"""The house's sound design, laid over the built scenes: each level's room ambience, the player's
footsteps, voices for the ghost and the monster, the captions option and its caption line, and
which sources are heard from where they are.

Sources carry "spatial": true unless they say otherwise; here the ones that only stand for a sound
(the shared sources under "Sounds", the menu's) are made even, since the object they sit on is
not where the sound happens."""

from house import O

# Each level's bed of sound under the music: sounds/amb_*.wav from scripts/make-sounds.
AMBIENCE = {
    1: "creaks", 2: "creaks", 3: "drips", 4: "drips", 5: "creaks", 6: "drips",
    7: "creaks", 8: "creaks", 9: "wind", 10: "wind", 11: "creaks",
}
AMBIENCE_VOLUME = 0.45

# What the captions option says for a clip, whatever source plays it.
CAPTIONS = {
    "sounds/door.wav": "a door creaks",
    "sounds/wardrobe.wav": "a wardrobe door creaks",
    "sounds/monster_steps.wav": "footsteps behind you",
    "sounds/ghost.wav": "a ghostly moan",
    "sounds/bang.wav": "a loud bang",
    "sounds/attic.wav": "something moves in the attic",
    "sounds/stairs.wav": "the attic stairs come down",
    "sounds/shut.wav": "a door slams",
    "sounds/locked.wav": "it is locked",
}


def _walk(objects):
    for o in objects:
        yield o
        yield from _walk(o.children)


def _find(sc, path):
    names = path.split("/")
    level = sc.objects
    found = None
    for n in names:
        found = next((o for o in level if o.name == n), None)
        if found is None:
            return None
        level = found.children
    return found


def _even(o):
    for comp in o.comps:
        if comp and comp.get("type") == "AudioSource":
            comp["spatial"] = False


def _captions_toggle(panel):
    # The free corner under the sliders, flush with their left edge and clear of Back's column
    # (wider, it ran into Back's corner).
    panel.add(O("Captions", pos=(540, 200, 0))).c(
        "Button", label="Captions: off", size=[360, 70], onClick=["Game", "Captions", "OnButtonPress"])


def apply(scenes):
    for sc in scenes:
        if sc.index == 0:
            for o in _walk(sc.objects):
                _even(o)
            # The option is also the menu's, so captions can be on before the first sound; the
            # menu has nothing to caption, so no line.
            panel, game = _find(sc, "HUD/PcOptionsPanel"), _find(sc, "Game")
            if panel and game:
                _captions_toggle(panel)
                game.c("Captions", captions={}, seconds=2.5, Toggle="HUD/PcOptionsPanel/Captions#Button")
            continue
        sounds = _find(sc, "Sounds")
        if sounds:
            for o in _walk(sounds.children):
                _even(o)
        amb = AMBIENCE.get(sc.index)
        if amb:
            sc.add(O("Ambience")).c("AudioSource", clip="sounds/amb_%s.wav" % amb, loop=True, playOnStart=True,
                                    volume=AMBIENCE_VOLUME, spatial=False)
        player = _find(sc, "Player")
        if player:
            player.c("AudioSource", clip="sounds/footstep.wav", volume=0.5)
            player.c("Footsteps", Audio=player.ref("AudioSource"), stride=0.75)
        for o in _walk(sc.objects):
            if o.name == "Ghost":
                o.c("AudioSource", clip="sounds/ghost.wav", playOnStart=True, minDistance=2.0)
            elif o.name == "Monster":
                o.c("AudioSource", clip="sounds/monster_steps.wav", loop=True, playOnStart=True, minDistance=2.0)
        hud = _find(sc, "HUD")
        game = _find(sc, "Game")
        if hud and game:
            line = hud.add(O("Caption", pos=(960, 120, 0), active=False))
            line.c("Text", text="", fontSize=34, size=[1200, 56], color=[0.95, 0.92, 0.8])
            refs = {"Text": line.ref("Text")}
            panel = _find(sc, "HUD/PcOptionsPanel")
            if panel:
                _captions_toggle(panel)
                refs["Toggle"] = "HUD/PcOptionsPanel/Captions#Button"
            game.c("Captions", captions=CAPTIONS, seconds=2.5, **refs)
