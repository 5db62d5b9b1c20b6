#!/usr/bin/env python3
"""Checks the layout's rules: namespaces follow folders, includes follow the map.

A file src/a/b/c.cpp may define things in namespace a::b (its folder) and in
namespaces nested in it (a::b::c, a::b::c::detail, ...). Blocks that only
declare names defined elsewhere (struct X;) are not counted. The formats
library is left out: its record modules declare their chunk readers and
writers in the shared `objects` and `write_chunks` namespaces.

Every include line between folders is checked against docs/architecture.md
and its appendix docs/architecture-exceptions.md, read as the one source of
the rules:
- the layers (the block of "Layout and layers" in the map): a top-level
  folder of src includes only the folders its arrows reach;
- the domain table ("Domains" in the map): a folder of src/sim or src/game
  includes only what its row allows; a folder missing from the table fails;
- "Domains that include each other" (appendix): two domains of src/sim that
  include each other both ways must be listed there;
- "Known upward includes" (appendix): a header a folder includes against its
  row must be listed there with that folder; a folder of the bottom level
  (level 0 of its tree) may have none, so it is in no cycle.
- "Organiser levels" (map): inside src/game/organiser a file includes only its
  own subfolder and lower ones (the top level is `.`); files under its
  `base/` define the namespaces of the folders they mirror.
Entries of the two lists that the tree no longer needs fail too, so the lists
stay true. `--pairs` prints the src/sim folders that include each other,
`--cycles` the sets of folders of src/sim and src/game that include each
other round a cycle. Prints each breach and exits 1 if there is any.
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


INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
TICKED = re.compile(r"`([^`]+)`")


def folder_of(rel):
    """The folder a source path belongs to: src/sim/x and src/game/x, else the top folder."""
    parts = rel.split("/")
    if parts[0] in ("sim", "game") and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0]


def sections(text):
    """Heading text -> body lines, for every heading of the file."""
    out = {}
    name = None
    for line in text.splitlines():
        m = re.match(r"#+ (.*)", line)
        if m:
            name = m.group(1).strip()
            out[name] = []
        elif name is not None:
            out[name].append(line)
    return out


def folder_name(token, top):
    token = token.strip().rstrip("/")
    if "/" not in token and top == "sim" and token not in ("sim", "game", "platform", "base", "formats"):
        return "sim/" + token
    return token


APPENDIX = "architecture-exceptions.md"


class Map:
    def __init__(self, text, appendix):
        secs = sections(text)
        extra = sections(appendix)
        self.errors = []
        self.layers = self.read_layers(secs.get("Layout and layers", []))
        self.rows = self.read_table(secs.get("Domains", []))
        for name in ("Domains that include each other", "Known upward includes"):
            if name not in extra:
                self.errors.append(f"no section \"{name}\" in {APPENDIX}")
        self.pairs = self.read_pairs(extra.get("Domains that include each other", []))
        self.upward = self.read_upward(extra.get("Known upward includes", []))

    def read_layers(self, lines):
        arrows = {}
        for line in lines:
            m = re.match(r"src/(\w+)\s.*?(?:->\s*([\w, ]+))?\s*$", line)
            if m:
                arrows[m.group(1)] = [t.strip() for t in (m.group(2) or "").split(",") if t.strip()]
        reach = {}
        for top in arrows:
            seen, todo = set(), list(arrows[top])
            while todo:
                t = todo.pop()
                if t not in seen:
                    seen.add(t)
                    todo += arrows.get(t, [])
            reach[top] = seen
        if not reach:
            self.errors.append("no layers found in \"Layout and layers\"")
        return reach

    def read_table(self, lines):
        rows = {}
        for line in lines:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) != 4 or not cells[0].startswith("`"):
                continue
            try:
                level = int(cells[1])
            except ValueError:
                self.errors.append(f"domain table: level of {cells[0]} is not a number")
                continue
            for f in TICKED.findall(cells[0]):
                f = f.strip().rstrip("/")
                rows[f] = (level, cells[3])
        if not rows:
            self.errors.append("no domain table found in \"Domains\"")
        # resolve what each row may include
        self.may = {}
        for f, (level, text) in rows.items():
            top = f.split("/")[0]
            same_top = [g for g in rows if g.split("/")[0] == top]
            allowed = set()
            if not text.startswith("nothing"):
                for t in TICKED.findall(text):
                    if "::" in t:
                        continue  # a C++ name, not a folder
                    name = folder_name(t, top)
                    if name in ("sim", "game"):
                        allowed |= {g for g in rows if g.startswith(name + "/")}
                    elif name in rows:
                        allowed.add(name)
                    elif "/" in name and not name.startswith(("sim/", "game/")):
                        pass
                    elif name not in ("platform", "base", "formats"):
                        self.errors.append(f"domain table: row {f} names {t}, which has no row")
                if "other domains" in text or "the same level" in text:
                    allowed |= {g for g in same_top if rows[g][0] == level and g != f}
                if "below its level" in text:
                    allowed |= {g for g in same_top if rows[g][0] < level}
            self.may[f] = allowed
        return rows

    def read_pairs(self, lines):
        pairs = {}
        for line in lines:
            m = re.match(r"- `([^`]+)` and `([^`]+)`:", line)
            if m:
                a, b = sorted((folder_name(m.group(1), "sim"), folder_name(m.group(2), "sim")))
                pairs[(a, b)] = line
        return pairs

    def read_upward(self, lines):
        up = {}
        for line in lines:
            m = re.match(r"- `([^`]+)` from (.*?):", line)
            if m:
                header = m.group(1)
                top = header.split("/")[0]
                up[header] = {folder_name(t, top) for t in TICKED.findall(m.group(2))}
        return up


def include_graph(root):
    """(from folder, to folder) -> [(file, included header)] for includes between folders of src."""
    edges = {}
    for dp, _, files in os.walk(root):
        for f in sorted(files):
            if not f.endswith((".cpp", ".hpp")):
                continue
            rel = os.path.relpath(os.path.join(dp, f), root).replace(os.sep, "/")
            text = open(os.path.join(dp, f), encoding="utf-8", errors="replace").read()
            for inc in INCLUDE.findall(text):
                if not os.path.exists(os.path.join(root, inc)):
                    continue  # a system or third-party header
                a, b = folder_of(rel), folder_of(inc)
                if a != b:
                    edges.setdefault((a, b), []).append((rel, inc))
    return edges


def two_way_sim_pairs(edges):
    return sorted({tuple(sorted((a, b))) for (a, b) in edges
                   if a.startswith("sim/") and b.startswith("sim/") and (b, a) in edges})


def check_includes(root, m):
    bad = list(m.errors)
    edges = include_graph(root)
    used_up = set()
    for (a, b), incs in sorted(edges.items()):
        ta, tb = a.split("/")[0], b.split("/")[0]
        if ta != tb:
            if ta in m.layers and tb not in m.layers[ta]:
                for rel, inc in incs:
                    bad.append(f"{rel}: includes {inc} (src/{ta} reaches only {', '.join(sorted(m.layers[ta])) or 'nothing'})")
            continue
        if ta not in ("sim", "game"):
            continue
        for f in (a, b):
            if f not in m.rows:
                bad.append(f"{f}: not in the domain table of docs/architecture.md")
        if a not in m.rows or b not in m.rows or b in m.may[a]:
            continue
        for rel, inc in incs:
            if a in m.upward.get(inc, ()) and m.rows[a][0] != 0:
                used_up.add((inc, a))
            else:
                bad.append(f"{rel}: includes {inc} ({a} may not include {b}; list it under \"Known upward includes\" with its reason, or call down)")
    for header, froms in sorted(m.upward.items()):
        for f in sorted(froms):
            if f in m.rows and m.rows[f][0] == 0:
                bad.append(f"{APPENDIX}: {f} is at the bottom level and may include nothing above it ({header})")
            elif (header, f) not in used_up:
                bad.append(f"{APPENDIX}: upward include {header} from {f} is not in the tree any more (drop it from the list)")
    level = lambda f: m.rows.get(f, (None,))[0]
    for a, b in two_way_sim_pairs(edges):
        if a in m.rows and b in m.rows and level(a) == level(b) and (a, b) not in m.pairs:
            bad.append(f"{a} and {b} include each other (e.g. {edges[(a, b)][0][0]} and {edges[(b, a)][0][0]}); "
                       f"list the pair with its reason under \"Domains that include each other\" in {APPENDIX}")
    for a, b in sorted(m.pairs):
        if a in m.rows and b in m.rows and level(a) != level(b):
            bad.append(f"{APPENDIX}: {a} and {b} are at different levels (list the upward include instead of the pair)")
        elif (a, b) not in edges or (b, a) not in edges:
            bad.append(f"{APPENDIX}: {a} and {b} no longer include each other both ways (drop the pair)")
    return bad, edges


ORG = "game/organiser/"


def organiser_levels(text):
    """The organiser's subfolders, lowest first, from the map's "Organiser levels" line."""
    m = re.search(r"^Organiser levels, lowest first: (.*)$", text, re.M)
    return [t.strip().rstrip("/") for t in TICKED.findall(m.group(1))] if m else []


def check_organiser(root, levels):
    """Include lines inside the organiser go to the same subfolder or a lower one."""
    base = os.path.join(root, ORG)
    if not os.path.isdir(base):
        return []
    if not levels:
        return ["no \"Organiser levels\" line in docs/architecture.md"]
    rank = {name: i for i, name in enumerate(levels)}
    sub = lambda rel: rel.split("/")[2] if rel.count("/") > 2 else "."
    bad = []
    for dp, _, files in os.walk(base):
        for f in sorted(files):
            if not f.endswith((".cpp", ".hpp")):
                continue
            rel = os.path.relpath(os.path.join(dp, f), root).replace(os.sep, "/")
            a = sub(rel)
            if a not in rank:
                bad.append(f"{rel}: the organiser's subfolder {a} has no place in \"Organiser levels\"")
                continue
            text = open(os.path.join(dp, f), encoding="utf-8", errors="replace").read()
            for inc in INCLUDE.findall(text):
                if not inc.startswith(ORG):
                    continue
                b = sub(inc)
                if b != a and rank.get(b, len(rank)) >= rank[a]:
                    bad.append(f"{rel}: includes {inc} (the organiser's {a} includes only lower subfolders)")
    return bad


def cycles(edges, top):
    """The sets of two or more folders of src/TOP that reach each other through includes."""
    graph = {}
    for a, b in edges:
        if a.startswith(top + "/") and b.startswith(top + "/"):
            graph.setdefault(a, set()).add(b)
            graph.setdefault(b, set())
    index, low, stack, on, out = {}, {}, [], set(), []

    def visit(v):  # Tarjan's strongly connected components
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return sorted(out)


def allowed(rel):
    parts = rel[:-4].split("/")[:-1]
    if parts[:3] == ["game", "organiser", "base"]:
        parts = parts[:2] + parts[3:]  # the base holds the namespaces of the folders above it
    return "::".join(parts)


def follows(ns, folder):
    return ns == folder or ns.startswith(folder + "::")


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "src")
    doc = args[1] if len(args) > 1 else os.path.join(root, "..", "docs", "architecture.md")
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
    try:
        text = open(doc, encoding="utf-8").read()
        appendix = open(os.path.join(os.path.dirname(doc), APPENDIX), encoding="utf-8").read()
    except OSError as e:
        print(f"cannot read the map: {e}")
        return 1
    the_map = Map(text, appendix)
    include_bad, edges = check_includes(root, the_map)
    bad += include_bad
    bad += check_organiser(root, organiser_levels(text))
    if "--pairs" in sys.argv:
        pairs = two_way_sim_pairs(edges)
        for a, b in pairs:
            print(f"{a} <-> {b}  ({len(edges[(a, b)])} / {len(edges[(b, a)])} include lines)")
        print(f"{len(pairs)} pairs of src/sim folders include each other both ways")
    if "--cycles" in sys.argv:
        for top in ("sim", "game"):
            for comp in cycles(edges, top):
                print(f"cycle of {len(comp)} folders: {', '.join(comp)}")
    for b in sorted(set(bad)):
        print(b)
    if bad:
        print(f"{len(set(bad))} breaches of the layout's rules")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
