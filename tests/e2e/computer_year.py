#!/usr/bin/env python3
"""A year of the computer gangs, read from what `week_report` prints of each
week: the planning lines, each gang's holdings, money by rule and events, the
orders its people carried out and how each ended ("carried"), how far its
leaders went ("walked"), what it knows of the others ("intel") and its goal
tree ("tree"). The cities: the computer gangs' synthetic cities and new
cities of seeds 1 to 5 (40x32, four gangs) and 6 and 7 (80x64, eight gangs),
52 weeks each, or until the game ends.

A game ends before its year only as the rules end it for a player who gives
no orders: a rival's squad kills his boss, and the weekly turn counts his
gang out (ending 8) before a successor is chosen, a rival having carried
out an attack (a kill, an assault, a raid, a bomb, a torch or a smash-up)
that week or the week before; or his cash runs out (ending 9).

Every city: every gang's money is booked rule by rule (no "unbooked" line);
in every week, every computer gang still in play (more than one person)
has a leader who walked or drove.

New cities: every computer gang signs people up in the street and hires
them (it grows past the people it started with); on a city of four gangs
(the intelligence records cover gang slots 0 to 3 only), by week 4 each
knows people of its rivals and one of them where a rival is (the presence
blocks of its intelligence record), and by week 10, when the game lasts
that long, each knows where a rival is; over the game the computer gangs carry
out extortion or protection orders that bring money to their lieutenants,
gain blocks, explore, and carry out attacks.

The computer cities: their street recruiters sign people up, and their
squads carry orders out.

usage: computer_year.py TOLVANE SYNTH_CITY WEEK_REPORT INSTALL
TOLVANE_E2E_JOBS=N runs N cities at a time (4 by default); with
TOLVANE_E2E_REPORTS=FOLDER each city's report is kept there as NAME.txt.
"""
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

import run_env
from run_env import check, failures

WEEKS = 52
COMPUTER_CITIES = ("ai-40x32", "ai-80x64")
# (seed, size, gangs) of the new cities.
NEW_CITIES = ((1, "40x32", 4), (2, "40x32", 4), (3, "40x32", 4), (4, "40x32", 4), (5, "40x32", 4),
              (6, "80x64", 8), (7, "80x64", 8))
# The slots the player plays: the first two on the computer cities, the first
# on a new city.
HUMAN = {"computer": 2, "new": 1}
# By this week a computer gang knows people of its rivals, and one of them
# where a rival is; by the second each knows where a rival is.
PEOPLE_BY = 4
KNOWS_BY = 10
# Order types: collect protection, extort; the attacks.
TAKINGS_TYPES = {7, 18}
ATTACKS = {20, 21, 24, 25, 26, 27, 28}

PLAN = re.compile(r"ai plan slot (\d+): jobs (\d+), lieutenants (\d+),")
WEEK = re.compile(r"play-week (\d+): ")
HELD = re.compile(r"gang week (\d+) slot (\d+): people (\d+), legal (\d+), illegal (\d+), stores (\d+), "
                  r"kind-7 (\d+), blocks (\d+), lawyers (\d+), accountants (\d+), running (\d+)")
CASH = re.compile(r"money week (\d+) slot (\d+): cash (-?\d+) to (-?\d+), ")
CANDIDATES = re.compile(r"gang week (\d+) slot (\d+): .*, candidates (\d+)$")
EVENT = re.compile(r"event week (\d+) slot (\d+): (.*)")
CARRIED = re.compile(r"carried week (\d+) slot (\d+) type (\d+): started (\d+), done (\d+), failed (\d+),")
TAKINGS = re.compile(r"carried week (\d+) slot (\d+) type (\d+): takings (-?\d+) in")
WALKED = re.compile(r"walked week (\d+) slot (\d+):(.*)")
INTEL = re.compile(r"intel week (\d+) slot (\d+): (.*)")
KNOWN = re.compile(r"of (\d+) lots (\d+) buildings (\d+) owned (\d+) people (\d+) blocks (\d+);")
TREE = re.compile(r"tree week (\d+) slot (\d+): (.*)")
OVER = re.compile(r"Game over \(ending (\d+)\)")


