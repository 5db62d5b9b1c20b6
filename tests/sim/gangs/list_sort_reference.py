#!/usr/bin/env python3
"""A plain transcription of the random-pivot list sort and the generator,
used to write the expected draw counts, final states and orders of
list_sort_test.cpp. Elements are (key, id); the three-way comparison puts
smaller keys before the pivot, the two-way one puts ties before it too."""
import sys
from pathlib import Path

sys.path.insert(0, str(next(p for p in Path(__file__).resolve().parents if p.name == "tests") / "e2e"))
from lcg import Rng  # noqa: E402


def three_way(x, p):
    return "before" if x[0] < p[0] else "with" if x[0] == p[0] else "after"


def two_way(x, p):
    return "after" if x[0] > p[0] else "before"


def partition(items, pivot, cmp):
    parts = {"before": [], "with": [], "after": []}
    for x in items:
        parts[cmp(x, pivot)].append(x)
    return [list(reversed(parts[k])) for k in ("before", "after", "with")]


def sort_rec(items, cmp, rng):
    i = rng.next() % len(items)
    pivot = items[i]
    rest = items[:i] + items[i + 1:]
    before, after, with_ = partition(rest, pivot, cmp)
    if len(before) < len(after):
        before.insert(0, pivot)
    else:
        after.insert(0, pivot)
    if len(before) >= 2:
        before = sort_rec(before, cmp, rng)
    if len(after) >= 2:
        after = sort_rec(after, cmp, rng)
    return before + with_ + after


def list_sort(items, cmp, rng):
    if len(items) <= 1:
        return items
    pivot = items[rng.next() % len(items)]
    before, after, with_ = partition(items, pivot, cmp)
    if len(before) >= 2:
        before = sort_rec(before, cmp, rng)
    if len(after) >= 2:
        after = sort_rec(after, cmp, rng)
    return before + with_ + after


CASES = [
    ("empty", [], three_way),
    ("one", [5], three_way),
    ("two equal", [3, 3], three_way),
    ("sorted", list(range(20)), three_way),
    ("reversed", list(range(20, 0, -1)), three_way),
    ("mixed", [(i * 7919) % 13 for i in range(40)], three_way),
    ("equal 5000", [7] * 5000, three_way),
    ("two-way equal", [1] * 6, two_way),
    ("two-way mixed", [(i * 31) % 5 for i in range(12)], two_way),
]

if __name__ == "__main__":
    for name, keys, cmp in CASES:
        rng = Rng(12345)
        out = list_sort([(k, i) for i, k in enumerate(keys)], cmp, rng)
        key_order = sorted(keys) if cmp is three_way else sorted(keys)
        assert [k for k, _ in out] == key_order, name
        ids = [i for _, i in out]
        shown = ids if len(ids) <= 40 else "reversed" if ids == list(range(len(ids) - 1, -1, -1)) else ids[:8]
        print("%s: draws %d state %d ids %s" % (name, rng.drawn, rng.state, shown))
