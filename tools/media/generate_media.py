#!/usr/bin/env python3
"""Writes the engine demos' pictures: our own gradients, stripes and noise.

Pixels are computed here (standard library only) and written as PPM; Debian's
ImageMagick (`convert`, installed by scripts/setup.sh) turns them into JPEG.
Run from anywhere: python3 tools/media/generate_media.py
Outputs (committed):
  media/textures/fur_color.jpg          512 x 512, the fur's colour (tiger stripes)
  orvanta/demos/engine/embedded/fur_background.jpg     512 x 512, the fur demo's background picture
  orvanta/demos/engine/embedded/orvanta_logo.jpg       256 x 256, the program's logo on black: drawn
                                        in the corner of every demo (engine and own kit)
  orvanta/resources/about_logo.bmp      72 x 72, the same logo on the dialog colour (About page)
  orvanta/resources/orvanta.ico         48, 32 and 16 pixels, the same logo (program icon, splash)
  orvanta/demos/engine/embedded/torus_color.jpg        512 x 512 progressive JPEG, the simple mesh's torus
  media/textures/space_skybox/{right,left,front,back,top,bottom}.jpg
                                        512 x 512, the instancing demo's sky box (stars, nebula):
                                        one glow over the whole sky, so the faces meet seamlessly
  media/textures/rock019.jpg            512 x 512, the planet's rock
  media/textures/rock029.jpg            256 x 256, the asteroids' rock
  media/textures/pwave.jpg              512 x 512, the translucent ring plane's rings
  media/textures/ps_color1.jpg          64 x 64, the particle sprite (a soft round spot)
  media/textures/ps_color2.jpg          512 x 512, the particle demo's ground
  orvanta/demos/engine/embedded/vtf_displacement.jpg  256 x 256, height and colour of the
                                        vertex displacement demo's relief
  media/textures/ss_color1.jpg ... ss_color3.jpg     256 x 256, soft shadows: spheres, tori, ground
  media/textures/hdr_dof_tex.jpg                     256 x 256, the HDR demo's knot base colour
  media/textures/galileo_cross.hdr                   192 x 256 RGBE vertical cross: a procedural sky
                                                     with a sun and two lamps brighter than 1
  media/models/knot.3DS                              a (2, 3) torus-knot tube as a minimal 3DS file
Only the render-target demos' media: python3 tools/media/generate_media.py rendertargets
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


# ---- The program's logo: one picture for the demos, the About page and the icon ----
# An orange ring around a black disc with a white chevron, above a blue bar,
# on a 256 x 256 grid. Each output is drawn from the same shapes at its own
# size (4 x 4 samples per pixel), so every place shows the same picture.

LOGO_ORANGE = (235, 120, 30)
LOGO_WHITE = (240, 240, 240)
LOGO_BLUE = (60, 140, 230)
LOGO_CHEVRON = [(70, 80), (128, 196), (186, 80), (158, 80), (128, 146), (98, 80)]


def inside_polygon(px, py, poly):
    inside = False
    j = len(poly) - 1
    for i in range(len(poly)):
        (xi, yi), (xj, yj) = poly[i], poly[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def logo_sample(u, v):
    """Colour and cover (0 or 1) of the logo at (u, v) on its 256 x 256 grid."""
    r = math.hypot(u - 128, v - 128)
    if 24 <= u <= 232 and 226 <= v <= 240:
        return LOGO_BLUE, 1
    if inside_polygon(u, v, LOGO_CHEVRON):
        return LOGO_WHITE, 1
    if 84 <= r <= 112:
        return LOGO_ORANGE, 1
    if r < 84:
        return (0, 0, 0), 1
    return (0, 0, 0), 0


def logo_rgba(size):
    """The logo at size x size: rows of (r, g, b, a) with antialiased edges."""
    step = 256.0 / size
    out = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0.0, 0.0, 0.0]
            cover = 0
            for sy in range(4):
                for sx in range(4):
                    c, a = logo_sample((x + (sx + 0.5) / 4) * step, (y + (sy + 0.5) / 4) * step)
                    cover += a
                    for k in range(3):
                        acc[k] += c[k] * a
            if cover:
                row.append(tuple(clamp(acc[k] / cover + 0.5) for k in range(3)) + (cover * 255 // 16,))
            else:
                row.append((0, 0, 0, 0))
        out.append(row)
    return out


def logo_on(background, size):
    """The logo over a plain background, as a pixel function for write_ppm."""
    rows = logo_rgba(size)

    def fn(x, y, rnd):
        r, g, b, a = rows[y][x]
        f = a / 255.0
        return tuple(clamp(c * f + bg * (1 - f) + 0.5) for c, bg in zip((r, g, b), background))
    return fn


def write_logo_icon(tool, path):
    """The program's icon: the logo with a transparent outside, 48, 32 and 16 pixels."""
    with tempfile.TemporaryDirectory() as tmp:
        layers = []
        for size in (48, 32, 16):
            pam = os.path.join(tmp, "logo%d.pam" % size)
            with open(pam, "wb") as f:
                f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                        % (size, size))
                for row in logo_rgba(size):
                    for px in row:
                        f.write(bytes(px))
            layers.append(pam)
        subprocess.run([tool] + layers + ["-strip", path], check=True)


