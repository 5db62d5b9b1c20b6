#!/usr/bin/env python3
"""The vote arithmetic of the mayoral race worked out again, independently of
the C++ code, on the cases its tests use: percentages, the civilian and
two-candidate splits, the winner rule, the 24 orders of an informer's visits,
and the city count on small hand-made maps (the values the C++ tests expect).

usage: election_arith.py
"""
import itertools
import sys

from vote_arith import check, div, failures, i32


def to_percent(s, total):
    p = [div(i32(v * 100), total) for v in s]
    if sum(p) < 100:
        p[0] += 100 - sum(p)
    return p


def civilian_votes(total, b, c):
    t = max(total, 500)
    d = (b >> 2) + (c >> 2) + 2
    first = div(t * ((c >> 2) + 1), d)
    return first, t - first


def two_candidate(neutral, n, q):
    total = neutral + sum(n)
    if total == 0:
        return 0, 100
    num = (neutral + (neutral & 1)) * 128 + sum(a * (256 - b) for a, b in zip(n, q))
    p = div(i32(num * 100), i32(total * 256))
    return p, 100 - p


def winner(s, n):
    if n == 0:
        return False, 0
    if n == 1:
        return s[0] > 0, 1
    best, leader = max(s[0], 0), 1
    for k in range(1, n):
        if s[k] > best:
            best, leader = s[k], k + 1
    return s[0] > 0 or leader > 1, leader


check(to_percent([1, 1, 1, 0, 0, 0], 3) == [34, 33, 33, 0, 0, 0], "to_percent 1,1,1 of 3")
check(to_percent([5, 1, 0, 0, 0, 0], 0) == [100, 0, 0, 0, 0, 0], "to_percent of 0 votes")
check(to_percent([1 << 29, 0, 0, 0, 0, 0], -1) == [100, 0, 0, 0, 0, 0], "to_percent: smallest by -1")
check(civilian_votes(100, 0, 0) == (250, 250), "civilian 100")
check(civilian_votes(1000, 4, 0) == (333, 667), "civilian 1000")
check(civilian_votes(500, -8, 0) == (0, 500), "civilian divisor 0")
check(two_candidate(3, [0] * 8, [128] * 8) == (66, 34), "two candidates, neutral 3")
check(two_candidate(0, [0] * 8, [128] * 8) == (0, 100), "two candidates, no votes")
check(two_candidate(0, [1 << 24] + [0] * 7, [0] * 8) == (0, 100), "two candidates, divisor wraps")
check(two_candidate(0, [3] + [0] * 7, [228] + [128] * 7) == (10, 90), "the race start's opening shares")
check(two_candidate(5, [2] + [0] * 7, [78] + [128] * 7) == (62, 38), "the vote filter's city")
for s, n, want in [([0, 0, 5], 3, (True, 3)), ([-1, 0], 2, (False, 1)), ([30, 30, 40], 3, (True, 3)),
                   ([40, 40], 2, (True, 1)), ([0, 0], 2, (False, 1)), ([5, 9, 9, 1, 0, 99], 4, (True, 2))]:
    check(winner(s, n) == want, "winner %s %d" % (s, n))

orders = list(itertools.permutations(range(4)))
check(len(orders) == 24 and orders[5] == (0, 3, 2, 1), "visit order 5")
for draw in range(32):
    r = draw & 31
    r = r - 24 if r >= 24 else r
    check(orders[r] == orders[draw % 24 if draw >= 24 else draw], "visit order of draw %d" % draw)


# The city count on a map of one row of blocks: types, and per block one
# sample tile (gang_link, ctrl_type) standing for its inner tiles.
def gang_election_shares(types, samples, grids, weights, att_a, att_b, gangs):
    cols = len(types)

    def still_open(k):
        link, ctype = samples[k]
        return 11 <= types[k] <= 14 and link != 2 and not 0x1A <= ctype <= 0x1F

    open_ = {k for k in range(cols) if still_open(k)}
    copies = [set(g) for g in grids]
    h = sum(weights)
    if h != 0 and copies:
        count = len(open_)
        for g in range(min(len(weights), len(copies))):
            n = div(weights[g] * count, h)
            taken = 0
            for k in range(cols):
                if n != 0 and k in open_ and still_open(k):
                    open_.discard(k)
                    copies[g].add(k)
                    taken += 1
                    if taken == n:
                        break
    free = {k for k in range(cols) if not any(k in c for c in copies)}
    t = len(free) if len(free) >= 501 else 500
    wa, wb = sum(att_a) // 4 + 1, sum(att_b) // 4 + 1
    votes = [t * wb // (wa + wb), 0, 0, 0, 0, 0]
    votes[1] = t - votes[0]
    for k, s in enumerate(gangs):
        # Blocks of these maps are never examined (open types) or have no
        # controller: every bit of the grid is a vote.
        votes[k + 2] = len(copies[s]) if s < len(copies) else 0
    return to_percent(votes, sum(votes))


types = [12, 12, 12, 12, 1, 1, 1, 1]
samples = [(0, 0x10)] * 4 + [(2, 0)] * 4
cases = [
    ("no weights", [set()], [0], [128], [128], [], [50, 50, 0, 0, 0, 0]),
    ("warmer A takes less", [set()], [0], [255], [0], [], [2, 98, 0, 0, 0, 0]),
    ("bought blocks vote", [set()], [1], [128], [128], [0], [51, 49, 0, 0, 0, 0]),
    ("a slot past the grids", [set(range(8))], [0], [128], [128], [3], [50, 50, 0, 0, 0, 0]),
]
for what, grids, weights, a, b, gangs, want in cases:
    got = gang_election_shares(types, samples, grids, weights, a, b, gangs)
    check(got == want, "%s: %s, the C++ test says %s" % (what, got, want))

if failures:
    sys.exit(1)
print("ok")
