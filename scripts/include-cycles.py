#!/usr/bin/env python3
"""Circles among the project's modules, found from their #include lines.

A module is a header and the sources that implement it: foo.h with foo.cpp
and foo_win32.cpp, or foo_win32.h with foo_win32.cpp. Module A depends on B
when one of A's files includes B's header. Prints every strongly connected
group of more than one module (a circle) and exits 1 when there is one.

  scripts/include-cycles.py [FOLDER...]   (default: compute gpu karvex orvanta)
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def module_of(path):
    stem, _ = os.path.splitext(path)
    return stem


def headers(folders):
    found = set()
    for folder in folders:
        for base, _, names in os.walk(os.path.join(ROOT, folder)):
            for n in names:
                if n.endswith(".h"):
                    found.add(os.path.relpath(os.path.join(base, n), ROOT))
    return found


def owner(source, known):
    """The module a source file implements: its header's, else its own."""
    stem = module_of(source)
    for candidate in (stem, stem[:-6] if stem.endswith("_win32") else None):
        if candidate and candidate + ".h" in known:
            return candidate
    return stem


def graph(folders):
    known = headers(folders)
    edges = {}
    for folder in folders:
        for base, _, names in os.walk(os.path.join(ROOT, folder)):
            for n in names:
                if not n.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(base, n), ROOT)
                me = owner(path, known) if n.endswith(".cpp") else module_of(path)
                with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                targets = edges.setdefault(me, set())
                for inc in INCLUDE.findall(text):
                    if inc in known and module_of(inc) != me:
                        targets.add(module_of(inc))
    return edges


def circles(edges):
    index, low, stack, on, out, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in edges.get(v, ()):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                out.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in list(edges):
        if v not in index:
            visit(v)
    return out


def main():
    folders = sys.argv[1:] or ["compute", "gpu", "karvex", "orvanta"]
    found = circles(graph(folders))
    for group in found:
        print("circle: " + " -> ".join(group))
    if not found:
        print("no circle among %d modules" % len(graph(folders)))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
