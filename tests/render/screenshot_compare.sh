#!/usr/bin/env bash
# The client's picture against reference pictures taken before a change to how chunks are
# meshed or drawn (tests/render/reference: seed 42 at 10:00, and at 21:30 with the showcase and
# its torches (torch objects since the torches became block items), no HUD, 640 x 360, under Xvfb with llvmpipe): at least 99.9 % of the pixels
# within 2 levels in every channel. A change that should keep the picture must pass; one that
# changes the world or the showcase on purpose takes new references, made with the client as
# it was before the change:
#   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/app/voxmire \
#     --screenshot tests/render/reference/world-day.png --frames 20 --seed 42 --hour 10 --no-hud --size 640x360
# (and world-night.png with --hour 21.5 --showcase).
# Usage: tests/render/screenshot_compare.sh [path/to/voxmire] [folder for the pictures]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
binary="${1:-$root/build/app/voxmire}"
out="${2:-$(mktemp -d)}"
[ -x "$binary" ] || { echo "screenshot_compare: no client binary at $binary" >&2; exit 2; }
mkdir -p "$out"
status=0
for view in day:10: night:21.5:--showcase; do
  IFS=: read -r name hour extra <<<"$view"
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
    "$binary" --screenshot "$out/world-$name.png" --frames 20 --seed 42 --hour "$hour" --no-hud --size 640x360 \
    ${extra:+"$extra"} >/dev/null
  echo -n "screenshot_compare: $name: "
  python3 "$root/tests/render/compare_png.py" "$root/tests/render/reference/world-$name.png" "$out/world-$name.png" \
    --levels 2 --share 0.999 --diff "$out/world-$name-differences.png" || status=1
done
exit $status
