#!/usr/bin/env python3
"""A year of the computer gangs, read from what `week_report` prints of each
week (the planning lines, the orders each gang's lieutenants hold, each
gang's money by rule, its holdings and what changed), on the computer gangs'
synthetic cities and on new cities of seeds 1 to 5, 52 weeks each.

Every city: every computer gang plans jobs and makes lieutenants in every
week that it starts with more than five people, and every gang's money is
booked rule by rule (no "unbooked" line).

The computer cities (`ai-40x32`, `ai-80x64`): the business each computer
gang's boss runs takes about what the gang's people ask in wages, so every
computer gang has a legal income of 0 or more in most weeks (the
"income" lines) and ends the year with cash and most of its people. Over
the year computer gangs
give orders to buy premises (type 6) on each city, and on each a squad
carries one out (a computer gang gains a legal business; on one of them
it pays for it: premises in the same week, a debit of "purchases and
building", a business set up week by week while it is built, debits of
"setting up, weekly part"),
and they give orders to set up a business (type 9) on one of them at least
(on `ai-40x32` the set-up comes second to the buys once a gang's boss
brings in takings; a set-up or a purchase of premises that the set-up goal
orders carries its price, and on `ai-40x32` each one gained is paid for,
in its week or while it is built). A gang's home block holds a shop it does not run, so
it does not hold most of its blocks' businesses and buys beside them: on
one of the cities a computer gang gains a block. On `ai-40x32` each
computer gang also hires the lawyer among its candidates in the first
week, while the race for mayor stands open; from the next turn it joins
the race, but its four blocks' votes come to 0 % against a pool of at
least 500 votes that the two civic candidates share (51 % and 49 %), and
a gang at or below four fifths of the leader's share withdraws in the
same turn, so no gang stays in the race. On `ai-80x64`, a large city, standing for mayor
asks four times the blocks, which no computer gang holds, so none asks
for a lawyer. On each of them a computer gang's street recruiters sign
people up (candidates at a week's line after the first).

New cities: a computer gang starts with six people and recruits only by
signing people up in the street; every one signs up hoods, but with four hoods
or more hires none whose intelligence is below 32, as every hood of the
synthetic hood types is; it keeps its people over the year, none runs out
of cash, and one ends the year richer.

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
SEEDS = (1, 2, 3, 4, 5)
# The slots the computer plays: every slot but the first two on the
# computer cities, slots 1 to 3 on a new city.
HUMAN_GANGS = 2

PLAN = re.compile(r"ai plan slot (\d+): jobs (\d+), lieutenants (\d+),")
WEEK = re.compile(r"play-week (\d+): ")
HELD = re.compile(r"gang week (\d+) slot (\d+): people (\d+), legal (\d+), illegal (\d+), stores (\d+), "
                  r"kind-7 (\d+), blocks (\d+), lawyers (\d+), accountants (\d+), running (\d+)")
CANDIDATES = re.compile(r"gang week (\d+) slot (\d+): .*, candidates (\d+)$")
CASH = re.compile(r"money week (\d+) slot (\d+): cash (-?\d+) to (-?\d+), ")
INCOME = re.compile(r"income week (\d+) slot (\d+): legal (-?\d+), illegal (-?\d+)$")
RULE = re.compile(r"money week (\d+) slot (\d+) (credit|debit) (.*) (-?\d+)$")
EVENT = re.compile(r"event week (\d+) slot (\d+): (.*)")
ORDERS = re.compile(r"orders week (\d+) slot (\d+):(.*)")


class Year:
    """What a run printed, by week."""

    def __init__(self, text):
        self.plans = {}  # week: {slot: (jobs, lieutenants)}
        self.held = {}  # (week, slot): (people, legal, illegal, ..., running)
        self.candidates = {}  # (week, slot): the gang's recruit candidates at the week's line
        self.cash = {}  # (week, slot): cash at the week's line
        self.income = {}  # (week, slot): (legal, illegal) income of the week
        self.rules = {}  # (week, slot): {rule: amount}
        self.events = []  # (week, slot, text)
        self.orders = {}  # (week, slot): {order type: count}
        self.unbooked = []
        self.weeks = 0
        pending = {}
        for line in text.splitlines():
            if m := PLAN.match(line):
                pending[int(m[1])] = (int(m[2]), int(m[3]))
            elif m := WEEK.match(line):
                self.weeks = int(m[1])
                self.plans[self.weeks] = pending
                pending = {}
            elif m := HELD.match(line):
                self.held[(int(m[1]), int(m[2]))] = tuple(int(v) for v in m.groups()[2:])
                if c := CANDIDATES.match(line):
                    self.candidates[(int(c[1]), int(c[2]))] = int(c[3])
            elif m := INCOME.match(line):
                self.income[(int(m[1]), int(m[2]))] = (int(m[3]), int(m[4]))
            elif m := CASH.match(line):
                self.cash[(int(m[1]), int(m[2]))] = int(m[4])
            elif m := RULE.match(line):
                self.rules.setdefault((int(m[1]), int(m[2])), {})[m[4]] = int(m[5])
            elif m := EVENT.match(line):
                self.events.append((int(m[1]), int(m[2]), m[3]))
            elif m := ORDERS.match(line):
                self.orders[(int(m[1]), int(m[2]))] = {int(t): int(n) for t, n in
                                                       (o.split("x") for o in m[3].split())}
            if " unbooked " in line:
                self.unbooked.append(line)

    def signs_up(self, slot):
        """The gang holds candidates at a week's line after the first, when
        none are given by the city any more: people signed up in the street."""
        return any(n > 0 for (w, s), n in self.candidates.items() if s == slot and w > 1)

    def happened(self, slots, prefix):
        return [e for e in self.events if e[1] in slots and e[2].startswith(prefix)]

    def given(self, slots, order_type):
        return [k for k, by in self.orders.items() if k[1] in slots and by.get(order_type, 0) > 0]


def play(week_report, env, name, path):
    r = subprocess.run([week_report, path, "--weeks", str(WEEKS)], env=env, capture_output=True, text=True,
                       errors="replace", timeout=3000)
    check(r.returncode == 0, "%s: week_report ended with %d: %s" % (path, r.returncode, r.stderr[-400:]))
    if keep := os.environ.get("TOLVANE_E2E_REPORTS"):
        with open(os.path.join(keep, name.replace(" ", "-") + ".txt"), "w") as f:
            f.write(r.stdout)
    return Year(r.stdout)


# The computer cities on which the computer gangs hire their lawyer in the
# first week.
LAWYER_AT_ONCE = {"ai-40x32"}
# The computer cities on which each property the computer gangs gain on the
# third list is paid for: premises their set-up goal bought in the week they
# gain it, a business it set up in the weeks of its works.
PREMISES_BOUGHT = {"ai-40x32"}
# The longest works of a set-up, in weeks.
WORKS_WEEKS = 8


def paid_for(year, week, slot):
    """Whether what the gang gained in the week is paid: a purchase in that
    week, a set-up in the weeks of its works after it."""
    if year.rules.get((week, slot), {}).get("purchases and building", 0) < 0:
        return True
    return any(year.rules.get((w, slot), {}).get("setting up, weekly part", 0) < 0
               for w in range(week + 1, week + 1 + WORKS_WEEKS))


def planning(name, year, slots):
    check(year.weeks == WEEKS, "%s: %d weeks played, not %d" % (name, year.weeks, WEEKS))
    # Each week's line follows the planning for that week.
    for week in range(1, year.weeks + 1):
        for slot in slots:
            before = year.held.get((week - 1, slot))
            if before and before[0] <= 5:
                continue
            jobs, lts = year.plans.get(week, {}).get(slot, (0, 0))
            check(jobs > 0 and lts > 0, "%s: week %d: computer gang %d plans %d jobs, %d lieutenants" %
                  (name, week, slot, jobs, lts))
    check(not year.unbooked, "%s: money no rule booked: %s" % (name, year.unbooked[:3]))


def computer_city(name, year):
    slots = sorted({s for (_, s) in year.held if s >= HUMAN_GANGS})
    planning(name, year, slots)
    # The business its boss runs keeps each gang: a legal income of 0 or
    # more in most weeks, and at the year's end cash and most of its people.
    for slot in slots:
        weeks = [year.income[(w, slot)][0] for w in range(1, year.weeks + 1) if (w, slot) in year.income]
        earning = sum(1 for legal in weeks if legal >= 0)
        check(2 * earning > year.weeks, "%s: computer gang %d: a legal income of 0 or more in %d of %d weeks" %
              (name, slot, earning, year.weeks))
        start, end = year.held.get((1, slot)), year.held.get((year.weeks, slot))
        check(start and end and 4 * end[0] >= 3 * start[0], "%s: computer gang %d: people %s to %s" %
              (name, slot, start and start[0], end and end[0]))
        check(year.cash.get((year.weeks, slot), 0) > 0, "%s: computer gang %d runs out of cash" % (name, slot))
    for slot in slots if name in LAWYER_AT_ONCE else []:
        check(any(e[0] == 1 for e in year.happened({slot}, "hires lawyer")),
              "%s: computer gang %d hires no lawyer in the first week" % (name, slot))
    check(any(year.signs_up(s) for s in slots), "%s: no computer gang signs anybody up in the street" % name)
    check(year.given(set(slots), 6), "%s: no computer gang's lieutenant buys premises" % name)
    bought = year.happened(set(slots), "new legal business")
    check(bought, "%s: no computer gang's squad carries out a purchase: no new legal business" % name)
    paid = any(paid_for(year, w, s) for (w, s, _) in bought)
    if name in PREMISES_BOUGHT:
        premises = year.happened(set(slots), "new third-list property")
        check(premises, "%s: no computer gang buys premises" % name)
        for (w, s, e) in premises:
            check(paid_for(year, w, s),
                  "%s: week %d: computer gang %d pays nothing for its %s" % (name, w, s, e))
    return bool(year.given(set(slots), 9)), paid, bool(year.happened(set(slots), "gains territory"))


def new_city(name, year):
    slots = [1, 2, 3]
    planning(name, year, slots)
    first, last = 1, year.weeks
    for slot in slots:
        start, end = year.held.get((first, slot)), year.held.get((last, slot))
        check(start and end and end[0] >= start[0], "%s: computer gang %d: people %s to %s" %
              (name, slot, start and start[0], end and end[0]))
        check(year.cash.get((last, slot), 0) > 0, "%s: computer gang %d runs out of cash" % (name, slot))
        check(year.signs_up(slot), "%s: computer gang %d signs nobody up in the street" % (name, slot))
    check(any(year.cash.get((last, s), 0) > year.cash.get((first, s), 0) for s in slots),
          "%s: no computer gang ends the year richer" % name)


def main():
    tolvane, synth_city, week_report, install = (os.path.abspath(a) for a in sys.argv[1:5])
    jobs = int(os.environ.get("TOLVANE_E2E_JOBS", "4"))
    with tempfile.TemporaryDirectory() as tmp:
        env, cwd = run_env.isolated(tmp, install)
        cities = run_env.cities(synth_city, tmp)
        runs = [(c, cities[c], computer_city) for c in COMPUTER_CITIES]
        for seed in SEEDS:
            out = os.path.join(tmp, "new-%d.sav" % seed)
            r = subprocess.run([tolvane, "--new-city", str(seed), "--weeks", "0", "--save-out", out], cwd=cwd,
                               env=env, capture_output=True, text=True, timeout=600)
            check(r.returncode == 0 and os.path.exists(out), "new city %d: %s" % (seed, r.stderr[-400:]))
            runs.append(("new city %d" % seed, out, new_city))
        with ThreadPoolExecutor(max_workers=jobs) as pool:
            years = list(pool.map(lambda run: play(week_report, env, run[0], run[1]), runs))
        judged = [judge(name, year) for (name, _, judge), year in zip(runs, years)]
        check(any(j[0] for j in judged[:len(COMPUTER_CITIES)]),
              "no computer gang's lieutenant sets up a business on %s" % " or ".join(COMPUTER_CITIES))
        check(any(j[1] for j in judged[:len(COMPUTER_CITIES)]),
              "no computer gang pays for a legal business it buys on %s" % " or ".join(COMPUTER_CITIES))
        check(any(j[2] for j in judged[:len(COMPUTER_CITIES)]),
              "no computer gang gains territory on %s" % " or ".join(COMPUTER_CITIES))
    if failures:
        print("%d failures" % len(failures))
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
