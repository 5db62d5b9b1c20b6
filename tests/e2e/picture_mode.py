#!/usr/bin/env python3
"""The real executable in picture mode: `tolvane --save IN --png OUT` on the
headless backend with the synthetic installation and fresh XDG folders.

- a truncated IN ends with status 1 and the load's one-line message, and no
  picture is made;
- a loaded game either writes a PNG with the report line "IN -> OUT: week
  ..., N people / vehicles on the map, view at X,Y", or stops where a part
  of the game it reaches is still missing ("not built yet: ..."); either
  way no half-written file is left beside OUT.

usage: picture_mode.py TOLVANE SYNTH_SAVES INSTALL
"""
import os
import re
import subprocess
import sys
import tempfile

import run_env
from run_env import check, failures

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def main():
    tolvane, synth_saves, install = (os.path.abspath(a) for a in sys.argv[1:4])
    with tempfile.TemporaryDirectory(prefix="tolvane-picture-e2e-") as tmp:
        env, cwd = run_env.isolated(tmp, install)
        listed = subprocess.run([synth_saves, os.path.join(tmp, "saves")], capture_output=True, text=True,
                                check=True)
        saves = [p for p in listed.stdout.split() if os.path.basename(p) == "Standard.01"]
        check(len(saves) == 1, "the standard synthetic save: %s" % listed.stdout.split())
        if not saves:
            return 1
        src = saves[0]
        out_dir = os.path.join(tmp, "out")
        os.makedirs(out_dir)

        def run(save, png):
            r = subprocess.run([tolvane, "--save", save, "--png", png, "--mute", "--no-video"], cwd=cwd, env=env,
                               capture_output=True, text=True, timeout=300)
            return r.returncode, r.stdout, r.stderr

        cut = os.path.join(tmp, "cut.sav")
        with open(src, "rb") as f:
            data = f.read()
        with open(cut, "wb") as f:
            f.write(data[:len(data) // 2])
        out = os.path.join(out_dir, "cut.png")
        rc, _, err = run(cut, out)
        check(rc == 1, "a truncated IN gives status %d" % rc)
        check(err.startswith(cut + ": ") and len(err.splitlines()) == 1, "the truncated IN's message: %r" % err)
        check(not os.listdir(out_dir), "a failed load left %s" % os.listdir(out_dir))

        out = os.path.join(out_dir, "shot.png")
        rc, stdout, err = run(src, out)
        if rc == 0:
            with open(out, "rb") as f:
                check(f.read(8) == PNG_SIGNATURE, "OUT is not a PNG")
            pattern = re.escape(src) + " -> " + re.escape(out) + \
                r": week \S+, \d+ people / vehicles on the map, view at -?\d+,-?\d+"
            check(any(re.fullmatch(pattern, l) for l in stdout.splitlines()), "no report line in %r" % stdout)
            check(os.listdir(out_dir) == ["shot.png"], "files beside OUT: %s" % os.listdir(out_dir))
        else:
            check("not built yet: " in err, "status %d: %s" % (rc, err.strip()))
            check(not os.listdir(out_dir), "a stopped run left %s" % os.listdir(out_dir))
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("picture mode: %s" % ("picture written" if rc == 0 else "stops where the game is not built yet"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
