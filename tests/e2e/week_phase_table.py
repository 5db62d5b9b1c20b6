#!/usr/bin/env python3
"""The week end's phase tables and the computer turn's phases as the
program dumps them (`week_report --phase-table`), against a table of our
own written down by hand: table, label and tag, in order.

usage: week_phase_table.py WEEK_REPORT
"""
import subprocess
import sys

# (table, label, tag) in the order the phases run.
ROWS = [
    ('opening', 'Week_end: week counter +0x2594 += 1', 0x65FA00),
    ('opening', 'Sound_week_reset', 0x6ABA70),
    ('opening', 'Net_week_flush', 0x46AAD0),
    ('opening', 'Clock_week_reset_speed', 0x74E470),
    ('opening', 'Clock_week_reset_speed (speed +0x16D8/+0x16D9 = 1)', 0x74E470),
    ('opening', 'Week_fix_references (mayor, police 0x578690, FBI 0x4F7E00, gangs 0x6D9F00, crime events 0x724770, game lists slot +0x54)', 0x6635D0),
    ('opening', 'Week_end: most-wanted +0x1E4 / +0x2EE4 cleared', 0x65FA00),
    ('opening', 'Week_end: block heat map +0x74 = +0x76 × 255 / max', 0x65FA00),
    ('opening', 'Week_end: free list +0x2EC4', 0x65FA00),
    ('opening', 'MessageLog_week_clear ×4', 0x482450),
    ('opening', "Window_open 'Week %i has ended.' (+ 0x62EBD0, 0x4A6010)", 0x62CC00),
    ('opening', 'Popups_close_all (0x62ECF0)', 0x753150),
    ('opening', "EventLog 'WEEK %d'", 0x4F5860),
    ('opening', 'list +0x84 deleted; MapMarker_remove on list +0xA4', 0x51CE40),
    ('opening', 'graveyard list +0x1C4: List_remove + vtable +8', 0x4A1740),
    ('opening', 'Economy_week_drift', 0x46EE80),
    ('opening', 'Block_week (every block)', 0x5511A0),
    ('opening', 'City_property_flags_week', 0x6654C0),
    ('opening', 'Fan gang merger (gang_merger::week_end)', 0x6D1410),
    ('opening', 'Gang_succession (AI gang)', 0x6D1410),
    ('opening', 'Week_end: AI gang out (alive byte +0x20C = 0)', 0x65FA00),
    ('opening', 'Gang_rebuild_property_lists', 0x6E0890),
    ('opening', 'Block_clear_destroyed: kind-2/4 virtual +0x18 (suspicion byte reset 0x6EC950)', 0x6ED000),
    ('opening', 'Block_clear_destroyed: kind-6 / kind-7 virtual +0x18 (0x52D330 / 0x55F270)', 0x52D330),
    ('opening', 'Block_tiles_week: per anchor tile +0x18, then Building_remove_destroyed of shut-down anchors', 0x557AF0),
    ('opening', 'Objects_week', 0x660B70),
    ('opening', 'Court_staff_top_up', 0x663080),
    ('opening', 'Election_week', 0x4BD310),
    ('opening', 'mayor +0x2A4 weekly (vtable +0x50 = 0x4C32F0)', 0x4C32F0),
    ('opening', 'police weekly: hostility drift (0x573BA0 people)', 0x56D5E0),
    ('opening', 'police weekly: police cars +0xD8 deleted', 0x56D5E0),
    ('opening', "police weekly: detectives' weekly (Detective_week 0x7425E0) and the pool's (0x516230)", 0x7425E0),
    ('opening', 'police weekly: custody list +0xB8', 0x56D5E0),
    ('opening', 'police weekly: new policemen up to g_const_police', 0x573720),
    ('opening', 'police weekly: dead entries of the tile lists of kinds 3 / 8', 0x57E590),
    ('opening', 'police +0x29C weekly (vtable +0x50): crime events', 0x56D5E0),
    ('opening', 'police weekly: 0x74AF90 per detective (last queued order current, goals cleared)', 0x74AF90),
    ('opening', 'police weekly: guards 0x575330, Police_allocate_stations 0x574DF0, patrols 0x575F40, Police_assign_detectives 0x576B30, area patrols 0x577450', 0x575330),
    ('closing', 'FBI +0x2A0 vtable +0x54 (Fbi_week_fix_refs, again)', 0x4F7E00),
    ('closing', 'FBI weekly: car list +0x118 (virtuals +4, +0x3C, +0x34, +8)', 0x4F4340),
    ('closing', "FBI weekly: leaders' weekly (Leader_week 0x580360) and the pool's (0x5D1EC0)", 0x580360),
    ('closing', 'FBI weekly: custody list +0xF8', 0x4F4340),
    ('closing', 'FBI +0x2A0 weekly (vtable +0x50): crime events', 0x4F4340),
    ('closing', 'FBI weekly: 0x587930 per leader (last queued order current, others than investigations deleted)', 0x587930),
    ('closing', 'Fbi_investigations: raids, accountants, investigators, wanted sweep, accountant checks', 0x4F5AE0),
    ('closing', 'Court_cases_week (cases = chunk 16)', 0x484CF0),
    ('closing', 'gang vtable +0x54 (Gang_week_fix_refs, again)', 0x6D9F00),
    ('closing', 'Gang_week_update', 0x6CFB30),
    ('closing', 'FbiSuspicion_week', 0x4F5860),
    ('closing', 'FbiSuspicion_week (no FBI object)', 0x4F5860),
    ('closing', 'Business_tally_week', 0x669390),
    ('closing', 'vtable +0x50 on lists +0xE4, +0x104 (judges, attorneys)', 0x65FA00),
    ('closing', 'Junction_week (list +0xC4)', 0x624550),
    ('closing', 'vtable +0x50 on lists +0x27C, +0x64, +0x124', 0x65FA00),
    ('closing', 'Junction_clear_week (1353 slots)', 0x47F150),
    ('closing', 'vtable +0x34 on lists +0x23C, +0x25C (trucks 0x606100, cars 0x5FA3D0 -> 0x615B90)', 0x615B90),
    ('closing', 'vtable +0x34 on list +0x21C (trams, 0x622790)', 0x622790),
    ('closing', 'GoodsWeek', 0x41E260),
    ('closing', 'World_cleanup_week', 0x663A00),
    ('closing', 'Civilians top-up (Civilian_ctor + vtable +0xC + List_add_unique 0x434660)', 0x5D1D20),
    ('closing', 'Type24_week', 0x6633F0),
    ('closing', 'Population_week', 0x661160),
    ('closing', 'PowerShare_week', 0x6608E0),
    ('closing', 'MostWanted_week', 0x5C4C20),
    ('closing', 'History_week', 0x43B370),
    ('closing', 'Week_end: human gang out, elimination deferred', 0x65FA00),
    ('closing', 'GameEnd_check', 0x666F40),
    ('closing', 'HallOfFame_add (front end: game::hof)', 0x667DA0),
    ('closing', 'Gang_succession (human gang, deferred)', 0x6D1410),
    ('ai_turn', 'Gang_fix_member_links', 0x6DF710),
    ('ai_turn', 'Gang_ai_power', 0x6D5D70),
    ('ai_turn', 'Gang_ai_diplomacy', 0x6DD950),
    ('ai_turn', 'GangIntel_update (per other gang)', 0x6DEED0),
    ('ai_turn', 'Gang_ai_dissolve_lieutenants', 0x6D6DA0),
    ('ai_turn', 'Gang_ai_hire', 0x6D7080),
    ('ai_turn', 'Gang_ai_plan', 0x6D4690),
    ('ai_turn', 'Gang_ai_turn: release candidates never joined (+0x27C)', 0x6D6070),
    ('ai_turn', 'Gang_ai_turn: weekly finance fields +0x4F0..+0x510 = 0', 0x6D6070),
    ('ai_turn', 'Gang_ai_turn: hostility memory', 0x6D6070),
    ('ai_turn', 'Gang_ai_meetings', 0x6D6390),
]


def main():
    run = subprocess.run([sys.argv[1], "--phase-table"], capture_output=True, check=True)
    got = []
    for line in run.stdout.decode("utf-8").splitlines():
        table, order, label, tag = line.split("\t")
        got.append((table, int(order), label, int(tag, 16)))
    want = []
    for table in ("opening", "closing", "ai_turn"):
        rows = [r for r in ROWS if r[0] == table]
        want += [(table, i, label, tag) for i, (_, label, tag) in enumerate(rows)]
    bad = 0
    for i in range(max(len(got), len(want))):
        g = got[i] if i < len(got) else None
        w = want[i] if i < len(want) else None
        if g != w:
            print("row %d: got %r, want %r" % (i, g, w))
            bad += 1
    if bad:
        sys.exit(1)
    print("%d phase rows match" % len(want))


if __name__ == "__main__":
    main()
