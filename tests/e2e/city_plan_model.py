#!/usr/bin/env python3
"""A model of its own of the street plan's first step, the kind rule and the
claim level, compared with what tools/city_plan prints.

  city_plan_model.py CITY_PLAN

The model keeps its own generator (214013, 2531011), creates the plan,
and lays out 100 seeds at 40 x 32 and at 80 x 64 against a lot layer that
draws nothing: the city's kind, river, railway and station, avenues,
border, centre and landmarks, and for the large city the secondary centres.
It compares the report's spec line, the avenues, centre, landmarks,
secondary centres and the generator's state and draw count after the step;
then the kind rule over every (old, requested) pair of 0..255 and the claim
level over a table of squared distances and looks. Exits 1 on any
difference.
"""
import math
import struct
import subprocess
import sys

EMPTY = 58


class Rng:
    def __init__(self, state):
        self.state = state & 0xFFFFFFFF
        self.drawn = 0

    def next(self):
        self.state = (self.state * 214013 + 2531011) & 0xFFFFFFFF
        self.drawn += 1
        return (self.state >> 16) & 0x7FFF


def kind_rule(old, req):
    if req in (19, 20, 21, 22, 23, 24, 5, 38):
        return True, req
    if req == 34:
        return True, 36 if old == 35 else 41 if old == 39 else 34
    if req == 35:
        return True, 37 if old == 20 else 36 if old == 34 else 35
    if req == 39:
        return True, 40 if old == 20 else 41 if old == 34 else 39
    if req in (68, 69, 70):
        return True, req
    return old == EMPTY, req


