#!/usr/bin/env python3
"""The patrol code's arithmetic against a model of its own: the generator's
jump-ahead pairs (A_n, C_n) against stepping the generator n times, for
every n up to 2^16, and the truncated distance of the officers' reach
against math.isqrt at perfect squares and their neighbours.

usage: patrol_checks.py PATROL_CHECK
"""
import math
import subprocess
import sys

MUL, ADD, MASK = 214013, 2531011, 0xFFFFFFFF
LAST = 1 << 16


def main():
    tool = sys.argv[1]
    failures = []

    out = subprocess.run([tool, "jump", str(LAST)], check=True, capture_output=True, text=True).stdout.split("\n")
    a, c = 1, 0  # state -> a * state + c after n steps
    for n in range(LAST + 1):
        got = tuple(int(v) for v in out[n].split())
        if got != (n, a, c):
            failures.append(f"jump {n}: {got[1:]} where stepping gives {(a, c)}")
            break
        a, c = (MUL * a) & MASK, (MUL * c + ADD) & MASK

    pairs = []
    for k in list(range(0, 200)) + [1000, 4095, 4096, 30000, 46340]:
        for sq in (k * k - 1, k * k, k * k + 1):
            if sq < 0:
                continue
            # As two offsets whose squares add up to it, where the rest is
            # a square itself.
            dx = math.isqrt(sq)
            rest = sq - dx * dx
            dy = math.isqrt(rest)
            if dx * dx + dy * dy == sq:
                pairs.append((dx, dy))
                pairs.append((-dy, dx))
    for (dx, dy) in [(3, 4), (5, 12), (8, 15), (20, 21), (96, 0), (192, 0), (191, 1), (3000, 4000), (-700, 2400)]:
        pairs.append((dx, dy))
        pairs.append((dx + 1, dy))
        pairs.append((dx, dy - 1))
    text = "".join(f"{dx} {dy}\n" for dx, dy in pairs)
    got = subprocess.run([tool, "distance"], input=text, check=True, capture_output=True, text=True).stdout.split()
    for (dx, dy), g in zip(pairs, got):
        if int(g) != math.isqrt(dx * dx + dy * dy):
            failures.append(f"distance {dx},{dy}: {g} where isqrt gives {math.isqrt(dx * dx + dy * dy)}")
    if len(got) != len(pairs):
        failures.append(f"{len(got)} distances for {len(pairs)} pairs")

    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
