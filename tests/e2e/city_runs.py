#!/usr/bin/env python3
"""The real executable on the synthetic cities of `synth_city` and on the
standard synthetic save of `synth_saves`, headless, with the synthetic
installation and fresh XDG folders: one row per city and command, each with
the outcome it has today.

An outcome is "ok" (the run ends with status 0 and writes OUT; a
--play-weeks run prints one "play-week N: ... hash H" line per week, with
the hashes listed when the row gives them), or ("stops at", NAME): the run
ends with a status other than 0 and its first line on standard error is
"not built yet: NAME". A run that stops at another name, stops where "ok"
is listed, or leaves OUT, a picture or a part file after a stop fails. Runs
that end "ok" are made twice and must give the same OUT bytes and hashes;
the OUT of a run of weeks passes `synth_city --check` and loads again
(`tolvane --save OUT --save-out ...`). A truncated city ends with status 1
and the load's one-line message, with nothing written. Rows of MOVES also
compare where the police's squads and their members stand (`law_places`)
in the city and in OUT.

Chains: every city goes through `--weeks 1 --save-out` three times, each
run loading the file the one before wrote, and every file of the chain
loads again and passes the check; the OUT of `--ticks 24000` loads again.

When a part of the game is built, the rows it reaches change here: a row
turns "ok" (with its week hashes) or stops at the next missing part.

usage: city_runs.py TOLVANE SYNTH_CITY SYNTH_SAVES SAVE_CHUNKS INSTALL LAW_PLACES [PART]
PART: "weeks" (every row but the year-long runs, the chains and the
refusals), "years" (the year-long runs), "long" (only the rows marked long,
for an optimised build) or "all" (the default). TOLVANE_E2E_LONG=1 adds the
rows marked long; TOLVANE_E2E_JOBS=N makes N runs at a time (1 by default).
"""
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

import run_env
from run_env import check, failures, listing, read

OK = "ok"


def stops(name):
    return ("stops at", name)


# The commands, by name: the arguments after "--save CITY"; OUT and PNG are
# filled in per run.
COMMANDS = {
    "save-out": ["--save-out", "OUT"],
    "ticks-600": ["--ticks", "600", "--save-out", "OUT"],
    "ticks-3000": ["--ticks", "3000", "--save-out", "OUT"],
    "ticks-24000": ["--ticks", "24000", "--save-out", "OUT"],
    "weeks-1": ["--weeks", "1", "--save-out", "OUT"],
    "weeks-4": ["--weeks", "4", "--save-out", "OUT"],
    "weeks-52": ["--weeks", "52", "--save-out", "OUT"],
    "play-weeks-1": ["--play-weeks", "1", "--play-out", "OUT", "--png", "PNG"],
    "play-weeks-4": ["--play-weeks", "4", "--save-out", "OUT"],
    "play-weeks-52": ["--play-weeks", "52", "--save-out", "OUT"],
    # The weeks after an automatic answer to a pending merger offer.
    "answer-yes-weeks-4": ["--merger-answer", "yes", "--weeks", "4", "--save-out", "OUT"],
    "answer-no-weeks-4": ["--merger-answer", "no", "--weeks", "4", "--save-out", "OUT"],
}
# Runs of weeks: their OUT passes the check and loads again.
WEEKS = {"weeks-1", "weeks-4", "weeks-52", "play-weeks-4", "play-weeks-52", "ticks-24000", "answer-yes-weeks-4",
         "answer-no-weeks-4"}
# The year-long runs, the "years" part.
YEARS = {"weeks-52", "play-weeks-52"}

# A played week: the organiser's first opening (the newspaper), the street,
# plan and rooftop views and the toolbar all run through now.
STREET_VIEW = OK


# An outcome reached only after longer than the test's time limit in the
# sanitizer build: such a row runs only when TOLVANE_E2E_LONG is set.
def long(outcome):
    return ("long", outcome)


CITIES = ("bare-40x32", "street-40x32", "full-40x32", "bare-80x64", "street-80x64", "full-80x64", "ai-on-40x32",
          "buy-40x32", "rivals-40x32", "patrol-40x32", "violent-40x32", "staff-40x32", "ai-40x32", "ai-80x64",
          "orders-40x32", "merger-40x32")
# The standard synthetic save of synth_saves.
STANDARD = "Standard"

# (city, command): outcome. "ok" may be ("ok", [hash of week 1, ...]).
ROWS = {}
for _city in CITIES:
    ROWS[(_city, "save-out")] = OK
    ROWS[(_city, "weeks-1")] = OK
    ROWS[(_city, "weeks-52")] = OK
    ROWS[(_city, "play-weeks-1")] = STREET_VIEW
    ROWS[(_city, "play-weeks-4")] = OK
    # Longer than the test's time limit in the sanitizer build: the squads'
    # cities tick through their markers, the large ones through four times
    # the people, and a year of every city takes minutes.
    ROWS[(_city, "ticks-3000")] = long(OK)
    ROWS[(_city, "ticks-24000")] = long(OK)
    ROWS[(_city, "play-weeks-52")] = long(OK)
