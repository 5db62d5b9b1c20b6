#!/usr/bin/env python3
"""Each speed goal's figure beside its goal, from the benchmarks' results.

    python3 scripts/bench_goals.py RESULTS_DIR

RESULTS_DIR holds one Google Benchmark JSON file per benchmark program
(bench_NAME.json, as scripts/dev bench writes them) and peers.json from
bench/vs_ffmpeg.py. A row whose benchmark did not run says so.
"""
import json
import os
import re
import sys

SCALE_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def load(results):
    runs = {}
    for name in sorted(os.listdir(results)):
        if not (name.startswith("bench_") and name.endswith(".json")):
            continue
        try:
            with open(os.path.join(results, name)) as f:
                data = json.load(f)
        except (OSError, ValueError):
            continue
        for b in data.get("benchmarks", []):
            runs[b["name"]] = b
    peers = {}
    try:
        with open(os.path.join(results, "peers.json")) as f:
            peers = json.load(f)
    except (OSError, ValueError):
        pass
    return runs, peers


def ms(b, key="real_time"):
    return b[key] * SCALE_MS[b["time_unit"]]


def label_number(b, pattern):
    m = re.search(pattern, b.get("label", ""))
    return float(m.group(1)) if m else None


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip())
        return 2
    runs, peers = load(sys.argv[1])
    rows = []

    def row(what, figure, goal, met):
        rows.append((what, figure, goal, met))

    def need(name):
        # The run of that name (its arguments and time options after a
        # '/'), its median when it ran repeatedly.
        found = None
        for run_name, b in runs.items():
            if run_name.split("/")[0] not in (name, name + "_median"):
                continue
            if b.get("error_occurred"):
                continue
            if found is None or b.get("aggregate_name") == "median":
                found = b
        return found

    for name, what, goal_s, unit in (("BM_StreetWeekFull40x32", "street week, full 40 x 32", 1.5, "s"),
                                     ("BM_StreetWeekFull80x64", "street week, full 80 x 64", 2.0, "s"),
                                     ("BM_StreetWeekNew40x32EightGangs", "street week, new 40 x 32, 8 gangs", 0.75,
                                      "s CPU"),
                                     ("BM_StreetWeekNew80x64EightGangs", "street week, new 80 x 64, 8 gangs", 1.0,
                                      "s CPU")):
        b = need(name)
        if b:
            s = ms(b) / 1000
            row(what, f"{s:.2f} {unit}", f"< {goal_s:g} {unit}", s < goal_s)
        else:
            row(what, "not run", f"< {goal_s:g} {unit}", None)

    b = need("BM_WeekTurnAi80x64")
    if b:
        median = label_number(b, r"median ([\d.]+) ms")
        flat = label_number(b, r"\(x([\d.]+)\)")
        row("weekly turn, ai-80x64, 100 turns", f"{median:.1f} ms, last 10 x{flat:.2f} of turns 11-20",
            "< 150 ms, flat (x1.2 at most)", median is not None and median < 150 and flat is not None and flat <= 1.2)
    else:
        row("weekly turn, ai-80x64, 100 turns", "not run", "< 150 ms, flat", None)

    growths = []
    for level in ("Full", "Bare", "Street"):
        small, large = need(f"BM_WeekTurn{level}40x32"), need(f"BM_WeekTurn{level}80x64")
        if small and large:
            a = label_number(small, r"median ([\d.]+) ms")
            c = label_number(large, r"median ([\d.]+) ms")
            if a and c:
                growths.append((level.lower(), c / a))
    # The computer gangs' cities like for like (two computer gangs at both
    # sizes); ai-80x64's six against ai-40x32's two is shown beside them.
    ai = need("BM_WeekTurnAi80x64TwoGangs")
    if ai:
        g = label_number(ai, r"x([\d.]+) of 40x32")
        if g:
            growths.append(("ai", g))
    six = need("BM_WeekTurnAi80x64")
    six_growth = label_number(six, r"x([\d.]+) of 40x32") if six else None
    if growths:
        text = ", ".join(f"{n} x{g:.1f}" for n, g in growths)
        if six_growth:
            text += f" (ai with six computer gangs at 80 x 64 against two: x{six_growth:.1f})"
        row("weekly turn growth 40 x 32 to 80 x 64", text, "x4.2 at most", all(g <= 4.2 for _, g in growths))
    else:
        row("weekly turn growth 40 x 32 to 80 x 64", "not run", "x4.2 at most", None)

    # The phases that grew fastest, full 40 x 32 to full 100 x 100 (7.8
    # times the blocks).
    small, large = need("BM_WeekTurnFull40x32"), need("BM_WeekTurnFull100x100")
    phase_names = ("Gang_rebuild_property_lists", "Objects_week", "City_property_flags_week", "Business_tally_week")
    if small and large:
        found = []
        for name in phase_names:
            a, c = small.get("phase " + name), large.get("phase " + name)
            if a and c:
                found.append((name, c / a))
        text = ", ".join(f"{n} x{g:.1f}" for n, g in found) if found else "no phase figures"
        row("phase growth 40 x 32 to 100 x 100", text, "x9 at most each",
            all(g <= 9 for _, g in found) if found else None)
    else:
        row("phase growth 40 x 32 to 100 x 100", "not run", "x9 at most each", None)

    # The first weekly turn after a load against the median turn.
    firsts = []
    for level in ("Full", "Bare", "Street"):
        for size in ("40x32", "80x64", "100x100"):
            b = need(f"BM_WeekTurn{level}{size}")
            if b and b.get("first_turn_ms") and b.get("median_ms"):
                firsts.append((f"{level.lower()}-{size}", b["first_turn_ms"] / b["median_ms"]))
    if firsts:
        worst = max(firsts, key=lambda f: f[1])
        row("first weekly turn after a load", f"x{worst[1]:.2f} of the median ({worst[0]}, the worst)",
            "x1.5 at most", worst[1] <= 1.5)
    else:
        row("first weekly turn after a load", "not run", "x1.5 at most", None)

    for bench_name, what, key, goal, unit in (
            ("BM_PolicePass40x32", "police pass, 40 squads", "cpu_time", 0.012, "us"),
            ("BM_PlanId4000DeadLieutenants", "plan-id counter, 4,000 retired lieutenants", "cpu_time", 0.010, "us"),
            ("BM_PlanAllOverlays", "plan view with all overlays, one frame", "cpu_time", 2.0, "ms"),
            ("BM_RooftopView", "rooftop view, one frame", "cpu_time", 3.0, "ms"),
            ("BM_IntelUpdate80x64", "intelligence update, 80 x 64", "cpu_time", 3.0, "ms"),
            ("BM_NewCityProgram40x32", "a new city in the program (--new-city 7)", "cpu_time", 400.0, "ms")):
        b = need(bench_name)
        shown_goal = f"< {goal * 1000:g} us" if unit == "us" else f"< {goal:g} ms"
        if b:
            v = ms(b, key)
            shown = f"{v * 1000:.1f} us" if unit == "us" else f"{v:.2f} ms"
            row(what, shown, shown_goal, v < goal)
        else:
            row(what, "not run", shown_goal, None)

    b = need("BM_StartUpProcess")
    if b and "cpu_ms" in b:
        row("start-up of the process to a drawn main menu", f"{b['cpu_ms']:.1f} ms CPU", "< 12 ms CPU",
            b["cpu_ms"] < 12)
    else:
        row("start-up of the process to a drawn main menu", "not run", "< 12 ms CPU", None)

    for key, what in (("zstd_fresh", "unpack 4 MiB into fresh buffers"), ("zstd_kept", "unpack 4 MiB, buffers kept")):
        if key in peers:
            row(what, f"x{peers[key]:.2f} of zstd -1", "x1 at least", peers[key] >= 1)
        else:
            row(what, "not run (bench/vs_ffmpeg.py, zstd)", "x1 at least", None)

    for key, what, peer_name in (("smacker", "Smacker decoding, 1024 x 768 full blocks", "ffmpeg"),
                                 ("mixer", "mixing 16 voices", "sox")):
        if key in peers:
            row(what, f"x{peers[key]:.1f} of {peer_name}", "x1 at least", peers[key] >= 1)
        else:
            row(what, f"not run (bench/vs_ffmpeg.py, {peer_name})", "x1 at least", None)

    b = need("BM_StreetFrame1080pBandsCpu")
    if b:
        r = label_number(b, r"CPU x([\d.]+)")
        one = need("BM_StreetFrame1080pOneThreadCpu")
        if r is None and one and b.get("process_cpu_ms") and one.get("process_cpu_ms"):
            # The two frames' process CPU side by side.
            r = b["process_cpu_ms"] / one["process_cpu_ms"]
        row("banded street drawing, CPU against one thread (1080p)", f"x{r:.2f}" if r else "?", "x1.10 at most",
            r is not None and r <= 1.10)
    else:
        row("banded street drawing, CPU against one thread (1080p)", "not run", "x1.10 at most", None)

    width = max(len(r[0]) for r in rows)
    fig = max(len(r[1]) for r in rows)
    print("speed goals:")
    for what, figure, goal, met in rows:
        verdict = "-" if met is None else ("met" if met else "not met")
        print(f"  {what:<{width}}  {figure:<{fig}}  goal {goal:<28} {verdict}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
