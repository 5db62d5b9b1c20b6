#!/usr/bin/env python3
"""The synthetic cities checked apart from our reader: each file written by
`synth_city` is unpacked and walked here by the byte layouts of the saved
game (Huffman and run-length layers, the chunk container and its extension
block, the city's blocks and tiles, the court cases, the police and FBI
heads with their crime events, the court's people, the markers of chunks 19
and 20), and what it holds is compared with the manifest that
`synth_city --manifest` prints.

usage: city_records.py SYNTH_CITY
"""
import os
import struct
import subprocess
import sys
import tempfile

from run_env import check, failures


class Walk(Exception):
    """A record this walk does not follow (it names the record)."""


# ---- the packed layers ------------------------------------------------------


def unhuff(data):
    """The stored tree in pre-order, then the code bits, most significant first."""
    left, right, leaf = [], [], []

    def new():
        left.append(-1)
        right.append(-1)
        leaf.append(None)
        return len(leaf) - 1

    root = new()
    stack = []  # (node, right side open)
    current, p = root, 0
    while True:
        if data[p:p + 2] == b"\x02L":
            l, r = new(), new()
            left[current], right[current] = l, r
            stack.append([current, False])
            current, p = l, p + 2
            continue
        if p + 1 >= len(data) or data[p] != 0:
            raise Walk("pack tree at %#x" % p)
        leaf[current] = data[p + 1]
        p += 2
        if not stack:
            raise Walk("pack tree: root is a leaf")
        while stack and stack[-1][1]:
            if data[p] != 0:
                raise Walk("pack tree: 00 closing a node at %#x" % p)
            p += 1
            stack.pop()
        if not stack:
            break
        if data[p] != 0x52:
            raise Walk("pack tree: 'R' at %#x" % p)
        p += 1
        stack[-1][1] = True
        current = right[stack[-1][0]]
    # For every inner node and input byte: the bytes emitted and the node reached.
    inner = [n for n in range(len(leaf)) if leaf[n] is None]
    table = {}
    for n in inner:
        row = []
        for byte in range(256):
            node, out = n, bytearray()
            for bit in range(7, -1, -1):
                node = right[node] if (byte >> bit) & 1 else left[node]
                if leaf[node] is not None:
                    out.append(leaf[node])
                    node = root
            row.append((bytes(out), node))
        table[n] = row
    out = bytearray()
    node = root
    for byte in data[p:]:
        emitted, node = table[node][byte]
        out += emitted
    return bytes(out)


def unrle(data):
    out = bytearray()
    i, n, last = 0, len(data), 0
    while i < n:
        c = data[i]
        i += 1
        if c == 0:
            continue
        if c < 128:
            chunk = data[i:i + c]
            out += chunk
            if chunk:
                last = chunk[-1]
            out += bytes([last]) * (c - len(chunk))
            i += c
        else:
            if i < n:
                last = data[i]
            out += bytes([last]) * (256 - c)
            i += 1
    return bytes(out)


def container(data):
    """The chunk list [(id, bytes)] and the extension payload or None."""
    (count,) = struct.unpack_from("<I", data, 0)
    p, chunks = 4, []
    for _ in range(count):
        cid = data[p]
        (length,) = struct.unpack_from("<I", data, p + 5)
        chunks.append((cid, data[p + 9:p + 9 + length]))
        p += 9 + length
    ext = None
    if len(data) - p >= 12 and data[p:p + 8] == b"QZFAN\x001\x00":
        (size,) = struct.unpack_from("<I", data, p + 8)
        if len(data) - p - 12 >= size:
            ext = data[p + 12:p + 12 + size]
    return chunks, ext


def extension_records(payload):
    records, p = [], 0
    while payload is not None and len(payload) - p >= 5:
        tag = payload[p]
        (n,) = struct.unpack_from("<I", payload, p + 1)
        if p + 5 + n > len(payload):
            break
        records.append((tag, payload[p + 5:p + 5 + n]))
        p += 5 + n
    return records


# ---- records ----------------------------------------------------------------


class Cur:
    def __init__(self, data, wide, gangs):
        self.d, self.p, self.wide, self.gw = data, 0, wide, gangs

    def take(self, n):
        if self.p + n > len(self.d):
            raise Walk("short read at %d" % self.p)
        b = self.d[self.p:self.p + n]
        self.p += n
        return b

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def coord(self):
        return self.u16() if self.wide else self.u8()

    def gang_bytes(self):
        return self.take(self.gw)


def civilian(c, what):
    """A civilian record (entity, actor, person, civilian parts); the walk
    follows people without a route only."""
    entity = c.take(13)
    c.take(1 + 3 * c.gw + 2)  # tick counter, hostility, fear, attitude, face, face part
    game_id = c.u32()
    c.coord()
    c.coord()
    c.take(13 + 1)  # the actor bits of the saved layout, f_4c
    life = c.u8()
    c.take(2)  # f_58, anim
    if c.u32() != 0:
        raise Walk(what + ": a person with a route")
    c.gang_bytes()
    c.take(2 + 12)
    return {"kind": entity[6], "id": game_id, "life": life}


