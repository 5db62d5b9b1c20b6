#!/usr/bin/env python3
"""Groups source files into unity (jumbo) batches that compile as one.

  unity_batches.py plan SIZE FILE...   one line per file: BATCH<TAB>FILE, in the
                                       order the batch includes them (BATCH empty:
                                       compiled alone)
  unity_batches.py check PLAN STAMP SIZE FILE...   fails when PLAN is no longer
                                       what `plan` gives (run cmake again)
A FILE @LIST stands for the lines of LIST.

A batch holds files of one folder only, at most SIZE of them. Files that
compile apart can stop compiling, or worse compile to something else, once
they share one translation unit; so two files go into one batch only when:
- no name is declared at namespace scope in both (anonymous namespaces,
  internal helpers, types, constants, overloads; member definitions such as
  `Foo::bar` are not counted), except a using-declaration, alias or namespace
  alias that both spell the same way;
- neither declares a name for itself (not a using-declaration or type alias)
  that the other looks up without declaring it: the lookup could find it;
- their `using namespace` directives nest: the batch orders its files so that
  every directive an earlier file leaves behind is one the later file makes
  itself, and a file after one with directives includes only project headers
  that an earlier file of the batch included (directly or not), so that no
  header is parsed with a directive in force;
- neither defines a macro it does not undefine again.
A file whose text holds the marker `unity-build: alone` is compiled alone (say
why beside the marker).
"""
import os
import re
import sys

MARKER = "unity-build: alone"

_TOKEN = re.compile(r"""
    (?P<raw>R"(?P<delim>[^()\\\s]{0,16})\()           |
    (?P<str>"(?:[^"\\\n]|\\.)*")                       |
    (?P<chr>'(?:[^'\\\n]|\\.)+')                       |
    (?P<num>\.?\d(?:[\w.']|[eEpP][+-])*)               |
    (?P<id>[A-Za-z_]\w*)                               |
    (?P<op>::|->|\.\.\.|<<=|>>=|[<>=!]=|&&|\|\||<<|>>|[^\s\w])
""", re.X)


def _strip(text):
    """The text without comments and preprocessor lines; the macros it
    defines and does not undefine."""
    out, i, n = [], 0, len(text)
    defined, undefined, includes = set(), set(), set()
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if line_start and c == "#":
            j = i
            while True:  # a directive runs on over escaped line ends
                k = text.find("\n", j)
                if k < 0:
                    k = n
                if k > 0 and text[k - 1] == "\\":
                    j = k + 1
                    continue
                break
            d = text[i:k]
            m = re.match(r"#\s*(define|undef)\s+(\w+)", d)
            if m:
                (defined if m.group(1) == "define" else undefined).add(m.group(2))
            m = re.match(r"#\s*include\s*([<\"][^>\"]+[>\"])", d)
            if m:
                includes.add(m.group(1))
            out.append("\n")
            i = k + 1
            continue
        line_start = False
        if text.startswith("//", i):
            k = text.find("\n", i)
            i = n if k < 0 else k
            continue
        if text.startswith("/*", i):
            k = text.find("*/", i + 2)
            i = n if k < 0 else k + 2
            out.append(" ")
            continue
        if c == "\n":
            line_start = True
        out.append(c)
        i += 1
    return "".join(out), defined - undefined, includes


def _tokens(text):
    i, n, toks = 0, len(text), []
    while i < n:
        if text[i].isspace():
            i += 1
            continue
        m = _TOKEN.match(text, i)
        if not m:
            i += 1
            continue
        if m.group("raw") is not None:
            end = text.find(")" + m.group("delim") + '"', m.end())
            i = n if end < 0 else end + len(m.group("delim")) + 2
            toks.append('""')
            continue
        kind = m.lastgroup
        t = m.group(0)
        toks.append('""' if kind in ("str", "chr") else t)
        i = m.end()
    return toks


def _skip_group(toks, i, open_, close):
    """Index after the group that opens at toks[i]."""
    depth = 0
    while i < len(toks):
        if toks[i] == open_:
            depth += 1
        elif toks[i] == close:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


class Facts:
    def __init__(self):
        self.names = {}          # name -> key (None: any other file's same name conflicts)
        self.directives = set()  # "scope:namespace" of each using-directive
        self.macros = set()
        self.includes = set()
        self.headers = None      # the project headers it includes, directly or not
        self.path = ""
        self.uses = set()        # identifiers not after . -> or ::
        self.scopes = set()      # those of them before ::
        self.alone = False


