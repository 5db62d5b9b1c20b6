#!/usr/bin/env python3
"""Two builds of the real executable, made by different compilers, play the
same games: every synthetic city of `synth_city` for a few weeks (the weeks'
hash lines and the saved bytes must be the same) and a new city (the same
saved bytes). Both run headless on the synthetic installation with fresh
user folders.

Both programs are built from the same source, so a fault in the source
plays the same in both and passes here: this compares the compilers and
their optimisations, not the results; scripts/pinned_results (CTest entry
e2e.pinned_results) holds the results.

usage: compiler_compare.py NAME_A TOLVANE_A NAME_B TOLVANE_B SYNTH_CITY INSTALL
TOLVANE_COMPARE_WEEKS=N plays N weeks of each city (2 by default);
TOLVANE_E2E_JOBS=N makes N runs at a time (1 by default).
"""
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

import run_env
from run_env import check, failures, read

WEEK_LINE = re.compile(r"play-week (\d+): week \S+ hash ([0-9a-f]{16}) ")
NEW_CITY_SEED = "7"


def main(argv):
    if len(argv) != 7:
        sys.stderr.write(__doc__)
        return 2
    name_a, tolvane_a, name_b, tolvane_b, synth_city, install = argv[1:]
    weeks = os.environ.get("TOLVANE_COMPARE_WEEKS", "2")
    jobs = int(os.environ.get("TOLVANE_E2E_JOBS", "1"))
    with tempfile.TemporaryDirectory() as tmp:
        cities = run_env.cities(synth_city, tmp)
        check(len(cities) > 0, "synth_city wrote no city")
        runs = {}  # (game, build) -> (status, hashes, out path, stderr)

        def run(game, build, program, args):
            work = os.path.join(tmp, "runs", f"{game}.{build}")
            os.makedirs(work)
            env, cwd = run_env.isolated(work, install)
            out = os.path.join(work, "OUT.sav")
            r = subprocess.run([program] + args + ["--save-out", out, "--mute", "--no-video"], cwd=cwd, env=env,
                               capture_output=True, text=True, timeout=1800)
            hashes = [m.groups() for m in WEEK_LINE.finditer(r.stdout)]
            runs[(game, build)] = (r.returncode, hashes, out, r.stderr)

        games = {city: ["--save", path, "--play-weeks", weeks] for city, path in sorted(cities.items())}
        games["new-city"] = ["--new-city", NEW_CITY_SEED, "--weeks", weeks]
        with ThreadPoolExecutor(max_workers=jobs) as pool:
            for f in [pool.submit(run, game, build, program, args) for game, args in games.items()
                      for build, program in ((name_a, tolvane_a), (name_b, tolvane_b))]:
                f.result()
        for game in games:
            a, b = runs[(game, name_a)], runs[(game, name_b)]
            for build, r in ((name_a, a), (name_b, b)):
                check(r[0] == 0, f"{game}: the {build} build's run ends with status {r[0]}: {r[3][-2000:]}")
            if a[0] != 0 or b[0] != 0:
                continue
            if game != "new-city":
                check(len(a[1]) == int(weeks), f"{game}: {name_a} printed {len(a[1])} week lines, not {weeks}")
                check(a[1] == b[1], f"{game}: week hashes {name_a} {a[1]} against {name_b} {b[1]}")
            check(read(a[2]) == read(b[2]), f"{game}: {name_a} and {name_b} write different saves")
    if failures:
        print(f"{len(failures)} failed")
        return 1
    print(f"{len(games) - 1} synthetic cities ({weeks} weeks) and a new city: the same week hashes and saves "
          f"from {name_a} and {name_b}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
