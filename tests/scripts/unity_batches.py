#!/usr/bin/env python3
"""The unity batch planner on small folders of its own: which files may share
a translation unit, in which order, and the check of a stale plan."""
import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "unity_batches.py")
sys.path.insert(0, os.path.dirname(SCRIPT))
import unity_batches  # noqa: E402


class Planner(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, name, text):
        path = os.path.join(self.dir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(textwrap.dedent(text))
        return path

    def groups(self, files, size=8):
        """Batch of each file's base name ("" for one compiled alone)."""
        return {os.path.basename(p): g for g, p, _ in unity_batches.plan(size, files)}

    def test_which_pairs_share_a_batch(self):
        # (first file, second file, together?)
        cases = [
            ("namespace { int helper() { return 1; } }",
             "namespace { int helper() { return 2; } }", False),
            ("namespace { int helper(int) { return 1; } }",
             "namespace { int helper(long) { return 2; } }", False),
            ("namespace x { constexpr int A = 1, LIMIT = 2; }",
             "namespace x { constexpr int LIMIT = 3; }", False),
            ("namespace { struct Fx { int a; }; }", "namespace { struct Fx { int b; }; }", False),
            ("namespace { enum Kind { STAND, WALK = 2 }; }", "namespace { constexpr int WALK = 3; }", False),
            # A name one file declares and the other only looks up could be
            # found instead of what the other means.
            ("namespace { int helper() { return 1; } }", "int f() { return helper(); }", False),
            ("namespace { namespace ui = a::b; }", "int f() { return ui::size(); }", False),
            ("namespace { namespace ui = a::b; }", "int f() { int ui = 1; return ui; }", True),
            ("namespace { using Id = int; }", "namespace { using Id = long; }", False),
            ("namespace { using Id = int; }", "namespace { using Id = int; }", True),
            ("namespace { namespace a = std; }", "namespace { namespace a = x; }", False),
            ("namespace { using std::size_t; }", "namespace { using std::size_t; }", True),
            # The other file's Pos may be another namespace's, through its
            # using directive.
            ("namespace { using a::Pos; }", "using namespace b;\nint f(Pos p);", False),
            ("namespace { int one() { return 1; } }", "namespace { int two() { return 2; } }", True),
            # A default argument does not hide the names after its function.
            ("namespace { int one(int v = 0) { return v; }\nint shown() { return 1; } }",
             "namespace { int shown() { return 2; } }", False),
            ("namespace { bool operator==(const R& a, const R& b) { return true; } }",
             "namespace { bool operator==(const R& a, const R& b) { return false; } }", False),
            ("namespace { bool operator==(const R& a, const R& b) { return true; } }",
             "namespace { bool operator==(const S& a, const S& b) { return false; } }", True),
            # Member definitions and macro calls such as TEST declare nothing new.
            ("void Foo::run() {}\nTEST(A, B) { int helper = 1; }",
             "void Bar::run() {}\nTEST(A, C) { int helper = 2; }", True),
            # Names inside function bodies, strings and comments do not count.
            ('void f() { struct Local {}; auto s = R"(namespace { int g; })"; }  // int g;',
             "namespace { int g; struct Local2 {}; }", True),
            # Directives that nest may share a batch; others may not.
            ("namespace { using namespace a; }", "namespace { using namespace a; using namespace b; }", True),
            ("namespace { using namespace a; }", "namespace { using namespace b; }", False),
            ("int x;", "#define LIMIT 3\nint y = LIMIT;", False),
            ("int x;", "#define LIMIT 3\nint y = LIMIT;\n#undef LIMIT", True),
            ("int x;", "// unity-build: alone (reads its own source file)\nint y;", False),
        ]
        for i, (a, b, together) in enumerate(cases):
            with self.subTest(case=i, a=a, b=b):
                pa = self.write(f"c{i}/a.cpp", a)
                pb = self.write(f"c{i}/b.cpp", b)
                g = self.groups([pa, pb])
                self.assertEqual(g["a.cpp"] != "" and g["a.cpp"] == g["b.cpp"], together, g)

    def test_batch_source_includes_the_headers_first_and_renames_internal_names(self):
        # Headers come before every file, so directives that nest no longer
        # keep files with new headers apart; each file's internal names are
        # renamed around it, so two files with the same helpers share a batch.
        self.write("h/one.hpp", "#pragma once\ninline int one() { return 1; }\n")
        self.write("h/two.hpp", "#pragma once\ninline int two() { return 2; }\n")
        a = self.write("h/a.cpp", '''\
            #include "one.hpp"
            namespace x {}
            using namespace x;
            namespace { struct Fx { int v = one(); }; int helper() { return Fx{}.v; } }
            int from_a() { return helper(); }
            ''')
        b = self.write("h/b.cpp", '''\
            #include "two.hpp"
            namespace x {}
            namespace y {}
            using namespace x;
            using namespace y;
            namespace { struct Fx { int v = two(); }; static int helper() { return Fx{}.v * 10; } }
            int from_b() { return helper(); }
            ''')
        main = self.write("h/main.cpp", '''\
            #include <cstdio>
            int from_a();
            int from_b();
            int main() { std::printf("%d %d\\n", from_a(), from_b()); }
            ''')
        cache = os.path.join(self.dir, "system.txt")
        with open(cache, "w", encoding="utf-8") as f:
            f.write("cstdio\nprintf\n")
        system = unity_batches.system_names("c++", cache)
        rows = unity_batches.plan(8, [a, b], system)
        self.assertEqual({os.path.basename(p): sorted(r) for _, p, r in rows},
                         {"a.cpp": ["Fx", "helper"], "b.cpp": ["Fx", "helper"]})
        self.assertEqual(len({g for g, _, _ in rows}), 1, rows)
        (source,) = unity_batches.batch_sources(unity_batches._plan_text(rows)).values()
        lines = source.splitlines()
        self.assertLess(max(lines.index(f'#include "{os.path.join(self.dir, "h", h)}"') for h in ("one.hpp", "two.hpp")),
                        min(lines.index(f'#include "{p}"') for p in (a, b)))
        cxx = shutil.which("c++")
        if cxx is None:
            self.skipTest("no C++ compiler")
        src = self.write("h/batch.cpp", source)
        exe = os.path.join(self.dir, "batch")
        subprocess.run([cxx, "-std=c++2b", "-Wall", "-Werror", src, main, "-o", exe], check=True)
        self.assertEqual(subprocess.run([exe], capture_output=True, text=True, check=True).stdout, "1 20\n")

    def test_nothing_is_renamed_that_a_header_or_a_test_name_holds(self):
        self.write("r/panel.hpp", "#pragma once\nstruct Panel { int tabs(); };\n")
        cases = [
            # (file, renamed)
            ("namespace { int tabs() { return 1; } }", ["tabs"]),
            ('#include "panel.hpp"\nnamespace { int tabs() { return 1; } }', []),
            ("namespace { int printf() { return 1; } }", []),      # a system header's word
            ("namespace { struct Fx {}; }\nTEST(Fx, Runs) {}", []),  # a test's name
            ("namespace { int tabs(); }\nint tabs(long);", []),    # also external
            ("static int tabs() { return 1; }", ["tabs"]),
            ("namespace n { int tabs() { return 1; } }", []),
        ]
        cache = os.path.join(self.dir, "system.txt")
        with open(cache, "w", encoding="utf-8") as f:
            f.write("cstdio\nprintf\n")
        system = unity_batches.system_names("c++", cache)
        for i, (text, renamed) in enumerate(cases):
            with self.subTest(case=i, text=text):
                p = self.write(f"r/f{i}.cpp", text)
                other = self.write(f"r/g{i}.cpp", "int other;")
                rows = unity_batches.plan(8, [p, other], system)
                self.assertEqual([r for _, q, r in rows if q == p], [renamed])

    def test_batches_hold_one_folder_and_at_most_size_files(self):
        files = [self.write(f"one/f{i}.cpp", f"namespace {{ int f{i}() {{ return {i}; }} }}") for i in range(5)]
        files.append(self.write("two/g.cpp", "namespace { int g() { return 0; } }"))
        files.append(self.write("two/h.cpp", "namespace { int h() { return 0; } }"))
        plan = unity_batches.plan(2, files)
        by_group = {}
        for g, p, _ in plan:
            by_group.setdefault(g, []).append(p)
        self.assertEqual(sorted(p for _, p, _ in plan), sorted(files))
        for g, members in by_group.items():
            if g:
                self.assertLessEqual(len(members), 2)
                self.assertEqual(len({os.path.dirname(p) for p in members}), 1, members)
        self.assertEqual(len(by_group[""]), 1)  # the fifth file of "one"

    def test_wider_directives_come_later(self):
        a = self.write("d/a.cpp", "namespace { using namespace a; using namespace b; }")
        b = self.write("d/b.cpp", "namespace { using namespace a; }")
        c = self.write("d/c.cpp", "int c;")
        self.assertEqual([os.path.basename(p) for _, p, _ in unity_batches.plan(8, [a, b, c])],
                         ["c.cpp", "b.cpp", "a.cpp"])

    def test_check_fails_once_a_file_changes_its_plan(self):
        a = self.write("k/a.cpp", "namespace { int one() { return 1; } }")
        b = self.write("k/b.cpp", "namespace { int two() { return 2; } }")
        plan = os.path.join(self.dir, "plan.txt")
        stamp = os.path.join(self.dir, "stamp")
        with open(plan, "w", encoding="utf-8") as f:
            subprocess.run([sys.executable, SCRIPT, "plan", "8", a, b], stdout=f, check=True)
        subprocess.run([sys.executable, SCRIPT, "write", plan], check=True)
        ok = subprocess.run([sys.executable, SCRIPT, "check", plan, stamp, "8", a, b], capture_output=True, text=True)
        self.assertEqual(ok.returncode, 0, ok.stderr)
        self.assertTrue(os.path.exists(stamp))
        self.write("k/b.cpp", "namespace { int one() { return 2; } }")
        stale = subprocess.run([sys.executable, SCRIPT, "check", plan, stamp, "8", a, b],
                               capture_output=True, text=True)
        self.assertEqual(stale.returncode, 1)
        self.assertIn("out of date", stale.stderr)
        self.assertIn("cmake", stale.stderr)


if __name__ == "__main__":
    unittest.main()
