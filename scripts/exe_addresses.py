#!/usr/bin/env python3
"""Names the installed executable's text and table addresses that the game uses.

  exe_addresses.py [--root ROOT] [--apply | --check]

The table is src/formats/exe_addr.hpp: one named constant per address, each
with the text the synthetic installation puts there. --apply replaces every
address literal (0x79A000 to 0x7C1FFF) in the code of src/game and src/app
by its name, adding the table's include where it was missing, and writes
the table again with the names new addresses got: a name kept in the table
stays, a new address is named by its synthetic text, or by the layout
record field on its line (src/game/org_rec). A line keeps its layout: only
the literal changes. --check (the default) lists the literals left raw
outside the allowed places and fails when there is one.

Allowed places: the table itself and the layout records of src/game/org_rec,
whose field tables already name each address.
"""
import argparse
import os
import re
import sys

LOW, HIGH = 0x79A000, 0x7C1FFF
TABLE = "src/formats/exe_addr.hpp"
NAMESPACE = "formats::exe_addr"
INCLUDE = '#include "formats/exe_addr.hpp"'
TOPS = ("src/game", "src/app")
ALLOWED = ("src/game/org_rec/",)
SOURCES = (".cpp", ".hpp", ".h")

LITERAL_RE = re.compile(r"\b0[xX]([0-9A-Fa-f]{6})(u|U)?\b")
ENTRY_RE = re.compile(r"^inline constexpr std::uint32_t ([A-Z][A-Z0-9_]*) = 0x([0-9A-F]{6});(?:\s*//\s*(.*))?$")
SYNTH_TEXT_RE = re.compile(r'\{\s*0x([0-9A-Fa-f]{6})u?\s*,\s*"((?:\\.|[^"\\])*)"')
FIELD_RE = re.compile(r'&S::\w+,\s*"(\w+)",\s*\{?\s*0x([0-9A-Fa-f]{6})')
CONST_RE = re.compile(r"\b([A-Z][A-Z0-9_]*)\s*=\s*0x([0-9A-Fa-f]{6})u?\b")
ARRAY_RE = re.compile(r"\b([A-Z][A-Z0-9_]*)(?:\[\w*\])*\s*=\s*\{\{?([^;]*?)\}?\};", re.S)

# Comments and literals, so that code alone is changed and checked.
SKIP_RE = re.compile(r"""
  (?P<comment>//[^\n]*|/\*.*?\*/)
| (?P<raw>(?:u8|u|U|L)?R"(?P<d>[^(\s]*)\((?s:.*?)\)(?P=d)")
| (?P<str>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
| (?P<chr>'(?:\\.|[^'\\\n])+')
""", re.X | re.S)


def in_range(hexdigits):
    return LOW <= int(hexdigits, 16) <= HIGH


def code_spans(text):
    """The (start, end) spans of text that are code: neither comment nor literal."""
    spans, pos = [], 0
    for m in SKIP_RE.finditer(text):
        spans.append((pos, m.start()))
        pos = m.end()
    spans.append((pos, len(text)))
    return spans


def code_literals(text):
    """(start, end, address) of each address literal in the code of text."""
    out = []
    for a, b in code_spans(text):
        for m in LITERAL_RE.finditer(text, a, b):
            if in_range(m.group(1)):
                out.append((m.start(), m.end(), int(m.group(1), 16)))
    return out


def read_table(root):
    """address -> (name, note) of the table; empty when it is not there."""
    path = os.path.join(root, TABLE)
    table = {}
    if not os.path.exists(path):
        return table
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = ENTRY_RE.match(line.rstrip("\n"))
            if m:
                table[int(m.group(2), 16)] = (m.group(1), m.group(3) or "")
    return table


def synth_texts(root):
    """address -> text the synthetic installation writes there."""
    texts = {}
    folder = os.path.join(root, "tools", "synth")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".cpp"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            for m in SYNTH_TEXT_RE.finditer(f.read()):
                if in_range(m.group(1)):
                    texts.setdefault(int(m.group(1), 16), m.group(2))
    return texts


def name_of_text(text):
    """An upper-case name made of the text's first words."""
    text = re.sub(r"%[-+ 0-9.]*[a-zA-Z]", " ", text.replace("\\n", " "))
    words = re.findall(r"[A-Za-z0-9]+", text)
    name = "_".join(w.upper() for w in words[:5])
    if not name:
        return None
    if name[0].isdigit():
        name = "TEXT_" + name
    return name


def sources(root):
    for top in TOPS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if name.endswith(SOURCES):
                    path = os.path.join(folder, name)
                    yield path, os.path.relpath(path, root).replace(os.sep, "/")


def allowed(rel):
    return rel == TABLE or rel.startswith(ALLOWED)


