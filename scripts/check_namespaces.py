#!/usr/bin/env python3
"""Checks that every source file's namespaces follow its path.

A file src/a/b/c.cpp may define things in namespace a::b (its folder) and in
namespaces nested in it (a::b::c, a::b::c::detail, ...). Blocks that only
declare names defined elsewhere (struct X;) are not counted. The formats
library is left out: its record modules declare their chunk readers and
writers in the shared `objects` and `write_chunks` namespaces.
The model, sim/world/, includes nothing of the simulation above it: only
sim/world/ and sim/core/ headers.
Prints each file that breaks a rule and exits 1 if any does.
"""
import os
import re
import sys

TOKEN = re.compile(r"""
  (?P<ws>\s+)
| (?P<comment>//[^\n]*|/\*.*?\*/)
| (?P<str>(?:u8|u|U|L)?R"(?P<d>[^(\s]*)\((?s:.*?)\)(?P=d)"|(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])+')
| (?P<pp>^[ \t]*\#(?:\\\n|[^\n])*)
| (?P<ident>[A-Za-z_]\w*)
| (?P<scope>::)
| (?P<punct>.)
""", re.X | re.M | re.S)


def tokens(text):
    for m in TOKEN.finditer(text):
        kind = m.lastgroup
        if kind in ("ws", "comment", "pp", "d"):
            continue
        yield kind, m.group()


def top_blocks(text):
    """(namespace, defines something) for each top-level named namespace block."""
    toks = list(tokens(text))
    out = []
    i = 0
    depth = 0
    while i < len(toks):
        kind, t = toks[i]
        if depth == 0 and t == "namespace" and (i == 0 or toks[i - 1][1] != "using"):
            j = i + 1
            names = []
            while j < len(toks) and toks[j][0] in ("ident", "scope"):
                if toks[j][0] == "ident" and toks[j][1] != "inline":
                    names.append(toks[j][1])
                j += 1
            if j < len(toks) and toks[j][1] == "{" and names:
                # walk the block: does it define anything?
                k = j + 1
                d = 1
                defines = False
                stmt = []
                while k < len(toks) and d > 0:
                    t2 = toks[k][1]
                    if t2 == "{":
                        if d == 1 and not (stmt and stmt[0] == "namespace"):
                            defines = True
                        d += 1
                        stmt = []
                    elif t2 == "}":
                        d -= 1
                        stmt = []
                    elif t2 == ";":
                        if d == 1 and stmt and not forward_only(stmt):
                            defines = True
                        stmt = []
                    else:
                        stmt.append(t2)
                    k += 1
                out.append(("::".join(names), defines))
                i = k
                continue
        if t == "{":
            depth += 1
        elif t == "}":
            depth -= 1
        i += 1
    return out


def forward_only(stmt):
    if len(stmt) == 2 and stmt[0] in ("struct", "class", "union"):
        return True
    if stmt[0] == "template" and stmt[-2] in ("struct", "class") and len(stmt) >= 2:
        return True
    if stmt[0] == "namespace":  # an alias
        return True
    return False


INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"(sim/[^"]+)"', re.M)
WORLD_MAY_INCLUDE = ("sim/world/", "sim/core/")


def world_includes_above(rel, text):
    if not rel.startswith("sim/world/"):
        return []
    return [inc for inc in INCLUDE.findall(text) if not inc.startswith(WORLD_MAY_INCLUDE)]


def allowed(rel):
    return "::".join(rel[:-4].split("/")[:-1])


def follows(ns, folder):
    return ns == folder or ns.startswith(folder + "::")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    bad = []
    for dp, _, files in os.walk(root):
        for f in sorted(files):
            if not f.endswith((".cpp", ".hpp")):
                continue
            path = os.path.join(dp, f)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            if rel.startswith(("app/", "formats/")):
                continue
            text = open(path, encoding="utf-8", errors="replace").read()
            ok = allowed(rel)
            wrong = sorted({ns for ns, defines in top_blocks(text) if defines and not follows(ns, ok)})
            if wrong:
                bad.append(f"{rel}: {', '.join(wrong)} (its folder gives {ok})")
            above = world_includes_above(rel, text)
            if above:
                bad.append(f"{rel}: includes {', '.join(above)} (the model includes only sim/world and sim/core)")
    for b in sorted(bad):
        print(b)
    if bad:
        print(f"{len(bad)} files that break the layout's rules")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
