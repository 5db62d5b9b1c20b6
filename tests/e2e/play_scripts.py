#!/usr/bin/env python3
"""Play scripts through the real executable on the street city (or the city
a script's first line names, "# city: NAME"): each script of
tests/data/scripts runs twice from a copy of its folder, with identical
lines, pictures and saves (its save steps' and those a "# saves: NAME, ..."
line names, which the organiser writes); a script with a bad line ends with
status 1, its line's message and nothing written.

usage: play_scripts.py TOLVANE SYNTH_CITY INSTALL SCRIPTS
"""
import os
import shutil
import subprocess
import sys
import tempfile

import run_env
from run_env import check, failures


def files_under(folder):
    out = {}
    for root, _, names in os.walk(folder):
        for n in names:
            p = os.path.join(root, n)
            with open(p, "rb") as f:
                out[os.path.relpath(p, folder)] = f.read()
    return out


def city_of(path):
    with open(path) as f:
        first = f.readline()
    return first.split(":", 1)[1].strip() if first.startswith("# city:") else "street-40x32"


def main():
    tolvane, synth_city, install, scripts = (os.path.abspath(a) for a in sys.argv[1:5])
    with tempfile.TemporaryDirectory(prefix="tolvane-play-scripts-") as tmp:
        env, cwd = run_env.isolated(tmp, install)
        cities = run_env.cities(synth_city, tmp)
        # The people pages' city with candidates, which the manifest's cities lack.
        people = subprocess.run([synth_city, os.path.join(tmp, "cities"), "people"], capture_output=True, text=True,
                                check=True).stdout.split()
        cities.update({os.path.basename(p)[:-4]: p for p in people})
        # The staff city whose gang 0's lawyer has no jobs of his own.
        lawyer = subprocess.run([synth_city, os.path.join(tmp, "cities"), "lawyer"], capture_output=True, text=True,
                                check=True).stdout.split()
        cities.update({os.path.basename(p)[:-4]: p for p in lawyer})
        saves = os.path.join(cwd, "Saved Games")

        def run(script_dir, name):
            city = cities[city_of(os.path.join(script_dir, name))]
            return subprocess.run([tolvane, "--save", city, "--png", os.path.join(tmp, "end.png"), "--script",
                                   os.path.join(script_dir, name), "--mute", "--no-video"], cwd=cwd, env=env,
                                  capture_output=True, text=True, timeout=600)

        for name in sorted(os.listdir(scripts)):
            outcomes = []
            for n in range(2):
                shutil.rmtree(saves, ignore_errors=True)
                here = os.path.join(tmp, "run%d" % n)
                shutil.copytree(scripts, here)
                r = run(here, name)
                check(r.returncode == 0, "%s: status %d, %s" % (name, r.returncode, r.stderr.strip()))
                written = {k: v for k, v in files_under(here).items() if k not in os.listdir(scripts)}
                outcomes.append((r.stdout, written, files_under(saves)))
                shutil.rmtree(here)
            check(outcomes[0] == outcomes[1], "%s: two runs differ" % name)
            with open(os.path.join(scripts, name)) as f:
                lines = f.read().splitlines()
            steps = [line.split()[0] for line in lines if line.strip() and not line.startswith("#")]
            # Saves the organiser writes are named by a "# saves: A, B" line.
            named = [n.strip() for line in lines if line.startswith("# saves:")
                     for n in line.split(":", 1)[1].split(",") if n.strip()]
            check(sum(k.endswith(".png") for k in outcomes[0][1]) == steps.count("png"), "%s: pictures %s" %
                  (name, sorted(outcomes[0][1])))
            check(len(outcomes[0][2]) == steps.count("save") + len(named) and all(n in outcomes[0][2] for n in named),
                  "%s: saves %s" % (name, sorted(outcomes[0][2])))

        bad = os.path.join(tmp, "bad")
        os.makedirs(bad)
        with open(os.path.join(bad, "bad.txt"), "w") as f:
            f.write("png first.png\nticks ten\n")
        shutil.rmtree(saves, ignore_errors=True)
        r = run(bad, "bad.txt")
        check(r.returncode == 1, "a bad line gives status %d" % r.returncode)
        check(r.stderr.strip() == "script 2: ticks: expected a tick count of 0 to 1000000, got \"ten\"",
              "the bad line's message: %r" % r.stderr)
        check(os.listdir(bad) == ["bad.txt"], "a bad script wrote %s" % os.listdir(bad))
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
