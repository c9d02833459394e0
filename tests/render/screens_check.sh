#!/usr/bin/env bash
# CI check of the game's screens as the window draws them: each screen is rendered over a started
# world under Xvfb with Mesa's software renderer, and the picture must be a real one (a PNG of the
# window's size with enough distinct colours, not a blank or broken frame). With --update the
# pictures are written to docs/screens/ (the pictures the notes show).
# Usage: tests/render/screens_check.sh [--update] [path/to/voxmire] [out folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
update=0
if [ "${1:-}" = "--update" ]; then update=1; shift; fi
binary="${1:-$root/build/app/voxmire}"
out="${2:-$(mktemp -d)}"
[ "$update" = 1 ] && out="$root/docs/screens"
[ -x "$binary" ] || { echo "screens_check: no client binary at $binary" >&2; exit 2; }
mkdir -p "$out"
# The screens of the game's own code; a popup class name works too (voxmire --screenshot --screen NAME).
screens="${VOXMIRE_SCREENS:-home hud bag crafting_table furnace chest quick_craft continue victory settings rate coin_shop booster_shop}"
status=0
for screen in $screens; do
  picture="$out/$screen.png"
  rm -f "$picture"
  if ! LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
      "$binary" --screenshot "$picture" --frames 10 --seed 42 --hour 10 --screen "$screen" >/dev/null 2>"$out/$screen.log"; then
    echo "screens_check: $screen: the screenshot failed:" >&2
    tail -5 "$out/$screen.log" >&2
    status=1
    continue
  fi
  rm -f "$out/$screen.log"
  python3 - "$picture" "$screen" <<'PY' || status=1
import struct, sys, zlib
path, screen = sys.argv[1], sys.argv[2]
data = open(path, "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
pos, idat, w, h, ctype = 8, b"", 0, 0, 0
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
bpp = 4 if ctype == 6 else 3
raw = zlib.decompress(idat)
stride = w * bpp
# Distinct byte triples of the rows as stored (filtered) tell a picture from a blank or flat frame.
colours = set()
for y in range(0, h, 8):
    row = raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)]
    for x in range(0, w, 8):
        colours.add(bytes(row[x * bpp:x * bpp + 3]))
ok = (w, h) == (1280, 720) and len(colours) >= 200
print(f"screens_check: {screen}: {w}x{h}, {len(colours)} colours" + ("" if ok else " - FAILED"))
sys.exit(0 if ok else 1)
PY
done
exit $status
