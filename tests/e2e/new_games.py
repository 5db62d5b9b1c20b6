#!/usr/bin/env python3
"""The real executable starting new games on the synthetic installation,
headless, with fresh XDG folders: a new city from the command line and from
the menu, a scenario and the tutorial, one row per command with the outcome
it has today.

An outcome is "ok" (status 0; OUT is written, two runs give the same bytes,
OUT passes `synth_city --check`, and `--save OUT --weeks 4 --save-out OUT2`
plays on), ("fails", TEXT) (status 1, TEXT in a line on standard error,
no "not built yet", nothing written) or ("stops at", NAME) (status other
than 0, "not built yet: NAME" first on standard error, nothing written). When a part is built or the installation changes, the rows it
reaches change here.

usage: new_games.py TOLVANE SYNTH_CITY INSTALL
"""
import os
import subprocess
import sys
import tempfile

import run_env
from run_env import check, failures, read

OK = "ok"


def fails(text):
    return ("fails", text)


def stops(name):
    return ("stops at", name)


# The synthetic installation puts none of the landmark businesses a gang's
# start point needs on a business tile: a new city finds no headquarters.
NO_HQ = fails("new city: NoHq")

# (name, arguments, outcome); OUT and PNG are filled in per run.
ROWS = [
    ("new-city-weeks-52", ["--new-city", "7", "--weeks", "52", "--save-out", "OUT"], NO_HQ),
    ("menu-new-weeks-52", ["--menu", "new", "--weeks", "52", "--save-out", "OUT"], NO_HQ),
    ("new-city-play-weeks-4", ["--new-city", "7", "--play-weeks", "4", "--png", "PNG"], NO_HQ),
    # The scenario's start, saved before its first week (the synthetic scene's
    # weeks end the game in its first week).
    ("menu-scenario-weeks-0", ["--menu", "scenario", "Scene1.dat", "--weeks", "0", "--save-out", "OUT"], OK),
    # Four weeks of the scenario: its first week ends the game (ending 2) and
    # its report names members the ending gangs let go, whom the save drops.
    ("menu-scenario-weeks-4", ["--menu", "scenario", "Scene1.dat", "--weeks", "4", "--save-out", "OUT"], OK),
    # No load sets the tutorial byte (no saved place is known for it), so
    # every tutorial file, the synthetic ones too, is taken for a scenario.
    ("menu-tutorial-weeks-4", ["--menu", "tutorial", "Tutorial1.tut", "--weeks", "4", "--save-out", "OUT"],
     fails("a scenario file, not a tutorial")),
]


def main():
    tolvane, synth_city, install = (os.path.abspath(a) for a in sys.argv[1:4])
    with tempfile.TemporaryDirectory(prefix="tolvane-new-games-") as tmp:
        env, cwd = run_env.isolated(tmp, install)

        def run(args, out_dir):
            os.makedirs(out_dir)
            out = os.path.join(out_dir, "OUT.sav")
            png = os.path.join(out_dir, "PNG.png")
            full = [out if a == "OUT" else png if a == "PNG" else a for a in args]
            r = subprocess.run([tolvane, *full, "--mute", "--no-video"], cwd=cwd, env=env, capture_output=True,
                               text=True, timeout=300)
            return r.returncode, r.stderr, out, sorted(os.listdir(out_dir))

        for name, args, outcome in ROWS:
            rc, err, out, left = run(args, os.path.join(tmp, name + "-1"))
            lines = err.strip().splitlines()
            check("not built yet" not in err or outcome[0] == "stops at",
                  "%s: prints not built yet: %s" % (name, err.strip()))
            if outcome == OK:
                check(rc == 0 and os.path.exists(out), "%s: status %d: %s" % (name, rc, err.strip()))
                if rc != 0 or not os.path.exists(out):
                    continue
                rc2, err2, out2, _ = run(args, os.path.join(tmp, name + "-2"))
                check(rc2 == 0 and read(out) == read(out2), "%s: a second run differs: %s" % (name, err2.strip()))
                c = subprocess.run([synth_city, "--check", out], capture_output=True, text=True)
                check(c.returncode == 0, "%s: OUT fails the check: %s" % (name, c.stdout + c.stderr))
                again = os.path.join(tmp, name + "-again.sav")
                r = subprocess.run([tolvane, "--save", out, "--weeks", "4", "--save-out", again, "--mute",
                                    "--no-video"], cwd=cwd, env=env, capture_output=True, text=True, timeout=300)
                check(r.returncode == 0 and os.path.exists(again),
                      "%s: OUT does not play on: %s" % (name, r.stderr.strip()))
                continue
            check(rc != 0, "%s: status 0 where %s was expected" % (name, outcome))
            check(left == [], "%s: files left after the stop: %s" % (name, left))
            if outcome[0] == "fails":
                check(rc == 1 and any(outcome[1] in l for l in lines),
                      "%s: status %d, want %r: %s" % (name, rc, outcome[1], err.strip()))
            else:
                want = "not built yet: " + outcome[1]
                check(lines and lines[0] == want, "%s: want %r: %s" % (name, want, err.strip()))

    if failures:
        print("%d failures" % len(failures))
        return 1
    print("all %d rows as listed" % len(ROWS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
