#!/usr/bin/env python3
"""The own draws of a new city's officials written out by hand with a
generator of its own, from the generator state their common start (civilian
part, face, body) leaves. Prints the columns, then the generator state and
the number of draws taken.

usage: admin_reference.py policeman STATE C44 C45 C18 C19
       admin_reference.py mayor STATE C56 C57 C30 C31 C83 FLAGS OPPONENTS
       admin_reference.py person18 STATE FLAGS OPPONENTS
"""
import sys
from pathlib import Path

sys.path.insert(0, str(next(p for p in Path(__file__).resolve().parents if p.name == "tests") / "e2e"))
from lcg import Rng  # noqa: E402


def clamp(v):
    return max(0, min(255, v))


def computer(flags, i):
    return (flags >> (8 * i)) & 1


def policeman(rng, c44, c45, c18, c19):
    for _ in range(3):  # combat values
        rng.next()
    hostility, fear = [], []
    for _ in range(4):
        a, b = rng.next(), rng.next()
        hostility.append((c45 + a % c44) & 255)
        fear.append((c19 + b % c18) & 255)
    return hostility + fear


def mayor(rng, c56, c57, c30, c31, c83, flags, opponents):
    hb = c57 + rng.next() % c56
    fb = c31 + rng.next() % c30
    hostility, fear, attitude = [], [], []
    for i in range(4):
        h, f = rng.next(), rng.next()
        raw = clamp(hb + (h & 63) - 32)
        fe = clamp(fb + (f & 63) - 32)
        v = raw
        if not computer(flags, i):
            if opponents == 0:
                v = max(raw - 64, 0)
            elif opponents == 2:
                v = min(raw + 64, 255)
        hostility.append(v)
        fear.append(fe)
        attitude.append((raw + c83 - fe) & 255)
    return hostility + fear + attitude


def person18(rng, flags, opponents):
    hostility, fear, attitude = [], [], []
    for i in range(4):
        if computer(flags, i):
            hb, fb = 118, 86
        else:
            hb, fb = {0: (70, 100), 2: (180, 40)}.get(opponents, (120, 86))
        h, f = rng.next(), rng.next()
        hostility.append((hb + (h & 31)) & 255)
        fear.append((fb + (f & 63)) & 255)
        attitude.append((hostility[-1] - fear[-1] + 220) & 255)
    return hostility + fear + attitude


def main():
    kind, state, *rest = sys.argv[1:]
    rng = Rng(int(state))
    values = {"policeman": policeman, "mayor": mayor, "person18": person18}[kind](rng, *map(int, rest))
    print(" ".join(str(v) for v in values + [rng.state, rng.drawn]))


if __name__ == "__main__":
    main()
