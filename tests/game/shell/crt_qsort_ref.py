#!/usr/bin/env python3
"""A second transcription of the old C run-time's quicksort, written from its
steps: each input line is "key ..." for one array (keys are small integers,
compared three-way); the program prints the resulting order of the original
positions, one line per array, and compares it with the line that follows
each array in the file ("= i j k ..."). Prints "ok N" or the first mismatch.
"""
import sys


def crt_sort(keys):
    a = list(range(len(keys)))

    def cmp(i, j):
        x, y = keys[a[i]], keys[a[j]]
        return (x > y) - (x < y)

    def swap(i, j):
        a[i], a[j] = a[j], a[i]

    n = len(a)
    if n < 2:
        return a
    stack = []
    lo, hi = 0, n - 1
    while True:
        size = hi - lo + 1
        if size <= 8:
            while hi > lo:
                m = lo
                for p in range(lo + 1, hi + 1):
                    if cmp(p, m) > 0:
                        m = p
                swap(m, hi)
                hi -= 1
        else:
            swap(lo + size // 2, lo)
            loguy, higuy = lo, hi + 1
            while True:
                loguy += 1
                while loguy <= hi and cmp(loguy, lo) <= 0:
                    loguy += 1
                higuy -= 1
                while higuy > lo and cmp(higuy, lo) >= 0:
                    higuy -= 1
                if higuy < loguy:
                    break
                swap(loguy, higuy)
            swap(lo, higuy)
            if higuy - 1 - lo >= hi - loguy:
                if lo + 1 < higuy:
                    stack.append((lo, higuy - 1))
                if loguy < hi:
                    lo = loguy
                    continue
            else:
                if loguy < hi:
                    stack.append((loguy, hi))
                if lo + 1 < higuy:
                    hi = higuy - 1
                    continue
        if not stack:
            return a
        lo, hi = stack.pop()


def main():
    lines = open(sys.argv[1]).read().split("\n")
    count = 0
    for i in range(0, len(lines) - 1, 2):
        if not lines[i]:
            continue
        keys = [int(k) for k in lines[i].split()]
        want = lines[i + 1].split()[1:]
        got = [str(x) for x in crt_sort(keys)]
        if got != want:
            print("array %d: keys %s\n  ours   %s\n  theirs %s" % (i // 2, lines[i], " ".join(got), " ".join(want)))
            return 1
        count += 1
    print("ok %d" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main())
