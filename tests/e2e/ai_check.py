#!/usr/bin/env python3
"""The computer gangs' small decisions worked out again from their rules on
a few thousand random inputs and compared with what the program answers for
them (tools/ai_check): the grouping and manning of jobs, the candidates and
lieutenants of the hiring, the failed-order test, the power assessment and
the diplomacy (with the game's generator), the manpower, the weak targets,
the weapon purchase, the attack strategies, the robbery picks, the search
centre and the money attempts; and the street work: the extortion ring
order and limit, the patrol groups, the robbery's sort and picks, and the
cutting of tiles into order areas under a fixed cost a tile.

usage: ai_check.py AI_CHECK
"""
import random
import subprocess
import sys


def i32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v


def i16(v):
    v &= 0xFFFF
    return v - (1 << 16) if v & 0x8000 else v


def i8(v):
    v &= 0xFF
    return v - 256 if v & 0x80 else v


def tdiv(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def tmod(a, b):
    return a - b * tdiv(a, b)


class Rng:
    def __init__(self, state):
        self.state = state & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 214013 + 2531011) & 0xFFFFFFFF
        return (self.state >> 16) & 0x7FFF


def bits(mask):
    return [k for k in range(10) if mask >> k & 1]


# ---- grouping ----
COUNTED = {0, 1, 2, 6, 7, 9, 12, 14, 15, 18, 19, 20, 23, 24, 26}


def group(orders, ranks, fix):
    def r(c):
        return ranks[c] if c < len(ranks) else 0
    groups, w = [], 0
    for i, (node, bonus, crime, men) in enumerate(orders):
        if crime in COUNTED:
            w = men
        elif fix:
            w = 0
        e, joined = 0, False
        for g in groups:
            if g["node"] != node:
                continue
            if g["men"] < 10:
                g["orders"].append(i)
                g["men"] += w
                g["rank"] = min(g["rank"], r(crime) + bonus)
                joined = True
                break
            e += 4
        if not joined:
            groups.append({"node": node, "orders": [i], "men": w, "rank": e + r(crime) + (bonus if fix else 0)})
    out = ""
    for g in groups:
        out += "%d %d %d %d" % (g["node"], g["rank"], g["men"], len(g["orders"]))
        out += "".join(" %d" % o for o in g["orders"]) + " ; "
    return out


# ---- manning ----
def lieutenant_hood(mask, views):
    best, chosen = -1, None
    for p, (busy, intel, skills) in enumerate(views):
        if busy:
            continue
        ks = bits(mask)
        s = intel + sum(skills[k] for k in ks)
        score = (s & 0xFFFF) // (1 + len(ks)) + skills[9]
        if score > best:
            best, chosen = score, p
    return chosen


def best_hood(mask, views):
    chosen, top = None, 0
    for p, (busy, intel, skills) in enumerate(views):
        if busy:
            continue
        ks = bits(mask)
        value = (intel + sum(skills[k] for k in ks)) // (1 + len(ks))
        if chosen is None or value > top:
            chosen, top = p, value
    return chosen


def alloc(needs, views):
    needs = [list(n) for n in needs]
    men = [{"leader": None, "members": [], "tried": False} for _ in needs]
    free = list(range(len(views)))
    available = sum(1 for v in views if not v[0])

    def pick(j):
        vs = [views[f] for f in free]
        m = men[j]
        if not m["tried"]:
            m["tried"] = True
            p = lieutenant_hood(needs[j][2], vs)
            if p is not None:
                m["leader"] = free.pop(p)
            return True
        p = best_hood(needs[j][2], vs)
        if p is None:
            return False
        m["members"].append(free.pop(p))
        return True

    def text():
        out = ""
        for m in men:
            out += "%d %d %d" % (-1 if m["leader"] is None else m["leader"], 1 if m["tried"] else 0, len(m["members"]))
            out += "".join(" %d" % k for k in m["members"]) + " ; "
        return out

    for j in range(len(needs)):
        if available <= 0:
            return text()
        if needs[j][0] > 0:
            while needs[j][1] > 0 and available > 0:
                if not pick(j):
                    break
                available -= 1
                needs[j][0] -= 1
                needs[j][1] -= 1
                if needs[j][0] == 0:
                    break
    if available <= 0:
        return text()
    lap = 1
    while True:
        progress, visited = False, 0
        for j in range(len(needs)):
            if visited >= lap or available <= 0:
                break
            if needs[j][0] > 0:
                visited += 1
                if pick(j):
                    available -= 1
                    needs[j][0] -= 1
                    progress = True
        if available <= 0:
            return text()
        if not progress:
            break
        lap += 1
    while available > 0:
        counted = False
        for j in range(len(needs)):
            if available <= 0:
                break
            if pick(j):
                available -= 1
                counted = True
        if not counted:
            break
    return text()


