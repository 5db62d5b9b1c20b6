#!/usr/bin/env python3
"""The player's orders on new cities, given by play scripts through the
organiser as a player gives them, and followed for two weeks.

For each new city of CITIES a first script reads which verbs of the order
categories the first lieutenant is offered. Then each offered kind is given
to him on the job card at the start of the first week (its target picked on
the map, on the map's rooftop form or from the clipboard's first row, which is
tried too when the map offers no cell; Priority set, so that the squad
reports its start and end; a question box answered with Enter), a few short
ones together in a run, the others alone, and two weeks are played at the
top speed. Each order must be given ("Order
given.") and listed by `week_report --plans` in the save made then, or
refused with one of the plan store's texts, or find no target on the card;
a given order must start within the two weeks ("I'm about to start ..." in
the message log) and then be carried out or end for a reason of the game's:
its completion message, a result in the week's report list, a death for a
kill, a go-to's squad waiting at its place; or its failure message or a
report code of failure. Its effect is checked where it has one: a bribe
paid in the gang's books as offered on the card, a raid's takings booked, a
business more for the gang after an extortion. An extortion is followed the
next week by a collection of protection, offered when a business pays.

The books are `week_report --weeks 1` from the save made once the orders
were given, whose cash at the week's end must be what the game itself shows
(its print gangs). Runs go in parallel (TOLVANE_E2E_JOBS, 4 by default).

usage: player_orders.py TOLVANE WEEK_REPORT INSTALL
"""
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

import run_env
from run_env import check, failures

# (seed, size, gangs): both sizes with four and eight gangs.
CITIES = [(2, "40x32", 4), (5, "40x32", 8), (3, "80x64", 4), (6, "80x64", 8)]

# The organiser's fixed places (800 x 600): the first lieutenant's tab, the
# reports panel's orders mode, the four categories, the verb rows, the card's
# Priority and Give buttons, the clipboard, the recruit page's way back, the
# resources page's pistol for the lieutenant, the news page's street button
# and its box's yes.
FIRST_LT = "click 32,77"
ORDERS = "click 188,365"
CATEGORIES = ["click 144,387", "click 309,387", "click 144,407", "click 309,407"]
PRIORITY = "click 106,265"
GIVE = "click 123,292"
MAP = ["pick-near"]
ROOF = ["keys 32", "pick-near"]
LIST = ["click 32,475", "click 202,394"]
BACK = ["click 735,67"]
ARM = ["click 32,439", "click 685,316", "click 685,316"]
START_WEEK = ["organiser news", "click 670,561", "click 336,334"]
# The recruit page's hood candidates, the first one and his hire into the
# first lieutenant's team, then the way back.
HIRE = ["organiser recruit", "click 605,67", "click 420,86", "click 712,419", "click 735,67"]
# The clock's faster key four times: the top speed, at which a week is 2400
# ticks; all but the last few are played before its messages are read.
FAST = "keys 107,107,107,107"
WEEK_TICKS = 2395


def verb_click(row):
    return "click 228,%d" % (430 + 18 * row)


# name: (crime type, category, verb row, target steps); the verbs as the
# categories list them (business, squad, pressure, violence).
KINDS = {
    "buy": (6, 0, 0, ROOF),
    "own": (2, 0, 2, MAP),
    "donate": (8, 0, 6, LIST),
    "guard": (1, 1, 0, MAP),
    "patrol": (14, 1, 1, MAP),
    "explore": (12, 1, 2, MAP),
    "street recruit": (15, 1, 3, BACK + MAP),
    "recruit a candidate": (15, 1, 3, BACK + LIST),
    "go to": (0, 1, 4, ROOF),
    "bribe": (17, 2, 0, MAP),
    "intimidate": (19, 2, 1, MAP),
    "extort": (18, 2, 2, MAP),
    "raid": (21, 2, 3, ROOF),
    "kidnap": (20, 2, 4, LIST),
    "smash up": (27, 3, 0, ROOF),
    "assault": (24, 3, 1, ROOF),
    "torch": (28, 3, 2, ROOF),
    "bomb": (25, 3, 3, ROOF),
    "kill": (26, 3, 4, LIST),
    "ambush": (23, 3, 5, MAP),
}
# The orders of one run, given in turn to the first lieutenant, of distinct
# crime types (a kill without a firearm becomes an assault, so the two go in
# separate runs). Orders that keep their squad out for the week (guarding,
# patrols, chases) run alone. An order its run has no room for (refused for
# want of time or men, or not started in the two weeks) is given again alone.
GROUPS = [["bribe", "extort", "smash up", "explore"], ["intimidate", "raid", "torch", "donate"],
          ["assault", "bomb", "street recruit", "buy"], ["kill"], ["guard"], ["patrol"], ["ambush"], ["own"],
          ["go to"], ["kidnap"], ["recruit a candidate"]]
