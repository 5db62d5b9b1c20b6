#!/usr/bin/env python3
"""The rival squads of `rivals-40x32` stand guard in sight of each other: a
run of the real executable traces their looks (draws of the hood sight
code) and the shots their kill orders lead to (draws of the combat rules),
somebody is killed, gang 1's leader among them, two runs give the same OUT,
and a squad whose leader died is led in OUT by one of his men or has none
of them left.

usage: rival_squads.py TOLVANE SYNTH_CITY INSTALL LAW_PLACES
"""
import os
import subprocess
import sys
import tempfile

import run_env
from run_env import check, failures, read

CITY = "rivals-40x32"
TICKS = "3000"
# Draw sites the meeting must reach.
SIGHT_SITE = "src/sim/people/hood_goals/sight.cpp"
SHOT_SITE = "src/sim/combat/rules.cpp"


def squads(law_places, path):
    """Leader game id: (gang, life, [hood ids]) of every gang squad."""
    out = subprocess.run([law_places, "--gangs", path], capture_output=True, text=True, check=True).stdout
    led = {}
    for line in out.splitlines():
        f = line.split()
        if f[0] == "leader":
            led[int(f[2])] = (int(f[1]), int(f[5]), [])
        elif f[0] == "hood":
            led[int(f[2])][2].append(int(f[1]))
    return led


def main():
    tolvane, synth_city, install, law_places = (os.path.abspath(a) for a in sys.argv[1:5])
    with tempfile.TemporaryDirectory(prefix="tolvane-rivals-") as tmp:
        env, cwd = run_env.isolated(tmp, install)
        city = run_env.cities(synth_city, tmp)[CITY]
        outs = []
        for tag in ("a", "b"):
            out, trace = os.path.join(tmp, tag + ".sav"), os.path.join(tmp, tag + ".trace")
            r = subprocess.run([tolvane, "--save", city, "--ticks", TICKS, "--save-out", out, "--mute", "--no-video"],
                               cwd=cwd, env=dict(env, QZ_DRAW_TRACE=trace + ":1"), capture_output=True, text=True,
                               timeout=900)
            check(r.returncode == 0, "run %s: status %d: %s" % (tag, r.returncode, r.stderr.strip()[:400]))
            if r.returncode != 0:
                break
            with open(trace) as f:
                sites = [line for line in f if SIGHT_SITE in line or SHOT_SITE in line]
            check(any(SIGHT_SITE in l for l in sites), "run %s: no draw of the sight code in the trace" % tag)
            check(any(SHOT_SITE in l for l in sites), "run %s: no shot drawn in the trace" % tag)
            outs.append(out)
        if len(outs) == 2:
            check(read(outs[0]) == read(outs[1]), "two runs give other bytes")
            before, after = squads(law_places, city), squads(law_places, outs[0])
            check(len(before) == 4, "the city lists %d gang squads" % len(before))
            lost = [l for l, (_, _, men) in before.items() if l not in after or len(after[l][2]) < len(men)]
            check(lost, "nobody of the squads was killed")
            # Gang 1's meeting leader stands in the line of fire of gang 0's men.
            dead = [l for l in before if l not in after or after[l][1] != 0]
            check(any(before[l][0] == 1 for l in dead), "no leader of gang 1 died: %s" % sorted(dead))
            for leader, (gang, _, men) in before.items():
                if leader in after and after[leader][1] == 0:
                    continue
                heirs = [l for l, (g, life, _) in after.items() if l in men and g == gang and life == 0]
                check(heirs or not any(m in after for m in men),
                      "the squad of dead leader %d is led by none of his men %s" % (leader, men))
    if failures:
        print("%d failures" % len(failures))
        return 1
    print("the rival squads see each other and shoot; two runs alike")
    return 0


if __name__ == "__main__":
    sys.exit(main())