def garage(c, what):
    c.u8()
    if c.u32() or c.u32():
        raise Walk(what + ": a garage with vehicles")


def events(c):
    out = []
    for _ in range(c.u32()):
        c.take(6)  # position
        crime_type = c.u8()
        event_id = c.u32()
        state = c.u8()
        c.take(2)
        c.u32()
        weeks = c.u8()
        c.u32()
        c.take(2)
        out.append({"type": crime_type, "id": event_id, "state": state, "weeks": weeks})
    return out


def chunk10(c):
    """The FBI head and the police head, as far as their crime events."""
    fbi = police = None
    if c.u32():
        garage(c, "FBI")
        head = civilian(c, "FBI")
        c.take(6 + 3 * c.gw + 4 * c.gw + 8 * c.gw + 4)
        fbi = {"head": head, "events": events(c)}
        if c.u32() or c.u32() or c.u32():
            raise Walk("FBI: leaders, agents or vehicles")
    if c.u32():
        garage(c, "police")
        head = civilian(c, "police")
        c.take(6 + 4 * c.gw)
        police = {"head": head, "events": events(c)}
    return fbi, police


def chunk22(c):
    judges, attorneys = [], []
    for _ in range(c.u32()):
        judges.append(civilian(c, "judge"))
        c.take(4 * c.gw + 1)
    for _ in range(c.u32()):
        attorneys.append(civilian(c, "attorney"))
        c.take(1 + 4 * c.gw)
    return judges, attorneys


BODY = {1: 12, 2: 57, 3: 45, 4: 60, 7: 24, 8: 13, 10: 12, 12: 0, 13: 0}


def city(c):
    """Size and businesses of chunk 2: legal ones (kinds 3 and 9 standing
    for themselves) and illegal ones (kind 2 with a business type below 15)."""
    c.take(8)
    width, height = c.u32(), c.u32()
    c.take(82 + 5 * c.gw - 16)  # the rest of the header
    if c.wide:
        c.take(8 * c.u32())
    c.take(37 * 6)
    for _ in range(c.u32() if c.wide else 1353):
        if c.u32():
            c.take(12 + (2 if c.wide else 0))
    legal = illegal = 0
    for _ in range(width * height):
        c.take(9 + 2 * c.gw)
        for _ in range(25):
            kind = c.u8()
            a, b = struct.unpack("<ii", c.take(8))
            c.u8()
            c.coord()
            c.coord()
            c.u8()
            subs = c.i32()
            c.take(13 * max(subs, 0) + 1)
            n = c.u8()
            c.take(3 * n + 7)
            if kind == 0:
                c.take(5 + ((4 if c.wide else 2) if b & 0xFFFF else 0))
            elif kind == 9:
                c.take(49 if a & 0xFFFF == 0xFFFF else 45)
                legal += a == -1
            elif kind in (5, 6):
                c.take(45 if kind == 5 else 22)
                c.take(max(c.i32(), 0))
            elif kind in BODY:
                body = c.take(BODY[kind])
                if kind == 2 and body[12] < 15:
                    illegal += 1
                if kind == 3 and a == -1:
                    legal += 1
            else:
                raise Walk("tile kind %d" % kind)
    return width, height, legal, illegal


def markers(c19, c20, wide):
    c = Cur(c19, wide, 0)
    n = c.u32()
    for _ in range(n):
        c.take(25)
        for _ in range(3):
            if c.u32() == 1:
                c.take(4 if wide else 2)
    effects = c.u32()
    c.take(27 * effects)
    puffs = c.u32()
    return n, effects, puffs, struct.unpack_from("<I", c20, 0)[0]


# ---- the check ----------------------------------------------------------------


def manifest(synth_city):
    out = subprocess.run([synth_city, "--manifest"], capture_output=True, text=True, check=True).stdout
    rows = {}
    for line in out.splitlines():
        f = line.split()
        row = rows.setdefault(f[0], {"class": {}})
        if f[1] == "class":
            row["class"][f[2]] = int(f[3])
        else:
            row[f[1]] = f[2] if f[1] in ("level", "size") else int(f[2])
    return rows