def _declared(stmt):
    """The declared name of one namespace-scope statement, with a key that
    lets the same declaration in two files pass, or None."""
    if not stmt:
        return None
    s = list(stmt)
    while s and s[0] == "template" and len(s) > 1 and s[1] == "<":
        depth, j = 0, 1
        while j < len(s):
            if s[j] == "<":
                depth += 1
            elif s[j] == ">":
                depth -= 1
            elif s[j] == ">>":
                depth -= 2
            j += 1
            if depth <= 0:
                break
        s = s[j:]
    if not s:
        return None
    text = " ".join(s)
    if s[0] == "using":
        if len(s) > 2 and s[2] == "=":
            return s[1], text
        if len(s) > 1 and s[1] != "namespace":
            name = s[-1] if s[-1] != ";" else s[-2]
            return name, text
        return None
    if s[0] == "namespace" and len(s) > 2 and s[2] == "=":
        return s[1], "namespace " + text
    if s[0] in ("static_assert", "extern", "friend", "typedef", "asm"):
        if s[0] == "typedef":
            return (s[-2] if s[-1] == ";" else s[-1]), text
        return None
    k = 0
    while k < len(s) and s[k] in ("inline", "static", "constexpr", "constinit", "const", "volatile",
                                  "thread_local", "consteval", "[[", "nodiscard", "maybe_unused"):
        k += 1
    if k < len(s) and s[k] in ("struct", "class", "union", "enum"):
        j = k + 1
        if j < len(s) and s[j] in ("class", "struct"):
            j += 1
        while j < len(s) and s[j] in ("[", "alignas"):
            j = _skip_group(s, j + (1 if s[j] == "alignas" else 0), "(", ")") if s[j] == "alignas" else j + 1
        if j < len(s) and re.match(r"[A-Za-z_]", s[j]):
            name = s[j]
            rest = s[j + 1:j + 2]
            if rest and rest[0] in ("{", ":", "final"):
                return name, None
            if rest and rest[0] == ";":
                return None  # a forward declaration
            return None if rest and rest[0] == "::" else (name, None)
        return None
    # A function or variable: the identifier before the first ( = { [ ; at
    # bracket depth 0.
    angle = 0
    for j, t in enumerate(s):
        if j and s[j - 1] == "operator" and t in ("<", ">"):
            continue
        if t == "<":
            angle += 1
        elif t == ">" and angle:
            angle -= 1
        elif t == ">>" and angle:
            angle = max(0, angle - 2)
        elif angle == 0 and t in ("(", "=", "{", "[", ";", ","):
            if j == 0:
                return None
            name = s[j - 1]
            if "operator" in s[:j] and t == "(":
                # An operator is named by its parameters: the same operator on
                # the same types in two files is one definition too many.
                k = s.index("operator")
                if "::" in s[k - 1:k]:
                    return None
                end = _skip_group(s, j, "(", ")")
                if s[j - 1] == "operator":  # operator()(...)
                    end = _skip_group(s, end, "(", ")")
                return [(" ".join(s[k:end]), None)]
            if not re.match(r"[A-Za-z_]\w*$", name):
                return None
            if j >= 2 and s[j - 2] in ("::", "operator", "~"):
                return None
            if name in ("alignas", "decltype", "noexcept", "requires"):
                return None
            if t == "(" and name.isupper():
                return None  # a macro such as TEST(...)
            if t == "(":
                # A declaration only (ends with ;) names nothing new.
                after = _skip_group(s, j, "(", ")")
                tail = s[after:]
                if tail and tail[-1] == ";" and "{" not in tail and "=" not in tail:
                    return None
                if "{" in tail[:1] or not tail or tail[0] != ",":
                    return [(name, None)]
            # Further declarators: the name after each comma outside brackets.
            names = [(name, None)]
            depth = 0
            for k in range(j, len(s)):
                x = s[k]
                if x in ("(", "["):
                    depth += 1
                elif x in (")", "]"):
                    depth -= 1
                elif x == "," and depth == 0:
                    m = k + 1
                    while m < len(s) and s[m] in ("*", "&", "&&", "const"):
                        m += 1
                    if m < len(s) and re.match(r"[A-Za-z_]\w*$", s[m]):
                        names.append((s[m], None))
            return names
    return None


