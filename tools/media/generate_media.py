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
  media/textures/space_skybox/{right,left,front,back,top,bottom}.jpg
                                        512 x 512, the instancing demo's sky box (stars, nebula)
  media/textures/rock019.jpg            512 x 512, the planet's rock
  media/textures/rock029.jpg            256 x 256, the asteroids' rock
  media/textures/pwave.jpg              512 x 512, the translucent ring plane's rings
  media/textures/ps_color1.jpg          64 x 64, the particle sprite (a soft round spot)
  media/textures/ps_color2.jpg          512 x 512, the particle demo's ground
  orvanta/demos/engine/embedded/vtf_displacement.jpg  256 x 256, height and colour of the
                                        vertex displacement demo's relief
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


# ---- Instancing demo: sky box faces, rocks, rings ----

def sky_face(tint):
    # Black space with scattered stars and a faint nebula glow of the face's tint.
    def fn(x, y, rnd):
        glow = 0.5 + 0.5 * math.sin(x / 61.0 + tint[0]) * math.cos(y / 47.0 + tint[1])
        r, g, b = (c * glow * 0.35 for c in tint[2])
        if rnd.random() < 0.004:
            star = rnd.uniform(150, 255)
            r, g, b = r + star, g + star, b + star
        return (clamp(r), clamp(g), clamp(b))
    return fn


def rock(base):
    # Mottled grey-brown rock: a few octaves of smooth value noise.
    def fn(x, y, rnd):
        n = (math.sin(x / 9.0) * math.cos(y / 11.0) + 0.5 * math.sin((x + 2 * y) / 5.0)
             + 0.25 * math.cos((3 * x - y) / 3.0))
        f = 0.75 + 0.18 * n + rnd.uniform(-0.08, 0.08)
        return tuple(clamp(c * f) for c in base)
    return fn


def rings(x, y, rnd):
    # Concentric bands around the centre, dark outside the ring and in its hole.
    d = math.hypot(x - 256, y - 256) / 256.0
    if d < 0.45 or d > 0.98:
        return (0, 0, 0)
    band = 0.5 + 0.5 * math.sin(d * 90.0)
    return (clamp(120 + 100 * band + rnd.uniform(-8, 8)), clamp(100 + 80 * band),
            clamp(150 + 70 * band))


def instancing_pictures():
    tints = {
        "right": (0.3, 1.1, (90, 60, 160)), "left": (2.0, 0.4, (60, 90, 170)),
        "front": (1.2, 2.2, (150, 60, 110)), "back": (0.7, 0.9, (70, 120, 160)),
        "top": (2.5, 1.7, (110, 80, 170)), "bottom": (1.9, 2.9, (60, 70, 130)),
    }
    faces = [("media/textures/space_skybox/%s.jpg" % name, 512, sky_face(t), 10 + i, [])
             for i, (name, t) in enumerate(tints.items())]
    return faces + [
        ("media/textures/rock019.jpg", 512, rock((170, 140, 110)), 20, []),
        ("media/textures/rock029.jpg", 256, rock((140, 135, 130)), 21, []),
        ("media/textures/pwave.jpg", 512, rings, 22, []),
    ]


# ---- Point-sprite demo: the sprite and the ground ----

def sprite(x, y, rnd):
    # A soft white spot on black (drawn additively: the black adds nothing).
    d = math.hypot(x - 31.5, y - 31.5) / 32.0
    f = max(0.0, 1.0 - d) ** 1.5
    return (clamp(255 * f), clamp(240 * f), clamp(220 * f))


def ground(x, y, rnd):
    # A tiled floor of dark squares with lighter joints.
    joint = x % 64 < 4 or y % 64 < 4
    check = ((x // 64) + (y // 64)) % 2
    v = 120 if joint else (60 if check else 40)
    n = rnd.uniform(-6, 6)
    return (clamp(v + n), clamp(v * 0.9 + n), clamp(v * 1.2 + n))


def particle_pictures():
    return [
        ("media/textures/ps_color1.jpg", 64, sprite, 30, []),
        ("media/textures/ps_color2.jpg", 512, ground, 31, []),
    ]


# ---- Vertex displacement demo: the relief picture ----

def relief(x, y, rnd):
    # Round hills of different heights on a dark plain; higher means brighter
    # (luminance above 0.3 wobbles in the demo) and warmer.
    hills = ((70, 80, 40, 0.95), (180, 90, 30, 0.7), (128, 180, 50, 0.85), (200, 200, 22, 0.5),
             (50, 200, 25, 0.4))
    h = 0.0
    for cx, cy, r, peak in hills:
        h = max(h, peak * math.exp(-((x - cx) ** 2 + (y - cy) ** 2) / (2.0 * r * r)))
    h = min(1.0, h + 0.03 * math.sin(x / 7.0) * math.sin(y / 9.0) + 0.03)
    return (clamp(255 * h), clamp(230 * h * h + 25 * h), clamp(120 * (1 - h) * h + 40 * h * h))


def displacement_pictures():
    return [("orvanta/demos/engine/embedded/vtf_displacement.jpg", 256, relief, 40, [])]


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
    ] + instancing_pictures() + particle_pictures() + displacement_pictures()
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
