#!/usr/bin/env python3
"""Groups source files into unity (jumbo) batches that compile as one.

  unity_batches.py plan [--cxx CXX CACHE] SIZE FILE...   one line per file:
                  BATCH<TAB>FILE<TAB>RENAMED, in the order the batch includes
                  them (BATCH empty: compiled alone)
  unity_batches.py check [--cxx CXX CACHE] PLAN STAMP SIZE FILE...   fails when
                  PLAN is no longer what `plan` gives (run cmake again)
  unity_batches.py write PLAN   writes each batch's source, PLAN's folder
                  PLAN_batches/BATCH.cpp (only where it changed)
A FILE @LIST stands for the lines of LIST.

A batch holds files of one folder only, at most SIZE of them. Files that
compile apart can stop compiling, or worse compile to something else, once
they share one translation unit; so two files go into one batch only when:
- no name is declared at namespace scope in both (anonymous namespaces,
  internal helpers, types, constants, overloads; member definitions such as
  `Foo::bar` are not counted), except a using-declaration, alias or namespace
  alias that both spell the same way;
- neither declares a name (a using-declaration or alias too) that the other
  looks up without declaring it: the lookup could find it;
- their `using namespace` directives nest: the batch orders its files so that
  every directive an earlier file leaves behind is one the later file makes
  itself;
- neither defines a macro it does not undefine again, nor includes a project
  header under a condition.
The batch source includes every project header its files include before the
first file, so that no header is parsed with a file's using directives or
names in force.
Names with internal linkage (declared in an anonymous namespace or static)
are renamed instead, where that is safe: the batch source defines each as a
macro, NAME to NAME_unity_K (K the file's place in its batch), around the
file's include, so no other file of the batch can see or collide with it. A
name is renamed only when the file never declares it with external linkage
and it is not a word of any header the file can bring in: of the project's
headers it includes, or of the system's (the names of the standard library,
GoogleTest and the other system headers the project includes, preprocessed
once with the build's compiler, CXX, and kept in CACHE), and when no test
name is made from it; a file that includes a system header that did not
preprocess on its own renames nothing. Without --cxx nothing is renamed.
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
        self.internal = set()    # names declared with internal linkage
        self.external = set()    # names declared with external linkage
        self.test_words = set()  # identifiers that make up a test's name
        self.typed = False       # typed tests print their types' names
        self.renames = set()     # names the batch source renames (plan)
        self.top_includes = []   # its project includes, in order, as spelt
        self.cond_includes = False  # a project include under #if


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
    depth = 0
    for line in raw.splitlines():
        m = re.match(r"\s*#\s*(if|ifdef|ifndef|endif|include)\b\s*(.*)", line)
        if not m:
            continue
        if m.group(1).startswith("if"):
            depth += 1
        elif m.group(1) == "endif":
            depth -= 1
        else:
            q = re.match(r'"([^"]+)"', m.group(2))
            if q and depth > 0:
                info.cond_includes = True
            elif q:
                info.top_includes.append(q.group(1))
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
                        _add(info, (x, None), internal="" in scope)
            if _outside_brackets(head, "=") or is_type:
                if i < n and toks[i] == ";":
                    _add(info, _declared(stmt + [";"]), internal=_internal(scope, stmt))
                    stmt = []
                    i += 1
                continue
            _add(info, _declared(stmt), internal=_internal(scope, stmt))
            stmt = []
            if i < n and toks[i] == ";":
                i += 1
            continue
        stmt.append(t)
        if t == ";":
            _add(info, _declared(stmt), internal=_internal(scope, stmt))
            stmt = []
        i += 1
    # The words of a test's name: the arguments of GoogleTest's macros.
    for k, t in enumerate(toks):
        if t in TEST_MACROS and k + 1 < n and toks[k + 1] == "(":
            end = _skip_group(toks, k + 1, "(", ")")
            info.test_words |= {x for x in toks[k + 2:end - 1] if re.match(r"[A-Za-z_]\w*$", x)}
        if t.startswith("TYPED_TEST"):
            info.typed = True
    return info


TEST_MACROS = {"TEST", "TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_P", "TYPED_TEST_SUITE",
               "TYPED_TEST_SUITE_P", "REGISTER_TYPED_TEST_SUITE_P", "INSTANTIATE_TEST_SUITE_P",
               "INSTANTIATE_TYPED_TEST_SUITE_P", "FRIEND_TEST", "GTEST_TEST"}


def _internal(scope, stmt):
    """Whether a namespace-scope declaration has internal linkage (for the
    planner: it is in an anonymous namespace, or static)."""
    return "" in scope or "static" in stmt[:6]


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


def _add(info, decl, internal=False):
    if decl is None:
        return
    if isinstance(decl, list):
        for d in decl:
            _add(info, d, internal)
        return
    name, key = decl
    (info.internal if internal else info.external).add(name)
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
        for name, key in _kept(f).items():
            if name in self.names:
                other = self.names[name]
                if key is None or other is None or key != other:
                    return False
        if not all(_nests(f.directives, d) for d in self.directive_sets):
            return False
        # A name one file declares (a using-declaration or alias too) must
        # not be one that another file looks up: the lookup could find it
        # instead.
        for _, g in self.files:
            if _captures(f, g) or _captures(g, f):
                return False
        # The batch source includes the files' project headers before the
        # first file (batch_sources), so no header is parsed after another
        # file's using directives or names; that needs them unconditional.
        return not f.cond_includes

    def add(self, path, f):
        self.files.append((path, f))
        for name, key in _kept(f).items():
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
    """Whether a name that `a` declares is one `b` uses without
    declaring it."""
    kept = _kept(a)
    # A using-declaration or alias counts too: the other file may mean
    # another thing of that name, found through its using directives.
    own = {n for n, k in kept.items() if k is None or not k.startswith("namespace ")}
    aliases = {n for n, k in kept.items() if k is not None and k.startswith("namespace ")}
    return bool((own & b.uses | aliases & b.scopes) - set(b.names))


def _kept(f):
    """The names a file declares that its batch does not rename."""
    if not f.renames:
        return f.names
    return {n: k for n, k in f.names.items() if n not in f.renames}


_system_includes_of = {}


def _system_includes(path):
    """The system headers a file includes, directly or through the
    project's headers."""
    if path not in _system_includes_of:
        _system_includes_of[path] = set()
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                _, _, incs = _strip(f.read())
        except OSError:
            incs = set()
        out = {i[1:-1] for i in incs if i.startswith("<")}
        for inc in incs:
            h = _resolve(inc, path)
            if h:
                out |= _system_includes(h)
        _system_includes_of[path] = out
    return _system_includes_of[path]