COLLECT = (7, 0, 3, MAP)

REFUSALS = {"Not enough time this week.", "Not enough men.", "The preferred person is not in the squad.",
            "No bombs left.", "The gang cannot pay for that.", "Not enough weapons.", "The lieutenant cannot do that."}
GIVEN = {"Order given.", "Order given again."}
# Report codes that end an order for a reason of the game's (failed, not
# done by the week's end, dead, held, refused businesses).
ENDED_CODES = {0, 2, 4, 5, 7, 8, 11}

REPORT = re.compile(r"report \d+: (\w+), kind (\d+), (?:code (-?\d+), job (\d+) )?(.*)$")
LOG = re.compile(r"player's log \d message \d+ kind (\d+) type (\d+): ")
GANG0 = re.compile(r"gang 0 #\d+ cash (-?\d+) income legal (-?\d+) illegal (-?\d+) other (-?\d+) people (\d+) "
                   r"properties (\d+)")


def order_steps(cat, row, target):
    # A fresh organiser each time, so that no category is open already.
    return (["organiser lieutenants", FIRST_LT, ORDERS, CATEGORIES[cat], verb_click(row)] + target +
            [PRIORITY, "print order", GIVE, "print boxes", "keys 13", "print order"])


def week_steps(n):
    return START_WEEK + [FAST, "ticks %d" % WEEK_TICKS, "print log", "turn", "print reports", "print gangs",
                         "print roster", "save played%d" % n]


def script_for(kinds, targets=None):
    """The orders of `kinds` given at the start of the first week, each week
    begun from the news page and played at the top speed; an extortion is
    followed by a collection of protection in the second."""
    lines = ["print gangs"]
    if "kill" in kinds:
        lines += ["organiser lieutenants", FIRST_LT] + ARM
    for kind in kinds:
        _, cat, row, target = KINDS[kind]
        lines += order_steps(cat, row, (targets or {}).get(kind, target))
    lines += ["save given"] + week_steps(1)
    if "extort" in kinds:
        _, cat, row, target = COLLECT
        lines += order_steps(cat, row, target)
    lines += week_steps(2)
    return "\n".join(lines) + "\n"


DISCOVERY = "\n".join(["organiser lieutenants", FIRST_LT, ORDERS] +
                      [s for c in CATEGORIES for s in (c, "print buttons")]) + "\n"


class Run:
    """One play of the program on a city with a script, in a folder of its own."""

    def __init__(self, tolvane, install, tmp, name, city, script):
        self.dir = os.path.join(tmp, name)
        os.makedirs(self.dir)
        self.env, self.cwd = run_env.isolated(self.dir, install)
        path = os.path.join(self.dir, "s.txt")
        with open(path, "w") as f:
            f.write(script)
        r = subprocess.run([tolvane, "--save", city, "--png", os.path.join(self.dir, "end.png"), "--script", path,
                            "--mute", "--no-video"], cwd=self.cwd, env=self.env, capture_output=True, text=True,
                           timeout=1200)
        self.status, self.out, self.err = r.returncode, r.stdout.splitlines(), r.stderr.strip()

    def save(self, name):
        return os.path.join(self.cwd, "Saved Games", name)


def offered(lines):
    """The verb rows of each category the discovery script's buttons show."""
    out, cat = {}, -1
    for l in lines:
        if l.startswith("buttons: "):
            cat += 1
            out[cat] = set()
        m = re.match(r"button \d+,\d+ \d+x\d+ Rep\(4, (\d+)\)$", l)
        if m and cat >= 0:
            out[cat].add(int(m.group(1)))
    return out