class Plan:
    def __init__(self, w, h, rng):
        self.w, self.h = w, h
        self.kind = [EMPTY] * (w * h)
        self.look = [1] * (w * h)
        for i in range(w * h):
            rng.next()
        self.stride = max(h, 32)
        self.claim = [[0, 255] for _ in range(w * self.stride)]
        self.turn = [0] * w
        self.rrow = [0] * w
        self.step = [0] * w
        n = 4 if w < 41 and h < 33 else 6
        self.cols = [0] * n
        self.rows = [0] * n
        self.rail_col = w
        self.station = None
        self.rail = self.river = False
        self.centre = (0, 0)
        self.landmarks = [(-1, -1)] * 6
        self.secondaries = []
        self.river_draws = []

    def on(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def k(self, x, y):
        return self.kind[x + y * self.w]

    def empty(self, x, y):
        return self.on(x, y) and self.k(x, y) == EMPTY

    def set_claim(self, x, y, level, owner):
        self.claim[y + x * self.stride] = [level, owner]

    def type(self, x, y, req):
        i = x + y * self.w
        old = self.kind[i]
        applied, k = kind_rule(old, req)
        if applied:
            self.kind[i] = k
        if req == 39 and old not in (20, 34, 38) and self.look[i] >= 67:
            self.look[i] = 65

    def place(self, x, y, look, kind):
        self.set_claim(x, y, look, 254)
        self.look[x + y * self.w] = look
        self.type(x, y, kind)


def river(p, rng, base, mask, upper, lower):
    w, h = p.w, p.h
    if not p.river:
        for x in range(w):
            p.turn[x], p.rrow[x], p.step[x] = 0, h, 0
        return
    noted = []

    def rd(v, m):
        p.river_draws.append(v)
        return v

    row = base + rd(rng.next() & mask, mask)
    x = n = 0
    while x < w:
        g = rd(rng.next() & 3, 3)
        if n <= 4:
            noted.append(row)
            i = 0
            while i < g + 4 and x < w:
                p.type(x, row, 20)
                p.turn[x], p.rrow[x], p.step[x] = 0, row, 0
                i += 1
                x += 1
        n = 0
        if x >= w - 2:
            continue
        t = rd(rng.next() & 7, 7)
        p.rrow[x], p.step[x] = row, 0
        n = n + g + 5
        turned = False
        if t <= 2:
            if row <= upper:
                continue
            p.type(x, row, 22)
            row -= 1
            p.step[x] -= 1
            p.turn[x] = 1
            if t == 0 and row > upper:
                p.type(x, row, 19)
                row -= 1
                p.step[x] -= 1
            p.type(x, row, 24)
            turned = True
        elif t >= 5:
            if row >= lower:
                continue
            p.type(x, row, 21)
            row += 1
            p.step[x] += 1
            p.turn[x] = 1
            if t == 7 and row < lower:
                p.type(x, row, 19)
                row += 1
                p.step[x] += 1
            p.type(x, row, 23)
            turned = True
        else:
            p.type(x, row, 20)
            p.turn[x], p.rrow[x], p.step[x] = 0, row, 0
        if turned:
            n = 0
        noted.append(row + p.step[x])
        x += 1


def c_mod(a, b):
    return a % b  # draws are never negative


def rail(p, rng):
    w, h = p.w, p.h
    if not p.rail:
        p.rail_col = w
    else:
        while True:
            a, b = rng.next(), rng.next()
            col = ((w >> 1) + 10 if a & 1 else (w >> 1) - 16) + b % 6
            if p.turn[col] != 1:
                break
        p.rail_col = col
        found = False
        for t in range(2 * h):
            row = 5 + rng.next() % (h - 10)
            if p.empty(col, row):
                found = True
                break
        if found:
            p.type(col, row, 38)
            p.station = (col, row)
        for y in range(h):
            if p.station and p.station[1] == y:
                continue
            p.place(col, y, rng.next() % 9 + 62, 39)


def window(vertical, i, w, h):
    d, base, room = (w, 4, w - 5) if vertical else (h, 3, h - 6)
    q = (2 * i + 1) * d // 12
    return base if q <= base else min(q - 1, max(room, base))


def avenues(p, rng, large):
    w, h = p.w, p.h
    for i in range(len(p.cols)):
        while True:
            d = rng.next() & 3
            if large:
                c = window(True, i, w, h) + d
            else:
                c = [4 + d, 14 - d, 26 + d, w - 2 - d][i]
            if not (p.turn[c] == 1 or c == p.rail_col):
                break
        p.cols[i] = c
    for i in range(len(p.rows)):
        while True:
            d = rng.next() % 3
            if large:
                r = window(False, i, w, h) + d
            else:
                r = [3 + d, 12 - d, 21 + d, h - 6 + d][i]
            if not (p.rail and p.on(p.rail_col, r) and p.k(p.rail_col, r) == 38):
                break
        p.rows[i] = r
    for i in range(len(p.cols)):
        c = p.cols[i]
        for y in range(h):
            if p.k(c, y) in (20, 34, EMPTY):
                p.type(c, y, 35)
        r = p.rows[i]
        for x in range(w):
            if p.k(x, r) in (35, 39, EMPTY):
                p.type(x, r, 34)


def border_block(p, rng, x, y):
    if not p.empty(x, y):
        return
    look = rng.next() % 13 + 67
    p.look[x + y * p.w] = look
    p.type(x, y, 0)
    p.set_claim(x, y, look, 254)


def border(p, rng):
    w, h = p.w, p.h
    for x in range(w):
        border_block(p, rng, x, 0)
        border_block(p, rng, x, h - 1)
    for y in range(1, h - 1):
        border_block(p, rng, 0, y)
        border_block(p, rng, w - 1, y)
    for a in range(2):
        for b in range(2):
            border_block(p, rng, 1 + b, 1 + a)
            border_block(p, rng, w - 2 - b, 1 + a)
            border_block(p, rng, w - 2 - b, h - 2 - a)
            border_block(p, rng, 1 + b, h - 2 - a)


def centre(p, rng):
    m, n = len(p.cols) // 2, len(p.rows) // 2
    mx = (p.cols[m - 1] + p.cols[m]) >> 1
    my = (p.rows[n - 1] + p.rows[n]) >> 1
    if any(p.empty(mx + dx, my + dy) for dx in range(-2, 3) for dy in range(-2, 3)):
        while True:
            x = mx + rng.next() % 5 - 2
            y = my + rng.next() % 5 - 2
            if p.empty(x, y):
                break
    else:
        x, y = mx, my
    p.centre = (x, y)
    p.place(x, y, rng.next() % 11 + 195, 50)


def landmarks(p, rng):
    cx, cy = p.centre
    signs = [(-1, -1), (1, -1), (-1, 1), (1, 1)]
    for i in range(6):
        sx, sy = signs[i % 4]

        def ok(x, y):
            if not p.empty(x, y):
                return False
            for j in range(i):
                e = p.landmarks[j]
                if e != (-1, -1) and abs(e[0] - x) + abs(e[1] - y) < 3:
                    return False
            return True

        if not any(ok(cx + sx * dx, cy + sy * dy) for dx in range(2, 6) for dy in range(2, 6)):
            continue
        while True:
            dx = (rng.next() & 3) + 2
            dy = (rng.next() & 3) + 2
            at = (cx + sx * dx, cy + sy * dy)
            if ok(*at):
                break
        p.place(at[0], at[1], rng.next() % 11 + 195, 49)
        p.landmarks[i] = at


def secondaries(p, rng):
    w, h = p.w, p.h
    c, r = p.cols, p.rows
    A, B, C, D = c[1] + c[2], c[3] + c[4], r[1] + r[2], r[3] + r[4]

    def ok(x, y):
        return 0 < x < w - 1 and 0 < y < h - 1 and p.k(x, y) == EMPTY

    skip = rng.next() & 3
    for q in range(4):
        if q == skip:
            continue
        cx = (B if q & 1 else A) >> 1
        cy = (D if q & 2 else C) >> 1
        found = None
        for t in range(64):
            x = cx - 2 + rng.next() % 5
            y = cy - 2 + rng.next() % 5
            if ok(x, y):
                found = (x, y)
                break
        k = 1
        while found is None and k <= max(w, h) - 1:
            for d in range(-k, k + 1):
                for at in ((cx + d, cy - k), (cx + d, cy + k), (cx - k, cy + d), (cx + k, cy + d)):
                    if ok(*at):
                        found = at
                        break
                if found:
                    break
            k += 1
        if found is None:
            continue
        x, y = found
        p.place(x, y, rng.next() % 11 + 180, 49)
        group = [found]
        for east in (-1, 1):
            for t in range(64):
                a, b = rng.next(), rng.next()
                at = (x + east * (2 + (a & 3)), y - 2 - (b & 3))
                if ok(*at):
                    p.place(at[0], at[1], rng.next() % 11 + 170, 49)
                    group.append(at)
                    break
        p.secondaries.append(group)


def band(h):
    k = h * 4 // 32
    if k < 5:
        k = 4
    mask = 0
    while mask < k - 1:
        mask = mask * 2 + 1
    return h * 16 // 32, mask, h * 15 // 32, h * 20 // 32


def layout(seed, w, h):
    rng = Rng(seed)
    p = Plan(w, h, rng)
    large = w > 40 or h > 32
    e = rng.next() % 20
    p.rail, p.river = e != 0, e != 1
    river(p, rng, *(band(h) if large else (16, 3, 15, 20)))
    rail(p, rng)
    avenues(p, rng, large)
    border(p, rng)
    for y in range(h):
        for x in range(w):
            if p.k(x, y) != EMPTY:
                p.claim[y + x * p.stride][1] = 254
    centre(p, rng)
    landmarks(p, rng)
    if large:
        secondaries(p, rng)
    return p, rng


def spec(p):
    if not p.river:
        rv = "off"
    else:
        rv = ""
        for i, d in enumerate(p.river_draws):
            if i:
                rv += "/" if i % 2 == 1 else ","
            rv += str(d)
    if not p.rail:
        rl = "rail=off"
    elif p.station is None:
        rl = "rail=%d" % p.rail_col
    else:
        rl = "rail=%d:station=%d" % (p.rail_col, p.station[1])
    cols = ",".join(map(str, p.cols))
    rows = ",".join(map(str, p.rows))
    if p.w < 41 and p.h < 33:
        return "cols=%s:rows=%s:%s:river=%s" % (cols, rows, rl, rv)
    size = "huge" if (p.w, p.h) == (80, 64) else "%dx%d" % (p.w, p.h)
    return "size=%s:cols=%s:rows=%s:%s:river=%s" % (size, cols, rows, rl, rv)


def model_lines(seed, w, h):
    p, rng = layout(seed, w, h)
    return [
        "spec " + spec(p),
        "cols " + " ".join(map(str, p.cols)),
        "rows " + " ".join(map(str, p.rows)),
        "centre %d %d" % p.centre,
        "landmarks" + "".join(" %d,%d" % l for l in p.landmarks),
        "secondaries" + "".join(" %d,%d" % s for g in p.secondaries for s in g),
        "state %d draws %d" % (rng.state, rng.drawn),
    ]


Q = struct.unpack("<d", struct.pack("<Q", 0x3FE6A09E667F3BCD))[0]


def level(look, spread, floor, d2, r):
    n = int(math.sqrt(float(d2)))
    f = 1.0
    for _ in range(n):
        f *= Q
    o = max(int(look * f), floor)
    t = (spread * o) // 100
    return min(max(o - (t + 1) // 2 + r % (t + 1), floor), 255)


def run(tool, *args, stdin=None):
    out = subprocess.run([tool, *args], input=stdin, capture_output=True, text=True, check=True)
    return out.stdout.splitlines()


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    tool = sys.argv[1]
    diffs = 0

    def differ(what, got, want):
        nonlocal diffs
        diffs += 1
        if diffs <= 20:
            print("%s: program %r, model %r" % (what, got, want))

    for w, h in ((40, 32), (80, 64)):
        for seed in range(100):
            got = run(tool, "--layout", str(seed), str(w), str(h))
            want = model_lines(seed, w, h)
            if got != want:
                for g, m in zip(got, want):
                    if g != m:
                        differ("seed %d %dx%d" % (seed, w, h), g, m)
                        break
                else:
                    differ("seed %d %dx%d lines" % (seed, w, h), len(got), len(want))

    got = run(tool, "--kinds")
    want = ["%d %d %d %d" % (o, r, *kind_rule(o, r)) for o in range(256) for r in range(256)]
    for g, m in zip(got, want):
        if g != m:
            differ("kind rule", g, m)
    if len(got) != len(want):
        differ("kind rule lines", len(got), len(want))

    table = []
    for look in (0, 1, 80, 145, 195, 205, 255):
        for d2 in (0, 1, 2, 3, 4, 8, 9, 24, 25, 50, 99, 100, 400, 1600, 6400, 20000):
            for spread, floor, r in ((10, 80, 0), (10, 80, 7), (10, 64, 32767), (0, 0, 5), (37, 10, 12345)):
                table.append((look, spread, floor, d2, r))
    got = run(tool, "--levels", stdin="".join("%d %d %d %d %d\n" % t for t in table))
    want = [str(level(*t)) for t in table]
    for t, g, m in zip(table, got, want):
        if g != m:
            differ("claim level %r" % (t,), g, m)
    if len(got) != len(want):
        differ("claim level lines", len(got), len(want))

    print("%d differences" % diffs)
    return 1 if diffs else 0


if __name__ == "__main__":
    sys.exit(main())
