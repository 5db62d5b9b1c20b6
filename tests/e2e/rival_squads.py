#!/usr/bin/env python3
"""Two rival squads in sight of each other on the street city
(rivals-40x32): the real executable runs them, they exchange shots (the
shooting rules draw, as the draw trace shows), and two runs give the same
OUT bytes.

usage: rival_squads.py TOLVANE SYNTH_CITY INSTALL
"""
import os
import subprocess
import sys
import tempfile

import run_env
from run_env import check, failures, read

TICKS = "600"
# Draw sites of a shot: the hit roll and the shooting goal.
SHOT_SITES = ("combat\\rules.cpp", "hood_goals\\shoot.cpp")


def main():
    tolvane, synth_city, install = (os.path.abspath(a) for a in sys.argv[1:4])
    with tempfile.TemporaryDirectory(prefix="tolvane-rivals-") as tmp:
        env, cwd = run_env.isolated(tmp, install)
        city = run_env.cities(synth_city, tmp)["rivals-40x32"]
        outs = []
        for tag in ("a", "b"):
            out, trace = os.path.join(tmp, "out.%s.sav" % tag), os.path.join(tmp, "trace.%s.txt" % tag)
            run_env_trace = dict(env, QZ_DRAW_TRACE="%s:%s" % (trace, WEEK))
            r = subprocess.run([tolvane, "--save", city, "--ticks", TICKS, "--save-out", out, "--mute", "--no-video"],
                               cwd=cwd, env=run_env_trace, capture_output=True, text=True, timeout=900)
            check(r.returncode == 0, "run %s: status %d: %s" % (tag, r.returncode, r.stderr.strip()[:400]))
            if r.returncode != 0:
                return 1
            outs.append(read(out))
            lines = read(trace).decode().splitlines() if os.path.exists(trace) else []
            shots = {}
            for line in lines:
                for site in SHOT_SITES:
                    if "site=crates\\sim\\" + site in line:
                        shots[site] = shots.get(site, 0) + 1
            check(all(shots.get(s) for s in SHOT_SITES), "run %s: draws at the shot sites: %s" % (tag, shots))
        check(outs[0] == outs[1], "two runs give different OUT files")
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
