#!/usr/bin/env python3
"""Replays the goods ledger's worked cases with a model of its own and
compares the final stocks and ledger counters with what goods_replay
printed; recomputes the goods sale income from its price bands.

usage: goods_replay.py GOODS_REPLAY
"""
import subprocess
import sys


def up(n):
    return (n + 99) // 100


def tdiv(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def storage(s8, s17, speakeasies, store):
    """Liquor storage: a scaled speakeasy pass, then the store pass.
    speakeasies: liquor units of each (size 10 crates); store: liquor units
    of the one store (size 10 crates), or None."""
    stock = list(speakeasies)
    a, b = s8, s17
    u = a + b
    spaces = [10 - up(x) for x in stock]
    demand = sum(spaces)
    out = {}
    if u == 0 or not stock or demand == 0:
        return stock, store, a, b
    scaled = u < demand
    counter = demand % u if scaled else 0
    supply = u
    carried = 0

    def charge(c):
        nonlocal a, b, supply
        paid = c
        if a == 0:
            b -= c
        elif c > a:
            b -= c - a
            paid = c - a
            a = 0
        else:
            a -= c
        supply -= c
        return paid

    for i, space in enumerate(spaces):
        want = space
        if scaled and want != 0:
            want = tdiv(want * u, demand)
            if counter > 0:
                want += 1
                counter -= 1
        carried = want
        if carried != 0:
            stock[i] += 100 * carried
            paid = charge(carried)
            carried = 0 if scaled else paid
    if supply != 0 and store is not None:
        want = 10 - up(store)
        if want != 0:
            store += 100 * want
            charge(want)
    return stock, store, a, b


def recalc(source, speakeasies):
    """One liquor source (type 8) and speakeasies (size 10 crates each)."""
    s0 = up(source)
    rooms = [10 - up(x) for x in speakeasies]
    s2 = sum(rooms)
    stock = list(speakeasies)
    loads = []
    shipped = 0
    supply, demand = s0, s2
    if supply and demand:
        scaled = supply < demand
        counter = demand % supply if scaled else 0
        wants = []
        for r in rooms:
            w = r
            if scaled and r:
                w = tdiv(r * supply, demand)
                if counter > 0:
                    w += 1
                    counter -= 1
            wants.append(w)
        offer = source // 100
        for i, w in enumerate(wants):
            if offer == 0:
                break
            n = min(w, offer)
            if n <= 0:
                continue
            loads.append(n)
            offer -= n
            source -= 100 * n
            shipped += 100 * n
            s2 -= n
            s0 -= n
    return [source] + stock, shipped, s0, s2, loads


def band(q):
    for limit, f in ((701, 90), (1501, 85), (2301, 80), (3101, 75), (3901, 70), (4701, 65), (5501, 60)):
        if q < limit:
            return f
    return 50


def income(q0, q1, q2):
    return band(q0) * tdiv(q0, 100) + band(q1) * tdiv(q1, 50) + band(q2) * tdiv(q2, 10)


def fields(line):
    parts = line.split()
    return {k: v for k, v in (p.split("=", 1) for p in parts if "=" in p)}


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    lines = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout.splitlines()
    got = {" ".join(l.split()[:2]): l for l in lines}
    failures = []

    def expect(name, want):
        have = fields(got.get(name, ""))
        for k, v in want.items():
            if have.get(k) != str(v):
                failures.append(f"{name}: {k} is {have.get(k)}, the model says {v}")

    for name, (s8, s17, sp, st) in {"a": (5, 0, [600, 400], 0), "b": (2, 10, [0], 500), "c": (2, 5, [0], 700),
                                    "d": (3, 0, [], 0)}.items():
        stock, store, a, b = storage(s8, s17, sp, st)
        want = {f"t{i}": v for i, v in enumerate(stock)}
        if sp:
            want["t10"] = store
        want.update({"s8": a, "s17": b})
        expect("storage " + name, want)

    for name, (src, sp) in {"a": (250, [0]), "b": (500, [600, 400]), "c": (300, [600, 600])}.items():
        stock, shipped, s0, s2, loads = recalc(src, sp)
        want = {f"t{i}": v for i, v in enumerate(stock)}
        want.update({"shipped": shipped, "s0": s0, "s2": s2, "loads": "".join(f"{n}," for n in loads)})
        expect("recalc " + name, want)

    for l in lines:
        if l.startswith("income "):
            q = [int(x) for x in l.split()[1:4]]
            have = int(l.split("=")[1])
            if have != income(*q):
                failures.append(f"{l}: the bands give {income(*q)}")

    for f in failures:
        print(f)
    print(f"goods replay: {len(lines)} lines, {len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
