#!/usr/bin/env python3
"""The real executable in picture mode on the synthetic cities of
`synth_city`, headless, with the synthetic installation and fresh XDG
folders: floating windows answered by scripted clicks (`--click`).

Merger box, on the merger city (a pending offer of gang 3 to the player's
gang): each run ends the week once (`--week-box`, after which
`--merger-answer` answers the offer) and prints the hash of the game's
saved bytes after the scripted input (`--world-hash`). The Yes button's
click and `--merger-answer yes` give the same hash, the No button's and
`--merger-answer no` another one, and a run that answers nothing a third;
the box shows before a click on it and not after.

Message log, on the bare city with the two demonstration messages
(`--demo-msg`) in log 0 (`--log 0`): the player's log after the scripted
input (`--log-report`) has lost one of them when the log's delete button
is clicked, both after two clicks (the second deletes the message shown
next), and none after a click on the go-to button beside it.

Building window, on the full city's first building the player's gang
controls (`--building auto-controlled`): Sell in the command strip and Yes
in its question mark the building for sale (`--tile-report` shows its
flags) and leave its controller; a week later (`--weeks-after 1`) the week
has sold it, and the tile has neither controller nor owner. Sell then No,
and Sell twice, give the game of no click, where the controller stays.

usage: window_clicks.py TOLVANE SYNTH_CITY INSTALL
"""
import os
import re
import subprocess
import sys
import tempfile

import run_env
from run_env import check, failures

CITY = "merger-40x32"
# The box on the 800 x 600 frame, and points on its buttons' opaque pixels
# (the synthetic installation's button sprites 6 and 8).
BOX = "msgbox x=240 y=239 w=320 h=122 style=2 button_y=98 buttons=6:4,8:252"
YES, NO = "254,364", "554,364"
HASH = re.compile(r"world hash ([0-9a-f]{16})$")

LOG_CITY = "bare-40x32"
# The log window's delete and go-to buttons on the 800 x 600 frame (their
# tooltips are numbers 76 and 75).
DELETE, GO_TO = "730,217", "708,217"
LOG_LINE = re.compile(r"player's log (\d): (\d+) messages, serials ([0-9,]*)$")
# Name: the clicks, and how many of the two messages stay in list 0.
LOG_ROWS = {
    "no click": ([], 2),
    "delete": ([DELETE], 1),
    "delete twice": ([DELETE, DELETE], 0),
    "go to": ([GO_TO], 2),
}

BUILDING_CITY = "full-40x32"
OPENED = re.compile(r"building for tile (\d+),(\d+): frame / client (-?\d+), (-?\d+), (\d+)x(\d+),")
TILE = re.compile(r"tile \d+,\d+: controller (\S+), owner (\S+), building flags (0x[0-9a-f]{4})$")
FOR_SALE = 0x200
# Points on the window, from its frame's corner (x, y) and body width w: the
# strip's Sell slot, and the question's Yes and No sprites.
SELL_AT = lambda x, y, w: (x + 81, y + 25)
YES_AT = lambda x, y, w: (x + 17, y + 168)
NO_AT = lambda x, y, w: (x + w - 35, y + 165)
# Name: the clicks, the weeks played after them, and what the tile shows:
# "kept" the controller and no sale, "marked" the controller and the sale
# mark, "sold" no controller and no owner.
BUILDING_ROWS = {
    "no click, a week": ([], 1, "kept"),
    "sell yes": ([SELL_AT, YES_AT], 0, "marked"),
    "sell yes, a week": ([SELL_AT, YES_AT], 1, "sold"),
    "sell no, a week": ([SELL_AT, NO_AT], 1, "kept"),
    "sell twice, a week": ([SELL_AT, SELL_AT], 1, "kept"),
}

# Name: the arguments after the common ones, and the answer's group (runs
# of one group give one hash).
MERGER_ROWS = {
    "click yes": (["--click", YES], "yes"),
    "answer yes": (["--merger-answer", "yes"], "yes"),
    "click no": (["--click", NO], "no"),
    "answer no": (["--merger-answer", "no"], "no"),
    "unanswered": ([], "open"),
}


