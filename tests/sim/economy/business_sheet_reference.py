#!/usr/bin/env python3
"""The business sheet's sort as Python's stable sorted, on a table drawn by
the game's generator from seed 59: 24 rows in (x, y) order, each with income,
illegal income, protection, wages, costs and a status tag drawn small so
that keys tie. Prints, per column and direction, the x values in sorted
order; business_sheet_test.cpp holds the output."""
import sys
from pathlib import Path

sys.path.insert(0, str(next(p for p in Path(__file__).resolve().parents if p.name == "tests") / "e2e"))
from lcg import Rng  # noqa: E402


TAGS = [0, 1, 2, 3, 4, 5, 6, 8, 9]
RANK = {2: 0, 6: 1, 0: 2, 1: 2, 3: 3, 4: 4, 5: 5, 8: 6, 9: 7}


def table():
    rng = Rng(59)
    rows = []
    for x in range(24):
        income, illegal, protection, wages, costs = (rng.next() % 5 * 10 for _ in range(5))
        tag = TAGS[rng.next() % len(TAGS)]
        rows.append(dict(x=x, y=x % 3, income=income, illegal=illegal, protection=protection, wages=wages,
                         costs=costs, tag=tag))
    return rows


def key(row, column):
    profit = row["income"] + row["illegal"] + row["protection"] - row["costs"] - row["wages"]
    return [row["x"] * 1000 + row["y"], row["income"], row["illegal"], row["protection"], row["wages"],
            row["costs"], profit, RANK[row["tag"]]][column]


def main():
    rows = table()
    for column in range(8):
        for reversed_ in (False, True):
            ascending = (column in (0, 7)) != reversed_
            order = sorted(rows, key=lambda r: key(r, column), reverse=not ascending)
            print("{%d, %s, {%s}}," % (column, "true" if reversed_ else "false",
                                      ", ".join(str(r["x"]) for r in order)))


if __name__ == "__main__":
    main()
