#!/usr/bin/env python3
"""A year of an active player on new cities, and how the computer gangs
answer him, read from the game's own reports.

Each week the player loads the game as the last week left it and, through
the organiser as a player does, hires the people his recruiter signed up,
arms his lieutenant, and gives him a week's orders from a four-week round:
recruiting in the street, extorting (which takes blocks), raiding, killing,
torching or assaulting what the card offers nearest, and every week a
guard of the place nearest the lieutenant, the tile beside the boss's in
the headquarters. The orders are saved, and
`week_report --weeks 1 --play-out` plays the week and writes the game the
next week starts from. A city is played for WEEKS weeks or until the game
ends, which is reported with its week and ending.

Per city, from week_report's lines and the player's reports: the computer
gangs' goal trees hold growth goals and attack goals (or they carry out
attacks); every computer gang in play signs people up and hires them (its
people grow); a computer gang sets up or buys a business; the player loses
men in a fight (a rival's attack, or the rivals at a place his squad
enters), a week whose reports hold a death or an arrest; a computer gang's
blocks change; and the first weeks' cash differs from an idle player's
game of the same city, for the player and for a computer gang.

usage: active_year.py TOLVANE WEEK_REPORT INSTALL SIZE SEEDS
SIZE 40x32 (four gangs) or 80x64 (eight); SEEDS "1-5" or "1,3". Cities run
side by side, TOLVANE_E2E_JOBS at a time (4 by default); with
TOLVANE_E2E_REPORTS=FOLDER each city's lines are kept there.
"""
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

import computer_year
import player_orders as po
import run_env
from run_env import check, failures

WEEKS = 52
GANGS = {"40x32": 4, "80x64": 8}
# The weeks of the idle player's game compared with the active one's.
IDLE_WEEKS = 4
# Goal kinds: growth (money, a legal business bought, an illegal one set
# up, more blocks, extortion, recruits) and attacks (make them weak, attack
# an enemy, the attacks on robbers, businesses, protection and accounts, the
# hit on a boss).
GROWTH_GOALS = {1, 3, 6, 14, 15, 30}
ATTACK_GOALS = {23, 26, 54, 55, 56, 57, 58, 60}
# A game over before this week may end before a computer gang's first
# business (below).
EARLY_END = 10
# The week's round of orders for the first lieutenant; the guard comes last,
# so that the shorter orders find their time first.
ROUND = [["street recruit", "extort", "guard"], ["raid", "kill", "guard"], ["street recruit", "torch", "guard"],
         ["assault", "extort", "guard"]]

REPORT = re.compile(r"report \d+: (\w+), kind (\d+), ")
ROSTER_MEN = re.compile(r"roster lieutenant #\d+ .*?(?:hoods|squad)(.*)$")
MESSAGE = re.compile(r"order message: (.*)$")
# week_report's lines of its one week, numbered 1 there.
RELATIVE = re.compile(r"^(play-week|(?:money|income|gang|event|carried|walked|intel|tree|orders) week) 1\b")


def week_script(week):
    """The player's steps at the start of `week`: what the last week left
    (the gangs, the reports, his men), the hires, the pistols, the orders."""
    lines = ["print gangs", "print reports", "print roster"]
    if week > 1:
        lines += po.HIRE + po.HIRE
    lines += ["organiser lieutenants", po.FIRST_LT] + po.ARM
    for kind in ROUND[(week - 1) % len(ROUND)]:
        _, cat, row, target = po.KINDS[kind]
        lines += po.order_steps(cat, row, target)
    lines += ["print roster", "save given"]
    return "\n".join(lines) + "\n"


def men(lines):
    """The game ids of the player's lieutenants and their men in a roster print."""
    ids = set()
    for l in lines:
        if m := ROSTER_MEN.match(l):
            ids.update(re.findall(r"#(\d+)", l.split(" weapons ")[0]) + re.findall(r"#(\d+)", m[1]))
    return ids


class City:
    """One city's active year: week_report's lines renumbered by week, and
    per week the player's report tabs, his men before and after the orders,
    and the orders' messages."""

    def __init__(self, name):
        self.name = name
        self.lines = []
        self.tabs = {}  # week: [(tab, kind)] of the reports the week left
        self.men_at_start = {}  # week: the player's men as the week's orders begin
        self.men_given = {}  # week: ... once they are given (after the hires)
        self.messages = {}  # week: the orders' messages
        self.error = None

    def year(self):
        return computer_year.Year("\n".join(self.lines))


