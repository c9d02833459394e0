#!/usr/bin/env bash
# CI check of the desktop client's picture: renders a screenshot under Xvfb
# with Mesa's software renderer and checks it is a real view of the world,
# not a blank or broken frame: enough distinct colours, sky at the top,
# ground below the horizon.
# Usage: tests/render/screenshot_check.sh [path/to/voxmire] [out.png]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
binary="${1:-$root/build/app/voxmire}"
out="${2:-$(mktemp -d)/screenshot.png}"
[ -x "$binary" ] || { echo "screenshot_check: no client binary at $binary" >&2; exit 2; }

LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
  "$binary" --screenshot "$out" --frames 20 --seed 42 --hour 10
[ -s "$out" ] || { echo "screenshot_check: no picture written" >&2; exit 1; }

python3 - "$out" <<'PY'
import struct, sys, zlib

def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, w, h, ctype = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (2, 6), "unexpected PNG format"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(w)])
        prev = line
    return w, h, rows

w, h, rows = read_png(sys.argv[1])
colours = {px for row in rows[::4] for px in row[::4]}
# The sky: the top third between the HUD's corners (trees may stand in front of part of it).
sky = [px for row in rows[int(h * 0.04):int(h * 0.33)] for px in row[int(w * 0.2):int(w * 0.7)]]
skyish = sum(1 for r, g, b in sky if b > r + 25 and b >= g and b > 120)
# The ground: below the horizon, between the movement pad and the action buttons.
ground = [px for row in rows[int(h * 0.55):int(h * 0.78)] for px in row[int(w * 0.25):int(w * 0.75)]]
groundish = sum(1 for r, g, b in ground if (g > b + 10 or r > b + 10) and max(r, g, b) > 40)
problems = []
if len(colours) < 500: problems.append(f"only {len(colours)} distinct colours")
if skyish < len(sky) * 0.15: problems.append(f"no sky at the top ({skyish} of {len(sky)} pixels)")
if groundish < len(ground) * 0.4: problems.append(f"no ground below the horizon ({groundish} of {len(ground)} pixels)")
print(f"screenshot_check: {w}x{h}, {len(colours)} colours, sky {skyish}/{len(sky)}, ground {groundish}/{len(ground)}")
if problems:
    print("screenshot_check: FAILED: " + "; ".join(problems), file=sys.stderr)
    sys.exit(1)
PY
