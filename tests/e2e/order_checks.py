#!/usr/bin/env python3
"""The order code's arithmetic against a model of its own: the fixed-point
attitude factors over every byte, the entry fight's round test over one
scripted fight replayed from the generator's starting state, and the
go-to flight's distance against math.isqrt; the tail's distance over
positions against math.isqrt, the assault's random-pivot sort replayed from
the generator, the tail's watch grid against plain bit packing, and the
kidnap's report entry against one packed from its field table.

usage: order_checks.py ORDER_CHECK
"""
import math
import struct
import subprocess
import sys

import isqrt_distances
from lcg import Rng, draw, step


def run(tool, args, text=""):
    return subprocess.run([tool] + args, input=text, check=True, capture_output=True, text=True).stdout


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def replay_sort(values, rng):
    """The random-pivot quick sort, largest first: one pivot draw per step,
    three groups each in the reverse of the order met, the drawn pivot kept
    in the entry step and moved to the front of the smaller outer group in
    the steps below it."""

    def groups(elements, pivot):
        first = [e for e in elements if e > pivot][::-1]
        middle = [e for e in elements if e == pivot][::-1]
        last = [e for e in elements if e < pivot][::-1]
        return first, middle, last

    def sub(group):
        i = rng.next() % len(group)
        pivot = group.pop(i)
        first, middle, last = groups(group, pivot)
        (first if len(first) < len(last) else last).insert(0, pivot)
        if len(first) >= 2:
            first = sub(first)
        if len(last) >= 2:
            last = sub(last)
        return first + middle + last

    if len(values) <= 1:
        return list(values)
    pivot = values[rng.next() % len(values)]
    first, middle, last = groups(values, pivot)
    if len(first) >= 2:
        first = sub(first)
    if len(last) >= 2:
        last = sub(last)
    return first + middle + last


def packed_grid(width, height, tiles):
    """The watch grid's bytes: bit x + width * y, the most significant bit of each byte first."""
    data = bytearray((width * height + 7) // 8)
    for x, y in tiles:
        if 0 <= x < width and 0 <= y < height:
            bit = x + width * y
            data[bit // 8] |= 0x80 >> (bit % 8)
    return data.hex()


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

    positions = [((0, 0, 0, 0), (3, 4, 0, 0)), ((10, 10, 95, 95), (-3, 7, 0, 12)), ((15, 0, 0, 0), (0, 0, 0, 0)),
                 ((32767, 32767, 95, 95), (-32768, -32768, 0, 0)), ((5, 5, 48, 48), (5, 5, 47, 49))]
    for k in (1056, 1440, 4096):
        positions.append(((0, 0, 0, 0), (k // 96, 0, k % 96, 0)))
        positions.append(((0, 0, 0, 0), (k // 96, 1, k % 96, 0)))
    text = "".join(" ".join(map(str, a + b)) + "\n" for a, b in positions)
    got = run(tool, ["tail-distance"], text).split()
    for (a, b), g in zip(positions, got):
        dx = a[0] * 96 + a[2] - (b[0] * 96 + b[2])
        dy = a[1] * 96 + a[3] - (b[1] * 96 + b[3])
        if int(g) != math.isqrt(dx * dx + dy * dy):
            failures.append(f"tail distance {a} {b}: {g} where isqrt gives {math.isqrt(dx * dx + dy * dy)}")
    if len(got) != len(positions):
        failures.append(f"{len(got)} tail distances for {len(positions)} pairs")

    for seed, values in ((12345, [40, 0, 75, 12, 75, 200, 3, 40, 40, 9]), (7, [5, 5, 5, 5]), (99, [1, 2]), (3, [8])):
        out = run(tool, ["assault-sort", str(seed)], " ".join(map(str, values)) + "\n").splitlines()
        rng = Rng(seed)
        want = replay_sort(list(values), rng)
        got_values = [int(v) for v in out[0].split()]
        state, draws = (int(v) for v in out[1].split())
        if got_values != want or state != rng.state or draws != rng.drawn:
            failures.append(f"assault sort {seed} {values}: {got_values}, state {state}, {draws} draws "
                            f"where the replay gives {want}, state {rng.state}, {rng.drawn} draws")
        if got_values != sorted(values, reverse=True):
            failures.append(f"assault sort {seed} {values}: {got_values} is not largest first")

    for (w, h), tiles in (((200, 160), [(0, 0), (7, 0), (8, 0), (199, 159), (3, 2), (200, 1), (5, 160)]),
                          ((400, 320), [(0, 0), (399, 319), (201, 5), (13, 17), (400, 0)])):
        gw, gh = (200, 160) if w <= 200 and h <= 160 else (w, h)
        out = run(tool, ["watch-grid", str(w), str(h)], "".join(f"{x} {y}\n" for x, y in tiles)).splitlines()
        if out[0].split() != [str(gw), str(gh)] or out[1] != packed_grid(gw, gh, tiles):
            failures.append(f"watch grid {w} x {h}: {out[0]} and its bytes differ from the packed bits")

    # The kidnap report: kind 3, the kidnapper's game id, the victim's, then
    # the kidnapper's tile x and y (16-bit words in the wide layout, bytes in
    # the narrow one), a negative coordinate kept as its low eight bits.
    rows = [(7, 9, 12, 30, 1, 1, 1), (4000000000, 1, -3, -128, 0, 0, 1), (5, 6, 199, -1, 2, 2, 1),
            (5, 6, 300, 159, 1, 1, 1), (5, 6, 1, 1, 1, 0, 1), (5, 6, 1, 1, 1, 1, 0)]
    got = run(tool, ["kidnap-report"], "".join(" ".join(map(str, r)) + "\n" for r in rows)).splitlines()
    for row, line in zip(rows, got):
        kidnapper, victim, x, y, slot, player, linked = row
        if slot != player or not linked:
            want = "none"
        else:
            xs, ys = (v & 0xFF if v < 0 else v for v in (x, y))
            wide = struct.pack("<IIIHH", 3, kidnapper, victim, xs, ys)
            narrow = struct.pack("<IIIBB", 3, kidnapper, victim, xs & 0xFF, ys & 0xFF)
            want = "wide %s narrow %s" % (wide.hex(), narrow.hex())
        if line != want:
            failures.append(f"kidnap report {row}: {line} where the field table gives {want}")
    if len(got) != len(rows):
        failures.append(f"{len(got)} kidnap report lines for {len(rows)} rows")

    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
