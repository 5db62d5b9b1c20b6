#!/usr/bin/env python3
"""Squad meeting markers in a saved game, built here from their byte layout:
a street city gets a chunk 20 of hand-packed entries, the real executable
loads it and saves it again. Saved at once, the chunk comes back byte for
byte, except that a kind other than 1 or 2 comes back as 0; after ticks,
each loaded marker, which walks nobody, is closed and nothing else changes.

usage: marker_entries.py TOLVANE SYNTH_CITY SAVE_CHUNKS INSTALL
"""
import os
import struct
import subprocess
import sys
import tempfile

import run_env
from run_env import check, failures, read

# kind, x, y, sx, sy, ring step, ring count, along x, sign, closed, phase,
# next phase of the whole set.
ENTRY = struct.Struct("<BhhBBiiiiiii")
assert ENTRY.size == 35

NEXT_PHASE = 5
# (entry as saved, entry as written back)
CASES = [
    ((1, 12, 9, 48, 0, 1, 3, 1, 1, 0, 2, NEXT_PHASE), None),
    ((2, -1, 300, 95, 95, 0, 0, 0, -1, 1, 7, NEXT_PHASE), None),
    ((0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, NEXT_PHASE), None),
    ((5, 20, 20, 1, 2, 2, 4, 1, -1, 0, 1, NEXT_PHASE), (0, 20, 20, 1, 2, 2, 4, 1, -1, 0, 1, NEXT_PHASE)),
]


def chunk20(entries):
    return struct.pack("<I", len(entries)) + b"".join(ENTRY.pack(*e) for e in entries)


def main():
    tolvane, synth_city, save_chunks, install = (os.path.abspath(a) for a in sys.argv[1:5])
    with tempfile.TemporaryDirectory(prefix="tolvane-markers-") as tmp:
        env, cwd = run_env.isolated(tmp, install)
        cities = run_env.cities(synth_city, tmp)
        city = cities["street-40x32"]
        empty = subprocess.run([save_chunks, city, "20"], capture_output=True, check=True).stdout
        check(empty == struct.pack("<I", 0), "the street city's chunk 20: %r" % empty)

        bytes_in = os.path.join(tmp, "chunk20.bin")
        with open(bytes_in, "wb") as f:
            f.write(chunk20([c[0] for c in CASES]))
        marked = os.path.join(tmp, "marked.sav")
        subprocess.run([save_chunks, city, "20", "--put", bytes_in, marked], check=True)
        got = subprocess.run([save_chunks, marked, "20"], capture_output=True, check=True).stdout
        check(got == read(bytes_in), "save_chunks --put: chunk 20 is %r" % got[:80])
        # A chunk the save lacks, or bytes that cannot be read: status 1, nothing written.
        for cid, source in (("99", bytes_in), ("20", os.path.join(tmp, "missing.bin"))):
            nowhere = os.path.join(tmp, "nowhere.sav")
            r = subprocess.run([save_chunks, city, cid, "--put", source, nowhere], capture_output=True, text=True)
            check(r.returncode == 1 and r.stderr.startswith("save_chunks: ") and not os.path.exists(nowhere),
                  "save_chunks --put %s %s: status %d, %r" % (cid, source, r.returncode, r.stderr))

        for ticks in ("0", "300"):
            ticked = [tuple(e[:9]) + (1 if ticks != "0" else e[9],) + tuple(e[10:])
                      for e in (back or saved for saved, back in CASES)]
            out = os.path.join(tmp, "out.%s.sav" % ticks)
            r = subprocess.run([tolvane, "--save", marked, "--ticks", ticks, "--save-out", out, "--mute", "--no-video"],
                               cwd=cwd, env=env, capture_output=True, text=True, timeout=900)
            check(r.returncode == 0, "%s ticks: status %d: %s" % (ticks, r.returncode, r.stderr.strip()[:400]))
            if r.returncode != 0:
                continue
            back = subprocess.run([save_chunks, out, "20"], capture_output=True, check=True).stdout
            check(len(back) == 4 + ENTRY.size * len(CASES), "%s ticks: chunk 20 has %d bytes" % (ticks, len(back)))
            for i, want in enumerate(ticked):
                entry = back[4 + i * ENTRY.size:4 + (i + 1) * ENTRY.size]
                if len(entry) == ENTRY.size:
                    check(ENTRY.unpack(entry) == want, "%s ticks: entry %d is %s, wanted %s" %
                          (ticks, i, ENTRY.unpack(entry), want))
            check(back == chunk20(ticked), "%s ticks: chunk 20 is not written back byte for byte" % ticks)
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
