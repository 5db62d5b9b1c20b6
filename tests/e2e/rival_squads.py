#!/usr/bin/env python3
"""The rival squads of `rivals-40x32` stand guard in sight of each other: a
run of the real executable traces their looks (draws of the hood sight
code) and the shots their kill orders lead to (draws of the combat rules),
both gangs' men fire, somebody is killed, gang 1's leader among them, two
runs give the same OUT,
and a squad whose leader died is led in OUT by one of his men or has none
of them left; a shorter run ends while an heir leads gang 1's squad.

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
# Gang 1's leader is shot before tick 265; the heir leads until past tick
# 350 and his men are all dead by 450.
HEIR_TICKS = "300"
# Draw sites the meeting must reach.
SIGHT_SITE = "src/sim/people/hood_goals/sight.cpp"
SHOT_SITE = "src/sim/combat/rules.cpp"


def lieutenants(law_places, path):
    """Game id: gang slot of every gang's lieutenant."""
    out = subprocess.run([law_places, "--gangs", path], capture_output=True, text=True, check=True).stdout
    return {int(f[2]): int(f[1]) for f in (line.split() for line in out.splitlines()) if f[0] == "lieutenant"}


def trace_object(line):
    """The game id a traced draw is made for: the object the tick runs."""
    return next((int(f[len("object="):]) for f in line.split() if f.startswith("object=")), None)


def squads(law_places, path):
    """Leader game id: (gang, life, [living hoods' ids]) of every gang squad."""
    out = subprocess.run([law_places, "--gangs", path], capture_output=True, text=True, check=True).stdout
    led = {}
    for line in out.splitlines():
        f = line.split()
        if f[0] == "leader":
            led[int(f[2])] = (int(f[1]), int(f[5]), [])
        elif f[0] == "hood" and int(f[5]) == 0:
            led[int(f[2])][2].append(int(f[1]))
    return led


def run(tolvane, env, cwd, city, ticks, out, trace=None):
    extra = {"QZ_DRAW_TRACE": trace + ":1"} if trace else {}
    r = subprocess.run([tolvane, "--save", city, "--ticks", ticks, "--save-out", out, "--mute", "--no-video"],
                       cwd=cwd, env=dict(env, **extra), capture_output=True, text=True, timeout=900)
    check(r.returncode == 0, "run of %s ticks: status %d: %s" % (ticks, r.returncode, r.stderr.strip()[:400]))
    return r.returncode == 0


def dead_leaders(before, after):
    """The squads' leaders of `before` that are gone or not alive in `after`."""
    return [l for l in before if l not in after or after[l][1] != 0]


def led_by_heirs(before, after, dead):
    """Checks the heir rule for each dead leader: his squad is led by one of
    his men, who leads the others alive, or none of them is alive. The
    number of squads led by an heir."""
    led = 0
    for leader in dead:
        gang, _, men = before[leader]
        heirs = [l for l, (g, life, _) in after.items() if l in men and g == gang and life == 0]
        left = [m for m in men if (m in after and after[m][1] == 0) or any(m in sq for _, _, sq in after.values())]
        check(len(heirs) <= 1, "the squad of dead leader %d has heirs %s" % (leader, heirs))
        if heirs:
            led += 1
            rest = sorted(m for m in left if m != heirs[0])
            check(sorted(after[heirs[0]][2]) == rest,
                  "heir %d of leader %d leads %s, not his fellows %s" % (heirs[0], leader, after[heirs[0]][2], rest))
        else:
            check(not left, "the squad of dead leader %d is led by none of his men %s" % (leader, left))
    return led


def main():
    tolvane, synth_city, install, law_places = (os.path.abspath(a) for a in sys.argv[1:5])
    with tempfile.TemporaryDirectory(prefix="tolvane-rivals-") as tmp:
        env, cwd = run_env.isolated(tmp, install)
        city = run_env.cities(synth_city, tmp)[CITY]
        before = squads(law_places, city)
        lts = lieutenants(law_places, city)
        check(len(before) == 4, "the city lists %d gang squads" % len(before))
        outs = []
        for tag in ("a", "b"):
            out, trace = os.path.join(tmp, tag + ".sav"), os.path.join(tmp, tag + ".trace")
            if not run(tolvane, env, cwd, city, TICKS, out, trace):
                break
            with open(trace) as f:
                sites = [line for line in f if SIGHT_SITE in line or SHOT_SITE in line]
            check(any(SIGHT_SITE in l for l in sites), "run %s: no draw of the sight code in the trace" % tag)
            check(any(SHOT_SITE in l for l in sites), "run %s: no shot drawn in the trace" % tag)
            # A squad's men are ticked by their lieutenant: the shots his
            # tick draws are his men's. Both meeting squads fire.
            firing = {lts.get(trace_object(l)) for l in sites if SHOT_SITE in l}
            check({0, 1} <= firing, "run %s: shots drawn by the men of gangs %s only" % (tag, sorted(firing - {None})))
            outs.append(out)
        if len(outs) == 2:
            check(read(outs[0]) == read(outs[1]), "two runs give other bytes")
            after = squads(law_places, outs[0])
            lost = [l for l, (_, _, men) in before.items() if l not in after or len(after[l][2]) < len(men)]
            check(lost, "nobody of the squads was killed")
            # Gang 1's meeting leader stands in the line of fire of gang 0's men.
            dead = dead_leaders(before, after)
            check(any(before[l][0] == 1 for l in dead), "no leader of gang 1 died: %s" % sorted(dead))
            led_by_heirs(before, after, dead)
        # Soon after gang 1's leader is shot one of his men leads the squad.
        out = os.path.join(tmp, "heir.sav")
        if run(tolvane, env, cwd, city, HEIR_TICKS, out):
            after = squads(law_places, out)
            dead = dead_leaders(before, after)
            check(any(before[l][0] == 1 for l in dead), "no leader of gang 1 died in %s ticks" % HEIR_TICKS)
            check(led_by_heirs(before, after, dead) > 0, "no squad is led by an heir in %s ticks" % HEIR_TICKS)
    if failures:
        print("%d failures" % len(failures))
        return 1
    print("the rival squads see each other and shoot; a leader's heir leads his squad; two runs alike")
    return 0


if __name__ == "__main__":
    sys.exit(main())
