#!/usr/bin/env python3
"""The street plan's four steps over the real lot layer through
tools/city_plan.

  city_plan_runs.py CITY_PLAN

Twenty seeds at 40 x 32 and at 80 x 64 and a few seeds of large cities
between them (48 x 48, 60 x 50), each run twice: both runs print the same
text and write the same picture of the tile map, the text has its spec
line, both grids of the plan's size and the generator's state, no block is
left unassigned (kind 58), every cell has a ground kind or a building part,
and the tile map has its junctions.

At 41 x 32 the central block between the middle avenues is at most 8 x 6
blocks: six core sites three apart on its edge and four inner buildings
three from them do not fit, so every seed ends with a layout error naming
the building that found no room, the same one on both runs.

Exits 1 on any failure.
"""
import re
import os
import subprocess
import sys
import tempfile


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    tool = sys.argv[1]
    failures = 0

    def fail(what):
        nonlocal failures
        failures += 1
        print(what)

    folder = tempfile.mkdtemp()
    pictures = [os.path.join(folder, "first.png"), os.path.join(folder, "second.png")]
    runs = [(seed, w, h) for w, h in ((40, 32), (80, 64)) for seed in range(20)]
    runs += [(seed, 48, 48) for seed in (4, 9, 16, 18)]
    runs += [(seed, 60, 50) for seed in (1, 2, 4, 5)]
    no_room = re.compile(r"^city_plan: Layout\((step 8: no room for core site [1-5]"
                         r"|step 9: no block for inner building [0-3])\)$")
    for seed in range(1, 9):
        args = [tool, str(seed), "41", "32"]
        first = subprocess.run(args, capture_output=True, text=True)
        second = subprocess.run(args, capture_output=True, text=True)
        where = "seed %d 41x32" % seed
        if first.returncode != 1 or first.stdout or not no_room.match(first.stderr.strip()):
            fail("%s: not the layout error of the central block: status %d: %s"
                 % (where, first.returncode, first.stderr.strip()))
        elif (second.returncode, second.stderr) != (first.returncode, first.stderr):
            fail("%s: two runs differ" % where)
    for seed, w, h in runs:
        args = [tool, str(seed), str(w), str(h), "--picture"]
        first = subprocess.run(args + [pictures[0]], capture_output=True, text=True)
        second = subprocess.run(args + [pictures[1]], capture_output=True, text=True)
        where = "seed %d %dx%d" % (seed, w, h)
        if first.returncode != 0:
            fail("%s: status %d: %s" % (where, first.returncode, first.stderr.strip()))
            continue
        if first.stdout != second.stdout:
            fail("%s: two runs differ" % where)
        with open(pictures[0], "rb") as a, open(pictures[1], "rb") as b:
            if a.read() != b.read():
                fail("%s: two pictures differ" % where)
        lines = first.stdout.splitlines()
        if not lines or not lines[0].startswith("spec "):
            fail("%s: no spec line" % where)
            continue
        try:
            k = lines.index("kinds")
            l = lines.index("looks")
        except ValueError:
            fail("%s: no grids" % where)
            continue
        kinds = [row.split() for row in lines[k + 1:l]]
        looks = [row.split() for row in lines[l + 1:l + 1 + h]]
        if len(kinds) != h or any(len(r) != w for r in kinds) or len(looks) != h or any(len(r) != w for r in looks):
            fail("%s: grids not %d x %d" % (where, w, h))
            continue
        empty = sum(v == "58" for row in kinds for v in row)
        if empty:
            fail("%s: %d blocks left unassigned" % (where, empty))
        if "unassigned 0" not in lines or not lines[-1].startswith("state "):
            fail("%s: no count or state line" % where)
        if "cells without kind or part 0" not in lines:
            fail("%s: cells without a ground kind or a building part" % where)
        junctions = [l for l in lines if l.startswith("junctions ")]
        if not junctions or junctions[0].split()[1] == "0":
            fail("%s: no junctions" % where)
    for p in pictures:
        if os.path.exists(p):
            os.remove(p)
    os.rmdir(folder)
    print("%d failures" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
