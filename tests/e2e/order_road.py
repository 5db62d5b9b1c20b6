#!/usr/bin/env python3
"""The road of one order through the real executable: a play script gives
the city's first lieutenant a go-to from the organiser and plays the week,
on the street city (tests/data/scripts/order_road.txt) and on the large city
with the go-to's tile beyond block column 40
(tests/data/organiser/orders/order_road_80x64.txt). week_report --plans
reads the plan in the save written after the order and finds it carried out
(gone) in the save after the week, and the automatic save the end of the
turn writes (--autosave) holds it; two runs write the same saves. The week
played from the automatic save (--play-weeks 1 --play-out) is the same in
two runs; on the large city, where the go-to's squad is still on its way
when the week ends, last week's report in it (chunk 18, read with
save_chunks) holds the go-to's entry. A go-to finished before the week's
end files none: its squad's order is then the way home, and the
lieutenant's plan never learns that it was done.

usage: order_road.py TOLVANE SYNTH_CITY WEEK_REPORT SAVE_CHUNKS INSTALL DATA
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

import run_env
from run_env import check, failures


def plans(week_report, env, save):
    out = subprocess.run([week_report, save, "--plans"], env=env, capture_output=True, text=True, check=True).stdout
    # Fields: "plan", slot, lieutenant, list, id, kind, "at", tile, ...; the
    # player's gang is slot 0.
    return [l.split() for l in out.splitlines() if l.startswith("plan 0 ")]


class Reader:
    """Little-endian fields from the front of a byte string."""

    def __init__(self, b, wide):
        self.b, self.at, self.wide = b, 0, wide

    def take(self, fmt):
        v = struct.unpack_from("<" + fmt, self.b, self.at)
        self.at += struct.calcsize("<" + fmt)
        return v if len(v) > 1 else v[0]

    def skip(self, n):
        self.at += n

    def pos(self):
        return self.take("HH" if self.wide else "BB")

    def obj(self):
        """A described order: its type and its tile (the first six-byte record)."""
        self.skip(10)
        kind = self.take("B")
        self.skip(9)
        for _ in range(2):
            self.skip(8)
            self.skip(self.take("I"))
        tile = self.take("HH")
        self.skip(8)
        return kind, tile


def report_entries(save_chunks, save, wide):
    """Last week's report entries of a save: (kind, subject, order type,
    order tile, value) each, the order fields None where the entry has none."""
    r = Reader(subprocess.run([save_chunks, save, "18"], capture_output=True, check=True).stdout, wide)
    for _ in range(13):
        r.skip(r.take("I"))
    count = r.take("I")
    if count:
        cursor = r.take("i")
        if cursor < count:
            r.skip(4)
    out = []
    for _ in range(count):
        kind, subject = r.take("II")
        order, value = (None, None), None
        if kind in (0, 7):
            order = r.obj()
            value = r.take("I")
            r.skip(8 * r.take("I"))
            r.pos()
        elif kind in (1, 14):
            r.pos()
        elif kind == 2:
            if r.take("I"):
                order = r.obj()
            value = r.take("I")
            r.pos()
        elif kind == 3:
            value = r.take("I")
            r.pos()
        elif kind == 4:
            order = r.obj()
            r.pos()
        elif kind == 6:
            r.skip(17)
            r.pos()
            if r.take("I"):
                for _ in range(3):
                    r.skip(r.take("B"))
        elif kind == 8:
            r.skip(1)
            r.pos()
        elif kind == 9:
            r.skip(4)
        elif kind == 12:
            r.skip(5)
        elif kind == 13:
            r.pos()
            r.skip(1)
        elif 15 <= kind <= 18:
            r.skip(1)
        elif kind not in (10, 11, 19, 20, 21):
            raise ValueError("%s: report entry kind %d" % (save, kind))
        out.append((kind, subject) + order + (value,))
    return out


def main():
    tolvane, synth_city, week_report, save_chunks, install, data = (os.path.abspath(a) for a in sys.argv[1:7])
    # City, script, the go-to tile's least x, whether the week's end finds
    # the squad still on its way.
    roads = [("street-40x32", os.path.join(data, "scripts", "order_road.txt"), 0, False),
             ("full-80x64", os.path.join(data, "organiser", "orders", "order_road_80x64.txt"), 200, True)]
    with tempfile.TemporaryDirectory(prefix="tolvane-order-road-") as tmp:
        env, cwd = run_env.isolated(tmp, install)
        cities = run_env.cities(synth_city, tmp)
        saves = os.path.join(cwd, "Saved Games")
        for city_name, script, min_x, under_way in roads:
            city = cities[city_name]
            runs = []
            for n in range(2):
                shutil.rmtree(saves, ignore_errors=True)
                here = os.path.join(tmp, "run%d" % n)
                os.makedirs(here)
                shutil.copy(script, here)
                r = subprocess.run([tolvane, "--save", city, "--png", os.path.join(tmp, "end.png"), "--script",
                                    os.path.join(here, os.path.basename(script)), "--mute", "--no-video", "--autosave"], cwd=cwd,
                                   env=env, capture_output=True, text=True, timeout=600)
                check(r.returncode == 0, "%s: status %d, %s" % (city_name, r.returncode, r.stderr.strip()))
                runs.append((r.stdout, {f: run_env.read(os.path.join(saves, f)) for f in sorted(os.listdir(saves))}))
                shutil.rmtree(here, ignore_errors=True)
            check(runs[0] == runs[1], "%s: two runs differ" % city_name)
            before = plans(week_report, env, city)
            given = plans(week_report, env, os.path.join(saves, "order-given"))
            played = plans(week_report, env, os.path.join(saves, "order-played"))
            go_to = [p for p in given if p[5] == "0" and p not in before]
            check(len(go_to) == 1, "%s: one go-to given: %s" % (city_name, given))
            if not go_to:
                continue
            p = go_to[0]
            check(not before or p[2] == before[0][2], "%s: the first lieutenant's: %s, %s" % (city_name, p, before))
            check(p[6] == "at" and p[7] != "-" and int(p[7].split(",")[0]) >= min_x,
                  "%s: the go-to has its picked tile: %s" % (city_name, p))
            check(p not in played, "%s: the week carried the go-to out: %s" % (city_name, played))
            # The end of the turn's automatic save holds the order too.
            auto = [f for f in os.listdir(saves) if f.startswith("Week ")]
            check(len(auto) >= 1, "%s: no automatic save: %s" % (city_name, os.listdir(saves)))
            for f in auto[:1]:
                check(p in plans(week_report, env, os.path.join(saves, f)), "%s: %s lacks the go-to" % (city_name, f))
                # The next week played from it, twice.
                outs = []
                for n in range(2):
                    out = os.path.join(tmp, "week%d" % n)
                    r = subprocess.run([tolvane, "--save", os.path.join(saves, f), "--play-weeks", "1", "--play-out",
                                        out, "--save-out", out + ".last", "--mute"], cwd=cwd, env=env,
                                       capture_output=True, text=True, timeout=600)
                    check(r.returncode == 0, "%s: the week from %s: status %d, %s" %
                          (city_name, f, r.returncode, r.stderr.strip()))
                    outs.append(run_env.read(out) if os.path.exists(out) else None)
                check(outs[0] is not None and outs[0] == outs[1], "%s: two weeks from %s differ" % (city_name, f))
                if outs[0] is None or not under_way:
                    continue
                tile = tuple(int(v) for v in p[7].split(","))
                entries = report_entries(save_chunks, os.path.join(tmp, "week0"), city_name.endswith("80x64"))
                # Kind 0, the player's gang's; the go-to's tile; code 1.
                go_to_entries = [e for e in entries if e[0] == 0 and e[2] == 0 and e[3] == tile and e[4] == 1]
                check(len(go_to_entries) == 1, "%s: the go-to's report entry: %s" % (city_name, entries))
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
