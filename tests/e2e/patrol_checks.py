#!/usr/bin/env python3
"""The patrol code's arithmetic against a model of its own: the generator's
jump-ahead pairs (A_n, C_n) against stepping the generator n times, for
every n up to 2^16, and the truncated distance of the officers' reach
against math.isqrt at perfect squares and their neighbours.

usage: patrol_checks.py PATROL_CHECK
"""
import subprocess
import sys

import isqrt_distances

from lcg import ADD, MASK, MUL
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

    pairs = isqrt_distances.square_pairs(list(range(0, 200)) + [1000, 4095, 4096, 30000, 46340])
    for (dx, dy) in [(3, 4), (5, 12), (8, 15), (20, 21), (96, 0), (192, 0), (191, 1), (3000, 4000), (-700, 2400)]:
        pairs.append((dx, dy))
        pairs.append((dx + 1, dy))
        pairs.append((dx, dy - 1))
    failures += isqrt_distances.failures(tool, pairs)

    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