def torus_color(x, y, rnd):
    # Diagonal colour stripes over a checker, with noise.
    check = ((x // 64) + (y // 64)) % 2
    stripe = (x + y) // 32 % 3
    base = [(200, 80, 60), (70, 160, 90), (80, 100, 210)][stripe]
    f = 1.0 if check else 0.7
    n = rnd.uniform(-10, 10)
    return tuple(clamp(c * f + n) for c in base)


# ---- Instancing demo: sky box faces, rocks, rings ----

def sky_glow(d):
    """The nebula's glow in unit direction d: one smooth function of the
    direction, so the six faces meet without seams."""
    x, y, z = d
    w1 = 0.5 + 0.5 * math.sin(2.3 * x + 1.1 * y + 0.4) * math.cos(1.7 * z - 0.9 * y + 0.2)
    w2 = 0.5 + 0.5 * math.sin(1.3 * z + 2.1 * x - 0.7) * math.cos(2.6 * y + 0.5 * x + 1.3)
    band = math.exp(-((y - 0.35 * x) ** 2) * 6.0)  # a brighter band across the sky
    r = 90 * w1 + 60 * w2
    g = 60 * w1 + 90 * w2
    b = 160 * w1 + 130 * w2
    f = 0.22 + 0.25 * band
    return (r * f, g * f, b * f)


# The sky box's faces as the engine draws them (tevrin/mv_skybox_win32.cpp):
# corners lower left, lower right, upper right, upper left seen from inside,
# and the texture coordinates of those corners (the instancing demo turns the
# top face's by 180 degrees). A texture's v = 0 is the picture's last row.
SKY_FACES = {
    "right": ([(1, -1, -1), (1, -1, 1), (1, 1, 1), (1, 1, -1)], None),
    "left": ([(-1, -1, 1), (-1, -1, -1), (-1, 1, -1), (-1, 1, 1)], None),
    "top": ([(-1, 1, -1), (1, 1, -1), (1, 1, 1), (-1, 1, 1)], [(1, 1), (0, 1), (0, 0), (1, 0)]),
    "bottom": ([(-1, -1, 1), (1, -1, 1), (1, -1, -1), (-1, -1, -1)], None),
    "front": ([(-1, -1, -1), (1, -1, -1), (1, 1, -1), (-1, 1, -1)], None),
    "back": ([(1, -1, 1), (-1, -1, 1), (-1, 1, 1), (1, 1, 1)], None),
}
DEFAULT_FACE_UV = [(0, 0), (1, 0), (1, 1), (0, 1)]


def sky_face_direction(name, u, v):
    """The direction the face's texel (u, v) is drawn at."""
    corners, uvs = SKY_FACES[name]
    uvs = uvs or DEFAULT_FACE_UV
    at = {uv: c for uv, c in zip(uvs, corners)}
    c00, c10, c01, c11 = at[(0, 0)], at[(1, 0)], at[(0, 1)], at[(1, 1)]
    return tuple((1 - u) * (1 - v) * a + u * (1 - v) * b + (1 - u) * v * c + u * v * e
                 for a, b, c, e in zip(c00, c10, c01, c11))


def sky_face(name, size=512):
    # Black space with the glow of the whole sky and scattered stars.
    def fn(x, y, rnd):
        u = (x + 0.5) / size
        v = 1.0 - (y + 0.5) / size
        d = sky_face_direction(name, u, v)
        ln = math.sqrt(sum(c * c for c in d))
        r, g, b = sky_glow(tuple(c / ln for c in d))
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
    faces = [("media/textures/space_skybox/%s.jpg" % name, 512, sky_face(name), 10 + i, [])
             for i, name in enumerate(["right", "left", "front", "back", "top", "bottom"])]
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


# ---- Media of the render-target demos (soft shadows, HDR) ----

def ss_sphere(x, y, rnd):
    # Warm marble-like bands.
    v = math.sin(x / 9.0 + 4 * math.sin(y / 17.0))
    n = rnd.uniform(-8, 8)
    return (clamp(200 + 40 * v + n), clamp(180 + 30 * v + n), clamp(150 + 20 * v + n))


def ss_torus(x, y, rnd):
    # Green and white rings.
    ring = (x // 16) % 2
    n = rnd.uniform(-8, 8)
    return (clamp(230 + n), clamp(235 + n), clamp(230 + n)) if ring else (clamp(60 + n), clamp(170 + n), clamp(80 + n))


def ss_ground(x, y, rnd):
    # Light grey tiles with dark joints.
    joint = x % 64 < 3 or y % 64 < 3
    n = rnd.uniform(-10, 10)
    g = 70 if joint else 200
    return (clamp(g + n), clamp(g + n), clamp(g - 10 + n))


def hdr_knot_base(x, y, rnd):
    # Bluish glass tint with faint streaks.
    v = math.sin((x + y) / 11.0)
    n = rnd.uniform(-6, 6)
    return (clamp(120 + 20 * v + n), clamp(150 + 20 * v + n), clamp(210 + 15 * v + n))


def sky_radiance(d):
    """Linear RGB of the procedural sky in unit direction d (y up)."""
    x, y, z = d
    if y >= 0:
        t = y
        r, g, b = 0.35 + 0.2 * (1 - t), 0.55 + 0.2 * (1 - t), 1.0
    else:
        t = -y
        r, g, b = 0.35 - 0.15 * t, 0.28 - 0.12 * t, 0.18 - 0.08 * t
    # Lights brighter than 1: a sun and two lamps near the horizon.
    for lx, ly, lz, power, col in ((0.5, 0.6, -0.62, 40.0, (1.0, 0.9, 0.7)),
                                   (-0.9, 0.1, 0.4, 12.0, (1.0, 0.5, 0.3)),
                                   (0.3, 0.05, 0.95, 8.0, (0.4, 0.6, 1.0))):
        ln = math.sqrt(lx * lx + ly * ly + lz * lz)
        c = (x * lx + y * ly + z * lz) / ln
        if c > 0.97:
            k = power * (c - 0.97) / 0.03
            r, g, b = r + k * col[0], g + k * col[1], b + k * col[2]
    return (r, g, b)


def float_to_rgbe(r, g, b):
    v = max(r, g, b)
    if v < 1e-32:
        return (0, 0, 0, 0)
    m, e = math.frexp(v)
    f = m * 256.0 / v
    return (int(r * f), int(g * f), int(b * f), e + 128)


def cube_direction(face, s, t):
    """OpenGL's cube-map direction of face (+X, -X, +Y, -Y, +Z, -Z) at s, t in -1..1."""
    return [(1, -t, -s), (-1, -t, s), (s, 1, t), (s, -1, -t), (s, -t, 1), (-s, -t, -1)][face]


def write_rgbe_cross(path, n):
    # Cross cells (column, row, turned by 180 degrees) of +X, -X, +Y, -Y, +Z, -Z.
    cells = [(2, 1, False), (0, 1, False), (1, 0, False), (1, 2, False), (1, 1, False), (1, 3, True)]
    w, h = 3 * n, 4 * n
    pix = [[(0, 0, 0, 0)] * w for _ in range(h)]
    for face, (col, row, turned) in enumerate(cells):
        for y in range(n):
            for x in range(n):
                s = 2.0 * (x + 0.5) / n - 1
                t = 2.0 * (y + 0.5) / n - 1
                d = cube_direction(face, s, t)
                ln = math.sqrt(sum(c * c for c in d))
                rgb = sky_radiance(tuple(c / ln for c in d))
                sx, sy = (n - 1 - x, n - 1 - y) if turned else (x, y)
                pix[row * n + sy][col * n + sx] = float_to_rgbe(*rgb)
    out = bytearray(b"#?RADIANCE\n# procedural sky made by generate_media.py\nFORMAT=32-bit_rle_rgbe\n\n")
    out += b"-Y %d +X %d\n" % (h, w)
    for row in pix:
        # Run-length encoded scan line: four planes, runs of equal bytes and literal stretches.
        out += bytes((2, 2, w >> 8, w & 255))
        for c in range(4):
            plane = [p[c] for p in row]
            i = 0
            while i < w:
                run = 1
                while i + run < w and run < 127 and plane[i + run] == plane[i]:
                    run += 1
                if run >= 3:
                    out += bytes((128 + run, plane[i]))
                    i += run
                    continue
                j = i
                while j < w and j - i < 128 and not (j + 2 < w and plane[j] == plane[j + 1] == plane[j + 2]):
                    j += 1
                out += bytes((j - i,)) + bytes(plane[i:j])
                i = j
    with open(path, "wb") as f:
        f.write(out)


def chunk(cid, body):
    import struct
    return struct.pack("<HI", cid, 6 + len(body)) + body


def write_knot_3ds(path, along=240, around=12, p=2, q=3):
    import struct
    verts, uvs, faces = [], [], []

    def centre(a):
        r = 120 + 50 * math.cos(q * a)
        return (r * math.cos(p * a), 50 * math.sin(q * a), r * math.sin(p * a))

    for i in range(along + 1):
        a = 2 * math.pi * i / along
        c0, c1 = centre(a), centre(a + 1e-3)
        tg = [c1[k] - c0[k] for k in range(3)]
        tl = math.sqrt(sum(v * v for v in tg))
        tg = [v / tl for v in tg]
        # Frame: a normal from the centre direction, made orthogonal to the tangent.
        nrm = [c0[0], 0.0, c0[2]]
        dot = sum(nrm[k] * tg[k] for k in range(3))
        nrm = [nrm[k] - dot * tg[k] for k in range(3)]
        nl = math.sqrt(sum(v * v for v in nrm))
        nrm = [v / nl for v in nrm]
        bi = [tg[1] * nrm[2] - tg[2] * nrm[1], tg[2] * nrm[0] - tg[0] * nrm[2], tg[0] * nrm[1] - tg[1] * nrm[0]]
        for j in range(around + 1):
            b = 2 * math.pi * j / around
            off = [22 * (math.cos(b) * nrm[k] + math.sin(b) * bi[k]) for k in range(3)]
            verts.append(tuple(c0[k] + off[k] for k in range(3)))
            uvs.append((i / along * 8, j / around))
    row = around + 1
    for i in range(along):
        for j in range(around):
            v0 = i * row + j
            faces.append((v0, v0 + row, v0 + 1))
            faces.append((v0 + 1, v0 + row, v0 + row + 1))
    vbody = struct.pack("<H", len(verts)) + b"".join(struct.pack("<3f", *v) for v in verts)
    tbody = struct.pack("<H", len(uvs)) + b"".join(struct.pack("<2f", *t) for t in uvs)
    group = b"knot_mat\0" + struct.pack("<H", len(faces)) + b"".join(struct.pack("<H", k) for k in range(len(faces)))
    fbody = struct.pack("<H", len(faces)) + b"".join(struct.pack("<4H", a, b, c, 7) for a, b, c in faces)
    fbody += chunk(0x4130, group)
    mesh = chunk(0x4110, vbody) + chunk(0x4140, tbody) + chunk(0x4120, fbody)
    obj = chunk(0x4000, b"knot\0" + chunk(0x4100, mesh))
    material = chunk(0xAFFF, chunk(0xA000, b"knot_mat\0"))
    editor = chunk(0x3D3D, chunk(0x3D3E, struct.pack("<I", 3)) + material + obj)
    data = chunk(0x4D4D, chunk(0x0002, struct.pack("<I", 3)) + editor)
    with open(path, "wb") as f:
        f.write(data)


def write_render_target_media(tool):
    pictures = [
        ("media/textures/ss_color1.jpg", 256, ss_sphere, 11),
        ("media/textures/ss_color2.jpg", 256, ss_torus, 12),
        ("media/textures/ss_color3.jpg", 256, ss_ground, 13),
        ("media/textures/hdr_dof_tex.jpg", 256, hdr_knot_base, 14),
    ]
    with tempfile.TemporaryDirectory() as tmp:
        for rel, size, fn, seed in pictures:
            ppm = os.path.join(tmp, "picture.ppm")
            write_ppm(ppm, size, fn, seed)
            out = os.path.join(ROOT, rel)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            subprocess.run([tool, ppm, "-strip", "-quality", "85", out], check=True)
            print(rel, os.path.getsize(out), "bytes")
    cross = os.path.join(ROOT, "media/textures/galileo_cross.hdr")
    write_rgbe_cross(cross, 64)
    print("media/textures/galileo_cross.hdr", os.path.getsize(cross), "bytes")
    knot = os.path.join(ROOT, "media/models/knot.3DS")
    os.makedirs(os.path.dirname(knot), exist_ok=True)
    write_knot_3ds(knot)
    print("media/models/knot.3DS", os.path.getsize(knot), "bytes")


def main():
    if sys.argv[1:] == ["rendertargets"]:
        write_render_target_media(convert_tool())
        return
    pictures = [
        ("media/textures/fur_color.jpg", 512, fur_color, 1, []),
        ("orvanta/demos/engine/embedded/fur_background.jpg", 512, fur_background, 2, []),
        ("orvanta/demos/engine/embedded/orvanta_logo.jpg", 256, logo_on((0, 0, 0), 256), 3, []),
        ("orvanta/demos/engine/embedded/torus_color.jpg", 512, torus_color, 4, ["-interlace", "JPEG"]),
    ] + instancing_pictures() + particle_pictures() + displacement_pictures()
    tool = convert_tool()
    # The About page's bitmap: the logo on the dialog's face colour, a 24-bit
    # BMP as the resource compiler takes it.
    pictures.append(("orvanta/resources/about_logo.bmp", 72, logo_on((240, 240, 240), 72), 5,
                     ["-type", "TrueColor", "-define", "bmp:format=bmp3", "-compress", "None"]))
    with tempfile.TemporaryDirectory() as tmp:
        for rel, size, fn, seed, extra in pictures:
            ppm = os.path.join(tmp, "picture.ppm")
            write_ppm(ppm, size, fn, seed)
            out = os.path.join(ROOT, rel)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            target = ("BMP3:" + out) if out.endswith(".bmp") else out
            subprocess.run([tool, ppm, "-strip", "-quality", "85"] + extra + [target], check=True)
            print(rel, os.path.getsize(out), "bytes")
    icon = os.path.join(ROOT, "orvanta/resources/orvanta.ico")
    write_logo_icon(tool, icon)
    print("orvanta/resources/orvanta.ico", os.path.getsize(icon), "bytes")
    write_render_target_media(tool)


if __name__ == "__main__":
    main()
