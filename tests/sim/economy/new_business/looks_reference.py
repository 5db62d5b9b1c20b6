#!/usr/bin/env python3
"""A plain model of a new business's look and owner, step by step from the
rules, over the game's generator: the look assets and owner settings of
looks_test.cpp, one look (class 3, offset 0, two middle words, mode drawn)
then one owner (head flags 0x00010001) on one generator per seed. Prints one
line per seed for LooksAgreeWithAModel in looks_test.cpp: the look's words,
steps and colours, the owner's values, the draws made and the state left."""
import sys
from pathlib import Path

sys.path.insert(0, str(next(p for p in Path(__file__).resolve().parents if p.name == "tests") / "e2e"))
from lcg import Rng  # noqa: E402


LOOK_STARTS = [0, 0, 0, 1]
LOOKS = [([], 500), ([0, 1], 600)]  # (variant items, base word)
ITEMS = [([11, 12, 13], [21, 22], [31, 32, 33, 34]), ([41], [], [51, 52])]  # middle, extra, closing
COLOURS_1 = [0, 7, 8, 9]
COLOURS_2 = [0, 3]
FACE_GROUPS = [0, 0, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 2, 2, 2, 7, 7, 6, 6, 5, 5, 4, 4, 4, 3, 3, 1]
BODY_LISTS = [([g + 64, 1], [2]) for g in range(14)]  # men, women
RANGES = [4, 8, 2, 8]
SETTINGS = [10, 50, -30, 40, 0x1F0]
HEAD_FLAGS = 0x00010001
FACE_W, FACE_H = 4, 2


def look(rng, cls, offset, n, mode):
    if mode == 2:
        mode = rng.next() & 1
    number = offset + (LOOK_STARTS[cls] if cls < len(LOOK_STARTS) else 0)
    if number < 0 or number >= len(LOOKS):
        return None
    variants, base = LOOKS[number]
    c1 = COLOURS_1[rng.next() % (len(COLOURS_1) - 1) + 1]
    c2 = COLOURS_2[rng.next() % (len(COLOURS_2) - 1) + 1]
    if not variants:
        return [base], [0], number, c1, c2
    middle, extra, closing = ITEMS[variants[rng.next() % len(variants)]]
    words = [base] + [middle[rng.next() % len(middle)] for _ in range(n)]
    steps = [2 * i for i in range(n + 2)]
    if mode == 1 and extra:
        words.append(extra[rng.next() % len(extra)])
        other = ITEMS[variants[rng.next() % len(variants)]]
        words.append(other[2][rng.next() % len(other[2])])
        steps.append(2 * n + 3)
    else:
        words.append(closing[rng.next() % len(closing)])
    return words, steps, number, c1, c2


def face_pick(bits, rng):
    c, r = FACE_W, FACE_H
    column, row = rng.next() % c, rng.next() % r
    tries = 1
    while 0 <= column < FACE_W and 0 <= row < FACE_H:
        at = row * FACE_W + column
        if not bits[at]:
            bits[at] = True
            break
        column += 1
        if column >= c:
            column, row = 0, (row + 1) % r
        tries += 1
        if tries > c * r:
            for i in range(len(bits)):
                bits[i] = False
    return column, row


def body_draw(g, sex, rng):
    entries = BODY_LISTS[g][sex]
    t = entries[rng.next() % len(entries)] & 63
    u, v, w, z = (rng.next() % r for r in RANGES)
    return t | ((u << 6) & 0xC0) | ((v << 8) & 0x700) | ((w << 11) & 0x800) | ((z << 12) & 0x7000)


def owner(rng, counter):
    s0, s1, s2, s3, s4 = SETTINGS
    tick = rng.next() & 0xFF
    d = [rng.next() for _ in range(8)]  # d2 to d9
    hostility = [(s0 + d[2 * i] % s1) & 0xFF for i in range(4)]
    fear = [min(255, max(0, s2 + d[2 * i + 1] % s3 + hostility[i])) for i in range(4)]
    attitude = [(hostility[i] + (s4 & 0xFF) + (0 if HEAD_FLAGS >> (8 * i) & 1 else 20) - fear[i]) & 0xFF
                for i in range(4)]
    sex = 1 if rng.next() % 2 == 0 else 0
    g = FACE_GROUPS[rng.next() % 29]
    face, part = face_pick([False] * (FACE_W * FACE_H), rng)
    body = body_draw(g, sex, rng)
    return hostility, fear, attitude, counter, body, face, part, tick, 2 * g + sex


def braces(values):
    return "{" + ", ".join(str(v) for v in values) + "}"


def main():
    for seed in (1, 2, 3, 12345, 31337):
        rng = Rng(seed)
        words, steps, number, c1, c2 = look(rng, 3, 0, 2, 2)
        h, f, a, gid, body, face, part, tick, flags = owner(rng, 700)
        print("{%d, %s, %s, %d, %d, %d, %s, %s, %s, %d, %d, %d, %d, %d, %d, %d, %du}," % (
            seed, braces(words), braces(steps), number, c1, c2, braces(h), braces(f), braces(a), gid, body, face,
            part, tick, flags, rng.drawn, rng.state))


if __name__ == "__main__":
    main()
