#!/usr/bin/env python3
"""The order code's arithmetic against a model of its own: the fixed-point
attitude factors over every byte, the entry fight's round test over one
scripted fight replayed from the generator's starting state, and the
go-to flight's distance against math.isqrt.

usage: order_checks.py ORDER_CHECK
"""
import subprocess
import sys

import isqrt_distances
from lcg import draw, step


def run(tool, args, text=""):
    return subprocess.run([tool] + args, input=text, check=True, capture_output=True, text=True).stdout


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def main():
    tool = sys.argv[1]
    failures = []

    rows = [tuple(int(v) for v in line.split()) for line in run(tool, ["factors"]).splitlines()]
    for v in range(256):
        fear = 255 if v >= 232 else (v * 576730) >> 19
        want = (v, (v * 419440) >> 19, fear, (v * 498085) >> 19, (v * 471870) >> 19)
        if v >= len(rows) or rows[v] != want:
            failures.append(f"factors {v}: {rows[v] if v < len(rows) else None} where the model gives {want}")
    for v, col, want in ((231, 2, 254), (255, 1, 204), (200, 3, 190)):
        if rows[v][col] != want:
            failures.append(f"factor column {col} of {v}: {rows[v][col]}, not {want}")

    seed, odds = 12345, 137 - 20
    attack = [40, 0, 75, 12]
    defence = [55, 200, 1, 30, 0]
    out = run(tool, ["fight", str(seed), str(odds)], " ".join(map(str, attack)) + "\n" + " ".join(map(str, defence)) + "\n")
    lines = out.splitlines()
    state, atk, dfn, want = seed, list(attack), list(defence), []
    while atk and dfn:
        before = state
        state = step(state)
        r = draw(state)
        total = max(1, atk[0] + trunc_div(dfn[0] * odds, 100))
        won = r % total < atk[0]
        want.append(f"{before} {r} {'A' if won else 'D'}")
        (dfn if won else atk).pop(0)
    if lines != want:
        failures.append(f"fight: {lines} where the replay gives {want}")
    if lines and int(lines[0].split()[0]) != seed:
        failures.append("fight: the trace does not start at the seed")

    pairs = isqrt_distances.square_pairs(list(range(0, 120)) + [1439, 1440, 4096, 46340])
    pairs += [(1439, 1), (1018, 1018), (1017, 1018), (-864, 1152), (96 * 15, 0)]
    failures += isqrt_distances.failures(tool, pairs)

    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
