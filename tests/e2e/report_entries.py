#!/usr/bin/env python3
"""Last week's report entries in a saved game, built here from their byte
layout together with their reference records: a street city gets a chunk 18
of hand-packed entries (kinds 0, 1, 2 with and without its object, 6 with
and without its texts, 7, 21) and the records that chunk 12 keeps for them;
the real executable loads it, ticks and saves it again, and both come back
byte for byte, but for the order number that a save stamps into the objects
of kinds 0 and 2.

usage: report_entries.py TOLVANE SYNTH_CITY SAVE_CHUNKS LAW_PLACES INSTALL
"""
import os
import struct
import subprocess
import sys
import tempfile

import run_env
from run_env import check, failures, read

TEXTS = 13


def bitmap(w, h, data):
    return struct.pack("<III", w, h, len(data)) + data


def rec6(a, b, c, d):
    return struct.pack("<HHBB", a, b, c, d)


def report_object(seed, w06=7):
    """An object described by an entry: its fixed fields, two bitmaps, two
    six-byte records."""
    head = struct.pack("<BBhhHhBBIBBBB", seed, seed + 1, -seed, 300, w06, -1, 2, 3, 70000 + seed, 4, 5, 6, 7)
    return head + bitmap(2, 1, b"\x01\x02") + bitmap(0, 0, b"") + rec6(7, 9, 11, 13) + rec6(seed, 0, 255, 1)


def place(x, y):
    return struct.pack("<BB", x, y)


def entry(kind, v04, payload):
    return struct.pack("<II", kind, v04) + payload


def opt(ident):
    return struct.pack("<I", 0) if ident is None else struct.pack("<II", 1, ident)


def cases(ids, serial=7):
    """(entry bytes, its reference record) for each case. The objects of
    kinds 0 and 2 carry `serial` at their offset 6: a save stamps them with
    the world's order number."""
    a, b = ids[0], ids[1]
    items = struct.pack("<I", 2) + bytes(range(16))
    strings = b"".join(struct.pack("<B", len(s)) + s for s in (b"Boss0", b"", b"Family1"))
    detail = struct.pack("<BBIBIIH", 1, 2, 3000, 4, 5, 6, 0x1234)
    return [
        (entry(0, 11, report_object(1, serial) + struct.pack("<I", 500) + items + place(12, 9)),
         struct.pack("<I", 0) + opt(a)),
        (entry(0, 12, report_object(2, serial) + struct.pack("<I", 0) + struct.pack("<I", 0) + place(0, 0)),
         struct.pack("<I", 0) + opt(None)),
        (entry(1, 13, place(39, 31)), struct.pack("<II", 1, b)),
        (entry(2, 14, struct.pack("<I", 1) + report_object(3, serial) + struct.pack("<I", 9) + place(5, 6)),
         struct.pack("<I", 2) + opt(b)),
        (entry(2, 15, struct.pack("<I", 0) + struct.pack("<I", 8) + place(6, 5)), struct.pack("<I", 2)),
        (entry(6, 16, detail + place(1, 2) + struct.pack("<I", 1) + strings), struct.pack("<I", 6)),
        (entry(6, 17, detail + place(2, 1) + struct.pack("<I", 0)), struct.pack("<I", 6)),
        (entry(7, 18, report_object(4) + struct.pack("<I", 77) + struct.pack("<I", 0) + place(20, 20)),
         struct.pack("<I", 7) + opt(a)),
        (entry(21, 19, b""), struct.pack("<I", 21)),
    ]


def split_texts(chunk):
    """The chunk's thirteen texts and what follows them."""
    at = 0
    for _ in range(TEXTS):
        (n,) = struct.unpack_from("<I", chunk, at)
        at += 4 + n
    return chunk[:at], chunk[at:]


def main():
    tolvane, synth_city, save_chunks, law_places, install = (os.path.abspath(a) for a in sys.argv[1:6])
    with tempfile.TemporaryDirectory(prefix="tolvane-report-") as tmp:
        env, cwd = run_env.isolated(tmp, install)
        city = run_env.cities(synth_city, tmp)["street-40x32"]
        original = subprocess.run([save_chunks, city, "18"], capture_output=True, check=True).stdout
        texts, rest = split_texts(original)
        check(rest[:4] == struct.pack("<I", 0), "the street city already has report entries")
        gang_people = [int(l.split()[2]) for l in
                       subprocess.run([law_places, "--gangs", city], capture_output=True, text=True,
                                      check=True).stdout.splitlines() if l.startswith(("leader", "hood"))]
        def built(serial=7):
            # The count, the cursor (2, below the count, so its value
            # follows), the entries, then the rest as it was.
            table = cases(gang_people, serial)
            return (texts + struct.pack("<III", len(table), 2, 99) + b"".join(e for e, _ in table) + rest[4:],
                    b"".join(r for _, r in table))

        chunk, records = built()
        chunk_in, records_in = os.path.join(tmp, "chunk18.bin"), os.path.join(tmp, "records.bin")
        with open(chunk_in, "wb") as f:
            f.write(chunk)
        with open(records_in, "wb") as f:
            f.write(records)
        reported = os.path.join(tmp, "reported.sav")
        subprocess.run([save_chunks, city, "--report", chunk_in, records_in, reported], check=True)

        def report_of(path):
            c18 = subprocess.run([save_chunks, path, "18"], capture_output=True, check=True).stdout
            recs = subprocess.run([save_chunks, path, "--report-records"], capture_output=True, check=True).stdout
            return c18, recs

        check(report_of(reported) == (chunk, records), "save_chunks --report does not write the entries as given")
        # Records that do not match the entries, or cannot be read: status 1, nothing written.
        wrong = os.path.join(tmp, "wrong.bin")
        with open(wrong, "wb") as f:
            f.write(records[:-4])
        for source in (wrong, os.path.join(tmp, "missing.bin")):
            nowhere = os.path.join(tmp, "nowhere.sav")
            r = subprocess.run([save_chunks, city, "--report", chunk_in, source, nowhere], capture_output=True, text=True)
            check(r.returncode == 1 and r.stderr.startswith("save_chunks: ") and not os.path.exists(nowhere),
                  "save_chunks --report with %s: status %d, %r" % (source, r.returncode, r.stderr))

        for ticks in ("0", "300"):
            out = os.path.join(tmp, "out.%s.sav" % ticks)
            r = subprocess.run([tolvane, "--save", reported, "--ticks", ticks, "--save-out", out, "--mute",
                                "--no-video"], cwd=cwd, env=env, capture_output=True, text=True, timeout=900)
            check(r.returncode == 0, "%s ticks: status %d: %s" % (ticks, r.returncode, r.stderr.strip()[:400]))
            if r.returncode != 0:
                continue
            back, back_records = report_of(out)
            # The first entry's object begins after the texts, the count, the
            # cursor and its value, and the entry's kind and v_04.
            (serial,) = struct.unpack_from("<H", back, len(texts) + 12 + 8 + 6)
            check(back == built(serial)[0], "%s ticks: chunk 18 is not written back byte for byte" % ticks)
            check(back_records == records, "%s ticks: the report records are %r, wanted %r" %
                  (ticks, back_records, records))
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("report entries and their records come back byte for byte")
    return 0


if __name__ == "__main__":
    sys.exit(main())
