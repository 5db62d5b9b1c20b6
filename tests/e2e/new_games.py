#!/usr/bin/env python3
"""The real executable starting new games on the synthetic installation,
headless, with fresh XDG folders: a new city from the command line and from
the menu, the scenarios and the tutorials, one row per command with the
outcome it has today.

An outcome is "ok" (status 0; OUT is written, two runs give the same bytes,
OUT passes `synth_city --check`, and `--save OUT --weeks 4 --save-out OUT2`
plays on; a row of WEEKS also ends each of its weeks and never the game),
("loose", TEXT) (as "ok", but `synth_city --check` finds TEXT in OUT),
("plays", LINE) (status 0, LINE among the lines printed), ("fails", TEXT)
(status 1, TEXT in a line on standard error, no "not built yet", nothing
written) or ("stops at", NAME) (status other than 0, "not built yet: NAME"
first on standard error, nothing written). When a part is built or the
installation changes, the rows it reaches change here.

The new cities of every size and gang count the command line takes (SIZES,
GANGS) on seeds 1 to 10: each writes a save that loads, plays four weeks
and passes the check; neither the street plan nor the headquarters search
refuses a size the command line takes.

With NEW_CITY_DRAWS, the new cities of a few seeds are built twice, each time
in a process of its own: both give the same generator words at the build's
draw marks and the same draw counts up to them, and each word is the
generator (214013, 2531011) stepped from the seed that many times.

With STREET_LIFE, the new cities of seeds 1 to 10 play their first street
week while the street view is drawn at an avenue crossing, at the city's
centre and at the player's headquarters: each view draws people and
vehicles and sees one of them move; and no block of the cities of seeds 1
to 50 has a kind past the plan's pieces of the synthetic installation.

usage: new_games.py TOLVANE SYNTH_CITY INSTALL [NEW_CITY_DRAWS [STREET_LIFE]]
TOLVANE_E2E_JOBS=N makes N runs of the size rows at a time (4 by default).
"""
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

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
    # A city of eight gangs saves the block maps of all eight.
    ("new-city-8-gangs", ["--new-city", "3", "--gangs", "8", "--weeks", "4", "--save-out", "OUT"], OK),
    # Refusals: one line naming the option and what it takes.
    ("new-city-bad-seed", ["--new-city", "abc", "--save-out", "OUT"],
     fails("--new-city abc: expected a seed from 0 to 4294967295")),
    ("new-city-hex-seed", ["--new-city", "0x10", "--save-out", "OUT"],
     fails("--new-city 0x10: expected a seed from 0 to 4294967295")),
    ("new-city-bad-size", ["--new-city", "1", "--city-size", "100x100", "--save-out", "OUT"],
     fails("--city-size 100x100: expected 40x32 or 80x64")),
    ("new-city-bad-gangs", ["--new-city", "1", "--gangs", "9", "--save-out", "OUT"],
     fails("--gangs 9: expected a number of gangs from 2 to 8")),
    # A size between the two is not offered: the street plan lays it out
    # on some seeds only.
    ("new-city-41x32", ["--new-city", "1", "--city-size", "41x32", "--save-out", "OUT"],
     fails("--city-size 41x32: expected 40x32 or 80x64")),
    # The scenario's start, saved before its first week.
    ("menu-scenario-weeks-0", ["--menu", "scenario", "Scene1.dat", "--weeks", "0", "--save-out", "OUT"], OK),
    # Four weeks of the scenarios of the installation.
    ("menu-scenario-weeks-4", ["--menu", "scenario", "Scene1.dat", "--weeks", "4", "--save-out", "OUT"], OK),
    ("new-scenario-weeks-4", ["--new", "Scene1.dat", "--weeks", "4", "--save-out", "OUT"], OK),
    ("scenario-0-weeks-4", ["--menu", "scenario", "Scenario0.tut", "--weeks", "4", "--save-out", "OUT"], OK),
    ("scenario-1-weeks-4", ["--menu", "scenario", "Scenario1.tut", "--weeks", "4", "--save-out", "OUT"], OK),
    ("versus-0-weeks-4", ["--menu", "scenario", "Versus0.tut", "--weeks", "4", "--save-out", "OUT"], OK),
    # The tutorials: the player's leader in its gangs' records; the weekly
    # turn ends a tutorial after its first week (result 1).
    ("menu-tutorial-weeks-4", ["--menu", "tutorial", "Tutorial1.tut", "--weeks", "4", "--save-out", "OUT"], OK),
    ("tutorial-0-ends", ["--menu", "tutorial", "Tutorial0.tut", "--weeks", "4", "--png", "PNG"],
     plays("Game over (ending 1).")),
]

# Rows whose every week is played: each weekly turn ends ("Week N has
# ended.") and none ends the game (each gang's boss earns on its
# headquarters, so the player's cash does not run out; the scenarios'
# gangs hold a new game's cash and stances).
WEEKS = {"new-city-weeks-52": 52, "menu-new-weeks-52": 52, "new-city-8-gangs": 4, "menu-scenario-weeks-4": 4,
         "new-scenario-weeks-4": 4, "scenario-0-weeks-4": 4, "scenario-1-weeks-4": 4, "versus-0-weeks-4": 4}