def _renames(f, system):
    """The names of f its batch source may rename (see the module's notes)."""
    if system is None or f.typed:
        return set()
    covered, words = system
    if not _system_includes(f.path) <= covered:
        return set()
    names = {n for n in f.internal - f.external - f.test_words - words
             if re.match(r"[A-Za-z_]\w*$", n) and f.names.get(n, "") is None}
    for h in _headers(f):
        names -= _header_uses(h)
    return names


def system_names(cxx, cache):
    """(the system headers that preprocess on their own, every identifier
    they hold, in their text or their macros), made once and kept in cache."""
    if os.path.isfile(cache):
        with open(cache, encoding="utf-8") as f:
            lines = f.read().split("\n")
        return set(lines[0].split()), set(lines[1].split())
    import subprocess
    from concurrent.futures import ThreadPoolExecutor
    wanted = set()
    for root in ROOTS + [os.path.join(REPO, d) for d in ("bench", "fuzz")]:
        for folder, _, names in os.walk(root):
            for n in names:
                if n.endswith((".cpp", ".hpp", ".h")):
                    wanted |= _system_includes(os.path.join(folder, n))

    def words_of(h):
        r = subprocess.run([cxx, "-std=c++2b", "-E", "-dD", "-x", "c++", "-"], input=f"#include <{h}>\n",
                           capture_output=True, text=True)
        if r.returncode != 0:
            return h, None
        return h, set(re.findall(r"[A-Za-z_]\w*", r.stdout))
    covered, words = set(), set()
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        for h, w in pool.map(words_of, sorted(wanted)):
            if w is not None:
                covered.add(h)
                words |= w
    tmp = cache + ".new"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(" ".join(sorted(covered)) + "\n" + " ".join(sorted(words)) + "\n")
    os.replace(tmp, cache)
    return covered, words