def building_runs(tolvane, cities, tmp, cwd, env):
    """The building window's Sell, answered Yes or No, then a week or not."""
    check(BUILDING_CITY in cities, "no %s in %s" % (BUILDING_CITY, sorted(cities)))
    if BUILDING_CITY not in cities:
        return

    def run(name, more):
        png = os.path.join(tmp, "building-" + name.replace(" ", "-").replace(",", "") + ".png")
        r = subprocess.run([tolvane, "--save", cities[BUILDING_CITY], "--png", png, "--mute", "--no-video",
                            "--building", "auto-controlled", "--world-hash"] + more, cwd=cwd, env=env,
                           capture_output=True, text=True, timeout=600)
        check(r.returncode == 0, "building, %s: status %d: %s" % (name, r.returncode, r.stderr.strip()[:400]))
        return r.stdout.splitlines()

    opened = [m for m in map(OPENED.match, run("opened", [])) if m]
    check(len(opened) == 1, "building: no window opened")
    if len(opened) != 1:
        return
    tx, ty, x, y, w, _ = (int(v) for v in opened[0].groups())
    report = ["--tile-report", "%d,%d" % (tx, ty)]
    results = {}
    for name, (points, weeks, want) in sorted(BUILDING_ROWS.items()):
        clicks = ";".join("%d,%d" % p(x, y, w) for p in points)
        more = report + ["--weeks-after", str(weeks)] + (["--click", clicks] if clicks else [])
        lines = run(name, more)
        tiles = [m.groups() for m in map(TILE.match, lines) if m]
        hashes = [m.group(1) for m in map(HASH.match, lines) if m]
        check(len(tiles) == 1 and len(hashes) == 1, "building, %s: readouts %r" % (name, lines[-6:]))
        if len(tiles) != 1 or len(hashes) != 1:
            continue
        controller, owner, flags = tiles[0]
        results[name] = (hashes[0], controller)
        sale = int(flags, 16) & FOR_SALE != 0
        got = ("sold" if controller == owner == "none" else "marked" if sale and controller != "none"
               else "kept" if not sale and controller != "none" else "tile %s" % (tiles[0],))
        check(got == want, "building, %s: the tile is %s, not %s" % (name, got, want))
    kept = {h for n, (h, _) in results.items() if BUILDING_ROWS[n][1] == 1 and BUILDING_ROWS[n][2] == "kept"}
    check(len(kept) == 1, "building: the runs that sell nothing differ: %s" % sorted(results.items()))
    controllers = {c for n, (_, c) in results.items() if BUILDING_ROWS[n][2] != "sold"}
    check(len(controllers) == 1, "building: the controller changed without a sale: %s" % sorted(controllers))


def main():
    tolvane, synth_city, install = (os.path.abspath(a) for a in sys.argv[1:4])
    with tempfile.TemporaryDirectory(prefix="tolvane-window-clicks-") as tmp:
        env, cwd = run_env.isolated(tmp, install)
        env["TVN_MSGBOX"] = "1"
        cities = run_env.cities(synth_city, tmp)
        check(CITY in cities and LOG_CITY in cities, "no %s or %s in %s" % (CITY, LOG_CITY, sorted(cities)))
        if CITY not in cities or LOG_CITY not in cities:
            return 1
        hashes = {}
        for name, (more, group) in sorted(MERGER_ROWS.items()):
            png = os.path.join(tmp, name.replace(" ", "-") + ".png")
            r = subprocess.run([tolvane, "--save", cities[CITY], "--png", png, "--mute", "--no-video", "--week-box",
                                "--world-hash"] + more, cwd=cwd, env=env, capture_output=True, text=True, timeout=600)
            check(r.returncode == 0, "%s: status %d: %s" % (name, r.returncode, r.stderr.strip()[:400]))
            lines = r.stdout.splitlines()
            found = [m.group(1) for m in map(HASH.match, lines) if m]
            check(len(found) == 1, "%s: world hash lines %r" % (name, found))
            if found:
                hashes.setdefault(group, set()).add((name, found[0]))
            # The box's frames: drawn on every frame while it is open; a click
            # on a button closes it before the picture's frame.
            boxes = lines.count(BOX)
            want = 0 if name.startswith("answer") else 1
            check(boxes == want, "%s: the question box drawn %d times, not %d" % (name, boxes, want))
        by_group = {g: {h for _, h in v} for g, v in hashes.items()}
        for group, got in sorted(by_group.items()):
            check(len(got) == 1, "%s: the runs differ: %s" % (group, sorted(hashes[group])))
        values = [next(iter(v)) for v in by_group.values() if len(v) == 1]
        check(len(values) == len(set(values)) == 3, "the answers do not give three games: %s" % by_group)

        lists = {}
        for name, (clicks, left) in sorted(LOG_ROWS.items()):
            png = os.path.join(tmp, "log-" + name.replace(" ", "-") + ".png")
            more = ["--click", ";".join(clicks)] if clicks else []
            r = subprocess.run([tolvane, "--save", cities[LOG_CITY], "--png", png, "--mute", "--no-video", "--demo-msg",
                                "--log", "0", "--log-report"] + more, cwd=cwd, env=env, capture_output=True, text=True,
                               timeout=600)
            check(r.returncode == 0, "log, %s: status %d: %s" % (name, r.returncode, r.stderr.strip()[:400]))
            found = {int(m.group(1)): [int(v) for v in m.group(3).split(",") if v]
                     for m in map(LOG_LINE.match, r.stdout.splitlines()) if m}
            check(sorted(found) == [0, 1, 2, 3], "log, %s: report lines %r" % (name, r.stdout[-400:]))
            lists[name] = found.get(0, [])
            check(len(lists[name]) == left, "log, %s: list 0 holds %s, not %d messages" % (name, lists[name], left))
            check(all(not found.get(c) for c in (1, 2, 3)), "log, %s: other lists %s" % (name, found))
        kept = set(lists.get("no click", []))
        check(set(lists.get("delete", [])) < kept and set(lists.get("go to", [])) == kept,
              "log: the serials %s" % lists)

        building_runs(tolvane, cities, tmp, cwd, env)
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("window clicks: %d runs as the tables say" % (len(MERGER_ROWS) + len(LOG_ROWS) + len(BUILDING_ROWS) + 1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
