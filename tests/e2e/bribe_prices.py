#!/usr/bin/env python3
"""The lawyers' bribe prices and their street-place draw against rules
written out here: the plain, case and court price shapes over a grid of
attitudes, evidence and crime rows with a hand-written constants file, and
a replay of the place draw on a 4 x 3-block map with one marked block.

usage: bribe_prices.py ORDER_CHECK CONSTANTS
"""
import re
import subprocess
import sys

from lcg import Rng


def run(tool, args, text=""):
    return subprocess.run([tool] + args, input=text, check=True, capture_output=True, text=True).stdout


def read_constants(path):
    numbers = []
    for line in open(path, encoding="latin-1"):
        numbers += [int(v) for v in re.findall(r"-?\d+", line.split("#")[0])]
    return numbers[:138]


def div0(a, b):
    """Division rounding toward zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def attitude(g, hostility, fear):
    if g >= 8:
        return 128
    return 128 + (hostility - fear) // 2  # floor


# The constant pairs by class: (case pair or None, plain pair, shape).
PAIRS = {
    "actor": ((90, 91), (92, 93), "case"),
    "t11": (None, (112, 113), None),
    "t15": ((100, 101), (102, 103), "court"),
    "t16": ((96, 97), (98, 99), "court"),
    "t18": (None, (114, 115), None),
    "t19": (None, (116, 117), None),
    "t20": (None, (104, 105), None),
    "t21": (None, (118, 119), None),
    "hood": (None, (108, 109), None),  # not a witness
}


def price(k, fifths, cls, g, h, f, evidence, crime, accused):
    a = attitude(g, h, f)
    case_pair, plain_pair, shape = PAIRS[cls]
    if case_pair and accused != "-" and int(accused) == g:
        b, fac = case_pair
        if shape == "case":
            return k[b] + div0((evidence + a) * k[fac], 510)
        c = fifths[crime] if crime < len(fifths) else 0
        return k[b] + div0((17 * c + a + evidence) * k[fac], 765)
    b, fac = plain_pair
    return k[b] + div0(a * k[fac], 255)


def place_replay(seed, tries, block, street):
    """The block draws, then the tile draws, sharing the tries; a street
    tile without pavement quarters gets its offsets from two more draws."""
    r = Rng(seed)
    used = 0
    while used < tries:
        used += 1
        bx, by = r.next() % 4, r.next() % 3
        if (bx, by) != block:
            continue
        while used < tries:
            used += 1
            tx, ty = 5 * bx + r.next() % 5, 5 * by + r.next() % 5
            if (tx, ty) != street:
                continue
            sx = 42 + r.next() % 12
            sy = 42 + r.next() % 12
            return f"place {tx} {ty} {sx} {sy}", r
    return "none", r


def main():
    tool, constants = sys.argv[1], sys.argv[2]
    k = read_constants(constants)
    failures = []
    if len(k) != 138:
        failures.append(f"the constants file holds {len(k)} numbers")

    for fifths in ([], [3, 0, 250, 17], [9]):
        rows = []
        for cls in PAIRS:
            for g, h, f in ((0, 0, 0), (1, 255, 0), (1, 0, 255), (3, 7, 10), (9, 200, 1)):
                for evidence, crime in ((0, 0), (999, 2), (70000, 3), (5, 7)):
                    for accused in ("-", str(g), "2"):
                        rows.append((cls, g, h, f, evidence, crime, accused))
        text = "".join(" ".join(map(str, row)) + "\n" for row in rows)
        out = run(tool, ["price", constants, ",".join(map(str, fifths)) or "-"], text).split()
        if len(out) != len(rows):
            failures.append(f"price: {len(out)} answers for {len(rows)} rows")
            continue
        for row, got in zip(rows, out):
            want = price(k, fifths, *row)
            if int(got) != want:
                failures.append(f"price {row} with crime fifths {fifths}: {got}, the rules give {want}")

    for seed, tries, block, street in ((1, 100000, (2, 1), (11, 7)), (77, 100000, (0, 2), (3, 13)),
                                       (4242, 1000, (3, 0), None), (9, 3, (1, 1), (6, 6)),
                                       (123456789, 100000, (3, 2), (19, 14))):
        args = [str(seed), str(tries), f"{block[0]},{block[1]}", f"{street[0]},{street[1]}" if street else "-"]
        lines = run(tool, ["place"] + args).splitlines()
        want, r = place_replay(seed, tries, block, street)
        if lines != [want, f"rng {r.state} {r.drawn}"]:
            failures.append(f"place {args}: {lines}, the replay gives {[want, f'rng {r.state} {r.drawn}']}")

    for f in failures[:20]:
        print(f)
    if failures:
        print(f"{len(failures)} failures")
        return 1
    print("bribe prices and the place draw agree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
