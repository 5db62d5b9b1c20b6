#!/usr/bin/env python3
"""A dead boss's succession on the street city against a model of the
generator: the reported draw count is the number of generator steps from
the entry state to the final one (stepped here, first hit), the two runs
of each case agree line for line, the heir is a new gang, the cash is split
between it and the old gang and the heir's allowance is half the new-gang
cash. The first case keeps the city's own new-gang values, the second sets
others (start cash 7777).

usage: succession_replay.py SUCCESSION_DRAWS
"""
import subprocess
import sys

from lcg import MASK, step
BOUND = 10_000_000


def steps(entry, final):
    s = entry
    for n in range(BOUND):
        if s == final:
            return n
        s = step(s)
    return BOUND


def check(lines, start):
    failures = []
    if lines[0] != lines[1]:
        failures.append(f"the runs differ: {lines[0]!r} / {lines[1]!r}")
    f = lines[0].split()
    v = dict(zip(f[0:12:2], (int(x) for x in f[1:12:2])))
    total, heir_cash, kept = (int(x) for x in f[13:16])
    w = dict(zip(f[16::2], (int(x) for x in f[17::2])))
    n = steps(v["entry"], v["state"])
    if n != v["draws"]:
        failures.append(f"draw count {v['draws']}, stepping the generator gives {n}")
    if v["drawn"] != v["draws"]:
        failures.append(f"generator drew {v['drawn']}, reported {v['draws']}")
    if v["draws"] == 0:
        failures.append("no draws")
    if v["heir"] == v["old"]:
        failures.append("the heir is the old gang")
    if (heir_cash + kept) & MASK != total or heir_cash == 0:
        failures.append(f"cash {total} split as {heir_cash} + {kept}")
    if start is not None and w.get("start") != start:
        failures.append(f"new-gang cash {w.get('start')}, set {start}")
    if w.get("allowance") != (w.get("start", 0) // 2) & MASK or w.get("explosives") != 0:
        failures.append(f"allowance {w.get('allowance')} for new-gang cash {w.get('start')}")
    return failures


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout.split("\n")
    lines = [l for l in out if l]
    if len(lines) != 4:
        print(f"expected four runs, got {lines}")
        return 1
    failures = check(lines[0:2], None) + check(lines[2:4], 7777)
    for m in failures:
        print(m)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
