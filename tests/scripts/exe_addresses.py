#!/usr/bin/env python3
"""The naming of executable addresses on a small tree of its own."""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "exe_addresses.py")

TABLE = """#pragma once
#include <cstdint>

namespace formats::exe_addr {

inline constexpr std::uint32_t KEPT_NAME = 0x7A0010;  // "Old"

}  // namespace formats::exe_addr
"""

TREE = {
    "tools/synth/texts.cpp": '{0x7A0010, "Guard"},\n{0x7A0020, "Load Game"},\n{0x7A0030, "Load game"},\n'
                             '{0x7A0040, "%i hoods"},\n',
    "src/game/a/a.cpp": '#include "game/a/a.hpp"\n\n'
                        'auto t = exe(0x7A0010) + exe(0x7a0020u);  // was 0x7A0020\n'
                        'auto u = exe(0x7A0030), v = fill(0x7A0040, "3");\n'
                        'const char* s = "0x7A0020";\n'
                        'constexpr std::uint32_t LAYOUT_BASE = 0x7A0050, MORE = 0x7C5000;\n',
    "src/game/org_rec/r.hpp": 'Field<S, Xy>{&S::pos, "pos", 0x7A0060},\n',
    "src/app/b.cpp": "int n = 0x7A0070;\n",
}


def run(tree, *args):
    d = tempfile.mkdtemp()
    atexit.register(shutil.rmtree, d, True)
    for rel, text in tree.items():
        path = os.path.join(d, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    r = subprocess.run([sys.executable, SCRIPT, "--root", d, *args], capture_output=True, text=True)
    return d, r.returncode, r.stdout


def read(d, rel):
    with open(os.path.join(d, rel)) as f:
        return f.read()


class ExeAddresses(unittest.TestCase):
    def test_apply_names_each_address_and_replaces_the_code_only(self):
        tree = dict(TREE, **{"src/formats/exe_addr.hpp": TABLE})
        d, code, out = run(tree, "--apply")
        self.assertEqual(code, 1, out)  # 0x7A0070 has no name
        self.assertIn("0x7A0070: no name", out)
        table = read(d, "src/formats/exe_addr.hpp")
        for line in [
            'KEPT_NAME = 0x7A0010;  // "Old"',  # a kept name stays, with its note
            'LOAD_GAME = 0x7A0020;  // "Load Game"',
            'LOAD_GAME_2 = 0x7A0030;  // "Load game"',  # two texts alike
            'HOODS = 0x7A0040;',  # the format left out
            "LAYOUT_BASE = 0x7A0050;",  # the constant it stood for
        ]:
            self.assertIn(line, table)
        self.assertNotIn("0x7A0060", table)  # the layout records keep theirs
        a = read(d, "src/game/a/a.cpp")
        self.assertEqual(a.splitlines(), [
            '#include "game/a/a.hpp"',
            '#include "formats/exe_addr.hpp"',
            "",
            "auto t = exe(formats::exe_addr::KEPT_NAME) + exe(formats::exe_addr::LOAD_GAME);  // was 0x7A0020",
            'auto u = exe(formats::exe_addr::LOAD_GAME_2), v = fill(formats::exe_addr::HOODS, "3");',
            'const char* s = "0x7A0020";',
            "constexpr std::uint32_t LAYOUT_BASE = formats::exe_addr::LAYOUT_BASE, MORE = 0x7C5000;",
        ])
        self.assertEqual(read(d, "src/app/b.cpp"), TREE["src/app/b.cpp"])
        # Again, with the last address named by hand: nothing else moves.
        with open(os.path.join(d, "src/formats/exe_addr.hpp"), "a") as f:
            f.write("inline constexpr std::uint32_t START_COUNT = 0x7A0070;\n")
        r = subprocess.run([sys.executable, SCRIPT, "--root", d, "--apply"], capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stdout)
        self.assertEqual(read(d, "src/game/a/a.cpp"), a)
        self.assertEqual(read(d, "src/app/b.cpp"), "#include \"formats/exe_addr.hpp\"\nint n = formats::exe_addr::START_COUNT;\n")
        r = subprocess.run([sys.executable, SCRIPT, "--root", d, "--check"], capture_output=True, text=True)
        self.assertEqual((r.returncode, r.stdout), (0, ""))

    def test_check_lists_raw_addresses(self):
        _, code, out = run(TREE, "--check")
        self.assertEqual(code, 1)
        self.assertEqual(out.splitlines()[0],
                         "src/app/b.cpp:1: raw executable address 0x7A0070; name it in src/formats/exe_addr.hpp")
        self.assertEqual(len(out.splitlines()), 6)


if __name__ == "__main__":
    unittest.main()
