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

## Fields named with their offset

| record | header | what they hold | fields named with their offset |
|---|---|---|---|
| `RouteHead` | `formats/save/objects/person_route.hpp` | a grid, a path word, the life state | `grid_28`, `path_10`, `bits_24b` |
| links | `sim/world/link_names.hpp` | the lieutenant | `AT_C0` |

## Names that only look like offsets

| what the ending is | names |
|---|---|
| a row of the tick | `ROW_3`, `pos_a` |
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
    "sim/a/named.cpp": 'int g(H& h) { return h.grid_28.w + h.path_10 + h.pos_a.x + ROW_3; }  // path_10\n'
                       'auto t = "tiles_1fc"; int m = wrap_add(plans_a, hoods_b) + NEWS_SECTION_0;\n',
    "formats/exe_addr.hpp": 'inline constexpr std::uint32_t NEWS_SECTION_0 = 0x7A2554;\n',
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

    def test_unlisted_names_ending_in_an_offset_fail(self):
        # (what, text, the name reported or None when it passes)
        cases = [
            ("a list", "int n = r.tiles_1fc.size();\n", "tiles_1fc"),
            ("a link name", "auto l = link_names::ROUTE_AT_1C;\n", "ROUTE_AT_1C"),
            ("in a comment", "// the bits_14a byte\n", "bits_14a"),
            ("a letter after hex digits", "int b = k.bits_38_a;\n", "bits_38_a"),
            ("a letter beside a listed stem", "int c = t.path_c;\n", "path_c"),
            ("a letter beside a look-alike only", "int q = p.pos_b;\n", None),
            ("a letter of a series", "int g = r.plans_b + l.list_a;\n", None),
            ("a word made of hex letters", "bool d = w.is_dead(x) || take_fee(y);\n", None),
        ]
        for what, text, name in cases:
            with self.subTest(what):
                code, out = run(with_text("game/b/n.cpp", text))
                if name is None:
                    self.assertEqual((code, out), (0, ""))
                else:
                    self.assertEqual((code, out.split(":")[0]), (1, name), out)
                    self.assertIn("names that only look like offsets; used in src/game/b/n.cpp", out)

    def test_each_name_once_with_its_files(self):
        tree = with_text("sim/a/x.cpp", "int q = b.w_4e + b.w_4e;\n")
        tree["game/b/q.cpp"] = "int q = b.w_4e;\n"
        code, out = run(tree)
        self.assertEqual(code, 1)
        self.assertEqual(out.splitlines(), [
            "w_4e: not in docs/world-fields.md's fields known by offset; used in src/game/b/q.cpp, src/sim/a/x.cpp"])

    def test_raw_saved_names_fail_outside_their_places(self):
        # (where, text, the line reported or None when it passes)
        cases = [
            ("sim/a/x.cpp", 'auto l = o.link("+0x74");\n', 'src/sim/a/x.cpp:1: link named by its offset "+0x74"'),
            ("game/b/x.cpp", 'auto n = "routes_88.+0x1C";\n', "src/game/b/x.cpp:1: link named by its offset"),
            ("sim/lifecycle/x.cpp", 'auto l = o.link("+0x74");\n', None),
            ("sim/world/link_names.hpp", 'inline constexpr char GANG[] = "+0x74";\n', None),
            ("sim/a/x.cpp", '// its "+0x74" link\nauto t = "+8 more";\n', None),
            ("sim/a/x.cpp", "auto g = w.obj(p).link(world::link_names::GANG);\n",
             "src/sim/a/x.cpp:1: link read by its saved name; use person_links::gang_of"),
            ("sim/a/x.cpp", "\nauto c = officer::link_obj(w, a.b(c), world::link_names::AT_154);\n",
             "src/sim/a/x.cpp:2: link read by its saved name; use person_links::car_of"),
            ("sim/a/x.cpp", "auto l = o.link(link_names::AT_C0);\n", "use person_links::lieutenant_of"),
            ("sim/a/x.cpp", "auto s = link_to(w, id, world::link_names::AT_BC);\n", "use person_links::squad_leader_of"),
            ("sim/law/x.cpp", "auto e = linked(w, s, world::link_names::AT_C0);\n", "use person_links::lieutenant_of"),
            ("sim/law/x.cpp", "auto g = linked(w, s, world::link_names::GANG);\n", "use person_links::gang_of"),
            ("sim/a/x.cpp", "set_link(w, id, world::link_names::GANG, gang);\n",
             "src/sim/a/x.cpp:1: link written by its saved name; use person_links::set_gang"),
            ("sim/a/x.cpp", "\nactions::clear_links(w, m, {world::link_names::AT_BC,\n    world::link_names::AT_C0});\n",
             "src/sim/a/x.cpp:3: link written by its saved name; use person_links::set_lieutenant"),
            ("sim/a/x.cpp", "links.push_back(Link{link_names::AT_154, {0, 0, 0}, To{car}});\n", "use person_links::set_car"),
            ("sim/a/x.cpp", "for (auto f : {link_names::ROUTE_AT_1C}) officer::set_link(w, id, f, std::nullopt);\n",
             "use person_links::set_route_target"),
            ("sim/a/x.cpp", "for (auto& l : links)\n  if (l.field == q) l.field = link_names::ROUTE_AT_1C;\n",
             "src/sim/a/x.cpp:2: link written by its saved name; use person_links::set_route_target"),
            ("sim/a/x.cpp", "set_link(w, id, world::person_links::GANG, gang);\nperson_links::set_car(w, id, c);\n", None),
            ("sim/a/x.cpp", "std::erase_if(links, [](auto& l) { return l.field == link_names::GANG; });\n", None),
            ("sim/law/force_links.hpp", "inline void set_case(W& w, O o) { set_link(w, o, link_names::AT_C0, {}); }\n", None),
            ("sim/world/person_links.hpp", "return person.link(link_names::GANG);\n", None),
            ("game/b/x.cpp", "auto t = exe(0x7A3F08);\n",
             "src/game/b/x.cpp:1: executable address 0x7A3F08 written as a number"),
            ("app/x.cpp", "auto t = exe_text_at(0x7bda28u, 128);\n", "executable address 0x7BDA28"),
            ("game/org_rec/x.hpp", 'Field<S, Xy>{&S::pos, "pos", 0x7A5A8A},\n', None),
            ("game/b/x.cpp", "// read at 0x7ACC48\nint m = 0x7C5000 + 0x79A;\n", None),
        ]
        for rel, text, expected in cases:
            with self.subTest(f"{rel}: {text.strip()}"):
                code, out = run(with_text(rel, text))
                if expected is None:
                    self.assertEqual((code, out), (0, ""))
                else:
                    self.assertEqual(code, 1, out)
                    self.assertIn(expected, out)

    def test_a_saved_name_with_an_accessor_fails_outside_its_places(self):
        doc = DOC.replace("| `AT_C0` |", "| `AT_C0`, `AT_70` |") + """
## Saved names read through an accessor

| saved name | accessor | still used by name in |
|---|---|---|
| `bits_24b` | `life_state` (`sim/world/life_state.hpp`) | `sim/b` |
| `AT_70` | the custody list (`sim/law/force_links.hpp`); a group (`sim/world/group_links.hpp`) | none |
"""
        cases = [
            ("sim/a/x.cpp", "int s = a->bits_24b;\n", "src/sim/a/x.cpp:1: bits_24b used by its saved name"),
            ("game/b/x.cpp", "\np.bits_24b = 2;\n", "src/game/b/x.cpp:2: bits_24b"),
            ("sim/b/x.cpp", "int s = a->bits_24b;\n", None),
            ("sim/world/life_state.hpp", "return a.bits_24b;\n", None),
            ("sim/world/person.cpp", "into.bits_24b = actor.bits_24b;\n", None),
            ("sim/lifecycle/x.cpp", "a.bits_24b = 0;\n", None),
            ("sim/a/x.cpp", '// its bits_24b byte\nauto k = "bits_24b";\nint bits_24bx = 0;\n', None),
            ("sim/b/x.cpp", "auto l = o.link(link_names::AT_70);\n",
             "src/sim/b/x.cpp:1: AT_70 used by its saved name; use src/sim/law/force_links.hpp or src/sim/world/group_links.hpp"),
            ("sim/law/force_links.hpp", "auto c = link_names::AT_70;\n", None),
            ("sim/world/group_links.hpp", "auto g = link_names::AT_70;\n", None),
            ("sim/world/link_names.hpp", 'inline constexpr char AT_70[] = "+0x70";\n', None),
        ]
        for rel, text, expected in cases:
            with self.subTest(f"{rel}: {text.strip()}"):
                code, out = run(with_text(rel, text), doc)
                if expected is None:
                    self.assertEqual((code, out), (0, ""))
                else:
                    self.assertEqual(code, 1, out)
                    self.assertIn(expected, out)

    def test_a_table_missing_fails(self):
        code, out = run(TREE, DOC.replace("## Fields known only by their offset", "## Other fields"))
        self.assertEqual(code, 1)
        self.assertIn("no table", out)


if __name__ == "__main__":
    unittest.main()
