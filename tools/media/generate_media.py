#!/usr/bin/env python3
"""Writes the engine demos' pictures: our own gradients, stripes and noise.

Pixels are computed here (standard library only) and written as PPM; Debian's
ImageMagick (`convert`, installed by scripts/setup.sh) turns them into JPEG.
Run from anywhere: python3 tools/media/generate_media.py
Outputs (committed):
  media/textures/fur_color.jpg          512 x 512, the fur's colour (tiger stripes)
  orvanta/demos/engine/embedded/fur_background.jpg     512 x 512, the fur demo's background picture
  orvanta/demos/engine/embedded/orvanta_logo.jpg       256 x 256, the logo drawn in the corner
  orvanta/demos/engine/embedded/torus_color.jpg        512 x 512 progressive JPEG, the simple mesh's torus
The embedded ones are compiled into the program by CMake (not shipped in media/).
"""
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def clamp(v):
    return max(0, min(255, int(v)))


def fur_color(x, y, rnd):
    # Orange ground with dark wavy stripes and a little noise.
    wave = math.sin((x + 18.0 * math.sin(y / 23.0)) / 512.0 * 2 * math.pi * 7)
    n = rnd.uniform(-18, 18)
    if wave > 0.55:
        return (clamp(40 + n), clamp(25 + n), clamp(10 + n))
    return (clamp(225 + n), clamp(140 + n * 0.8), clamp(40 + n * 0.5))


def fur_background(x, y, rnd):
    # Vertical blue-to-violet gradient with soft noise; bright enough to see at the corners.
    t = y / 511.0
    n = rnd.uniform(-6, 6)
    return (clamp(60 + 120 * t + n), clamp(90 + 40 * t + n), clamp(200 - 40 * t + n))


def logo(x, y, rnd):
    # A ring with a bar, white on black (drawn additively, the black vanishes).
    dx, dy = x - 128, y - 128
    r = math.hypot(dx, dy)
    if 70 <= r <= 100 or (abs(dy) <= 12 and abs(dx) <= 100):
        return (240, 240, 240)
    return (0, 0, 0)


def torus_color(x, y, rnd):
    # Diagonal colour stripes over a checker, with noise.
    check = ((x // 64) + (y // 64)) % 2
    stripe = (x + y) // 32 % 3
    base = [(200, 80, 60), (70, 160, 90), (80, 100, 210)][stripe]
    f = 1.0 if check else 0.7
    n = rnd.uniform(-10, 10)
    return tuple(clamp(c * f + n) for c in base)


def write_ppm(path, size, fn, seed):
    rnd = random.Random(seed)
    rows = bytearray()
    for y in range(size):
        for x in range(size):
            rows.extend(fn(x, y, rnd))
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (size, size))
        f.write(rows)


def convert_tool():
    # Debian's ImageMagick first (a wrapper of the same name may sit earlier in PATH).
    for c in ("/usr/bin/convert", shutil.which("convert")):
        if c and os.path.exists(c):
            return c
    sys.exit("ImageMagick's convert is missing (scripts/setup.sh installs it)")


def main():
    pictures = [
        ("media/textures/fur_color.jpg", 512, fur_color, 1, []),
        ("orvanta/demos/engine/embedded/fur_background.jpg", 512, fur_background, 2, []),
        ("orvanta/demos/engine/embedded/orvanta_logo.jpg", 256, logo, 3, []),
        ("orvanta/demos/engine/embedded/torus_color.jpg", 512, torus_color, 4, ["-interlace", "JPEG"]),
    ]
    tool = convert_tool()
    with tempfile.TemporaryDirectory() as tmp:
        for rel, size, fn, seed, extra in pictures:
            ppm = os.path.join(tmp, "picture.ppm")
            write_ppm(ppm, size, fn, seed)
            out = os.path.join(ROOT, rel)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            subprocess.run([tool, ppm, "-strip", "-quality", "85"] + extra + [out], check=True)
            print(rel, os.path.getsize(out), "bytes")


if __name__ == "__main__":
    main()