def walk(path, m):
    name = os.path.basename(path)
    with open(path, "rb") as f:
        chunks, ext = container(unrle(unhuff(f.read())))
    ids = [cid for cid, _ in chunks]
    by_id = {cid & 0x7F: b for cid, b in chunks}
    records = extension_records(ext)
    descriptors = [r for tag, r in records if tag == 0x30 and len(r) >= 15]
    wide = bool(descriptors)
    gangs = struct.unpack_from("<B", descriptors[0], 10)[0] if descriptors else 4
    check(gangs == m["gang_slots"], "%s: %d gang slots, the manifest says %d" % (name, gangs, m["gang_slots"]))
    extra = [0x40 + k for k in range(gangs - 4)]
    check(all(g in ids for g in [6, 7, 8, 9] + extra) and not any(g in ids for g in range(0x40 + len(extra), 0x44)),
          "%s: gang chunks %s for %d gangs" % (name, [i for i in ids if i in range(6, 10) or i >= 0x40], gangs))
    gw = 8 if gangs > 4 else 4
    if descriptors:
        (bx, by) = struct.unpack_from("<II", descriptors[0], 2)
        check((bx, by) == (m["width"], m["height"]), "%s: descriptor says %d x %d" % (name, bx, by))
    # Besides the layout's descriptor, one record of ours: the computer flags
    # (0x25), one byte per gang slot, set for the slots past the human gangs
    # of the cities whose computer gangs play.
    # The merger city adds the merger's record ('$'): the rule on, an offer
    # pending, the offering and the asked slot, the price and no merger yet.
    tags = (0x30, 0x25, 0x24) if m["merger_offer"] else (0x30, 0x25)
    check(all(tag in tags for tag, _ in records), "%s: extension records %s" % (name, [t for t, _ in records]))
    merger = [r for tag, r in records if tag == 0x24]
    if m["merger_offer"]:
        check(merger == [bytes([1, 1, 3, 0]) + struct.pack("<iI", 20000, 0)], "%s: merger record %s" % (name, merger))
    flags = [r for tag, r in records if tag == 0x25]
    plays = m["ai_switch"] or m["computer_gangs"]
    want = bytes(1 if plays and k >= m["human_gangs"] else 0 for k in range(gangs))
    check(flags == [want], "%s: computer flags %s, the manifest gives %s" % (name, flags, want))

    width, height, legal, illegal = city(Cur(by_id[2], wide, gw))
    check((width, height) == (m["width"], m["height"]), "%s: a city of %d x %d blocks" % (name, width, height))
    check(legal == m["legal_businesses"], "%s: %d legal businesses, the manifest says %d" % (name, legal, m["legal_businesses"]))
    check(illegal == m["illegal_businesses"],
          "%s: %d illegal businesses, the manifest says %d" % (name, illegal, m["illegal_businesses"]))

    c16 = Cur(by_id[16], wide, gw)
    cases = [(c16.u8(), c16.u8(), c16.u8(), c16.u8(), c16.u8(), c16.i32()) for _ in range(c16.u32())]
    check(len(cases) == m["court_cases"], "%s: %d court cases, the manifest says %d" % (name, len(cases), m["court_cases"]))

    fbi, police = chunk10(Cur(by_id[10], wide, gw))
    for who, head, key, cls in (("police", police, "police_events", "T21"), ("FBI", fbi, "fbi_events", "T22")):
        check((head is not None) == (m["class"].get(cls, 0) == 1), "%s: the %s head present: %s" % (name, who, head is not None))
        n = len(head["events"]) if head else 0
        check(n == m[key], "%s: %d %s crime events, the manifest says %d" % (name, n, who, m[key]))
    if police and fbi:
        pe, fe = police["events"], fbi["events"]
        check(sorted({e["state"] for e in pe + fe}) == [1, 3], "%s: crime event states %s" % (name, [e["state"] for e in pe + fe]))
        dup = [(e["type"]) for e in pe if e["state"] == 1]
        check(len(dup) == 2 and dup[0] == dup[1], "%s: the police's open events %s are no duplicate pair" % (name, dup))
        all_ids = [e["id"] for e in pe + fe]
        check(len(set(all_ids)) == len(all_ids), "%s: crime event ids %s" % (name, all_ids))
        for case in cases:
            held = pe if case[2] else fe
            check(any(e["id"] == case[5] for e in held), "%s: the case of event %d has no event" % (name, case[5]))

    judges, attorneys = chunk22(Cur(by_id[22], wide, gw))
    for who, got, cls in (("judges", judges, "T15"), ("attorneys", attorneys, "T16")):
        check(len(got) == m["class"].get(cls, 0), "%s: %d %s, the manifest says %d" % (name, len(got), who, m["class"].get(cls, 0)))
    for person in judges + attorneys:
        check(person["id"] != 0 and person["life"] == 0, "%s: a court person %s" % (name, person))

    n, effects, puffs, squad = markers(by_id[19], by_id[20], wide)
    for key, got in (("map_markers", n), ("map_effects", effects), ("smoke_puffs", puffs), ("squad_markers", squad)):
        check(got == m[key], "%s: %d %s, the manifest says %d" % (name, got, key, m[key]))


def main():
    synth_city = os.path.abspath(sys.argv[1])
    rows = manifest(synth_city)
    with tempfile.TemporaryDirectory(prefix="tolvane-city-records-") as tmp:
        written = subprocess.run([synth_city, tmp], capture_output=True, text=True, check=True).stdout.split()
        check(sorted(os.path.basename(p) for p in written) == sorted(rows), "files %s for %s" % (written, sorted(rows)))
        for path in written:
            m = rows.get(os.path.basename(path))
            if m is None:
                continue
            try:
                walk(path, m)
            except Walk as e:
                check(False, "%s: %s" % (os.path.basename(path), e))
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("%d cities walked" % len(written))
    return 0


if __name__ == "__main__":
    sys.exit(main())
