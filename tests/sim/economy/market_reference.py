#!/usr/bin/env python3
"""The market value of an illegal business kind and the income part of the
computer gangs' profit estimate, computed from the saved bytes of each
kind's record and the economy's tables, as the rules describe them.

Input (one file): for each economy a line "economy W H K" (city size in
blocks, market count), a line with the market table's values, lines "row
v..." of the income table, then fifteen lines "kind b..." with the saved
bytes of the illegal records of a four-gang game. Output: per kind the
market value, then the income products for district bytes 0, 13, 26, ...
"""
import os
import sys

GANGS = 4


def u16(b, at):
    return b[at] | b[at + 1] << 8


def wrap32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v


def market_index(position, step, count, width, height):
    m = position // 64
    area = width * height
    if (width > 40 or height > 32) and area >= 2560 and os.environ.get("QZ_FL2") != "0":
        m //= area // 1280
    j = min(count - 1, m) + count * step
    return j if j >= 1 else 0


def main():
    lines = open(sys.argv[1]).read().splitlines()
    i = 0
    out = []
    while i < len(lines):
        _, width, height, count = lines[i].split()
        width, height, count = int(width), int(height), int(count)
        table = [int(v) for v in lines[i + 1].split()]
        i += 2
        income = []
        while lines[i].startswith("row"):
            income.append([int(v) for v in lines[i].split()[1:]])
            i += 1
        for _ in range(15):
            rec = [int(v) for v in lines[i].split()[1:]]
            i += 1
            column, step = rec[0], rec[1]
            position = u16(rec, 15 + 2 * 2 * GANGS + 2)
            j = market_index(position, step, count, width, height)
            entry = table[j] if j < len(table) else 0
            value = entry if count > 0 else 0
            row = [str(value)]
            for d in range(0, 256, 13):
                g = d // 16
                inc = income[g][column] if g < len(income) and column < len(income[g]) else 0
                row.append(str(wrap32(inc * entry)))
            out.append(" ".join(row))
    print("\n".join(out))


if __name__ == "__main__":
    main()
