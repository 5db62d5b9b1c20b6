#!/usr/bin/env python3
"""An independent model of the new city's junction rule, the lot layer's
cell numbering and its fence posts, compared with tools/lot_check.

  lot_layer_model.py LOT_CHECK

Junctions: the place code, junction index and junction kind of every tile
of cities of 40 x 32, 41 x 32 and 80 x 64 blocks with four or six tram
avenues each way. Cells: the map tile of every (block, cell) of plans 5
and 40 blocks wide, and back. Fences: the posts of areas from 1 x 1 to
6 x 5 blocks for several seeds, from the generator's draws. Prints the
differences and their count; exits 1 on any.
"""
import subprocess
import sys


def lcg(seed):
    s = seed & 0xFFFFFFFF
    while True:
        s = (s * 214013 + 2531011) & 0xFFFFFFFF
        yield (s >> 16) & 0x7FFF


# ---- junctions --------------------------------------------------------------

def place_and_cell(x, y, cols, rows):
    c, r, u, v = x // 5, y // 5, x % 5, y % 5
    a, b = c in cols, r in rows
    if not a and not b:
        if u == 0 and v == 0:
            return 8, c, r
        if u == 0:
            return 4, c, r + 1
        if v == 0:
            return 12, c + 1, r
        return 0, c + 1, r + 1
    if a and not b:
        if v > 0:
            return [0, 0, 0, 16, 4][u], c, r + 1
        return [12, 16, 8, 8, 8][u], c, r
    if b and not a:
        if u > 0:
            return [0, 16, 12, 12, 12][v], c + 1, r
        return [4, 4, 4, 16, 8][v], c, r
    if v == 0:
        return [0, 0, 0, 16, 4][u], c, r
    if u == 4:
        return [0, 4, 4, 16, 8][v], c, r
    if v == 4:
        return [12, 16, 8, 8][u], c, r
    if u > 0:
        return 16, c, r
    return [0, 16, 12, 12, 12][v], c, r


def junction(w, h, x, y, cols, rows):
    place, c1, r1 = place_and_cell(x, y, cols, rows)
    small = w <= 40 and h <= 32
    index = (c1 + r1 * (41 if small else w + 1)) & (0x7FF if small else 0x3FFF)
    return place, index


def kind(x, y, place, a, b, w5, h5):
    l = (place >> 2) & 7
    ix, iy = x < w5 - 1, y < h5 - 1
    if a and b:
        return 0
    if a:
        return {3: 2, 0: 1 if iy else 3}.get(l)
    if b:
        return {0: 4 if ix else 6, 1: 5}.get(l)
    if l == 0:
        return 7 if ix and iy else 11 if ix else 9 if iy else 14
    if l == 1:
        return 8 if iy else 15
    if l == 2:
        return 12
    if l == 3:
        return 10 if ix else 13
    return None


def check_junctions(tool, w, h, cols, rows, fail):
    args = [tool, "--junctions", str(w), str(h)] + [str(c) for c in cols] + ["--"] + [str(r) for r in rows]
    out = subprocess.run(args, capture_output=True, text=True, check=True).stdout.split("\n")
    w5, h5 = 5 * w, 5 * h
    i = 0
    for y in range(h5):
        for x in range(w5):
            place, index = junction(w, h, x, y, cols, rows)
            k = kind(x, y, place, x // 5 in cols, y // 5 in rows, w5, h5)
            want = "%d %d %d %d %s" % (x, y, place, index, "-" if k is None else k)
            if out[i] != want:
                fail("junctions %dx%d: got %r, want %r" % (w, h, out[i], want))
            i += 1


# ---- cells ------------------------------------------------------------------

def check_cells(tool, w, h, fail):
    out = subprocess.run([tool, "--cells", str(w), str(h)], capture_output=True, text=True, check=True).stdout.split("\n")
    i = 0
    for b in range(w * h):
        for c in range(25):
            # Cells go column by column: c = 5 * (x offset) + (y offset).
            x = 5 * (b % w) + c // 5
            y = 5 * (b // w) + c % 5
            back_b = (y // 5) * w + x // 5
            back_c = 5 * (x % 5) + y % 5
            want = "%d %d %d %d %d %d" % (b, c, x, y, back_b, back_c)
            if out[i] != want:
                fail("cells %d wide: got %r, want %r" % (w, out[i], want))
            i += 1


# ---- fences -----------------------------------------------------------------

def fence_posts(seed, bx, by, w, h):
    draws = lcg(seed)
    posts = []
    count = 0
    lines = [
        (True, 5 * by + 2, bx, w - 1, 3, 0x0301),
        (True, 5 * (by + h) - 3, bx, w - 1, 92, 0x0103),
        (False, 5 * bx + 2, by, h - 1, 3, 0x0002),
        (False, 5 * (bx + w) - 3, by, h - 1, 92, 0x0200),
    ]
    for along_x, fixed, first, segments, across, low in lines:
        for j in range(segments):
            t = next(draws) & 3
            count += 1
            if t == 0:
                continue
            m = 3 if t == 3 else 2
            step = 384 // m
            start = 5 * (first + j) + 3
            for k in range(m):
                f = step // 2 + k * step
                run = start + f // 96
                x, y = (run, fixed) if along_x else (fixed, run)
                if not (0 <= x < 200 and 0 <= y < 160):
                    continue
                dx, dy = (f % 96, across) if along_x else (across, f % 96)
                posts.append("%d %d %d %d %d" % (x, y, dx, dy, 0x80000000 | low))
    return sorted(posts), count


def check_fences(tool, seed, bx, by, w, h, fail):
    out = subprocess.run([tool, "--fences", str(seed), str(bx), str(by), str(w), str(h)], capture_output=True,
                         text=True, check=True).stdout.splitlines()
    got = sorted(out[:-1])
    want, count = fence_posts(seed, bx, by, w, h)
    if got != want:
        fail("fences seed %d area %d,%d %dx%d: got %s, want %s" % (seed, bx, by, w, h, got, want))
    if out[-1] != "draws %d" % count:
        fail("fences seed %d area %d,%d %dx%d: %s, want %d draws" % (seed, bx, by, w, h, out[-1], count))


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    tool = sys.argv[1]
    failures = []

    def fail(what):
        failures.append(what)
        if len(failures) <= 20:
            print(what)

    four = ([5, 14, 25, 34], [4, 11, 20, 27])
    six = ([3, 10, 20, 28, 35, 39], [2, 9, 15, 22, 27, 31])
    six_large = ([7, 20, 33, 46, 59, 72], [5, 16, 27, 38, 49, 60])
    for w, h, (cols, rows) in ((40, 32, four), (40, 32, six), (41, 32, four), (41, 32, six), (80, 64, four),
                               (80, 64, six_large)):
        check_junctions(tool, w, h, cols, rows, fail)
    for w, h in ((5, 4), (40, 32)):
        check_cells(tool, w, h, fail)
    for seed in (1, 2, 7, 99, 12345):
        for bx, by, w, h in ((0, 0, 1, 1), (2, 3, 3, 2), (10, 10, 6, 5), (0, 0, 2, 1), (35, 28, 5, 4)):
            check_fences(tool, seed, bx, by, w, h, fail)
    print("%d differences" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