def run(cmd, env, cwd, timeout=900):
    return subprocess.run(cmd, env=env, cwd=cwd, capture_output=True, text=True, errors="replace", timeout=timeout)


def play_city(tolvane, week_report, install, tmp, size, seed):
    name = "%s-%d" % (size, seed)
    city = City(name)
    folder = os.path.join(tmp, name)
    env, cwd = run_env.isolated(folder, install)
    start = os.path.join(folder, "week1.sav")
    r = run([tolvane, "--new-city", str(seed), "--city-size", size, "--gangs", str(GANGS[size]), "--weeks", "0",
             "--save-out", start, "--mute"], env, cwd)
    if r.returncode != 0:
        city.error = "the new city: " + r.stderr.strip()[-400:]
        return city, None
    idle = run([week_report, start, "--weeks", str(IDLE_WEEKS)], env, cwd)
    idle_year = computer_year.Year(idle.stdout) if idle.returncode == 0 else None
    script = os.path.join(folder, "orders.txt")
    given = os.path.join(cwd, "Saved Games", "given")
    over = False
    for week in range(1, WEEKS + 2):
        here = os.path.join(folder, "week%d.sav" % week)
        # After the last week, or once the game is over, only what it left.
        with open(script, "w") as f:
            f.write(week_script(week) if week <= WEEKS and not over else "print gangs\nprint reports\nprint roster\n")
        r = run([tolvane, "--save", here, "--png", os.path.join(folder, "end.png"), "--script", script, "--mute",
                 "--no-video"], env, cwd)
        if r.returncode != 0:
            city.error = "week %d's orders: %s" % (week, r.stderr.strip()[-400:])
            break
        out = r.stdout.splitlines()
        if week > 1:
            city.tabs[week - 1] = [(m[1], int(m[2])) for l in out if (m := REPORT.match(l))]
        rosters = [i for i, l in enumerate(out) if l.startswith("roster: ")]
        city.men_at_start[week] = men(out[rosters[0]:rosters[1] if len(rosters) > 1 else None])
        if week > WEEKS or over:
            break
        city.men_given[week] = men(out[rosters[-1]:])
        city.messages[week] = [m[1] for l in out if (m := MESSAGE.match(l)) and m[1] != "-"]
        os.remove(here)
        r = run([week_report, given, "--weeks", "1", "--play-out", os.path.join(folder, "week%d.sav" % (week + 1))],
                env, cwd)
        if r.returncode != 0:
            city.error = "week %d: week_report ended with %d: %s" % (week, r.returncode, r.stderr.strip()[-400:])
            break
        city.lines += [RELATIVE.sub(lambda m: "%s %d" % (m[1], week), l) for l in r.stdout.splitlines()]
        over = computer_year.OVER.search(r.stdout) is not None
    if keep := os.environ.get("TOLVANE_E2E_REPORTS"):
        with open(os.path.join(keep, name + ".txt"), "w") as f:
            f.write("\n".join(city.lines) + "\n")
    return city, idle_year


def computer_slots(year):
    return sorted({s for (_, s) in year.held if s >= computer_year.HUMAN["new"]})


