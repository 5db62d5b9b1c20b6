#!/usr/bin/env python3
"""The road of one order through the real executable: the play script
tests/data/scripts/order_road.txt gives the street city's first lieutenant a
go-to from the organiser and plays the week; week_report --plans reads the
plan in the save written after the order and finds it carried out (gone) in
the save after the week.

usage: order_road.py TOLVANE SYNTH_CITY WEEK_REPORT INSTALL SCRIPTS
"""
import os
import shutil
import subprocess
import sys
import tempfile

import run_env
from run_env import check, failures


def plans(week_report, env, save):
    out = subprocess.run([week_report, save, "--plans"], env=env, capture_output=True, text=True, check=True).stdout
    return [l.split() for l in out.splitlines() if l.startswith("plan ")]


def main():
    tolvane, synth_city, week_report, install, scripts = (os.path.abspath(a) for a in sys.argv[1:6])
    with tempfile.TemporaryDirectory(prefix="tolvane-order-road-") as tmp:
        env, cwd = run_env.isolated(tmp, install)
        city = run_env.cities(synth_city, tmp)["street-40x32"]
        here = os.path.join(tmp, "scripts")
        shutil.copytree(scripts, here)
        r = subprocess.run([tolvane, "--save", city, "--png", os.path.join(tmp, "end.png"), "--script",
                            os.path.join(here, "order_road.txt"), "--mute", "--no-video"], cwd=cwd, env=env,
                           capture_output=True, text=True, timeout=600)
        check(r.returncode == 0, "status %d, %s" % (r.returncode, r.stderr.strip()))
        saves = os.path.join(cwd, "Saved Games")
        # Fields: slot, lieutenant, list, id, kind, "at", tile, ...
        player = lambda ps: [p for p in ps if p[1] == "0"]
        before = player(plans(week_report, env, city))
        given = player(plans(week_report, env, os.path.join(saves, "order-given")))
        played = player(plans(week_report, env, os.path.join(saves, "order-played")))
        go_to = [p for p in given if p[5] == "0"]
        check(len(go_to) == 1, "one go-to given: %s" % given)
        if go_to:
            check(go_to[0][2] == before[0][2] if before else True, "the first lieutenant's: %s, %s" % (go_to, before))
            check(go_to[0][6] == "at" and go_to[0][7] != "-", "the go-to has its picked tile: %s" % go_to)
            check(go_to[0] not in played, "the week carried the go-to out: %s" % played)
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