def _ordered(files):
    """Fewer directives first, so that each file's directives cover every
    earlier one's."""
    return sorted(files, key=lambda pf: (len(pf[1].directives), pf[0]))


def plan(size, files, system=None):
    """[(batch name, file, renamed names)] in include order; a batch of one is
    compiled alone. system: what system_names gives (None: rename nothing)."""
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
            f.renames = _renames(f, system)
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
                together = len(b.files) > 1
                out.append((name if together else "", p, sorted(f.renames) if together else []))
    return out


def _plan_text(rows):
    return "".join(f"{name}\t{p}\t{' '.join(r)}\n" for name, p, r in rows)


def batch_sources(plan_text):
    """{batch name: its source} from a plan: first every project header its
    files include (a header beside its file by its full path, as the
    compiler would find it first), then the files in order, each between the
    macros that rename its internal names."""
    batches = {}
    for line in plan_text.splitlines():
        parts = line.split("\t")
        if len(parts) >= 2 and parts[0]:
            batches.setdefault(parts[0], []).append((parts[1], parts[2].split() if len(parts) > 2 else []))
    out = {}
    for name, rows in batches.items():
        text = ["// One unity batch (scripts/unity_batches.py); made by cmake.\n"]
        seen = set()
        for p, _ in rows:
            for inc in facts(p).top_includes:
                beside = os.path.join(os.path.dirname(p), inc)
                inc = os.path.normpath(beside) if os.path.isfile(beside) else inc
                if inc not in seen:
                    seen.add(inc)
                    text.append(f'#include "{inc}"\n')
        for k, (p, renamed) in enumerate(rows):
            text += [f"#define {n} {n}_unity_{k}\n" for n in renamed]
            text.append(f'#include "{p}"\n')
            text += [f"#undef {n}\n" for n in renamed]
        out[name] = "".join(text)
    return out


def batch_dir(plan_path):
    return os.path.splitext(plan_path)[0] + "_batches"


def write_batches(plan_path):
    """Writes each batch's source beside the plan, only where it changed, so
    that an unchanged batch is not compiled again."""
    with open(plan_path, encoding="utf-8") as f:
        sources = batch_sources(f.read())
    out_dir = batch_dir(plan_path)
    os.makedirs(out_dir, exist_ok=True)
    for name, text in sources.items():
        path = os.path.join(out_dir, name + ".cpp")
        try:
            with open(path, encoding="utf-8") as f:
                if f.read() == text:
                    continue
        except OSError:
            pass
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    return sorted(sources)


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
    system = None
    if len(argv) >= 5 and argv[2] == "--cxx":
        system = system_names(argv[3], argv[4])
        argv = argv[:2] + argv[5:]
    if len(argv) >= 3 and argv[1] == "plan":
        sys.stdout.write(_plan_text(plan(int(argv[2]), _files(argv[3:]), system)))
        return 0
    if len(argv) == 3 and argv[1] == "write":
        write_batches(argv[2])
        return 0
    if len(argv) >= 5 and argv[1] == "check":
        want = _plan_text(plan(int(argv[4]), _files(argv[5:]), system))
        with open(argv[2], encoding="utf-8") as f:
            have = f.read()
        stale = have != want
        for name, text in ([] if stale else batch_sources(want).items()):
            try:
                with open(os.path.join(batch_dir(argv[2]), name + ".cpp"), encoding="utf-8") as f:
                    stale = stale or f.read() != text
            except OSError:
                stale = True
        if stale:
            sys.stderr.write(
                f"unity batches of {argv[2]} are out of date: a source file changed the names it "
                "declares, its includes, its `using namespace` lines or its macros. Run cmake again on this build "
                "folder (or build with -DTOLVANE_UNITY=OFF).\n")
            return 1
        with open(argv[3], "w", encoding="utf-8") as f:
            f.write("ok\n")
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