class Year:
    """What a run printed, by week."""

    def __init__(self, text):
        self.held = {}  # (week, slot): (people, legal, illegal, ..., running)
        self.candidates = {}  # (week, slot): recruit candidates at the week's line
        self.events = []  # (week, slot, text)
        self.done = {}  # (week, slot): {order type: orders done}
        self.takings = {}  # (week, slot): the squads' takings of the week's protection and extortion
        self.walked = {}  # (week, slot): the tiles its leaders went, each
        self.knows = {}  # (week, slot): the presence blocks it knows of each rival
        self.known_people = {}  # (week, slot): the people it knows of each rival
        self.kinds = {}  # (week, slot): the kinds in its goal tree
        self.cash = {}  # (week, slot): cash at the week's line
        self.unbooked = []
        self.weeks = 0
        self.ending = None
        for line in text.splitlines():
            if m := WEEK.match(line):
                self.weeks = int(m[1])
            elif m := HELD.match(line):
                self.held[(int(m[1]), int(m[2]))] = tuple(int(v) for v in m.groups()[2:])
                if c := CANDIDATES.match(line):
                    self.candidates[(int(c[1]), int(c[2]))] = int(c[3])
            elif m := CASH.match(line):
                self.cash[(int(m[1]), int(m[2]))] = int(m[4])
            elif m := EVENT.match(line):
                self.events.append((int(m[1]), int(m[2]), m[3]))
            elif m := CARRIED.match(line):
                self.done.setdefault((int(m[1]), int(m[2])), {})[int(m[3])] = int(m[5])
            elif m := TAKINGS.match(line):
                if int(m[3]) in TAKINGS_TYPES:
                    key = (int(m[1]), int(m[2]))
                    self.takings[key] = self.takings.get(key, 0) + int(m[4])
            elif m := WALKED.match(line):
                self.walked[(int(m[1]), int(m[2]))] = [int(e.split(":")[1]) for e in m[3].split()]
            elif m := INTEL.match(line):
                known = list(KNOWN.finditer(m[3]))
                self.knows[(int(m[1]), int(m[2]))] = [int(k[6]) for k in known]
                self.known_people[(int(m[1]), int(m[2]))] = [int(k[5]) for k in known]
            elif m := TREE.match(line):
                self.kinds[(int(m[1]), int(m[2]))] = {int(k) for k in re.findall(r"\d+", m[3])}
            elif m := OVER.match(line):
                self.ending = int(m[1])
            if " unbooked " in line:
                self.unbooked.append(line)

    @property
    def gangs(self):
        return len({s for (_, s) in self.held})

    def people(self, week, slot):
        held = self.held.get((week, slot))
        return held[0] if held else 0

    def carried(self, slot, types, weeks=None):
        return sum(n for (w, s), by in self.done.items() if s == slot and (weeks is None or w in weeks)
                   for t, n in by.items() if t in types)


def play(week_report, env, name, path):
    r = subprocess.run([week_report, path, "--weeks", str(WEEKS)], env=env, capture_output=True, text=True,
                       errors="replace", timeout=3000)
    check(r.returncode == 0, "%s: week_report ended with %d: %s" % (path, r.returncode, r.stderr[-400:]))
    if keep := os.environ.get("TOLVANE_E2E_REPORTS"):
        with open(os.path.join(keep, name.replace(" ", "-") + ".txt"), "w") as f:
            f.write(r.stdout)
    return Year(r.stdout)