def weeks_of(run):
    """Per week played after the order: its log's (kind, type), its report
    entries (tab, kind, code, job, text) of the player's gang and the gang's
    line."""
    weeks, cur = [], None
    for l in run.out:
        if l.startswith("player's log 0:"):
            cur = {"log": [], "reports": [], "gang": None}
            weeks.append(cur)
        if cur is None:
            continue
        m = LOG.match(l)
        if m:
            cur["log"].append((int(m.group(1)), int(m.group(2))))
        m = REPORT.match(l)
        if m and not l.endswith("(other gangs)"):
            code = int(m.group(3)) if m.group(3) is not None else None
            job = int(m.group(4)) if m.group(4) is not None else None
            cur["reports"].append((m.group(1), int(m.group(2)), code, job, m.group(5)))
        m = GANG0.match(l)
        if m and cur["gang"] is None:
            cur["gang"] = [int(v) for v in m.groups()]
    return weeks


def order_lines(run, nth):
    """The card's lines of the nth order given (before and after giving)."""
    blocks, cur = [], None
    for l in run.out:
        if l.startswith("order card: "):
            cur = [l]
            blocks.append(cur)
        elif cur is not None and l.startswith("order "):
            cur.append(l)
        else:
            cur = None
    return blocks[2 * nth:2 * nth + 2]


def plans(week_report, env, save):
    r = subprocess.run([week_report, save, "--plans"], env=env, capture_output=True, text=True, timeout=600)
    return [l.split() for l in r.stdout.splitlines() if l.startswith("plan 0 ")]


def books(week_report, env, save):
    """The first week's money, carried and walked lines of the player's gang,
    played again from the save."""
    r = subprocess.run([week_report, save, "--weeks", "1"], env=env, capture_output=True, text=True, timeout=1200)
    return [l for l in r.stdout.splitlines() if " slot 0" in l]


def members(week_report, env, save):
    """The game ids of every gang's lieutenants, squad members and pool."""
    r = subprocess.run([week_report, save, "--roster"], env=env, capture_output=True, text=True, timeout=600)
    ids = set()
    for l in r.stdout.splitlines():
        t = l.replace("[", " ").replace("]", " ").split()
        if l.startswith("lieutenant "):
            ids.add(t[2])
            ids.update(t[t.index("squad") + 1:] if "squad" in t else [])
        elif l.startswith("pool "):
            ids.update(t[2:])
    return ids - {"-"}


def carried(lines, week, crime):
    """The replay's count of orders of a type the gang's people took in a week."""
    for l in lines:
        m = re.match(r"carried week %d slot 0 type %d: started (\d+), done (\d+)" % (week, crime), l)
        if m:
            return int(m.group(1)) + int(m.group(2))
    return 0


def follow(label, run, nth, crime, weeks, replay, as_type=None):
    """Checks the nth order of a run: given, or refused with the plan store's
    text, or left without a target the card could offer; a given order
    started within the two weeks and carried out or ended for a reason of the
    game's. Gives "not offered", "no target", "refused", "not started",
    "carried" or "ended", and the refusal's text."""
    card = order_lines(run, nth)
    check(len(card) == 2, "%s: the card's lines: %s" % (label, card))
    if len(card) != 2:
        return None, None
    before, after = card
    message = after[-1][len("order message: "):]
    if before[0] == "order card: none":
        # The verb is not offered (no business of the gang's to collect from).
        return "not offered", None
    if before[0].endswith("ready 0"):
        check(message == "-", "%s: a card without a target gave: %s" % (label, message))
        return "no target", None
    if message not in GIVEN:
        check(any(message.startswith(t) for t in REFUSALS), "%s: neither given nor refused: %s" % (label, message))
        return "refused", message
    types = {crime} | ({as_type} if as_type is not None else set())
    log = [e for w in weeks for e in w["log"]]
    reports = [r for w in weeks for r in w["reports"]]
    if not any(k == 10 and t in types for k, t in log):
        return "not started", None
    mine = [r for r in reports if r[3] in types]
    done = any(k == 11 and t in types for k, t in log) or any(r[2] == 1 for r in mine)
    if crime == 26:
        done = done or any(r[0] == "Deaths" for r in reports)
    if crime == 0:
        # A go-to that arrives reports nothing: its squad waits at the place
        # (an order of type 30) for the rest of the week.
        done = done or carried(replay, 1, 0) > 0 and carried(replay, 1, 30) > 0
    failed = any(k == 8 and t in types for k, t in log) or any(r[2] in ENDED_CODES for r in mine)
    check(done or failed, "%s: neither carried out nor ended for a reason: log %s reports %s" % (label, log, reports))
    # What the game said of it: the report codes and the failure message.
    said = ", ".join(dict.fromkeys(["code %d" % r[2] for r in mine if r[2] is not None] +
                                   ["a death" for r in reports if crime == 26 and r[0] == "Deaths"] +
                                   ["failure message" for k, t in log if k == 8 and t in types]))
    return ("ended" if failed else "carried"), said or None