# ---- hiring ----
def kept(n, difficulty, hoods):
    k = 3 * n // 4 if difficulty != 0 else n // 2
    if n < 2:
        keep = n
    else:
        keep = min(1 if k < 2 else k, n)
    hire = hoods <= 79 if difficulty != 0 else hoods <= 59
    return "%d %d" % (keep, 1 if hire else 0)


def wanted(h):
    return "%d" % (1 if 30 * h < 100 else min(30 * h // 100, 3))


SUITS = {1: [8], 2: [3, 9], 6: [3, 9], 9: [3, 9], 14: [0, 4, 7], 23: [0, 4, 7], 18: [6], 19: [6], 20: [4, 6, 7],
         26: [4, 6, 7], 24: [1, 4, 6, 8], 25: [5], 28: [0]}


def suits(intel, s, mask):
    if intel < 32:
        return "0"
    untested = False
    for k in range(32):
        if not mask >> k & 1:
            continue
        if k not in SUITS:
            untested = True
        elif all(s[i] >= 20 for i in SUITS[k]):
            return "1"
    return "1" if untested else "0"


# ---- power and diplomacy ----
def quot(a, b):
    a, b = i32(a), i32(b)
    if b == 0 or (a == -2 ** 31 and b == -1):
        return 0
    return tdiv(a, b)


def power(own, columns, mode, terr, nw, pers, stance, pw, host, inputs):
    pw, host = list(pw), list(host)
    a0 = inputs[own][2] if own < len(inputs) else 0
    b0 = inputs[own][3] if own < len(inputs) else 0
    t = max(a0, 200000)
    q0, q1 = tdiv(i32(terr * 60), 100), tdiv(i32(nw * 60), 100)
    max_a = max_b = -1
    picked = None
    for i, (share, dist, worth, territory, present) in enumerate(inputs[:8]):
        if not present:
            continue
        v = share
        if pers[0] != 0:
            v -= tmod(v, pers[0])
        if dist != 0:
            v = quot(i32(v * 10), dist)
        st = stance[i]
        v = {1: lambda x: tdiv(i32(x * 4), 10), 2: lambda x: tdiv(i32(x * 7), 10), 3: lambda x: x,
             4: lambda x: tdiv(i32(x * 14), 10)}.get(st, lambda x: 0)(v)
        pw[i] = v
        if mode == 1 and b0 < territory and q0 < territory and territory >= max_b:
            picked = i
        if mode == 2 and a0 < worth and q1 < worth and worth >= max_a:
            picked = i
        if worth > t and worth >= max_a:
            picked = i
        max_a, max_b = max(max_a, worth), max(max_b, territory)
    if picked is not None and picked != own:
        host[picked] = min(host[picked] + 200, 255)
    return " ".join(["1" if picked is not None else "0"] + ["%d" % v for v in pw] + ["%d" % v for v in host])


ADJUST = {1: [-8, 0, 16, 32, 64], 2: [-16, -8, 0, 16, 32], 3: [-32, -16, -8, 0, 8], 4: [-64, -32, -16, -8, 0]}
WEIGHT = [2, 7, 12, 17, 22]


def clamp_h(v):
    return max(106, min(255, v))


def dip(own, columns, fix, seed, pers, h, dh, stance, rows):
    h, dh, stance = list(h), list(dh), list(stance)
    last = list(stance)
    weight = [0] * 8
    rng = Rng(seed)
    adj = 0
    p6, p5 = pers[6], pers[5]

    def s_of(i, k):
        return rows[i][k] if i < len(rows) else 0

    for i in range(min(columns, 8)):
        if i == own:
            dh[i] = h[i]
            continue
        f, g = dh[i], h[i]
        d = g - f
        if g > f:
            step = tdiv(d, 2) if p6 == 0 else tdiv(d * 3, 2) if p6 == 2 else d
            m = min(f + step, 255)
        else:
            step = tdiv(d * 3, 2) if p6 == 0 else tdiv(d, 2) if p6 == 2 else d
            m = max(f + step, 0)
        o = clamp_h(m)
        h[i] = o
        if f < o:
            stance[i] = 1 if m < 156 else 2 if m < 189 else 3 if m < 222 else 4
            adj = 0
        else:
            t = s_of(i, own) if fix else s_of(i, i)
            u = o + 33 * t + 106 if t < 5 else o
            stance[i] = 1 if u < 312 else 2 if u < 378 else 3 if u < 444 else 4
            w = s_of(i, own)
            if w < 5:
                adj = ADJUST[stance[i]][w]
        adj += tdiv(i8(pers[4] - 128), 8)
        if adj > 0:
            adj -= 2 * pers[0]
        if p5 != 0:
            r = rng.next()
            div = p5 // 8
            adj += (r % div if div else 0) - p5 // 16
        v = clamp_h(o + i16(adj))
        h[i] = dh[i] = v
    for i in range(min(columns, 8)):
        if stance[i] <= 4:
            weight[i] = WEIGHT[stance[i]]
    return " ".join("%d" % v for v in h + dh + stance + last + weight) + " %d" % rng.state


# ---- manpower and targets ----
ADD = {1, 2, 6, 9, 7, 12, 15, 14, 23, 18, 19}
MASKS = {2: [3, 9], 6: [3, 9], 9: [3, 9], 14: [0, 4, 7], 23: [0, 4, 7], 18: [6], 19: [6], 20: [4, 6, 7], 26: [4, 6, 7],
         24: [1, 4, 6, 8], 25: [5], 28: [0]}


def man(so_far, fix, jobs):
    c, mask = so_far, 0
    for crime, n in jobs:
        c = (c + n) & 0xFFFF if crime in ADD else max(c, n)
        if crime == 1:
            mask |= 1 << (8 if fix else 7)
        for b in MASKS.get(crime, []):
            mask |= 1 << b
    return "%d %d" % (c, mask)


def weak(own, fix, stance, power, open_, excluded):
    ex = list(excluded)
    if fix and own is not None and own < len(ex):
        ex[own] = 1
    out = []
    while True:
        best = None
        for i in range(len(ex)):
            if ex[i] or not open_[i] or stance[i] <= 1:
                continue
            if best is None or power[i] > power[best]:
                best = i
        if best is None:
            break
        ex[best] = 1
        out.append((best, 4 * len(out)))
    return "".join("%d %d " % p for p in out)


# ---- purchases, strategies, picks, centres, money ----
def weap(s, want, m, n, q, fix):
    s = list(s)
    total = i32(sum(s))
    short = i32(want - total)
    cost = -1
    outcome = 0
    if short > 0:
        units = tdiv(m, q[4])
        cost = i32(short * q[4])
        if short < units:
            n, m = i32(n - cost), i32(m - cost)
            if fix:
                s[3] = i32(want - s[0] - s[1] - s[2] - s[4])
            outcome = 1
        else:
            old = m
            m = tmod(old, q[4])
            n = i32(n - q[4] * tdiv(old, q[4]))
            if fix:
                s[3] = i32(s[3] + tdiv(old, q[4]))
            outcome = 2
    elif total < 3 * s[1]:
        rest = total - s[1]
        if rest <= 0 or tdiv(s[3] * 100, rest) < 25:
            price, target = 2 * q[2], 3
        elif tdiv(s[4] * 100, rest) < 40:
            price, target = 2 * q[1], 4
        elif tdiv(s[0] * 100, rest) > 14:
            price, target = 2 * q[3], 2
        else:
            price, target = 2 * q[0], 0
        if price < m:
            m, n = m - price, n - price
            s[target if fix else 3] += 2
            outcome = 1
    return "%d %d %s %d %d" % (outcome, cost, " ".join("%d" % v for v in s), m, n)


def strat(c, e, seed, fix):
    f, g, h, l = (c ^ 1) & 0xFF, (2 - c) & 0xFF, (c ^ 3) & 0xFF, (4 - c) & 0xFF
    t1 = [0, 0, 0, f, f, 1, g, g, h, l]
    t2 = [1, g, 2, h, h, 3, l, l, l, l]
    t3 = [0, f, f, g, g, g, g, h, h, l]
    rng = Rng(seed)
    s = l
    if e in (2, 3, 4):
        if fix:
            table = t3 if e == 3 else t1 if e == 4 else t2
        else:
            table = t2
            for _ in range({2: 0, 3: 1, 4: 2}[e]):
                rng.next()
        s = table[rng.next() % 10]
    out = [s]
    if e == 4:
        out.append(1 if s == 0 else s - 1)
    return "".join("%d " % v for v in out) + "%d" % rng.state


def rob(m, n, seed, fix):
    rng = Rng(seed)
    if n < 2:
        return "%d" % rng.state
    rest, out = list(range(m)), []
    for _ in range(tdiv(n, 2)):
        if not rest:
            if fix:
                break
            return "none %d" % rng.state
        r = rng.next()
        at = r % (len(rest) if len(rest) < 100 else 100)
        out.append(rest.pop(at))
    return "".join("%d " % v for v in out) + "%d" % rng.state


def centre(w, h, x, y, seed):
    rng = Rng(seed)
    r1, r2 = rng.next() % 100, rng.next() % 100

    def lim(v, top):
        v = i16(v)
        return 0 if v <= 0 else min(v, top)
    return "%d %d %d" % (lim(x + r1 - 50, 5 * w - 1), lim(y + r2 - 50, 5 * h - 1), rng.state)


ATTEMPTS = [[(15, 0), (12, 0), (4, 0), (6, 2000), (9, 0), (10, 0)],
            [(6, 2000), (4, 0), (15, 0), (12, 0), (9, 0), (10, 0)],
            [(6, 2000), (15, 0), (12, 0), (4, 0), (9, 0), (10, 0)],
            [(15, 0), (4, 0), (6, 2000), (12, 0), (9, 0), (10, 0)]]


def gain(level, limit, value, present):
    if limit <= value:
        return "none"
    row = ATTEMPTS[level % 4]
    out = [k for k, t in row if k not in present and t < limit]
    out += [k for k, t in row if k != 6 and t < limit]
    out.append(19)
    return "".join("%d " % k for k in out)


# ---- street work ----
def ring_walk(cx, cy, w, h):
    """Positions around (cx, cy) ring by ring while a side of the ring
    touches the w x h rectangle."""
    yield cx, cy
    r = 1
    while cy + r < h or cx + r < w or cy - r >= 0 or cx - r >= 0:
        for p in ((cx, cy + r), (cx, cy - r), (cx + r, cy), (cx - r, cy)):
            yield p
        for k in range(1, r):
            for p in ((cx + k, cy + r), (cx + k, cy - r), (cx - k, cy + r), (cx - k, cy - r),
                      (cx + r, cy + k), (cx + r, cy - k), (cx - r, cy + k), (cx - r, cy - k)):
                yield p
        for p in ((cx + r, cy + r), (cx + r, cy - r), (cx - r, cy + r), (cx - r, cy - r)):
            yield p
        r += 1


def ring(w, h, cx, cy, tiles):
    out = [p for p in ring_walk(cx, cy, w, h) if 0 <= p[0] < w and 0 <= p[1] < h and p in tiles]
    return "".join("%d %d " % p for p in out)


def elimit(budget):
    scaled = i32(((budget << 16) * 9) & 0xFFFFFFFF)
    return "%d" % i32(3 * (scaled >> 15))


def column_first(cells, w, h):
    for x in range(w):
        for y in range(h):
            if (x, y) in cells:
                return x, y
    return None


def put_cells(cells, w, h):
    return "".join("%d,%d " % (x, y) for x in range(w) for y in range(h) if (x, y) in cells) + "; "


def patrol(w, h, n, ga23, cells):
    src, out = set(cells), ""
    while src:
        group, left = set(), n
        first = column_first(src, w, h)
        cx, cy = w, h
        if first:
            src.discard(first)
            group.add(first)
            left -= 1
            cx, cy = first[0] + 1, first[1] + 1
        for x, y in ring_walk(cx, cy, w, h):
            if x < (0 if ga23 else 1) or y < 0 or x >= w or y >= h:
                continue
            if left < 1:
                break
            if (x, y) in src:
                left -= 1
                src.discard((x, y))
                group.add((x, y))
        if not group:
            break
        out += put_cells(group, w, h)
    return out


def robsort(seed, size, ga5, groups):
    rng = Rng(seed)
    items = list(range(len(groups)))

    def parts(elements, pivot):
        g = groups[pivot]
        return ([e for e in elements if groups[e] > g][::-1], [e for e in elements if groups[e] == g][::-1],
                [e for e in elements if groups[e] < g][::-1])

    def sub(part):
        i = rng.next() % len(part)
        pivot = part.pop(i)
        first, middle, last = parts(part, pivot)
        (first if len(first) < len(last) else last).insert(0, pivot)
        if len(first) >= 2:
            first = sub(first)
        if len(last) >= 2:
            last = sub(last)
        return first + middle + last

    if len(items) >= 2:
        first, middle, last = parts(items, items[rng.next() % len(items)])
        if len(first) >= 2:
            first = sub(first)
        if len(last) >= 2:
            last = sub(last)
        items = first + middle + last
    if not items:
        return "%d" % rng.state
    out = []
    if size >= 2:
        rest = list(items)
        for _ in range(size // 2):
            if not rest:
                if ga5:
                    break
                return "none %d" % rng.state
            out.append(rest.pop(rng.next() % min(len(rest), 100)))
    return "".join("%d " % v for v in out) + "%d" % rng.state


def cut(bw, bh, w, h, cx, cy, cost, cells):
    tiles, out, extra = set(cells), "", 0
    areas = 0
    while tiles and areas < 10:
        area, x, y = set(), cx, cy
        while True:
            found = next((p for p in ring_walk(x, y, w, h) if p in tiles), None)
            if found is None:
                break
            x, y = found
            area.add(found)
            if len(area) * cost > 12000:
                area.discard(found)
                break
            tiles.discard(found)
            if not tiles:
                break
        while len(area) * cost > 12000 and area:
            area.discard(column_first(area, w, h))
        if not area:
            extra = 2
            break
        out += put_cells(area, w, h)
        areas += 1
    return out + "left %d extra %d" % (len(tiles), extra)


# ---- cases ----
def cases(rnd):
    for _ in range(400):
        ranks = [rnd.randrange(6) for _ in range(rnd.randrange(30))]
        orders = [(rnd.randrange(3), rnd.randrange(-3, 4), rnd.randrange(30), rnd.randrange(6))
                  for _ in range(rnd.randrange(25))]
        fix = rnd.randrange(2)
        line = "group %d %d %s %d %s" % (fix, len(ranks), " ".join(map(str, ranks)), len(orders),
                                         " ".join("%d %d %d %d" % o for o in orders))
        yield line, group(orders, ranks, fix)
    for _ in range(600):
        needs = [(rnd.randrange(-1, 11), rnd.randrange(0, 5), rnd.randrange(1024)) for _ in range(rnd.randrange(7))]
        views = [(rnd.randrange(4) == 0, rnd.randrange(256), [rnd.randrange(100) for _ in range(10)])
                 for _ in range(rnd.randrange(16))]
        line = "alloc %d %s %d %s" % (len(needs), " ".join("%d %d %d" % n for n in needs), len(views),
                                      " ".join("%d %d %s" % (b, i, " ".join(map(str, s))) for b, i, s in views))
        yield line, alloc(needs, views)
    for _ in range(300):
        n, d, h = rnd.randrange(12), rnd.randrange(4), rnd.randrange(100)
        yield "kept %d %d %d" % (n, d, h), kept(n, d, h)
        hw = rnd.randrange(40)
        yield "wanted %d" % hw, wanted(hw)
        intel, s, mask = rnd.randrange(60), [rnd.randrange(40) for _ in range(10)], rnd.getrandbits(32)
        if rnd.randrange(2):
            mask &= rnd.getrandbits(32)
        yield "suits %d %s %d" % (intel, " ".join(map(str, s)), mask), suits(intel, s, mask)
    for _ in range(400):
        own, columns = rnd.randrange(4), 4 + rnd.randrange(5)
        mode, terr, nw = rnd.randrange(4), rnd.randrange(40), rnd.randrange(600000)
        pers = [rnd.randrange(12) if k == 0 else rnd.randrange(256) for k in range(7)]
        stance = [rnd.randrange(6) for _ in range(8)]
        pw = [rnd.randrange(1000) for _ in range(8)]
        host = [rnd.randrange(106, 256) for _ in range(8)]
        inputs = [(rnd.randrange(100), rnd.randrange(-1, 6), rnd.randrange(500000), rnd.randrange(50), rnd.randrange(4) != 0)
                  for _ in range(columns)]
        line = "power %d %d %d %d %d %s %s %s %s %d %s" % (
            own, columns, mode, terr, nw, " ".join(map(str, pers)), " ".join(map(str, stance)), " ".join(map(str, pw)),
            " ".join(map(str, host)), len(inputs), " ".join("%d %d %d %d %d" % i for i in inputs))
        yield line, power(own, columns, mode, terr, nw, pers, stance, pw, host, inputs)
    for _ in range(600):
        own, columns, fix, seed = rnd.randrange(8), 4 + rnd.randrange(5), rnd.randrange(2), rnd.getrandbits(32)
        pers = [rnd.randrange(256) for _ in range(7)]
        pers[6] = rnd.randrange(4)
        if rnd.randrange(3) == 0:
            pers[5] = rnd.randrange(8)
        h = [rnd.randrange(106, 256) for _ in range(8)]
        dh = [rnd.randrange(90, 256) for _ in range(8)]
        stance = [rnd.randrange(1, 5) for _ in range(8)]
        rows = [[rnd.randrange(7) for _ in range(8)] for _ in range(rnd.randrange(columns + 1))]
        line = "dip %d %d %d %d %s %s %s %s %d %s" % (
            own, columns, fix, seed, " ".join(map(str, pers)), " ".join(map(str, h)), " ".join(map(str, dh)),
            " ".join(map(str, stance)), len(rows), " ".join(" ".join(map(str, r)) for r in rows))
        yield line, dip(own, columns, fix, seed, pers, h, dh, stance, rows)
    for _ in range(300):
        so_far, fix = rnd.randrange(70000) & 0xFFFF, rnd.randrange(2)
        jobs = [(rnd.randrange(32), rnd.randrange(256)) for _ in range(rnd.randrange(12))]
        yield "man %d %d %d %s" % (so_far, fix, len(jobs), " ".join("%d %d" % j for j in jobs)), man(so_far, fix, jobs)
        n = rnd.randrange(9)
        own = rnd.randrange(-1, n) if n else -1
        stance = [rnd.randrange(5) for _ in range(n)]
        power_ = [rnd.randrange(5) for _ in range(n)]
        open_ = [rnd.randrange(3) for _ in range(n)]
        excl = [rnd.randrange(4) == 0 for _ in range(n)]
        line = "weak %d %d %d %s %s %s %s" % (own, fix, n, " ".join(map(str, stance)), " ".join(map(str, power_)),
                                              " ".join(map(str, open_)), " ".join("%d" % e for e in excl))
        yield line, weak(None if own < 0 else own, fix, stance, power_, open_, [1 if e else 0 for e in excl])
    for _ in range(500):
        s = [rnd.randrange(8) for _ in range(5)]
        want, m, n = rnd.randrange(30), rnd.randrange(-200, 9000), rnd.randrange(-5000, 20000)
        q = [rnd.randrange(1, 4000) for _ in range(5)]
        fix = rnd.randrange(2)
        line = "weap %s %d %d %d %s %d" % (" ".join(map(str, s)), want, m, n, " ".join(map(str, q)), fix)
        yield line, weap(s, want, m, n, q, fix)
    for _ in range(300):
        c, e, seed, fix = rnd.randrange(2), rnd.randrange(7), rnd.getrandbits(32), rnd.randrange(2)
        yield "strat %d %d %d %d" % (c, e, seed, fix), strat(c, e, seed, fix)
        m, n = rnd.randrange(130), rnd.randrange(-2, 40)
        yield "rob %d %d %d %d" % (m, n, seed, fix), rob(m, n, seed, fix)
        w, hh, x, y = rnd.randrange(1, 90), rnd.randrange(1, 70), rnd.randrange(-60, 460), rnd.randrange(-60, 360)
        yield "centre %d %d %d %d %d" % (w, hh, x, y, seed), centre(w, hh, x, y, seed)
        level, limit, value = rnd.randrange(8), rnd.randrange(-10, 4000), rnd.randrange(-10, 3000)
        present = sorted(rnd.sample(range(61), rnd.randrange(8)))
        yield ("gain %d %d %d %d %s" % (level, limit, value, len(present), " ".join(map(str, present))),
               gain(level, limit, value, set(present)))


def street_cases(rnd):
    for _ in range(200):
        w, h = rnd.randrange(1, 40), rnd.randrange(1, 40)
        tiles = sorted({(rnd.randrange(w), rnd.randrange(h)) for _ in range(rnd.randrange(w * h // 3 + 1))})
        cx, cy = rnd.randrange(-30, w + 30), rnd.randrange(-30, h + 30)
        yield ("ring %d %d %d %d %d %s" % (w, h, cx, cy, len(tiles), " ".join("%d %d" % t for t in tiles)),
               ring(w, h, cx, cy, set(tiles)))
    for b in list(range(0, 4000)) + [rnd.randrange(65536) for _ in range(2000)] + [65535]:
        yield "elimit %d" % b, elimit(b)
    for _ in range(300):
        w, h, n, ga23 = rnd.randrange(1, 41), rnd.randrange(1, 33), rnd.randrange(1, 12), rnd.randrange(2)
        cells = sorted({(rnd.randrange(w), rnd.randrange(h)) for _ in range(rnd.randrange(60))})
        yield ("patrol %d %d %d %d %d %s" % (w, h, n, ga23, len(cells), " ".join("%d %d" % c for c in cells)),
               patrol(w, h, n, ga23, cells))
    for _ in range(400):
        seed, size, ga5 = rnd.getrandbits(32), rnd.randrange(-1, 30), rnd.randrange(2)
        groups = [rnd.randrange(6) for _ in range(rnd.randrange(160 if rnd.randrange(4) == 0 else 12))]
        yield ("robsort %d %d %d %d %s" % (seed, size, ga5, len(groups), " ".join(map(str, groups))),
               robsort(seed, size, ga5, groups))
    for _ in range(200):
        w, h = rnd.randrange(1, 30), rnd.randrange(1, 30)
        cost = rnd.choice([0, 500, 1000, 3000, 6001, 12000, 12001])
        cells = sorted({(rnd.randrange(w), rnd.randrange(h)) for _ in range(rnd.randrange(150))})
        cx, cy = rnd.randrange(-3, w + 3), rnd.randrange(-3, h + 3)
        yield ("cut 1 1 %d %d %d %d %d %d %s" % (w, h, cx, cy, cost, len(cells), " ".join("%d %d" % c for c in cells)),
               cut(1, 1, w, h, cx, cy, cost, cells))


# ---- wages, business run, bribes, lawyer upkeep ----
def pay(allowance, paid, demanded):
    d = demanded - paid
    if d < allowance:
        return "%d %d" % (i32(allowance - d), demanded)
    return "%d %d" % (allowance, paid)


SKIM_TABLE = {0: ["none", "none", "let", "sack"], 1: ["none", "let", "sack", "kill"], 2: ["kill"] * 4}
SKIM_CODE = {"none": 0, "let": 1, "sack": 2, "kill": 3}


def skim(temper, kept, takings):
    p = i32(tdiv(i32(kept * 100), takings))
    band = 0 if p <= 10 else 1 if p <= 20 else 2 if p <= 30 else 3
    act = SKIM_TABLE[temper][band] if temper in SKIM_TABLE else "none"
    return "%d %d" % (p, SKIM_CODE[act])


def est(product, s3, s9):
    return "%d" % tdiv(i32(product * (s3 + s9)), 6300)


def bprice(slot, h, f, base, scale):
    a = 128 + (h - f) // 2 if slot <= 7 else 128
    return "%d" % i32(tdiv(i32(a * scale), 255) + base)


def in_territory(cells, w, h, x, y):
    if x < -4 or y < -4:
        return False
    bx, by = tdiv(x, 5), tdiv(y, 5)
    if bx >= w or by >= h:
        return False
    return (bx, by) in cells


def upkeep(cells, w, h, slot, watchers, bribed, assignment):
    inside = [p for p in watchers if in_territory(cells, w, h, p[0], p[1])]
    avg = sum(p[2] for p in inside) // len(inside) if inside else 0
    people = [list(p) for p in bribed]
    a = list(assignment)
    removed = []
    i = 0
    while i < len(a):
        x, y, host, marks = people[a[i]]
        if in_territory(cells, w, h, x, y) and (host < 129 or avg >= host):
            i += 1
            continue
        who = a[i]
        first = a.index(who)
        del a[first]
        removed.append(first)
        people[who][2] = 4 * host if host < 64 else 255
        if slot <= 3:
            people[who][3] = marks & ~(1 << slot)
        i = 0
    out = "".join("%d " % r for r in removed) + "; "
    out += "".join("%d " % p[2] for p in people) + "; "
    out += "".join("%d " % p[3] for p in people) + "; "
    return out + "".join("%d " % k for k in a)


def tiles_in_rect(cells, gw, gh, x0, y0, x1, y1):
    if gw <= 40 and gh <= 32:
        mw, mh = 200, 160
    else:
        mw, mh = 5 * gw, 5 * gh
    x0, y0 = max(x0, 0), max(y0, 0)
    x1, y1 = min(x1, mw - 1), min(y1, mh - 1)
    n = 0
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if (gw * x // mw, gh * y // mh) in cells:
                n += 1
    return n


def bchoice(level, cells, w, h, people):
    best, most = -1, 0
    for k, (x, y, kind, host) in enumerate(people):
        if host < 161 + 32 * level:
            continue
        r = 50 if kind == 35 else 25
        n = tiles_in_rect(cells, w, h, x - r, y - r, x + r, y + r)
        if n >= 1 and n > most:
            best, most = k, n
    return "%d" % best


def assets_cases(rnd):
    for _ in range(1500):
        allowance = rnd.choice([0, 1, 99, 100, 101, rnd.randrange(-2**31, 2**31), 2**31 - 1, -2**31])
        paid, demanded = rnd.randrange(-32768, 32768), rnd.randrange(-32768, 32768)
        if rnd.randrange(2):
            demanded = i16(paid + rnd.randrange(-120, 120))
        yield "pay %d %d %d" % (allowance, paid, demanded), pay(allowance, paid, demanded)
    for _ in range(1500):
        temper = rnd.randrange(5)
        takings = rnd.choice([200, -1, 1, rnd.randrange(1, 5000), rnd.randrange(-2**31, 2**31) or 7])
        kept = rnd.choice([rnd.randrange(0, 400), 536870912, rnd.randrange(-2**31, 2**31)])
        yield "skim %d %d %d" % (temper, kept, takings), skim(temper, kept, takings)
    for _ in range(1000):
        product = rnd.choice([rnd.randrange(-100000, 100000), rnd.randrange(-2**31, 2**31)])
        s3, s9 = rnd.randrange(256), rnd.randrange(256)
        yield "est %d %d %d" % (product, s3, s9), est(product, s3, s9)
        slot, h, f = rnd.randrange(10), rnd.randrange(256), rnd.randrange(256)
        base, scale = rnd.randrange(-5000, 50000), rnd.choice([rnd.randrange(0, 100000), rnd.randrange(-2**31, 2**31)])
        yield "bprice %d %d %d %d %d" % (slot, h, f, base, scale), bprice(slot, h, f, base, scale)
    for _ in range(800):
        w, h = rnd.randrange(1, 8), rnd.randrange(1, 8)
        cells = sorted({(rnd.randrange(w), rnd.randrange(h)) for _ in range(rnd.randrange(w * h + 1))})
        slot = rnd.randrange(8)
        pos = lambda: (rnd.randrange(-8, 5 * w + 5), rnd.randrange(-8, 5 * h + 5))
        watchers = [pos() + (rnd.randrange(256),) for _ in range(rnd.randrange(5))]
        bribed = [pos() + (rnd.choice([rnd.randrange(256), 128, 129, 63, 64]), rnd.randrange(1 << 24))
                  for _ in range(rnd.randrange(1, 6))]
        assignment = [rnd.randrange(len(bribed)) for _ in range(rnd.randrange(9))]
        line = "upkeep %d %d %d %s %d %d %s %d %s %d %s" % (
            w, h, len(cells), " ".join("%d %d" % c for c in cells), slot, len(watchers),
            " ".join("%d %d %d" % p for p in watchers), len(bribed), " ".join("%d %d %d %d" % p for p in bribed),
            len(assignment), " ".join(map(str, assignment)))
        yield line, upkeep(set(cells), w, h, slot, watchers, bribed, assignment)
    for _ in range(300):
        w, h = rnd.choice([(4, 4), (40, 32), (rnd.randrange(1, 41), rnd.randrange(1, 33)), (50, 40), (64, 40)])
        cells = sorted({(rnd.randrange(w), rnd.randrange(h)) for _ in range(rnd.randrange(12))})
        level = rnd.randrange(4)
        people = [(rnd.randrange(5 * max(w, 40)), rnd.randrange(5 * max(h, 32)), rnd.choice([24, 35]),
                   rnd.randrange(150, 256)) for _ in range(rnd.randrange(6))]
        line = "bchoice %d %d %d %d %s %d %s" % (level, w, h, len(cells), " ".join("%d %d" % c for c in cells),
                                                len(people), " ".join("%d %d %d %d" % p for p in people))
        yield line, bchoice(level, set(cells), w, h, people)


def main():
    tool = sys.argv[1]
    rnd = random.Random(80)
    all_cases = list(cases(rnd)) + list(street_cases(rnd)) + list(assets_cases(rnd))
    text = "".join(line + "\n" for line, _ in all_cases)
    out = subprocess.run([tool], input=text, capture_output=True, text=True, check=True).stdout.splitlines()
    if len(out) != len(all_cases):
        print("ai_check: %d answers for %d cases" % (len(out), len(all_cases)))
        return 1
    bad = 0
    for (line, want), got in zip(all_cases, out):
        if want.strip() != got.strip():
            bad += 1
            if bad <= 10:
                print("case: %s\n  model:   %s\n  program: %s" % (line, want.strip(), got.strip()))
    print("ai_check: %d cases, %d differences" % (len(all_cases), bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
