#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays the installed game from another folder:
# it must find its own scenes, sounds, settings and font there, with nothing pointing back into
# the build or the sources; the desktop entry and the metainfo must pass their validators.
#   tests/app/install.sh BUILD_DIR APP_ID
set -euo pipefail
build="$1"
id="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log" >&2; fail "cmake --install failed"; }

# What lands where.
for f in bin/house share/hollow-house/scenes/scenes.json share/hollow-house/scenes/sounds/door.wav \
         share/hollow-house/project.json share/hollow-house/fonts/DejaVuSans.ttf \
         share/applications/"$id".desktop share/metainfo/"$id".metainfo.xml; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/hollow-house.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  # PNG signature, then IHDR's width and height.
  python3 - "$icon" "$size" <<'PY' || fail "$icon is not a ${size}x${size} PNG"
import struct, sys
data = open(sys.argv[1], "rb").read(24)
w, h = struct.unpack(">II", data[16:24])
sys.exit(0 if data[:8] == b"\x89PNG\r\n\x1a\n" and w == h == int(sys.argv[2]) else 1)
PY
done
links="$(find "$prefix" -type l)"
[ -z "$links" ] || fail "the install holds links back into the build: $links"

# Played from an empty folder, with nothing in the environment pointing at the data.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
unset HOLLOW_HOUSE_SCENES HOLLOW_HOUSE_FONT HOLLOW_HOUSE_DATA
house="$prefix/bin/house"
out="$("$house" validate 2>&1)" || fail "validate failed: $out"
[ "$out" = "all scenes are valid" ] || fail "validate said: $out"
"$house" run --headless --scene 1 --frames 3 --data-dir "$work/data" >"$work/run.log" 2>&1 || { cat "$work/run.log" >&2; fail "run failed"; }
grep -q "cannot" "$work/run.log" && { cat "$work/run.log" >&2; fail "run could not read something"; }
version="$("$house" --version)"
[[ "$version" == "Hollow House "* ]] || fail "--version said: $version"

# Moved away, the scenes are missed by name, and the variable finds them again.
mv "$prefix/share/hollow-house/scenes" "$work/moved-scenes"
if "$house" validate >"$work/missing.log" 2>&1; then fail "validate passed without its scenes"; fi
grep -q "cannot find the game's scenes" "$work/missing.log" || { cat "$work/missing.log" >&2; fail "no clear message"; }
out="$(HOLLOW_HOUSE_SCENES="$work/moved-scenes" "$house" validate 2>&1)" || fail "HOLLOW_HOUSE_SCENES: $out"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$work/as.log" 2>&1 ||
    { cat "$work/as.log" >&2; fail "appstreamcli validate"; }
fi
echo "install test: ok"
