#!/usr/bin/env python3
"""Writes the house: scenes/scenes.json, one scene file per scene index, the sounds, and the
walkthrough scripts (one per level and the whole game), from the room descriptions in levels.py.

    python3 scripts/scenes/generate.py              # write everything
    python3 scripts/scenes/generate.py --no-meshes  # without primitives and lights
    python3 scripts/scenes/generate.py --house build/default/app/house
                                                    # only the optional kinds that build registers
"""
import json
import os
import subprocess
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import house  # noqa: E402

if "--no-meshes" in sys.argv:
    house.OPTIONAL_OFF.update({"MeshRenderer", "PointLight"})
if "--house" in sys.argv:
    # Leave out the optional kinds (primitives, lights, the screenshot tool) that this build of
    # the game does not register yet.
    exe = sys.argv[sys.argv.index("--house") + 1]
    listing = subprocess.run([exe, "components"], capture_output=True, text=True, check=True).stdout
    kinds = {line.split()[0] for line in listing.splitlines() if line[:1].isalpha()}
    house.OPTIONAL_OFF.update(k for k in house.OPTIONAL if k not in kinds)

import levels  # noqa: E402
import check  # noqa: E402
import sound_design  # noqa: E402

SCENES = os.path.join(ROOT, "scenes")
WALKS = os.path.join(ROOT, "tests", "walkthroughs")

# Short tones, one per kind of sound, so a player can tell them apart.
SOUNDS = {
    "ambience": "synth 2.0 brownnoise vol 0.08",
    "door": "synth 0.25 pinknoise lowpass 600 vol 0.6",
    "locked": "synth 0.12 square 110 vol 0.4",
    "pick": "synth 0.08 sine 880",
    "drawer_open": "synth 0.18 brownnoise vol 0.5",
    "drawer_close": "synth 0.1 brownnoise vol 0.7",
    "lever": "synth 0.06 square 300 vol 0.4",
    "wardrobe": "synth 0.4 pinknoise lowpass 300 vol 0.6",
    "shut": "synth 0.2 square 70 vol 0.5",
    "screw": "synth 0.3 sawtooth 1200 vol 0.2",
    "fuse": "synth 0.15 square 1500 vol 0.3",
    "lamp": "synth 0.1 sine 660",
    "drain": "synth 0.6 brownnoise lowpass 400 vol 0.6",
    "dig": "synth 0.3 pinknoise lowpass 200 vol 0.7",
    "crack": "synth 0.25 whitenoise vol 0.6",
    "chain": "synth 0.2 sine 2000 vol 0.3",
    "stairs": "synth 0.5 brownnoise vol 0.6",
    "wheel": "synth 0.4 sawtooth 90 vol 0.4",
    "tape": "synth 0.3 whitenoise vol 0.15 highpass 2000",
    "menu": "synth 0.3 sine 220 vol 0.5",
    "key": "synth 0.1 sine 1320",
    "monster": "synth 0.6 sawtooth 55 vol 0.6",
}


def write_json(path, data):
    text = json.dumps(data, indent=1, ensure_ascii=False) + "\n"
    old = open(path).read() if os.path.exists(path) else None
    if old != text:
        with open(path, "w") as f:
            f.write(text)


def write_text(path, text):
    old = open(path).read() if os.path.exists(path) else None
    if old != text:
        with open(path, "w") as f:
            f.write(text)


def make_sounds():
    folder = os.path.join(SCENES, "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, effect in SOUNDS.items():
        path = os.path.join(folder, name + ".wav")
        if os.path.exists(path):
            continue
        subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", "-b", "16", path] + effect.split(), check=True)


def main():
    scenes = levels.build()
    sound_design.apply(scenes)
    # Faces that fight on one plane, or an item no standing player can look at: refuse to write.
    problems = check.check_all(scenes)
    if problems:
        for p in problems:
            print(p, file=sys.stderr)
        sys.exit("generate.py: %d problem(s) in the house; nothing written" % len(problems))
    os.makedirs(SCENES, exist_ok=True)
    os.makedirs(WALKS, exist_ok=True)
    make_sounds()
    write_json(os.path.join(SCENES, "scenes.json"), {"scenes": [s.file for s in scenes]})
    for s in scenes:
        write_json(os.path.join(SCENES, s.file), s.json())
    for s in scenes[1:]:
        lines = ["# scenes: scenes",
                 "# Level %d, %s: %s" % (s.index, s.title, s.summary),
                 "# Written by scripts/scenes/generate.py from scripts/scenes/levels.py.",
                 "load %d" % s.index]
        lines += [l for l in s.steps if not l.startswith("@")]
        write_text(os.path.join(WALKS, "level_%02d.txt" % s.index), "\n".join(lines) + "\n")
    whole = ["# scenes: scenes",
             "# The whole game: a new game from the main menu, every level in turn, the last zone and",
             "# back to the main menu. One screenshot a level goes to the data folder.",
             "# Written by scripts/scenes/generate.py from scripts/scenes/levels.py."]
    whole += levels.MENU_START
    for s in scenes[1:]:
        whole.append("# --- Level %d: %s ---" % (s.index, s.title))
        whole.append("expect scene %d" % s.index)
        whole.append("frames 2")
        for l in s.steps:
            if l.startswith("@shot"):
                whole.append("key tap k")
            elif not l.startswith("@"):
                whole.append(l)
    whole += levels.MENU_END
    write_text(os.path.join(WALKS, "whole_game.txt"), "\n".join(whole) + "\n")
    print("wrote %d scenes and %d walkthroughs" % (len(scenes), len(scenes)))


if __name__ == "__main__":
    main()
