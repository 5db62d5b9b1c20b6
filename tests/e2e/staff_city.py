#!/usr/bin/env python3
"""The staff city (staff-40x32: each human gang's lawyer with jobs 38 to 43,
an accountant with an audit, business plans queued by the week start) run by
the real executable for TICKS ticks: two runs write the same OUT, and the
orders' reports and the accountants' "+0xF4" links are what the table says.
Before the ticks, `week_report CITY --plans` lists the lawyers' jobs 38 to 43,
each accountant's audit and each human gang's plans, the same in two runs.

The reports are read in-process (`week_report CITY --ticks N`, which ticks
as tolvane --ticks does; the message logs are not saved), the links both
there and in OUT (`week_report OUT --ticks 0`), and the two must agree.

usage: staff_city.py TOLVANE SYNTH_CITY WEEK_REPORT INSTALL
"""
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

import run_env
from run_env import check, failures, read

TICKS = 3000
# Report kinds (8 failed, 9 changed, 10 started, 11 carried out) and crime
# types seen per gang slot after TICKS ticks, and the number of "+0xF4"
# links: the extortion and recruiting of gang 0 and the intimidation of
# gang 1 are carried out once and the plans after them begin (gang 0's
# donation, gang 1's exploration), both lawyers begin their jobs and their
# bribes are refused by the judge after the police job's time runs out, and
# both accountants begin their audit and tie its link.
REPORTS = {(0, 10, 15), (0, 11, 15), (0, 10, 18), (0, 11, 18), (0, 10, 8), (0, 10, 36), (0, 10, 41), (0, 8, 41),
           (1, 10, 19), (1, 11, 19), (1, 10, 12), (1, 10, 36), (1, 10, 38), (1, 10, 41), (1, 8, 41)}
LINKS = 2


def orders(week_report, path, ticks):
    r = subprocess.run([week_report, path, "--ticks", str(ticks)], capture_output=True, text=True, timeout=900)
    check(r.returncode == 0, "week_report %s --ticks %d: status %d: %s" % (path, ticks, r.returncode, r.stderr[:400]))
    logs = [l.split() for l in r.stdout.splitlines() if l.startswith("log ")]
    reports = {(int(f[1]), int(f[3]), int(f[4])) for f in logs if 8 <= int(f[3]) <= 11}
    links = sorted(l for l in r.stdout.splitlines() if l.startswith("link +0xF4 "))
    return reports, links


def plans(week_report, path):
    """The --plans lines of a saved game (plans and the staff's queued jobs)."""
    r = subprocess.run([week_report, path, "--plans"], capture_output=True, text=True, timeout=300)
    check(r.returncode == 0, "week_report %s --plans: status %d: %s" % (path, r.returncode, r.stderr[:400]))
    return [l for l in r.stdout.splitlines() if not l.startswith("env: ")]


def check_plans(week_report, city):
    """Each human gang's queued jobs and plans as the staff city starts them, the same in two runs."""
    first, second = plans(week_report, city), plans(week_report, city)
    check(first == second, "two --plans runs differ")
    jobs = [l.split() for l in first if l.startswith("job ")]
    lawyer = {int(f[4]) for f in jobs if f[2] == "lawyer" and int(f[1]) < 2}
    check(lawyer == set(range(38, 44)), "the human gangs' lawyer jobs %s, not 38 to 43" % sorted(lawyer))
    for slot in (0, 1):
        check(any(f[1] == str(slot) and f[2] == "accountant" and f[4] == "36" for f in jobs),
              "gang %d: no accountant's audit queued" % slot)
        check(any(l.startswith("plan %d " % slot) for l in first), "gang %d: no plan" % slot)


def main():
    tolvane, synth_city, week_report, install = (os.path.abspath(a) for a in sys.argv[1:5])
    with tempfile.TemporaryDirectory(prefix="tolvane-staff-city-") as tmp:
        env, cwd = run_env.isolated(tmp, install)
        city = run_env.cities(synth_city, tmp)["staff-40x32"]
        check_plans(week_report, city)

        def run(tag):
            out = os.path.join(tmp, "OUT-%s.sav" % tag)
            r = subprocess.run([tolvane, "--save", city, "--ticks", str(TICKS), "--save-out", out, "--mute", "--no-video"],
                               cwd=cwd, env=env, capture_output=True, text=True, timeout=900)
            check(r.returncode == 0, "run %s: status %d: %s" % (tag, r.returncode, r.stderr[:400]))
            return out

        with ThreadPoolExecutor(3) as pool:
            a, b = pool.submit(run, "a"), pool.submit(run, "b")
            in_process = pool.submit(orders, week_report, city, TICKS)
            out_a, out_b = a.result(), b.result()
            reports, links = in_process.result()
        if failures:
            return 1
        check(read(out_a) == read(out_b), "two runs give other OUT bytes")
        _, saved_links = orders(week_report, out_a, 0)
        check(saved_links == links, "OUT's +0xF4 links %s, the run's %s" % (saved_links, links))
        check(reports == REPORTS, "reports %s, the table says %s" % (sorted(reports), sorted(REPORTS)))
        check(len(links) == LINKS, "%d +0xF4 links, the table says %d" % (len(links), LINKS))
        for kind in (8, 11):
            check(any(r[1] == kind for r in reports), "no order report of kind %d" % kind)
        check(saved_links, "OUT holds no +0xF4 link")
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("staff city: %d ticks as the table says" % TICKS)
    return 0


if __name__ == "__main__":
    sys.exit(main())