def check_run(label, run, week_report, kinds):
    """The outcomes of one run's orders, with the effects they must have."""
    check(run.status == 0, "%s: status %d, %s" % (label, run.status, run.err))
    if run.status != 0:
        return []
    weeks = weeks_of(run)
    check(len(weeks) == 2 and all(w["gang"] for w in weeks), "%s: two weeks played: %s" % (label, weeks))
    if len(weeks) != 2 or not all(w["gang"] for w in weeks):
        return []
    # The books of the two weeks played again from the save made once the
    # orders were given (a save made in the week keeps no target of the
    # orders not yet begun).
    replay = books(week_report, run.env, run.save("given"))
    # The first week's: a save turns three bytes of each block, which the
    # weekly rescale of the land values reads, so a game played on from its
    # save parts from the one that was saved after that week's end.
    cash = [int(m.group(1)) for l in replay for m in [re.match(r"money week 1 slot 0: cash -?\d+ to (-?\d+)", l)] if m]
    # A fight of the week can also end otherwise in the game played on from
    # the save (a man who lives in one dies or is held in the other), and the
    # wages and the tax on them follow; the books must then still hold every
    # change of the cash they show.
    books_balance = cash != [weeks[0]["gang"][0]] and not any(" unbooked " in l for l in replay)
    check(cash == [weeks[0]["gang"][0]] or books_balance,
          "%s: the books' cash %s, the game's %s" % (label, cash, weeks[0]["gang"]))
    given = plans(week_report, run.env, run.save("given"))
    reports = weeks[0]["reports"] + weeks[1]["reports"]
    before = [int(m.group(6)) for l in run.out for m in [GANG0.match(l)] if m][0]
    out = []
    for nth, kind in enumerate(kinds):
        crime = KINDS[kind][0]
        outcome, why = follow("%s %s" % (label, kind), run, nth, crime, weeks, replay, 24 if crime == 26 else None)
        out.append((kind, outcome, why))
        if outcome in ("carried", "ended"):
            check(any(p[5] == str(crime) for p in given), "%s %s: not in the plans: %s" % (label, kind, given))
        if outcome != "carried":
            continue
        if kind == "bribe":
            offer = [l for l in order_lines(run, nth)[0] if l.startswith("order row 3: With $")]
            paid = [l for l in replay if l.startswith("money week 1 slot 0 debit bribes on the street ")]
            check(offer and paid and paid[0].endswith(" -" + offer[0].split("$")[1]),
                  "%s bribe: paid %s, offered %s" % (label, paid, offer))
        if kind == "raid" and any(r[3] == 21 and r[2] == 1 for r in reports):
            check(any("takings" in l and " credit " in l for l in replay), "%s raid: done, no takings booked" % label)
        if kind == "kill":
            check(any(r[0] == "Deaths" for r in reports) or any(r[3] == 24 for r in reports),
                  "%s kill: carried out, no death: %s" % (label, reports))
            # A gang member killed leaves his gang's roster (a kill without a
            # firearm becomes an assault, which kills nobody).
            target = [p[9] for p in given if p[5] == "26"]
            killed = any(k == 11 and t == 26 for w in weeks for k, t in w["log"]) or \
                any(r[3] == 26 and r[2] == 1 for r in reports)
            if killed and target and target[0] in members(week_report, run.env, run.save("given")):
                check(target[0] not in members(week_report, run.env, run.save("played1")),
                      "%s kill: %s killed, still in a gang" % (label, target[0]))
        if kind == "extort" and any(r[3] == 18 and r[2] == 1 for r in reports):
            check(weeks[0]["gang"][5] > before, "%s extort: a business taken, properties %d to %d" %
                  (label, before, weeks[0]["gang"][5]))
    if "extort" in kinds:
        outcome, why = follow(label + " collect", run, len(kinds), 7, weeks[1:], replay)
        out.append(("collect", outcome, why))
    return out


