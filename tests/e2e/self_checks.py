#!/usr/bin/env python3
"""The computer gangs' synthetic cities and new cities played with every
self-check switch on (each QZ_..._VERIFY of the switch table in
docs/decisions.md): every run must end with status 0 and write the same
bytes as the run without any switch. A stopped check prints its "fatal:"
line.

usage: self_checks.py TOLVANE SYNTH_CITY INSTALL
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

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CITIES = ("ai-on-40x32", "ai-40x32", "ai-80x64")
NEW_CITIES = ("1", "5", "7")
WEEKS = "2"


def switches():
    with open(os.path.join(ROOT, "docs", "decisions.md"), encoding="utf-8") as f:
        return sorted(set(re.findall(r"^\| `(QZ_[A-Z0-9_]+_VERIFY)` \|", f.read(), re.M)))


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    tolvane, synth_city, install = (os.path.abspath(a) for a in argv[1:])
    names = switches()
    check(len(names) > 0, "docs/decisions.md lists no self-check switch")
    jobs = int(os.environ.get("TOLVANE_E2E_JOBS", "1"))
    with tempfile.TemporaryDirectory(prefix="tolvane-self-checks-") as tmp:
        cities = run_env.cities(synth_city, tmp)
        games = {c: ["--save", cities[c], "--play-weeks", WEEKS] for c in CITIES}
        games.update({f"new-{s}": ["--new-city", s, "--play-weeks", WEEKS] for s in NEW_CITIES})
        runs = {}

        def run(game, on):
            work = os.path.join(tmp, "runs", f"{game}.{'on' if on else 'off'}")
            os.makedirs(work)
            env, cwd = run_env.isolated(work, install)
            if on:
                env.update({n: "1" for n in names})
            out = os.path.join(work, "OUT.sav")
            r = subprocess.run([tolvane] + games[game] + ["--save-out", out, "--mute", "--no-video"], cwd=cwd, env=env,
                               capture_output=True, text=True, timeout=3000)
            runs[(game, on)] = (r, out)

        order = sorted(((g, on) for g in games for on in (True, False)), key=lambda k: ("80x64" not in k[0], not k[1]))
        with ThreadPoolExecutor(max_workers=jobs) as pool:
            for f in [pool.submit(run, g, on) for g, on in order]:
                f.result()
        for game in games:
            for on in (True, False):
                r, _ = runs[(game, on)]
                said = [l for l in r.stderr.splitlines() if l.startswith("fatal: ")]
                check(r.returncode == 0, f"{game} with {'every' if on else 'no'} switch: status {r.returncode}: "
                                         f"{said[0] if said else r.stderr.strip()[-600:]}")
            (a, out_a), (b, out_b) = runs[(game, True)], runs[(game, False)]
            if a.returncode == 0 and b.returncode == 0:
                check(read(out_a) == read(out_b), f"{game}: the self-checks change the saved bytes")
    if failures:
        print(f"{len(failures)} failed")
        return 1
    print(f"{', '.join(games)}: {WEEKS} weeks with {len(names)} self-checks on, the same saves as without")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
