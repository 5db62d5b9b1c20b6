#!/usr/bin/env python3
"""The offset-name check on a small tree and fields table of its own."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check_offset_names.py")

DOC = """# World fields

## Saved fields named in code

| record | stored | code name | what it holds |
|---|---|---|---|
| `Block` | `b_68` | `land_value` | the land value |

## Fields known only by their offset

| record | header | fields known by offset |
|---|---|---|
| `Block` | `formats/save/city.hpp` | `b_69`, `v_44` (read two ways: `w_12` and more) |
"""

# A tree that uses only listed names, in code and in comments; the strings
# hold stored names, as the dumps print them; other words look alike.
TREE = {
    "sim/a/a.cpp": 'int f(B& b) { return b.b_69 + b.v_44[0]; }  // b_69\n'
                   'const char* k = "game.city.f_82c";\n'
                   'const char* r = R"x(b_0 w_1)x";\n'
                   'bool is_dead(int of_ed, int g_79d59c);\n',
    "game/b/b.hpp": '/* the w_12 word\n   of the block */\nchar c = \'b\';\n',
    "formats/c.hpp": 'int f_82c = 0;\n',
    "sim/a/notes.txt": 'f_99\n',
}


def run(tree, doc=DOC):
    with tempfile.TemporaryDirectory() as d:
        for rel, text in tree.items():
            path = os.path.join(d, "src", rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        os.makedirs(os.path.join(d, "docs"))
        with open(os.path.join(d, "docs", "world-fields.md"), "w") as f:
            f.write(doc)
        r = subprocess.run([sys.executable, SCRIPT, d], capture_output=True, text=True)
        return r.returncode, r.stdout


def with_text(rel, text):
    t = dict(TREE)
    t[rel] = t.get(rel, "") + text
    return t


class OffsetNames(unittest.TestCase):
    def test_a_tree_that_uses_only_listed_names_passes(self):
        # Strings, other folders, other files and look-alike words are not read.
        self.assertEqual(run(TREE), (0, ""))

    def test_unlisted_names_fail(self):
        cases = [
            ("in code", with_text("sim/a/x.cpp", "int g(B& b) { return b.w_4e; }\n"), DOC,
             "w_4e: not in docs/world-fields.md's fields known by offset; used in src/sim/a/x.cpp"),
            ("in a comment", with_text("game/b/b.hpp", "// the f_1c link\n"), DOC, "f_1c:"),
            ("in a block comment that spans lines", with_text("game/b/y.cpp", "/* one\n g_2554 */\n"), DOC, "g_2554:"),
            ("after a string on its line", with_text("sim/a/z.cpp", 'auto s = "x"; int v = b.b_3;\n'), DOC, "b_3:"),
            ("named only in the other table", with_text("sim/a/x.cpp", "int x = b.b_68;\n"), DOC, "b_68:"),
            ("listed only outside the fields column", TREE,
             DOC.replace("| `Block` | `formats/save/city.hpp` |", "| `Block` `w_12` | `formats/save/city.hpp` |")
                .replace(" (read two ways: `w_12` and more)", ""), "w_12:"),
        ]
        for name, tree, doc, expected in cases:
            with self.subTest(name):
                code, out = run(tree, doc)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_each_name_once_with_its_files(self):
        tree = with_text("sim/a/x.cpp", "int q = b.w_4e + b.w_4e;\n")
        tree["game/b/q.cpp"] = "int q = b.w_4e;\n"
        code, out = run(tree)
        self.assertEqual(code, 1)
        self.assertEqual(out.splitlines(), [
            "w_4e: not in docs/world-fields.md's fields known by offset; used in src/game/b/q.cpp, src/sim/a/x.cpp"])

    def test_a_table_missing_fails(self):
        code, out = run(TREE, DOC.replace("## Fields known only by their offset", "## Other fields"))
        self.assertEqual(code, 1)
        self.assertIn("no table", out)


if __name__ == "__main__":
    unittest.main()