def every_city(name, year, humans):
    """The year's length, the books and the leaders' walks; the computer
    gangs' slots."""
    slots = sorted({s for (_, s) in year.held if s >= humans})
    if year.weeks < WEEKS:
        last = year.weeks
        check(year.ending in (8, 9), "%s: the game ended in week %d with ending %s" % (name, last, year.ending))
        if year.ending == 8:
            check(any(year.people(last, s) <= 1 for s in range(humans)),
                  "%s: week %d: the game ended with every human gang in play" % (name, last))
            check(any(year.carried(s, ATTACKS, {last - 1, last}) > 0 for s in slots),
                  "%s: the game ended in week %d without a rival's attack" % (name, last))
        if year.ending == 9:
            check(any(year.cash.get((last, s), 1) <= 0 for s in range(humans)),
                  "%s: week %d: the game ended for want of cash with every human gang in funds" % (name, last))
    check(not year.unbooked, "%s: money no rule booked: %s" % (name, year.unbooked[:3]))
    for week in range(1, year.weeks + 1):
        for slot in slots:
            if year.people(week, slot) <= 1:
                continue
            check(any(t > 0 for t in year.walked.get((week, slot), [])),
                  "%s: week %d: no leader of computer gang %d walked" % (name, week, slot))
    return slots


def new_city(name, year):
    slots = every_city(name, year, HUMAN["new"])
    first, last = 1, year.weeks
    for slot in slots:
        most = max(year.people(w, slot) for w in range(first, last + 1))
        check(most > year.people(first, slot), "%s: computer gang %d never grows past %d people" %
              (name, slot, year.people(first, slot)))
        # Intelligence records cover gang slots 0 to 3 only.
        if year.gangs != 4:
            continue
        by = min(PEOPLE_BY, last)
        check(any(k > 0 for k in year.known_people.get((by, slot), [])),
              "%s: week %d: computer gang %d knows nobody of its rivals" % (name, by, slot))
        by = KNOWS_BY
        if last >= by and year.people(by, slot) > 1:
            check(any(k > 0 for w in range(1, by + 1) for k in year.knows.get((w, slot), [])),
                  "%s: by week %d computer gang %d knows no rival's blocks" % (name, by, slot))
    if year.gangs == 4:
        by = min(PEOPLE_BY, last)
        check(any(k > 0 for s in slots for k in year.knows.get((by, s), [])),
              "%s: week %d: no computer gang knows a rival's blocks" % (name, by))
    check(any(year.takings.get((w, s), 0) > 0 for (w, s) in year.takings if s in slots),
          "%s: no computer gang's protection or extortion brings money" % name)
    check(any(year.held[(w, s)][5] > year.held[(first, s)][5] for (w, s) in year.held if s in slots),
          "%s: no computer gang gains a block" % name)
    check(any(year.carried(s, ATTACKS) > 0 for s in slots), "%s: no computer gang carries out an attack" % name)
    check(any(year.carried(s, {12}) > 0 for s in slots), "%s: no computer gang explores" % name)


def computer_city(name, year):
    slots = every_city(name, year, HUMAN["computer"])
    check(any(n > 0 for (w, s), n in year.candidates.items() if s in slots and w > 1),
          "%s: no computer gang signs anybody up in the street" % name)
    check(any(year.carried(s, set(range(32))) > 0 for s in slots), "%s: no computer gang's order is carried out" % name)


def main():
    tolvane, synth_city, week_report, install = (os.path.abspath(a) for a in sys.argv[1:5])
    jobs = int(os.environ.get("TOLVANE_E2E_JOBS", "4"))
    with tempfile.TemporaryDirectory() as tmp:
        env, cwd = run_env.isolated(tmp, install)
        cities = run_env.cities(synth_city, tmp)
        runs = [(c, cities[c], computer_city) for c in COMPUTER_CITIES]
        for seed, size, gangs in NEW_CITIES:
            out = os.path.join(tmp, "new-%d.sav" % seed)
            r = subprocess.run([tolvane, "--new-city", str(seed), "--city-size", size, "--gangs", str(gangs),
                                "--weeks", "0", "--save-out", out], cwd=cwd, env=env, capture_output=True, text=True,
                               timeout=600)
            check(r.returncode == 0 and os.path.exists(out), "new city %d: %s" % (seed, r.stderr[-400:]))
            runs.append(("new city %d %s" % (seed, size), out, new_city))
        with ThreadPoolExecutor(max_workers=jobs) as pool:
            years = list(pool.map(lambda run: play(week_report, env, run[0], run[1]), runs))
        for (name, _, judge), year in zip(runs, years):
            judge(name, year)
    if failures:
        print("%d failures" % len(failures))
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
