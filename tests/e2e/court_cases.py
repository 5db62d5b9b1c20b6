#!/usr/bin/env python3
"""A court case list packed byte by byte from its layout, advanced one week
by our courts' week, and the list written back checked against a replay of
the trial rules and the generator of our own.

usage: court_cases.py COURT_CHECK
"""
import struct
import subprocess
import sys

from lcg import Rng


ENTRY = "<BBBBBi"  # stage, countdown, police, verdict, spare, event


def pack(entries):
    return struct.pack("<I", len(entries)) + b"".join(struct.pack(ENTRY, *e) for e in entries)


def unpack(data):
    (n,) = struct.unpack_from("<I", data, 0)
    if len(data) != 4 + 9 * n:
        raise ValueError(f"list of {n} entries in {len(data)} bytes")
    return [list(struct.unpack_from(ENTRY, data, 4 + 9 * i)) for i in range(n)]


def replay(entries, events, seed, rank, hostility, lawyer=None, gl1=False):
    """events: dicts id, police, state, evidence, accused, jurors (in order);
    lawyer: the intelligence of gang slot 0's lawyer, if it has one."""
    cases = [list(e) for e in entries]
    ev = [dict(e) for e in events]
    for e in ev:
        e["flags"] = {"held": 0x80, "free": 0}.get(e["accused"])
    rng = Rng(seed)
    counter = 0  # the attorney's cases against slot 0

    def find(police, ident):
        ident &= 0xFFFFFFFF
        for e in ev:
            if ("p" if police else "f") in e["lists"] and e["id"] == ident:
                return e
        return None

    p = 0
    while p < len(cases):
        c = cases[p]
        e = find(c[2] != 0, c[5])
        if e is None:
            c[0], c[1], c[3] = 3, 1, 3
            p += 1
            continue
        someone = e["accused"] == "held"
        if not someone or (e["state"] == 3 and c[0] != 3):
            if c[0] == 3:
                if c[1] != 0:
                    c[1] -= 1
                    e["state"] = 7
                else:
                    e["state"] = 6
                    del cases[p]  # the next case waits a week
            else:
                c[0], c[1], c[3] = 3, 1, 3
                e["state"] = 7
            p += 1
            continue
        stage = c[0]
        if stage == 0:  # one held accused: everybody is held
            c[0], c[1] = 1, 4
        elif stage == 2:
            c[1] = (c[1] - 1) & 0xFF
            if c[1] == 0:
                c[0], c[1] = 1, 4
        elif stage == 1:
            c[1] = (c[1] - 1) & 0xFF
            if c[1] == 0:
                c[0], c[1] = 3, 1
                e["state"] = 7
                c[3] = 3
                if e["jurors"]:
                    n = len(e["jurors"])
                    avg = (sum(e["jurors"]) + n - 1) // n
                    if counter < 9999:
                        score = hostility + rank + 2 * (avg + e["evidence"])
                        d = lawyer if lawyer is not None else rng.next() % 40 + 80
                        k = rng.next() % 66
                        c[3] = 2 if d // 2 + k + 255 < score else 1
                        counter += 1
                if c[3] == 1 or (c[3] == 3 and gl1):
                    e["flags"] = 0
        elif stage == 3:
            if c[1] != 0:
                c[1] -= 1
                e["state"] = 7
            else:
                e["state"] = 6
                del cases[p]
        p += 1
    for police in (True, False):
        for e in ev:
            if ("p" if police else "f") not in e["lists"]:
                continue
            court = e["state"] & 31
            have = [c for c in cases if c[5] & 0xFFFFFFFF == e["id"]]
            if court == 5 and not have:
                cases.append([0, 4, 0 if e["lists"] == "f" else 1, 0, 0, e["id"]])
            elif court == 3 and have:
                e["state"] = 7
                have[0][0], have[0][1], have[0][3] = 3, 1, 3
    return cases, ev, rng, counter


def event(ident, list_, state, evidence=0, accused="held", jurors=()):
    return {"id": ident, "lists": list_, "state": state, "evidence": evidence, "accused": accused,
            "jurors": list(jurors)}


def arg(e):
    jurors = "/".join(str(j) for j in e["jurors"]) or "-"
    return f'{e["id"]},{e["lists"]},{e["state"]},{e["evidence"]},{e["accused"]},{jurors}'


