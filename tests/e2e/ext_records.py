#!/usr/bin/env python3
"""The extension records ' ', '!' and '$' built byte by byte from their
layouts, loaded into a world and written back: well-formed records come
back as the layouts say, damaged ones are refused with their messages.

usage: ext_records.py EXT_RECORDS_CHECK
"""
import struct
import subprocess
import sys


def record(tag, payload):
    return struct.pack("<BI", ord(tag), len(payload)) + payload


def wide(*sections):
    """'!' payload: nine sections of (format, entries); missing ones empty."""
    out = b""
    for i in range(9):
        fmt, entries = sections[i] if i < len(sections) else ("<IB", [])
        out += struct.pack("<I", len(entries)) + b"".join(struct.pack(fmt, *e) for e in entries)
    return out


def merger(enabled, pending, victim, buyer, price, count):
    return struct.pack("<BBBBii", enabled, pending, victim, buyer, price, count)


OTHER = record("#", b"\x01\x02\x03")

# (tag, area, expected output)
CASES = [
    # per-gang difficulty: bytes of 4 and up read as 255; the later record wins
    (" ", record(" ", bytes([7, 1, 3, 200])), "ok " + record(" ", bytes([255, 1, 3, 255])).hex()),
    (" ", record(" ", bytes([255, 2, 255, 255])), "ok " + record(" ", bytes([255, 2, 255, 255])).hex()),
    (" ", record(" ", bytes([1])) + OTHER + record(" ", bytes([2, 0])), "ok " + record(" ", bytes([2, 0])).hex()),
    (" ", record(" ", bytes([255, 255])), "ok -"),
    # wide-gang tables: tile sections in key order, other tags stepped over
    ("!", OTHER + record("!", wide(("<IB", [(3, 2), (9, 1)]), ("<IB", [(4, 3)]), ("<IH", [(5, 0x102)]))),
     "ok " + record("!", wide(("<IB", [(3, 2), (9, 1)]), ("<IB", [(4, 3)]), ("<IH", [(5, 0x102)]))).hex()),
    ("!", record("!", wide(("<IB", [(9, 1), (3, 2)]))), "ok " + record("!", wide(("<IB", [(3, 2), (9, 1)]))).hex()),
    ("!", record("!", wide()), "ok -"),
    # merger: written back as read; a pending byte 0 carries no offer
    ("$", record("$", merger(1, 1, 2, 5, 1500, 3)), "ok " + record("$", merger(1, 1, 2, 5, 1500, 3)).hex()),
    ("$", record("$", merger(1, 0, 2, 5, 1500, 3)), "ok " + record("$", merger(1, 0, 0, 0, 0, 3)).hex()),
    ("$", record("$", merger(0, 0, 0, 0, 0, 0)), "ok -"),
    ("$", record("$", merger(1, 1, 2, 5, 1500, 3)[:8]), "ok -"),
    # damaged records
    ("!", record("!", struct.pack("<I", 1000) + struct.pack("<IB", 9, 1)),
     "error wide-gang record at byte 0: section 1 counts 1000 entries of 5 bytes in 5"),
    ("$", record("$", merger(1, 1, 9, 5, 1500, 3)), "error merger record at byte 0: offer slot past 7"),
    ("$", OTHER + b"$" + struct.pack("<I", 64) + b"\x01", "error merger record at byte 8: 64 bytes, only 1 left"),
]


def main():
    tool = sys.argv[1]
    failures = []
    for tag, area, want in CASES:
        got = subprocess.run([tool, tag], input=area, check=True, capture_output=True).stdout.decode().strip()
        if got != want:
            failures.append(f"{tag!r} {area.hex()}: {got!r}, expected {want!r}")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
