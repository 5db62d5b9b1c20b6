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

It also fails for each raw use of a saved name outside the places that
translate the files: a link named by a "+0x.." text in code (the names are
src/sim/world/link_names.hpp's, the load and save in src/sim/lifecycle/ use
them), a person's gang, lieutenant, squad leader, car or route target link
looked up or written (set, cleared, appended or renamed) by its saved name instead of
through src/sim/world/person_links.hpp, and an address of the
installed executable written as a number instead of by its name in
src/formats/exe_addr.hpp (scripts/exe_addresses.py --apply names them).
A saved name that the table "Saved names read through an accessor" lists
fails in code outside its record's translation, src/sim/world/link_names.hpp,
the accessors' headers its row names and the folders the row's last column
gives.

A name that ends in an offset (`grid_28`, `bits_24b`, `ROUTE_AT_1C`: a word,
an underscore, one to four hex digits) must be listed in the last column of
the table "Fields named with their offset" or of "Names that only look like
offsets" of docs/world-fields.md. Not read as offsets: names of the executable's
addresses (src/formats/exe_addr.hpp names them), a closing word made of hex
letters (`wrap_add`, `is_dead`) and one closing letter a to f (`plans_a`),
a letter of a series, unless the stem before it ends in hex digits itself
(`bits_38_a`) or is the stem of a listed offset name (`path_c` beside
`path_10`).
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import exe_addresses  # noqa: E402

OFFSET = re.compile(r"\b[bfgvw]_[0-9a-f]{1,4}\b")
SOURCES = (".cpp", ".hpp", ".h")
HEADING = "## Fields known only by their offset"
ACCESSOR_HEADING = "## Saved names read through an accessor"
NAMED_HEADING = "## Fields named with their offset"
LOOKALIKE_HEADING = "## Names that only look like offsets"
# A name that ends in an offset: some word, then one to four hex digits.
NAMED = re.compile(r"\b[A-Za-z][A-Za-z0-9_]*?_[0-9A-Fa-f]{1,4}\b")
# Closing words that are made of hex letters but are words.
HEX_WORDS = {"acc", "add", "dead", "ed", "face", "fade", "fee"}
# Where a field's saved name stays: the record's copy and its translation.
TRANSLATION = ("src/sim/world/person.", "src/sim/lifecycle/")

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


def sources(root):
    """(path relative to root, text) of each source file of src/sim and
    src/game, in a stable order."""
    for top in ("src/sim", "src/game"):
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    yield os.path.relpath(path, root).replace(os.sep, "/"), f.read()