def judge(city, idle):
    """The checks of one city; gives its summary line."""
    name = city.name
    check(city.error is None, "%s: %s" % (name, city.error))
    year = city.year()
    check(year.weeks > 0, "%s: no week played" % name)
    if year.weeks == 0:
        return "%s: no week played" % name
    slots = computer_slots(year)
    last = year.weeks
    check(year.weeks == WEEKS or year.ending is not None, "%s: stopped in week %d without an ending" % (name, last))
    check(not year.unbooked, "%s: money no rule booked: %s" % (name, year.unbooked[:3]))
    # The goal trees.
    kinds = set().union(*(k for (w, s), k in year.kinds.items() if s in slots)) if year.kinds else set()
    attacks = {s: year.carried(s, computer_year.ATTACKS) for s in slots}
    check(kinds & GROWTH_GOALS, "%s: no growth goal in the computer gangs' trees: %s" % (name, sorted(kinds)))
    check(kinds & ATTACK_GOALS or any(attacks.values()),
          "%s: no attack goal in the trees and no attack carried out: %s" % (name, sorted(kinds)))
    # Recruits: every computer gang in play past its first weeks grows.
    grew = {}
    for s in slots:
        first = year.people(1, s)
        grew[s] = max(year.people(w, s) for w in range(1, last + 1)) - first
        if year.people(min(last, 4), s) > 1:
            check(grew[s] > 0, "%s: computer gang %d never grows past %d people" % (name, s, first))
    # Businesses set up or bought.
    business = [(w, s, e) for w, s, e in year.events if s in slots and e.startswith(("new legal", "new illegal",
                                                                                      "new store"))]
    bought = sum(year.carried(s, {6}) for s in slots)
    # A game that ends in its first weeks may end before any: gain money
    # (goal kind 1) tries extortion and robbery before an illegal business
    # in most of its strategy rows, the set-up (kind 6) needs a place the gang
    # holds or one next to its blocks, and asks for more blocks (kind 14)
    # first when there is none; a legal business is bought under the assets
    # goal's money goals in the same way (kind 3).
    trees = [l.split(": ", 1)[1] for l in city.lines if (m := computer_year.TREE.match(l)) and int(m[2]) in slots]
    waiting = all(t[m.start():].startswith("6[14") for t in trees for m in re.finditer(r"(?<!\d)6(?!\d)", t))
    early = year.ending is not None and last < EARLY_END and waiting and not any(
        re.search(r"(?<!\d)3(?!\d)", t) for t in trees)
    check(business or bought or early, "%s: no computer gang sets up or buys a business" % name)
    # Blocks.
    block_changes = [(w, s) for (w, s), h in year.held.items()
                     if s in slots and w > 1 and h[5] != year.held.get((w - 1, s), h)[5]]
    check(block_changes, "%s: no computer gang's blocks change" % name)
    # The player's men lost in a week (dead or held), and that week's reports.
    lost = {}
    for w in sorted(city.men_given):
        if w + 1 in city.men_at_start:
            gone = city.men_given[w] - city.men_at_start[w + 1]
            if gone:
                lost[w] = (len(gone), sorted({t for t, k in city.tabs.get(w, []) if t in ("Deaths", "Prisoners")}))
    # A week the player lost men with a death or an arrest in its reports (his
    # boss's death among them): to a computer gang's attack, or to the rivals
    # standing at a place his squad entered, whom the entry fight sets against
    # it.
    fights = [w for w, (_, tabs) in lost.items() if tabs]
    check(fights, "%s: the player loses no man in a fight: lost %s" % (name, lost))
    # The idle player's game of the same city.
    differs = None
    if idle is not None:
        weeks = range(1, min(IDLE_WEEKS, last, idle.weeks) + 1)
        differs = sorted({s for w in weeks for s in range(year.gangs) if (w, s) in year.cash and
                          year.cash[(w, s)] != idle.cash.get((w, s))})
        check(0 in differs and any(s in slots for s in differs),
              "%s: the first %d weeks' cash is an idle player's, but for slots %s" % (name, len(weeks), differs))
    else:
        check(False, "%s: the idle player's game did not play" % name)
    given = sum(m in po.GIVEN for ms in city.messages.values() for m in ms)
    refused = sum(m not in po.GIVEN for ms in city.messages.values() for m in ms)
    player = [year.held.get((w, 0)) for w in (1, last)]
    return ("%s: %d weeks%s; computer gangs: goals %s, attacks carried %s, people grew %s, businesses %d new "
            "(%d bought), block changes %d; the player: orders given %d, refused %d, men lost by week %s, fights in "
            "weeks %s, people "
            "%s to %s, blocks %s to %s, cash %s to %s; cash differs from the idle game for slots %s" %
            (name, last, ", ending %d" % year.ending if year.ending is not None else "",
             sorted(kinds & (GROWTH_GOALS | ATTACK_GOALS)), attacks, grew, len(business), bought, len(block_changes),
             given, refused, lost, fights, player[0][0] if player[0] else "-", player[1][0] if player[1] else "-",
             player[0][5] if player[0] else "-", player[1][5] if player[1] else "-", year.cash.get((1, 0)),
             year.cash.get((last, 0)), differs))


def seeds_of(text):
    out = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        out += list(range(int(a), int(b or a) + 1))
    return out


def main():
    tolvane, week_report, install = (os.path.abspath(a) for a in sys.argv[1:4])
    size, seeds = sys.argv[4], seeds_of(sys.argv[5])
    jobs = int(os.environ.get("TOLVANE_E2E_JOBS", "4"))
    with tempfile.TemporaryDirectory(prefix="tolvane-active-year-") as tmp:
        with ThreadPoolExecutor(jobs) as pool:
            played = list(pool.map(lambda s: play_city(tolvane, week_report, install, tmp, size, s), seeds))
    for city, idle in played:
        print(judge(city, idle), flush=True)
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
