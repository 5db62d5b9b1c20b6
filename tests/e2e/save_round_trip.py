#!/usr/bin/env python3
"""The real executable in save mode on every synthetic save of the saved
layout: `tolvane --save IN --save-out OUT` on the headless backend with the
synthetic installation and fresh XDG folders.

- OUT equals IN chunk by chunk, byte for byte, apart from the save-out's
  normalisations: every chunk's stored word is written as 0, and the chunks
  a load changes on purpose (the city, whose stored random value the
  loader's draws move, whose street furniture is relinked in reverse order,
  whose tile headers the save recomputes and whose blocks' three bytes it
  turns, and the police, moved to the first special place) keep their
  length; in a city larger than 40 by 32 blocks the gangs' chunks hold
  their grids widened as the load widens them. The save of a running game
  also clears the lane counters of street tiles no vehicle stands on (in
  the city chunk), runs the weekly reference repair, which drops a kind-9
  entry of last week's report whose crime event neither the police nor the
  FBI hold (chunk 18, with its reference record in chunk 12), and writes
  the squad meeting markers as the load keeps them (chunk 20: the closed
  flag as 0 or 1, kinds other than 1 and 2 as 0, the last marker's next
  phase in every one, no people); the synthetic saves hold none of those
  cases, the hand-encoded saves of the save-mode tests hold each;
- an OUT that exists already is replaced, and no part file is left;
- a second round trip of OUT gives OUT again, apart from the same
  normalisations (each load moves the city's stored random value and
  reverses the order of its street furniture again);
- a truncated IN ends with status 1 and the load's message, OUT untouched.

usage: save_round_trip.py TOLVANE SYNTH_SAVES SAVE_CHUNKS INSTALL
"""
import os
import subprocess
import sys
import tempfile

import run_env
from run_env import check, failures, listing, read

# The scenario layout is not the saved layout: it is loaded but written back
# in the saved one.
SCENARIO_LAYOUT = {"Scenario.02"}
# The city chunk (2, or 0x82 in the extended layout) and the police chunk.
NORMALISED = {2, 0x82, 10}
# The gangs' chunks, and the synthetic save of a city larger than 40 by 32
# blocks (synth_saves writes it as Fan5.05, 42 by 33).
GANG_CHUNKS = {6, 7, 8, 9, 64, 65, 66, 67}
LARGE_CITIES = {"Fan5.05"}


def differences(save_chunks, original, written, widened=False):
    """What `written` changes of `original` beyond the normalisations; with
    `widened`, the gangs' chunks may grow."""
    (a, a_add), (b, b_add) = listing(save_chunks, original), listing(save_chunks, written)
    found = []
    if [c[0] for c in a] != [c[0] for c in b]:
        return ["chunk numbers %s -> %s" % ([c[0] for c in a], [c[0] for c in b])]
    for (cid, _, alen, ahash), (_, bword, blen, bhash) in zip(a, b):
        if bword != 0:
            found.append("chunk %d keeps its word %d" % (cid, bword))
        if widened and cid in GANG_CHUNKS and blen > alen:
            continue
        if alen != blen or (cid not in NORMALISED and ahash != bhash):
            found.append("chunk %d: %d bytes -> %d bytes%s" % (cid, alen, blen, "" if alen != blen else ", changed"))
    if a_add != b_add:
        found.append("additions %s -> %s" % (a_add, b_add))
    return found


def main():
    tolvane, synth_saves, save_chunks, install = (os.path.abspath(a) for a in sys.argv[1:5])
    with tempfile.TemporaryDirectory(prefix="tolvane-save-e2e-") as tmp:
        env, cwd = run_env.isolated(tmp, install)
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
            diff = differences(save_chunks, src, out, name in LARGE_CITIES)
            check(not diff, "%s: OUT differs from IN: %s" % (name, "; ".join(diff)))

            first = read(out)
            with open(out, "wb") as f:
                f.write(b"an older file in the way")
            rc, err = run(src, out)
            check(rc == 0 and read(out) == first, "%s: an existing OUT is not replaced: %s" % (name, err))
            # The save-backup panel, on by default, keeps the replaced file.
            check(sorted(os.listdir(out_dir)) == ["OUT.sav", "OUT.sav.bak1"],
                  "%s: files left beside OUT: %s" % (name, sorted(os.listdir(out_dir))))
            check(read(out + ".bak1") == b"an older file in the way", "%s: the backup is not the replaced file" % name)

            again = os.path.join(out_dir, "AGAIN.sav")
            rc, err = run(out, again)
            check(rc == 0 and os.path.exists(again), "%s: a second round trip fails: %s" % (name, err))
            if rc == 0:
                diff = differences(save_chunks, out, again)
                check(not diff, "%s: a second round trip differs: %s" % (name, "; ".join(diff)))
            os.remove(again)

            cut = os.path.join(tmp, "cut-" + name)
            with open(cut, "wb") as f:
                f.write(original[:len(original) // 2])
            kept = read(out)
            beside = sorted(os.listdir(out_dir))
            rc, err = run(cut, out)
            check(rc == 1, "%s: a truncated IN gives status %d" % (name, rc))
            check(err.startswith(cut + ": ") and err.endswith("\n") and len(err.splitlines()) == 1,
                  "%s: the truncated IN's message: %r" % (name, err))
            check(read(out) == kept and sorted(os.listdir(out_dir)) == beside,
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
    print("%d saves written back" % len(saves))
    return 0


if __name__ == "__main__":
    sys.exit(main())
