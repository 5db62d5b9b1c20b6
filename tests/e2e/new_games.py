#!/usr/bin/env python3
"""The real executable starting new games on the synthetic installation,
headless, with fresh XDG folders: a new city from the command line and from
the menu, a scenario and the tutorial, one row per command with the outcome
it has today.

An outcome is "ok" (status 0; OUT is written, two runs give the same bytes,
OUT passes `synth_city --check`, and `--save OUT --weeks 4 --save-out OUT2`
plays on; a row of WHOLE_YEAR also ends each of its weeks and never the
game), ("loose", TEXT) (as "ok", but `synth_city --check` finds TEXT in
OUT), ("plays", LINE) (status 0, LINE among the lines printed), ("fails",
TEXT) (status 1, TEXT in a line on standard error, no "not built yet",
nothing written) or ("stops at", NAME) (status other than 0, "not built yet:
NAME" first on standard error, nothing written). When a part is built or the
installation changes, the rows it reaches change here.

With NEW_CITY_DRAWS, the new cities of a few seeds are built twice, each time
in a process of its own: both give the same generator words at the build's
draw marks and the same draw counts up to them, and each word is the
generator (214013, 2531011) stepped from the seed that many times.

usage: new_games.py TOLVANE SYNTH_CITY INSTALL [NEW_CITY_DRAWS]
"""
import os
import subprocess
import sys
import tempfile

import lcg
import run_env
from run_env import check, failures, read

OK = "ok"


def fails(text):
    return ("fails", text)


def stops(name):
    return ("stops at", name)


def loose(text):
    return ("loose", text)


def plays(line):
    return ("plays", line)


# (name, arguments, outcome); OUT and PNG are filled in per run.
ROWS = [
    ("new-city-weeks-52", ["--new-city", "7", "--weeks", "52", "--save-out", "OUT"], OK),
    # Without a seed the menu's new city takes the clock's seconds.
    ("menu-new-weeks-52", ["--menu", "new", "--seed", "7", "--weeks", "52", "--save-out", "OUT"], OK),
    # The timed weeks are played; the picture is not drawn after them.
    ("new-city-play-weeks-4", ["--new-city", "7", "--play-weeks", "4", "--png", "PNG"], plays("play-week 4: week 4 ")),
    # The scenario's start, saved before its first week (the synthetic scene's
    # weeks end the game in its first week).
    ("menu-scenario-weeks-0", ["--menu", "scenario", "Scene1.dat", "--weeks", "0", "--save-out", "OUT"], OK),
    # Four weeks of the scenario: its first week ends the game (ending 2) and
    # its report names members the ending gangs let go, whom the save drops.
    ("menu-scenario-weeks-4", ["--menu", "scenario", "Scene1.dat", "--weeks", "4", "--save-out", "OUT"], OK),
    # The tutorial: the player's leader in its gangs' records, four weeks.
    ("menu-tutorial-weeks-4", ["--menu", "tutorial", "Tutorial1.tut", "--weeks", "4", "--save-out", "OUT"], OK),
]

# Rows whose every week is played: each weekly turn ends ("Week N has
# ended.") and none ends the game (each gang's boss earns on its
# headquarters, so the player's cash does not run out).
WHOLE_YEAR = {"new-city-weeks-52": 52, "menu-new-weeks-52": 52}
# Rows whose OUT, played on, goes on from the week it was saved in: the
# first week box of `--save OUT --weeks 4` names that week.
WEEK_KEPT = {"new-city-weeks-52": 53, "menu-new-weeks-52": 53}


def check_weeks(name, said):
    weeks = WHOLE_YEAR.get(name)
    if weeks is None:
        return
    lines = said.splitlines()
    ended = [l for l in lines if l.startswith("Week ") and " has ended." in l]
    check(len(ended) == weeks and ended[-1].startswith("Week %d has ended." % weeks),
          "%s: %d of %d weeks played: %s" % (name, len(ended), weeks, ended[-1:] if ended else "none"))
    over = [l for l in lines if l.startswith("Game over")]
    check(not over, "%s: the game ends early: %s" % (name, over))


# The seeds of the draw-count check; each build takes some seconds in a
# debug build.
DRAW_SEEDS = [1, 2, 3, 4, 5]


def jump(state, n):
    """The generator's state after n steps from `state`."""
    mul, add = 1, 0
    a, c = lcg.MUL, lcg.ADD
    while n:
        if n & 1:
            mul, add = (a * mul) & lcg.MASK, (a * add + c) & lcg.MASK
        a, c = (a * a) & lcg.MASK, (a * c + c) & lcg.MASK
        n >>= 1
    return (mul * state + add) & lcg.MASK


