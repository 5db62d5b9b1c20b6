#!/usr/bin/env python3
"""The layout check's include rules on a small tree and map of its own."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check_namespaces.py")

MAP = """# Architecture

## Domains

| folder | level | what it models | may include (besides `base`, `formats`) |
|---|---|---|---|
| `sim/core/` | 0 | bottom | nothing of `sim` |
| `sim/world/` | 1 | model | `core` |
| `sim/a/` | 2 | a | `core`, `world`, other domains |
| `sim/b/` | 2 | b | `core`, `world`, other domains |
| `sim/news/` | 2 | paper | `core`, `world`; the text of `a` (through `sim::news::Inputs`) |
| `sim/week/` | 3 | week | everything below its level |
| `game/shell/` | 0 | shell | `sim`, `platform` |
| `game/loop/` | 1 | loop | `sim`, `platform`, the game folders below its level |

## Layout and layers

```
src/base      helpers (no dependencies)
src/formats   files                                            -> base
src/sim       simulation                                       -> formats
src/platform  system layer                                     -> base
src/game      game                                             -> sim, platform
```
"""

EXCEPTIONS = """# Exceptions

## Domains that include each other

- `a` and `b`: each calls the other.

## Known upward includes

- `sim/week/w.hpp` from `a`: the week's helper.
"""

TREE = {
    "base/x.hpp": [],
    "sim/core/c.hpp": ['base/x.hpp'],
    "sim/world/w.hpp": ['sim/core/c.hpp'],
    "sim/a/a.hpp": ['sim/b/b.hpp', 'sim/world/w.hpp'],
    "sim/a/x.cpp": ['sim/week/w.hpp'],
    "sim/b/b.hpp": [],
    "sim/b/b.cpp": ['sim/a/a.hpp'],
    "sim/news/n.cpp": ['sim/a/a.hpp'],
    "sim/week/w.hpp": ['sim/a/a.hpp'],
    "game/shell/s.hpp": ['sim/a/a.hpp', 'platform/p.hpp'],
    "game/loop/l.hpp": ['game/shell/s.hpp'],
    "platform/p.hpp": ['base/x.hpp'],
}


def run(tree, doc, exceptions=EXCEPTIONS):
    with tempfile.TemporaryDirectory() as d:
        for rel, incs in tree.items():
            path = os.path.join(d, "src", rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write("".join(f'#include "{i}"\n' for i in incs) + "#include <vector>\n")
        os.makedirs(os.path.join(d, "docs"))
        with open(os.path.join(d, "docs", "architecture.md"), "w") as f:
            f.write(doc)
        with open(os.path.join(d, "docs", "architecture-exceptions.md"), "w") as f:
            f.write(exceptions)
        r = subprocess.run([sys.executable, SCRIPT, os.path.join(d, "src"), "--cycles"], capture_output=True,
                           text=True)
        return r.returncode, r.stdout


ORG_MAP = MAP.replace("| `game/loop/` | 1 |", "| `game/organiser/` | 1 | organiser | `sim`, `platform`, below its level |\n"
                      "| `game/loop/` | 2 |") + "\nOrganiser levels, lowest first: `base`, `a`, `b`, `.` (the top level).\n"

ORG_TREE = dict(TREE, **{
    "game/organiser/base/r.hpp": ['game/shell/s.hpp'],
    "game/organiser/base/a/s.hpp": ['game/organiser/base/r.hpp'],
    "game/organiser/a/x.cpp": ['game/organiser/base/a/s.hpp', 'game/organiser/a/x.hpp'],
    "game/organiser/a/x.hpp": [],
    "game/organiser/b/y.cpp": ['game/organiser/a/x.hpp', 'game/organiser/base/r.hpp'],
    "game/organiser/o.cpp": ['game/organiser/b/y.hpp', 'game/organiser/base/r.hpp'],
    "game/organiser/b/y.hpp": [],
})


def with_include(rel, inc, tree=TREE):
    t = {k: list(v) for k, v in tree.items()}
    t.setdefault(rel, []).append(inc)
    return t


class IncludeRules(unittest.TestCase):
    def test_the_tree_that_follows_its_map_passes(self):
        # --cycles names the folders that reach each other: a and b, and the
        # week through its listed upward include.
        self.assertEqual(run(TREE, MAP), (0, "cycle of 3 folders: sim/a, sim/b, sim/week\n"))

    def test_organiser_subfolders_include_downwards_only(self):
        self.assertEqual(run(ORG_TREE, ORG_MAP)[0], 0)
        cases = [
            ("a family includes one above it", with_include("game/organiser/a/x.cpp", "game/organiser/b/y.hpp", ORG_TREE),
             ORG_MAP, "game/organiser/a/x.cpp: includes game/organiser/b/y.hpp"),
            ("a family includes the top level", with_include("game/organiser/b/y.cpp", "game/organiser/o.hpp", ORG_TREE),
             ORG_MAP, "game/organiser/b/y.cpp: includes game/organiser/o.hpp"),
            ("the base includes a family", with_include("game/organiser/base/r.hpp", "game/organiser/a/x.hpp", ORG_TREE),
             ORG_MAP, "game/organiser/base/r.hpp: includes game/organiser/a/x.hpp"),
            ("a subfolder without a level", with_include("game/organiser/c/z.cpp", "game/organiser/base/r.hpp", ORG_TREE),
             ORG_MAP, "subfolder c has no place"),
            ("a map without the levels", ORG_TREE, ORG_MAP.split("\nOrganiser levels")[0], "no \"Organiser levels\" line"),
        ]
        for name, tree, doc, expected in cases:
            with self.subTest(name):
                code, out = run(tree, doc)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_breaches(self):
        E = EXCEPTIONS
        cases = [
            ("a pair not listed", TREE, MAP, E.replace("- `a` and `b`: each calls the other.\n", ""),
             "sim/a and sim/b include each other"),
            ("a listed pair that is one way now", TREE, MAP, E.replace("other.\n", "other.\n- `a` and `news`: old.\n"),
             "sim/a and sim/news no longer include each other"),
            ("a listed pair at different levels", TREE, MAP, E.replace("other.\n", "other.\n- `a` and `week`: old.\n"),
             "sim/a and sim/week are at different levels"),
            ("an upward include not listed", TREE, MAP, E.replace("- `sim/week/w.hpp` from `a`: the week's helper.\n", ""),
             "sim/a/x.cpp: includes sim/week/w.hpp"),
            ("an upward entry no longer needed", TREE, MAP, E.replace("from `a`:", "from `a`, `b`:"),
             "upward include sim/week/w.hpp from sim/b is not in the tree any more"),
            ("the model includes a domain", with_include("sim/world/w.cpp", "sim/a/a.hpp"), MAP, E,
             "sim/world/w.cpp: includes sim/a/a.hpp"),
            ("a restricted row goes beyond its list", with_include("sim/news/n.cpp", "sim/b/b.hpp"), MAP, E,
             "sim/news/n.cpp: includes sim/b/b.hpp"),
            ("a game folder includes one above it", with_include("game/shell/s.cpp", "game/loop/l.hpp"), MAP, E,
             "game/shell/s.cpp: includes game/loop/l.hpp"),
            ("the bottom folder listed as including one above it", with_include("game/shell/s.cpp", "game/loop/l.hpp"),
             MAP, E + "- `game/loop/l.hpp` from `game/shell`: a way round.\n",
             "game/shell is at the bottom level and may include nothing above it (game/loop/l.hpp)"),
            ("the simulation includes the game", with_include("sim/b/b.cpp", "game/shell/s.hpp"), MAP, E,
             "sim/b/b.cpp: includes game/shell/s.hpp (src/sim reaches only base, formats)"),
            ("a folder without a row", with_include("sim/c/c.cpp", "sim/a/a.hpp"), MAP, E,
             "sim/c: not in the domain table"),
            ("a map without its table", TREE, MAP.replace("| `sim/core/`", "| sim/core/"), E,
             "sim/core: not in the domain table"),
            ("an appendix without its lists", TREE, MAP, "# Exceptions\n",
             "no section \"Known upward includes\" in architecture-exceptions.md"),
        ]
        for name, tree, doc, exceptions, expected in cases:
            with self.subTest(name):
                code, out = run(tree, doc, exceptions)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)


if __name__ == "__main__":
    unittest.main()
