#!/usr/bin/env python3
"""Start-up to the first playable frame, measured from outside the process.

Headless: `voxmire sim` is started in a fresh data folder and asked for a new
game; the time runs from starting the process to the new game's answer (the
world around the player is generated and lit, the starting kit handed out).
In the window: `voxmire --new` is started under xvfb-run (Mesa's software
renderer); the time runs from starting xvfb-run to the client's line "the
first playable frame was drawn" (the loading screen, the new world, the first
frame of the game drawn and swapped); xvfb-run's own start (the X server) is
part of it, and the client's own figure from its start is printed beside.

Usage: bench/first_playable_frame.py BINARY [RUNS] (default 10 runs of each)
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def headless(binary):
    data = tempfile.mkdtemp(prefix="voxmire-first-frame-")
    try:
        start = time.monotonic()
        p = subprocess.Popen([binary, "sim", "--data-dir", data], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)
        p.stdin.write('{"cmd":"new_game","seed":42}\n')
        p.stdin.flush()
        line = p.stdout.readline()
        elapsed = time.monotonic() - start
        p.stdin.close()
        p.wait(timeout=60)
        if '"ok":true' not in line.replace(" ", ""):
            raise RuntimeError("the new game failed: " + line)
        return elapsed
    finally:
        shutil.rmtree(data, ignore_errors=True)


def window(binary):
    data = tempfile.mkdtemp(prefix="voxmire-first-frame-")
    try:
        start = time.monotonic()
        p = subprocess.Popen(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", binary, "--new", "--seed", "42",
                              "--size", "1280x720", "--data-dir", data],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, start_new_session=True)
        own = None
        for line in p.stderr:
            m = re.search(r"first playable frame was drawn (\d+) ms", line)
            if m:
                own = int(m.group(1)) / 1000.0
                break
        elapsed = time.monotonic() - start
        os.killpg(p.pid, 15)  # xvfb-run and the client it started, this run's own process group
        p.wait(timeout=30)
        if own is None:
            raise RuntimeError("the client drew no frame")
        return elapsed, own
    finally:
        shutil.rmtree(data, ignore_errors=True)


def show(name, values):
    ms = sorted(v * 1000 for v in values)
    print(f"{name}: median {statistics.median(ms):.0f} ms (range {ms[0]:.0f}-{ms[-1]:.0f}, {len(ms)} runs)")


def main():
    binary = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    show("headless, process start to the new game's answer", [headless(binary) for _ in range(runs)])
    if shutil.which("xvfb-run"):
        results = [window(binary) for _ in range(runs)]
        show("window under xvfb-run, xvfb-run start to the first frame", [r[0] for r in results])
        show("window, the client's own start to the first frame", [r[1] for r in results])


if __name__ == "__main__":
    main()
