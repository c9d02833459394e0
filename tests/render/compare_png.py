#!/usr/bin/env python3
"""Compares two PNG pictures of the same size pixel by pixel (standard library only).

Usage: compare_png.py REFERENCE PICTURE [--levels N] [--share S] [--diff OUT.png]
Passes when at least the share S (default 0.999) of the pixels differ by at most N levels
(default 2) in every channel. Prints the share, the largest difference and where most
differences are.
"""
import argparse
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, w, h, ctype = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype not in (2, 6):
                raise ValueError(f"{path}: unexpected PNG format")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    out, prev = bytearray(), bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        for x in range(w):
            out += line[x * bpp:x * bpp + 3]
        prev = line
    return w, h, bytes(out)


def write_png(path, w, h, rgb):
    rows = b"".join(b"\x00" + rgb[y * w * 3:(y + 1) * w * 3] for y in range(h))
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("reference")
    parser.add_argument("picture")
    parser.add_argument("--levels", type=int, default=2)
    parser.add_argument("--share", type=float, default=0.999)
    parser.add_argument("--diff")
    args = parser.parse_args()
    w1, h1, a = read_png(args.reference)
    w2, h2, b = read_png(args.picture)
    if (w1, h1) != (w2, h2):
        print(f"compare_png: sizes differ ({w1}x{h1} and {w2}x{h2})", file=sys.stderr)
        return 1
    n = w1 * h1
    close, worst = 0, 0
    rows = [0] * h1
    diff = bytearray(n * 3) if args.diff else None
    for i in range(n):
        d = max(abs(a[3 * i] - b[3 * i]), abs(a[3 * i + 1] - b[3 * i + 1]), abs(a[3 * i + 2] - b[3 * i + 2]))
        worst = max(worst, d)
        if d <= args.levels:
            close += 1
        else:
            rows[i // w1] += 1
            if diff is not None:
                diff[3 * i] = 255
    share = close / n
    band = max(range(h1), key=lambda y: rows[y])
    print(f"compare_png: {share * 100:.3f}% of {n} pixels within {args.levels} levels, "
          f"largest difference {worst}, most differences on row {band} ({rows[band]})")
    if diff is not None:
        write_png(args.diff, w1, h1, bytes(diff))
    if share < args.share:
        print(f"compare_png: FAILED: fewer than {args.share * 100:.1f}% of the pixels match", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
