#!/usr/bin/env python3
"""The police's patrol total, cell shares and officer sort written out by
hand with a generator of its own, over an 8 x 8 block table made from a
formula that alloc_test.cpp makes the same way. Prints the total, each
cell's score and wanted count (columns outer), the generator state and the
draws after the cells, then the sorted officer ids and the state and draws
after the sort."""
import sys
from pathlib import Path

sys.path.insert(0, str(next(p for p in Path(__file__).resolve().parents if p.name == "tests") / "e2e"))
from lcg import Rng  # noqa: E402


W = H = 8
KINDS = 6
WEIGHTS = [10, 60, 110, 160, 210, 250, 30, 90]
BASE, EXTRA, DIVISOR = 70, 20, 300
PAIRS = [(20 * k + 5, 7 * k) for k in range(8)]
OFFICERS = 25
SORT_KEY = 3


def block(i):
    flags = [1 if (i * 7 + k * 3) % 5 == 0 else 0 for k in range(8)]
    return flags, (i * 13) % 40, (i * 29) % 50


def total():
    t = min(BASE + EXTRA, 100)
    s = sum(p - m for p, m in PAIRS)
    factor = (s >> 2) + 355  # python's >> rounds toward minus infinity
    return int(t * factor / DIVISOR)  # both positive here


def cells(t, rng):
    cols, rows = W // 4, H // 4
    grid = [[[0, 0] for _ in range(rows)] for _ in range(cols)]
    for j in range(cols):
        for k in range(rows):
            sa = sb = sp = 0
            for y in range(4 * k, 4 * k + 4):
                for x in range(4 * j, 4 * j + 4):
                    flags, a, b = block(x + W * y)
                    used = [WEIGHTS[f] for f in range(KINDS) if flags[f]]
                    sa += a
                    sb += b
                    sp += sum(used) // len(used) if used else 128
            grid[j][k][0] = sa // 16 + sb // 16 + sp // 16
    o = sum(c[0] for col in grid for c in col)
    r = t
    if o:
        for col in grid:
            for c in col:
                c[1] = t * c[0] // o
                r -= c[1]
    while r >= 1:
        j = rng.next() % cols
        k = rng.next() % rows
        grid[j][k][1] += 1
        r -= 1
    return grid


def key(i):
    return (i * 53 + SORT_KEY * 17) % 9


def split(items, pivot):
    less = [x for x in items if key(x) < key(pivot)]
    equal = [x for x in items if key(x) == key(pivot)]
    greater = [x for x in items if key(x) > key(pivot)]
    return less[::-1], equal[::-1], greater[::-1]


def sort_rec(items, rng):
    p = items[rng.next() % len(items)]
    rest = list(items)
    rest.remove(p)
    less, equal, greater = split(rest, p)
    if len(less) < len(greater):
        less.insert(0, p)
    else:
        greater.insert(0, p)
    if len(less) >= 2:
        less = sort_rec(less, rng)
    if len(greater) >= 2:
        greater = sort_rec(greater, rng)
    return less + equal + greater


def sort_top(items, rng):
    if len(items) <= 1:
        return items
    p = items[rng.next() % len(items)]
    less, equal, greater = split(items, p)
    if len(less) >= 2:
        less = sort_rec(less, rng)
    if len(greater) >= 2:
        greater = sort_rec(greater, rng)
    return less + equal + greater


rng = Rng(int(sys.argv[1]))
t = total()
print(t)
for col in cells(t, rng):
    for score, wanted in col:
        print(score, wanted)
print(rng.state, rng.drawn)
order = sort_top(list(range(OFFICERS)), rng)
print(" ".join(str(i) for i in order))
print(rng.state, rng.drawn)
