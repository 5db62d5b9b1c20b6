#!/usr/bin/env python3
"""The real executable in save mode on every synthetic save of the saved
layout: `tolvane --save IN --save-out OUT` on the headless backend with the
synthetic installation and fresh XDG folders.

- OUT equals IN byte for byte (the synthetic saves are canonical, so the
  save-out's normalisations change nothing in them);
- an OUT that exists already is replaced, and no part file is left;
- a second round trip of OUT gives OUT again;
- a truncated IN ends with status 1 and the load's message, OUT untouched.

usage: save_round_trip.py TOLVANE SYNTH_SAVES INSTALL
"""
import os
import subprocess
import sys
import tempfile

# The scenario layout is not the saved layout: it is loaded but written back
# in the saved one.
SCENARIO_LAYOUT = {"scenario.sav"}
XTX_KEY = "0x5EC2A71B"
XTX_TAIL = "3c5a1e6b2d4f"

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL: " + what, flush=True)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    tolvane, synth_saves, install = (os.path.abspath(a) for a in sys.argv[1:4])
    with tempfile.TemporaryDirectory(prefix="tolvane-save-e2e-") as tmp:
        env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "HOME"):
            env[name] = os.path.join(tmp, name.lower())
            os.makedirs(env[name])
        env.update(TOLVANE_BACKEND="headless", TOLVANE_GAME_DIR=install, TOLVANE_XTX_KEY=XTX_KEY,
                   TOLVANE_XTX_TAIL=XTX_TAIL)
        env.pop("TOLVANE_GAME_EXE", None)
        cwd = os.path.join(tmp, "cwd")
        os.makedirs(cwd)
        saves_dir = os.path.join(tmp, "saves")
        listed = subprocess.run([synth_saves, saves_dir], capture_output=True, text=True, check=True)
        saves = [p for p in listed.stdout.split() if os.path.basename(p) not in SCENARIO_LAYOUT]
        check(len(saves) >= 5, "synthetic saves in the saved layout: %d" % len(saves))

        def run(src, dst):
            r = subprocess.run([tolvane, "--save", src, "--save-out", dst, "--mute", "--no-video"], cwd=cwd,
                               env=env, capture_output=True, text=True, timeout=300)
            return r.returncode, r.stderr

        for src in saves:
            name = os.path.basename(src)
            original = read(src)
            out_dir = os.path.join(tmp, "out-" + name)
            os.makedirs(out_dir)
            out = os.path.join(out_dir, "OUT.sav")

            rc, err = run(src, out)
            check(rc == 0, "%s: status %d: %s" % (name, rc, err.strip()))
            if rc != 0:
                continue
            check(read(out) == original, "%s: OUT differs from IN" % name)

            with open(out, "wb") as f:
                f.write(b"an older file in the way")
            rc, err = run(src, out)
            check(rc == 0 and read(out) == original, "%s: an existing OUT is not replaced: %s" % (name, err))
            check(sorted(os.listdir(out_dir)) == ["OUT.sav"],
                  "%s: files left beside OUT: %s" % (name, sorted(os.listdir(out_dir))))

            again = os.path.join(out_dir, "AGAIN.sav")
            rc, err = run(out, again)
            check(rc == 0 and os.path.exists(again) and read(again) == read(out),
                  "%s: a second round trip differs: %s" % (name, err))
            os.remove(again)

            cut = os.path.join(tmp, "cut-" + name)
            with open(cut, "wb") as f:
                f.write(original[:len(original) // 2])
            kept = read(out)
            rc, err = run(cut, out)
            check(rc == 1, "%s: a truncated IN gives status %d" % (name, rc))
            check(err.startswith(cut + ": ") and err.endswith("\n") and len(err.splitlines()) == 1,
                  "%s: the truncated IN's message: %r" % (name, err))
            check(read(out) == kept and sorted(os.listdir(out_dir)) == ["OUT.sav"],
                  "%s: OUT touched by a failed run" % name)
            fresh = os.path.join(out_dir, "NEVER.sav")
            rc, _ = run(cut, fresh)
            check(rc == 1 and not os.path.exists(fresh), "%s: a failed run made its OUT" % name)

        for folder in ("xdg_config_home", "xdg_data_home"):
            for root, _, files in os.walk(os.path.join(tmp, folder)):
                for f in files:
                    check(not f.endswith(".tolvane-part"), "part file left: " + os.path.join(root, f))
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("%d saves written back byte for byte" % len(saves))
    return 0


if __name__ == "__main__":
    sys.exit(main())
