#!/usr/bin/env python3
"""The real executable in picture mode on the merger city of `synth_city`
(a pending offer of gang 3 to the player's gang), headless, with the
synthetic installation and fresh XDG folders: the question box's answer
by a scripted click and the automatic answer leave the same game.

Each run ends the week once (`--week-box`, after which `--merger-answer`
answers the offer) and prints the hash of the game's saved bytes after
the scripted input (`--world-hash`). Rows: the Yes button's click and
`--merger-answer yes` give the same hash, the No button's and
`--merger-answer no` another one, and a run that answers nothing a third;
the box shows before a click on it and not after.

usage: window_answers.py TOLVANE SYNTH_CITY INSTALL
"""
import os
import re
import subprocess
import sys
import tempfile

import run_env
from run_env import check, failures

CITY = "merger-40x32"
# The box on the 800 x 600 frame, and points on its buttons' opaque pixels
# (the synthetic installation's button sprites 6 and 8).
BOX = "msgbox x=240 y=261 w=320 h=78 style=2 button_y=73 buttons=6:4,8:259"
YES, NO = "252,350", "478,354"
HASH = re.compile(r"world hash ([0-9a-f]{16})$")

# Name: the arguments after the common ones, and the answer's group (runs
# of one group give one hash).
ROWS = {
    "click yes": (["--click", YES], "yes"),
    "answer yes": (["--merger-answer", "yes"], "yes"),
    "click no": (["--click", NO], "no"),
    "answer no": (["--merger-answer", "no"], "no"),
    "unanswered": ([], "open"),
}


def main():
    tolvane, synth_city, install = (os.path.abspath(a) for a in sys.argv[1:4])
    with tempfile.TemporaryDirectory(prefix="tolvane-window-answers-") as tmp:
        env, cwd = run_env.isolated(tmp, install)
        env["TVN_MSGBOX"] = "1"
        cities = run_env.cities(synth_city, tmp)
        check(CITY in cities, "no %s in %s" % (CITY, sorted(cities)))
        if CITY not in cities:
            return 1
        hashes = {}
        for name, (more, group) in sorted(ROWS.items()):
            png = os.path.join(tmp, name.replace(" ", "-") + ".png")
            r = subprocess.run([tolvane, "--save", cities[CITY], "--png", png, "--mute", "--no-video", "--week-box",
                                "--world-hash"] + more, cwd=cwd, env=env, capture_output=True, text=True, timeout=600)
            check(r.returncode == 0, "%s: status %d: %s" % (name, r.returncode, r.stderr.strip()[:400]))
            lines = r.stdout.splitlines()
            found = [m.group(1) for m in map(HASH.match, lines) if m]
            check(len(found) == 1, "%s: world hash lines %r" % (name, found))
            if found:
                hashes.setdefault(group, set()).add((name, found[0]))
            # The box's frames: drawn on every frame while it is open; a click
            # on a button closes it before the picture's frame.
            boxes = lines.count(BOX)
            want = 0 if name.startswith("answer") else 1
            check(boxes == want, "%s: the question box drawn %d times, not %d" % (name, boxes, want))
        by_group = {g: {h for _, h in v} for g, v in hashes.items()}
        for group, got in sorted(by_group.items()):
            check(len(got) == 1, "%s: the runs differ: %s" % (group, sorted(hashes[group])))
        values = [next(iter(v)) for v in by_group.values() if len(v) == 1]
        check(len(values) == len(set(values)) == 3, "the answers do not give three games: %s" % by_group)
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("window answers: %d runs as the table says" % len(ROWS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
