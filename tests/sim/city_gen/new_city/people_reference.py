#!/usr/bin/env python3
"""A new city's tram starts, the eight cells' fallback start points, the
start attitudes by distance the further hoods' fixed types and a gang's start wage bill, written out
by hand with a generator of its own. Prints one line per answer, then the
generator state where there are draws.

usage: people_reference.py trams SEED W H ROWS COLS   (ROWS, COLS: comma lists or -)
       people_reference.py cells W H
       people_reference.py attitudes SEED CX CY WB X,Y ...
       people_reference.py members K
       people_reference.py wages K CATEGORY INTELLIGENCE S0..S9 H0..H3 F0..F3 ...  (one group per member)
"""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(next(p for p in Path(__file__).resolve().parents if p.name == "tests") / "e2e"))
from lcg import Rng  # noqa: E402


def ints(text):
    return [] if text == "-" else [int(v) for v in text.split(",")]


def trunc(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def trams(seed, w, h, rows, cols):
    rng = Rng(seed)
    if w < 41 and h < 33:
        px, nx, py, ny = w, 4, h, 4
    else:
        px, nx, py, ny = 40, 4 * max(w // 40, 1), 32, 4 * max(h // 32, 1)
    out = []
    for k, m in enumerate(rows):
        y = 5 * m + 2
        for dx, sy, ex in ((1, 72, 5 * w), (-1, 24, -1)):
            for j in range(nx):
                d = rng.next()
                x = px // 2 + j * px
                out.append(f"{x} {y} 48 {sy} {ex} {y} 48 {sy} {k} {k + len(rows)} {dx} 0 {d & 15}")
    for k, m in enumerate(cols):
        x = 5 * m + 2
        for dy, sx, ey in ((1, 24, 5 * h), (-1, 72, -1)):
            for j in range(ny):
                d = rng.next()
                y = py // 2 + j * py
                out.append(f"{x} {y} {sx} 48 {x} {ey} {sx} 48 {k} {k} 0 {dy} {d & 15}")
    out.append(f"state {rng.state} drawn {rng.drawn}")
    return out


def cells(w, h):
    W, H = (40, 32) if w < 41 and h < 33 else (w, h)
    out = []
    for c in range(16, 24):
        g, f = c % 4, (c - 16) // 4
        x = ((W * g // 4 + W * (g + 1) // 4) * 5 - 5) // 2 + 2
        y = ((H * f // 2 + H * (f + 1) // 2) * 5 - 5) // 2 + 2
        out.append(f"{c} {x} {y}")
    return out


A = [50, 60, 70, 80, 90, 100, 100, 110, 110, 120, 120]
B = [100, 90, 90, 80, 80, 70, 70, 60, 60, 50, 50]


def attitudes(seed, cx, cy, wb, tiles):
    rng = Rng(seed)
    wb = max(wb, 40)
    out = []
    for x, y in tiles:
        dy, dx = (cy - y) * 96, (cx - x) * 96
        d = int(math.sqrt(float(dx * dx + dy * dy)))
        m = d * 40 // (wb * 480)
        if m <= 10:
            out.append(f"{x} {y} {rng.next() % A[m]} {B[m]}")
        else:
            out.append(f"{x} {y} {-m} 0")
    out.append(f"state {rng.state} drawn {rng.drawn}")
    return out


FIXED = [10, 9, 6, 9, 7, 16, 5]


def members(k):
    further = max(k - 2, 0)
    types = [str(FIXED[i]) if i < len(FIXED) else "drawn" for i in range(further)]
    return [f"further {further}", "types" + "".join(" " + t for t in types)]


BASE_WAGE = [100, 100, 50, 50, 0, 100]


def wage(category, intelligence, skills, hostility, fear):
    highest = max(max(skills), intelligence // 4)
    average = (sum(skills) + intelligence // 4) // 11
    strong = sum(1 for v in skills if v > 52)
    t = highest + intelligence + average + hostility - fear
    return BASE_WAGE[min(category, 5)] + 10 * strong + trunc(t, 4)


def wages(k, values):
    total = 0
    for i in range(0, len(values), 20):
        m = values[i:i + 20]
        total += wage(m[0], m[1], m[2:12], m[12 + k % 4], m[16 + k % 4])
    return [f"bill {total}"]


def main(argv):
    cmd = argv[0]
    if cmd == "trams":
        lines = trams(int(argv[1]), int(argv[2]), int(argv[3]), ints(argv[4]), ints(argv[5]))
    elif cmd == "cells":
        lines = cells(int(argv[1]), int(argv[2]))
    elif cmd == "attitudes":
        tiles = [tuple(int(v) for v in t.split(",")) for t in argv[5:]]
        lines = attitudes(int(argv[1]), int(argv[2]), int(argv[3]), int(argv[4]), tiles)
    elif cmd == "wages":
        lines = wages(int(argv[1]), [int(v) for v in argv[2:]])
    elif cmd == "members":
        lines = members(int(argv[1]))
    else:
        sys.exit(f"unknown command {cmd}")
    print("\n".join(lines))


if __name__ == "__main__":
    main(sys.argv[1:])
