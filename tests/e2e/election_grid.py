#!/usr/bin/env python3
"""The city's vote shares of a mayoral race worked out again on hand-made
cities of 8 x 8 blocks and compared with what the program counts for them
(tools/election_grid). The PBM pictures of the vote grids it writes are read
back against the model's open blocks.

usage: election_grid.py ELECTION_GRID
"""
import os
import random
import subprocess
import sys
import tempfile

from vote_arith import check, div, failures, i32

COLS = ROWS = 8


def to_percent(s, total):
    if total == 0:
        return [0] * 6
    p = [div(i32(v * 100), total) for v in s]
    if sum(p) < 100:
        p[0] += 100 - sum(p)
    return p


NO_TILE = (0, 2, 0, 0, 0, 0, 0) + (0,) * 16


class City:
    """Block types, the filter's types and crossings, and the tiles (kind,
    link, ctrl_type, ctrl_slot, ctrl_number, anchored, at_anchor, 8
    hostility, 8 fear); a block's record covers its 5 x 5 tiles."""

    def __init__(self, types, filt):
        self.types, self.filter, self.pairs = types, filt, []
        self.blocks, self.tiles = {}, {}
        self.grids, self.weights, self.att_a, self.att_b, self.gangs = [], [], [], [], []

    def tile(self, x, y):
        if (x, y) in self.tiles:
            return self.tiles[(x, y)]
        return self.blocks.get((x // 5, y // 5), NO_TILE)

    def text(self):
        out = ["size %d %d" % (COLS, ROWS), "types " + " ".join(map(str, self.types)),
               "filter " + " ".join(map(str, self.filter))]
        out += ["pair %d %d" % p for p in self.pairs]
        out += ["block %d %d " % k + " ".join(map(str, v)) for k, v in sorted(self.blocks.items())]
        out += ["tile %d %d " % k + " ".join(map(str, v)) for k, v in sorted(self.tiles.items())]
        out += ["grid " + "".join("1" if b in g else "0" for b in range(COLS * ROWS)) for g in self.grids]
        for key, vals in (("weights", self.weights), ("atta", self.att_a), ("attb", self.att_b), ("gangs", self.gangs)):
            out.append(key + " " + " ".join(map(str, vals)))
        return "\n".join(out) + "\n"


def open_block(c, b):
    if not 11 <= c.types[b] <= 14:
        return False
    t = c.tile(5 * (b % COLS) + 1, 5 * (b // COLS) + 1)
    return t[1] != 2 and not 0x1A <= t[2] <= 0x1F


def tile_vote(t, slot, qz13=False):
    kind, link, ctype, cslot, cnum, anchored, at = t[:7]
    hos, fear = t[7:15], t[15:23]
    if link == 2:
        return None
    counts = {2: True, 3: anchored == 0, 9: anchored == 0, 6: at == 1, 7: at != 0, 8: at != 0}.get(kind, False)
    if not counts:
        return None
    owner = None
    if kind != 8:
        if ctype == 0x1C:
            owner = cslot if link == 1 else None
        elif ctype == 0x1E or (kind == 2 and not qz13):
            owner = cnum
    if slot > 7:
        return 128
    if owner == slot:
        return (256 - fear[slot]) // 2
    return (hos[slot] - fear[slot] + 256) // 2


def gang_votes(c, slot, held):
    held, kept, total, n = set(held), set(), 0, 0
    for b in range(COLS * ROWS):
        if b not in held or c.types[b] in (4, 7, 9, 11, 12, 13, 14):
            continue
        col, row = b % COLS, b // COLS
        vs = [tile_vote(c.tile(x, y), slot) for y in range(5 * row + 1, 5 * row + 4) for x in range(5 * col + 1, 5 * col + 4)]
        vs = [v for v in vs if v is not None]
        if not vs:
            continue
        avg = sum(vs) // len(vs)
        if avg >= 164:
            held.discard(b)
        elif avg >= 64:
            held.discard(b)
            kept.add(b)
            total, n = total + avg, n + 1
    left = len(kept) * (164 if total == 0 else 164 - total // n) // 100
    for b in sorted(kept, key=lambda b: (b % COLS, b // COLS)):  # column by column
        if left > 0:
            left -= 1
            held.add(b)
    return len(held)


def shares(c):
    open_ = [b for b in range(COLS * ROWS) if open_block(c, b)]
    count, free = len(open_), set(open_)
    held = [set(g) for g in c.grids]
    h = i32(sum(c.weights))
    if h != 0 and held:
        for g in range(min(len(c.weights), len(held))):
            n = div(i32(c.weights[g] * count), h)
            taken = 0
            for b in range(COLS * ROWS):
                if n == 0 or taken == n:
                    break
                if b in free:
                    free.discard(b)
                    held[g].add(b)
                    taken += 1
    pool = {b for b in range(COLS * ROWS) if not any(b in g for g in held)}
    for b in range(COLS * ROWS):
        t = c.filter[b]
        col, row = b % COLS, b // COLS
        if t == 0 or 25 <= t <= 33 or 62 <= t <= 67 or row == 0 or any(x == col or y == row for x, y in c.pairs):
            pool.discard(b)
    t = len(pool) if len(pool) >= 501 else 500
    wa, wb = sum(c.att_a) // 4 + 1, sum(c.att_b) // 4 + 1
    votes = [t * wb // (wa + wb), 0, 0, 0, 0, 0]
    votes[1] = t - votes[0]
    for k, s in enumerate(c.gangs[:4]):
        votes[k + 2] = gang_votes(c, s, held[s] if s < len(held) else set())
    return to_percent(votes, i32(sum(votes))), open_


def run(tool, c, folder=None):
    args = [tool] + ([folder] if folder else [])
    p = subprocess.run(args, input=c.text(), capture_output=True, text=True, timeout=60)
    if p.returncode != 0:
        return None, p.stderr.strip()
    lines = p.stdout.split("\n")
    return (list(map(int, lines[0].split())), list(map(int, lines[1].split()))), ""


def random_city(rng):
    types = [rng.choice([0, 1, 2, 4, 7, 9, 11, 12, 13, 14, 25, 40, 62]) for _ in range(COLS * ROWS)]
    c = City(types, [rng.choice([0, 1, 5, 30, 50, 64]) for _ in range(COLS * ROWS)])
    if rng.random() < 0.5:
        c.pairs.append((rng.randrange(COLS), rng.randrange(ROWS)))

    def tile():
        return (rng.choice([0, 2, 3, 6, 7, 8, 9]), rng.choice([0, 1, 1, 2]), rng.choice([0, 0x10, 0x1A, 0x1C, 0x1E]),
                rng.randrange(8), rng.choice([0, 1, 2, 255]), rng.randrange(2), rng.randrange(3)) + \
               tuple(rng.randrange(256) for _ in range(16))

    for b in range(COLS * ROWS):
        if rng.random() < 0.8:
            c.blocks[(b % COLS, b // COLS)] = tile()
    for _ in range(60):
        c.tiles[(rng.randrange(5 * COLS), rng.randrange(5 * ROWS))] = tile()
    slots = rng.randrange(0, 5)
    c.grids = [{b for b in range(COLS * ROWS) if rng.random() < 0.3} for _ in range(slots)]
    c.weights = [rng.choice([0, 1, 3, 10, -2]) for _ in range(slots)]
    c.att_a = [rng.randrange(256) for _ in range(slots)]
    c.att_b = [rng.randrange(256) for _ in range(slots)]
    c.gangs = [rng.randrange(slots + 1) for _ in range(rng.randrange(5))]
    return c


def hand_cities():
    # Every block open with a civic controller; gang 0 buys a quarter of them,
    # gang 1 holds the bottom row of houses it is feared in.
    c = City([12] * 32 + [1] * 32, [1] * 64)
    for b in range(32):
        c.blocks[(b % COLS, b // COLS)] = (0, 0, 0x10) + (0,) * 20
    for b in range(32, 64):
        c.blocks[(b % COLS, b // COLS)] = (2, 1, 0x1C, 1, 1, 0, 0) + (0,) * 8 + (200,) * 8
    c.grids, c.weights, c.att_a, c.att_b, c.gangs = [set(), set(range(56, 64))], [1, 0], [128, 0], [128, 255], [0, 1]
    yield "bought and feared blocks", c
    # No blocks, no weights, no gangs: the civilians split 500 votes.
    yield "an empty city", City([0] * 64, [0] * 64)
    # The weights sum to 0: nothing is bought.
    c = City([13] * 64, [1] * 64)
    for b in range(64):
        c.blocks[(b % COLS, b // COLS)] = (3, 0, 0x10) + (0,) * 20
    c.grids, c.weights, c.gangs = [set(), set()], [5, -5], [0, 1]
    yield "weights summing to 0", c
    # Gang 0 holds five blocks whose tiles average 164, 164, 130, 100 and 63
    # for it: the first two go, none of the middle two comes back, 63 stays.
    c = City([1] * 64, [1] * 64)
    for col, (h, f) in enumerate([(72, 0), (72, 0), (4, 0), (0, 56), (0, 129)]):
        c.blocks[(col, 1)] = (2, 0, 0x10, 0, 5, 0, 0) + (h,) + (0,) * 7 + (f,) + (0,) * 7
    c.grids, c.weights, c.gangs = [{8, 9, 10, 11, 12}], [0], [0]
    yield "the thresholds 164 and 64", c


def main():
    tool = sys.argv[1]
    cases = list(hand_cities())
    rng = random.Random(1956)
    cases += [("random city %d" % k, random_city(rng)) for k in range(40)]
    check(gang_votes(cases[3][1], 0, {8, 9, 10, 11, 12}) == 1, "the thresholds 164 and 64 in the model")
    for what, c in cases:
        want = shares(c)[0], [gang_votes(c, s, c.grids[s] if s < len(c.grids) else set()) for s in c.gangs]
        got, err = run(tool, c)
        check(got == want, "%s: the program says %s (%s), the model %s" % (what, got, err, want))

    what, c = cases[0]
    _, open_ = shares(c)
    with tempfile.TemporaryDirectory() as d:
        got, err = run(tool, c, d)
        check(got is not None, "the PBM run: " + err)
        pics = {}
        for name in ["open"] + ["gang%d" % g for g in range(len(c.grids))]:
            path = os.path.join(d, name + ".pbm")
            if not os.path.exists(path):
                check(False, "no " + name + ".pbm")
                continue
            words = open(path).read().split()
            check(words[:3] == ["P1", str(COLS), str(ROWS)], name + ".pbm header")
            pics[name] = {b for b, v in enumerate(words[3:]) if v == "1"}
        check(pics.get("open") == set(open_), "open.pbm against the model's open blocks")
        for g, grid in enumerate(c.grids):
            check(pics.get("gang%d" % g) == grid, "gang%d.pbm" % g)

    if failures:
        sys.exit(1)
    print("ok: %d cities" % len(cases))


main()
