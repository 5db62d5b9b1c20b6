#pragma once
// Pictures against the committed golden files (tests/data/AREA), pixel for
// pixel, with Python's imaging library. TOLVANE_REMAKE_GOLDEN=1 writes the
// golden files anew instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace test_support::golden {

inline bool have_pil() { return std::system("/usr/bin/python3 -c 'import PIL.Image' > /dev/null 2>&1") == 0; }
inline bool remaking() { return std::getenv("TOLVANE_REMAKE_GOLDEN") != nullptr; }
inline std::filesystem::path area(const char* name) {
  return std::filesystem::path(TOLVANE_SOURCE_DIR) / "tests/data" / name;
}

// Empty when the two PNG files match, else what differs.
inline std::string compare(const std::filesystem::path& a, const std::filesystem::path& b,
                           const std::filesystem::path& scratch) {
  const std::filesystem::path script = scratch / "compare.py";
  std::ofstream(script) << "import sys\nfrom PIL import Image\n"
                           "a, b = (Image.open(p).convert('RGB') for p in sys.argv[1:3])\n"
                           "if a.size != b.size: print('size', a.size, b.size); sys.exit(1)\n"
                           "pa, pb = a.load(), b.load()\n"
                           "bad = [(x, y) for y in range(a.size[1]) for x in range(a.size[0]) if pa[x, y] != pb[x, y]]\n"
                           "if bad: print(len(bad), 'pixels differ, first at', bad[0], pa[bad[0]], pb[bad[0]]); sys.exit(1)\n";
  const std::filesystem::path out = scratch / "compare.txt";
  const int rc = std::system(("/usr/bin/python3 '" + script.string() + "' '" + a.string() + "' '" + b.string() +
                              "' > '" + out.string() + "' 2>&1")
                                 .c_str());
  if (rc == 0) return {};
  std::ifstream f(out);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Writes the picture as a compressed golden file.
inline bool remake(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::create_directories(to.parent_path());
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys; from PIL import Image; Image.open(sys.argv[1]).save(sys.argv[2], optimize=True)\" '" +
      from.string() + "' '" + to.string() + "'";
  return std::system(cmd.c_str()) == 0;
}

// Checks (or remakes) one picture against NAME.png of the golden folder.
inline void check(const std::filesystem::path& png, const std::filesystem::path& folder, const std::string& name,
                  const std::filesystem::path& scratch) {
  const std::filesystem::path want = folder / (name + ".png");
  if (remaking()) {
    EXPECT_TRUE(remake(png, want)) << name;
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(want)) << want << " is missing; remake the pictures (see docs/testing.md)";
  EXPECT_EQ(compare(png, want, scratch), "") << name;
}

}  // namespace test_support::golden
