#!/usr/bin/env python3
"""Checks that the instancing demo's sky box faces meet without seams.

The faces' geometry is read from the engine and the demo's own sources (the
corners of tevrin/mv_skybox_win32.cpp, the face codes and files of
orvanta/demos/engine/engine_effects_rules.cpp, the top face's texture
coordinates of orvanta/demos/engine/instancing_demo_win32.cpp); the pictures
are decoded with ImageMagick. For every texel along a face's edge the texel
just across the edge, on the neighbouring face, is looked up; the median
colour difference over all edges must stay small (stars are single texels,
so the median leaves them out).
   skybox_seams.py SOURCE_DIR [MAX_MEDIAN]
"""
import os
import re
import subprocess
import sys

# The engine's face codes (tevrin/mv_skybox.h).
RIGHT, LEFT, TOP, BOTTOM, FRONT, BACK = range(6)


def read(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8") as f:
        return f.read()


def numbers(text):
    return [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", text)]


def geometry(root):
    sky = read(root, "tevrin/mv_skybox_win32.cpp")
    block = re.search(r"kCorners\[[^\]]*\]\[4\]\[3\]\s*=\s*\{(.*?)\};", sky, re.S).group(1)
    values = numbers(re.sub(r"//[^\n]*", "", block))
    corners = [[tuple(values[f * 12 + c * 3:f * 12 + c * 3 + 3]) for c in range(4)] for f in range(6)]
    uv = [[(0, 0), (1, 0), (1, 1), (0, 1)] for _ in range(6)]
    demo = read(root, "orvanta/demos/engine/instancing_demo_win32.cpp")
    top = re.search(r"topUv\[8\]\s*=\s*\{([^}]*)\}", demo)
    if top:
        t = numbers(top.group(1))
        # Given in triangle-strip order (lower left, lower right, upper left,
        # upper right), kept here in the corners' order.
        uv[TOP] = [(t[0], t[1]), (t[2], t[3]), (t[6], t[7]), (t[4], t[5])]
    rules = read(root, "orvanta/demos/engine/engine_effects_rules.cpp")
    paths = re.findall(r'"(media/textures/space_skybox/[a-z]+\.jpg)"', rules)
    codes = [int(v) for v in numbers(re.search(r"kSkyboxFaceCodes\[6\]\s*=\s*\{([^}]*)\}", rules).group(1))]
    files = {code: path for code, path in zip(codes, paths)}
    return corners, uv, files


def decode(root, rel):
    out = subprocess.run(["convert", os.path.join(root, rel), "-depth", "8", "ppm:-"],
                         check=True, stdout=subprocess.PIPE).stdout
    header = out.split(b"\n", 3)
    w, h = (int(v) for v in header[1].split())
    data = header[3]
    return w, h, data


def solve(face_corners, face_uv, d):
    """(u, v) of direction d on the face's plane, or None when d points away."""
    at = {(round(a), round(b)): c for (a, b), c in zip(face_uv, face_corners)}
    o, du, dv = at[(0, 0)], at[(1, 0)], at[(0, 1)]
    eu = [b - a for a, b in zip(o, du)]
    ev = [b - a for a, b in zip(o, dv)]
    n = [eu[1] * ev[2] - eu[2] * ev[1], eu[2] * ev[0] - eu[0] * ev[2], eu[0] * ev[1] - eu[1] * ev[0]]
    # The plane through o: scale d onto it.
    dn = sum(a * b for a, b in zip(d, n))
    on = sum(a * b for a, b in zip(o, n))
    if dn == 0 or on / dn <= 0:
        return None
    p = [c * on / dn for c in d]
    rel = [a - b for a, b in zip(p, o)]
    u = sum(a * b for a, b in zip(rel, eu)) / sum(a * a for a in eu)
    v = sum(a * b for a, b in zip(rel, ev)) / sum(a * a for a in ev)
    return u, v


def direction(face_corners, face_uv, u, v):
    at = {(round(a), round(b)): c for (a, b), c in zip(face_uv, face_corners)}
    c00, c10, c01, c11 = at[(0, 0)], at[(1, 0)], at[(0, 1)], at[(1, 1)]
    return [(1 - u) * (1 - v) * a + u * (1 - v) * b + (1 - u) * v * c + u * v * e
            for a, b, c, e in zip(c00, c10, c01, c11)]


def texel(img, u, v):
    w, h, data = img
    x = min(w - 1, max(0, int(u * w)))
    y = min(h - 1, max(0, int((1 - v) * h)))  # v = 0 is the picture's last row
    i = (y * w + x) * 3
    return data[i], data[i + 1], data[i + 2]


def main():
    root = sys.argv[1]
    limit = float(sys.argv[2]) if len(sys.argv) > 2 else 8.0
    corners, uv, files = geometry(root)
    if sorted(files) != list(range(6)):
        sys.exit("skybox_seams: the demo does not name six faces: %s" % files)
    images = {code: decode(root, path) for code, path in files.items()}
    diffs = []
    for f in range(6):
        w = images[f][0]
        inset = 0.5 / w
        for k in range(w):
            s = (k + 0.5) / w
            for u, v, out_u, out_v in ((inset, s, -inset, s), (1 - inset, s, 1 + inset, s),
                                       (s, inset, s, -inset), (s, 1 - inset, s, 1 + inset)):
                d = direction(corners[f], uv[f], out_u, out_v)
                best = None
                for g in range(6):
                    if g == f:
                        continue
                    at = solve(corners[g], uv[g], d)
                    if at and -1e-6 <= at[0] <= 1 + 1e-6 and -1e-6 <= at[1] <= 1 + 1e-6:
                        best = (g, at)
                        break
                if best is None:
                    sys.exit("skybox_seams: no face across the edge of face %d at %.3f, %.3f" % (f, u, v))
                a = texel(images[f], u, v)
                b = texel(images[best[0]], *best[1])
                diffs.append(sum(abs(x - y) for x, y in zip(a, b)) / 3.0)
    diffs.sort()
    median = diffs[len(diffs) // 2]
    upper = diffs[int(len(diffs) * 0.9)]
    print("skybox_seams: %d edge texels, median difference %.1f, 90th percentile %.1f (limit %.1f)"
          % (len(diffs), median, upper, limit))
    if median > limit:
        sys.exit("skybox_seams: the faces do not meet: median colour difference %.1f across edges"
                 % median)


if __name__ == "__main__":
    main()
