#!/usr/bin/env python3
"""Map markers, their effects and the impact puffs of a saved game (chunk
19), built here from their byte layout: a city gets markers that play,
effects and puffs mid-way through their frames. Saved at once the chunk
comes back byte for byte; a run of T ticks and a run of k ticks (between
tick pairs) that is saved, loaded and run for T - k more ticks end with
the same chunk.

usage: map_marker_saves.py TOLVANE SYNTH_CITY SAVE_CHUNKS INSTALL
"""
import os
import struct
import subprocess
import sys
import tempfile

import run_env
from run_env import check, failures

# The 13-byte object head: f_0e, f_10, f_0f, f_0c, f_11, kind, x, y, sx, sy.
ENTITY = "BBBHBBhhBB"
assert struct.calcsize("<" + ENTITY) == 13
# A marker: script a, script b, next effect, step, word 1, word 2, variant,
# then three tiles (u32 flag, and x, y as one byte each on a 40 x 32 city).
MARKER = struct.Struct("<IIIIIIB")
assert MARKER.size == 25
# An effect: the head (sprite f_0c, depths f_0e / f_10, frame f_0f, frame
# step f_11, mark kind, tile, spare bytes), dx, dy, serial, from b, variant.
EFFECT = struct.Struct("<" + ENTITY + "iiiBB")
assert EFFECT.size == 27
# A puff: the head and its end byte.
PUFF = struct.Struct("<" + ENTITY + "B")
assert PUFF.size == 14

NEXT_EFFECT = 40
# (script a, script b, step, word 1, variant, marker tile, part a, part b)
MARKERS = [
    (5, 0xFFFFFFFF, 0, 1, 0, (12, 9), (12, 9), None),     # three steps at the tile
    (1, 1, 0, 1, 1, (20, 14), (19, 14), (21, 14)),        # two parts, two steps each
    (3, 0xFFFFFFFF, 0, 1, 0, (30, 20), (30, 20), None),   # one step of three effects
    (4, 0xFFFFFFFF, 1, 0, 1, None, (40, 22), None),       # not on its block, at its second step
]
# (f_0e, f_10, f_0f, f_0c, f_11, kind, x, y, sx, sy, dx, dy, serial, from b, variant)
EFFECTS = [
    (52, 44, 1, 3, 4, 0, 12, 9, 0, 0, 4, -47, NEXT_EFFECT - 2, 0, 0),
    (44, 52, 0, 2, 4, 0, 21, 14, 0, 0, 0, -48, NEXT_EFFECT - 1, 1, 1),
]
# (f_0e, f_10, f_0f, f_0c, f_11, kind, x, y, sx, sy, done)
PUFFS = [
    (0, 0, 0, 32, 1, 7, 12, 10, 40, 50, 0),
    (0, 0, 1, 32, 2, 7, 13, 10, 10, 90, 0),
]


def tile(t):
    return struct.pack("<I", 0) if t is None else struct.pack("<IBB", 1, *t)


def chunk19():
    out = struct.pack("<I", len(MARKERS))
    for a, b, step, word_1, variant, at, part_a, part_b in MARKERS:
        out += MARKER.pack(a, b, NEXT_EFFECT, step, word_1, 0, variant) + tile(at) + tile(part_a) + tile(part_b)
    out += struct.pack("<I", len(EFFECTS)) + b"".join(EFFECT.pack(*e) for e in EFFECTS)
    out += struct.pack("<I", len(PUFFS)) + b"".join(PUFF.pack(*p) for p in PUFFS)
    return out


def counts(chunk):
    """The numbers of markers, effects and puffs of a chunk 19."""
    at, n = 4, struct.unpack_from("<I", chunk, 0)[0]
    markers = n
    for _ in range(n):
        at += MARKER.size
        for _ in range(3):
            flag = struct.unpack_from("<I", chunk, at)[0]
            at += 4 + (2 if flag else 0)
    effects = struct.unpack_from("<I", chunk, at)[0]
    at += 4 + effects * EFFECT.size
    puffs = struct.unpack_from("<I", chunk, at)[0]
    return markers, effects, puffs


def main():
    tolvane, synth_city, save_chunks, install = (os.path.abspath(a) for a in sys.argv[1:5])
    with tempfile.TemporaryDirectory(prefix="tolvane-map-markers-") as tmp:
        env, cwd = run_env.isolated(tmp, install)
        city = run_env.cities(synth_city, tmp)["bare-40x32"]
        empty = subprocess.run([save_chunks, city, "19"], capture_output=True, check=True).stdout
        check(empty == bytes(12), "the bare city's chunk 19: %r" % empty)
        bytes_in = os.path.join(tmp, "chunk19.bin")
        with open(bytes_in, "wb") as f:
            f.write(chunk19())
        marked = os.path.join(tmp, "marked.sav")
        subprocess.run([save_chunks, city, "19", "--put", bytes_in, marked], check=True)

        runs = {}

        def run(source, ticks, name):
            out = os.path.join(tmp, name + ".sav")
            r = subprocess.run([tolvane, "--save", source, "--ticks", str(ticks), "--save-out", out, "--mute",
                                "--no-video"], cwd=cwd, env=env, capture_output=True, text=True, timeout=900)
            check(r.returncode == 0, "%s: status %d: %s" % (name, r.returncode, r.stderr.strip()[:400]))
            if r.returncode != 0:
                return None
            return out

        def chunk_of(path):
            return subprocess.run([save_chunks, path, "19"], capture_output=True, check=True).stdout if path else None

        at_once = chunk_of(run(marked, 0, "ticks0"))
        check(at_once == chunk19(), "0 ticks: chunk 19 is not written back byte for byte")
        # The passes step once per tick pair, and a run starts a pair: the
        # saves fall between pairs.
        for total in (2, 4, 6):
            straight = run(marked, total, "straight%d" % total)
            runs[total] = chunk_of(straight)
            for k in range(2, total, 2):
                mid = run(marked, k, "mid%d" % k)
                split = chunk_of(run(mid, total - k, "split%d_%d" % (k, total)))
                check(split == runs[total], "%d ticks, saved and loaded after %d: chunk 19 differs" % (total, k))
        # The chunk plays: it changes on the first pair, when all three lists
        # still hold entries, and markers and effects are left after two.
        check(runs[2] != chunk19(), "2 ticks: chunk 19 is unchanged")
        for total, want in ((2, (True, True, True)), (4, (True, True, False))):
            if runs[total]:
                got = counts(runs[total])
                check(tuple(n > 0 for n in got) == want, "%d ticks: %d markers, %d effects, %d puffs" %
                      ((total,) + got))
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