def last_column(doc, heading, columns=2):
    """The backquoted texts in the last column of the table under heading,
    from its rows of at least `columns` cells."""
    texts = []
    inside = False
    for line in doc.splitlines():
        if line.startswith("## "):
            inside = line.strip() == heading
            continue
        if not inside or not line.startswith("|"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < columns or set(cells[-1]) <= set("-: "):
            continue
        texts.extend(re.findall(r"`([^`]*)`", cells[-1]))
    return texts


def listed_names(doc):
    """The offset names in the last column of the table under HEADING."""
    names = set()
    for quoted in last_column(doc, HEADING, 3):
        names.update(OFFSET.findall(quoted))
    return names


def uses(root):
    """Offset name -> sorted paths (relative to root) of the files using it."""
    found = {}
    for rel, text in sources(root):
        for word in set(OFFSET.findall(code_and_comments(text))):
            found.setdefault(word, set()).add(rel)
    return {k: sorted(v) for k, v in found.items()}


def exe_names(root):
    """The names src/formats/exe_addr.hpp gives the executable's addresses."""
    return {name for name, _ in exe_addresses.read_table(root).values()}


def is_offset_name(word, stems, not_offsets):
    """Whether word ends in an offset rather than in a word or a series letter."""
    if OFFSET.fullmatch(word) or word in not_offsets:
        return False
    stem, end = word.rsplit("_", 1)
    if end.lower() in HEX_WORDS:
        return False
    if len(end) == 1 and end.lower() in "abcdef":
        return stem in stems or bool(NAMED.fullmatch(stem))
    return True


def named_uses(root, named, alike):
    """Unlisted name ending in an offset -> sorted paths of the files using it."""
    listed = named | alike
    stems = {n.rsplit("_", 1)[0] for n in named if "_" in n}
    not_offsets = exe_names(root)
    found = {}
    for rel, text in sources(root):
        for word in set(NAMED.findall(code_and_comments(text))):
            if word not in listed and is_offset_name(word, stems, not_offsets):
                found.setdefault(word, set()).add(rel)
    return {k: sorted(v) for k, v in found.items()}


# A link or a list's name that is the saved field's offset.
RAW_LINK = re.compile(r'^"(?:[a-z0-9_]+\.)*\+(?:0x)?[0-9A-Fa-f]+"$')
# Where links are named by offset: the names and the load and save.
LINK_PLACES = ("src/sim/world/link_names.hpp", "src/sim/lifecycle/")
# A read of a person's gang, lieutenant, squad leader, car or route target link by its
# saved name. The lieutenant's and the squad leader's names are also the
# police's and the FBI's target and case links (src/sim/law/force_links.hpp).
PERSON_LOOKUP = re.compile(r"""
  \.link\(\s*(?:\w+::)*link_names::(?P<a>GANG|AT_C0|AT_BC|AT_154|ROUTE_AT_1C)\s*\)
| \b\w*link\w*\([^;{}()]*(?:\([^()]*\)[^;{}()]*)*(?:\w+::)*link_names::(?P<b>GANG|AT_C0|AT_BC|AT_154|ROUTE_AT_1C)\s*\)
""", re.X)
PERSON_READS = {"GANG": "gang_of", "AT_C0": "lieutenant_of", "AT_BC": "squad_leader_of", "AT_154": "car_of",
                "ROUTE_AT_1C": "route_target_of"}
PERSON_PLACES = ("src/sim/world/person_links.hpp", "src/sim/lifecycle/")
# A person link's saved name, anywhere in code.
PERSON_NAME = re.compile(r"(?:\w+::)*link_names::(GANG|AT_C0|AT_BC|AT_154|ROUTE_AT_1C)\b")
# A call, a record or a renaming in a statement that writes links.
LINK_WRITE = re.compile(r"""
  \b(?:\w*set_link|put_link|\w*clear_links|drop_links|drop|set_if_wrong)\s*\(
| (?<![.\w])link\s*\(
| \bLink\s*\{
| \.push_back\s*\(
| \.field\s*=(?!=)
""", re.X)
PERSON_WRITES = {"GANG": "set_gang", "AT_C0": "set_lieutenant", "AT_BC": "set_squad_leader", "AT_154": "set_car",
                 "ROUTE_AT_1C": "set_route_target"}
# The police's and the FBI's links keep the person links' names for theirs.
PERSON_WRITE_PLACES = PERSON_PLACES + ("src/sim/law/force_links.hpp",)


def statement_at(text, pos):
    """The text from the ';' before pos to the ';' after it."""
    start = text.rfind(";", 0, pos) + 1
    end = text.find(";", pos)
    return text[start:end if end >= 0 else len(text)]


def code_only(text):
    """The text with comments and the contents of literals blanked."""
    return LITERAL.sub(lambda m: re.sub(r"[^\n]", " ", m.group()), text)


def raw_saved_names(root):
    """(path, line, what) of each raw use of a saved name outside its places."""
    found = []
    for rel, text in sources(root):
        line_of = lambda pos: text.count("\n", 0, pos) + 1  # noqa: E731
        if not rel.startswith(LINK_PLACES):
            for m in LITERAL.finditer(text):
                if m.lastgroup == "str" and RAW_LINK.match(m.group()):
                    found.append((rel, line_of(m.start()), f"link named by its offset {m.group()}"))
        if not rel.startswith(PERSON_PLACES):
            for m in PERSON_LOOKUP.finditer(code_only(text)):
                name = m.group("a") or m.group("b")
                which = PERSON_READS[name]
                found.append((rel, line_of(m.start()), f"link read by its saved name; use person_links::{which} or its kin"))
        if not rel.startswith(PERSON_WRITE_PLACES):
            code = code_only(text)
            for m in PERSON_NAME.finditer(code):
                if LINK_WRITE.search(statement_at(code, m.start())):
                    which = PERSON_WRITES[m.group(1)]
                    found.append((rel, line_of(m.start()),
                                  f"link written by its saved name; use person_links::{which} or the name it gives"))
    for rel, uses in sorted(exe_addresses.raw_uses(root).items()):
        for line, va in uses:
            found.append((rel, line, f"executable address 0x{va:06X} written as a number; name it in {exe_addresses.TABLE}"))
    return sorted(found)


def accessor_rows(doc):
    """saved name -> (the accessors' headers, the folders still using the name)."""
    rows = {}
    inside = False
    for line in doc.splitlines():
        if line.startswith("## "):
            inside = line.strip() == ACCESSOR_HEADING
            continue
        if not inside or not line.startswith("|"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 3 or set(cells[0]) <= set("-: ") or not cells[0].startswith("`"):
            continue
        name = cells[0].strip("`")
        headers = tuple("src/" + h for h in re.findall(r"\(`([^`]+\.hpp)`\)", cells[1]))
        rows[name] = (headers, set(re.findall(r"`([^`]+)`", cells[2])))
    return rows


def raw_accessor_names(root, rows):
    """(path, line, what) of each use of a listed saved name outside its places."""
    if not rows:
        return []
    word = re.compile(r"\b(" + "|".join(map(re.escape, rows)) + r")\b")
    found = []
    for rel, text in sources(root):
        if rel.startswith(TRANSLATION):
            continue
        text = code_only(text)
        where = "/".join(rel.split("/")[1:3])
        for m in word.finditer(text):
            headers, still = rows[m.group(1)]
            if rel in headers or rel.startswith(LINK_PLACES) or where in still:
                continue
            line = text.count("\n", 0, m.start()) + 1
            use = " or ".join(headers) or "its accessor"
            found.append((rel, line, f"{m.group(1)} used by its saved name; use {use}"))
    return found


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
    named = set(last_column(doc, NAMED_HEADING))
    listed_alike = set(last_column(doc, LOOKALIKE_HEADING))
    unlisted = named_uses(root, named, listed_alike)
    for name in sorted(unlisted):
        files = unlisted[name]
        more = f" and {len(files) - 3} more" if len(files) > 3 else ""
        print(f"{name}: not in docs/world-fields.md's fields named with their offset or names that only look like offsets; used in {', '.join(files[:3])}{more}")
    raw = raw_saved_names(root) + raw_accessor_names(root, accessor_rows(doc))
    for rel, line, what in raw:
        print(f"{rel}:{line}: {what}")
    return 1 if missing or unlisted or raw else 0


if __name__ == "__main__":
    sys.exit(main())