def raw_uses(root):
    """rel path -> list of (line number, address) of raw literals outside the allowed places."""
    found = {}
    for path, rel in sources(root):
        if allowed(rel):
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for start, _, va in code_literals(text):
            found.setdefault(rel, []).append((text.count("\n", 0, start) + 1, va))
    return found


def contexts(root):
    """address -> names its code gives it: the constant it initialises, the
    layout field on its line, its place in a named array (first found)."""
    const, field, array, synth_const = {}, {}, {}, {}
    for path, rel in sources(root):
        stem = os.path.splitext(os.path.basename(rel))[0].upper()
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for m in FIELD_RE.finditer(text):
            if in_range(m.group(2)):
                field.setdefault(int(m.group(2), 16), f"{stem}_{m.group(1).upper()}")
        for m in CONST_RE.finditer(text):
            if in_range(m.group(2)):
                n = m.group(1)
                const.setdefault(int(m.group(2), 16), n if "_" in n else f"{stem}_{n}")
        for m in ARRAY_RE.finditer(text):
            for k, lit in enumerate(re.findall(r"0x([0-9A-Fa-f]{6})", m.group(2))):
                if in_range(lit):
                    array.setdefault(int(lit, 16), f"{stem}_{m.group(1)}_{k}")
    folder = os.path.join(root, "tools", "synth")
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
            for m in CONST_RE.finditer(f.read()):
                if in_range(m.group(2)) and "_" in m.group(1):
                    synth_const.setdefault(int(m.group(2), 16), m.group(1))
    return const, field, array, synth_const


def new_names(root, table, wanted):
    """Names for the addresses of `wanted` the table lacks; the unnamed ones."""
    texts = synth_texts(root)
    const, field, array, synth_const = contexts(root)
    taken = {n for n, _ in table.values()}
    added, unnamed = {}, []
    for va in sorted(wanted):
        if va in table:
            continue
        text = texts.get(va)
        from_text = name_of_text(text) if text is not None else None
        base = const.get(va) or field.get(va) or from_text or synth_const.get(va) or array.get(va)
        if base is None:
            unnamed.append(va)
            continue
        name, k = base, 2
        while name in taken:
            name, k = f"{base}_{k}", k + 1
        taken.add(name)
        note = '"' + text + '"' if text is not None else ""
        added[va] = (name, note)
    return added, unnamed


def write_table(root, table):
    lines = [
        "#pragma once",
        "// The installed executable's text and table addresses the game reads, by",
        "// name; beside each, the text the synthetic installation puts there.",
        "// scripts/exe_addresses.py --apply names new ones and rewrites this table.",
        "#include <cstdint>",
        "",
        "namespace formats::exe_addr {",
        "",
    ]
    for va in sorted(table):
        name, note = table[va]
        line = f"inline constexpr std::uint32_t {name} = 0x{va:06X};"
        if note:
            line += f"  // {note}"
        lines.append(line)
    lines += ["", "}  // namespace formats::exe_addr", ""]
    with open(os.path.join(root, TABLE), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def add_include(text):
    if INCLUDE in text:
        return text
    lines = text.split("\n")
    last = max((i for i, l in enumerate(lines) if l.startswith("#include ")), default=None)
    if last is None:
        first = next((i for i, l in enumerate(lines) if l.startswith("#pragma once")), -1)
        lines.insert(first + 1, INCLUDE)
    else:
        lines.insert(last + 1, INCLUDE)
    return "\n".join(lines)


def apply(root):
    table = read_table(root)
    uses = raw_uses(root)
    wanted = {va for found in uses.values() for _, va in found}
    added, unnamed = new_names(root, table, wanted)
    table.update(added)
    write_table(root, table)
    changed = 0
    for path, rel in sources(root):
        if rel not in uses:
            continue
        with open(path, encoding="utf-8") as f:
            text = f.read()
        out, pos, touched = [], 0, False
        for start, end, va in code_literals(text):
            if va not in table:
                continue
            out.append(text[pos:start])
            out.append(f"{NAMESPACE}::{table[va][0]}")
            pos, touched = end, True
        if not touched:
            continue
        out.append(text[pos:])
        with open(path, "w", encoding="utf-8") as f:
            f.write(add_include("".join(out)))
        changed += 1
    print(f"{len(added)} addresses named, {changed} files changed")
    for va in unnamed:
        print(f"0x{va:06X}: no name (no synthetic text, no layout field); add it to {TABLE}")
    return 1 if unnamed else 0


def check(root):
    uses = raw_uses(root)
    for rel in sorted(uses):
        for line, va in uses[rel]:
            print(f"{rel}:{line}: raw executable address 0x{va:06X}; name it in {TABLE}")
    return 1 if uses else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    mode = ap.add_mutually_exclusive_group()
    mode.add_argument("--apply", action="store_true")
    mode.add_argument("--check", action="store_true")
    args = ap.parse_args()
    return apply(args.root) if args.apply else check(args.root)


if __name__ == "__main__":
    sys.exit(main())