for _command in ("save-out", "weeks-1", "weeks-52", "play-weeks-4", "play-weeks-52", "ticks-24000"):
    ROWS[(STANDARD, _command)] = OK
# The large cities' weeks hold four times the people.
for _city in ("bare-80x64", "street-80x64", "full-80x64"):
    ROWS[(_city, "weeks-52")] = long(OK)
    ROWS[(_city, "play-weeks-4")] = long(OK)
# Runs whose game ends before their weeks are played: (weeks played, ending).
ENDS_EARLY = {}
# Cities without gang squads tick through.
ROWS[("bare-40x32", "ticks-3000")] = OK
ROWS[("ai-on-40x32", "ticks-3000")] = OK
ROWS[("bare-40x32", "ticks-24000")] = OK
# A short run of the squads' cities keeps their markers, shots and deaths
# within the time limit.
ROWS[("street-40x32", "ticks-600")] = OK
# The street city whose second lieutenants buy a shop instead of collecting
# protection there.
ROWS[("buy-40x32", "ticks-600")] = OK
# The street city whose rival squads meet in front of gang 0's headquarters.
ROWS[("rivals-40x32", "ticks-600")] = OK
ROWS[("full-40x32", "ticks-600")] = OK
# The full city whose squads start with violent orders queued.
ROWS[("violent-40x32", "ticks-600")] = OK
# The full city whose police squads start with a patrol queued: 3000 ticks
# of it fit in the time limit.
ROWS[("patrol-40x32", "ticks-3000")] = OK
# The full city whose human gangs' lawyers, accountants and business plans
# had their week started: their orders run in the ticks.
ROWS[("staff-40x32", "ticks-600")] = OK
# The violent city whose raiders drive a car, whose assault is on a
# policeman and whose recruiter searches a business where free hoods stand.
ROWS[("orders-40x32", "ticks-3000")] = OK
ROWS[("orders-40x32", "weeks-4")] = OK
# The city whose computer gang 3 waits for the player's answer to its
# merger offer: its weeks play with the offer taken or refused (the week
# box's closing refuses one still open).
ROWS[("merger-40x32", "answer-yes-weeks-4")] = OK
ROWS[("merger-40x32", "answer-no-weeks-4")] = OK
ROWS[("merger-40x32", "ticks-3000")] = OK

# The computer gangs' cities play their weeks through: every goal of a
# computer gang's planning has its routine.

# Whether every squad officer of the city (squads and members of the police
# lists) stands on another tile in OUT ("all") or on his own ("none"). The
# full city's squads start without orders, so ticks alone leave them where
# they stand; the weekly turn's planner gives them their rounds. The patrol
# city's squads set out on their queued patrol; its detective of list
# "type12.2" has no order and stays (STAYS: lists whose officers must be
# where they were, left out of the MOVES count).
MOVES = {
    ("full-40x32", "ticks-600"): "none",
    ("full-40x32", "ticks-3000"): "none",
    ("full-40x32", "weeks-1"): "all",
    ("patrol-40x32", "ticks-3000"): "all",
}
STAYS = {("patrol-40x32", "ticks-3000"): {"type12.2"}}
# Game ids of officers whose round has brought them back to their own tile
# at the end of the run: they must stand there again, and are left out of
# the MOVES count too. None in these runs (the patrol city's bosses walk
# their rounds around 110..123, 36..43 at the end).
BACK = {}

# The chunks a load and save change on purpose: the city (its stored random
# value, moved by the loader's draws) and the police (moved to the first
# special place when it stands where a scenario keeps it).
NORMALISED = {2, 0x82, 10}
WEEK_LINE = re.compile(r"play-week (\d+): week \S+ hash ([0-9a-f]{16}) ")
WEEK_BOX = re.compile(r"Week \d+ has ended\. ")


def places(law_places, path, lists=None):
    """Game id: tile of every squad and member the police and FBI list (only
    of the squads of `lists` when given)."""
    out = subprocess.run([law_places, path], capture_output=True, text=True, check=True).stdout.splitlines()
    tiles, list_of = {}, {}
    for line in out:
        f = line.split()
        if f[0] == "squad":
            list_of[int(f[2])] = f[1]
        if f[0] in ("squad", "member"):
            squad = int(f[2])
            if lists is None or list_of.get(squad) in lists:
                tiles[int(f[2 if f[0] == "squad" else 1])] = (int(f[3]), int(f[4]))
    return tiles


