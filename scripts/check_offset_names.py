#!/usr/bin/env python3
"""Checks that every offset name the simulation and the game use is listed.

  check_offset_names.py [ROOT]   ROOT is the tree (default: this script's
                                  parent folder)

An offset name is a field named after its place in a record: `f_` (any
width), `b_` (byte), `w_` (16-bit word), `v_` (32-bit word) or `g_` (a value
of the program's own data), then one to four hex digits (`f_82c`, `b_0`).
The check reads every source file under src/sim and src/game, code and
comments (not string literals: the dumps print the stored names), and fails
for each name that the table "Fields known only by their offset" of
docs/world-fields.md does not list, naming the files that use it. A name
counts as listed when it stands in backquotes in the table's last column.
"""
import os
import re
import sys

OFFSET = re.compile(r"\b[bfgvw]_[0-9a-f]{1,4}\b")
SOURCES = (".cpp", ".hpp", ".h")
HEADING = "## Fields known only by their offset"

# String and character literals, which are blanked; comments are kept.
LITERAL = re.compile(r"""
  (?P<comment>//[^\n]*|/\*.*?\*/)
| (?P<raw>(?:u8|u|U|L)?R"(?P<d>[^(\s]*)\((?s:.*?)\)(?P=d)")
| (?P<str>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
| (?P<chr>'(?:\\.|[^'\\\n])+')
""", re.X | re.S)


def code_and_comments(text):
    """The text with every string and character literal's contents blanked."""
    def blank(m):
        if m.lastgroup == "comment":
            return m.group()
        return re.sub(r"[^\n]", " ", m.group())
    return LITERAL.sub(blank, text)


def listed_names(doc):
    """The offset names in the last column of the table under HEADING."""
    names = set()
    inside = False
    for line in doc.splitlines():
        if line.startswith("## "):
            inside = line.strip() == HEADING
            continue
        if not inside or not line.startswith("|"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 3 or set(cells[-1]) <= set("-: "):
            continue
        for quoted in re.findall(r"`([^`]*)`", cells[-1]):
            names.update(OFFSET.findall(quoted))
    return names


def uses(root):
    """Offset name -> sorted paths (relative to root) of the files using it."""
    found = {}
    for top in ("src/sim", "src/game"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = code_and_comments(f.read())
                rel = os.path.relpath(path, root)
                for word in set(OFFSET.findall(text)):
                    found.setdefault(word, set()).add(rel)
    return {k: sorted(v) for k, v in found.items()}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    doc_path = os.path.join(root, "docs", "world-fields.md")
    with open(doc_path, encoding="utf-8") as f:
        doc = f.read()
    if HEADING not in doc:
        print(f"{doc_path}: no table \"{HEADING[3:]}\"")
        return 1
    listed = listed_names(doc)
    missing = {k: v for k, v in uses(root).items() if k not in listed}
    for name in sorted(missing):
        files = missing[name]
        more = f" and {len(files) - 3} more" if len(files) > 3 else ""
        print(f"{name}: not in docs/world-fields.md's fields known by offset; used in {', '.join(files[:3])}{more}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
