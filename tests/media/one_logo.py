#!/usr/bin/env python3
"""Checks that the program shows one logo: the own-kit demos' resource and the
engine demos' embedded picture are the same file, and the About page's bitmap
and the program's icon (also the splash window's) show the same picture.

Pictures are decoded with ImageMagick and compared inside the logo's ring
(outside it the About bitmap has the dialog's colour and the icon is
transparent); the mean colour difference must stay small.
   one_logo.py SOURCE_DIR
"""
import math
import os
import re
import subprocess
import sys


def read(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8") as f:
        return f.read()


def decode(path, size, layer=""):
    out = subprocess.run(["convert", path + layer, "-background", "black", "-flatten",
                          "-resize", "%dx%d!" % (size, size), "-depth", "8", "ppm:-"],
                         check=True, stdout=subprocess.PIPE).stdout
    parts = out.split(b"\n", 3)
    return parts[3]


def inside_difference(a, b, size):
    total, n = 0.0, 0
    for y in range(size):
        for x in range(size):
            if math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) > size * 0.40:
                continue
            i = (y * size + x) * 3
            total += sum(abs(a[i + k] - b[i + k]) for k in range(3)) / 3.0
            n += 1
    return total / n


def main():
    root = sys.argv[1]
    failures = []
    kit = re.search(r'ORVANTA_LOGO\s+RCDATA\s+"([^"]+)"',
                    read(root, "orvanta/resources/gl3kit_logo.rc")).group(1)
    cmake = read(root, "orvanta/CMakeLists.txt")
    engine_name = re.search(r"\n\s*(\w+)\s+kLogoJpeg", cmake).group(1)
    engine = "orvanta/demos/engine/embedded/%s.jpg" % engine_name
    if os.path.normpath(kit) != os.path.normpath(engine):
        failures.append("the own-kit demos draw %s, the engine demos %s" % (kit, engine))
    logo = os.path.join(root, engine)
    about = os.path.join(root, re.search(r'IDB_ABOUT_LOGO\s+BITMAP\s+"([^"]+)"',
                                         read(root, "orvanta/resources/page_about.rc")).group(1))
    icon = os.path.join(root, re.search(r'IDI_ORVANTA\s+ICON\s+"([^"]+)"',
                                        read(root, "orvanta/resources/orvanta.rc")).group(1))
    for name, path, size, layer in (("own-kit logo", os.path.join(root, kit), 128, ""),
                                    ("About bitmap", about, 72, ""),
                                    ("program icon", icon, 48, "[0]")):
        d = inside_difference(decode(logo, size), decode(path, size, layer), size)
        print("one_logo: %s against the logo: mean difference %.1f" % (name, d))
        if d > 12.0:
            failures.append("the %s (%s) is another picture (mean difference %.1f)" % (name, path, d))
    if failures:
        sys.exit("one_logo: " + "; ".join(failures))


if __name__ == "__main__":
    main()