# (name, entries, events, seed, rank, hostility[, lawyer])
WEEKS = [
    ("empty list", [], [], 1, 0, 0),
    ("layout kept: stages past 3 wait, spare byte and verdict carried",
     [(9, 7, 1, 2, 0xAB, 70), (4, 0, 0, 1, 0xFF, 71)], [event(70, "p", 1), event(71, "f", 2)], 5, 0, 0),
    ("no event: closed; negative id", [(0, 4, 1, 0, 0, -2), (1, 3, 0, 0, 9, 12)], [event(12, "p", 0)], 5, 0, 0),
    ("gathering goes to trial; witness wait counts down and ends",
     [(0, 4, 1, 0, 0, 20), (2, 3, 1, 0, 0, 21), (2, 1, 0, 0, 0, 22)],
     [event(20, "p", 0), event(21, "p", 0), event(22, "f", 0)], 5, 0, 0),
    ("countdown 0 wraps in the witness stage", [(2, 0, 1, 0, 0, 23)], [event(23, "p", 0)], 5, 0, 0),
    ("nobody held or court state 3: closed", [(0, 4, 1, 0, 0, 30), (1, 2, 1, 0, 0, 31), (1, 2, 1, 0, 0, 32)],
     [event(30, "p", 0, accused="free"), event(31, "p", 0, accused="-"), event(32, "p", 3)], 5, 0, 0),
    ("closed cases count down, then go; the next one waits",
     [(3, 1, 1, 3, 0, 40), (3, 0, 1, 3, 0, 41), (0, 4, 1, 0, 0, 42), (3, 0, 0, 2, 0, 43), (0, 4, 0, 0, 0, 44)],
     [event(40, "p", 7), event(41, "p", 7), event(42, "p", 0), event(43, "f", 7), event(44, "f", 0)], 5, 0, 0),
    ("a closed case whose accused went free goes too", [(3, 1, 1, 3, 0, 45), (3, 0, 1, 3, 0, 45), (0, 4, 1, 0, 0, 46)],
     [event(45, "p", 7, accused="free"), event(46, "p", 0)], 5, 0, 0),
    ("intake: court state 5 opens, 3 closes, one case per event",
     [(1, 3, 1, 0, 0, 51), (1, 3, 1, 0, 0, 54)],
     [event(50, "p", 0x25), event(51, "p", 3), event(52, "f", 5), event(53, "p", 3, accused="-"),
      event(54, "p", 0x23), event(55, "pf", 5), event(56, "pf", 3)], 5, 0, 0),
    ("an event in both lists: its case found in either", [(1, 2, 1, 0, 0, 57), (1, 2, 0, 0, 0, 57)],
     [event(57, "pf", 0)], 5, 0, 0),
    ("trial without jurors: no case, no draw", [(1, 1, 1, 0, 0, 60)], [event(60, "p", 0, 9)], 77, 50, 10),
    ("trials with jurors: two draws each, the judge takes the cases",
     [(1, 1, 1, 0, 0, 61), (1, 1, 0, 0, 0, 62), (1, 2, 1, 0, 0, 63)],
     [event(61, "p", 0, 40, jurors=(10, 21, 30)), event(62, "f", 0, 0, jurors=(0,)),
      event(63, "p", 0, 5, jurors=(1,))], 1234, 90, 60),
    ("trials: a guilty score", [(1, 1, 1, 0, 0, 64)], [event(64, "p", 0, 200, jurors=(255, 255))], 99, 255, 255),
    ("trials with a lawyer: one draw each",
     [(1, 1, 1, 0, 0, 65), (1, 1, 1, 0, 0, 66), (1, 1, 0, 0, 0, 67)],
     [event(65, "p", 0, 10, jurors=(30, 31)), event(66, "p", 0, 60, jurors=(200,)), event(67, "f", 0, 0, jurors=(7,))],
     4321, 40, 20, 200),
    ("no case frees the accused only with GL1", [(1, 1, 1, 0, 0, 69)], [event(69, "p", 0)], "3:gl1", 0, 0),
    ("a lawyer of 0", [(1, 1, 1, 0, 0, 68)], [event(68, "p", 0, 20, jurors=(90,))], 8, 30, 30, 0),
]

BAD = [
    (b"\x01\x00\x00", "error save chunk 16: need 4 bytes, have 3"),
    (pack([(1, 2, 3, 4, 5, 6)])[:-1], "error save chunk 16: need 13 bytes, have 12"),
    (struct.pack("<I", 0xFFFFFFFF), "error invalid data: save chunk 16: count 4294967295"),
    (pack([]) + b"\x00", "error invalid data: save chunk 16: parsed 4 of 5 bytes"),
]


def run(tool, data, args):
    out = subprocess.run([tool] + [str(a) for a in args], input=data, capture_output=True, check=True)
    return out.stdout.decode().splitlines()


def main():
    tool = sys.argv[1]
    failures = []
    for name, entries, events, seed, rank, hostility, *lawyer in WEEKS:
        lawyer = lawyer[0] if lawyer else None
        judge = hostility if lawyer is None else f"{hostility}:{lawyer}"
        gl1 = isinstance(seed, str)
        lines = run(tool, pack(entries), [seed, rank, judge] + [arg(e) for e in events])
        cases, ev, rng, counter = replay(entries, events, int(str(seed).split(":")[0]), rank, hostility, lawyer, gl1)
        want = ["ok " + pack(cases).hex(), f"rng {rng.state} {rng.drawn}", f"judge {counter}"]
        want += [f'event {e["id"]} {e["state"]} {"-" if e["flags"] is None else e["flags"]}' for e in ev]
        if lines != want:
            failures.append(f"{name}:\n  got  {lines}\n  want {want}")
            continue
        back = unpack(bytes.fromhex(lines[0][3:]))
        if back != [list(c) for c in cases]:
            failures.append(f"{name}: entries read back {back}")
    # the layout round trip: nothing for the week to change
    keep = [(9, 7, 1, 2, 0xAB, 70), (200, 255, 1, 255, 0, -5)]
    lines = run(tool, pack(keep), [1, 0, 0, arg(event(70, "p", 1)), arg(event(0xFFFFFFFB, "p", 1))])
    if lines[0] != "ok " + pack(keep).hex():
        failures.append(f"round trip: {lines[0]}")
    for data, prefix in BAD:
        lines = run(tool, data, [1, 0, 0])
        if len(lines) != 1 or not lines[0].startswith(prefix):
            failures.append(f"bad list {data.hex()}: {lines}")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
