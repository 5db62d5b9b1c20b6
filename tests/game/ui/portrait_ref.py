#!/usr/bin/env python3
"""Replays the clothes draws of portraits with the C run-time generator.

Each line of the cases file: seed, the clothes chosen, the two slot choices
and the main seed left, as the program composed them. The generator steps
state = state * 214013 + 2531011 (mod 2**32) and gives (state >> 16) & 0x7FFF;
a choice out of n takes the value as it is when below n, else modulo n.
"""
import sys


def draw(state):
    state = (state * 214013 + 2531011) & 0xFFFFFFFF
    return state, (state >> 16) & 0x7FFF


def pick(value, n):
    return value if value < n else value % n


def replay(seed, clothes=3, slots=(5, 3)):
    s, v = draw(seed)
    out = [pick(v, clothes)]
    for n in slots:
        s, v = draw(s)
        out.append(pick(v, n))
    return out, s


def main():
    s, got = 1, []
    for _ in range(3):
        s, v = draw(s)
        got.append(v)
    if got != [41, 18467, 6334]:
        print("generator: seed 1 gives", got)
        return 1
    bad = 0
    n = 0
    with open(sys.argv[1]) as f:
        for line in f:
            seed, c, m0, m1, end = (int(x) for x in line.split())
            want, s = replay(seed)
            n += 1
            if want != [c, m0, m1] or s != end:
                bad += 1
                if bad < 5:
                    print("seed", seed, "program", [c, m0, m1], end, "reference", want, s)
    if bad:
        print(bad, "of", n, "differ")
        return 1
    print("ok", n)
    return 0


if __name__ == "__main__":
    sys.exit(main())