def check_draws(new_city_draws, install, env, cwd):
    runs = []
    for _ in range(2):
        r = subprocess.run([new_city_draws, install, *map(str, DRAW_SEEDS)], cwd=cwd, env=env, capture_output=True,
                           text=True, timeout=600)
        check(r.returncode == 0, "draws: status %d: %s" % (r.returncode, r.stderr.strip()))
        runs.append(r.stdout.splitlines())
    check(runs[0] == runs[1], "draws: the two runs differ:\n%s\n%s" % ("\n".join(runs[0]), "\n".join(runs[1])))
    check(len(runs[0]) == len(DRAW_SEEDS), "draws: %d lines for %d seeds" % (len(runs[0]), len(DRAW_SEEDS)))
    for line in runs[0]:
        f = line.split()
        seed, marks, counts = int(f[1]), [int(v) for v in f[3:7]], [int(v) for v in f[8:12]]
        check(counts == sorted(counts), "draws: seed %d: counts out of order: %s" % (seed, counts))
        for k, (mark, n) in enumerate(zip(marks, counts)):
            check(jump(seed, n) == mark, "draws: seed %d mark %d: %d after %d draws, the generator gives %d"
                  % (seed, k, mark, n, jump(seed, n)))


def main():
    tolvane, synth_city, install = (os.path.abspath(a) for a in sys.argv[1:4])
    new_city_draws = os.path.abspath(sys.argv[4]) if len(sys.argv) > 4 else None
    with tempfile.TemporaryDirectory(prefix="tolvane-new-games-") as tmp:
        env, cwd = run_env.isolated(tmp, install)

        def run(args, out_dir):
            os.makedirs(out_dir)
            out = os.path.join(out_dir, "OUT.sav")
            png = os.path.join(out_dir, "PNG.png")
            full = [out if a == "OUT" else png if a == "PNG" else a for a in args]
            r = subprocess.run([tolvane, *full, "--mute", "--no-video"], cwd=cwd, env=env, capture_output=True,
                               text=True, timeout=300)
            return r.returncode, r.stderr, out, sorted(os.listdir(out_dir)), r.stdout

        for name, args, outcome in ROWS:
            rc, err, out, left, said = run(args, os.path.join(tmp, name + "-1"))
            lines = err.strip().splitlines()
            check("not built yet" not in err + said or outcome[0] == "stops at",
                  "%s: prints not built yet: %s" % (name, err.strip()))
            if outcome[0] == "plays":
                check(rc == 0 and any(l.startswith(outcome[1]) for l in said.splitlines()),
                      "%s: status %d, want a line %r: %s" % (name, rc, outcome[1], said + err))
                continue
            if outcome == OK or outcome[0] == "loose":
                check(rc == 0 and os.path.exists(out), "%s: status %d: %s" % (name, rc, err.strip()))
                check_weeks(name, said)
                if rc != 0 or not os.path.exists(out):
                    continue
                rc2, err2, out2, _, _ = run(args, os.path.join(tmp, name + "-2"))
                check(rc2 == 0 and read(out) == read(out2), "%s: a second run differs: %s" % (name, err2.strip()))
                c = subprocess.run([synth_city, "--check", out], capture_output=True, text=True)
                if outcome == OK:
                    check(c.returncode == 0, "%s: OUT fails the check: %s" % (name, c.stdout + c.stderr))
                else:
                    check(c.returncode != 0 and outcome[1] in c.stdout + c.stderr,
                          "%s: want the check to find %r: %s" % (name, outcome[1], c.stdout + c.stderr))
                again = os.path.join(tmp, name + "-again.sav")
                r = subprocess.run([tolvane, "--save", out, "--weeks", "4", "--save-out", again, "--mute",
                                    "--no-video"], cwd=cwd, env=env, capture_output=True, text=True, timeout=300)
                check(r.returncode == 0 and os.path.exists(again),
                      "%s: OUT does not play on: %s" % (name, r.stderr.strip()))
                if name in WEEK_KEPT:
                    boxes = [l for l in r.stdout.splitlines() if l.startswith("Week ") and " has ended." in l]
                    want = "Week %d has ended." % WEEK_KEPT[name]
                    check(boxes and boxes[0].startswith(want),
                          "%s: OUT played on says %s, not %r" % (name, boxes[:1] or "nothing", want))
                continue
            check(rc != 0, "%s: status 0 where %s was expected" % (name, outcome))
            check(left == [], "%s: files left after the stop: %s" % (name, left))
            if outcome[0] == "fails":
                check(rc == 1 and any(outcome[1] in l for l in lines),
                      "%s: status %d, want %r: %s" % (name, rc, outcome[1], err.strip()))
            else:
                want = "not built yet: " + outcome[1]
                check(lines and lines[0] == want, "%s: want %r: %s" % (name, want, err.strip()))

        if new_city_draws:
            check_draws(new_city_draws, install, env, cwd)

    if failures:
        print("%d failures" % len(failures))
        return 1
    print("all %d rows as listed" % len(ROWS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
