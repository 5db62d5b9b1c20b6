#!/usr/bin/env python3
"""The violent city's squads through the street week's ticks, in-process
(`week_report CITY --ticks N`): every squad holds its queue of violent
orders, every squad starts its first order and reports the start, and what
the message logs and the report list hold after the ticks is what the
tables below say today. Within the long run gang 0's second squad kidnaps
gang 1's lieutenant and hands him over at home (the kidnap's kind-3 entry),
and the kidnap, the bomb, the smash and the torch report their ends
(kind 11); gang 1's second squad first tries to buy gang 0's second
business beside gang 0's home, which gang 0 holds: the refusal is the
failure report (kind 8) of the short run already. Two long runs give the
same lines.

A message is (gang slot, kind, order type); a report entry is its kind.
When a part of the order steps is built further, the squads get further:
the tables then change here.

usage: violent_reports.py WEEK_REPORT SYNTH_CITY
"""
import os
import subprocess
import sys
import tempfile

TICKS = 600
LONG_TICKS = 3000
# The orders each squad holds at the start (current or queued), by gang slot,
# the return to base (16) last.
QUEUES = {(0, (25, 27, 28, 16)), (0, (20, 29, 16)), (1, (21, 1, 16)), (1, (6, 24, 26, 16))}
# The start reports: gang 0's bomb and kidnap, gang 1's raid, buy and
# assault; kind 7 from each gang's second squad; the refused buy (kind 8).
MESSAGES = [(0, 7, 0), (0, 10, 25), (0, 10, 20), (1, 7, 0), (1, 8, 6), (1, 10, 21), (1, 10, 6), (1, 10, 24)]
ENTRIES = [2, 2]
# The squads running an order after the ticks: (slot, order).
RUNNING = {(0, 20), (0, 25), (1, 21), (1, 24)}
# The long run's order ends (kind 11) and failures (kind 8); gang 0's torch
# (order 28) is still under way at the last tick.
ENDS = [(0, 11, 20), (0, 11, 25), (0, 11, 27), (1, 8, 6)]
# The kidnap's entry: kind 3, the kidnapper's game id, the victim's (gang
# 1's lieutenant beside gang 0's home) and the tile of gang 0's home.
KIDNAP_ENTRY = ["3", "24", "34", "51", "37"]


def report(tool, city, ticks):
    r = subprocess.run([tool, city, "--ticks", str(ticks)], capture_output=True, text=True, timeout=600)
    if r.returncode != 0:
        raise SystemExit("week_report %s --ticks %d: status %d: %s" % (city, ticks, r.returncode, r.stdout[-400:]))
    return [line.split() for line in r.stdout.splitlines()]


def main():
    week_report, synth_city = sys.argv[1:3]
    failures = []
    with tempfile.TemporaryDirectory(prefix="tolvane-violent-") as tmp:
        subprocess.run([synth_city, tmp, "full", "40x32"], check=True, capture_output=True)
        city = os.path.join(tmp, "violent-40x32.sav")

        start = report(week_report, city, 0)
        squads = [f for f in start if f[0] == "squad"]
        if len(squads) != 4 or any(f[5] != "-1" or f[-1] == "0" for f in squads):
            failures.append("at the start: %s" % squads)
        if [f for f in start if f[0] in ("log", "entry")]:
            failures.append("the city starts with messages or report entries")

        after = report(week_report, city, TICKS)
        messages = [(int(f[1]), int(f[3]), int(f[4])) for f in after if f[0] == "log"]
        entries = [int(f[1]) for f in after if f[0] == "entry"]
        running = {(int(f[3]), int(f[5])) for f in after if f[0] == "squad" and f[5] != "-1"}
        if sorted(messages) != sorted(MESSAGES):
            failures.append("after %d ticks the logs hold %s, the table says %s" % (TICKS, messages, MESSAGES))
        if entries != ENTRIES:
            failures.append("after %d ticks the report list holds %s, the table says %s" % (TICKS, entries, ENTRIES))
        if running != RUNNING:
            failures.append("after %d ticks the squads run %s, the table says %s" % (TICKS, running, RUNNING))
        long = report(week_report, city, LONG_TICKS)
        ends = sorted((int(f[1]), int(f[3]), int(f[4])) for f in long if f[0] == "log" and f[3] in ("8", "11"))
        if ends != sorted(ENDS):
            failures.append("after %d ticks the order ends are %s, the table says %s" % (LONG_TICKS, ends, ENDS))
        kidnaps = [f[1:] for f in long if f[0] == "entry" and f[1] == "3"]
        if kidnaps != [KIDNAP_ENTRY]:
            failures.append("after %d ticks the kidnap entries are %s, the table says %s" % (LONG_TICKS, kidnaps, KIDNAP_ENTRY))
        if report(week_report, city, LONG_TICKS) != long:
            failures.append("a second run gives other lines")

    # The queues as the city holds them, read from the city's own check.
    queues = set()
    for f in start:
        if f[0] == "queue":
            queues.add((int(f[2]), tuple(int(v) for v in f[3:])))
    if queues != QUEUES:
        failures.append("queues %s, the table says %s" % (sorted(queues), sorted(QUEUES)))
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