def moved(before, after):
    """"all", "none" or "some" of the officers listed in both moved."""
    both = [i for i in before if i in after]
    n = sum(before[i] != after[i] for i in both)
    return "none" if not both or n == 0 else "all" if n == len(both) else "some"


def refusals(tolvane_run, city, tmp):
    """A truncated city ends with the load's message and writes nothing; a
    run that save mode cannot make says so, plays nothing and writes
    nothing."""
    cut = os.path.join(tmp, "cut.sav")
    with open(city, "rb") as f:
        data = f.read()
    with open(cut, "wb") as f:
        f.write(data[:len(data) // 2])
    for command in ("save-out", "play-weeks-1", "play-weeks-4"):
        out_dir = os.path.join(tmp, "out", "cut." + command)
        os.makedirs(out_dir)
        args = [os.path.join(out_dir, "OUT.sav") if a == "OUT" else os.path.join(out_dir, "shot.png") if a == "PNG"
                else a for a in COMMANDS[command]]
        r = tolvane_run(["--save", cut] + args, timeout=300)
        check(r.returncode == 1, "cut city, %s: status %d" % (command, r.returncode))
        check(r.stderr.startswith(cut + ": ") and len(r.stderr.splitlines()) == 1,
              "cut city, %s: message %r" % (command, r.stderr))
        check(not os.listdir(out_dir), "cut city, %s: left %s" % (command, os.listdir(out_dir)))

    out_dir = os.path.join(tmp, "out", "bench-save-out")
    os.makedirs(out_dir)
    r = tolvane_run(["--save", city, "--bench", "2", "--save-out", os.path.join(out_dir, "OUT.sav")])
    check(r.returncode == 1 and len(r.stderr.splitlines()) == 1 and "--png" in r.stderr and not r.stdout,
          "--bench with --save-out: status %d, %r %r" % (r.returncode, r.stdout, r.stderr))
    check(not os.listdir(out_dir), "--bench with --save-out: left %s" % os.listdir(out_dir))


def main():
    tolvane, synth_city, synth_saves, save_chunks, install, law_places = (os.path.abspath(a) for a in sys.argv[1:7])
    part = sys.argv[7] if len(sys.argv) > 7 else "all"
    wanted = {"weeks": lambda c: c not in YEARS, "years": lambda c: c in YEARS, "all": lambda c: True,
              "long": lambda c: True}[part]
    with tempfile.TemporaryDirectory(prefix="tolvane-city-runs-") as tmp:
        env, cwd = run_env.isolated(tmp, install)
        cities = run_env.cities(synth_city, tmp)
        check(sorted(cities) == sorted(CITIES), "cities written: %s" % sorted(cities))
        saves_dir = os.path.join(tmp, "saves")
        subprocess.run([synth_saves, saves_dir], capture_output=True, check=True)
        cities[STANDARD] = os.path.join(saves_dir, STANDARD + ".01")

        def tolvane_run(args, timeout=1800):
            return subprocess.run([tolvane] + args + ["--mute", "--no-video"], cwd=cwd, env=env, capture_output=True,
                                  text=True, timeout=timeout)

        def run(city, command, tag, src=None):
            out_dir = os.path.join(tmp, "out", "%s.%s.%s" % (city, command, tag))
            os.makedirs(out_dir)
            out, png = os.path.join(out_dir, "OUT.sav"), os.path.join(out_dir, "shot.png")
            args = [out if a == "OUT" else png if a == "PNG" else a for a in COMMANDS[command]]
            return tolvane_run(["--save", src or cities[city]] + args), out, out_dir

        def loads_again(name, path):
            """`path` passes the city check and a load and save of its own."""
            r = subprocess.run([synth_city, "--check", path], capture_output=True, text=True)
            check(r.returncode == 0, "%s: the city check fails: %s" % (name, (r.stdout + r.stderr).strip()[-400:]))
            again = path + ".again.sav"
            r = tolvane_run(["--save", path, "--save-out", again])
            check(r.returncode == 0, "%s: does not load again: %s" % (name, r.stderr.strip()[:400]))
            if os.path.exists(again):
                os.remove(again)

        def row(city, command, expected):
            name = "%s %s" % (city, command)
            r, out, out_dir = run(city, command, "a")
            err = r.stderr.splitlines()
            if expected != OK and not (isinstance(expected, tuple) and expected[0] == OK):
                want = "not built yet: " + expected[1]
                check(r.returncode != 0, "%s: ends with status 0 where it should stop at %s" % (name, expected[1]))
                check(err[:1] == [want], "%s: stops with %r, the table says %r" % (name, err[:1], want))
                check(not os.listdir(out_dir), "%s: a stopped run left %s" % (name, os.listdir(out_dir)))
                return
            check(r.returncode == 0, "%s: status %d: %s" % (name, r.returncode, r.stderr.strip()[:400]))
            if r.returncode != 0:
                return
            check(os.path.exists(out), "%s: no OUT" % name)
            check(not [f for f in os.listdir(out_dir) if f.endswith(".tolvane-part")], "%s: a part file is left" % name)
            lines = r.stdout.splitlines()
            hashes = [m.group(2) for m in map(WEEK_LINE.match, lines) if m]
            if "weeks" in command:
                weeks = int(command.rsplit("-", 1)[1])
                played = len(hashes) if command.startswith("play-") else len(list(filter(WEEK_BOX.match, lines)))
                over = [l for l in lines if l.startswith("Game over")]
                if (city, command) in ENDS_EARLY:
                    weeks, ending = ENDS_EARLY[(city, command)]
                    check(over == ["Game over (ending %d)." % ending], "%s: %s, the table says ending %d" %
                          (name, over or lines[-1:], ending))
                else:
                    check(not over, "%s: %s" % (name, lines[-1:]))
                check(played == weeks, "%s: %d week lines in %r" % (name, played, r.stdout[-400:]))
                if isinstance(expected, tuple):
                    check(hashes == list(expected[1]), "%s: week hashes %s, the table says %s" % (name, hashes, expected[1]))
            if command == "save-out":
                a, b = listing(save_chunks, cities[city])[0], listing(save_chunks, out)[0]
                check([c[0] for c in a] == [c[0] for c in b], "%s: chunks %s -> %s" % (name, a, b))
                for (cid, _, alen, ahash), (_, _, blen, bhash) in zip(a, b):
                    check(alen == blen and (ahash == bhash or cid in NORMALISED),
                          "%s: chunk %d changed (%d -> %d bytes)" % (name, cid, alen, blen))
            if command in WEEKS:
                loads_again(name, out)
            if (city, command) in MOVES:
                start, end = places(law_places, cities[city]), places(law_places, out)
                check(start, "%s: the city lists no squads" % name)
                stays = places(law_places, cities[city], STAYS.get((city, command), set()))
                check(moved(stays, end) == "none", "%s: officers of %s moved" % (name, STAYS.get((city, command))))
                back = BACK.get((city, command), set())
                check(all(i in start and end.get(i) == start[i] for i in back),
                      "%s: officers %s are not back on their tiles" % (name, sorted(back)))
                got = moved({i: t for i, t in start.items() if i not in stays and i not in back}, end)
                check(got == MOVES[(city, command)],
                      "%s: %s of the squad officers moved, the table says %s" % (name, got, MOVES[(city, command)]))
            again, out2, _ = run(city, command, "b")
            check(again.returncode == 0 and os.path.exists(out2) and read(out2) == read(out),
                  "%s: a second run gives other bytes" % name)
            check([m.group(2) for m in map(WEEK_LINE.match, again.stdout.splitlines()) if m] == hashes,
                  "%s: a second run gives other week hashes" % name)

        chosen = []
        for (city, command), expected in sorted(ROWS.items()):
            if city not in cities or not wanted(command):
                continue
            is_long = isinstance(expected, tuple) and expected[0] == "long"
            if part == "long" and not is_long:
                continue
            if is_long:
                if part != "long" and not os.environ.get("TOLVANE_E2E_LONG"):
                    print("left out (long): %s %s" % (city, command), flush=True)
                    continue
                expected = expected[1]
            chosen.append((city, command, expected))
        def chain(city):
            """Three weeks, each run loading the file the run before wrote; a
            city whose first week stops (its weeks-1 row holds that) has none."""
            if ROWS.get((city, "weeks-1")) != OK:
                print("left out (its week stops): %s chain" % city, flush=True)
                return
            src = cities[city]
            for link in range(3):
                name = "%s chain %d" % (city, link + 1)
                r, out, _ = run(city, "weeks-1", "chain%d" % link, src)
                check(r.returncode == 0, "%s: status %d: %s" % (name, r.returncode, r.stderr.strip()[:400]))
                if r.returncode != 0:
                    return
                loads_again(name, out)
                src = out

        jobs = max(1, int(os.environ.get("TOLVANE_E2E_JOBS", "1")))
        with ThreadPoolExecutor(max_workers=jobs) as pool:
            work = [pool.submit(row, *c) for c in chosen]
            if part not in ("years", "long"):
                work += [pool.submit(chain, city) for city in sorted(cities)]
            for done in work:
                done.result()

        if part not in ("years", "long"):
            refusals(tolvane_run, cities["bare-40x32"], tmp)

        for folder in ("xdg_config_home", "xdg_data_home"):
            for root, _, files in os.walk(os.path.join(tmp, folder)):
                for f in files:
                    check(not f.endswith(".tolvane-part"), "part file left: " + os.path.join(root, f))
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("%d rows as the table says" % len(chosen))
    return 0


if __name__ == "__main__":
    sys.exit(main())
