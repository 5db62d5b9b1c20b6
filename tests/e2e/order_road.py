#!/usr/bin/env python3
"""The road of one order through the real executable: a play script gives
the city's first lieutenant a go-to from the organiser and plays the week,
on the street city (tests/data/scripts/order_road.txt) and on the large city
with the go-to's tile beyond block column 40
(tests/data/organiser/orders/order_road_80x64.txt). week_report --plans
reads the plan in the save written after the order and finds it carried out
(gone) in the save after the week, and the automatic save the end of the
turn writes (--autosave) holds it; two runs write the same saves.

usage: order_road.py TOLVANE SYNTH_CITY WEEK_REPORT INSTALL DATA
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
    # Fields: "plan", slot, lieutenant, list, id, kind, "at", tile, ...; the
    # player's gang is slot 0.
    return [l.split() for l in out.splitlines() if l.startswith("plan 0 ")]


def main():
    tolvane, synth_city, week_report, install, data = (os.path.abspath(a) for a in sys.argv[1:6])
    roads = [("street-40x32", os.path.join(data, "scripts", "order_road.txt"), 0),
             ("full-80x64", os.path.join(data, "organiser", "orders", "order_road_80x64.txt"), 200)]
    with tempfile.TemporaryDirectory(prefix="tolvane-order-road-") as tmp:
        env, cwd = run_env.isolated(tmp, install)
        cities = run_env.cities(synth_city, tmp)
        saves = os.path.join(cwd, "Saved Games")
        for city_name, script, min_x in roads:
            city = cities[city_name]
            runs = []
            for n in range(2):
                shutil.rmtree(saves, ignore_errors=True)
                here = os.path.join(tmp, "run%d" % n)
                os.makedirs(here)
                shutil.copy(script, here)
                r = subprocess.run([tolvane, "--save", city, "--png", os.path.join(tmp, "end.png"), "--script",
                                    os.path.join(here, os.path.basename(script)), "--mute", "--no-video", "--autosave"], cwd=cwd,
                                   env=env, capture_output=True, text=True, timeout=600)
                check(r.returncode == 0, "%s: status %d, %s" % (city_name, r.returncode, r.stderr.strip()))
                runs.append((r.stdout, {f: run_env.read(os.path.join(saves, f)) for f in sorted(os.listdir(saves))}))
                shutil.rmtree(here, ignore_errors=True)
            check(runs[0] == runs[1], "%s: two runs differ" % city_name)
            before = plans(week_report, env, city)
            given = plans(week_report, env, os.path.join(saves, "order-given"))
            played = plans(week_report, env, os.path.join(saves, "order-played"))
            go_to = [p for p in given if p[5] == "0" and p not in before]
            check(len(go_to) == 1, "%s: one go-to given: %s" % (city_name, given))
            if not go_to:
                continue
            p = go_to[0]
            check(not before or p[2] == before[0][2], "%s: the first lieutenant's: %s, %s" % (city_name, p, before))
            check(p[6] == "at" and p[7] != "-" and int(p[7].split(",")[0]) >= min_x,
                  "%s: the go-to has its picked tile: %s" % (city_name, p))
            check(p not in played, "%s: the week carried the go-to out: %s" % (city_name, played))
            # The end of the turn's automatic save holds the order too.
            auto = [f for f in os.listdir(saves) if f.startswith("Week ")]
            check(len(auto) >= 1, "%s: no automatic save: %s" % (city_name, os.listdir(saves)))
            for f in auto[:1]:
                check(p in plans(week_report, env, os.path.join(saves, f)), "%s: %s lacks the go-to" % (city_name, f))
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