# Rows whose OUT, played on, goes on from the week it was saved in: the
# first week box of `--save OUT --weeks 4` names that week.
WEEK_KEPT = {"new-city-weeks-52": 53, "menu-new-weeks-52": 53}

# The new cities of every size and gang count on these seeds; the street
# plan's and the headquarters search's refusals, which no seed meets.
SIZES = ["40x32", "80x64"]
GANGS = [4, 8]
SIZE_SEEDS = range(1, 11)
REFUSALS = ("new city: Layout(", "new city: NoHq")

# The seeds of the street views and of the block kinds, and the number of
# plan pieces of the synthetic installation (block kinds 0 to 71).
STREET_SEEDS = range(1, 11)
KIND_SEEDS = range(1, 51)
PLAN_KINDS = 72


def check_weeks(name, said):
    weeks = WEEKS.get(name)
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


def check_sizes(tolvane, synth_city, env, cwd, tmp):
    """Every size and gang count on SIZE_SEEDS: a save that loads and plays
    four weeks."""
    def one(size, gangs, seed):
        name = "size-%s-%d-%d" % (size, gangs, seed)
        out = os.path.join(tmp, name + ".sav")
        again = os.path.join(tmp, name + "-again.sav")
        r = subprocess.run([tolvane, "--new-city", str(seed), "--city-size", size, "--gangs", str(gangs), "--save-out",
                            out, "--mute", "--no-video"], cwd=cwd, env=env, capture_output=True, text=True,
                           timeout=300)
        if r.returncode != 0:
            said = r.stderr.strip().splitlines()
            refused = r.returncode == 1 and len(said) == 1 and said[0].startswith(REFUSALS)
            check(False, "%s: %s: status %d: %s" % (name, "refused" if refused else "failed", r.returncode,
                                                    r.stderr.strip()))
            return None
        r = subprocess.run([tolvane, "--save", out, "--weeks", "4", "--save-out", again, "--mute", "--no-video"],
                           cwd=cwd, env=env, capture_output=True, text=True, timeout=300)
        check(r.returncode == 0 and os.path.exists(again), "%s: OUT does not play on: %s" % (name, r.stderr.strip()))
        check_weeks_of(name, r.stdout, 4)
        c = subprocess.run([synth_city, "--check", again], capture_output=True, text=True)
        check(c.returncode == 0, "%s: the save after four weeks fails the check: %s" % (name, c.stdout + c.stderr))
        return name

    rows = [(size, gangs, seed) for size in SIZES for gangs in GANGS for seed in SIZE_SEEDS]
    with ThreadPoolExecutor(max_workers=int(os.environ.get("TOLVANE_E2E_JOBS", "4"))) as pool:
        built = list(pool.map(lambda a: one(*a), rows))
    for size in SIZES:
        for gangs in GANGS:
            n = sum(1 for (s, g, _), b in zip(rows, built) if b and s == size and g == gangs)
            check(n > 0, "%s with %d gangs: no seed builds" % (size, gangs))


def check_weeks_of(name, said, weeks):
    ended = [l for l in said.splitlines() if l.startswith("Week ") and " has ended." in l]
    check(len(ended) == weeks, "%s: %d of %d weeks played" % (name, len(ended), weeks))


def check_street_life(street_life, install, env, cwd):
    def lines(seeds, more):
        r = subprocess.run([street_life, install, *more, *map(str, seeds)], cwd=cwd, env=env, capture_output=True,
                           text=True, timeout=600)
        check(r.returncode == 0, "street life: status %d: %s" % (r.returncode, r.stderr.strip()))
        return [l.split() for l in r.stdout.splitlines()]

    views = {}
    for f in lines(STREET_SEEDS, []):
        if f[2] != "kinds":
            views[(int(f[1]), f[2])] = (int(f[5]), int(f[7]), int(f[9]), f[3])
    for seed in STREET_SEEDS:
        for place in ("crossing", "centre", "headquarters"):
            people, vehicles, moved, at = views.get((seed, place), (0, 0, 0, "?"))
            check(people > 0 and vehicles > 0 and moved == 1,
                  "street life: seed %d %s at %s: %d people, %d vehicles, moved %d" % (seed, place, at, people,
                                                                                        vehicles, moved))
    for f in lines(KIND_SEEDS, ["--ticks", "1"]):
        if f[2] == "kinds":
            check(int(f[3]) < PLAN_KINDS, "seed %s: block kind %s has no plan piece" % (f[1], f[3]))


def main():
    tolvane, synth_city, install = (os.path.abspath(a) for a in sys.argv[1:4])
    new_city_draws = os.path.abspath(sys.argv[4]) if len(sys.argv) > 4 else None
    street_life = os.path.abspath(sys.argv[5]) if len(sys.argv) > 5 else None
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

        check_sizes(tolvane, synth_city, env, cwd, tmp)
        if new_city_draws:
            check_draws(new_city_draws, install, env, cwd)
        if street_life:
            check_street_life(street_life, install, env, cwd)

    if failures:
        print("%d failures" % len(failures))
        return 1
    print("all %d rows as listed" % len(ROWS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