def check_city(tolvane, week_report, install, tmp, seed, size, gangs, pool):
    """Every order kind the city's first lieutenant is offered, in the runs
    of GROUPS, then alone where its run had no room for it."""
    name = "%d-%s-%d" % (seed, size, gangs)
    env, cwd = run_env.isolated(os.path.join(tmp, name + "-new"), install)
    city = os.path.join(tmp, name + ".sav")
    r = subprocess.run([tolvane, "--new-city", str(seed), "--city-size", size, "--gangs", str(gangs), "--save-out",
                        city, "--mute"], cwd=cwd, env=env, capture_output=True, text=True, timeout=600)
    check(r.returncode == 0, "%s: the new city: %s" % (name, r.stderr.strip()))
    if r.returncode != 0:
        return []
    first = Run(tolvane, install, tmp, name + "-offered", city, DISCOVERY)
    check(first.status == 0, "%s: the offered verbs: %s" % (name, first.err))
    verbs = offered(first.out)
    kinds = [k for k, (_, cat, row, _) in KINDS.items() if row in verbs.get(cat, set())]
    check(all(k in kinds for k in ("bribe", "extort", "kill", "guard", "raid")), "%s: offered %s" % (name, verbs))
    groups = [[k for k in g if k in kinds] for g in GROUPS]

    def play(group, tag, targets=None):
        run = Run(tolvane, install, tmp, "%s-%s" % (name, tag), city, script_for(group, targets))
        return check_run("%s %s" % (name, tag), run, week_report, group)

    results = [o for g in pool.map(lambda i: play(groups[i], "run%d" % i), range(len(groups))) for o in g]
    shared = {k for g in groups if len(g) > 1 for k in g}
    crowded = [k for k, o, why in results if k in shared and
               (o == "not started" or o == "refused" and why.startswith(("Not enough time", "Not enough men")))]
    alone = [o for g in pool.map(lambda k: play([k], k.replace(" ", "-") + "-alone"), crowded) for o in g]
    kept = [r for r in results if r[0] not in crowded] + alone
    # A target the map offers no cell for may still be on the clipboard.
    listed = [k for k, o, _ in kept if o == "no target" and KINDS[k][3] != LIST]
    kept = [r for r in kept if r[0] not in listed] + [
        o for g in pool.map(lambda k: play([k], k.replace(" ", "-") + "-listed", {k: LIST}), listed) for o in g]
    for k, o, why in kept:
        check(o != "not started", "%s %s: given, never started in two weeks" % (name, k))
    return [(name, k, o, why) for k, o, why in kept] + [(name, k, "not offered", None) for k in KINDS if k not in kinds]


def main():
    tolvane, week_report, install = (os.path.abspath(a) for a in sys.argv[1:4])
    jobs = int(os.environ.get("TOLVANE_E2E_JOBS", "4"))
    with tempfile.TemporaryDirectory(prefix="tolvane-player-orders-") as tmp:
        with ThreadPoolExecutor(jobs) as pool, ThreadPoolExecutor(len(CITIES)) as cities:
            done = list(cities.map(lambda c: check_city(tolvane, week_report, install, tmp, *c, pool), CITIES))
    for rows in done:
        for name, kind, outcome, why in rows:
            print("%s %s: %s%s" % (name, kind, outcome, " (%s)" % why if why else ""))
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