def facts(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        raw = f.read()
    info = Facts()
    info.path = path
    info.alone = MARKER in raw
    text, info.macros, info.includes = _strip(raw)
    toks = _tokens(text)
    for k, t in enumerate(toks):
        if re.match(r"[A-Za-z_]\w*$", t) and (k == 0 or toks[k - 1] not in (".", "->", "::")):
            info.uses.add(t)
            if k + 1 < len(toks) and toks[k + 1] == "::":
                info.scopes.add(t)
    # Walks namespace scopes; every other braced group is skipped whole.
    scope = []   # namespace names ("" for anonymous, "extern" for extern "C")
    stmt = []
    i = 0
    n = len(toks)
    while i < n:
        t = toks[i]
        if t == "}":
            if scope:
                scope.pop()
            stmt = []
            i += 1
            continue
        if not stmt and t == "namespace":
            j = i + 1
            names = []
            while j < n and (re.match(r"[A-Za-z_]", toks[j]) or toks[j] == "::"):
                if toks[j] != "::" and toks[j] != "inline":
                    names.append(toks[j])
                j += 1
            if j < n and toks[j] == "{":
                scope.append("::".join(names))
                i = j + 1
                continue
        if not stmt and t == "extern" and i + 2 < n and toks[i + 1] == '""' and toks[i + 2] == "{":
            scope.append("extern")
            i += 3
            continue
        if not stmt and t == "using" and i + 1 < n and toks[i + 1] == "namespace":
            j = i + 2
            target = []
            while j < n and toks[j] != ";":
                target.append(toks[j])
                j += 1
            info.directives.add("::".join(s for s in scope if s) + ":" + "".join(target))
            i = j + 1
            continue
        if t == "{":
            end = _skip_group(toks, i, "{", "}")
            stmt.append("{")
            # A body after ) or a function's trailing words ends the statement;
            # a class, enum or initialiser runs on to its ;.
            head = [x for x in stmt[:-1]]
            start, i = i, end
            is_type = any(x in ("struct", "class", "union", "enum") for x in head[:4])
            if "enum" in head[:3] and not any(x in ("class", "struct") for x in head[:3]):
                # An unscoped enumeration's enumerators are names of the scope.
                body = toks[start + 1:end - 1]
                depth = 0
                for k, x in enumerate(body):
                    if x in ("(", "[", "{"):
                        depth += 1
                    elif x in (")", "]", "}"):
                        depth -= 1
                    elif depth == 0 and re.match(r"[A-Za-z_]\w*$", x) and (k == 0 or body[k - 1] == ","):
                        _add(info, (x, None))
            if _outside_brackets(head, "=") or is_type:
                if i < n and toks[i] == ";":
                    _add(info, _declared(stmt + [";"]))
                    stmt = []
                    i += 1
                continue
            _add(info, _declared(stmt))
            stmt = []
            if i < n and toks[i] == ";":
                i += 1
            continue
        stmt.append(t)
        if t == ";":
            _add(info, _declared(stmt))
            stmt = []
        i += 1
    return info


def _outside_brackets(toks, what):
    depth = 0
    for t in toks:
        if t in ("(", "["):
            depth += 1
        elif t in (")", "]"):
            depth -= 1
        elif t == what and depth == 0:
            return True
    return False


def _add(info, decl):
    if decl is None:
        return
    if isinstance(decl, list):
        for d in decl:
            _add(info, d)
        return
    name, key = decl
    if name in info.names and info.names[name] != key:
        info.names[name] = None
    else:
        info.names.setdefault(name, key)


def _nests(a, b):
    return a <= b or b <= a


class Batch:
    def __init__(self, folder, index):
        self.folder, self.index = folder, index
        self.files = []
        self.names = {}
        self.directive_sets = []

    def fits(self, f, size):
        if len(self.files) >= size or f.macros or f.alone:
            return False
        for name, key in f.names.items():
            if name in self.names:
                other = self.names[name]
                if key is None or other is None or key != other:
                    return False
        if not all(_nests(f.directives, d) for d in self.directive_sets):
            return False
        # A name one file declares for itself (not a using-declaration or type
        # alias, which name the same thing wherever they compile) must not be
        # one that another file looks up: the lookup could find it instead.
        for _, g in self.files:
            if _captures(f, g) or _captures(g, f):
                return False
        # After a file with using directives, a file may include only what
        # the files before it included: a header parsed after a directive
        # could see names it does not see alone.
        # Nor may a header first included after a file look up a name that
        # file declared for itself.
        seen, directive, own = set(), False, set()
        for _, g in _ordered(self.files + [(f.path, f)]):
            new = _headers(g) - seen
            if directive and new:
                return False
            if own and any(own & _header_uses(h) for h in new):
                return False
            seen |= _headers(g)
            directive = directive or bool(g.directives)
            own |= {n for n, k in g.names.items() if k is None or k.startswith("namespace ")}
        return True

    def add(self, path, f):
        self.files.append((path, f))
        for name, key in f.names.items():
            self.names[name] = key if name not in self.names else self.names[name]
        self.directive_sets.append(f.directives)


REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOTS = [os.path.join(REPO, d) for d in ("src", "tests", "tools")]
_closure = {}


def _header_closure(path):
    """The project headers that `path` includes, directly or not."""
    if path in _closure:
        return _closure[path]
    _closure[path] = set()
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            _, _, incs = _strip(f.read())
    except OSError:
        return set()
    out = set()
    for inc in incs:
        h = _resolve(inc, path)
        if h:
            out.add(h)
            out |= _header_closure(h)
    _closure[path] = out
    return out


def _resolve(inc, where):
    if not inc.startswith('"'):
        return None  # the system's headers keep to their own namespaces
    name = inc[1:-1]
    for root in [os.path.dirname(where)] + ROOTS:
        h = os.path.join(root, name)
        if os.path.isfile(h):
            return os.path.normpath(h)
    return None


_uses = {}


def _header_uses(path):
    """The identifiers a project header uses."""
    if path not in _uses:
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                text, _, _ = _strip(f.read())
        except OSError:
            text = ""
        _uses[path] = {t for t in _tokens(text) if re.match(r"[A-Za-z_]\w*$", t)}
    return _uses[path]


def _headers(f):
    if f.headers is None:
        f.headers = set()
        for inc in f.includes:
            h = _resolve(inc, f.path)
            if h:
                f.headers.add(h)
                f.headers |= _header_closure(h)
    return f.headers


def _captures(a, b):
    """Whether a name that `a` declares for itself is one `b` uses without
    declaring it."""
    own = {n for n, k in a.names.items() if k is None}
    aliases = {n for n, k in a.names.items() if k is not None and k.startswith("namespace ")}
    return bool((own & b.uses | aliases & b.scopes) - set(b.names))


def _ordered(files):
    """Fewer directives first, so that each file's directives cover every
    earlier one's."""
    return sorted(files, key=lambda pf: (len(pf[1].directives), pf[0]))


def plan(size, files):
    """[(batch name, file)] in include order; a batch of one is compiled alone."""
    by_folder = {}
    for p in files:
        by_folder.setdefault(os.path.dirname(p), []).append(p)
    out = []
    root = os.path.commonpath(list(by_folder)) if by_folder else ""
    root = os.path.dirname(root) if root in by_folder else root
    for folder in sorted(by_folder):
        batches = []
        for p in sorted(by_folder[folder]):
            f = facts(p)
            for b in batches:
                if b.fits(f, size):
                    b.add(p, f)
                    break
            else:
                b = Batch(folder, len(batches))
                b.add(p, f)
                batches.append(b)
        for b in batches:
            name = re.sub(r"\W", "_", os.path.relpath(folder, root)) + f"_{b.index}"
            for p, f in _ordered(b.files):
                out.append((name if len(b.files) > 1 else "", p))
    return out


def _files(args):
    """The arguments, with each @FILE replaced by the lines of FILE."""
    out = []
    for a in args:
        if a.startswith("@"):
            with open(a[1:], encoding="utf-8") as f:
                out += [line.strip() for line in f if line.strip()]
        else:
            out.append(a)
    return out


def main(argv):
    if len(argv) >= 3 and argv[1] == "plan":
        for name, p in plan(int(argv[2]), _files(argv[3:])):
            print(f"{name}\t{p}")
        return 0
    if len(argv) >= 5 and argv[1] == "check":
        want = "".join(f"{name}\t{p}\n" for name, p in plan(int(argv[4]), _files(argv[5:])))
        with open(argv[2], encoding="utf-8") as f:
            have = f.read()
        if have != want:
            sys.stderr.write(
                f"unity batches of {argv[2]} are out of date: a source file changed the names it "
                "declares, its `using namespace` lines or its macros. Run cmake again on this build "
                "folder (or build with -DTOLVANE_UNITY=OFF).\n")
            return 1
        with open(argv[3], "w", encoding="utf-8") as f:
            f.write("ok\n")
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
