/*
 * Checks pe_slice against the Python module pefile: the same record addresses go to both, and the
 * file offsets they answer must agree.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "game/org_art/exe.hpp"
#include "support/org_exe.hpp"
#include "support/python.hpp"
#include "support/scoped.hpp"

namespace game::org_art {
namespace {

TEST(PeFile, RecordAddressesMapAsPefileMapsThem) {
  const std::string py = test_support::python_with("pefile");
  if (py.empty()) GTEST_SKIP() << "python3 with pefile is not installed (Debian package python3-pefile)";
  const auto img = test_support::org_exe();
  test_support::TempDir dir;
  dir.write("game.exe", img.bytes);
  std::vector<std::uint32_t> vas;
  // A record's 640 twin lies 19696 bytes below it; for the Single kinds the record's own address
  // goes in alone.
  for (const auto& r : synth::org_records::records()) {
    vas.push_back(r.va);
    if (r.kind != synth::org_records::Kind::SprSingle && r.kind != synth::org_records::Kind::BtnSingle &&
        r.kind != synth::org_records::Kind::XySingle)
      vas.push_back(r.va - 19696);
  }
  {
    // The inner scope closes the stream, so the addresses are written out before the script reads
    // them.
    std::ofstream out(dir / "vas.txt");
    for (auto va : vas) out << std::hex << va << '\n';
  }
  const std::string cmd = py + " " TOLVANE_SOURCE_DIR "/tests/game/org_art/pe_offsets.py " + (dir / "game.exe").string() +
                          " " + (dir / "vas.txt").string();
  const auto [status, out] = test_support::run_output(cmd);
  ASSERT_EQ(status, 0) << out;
  std::istringstream lines(out);
  for (auto va : vas) {
    // If the output runs short, theirs keeps -2, which no offset equals.
    long long theirs = -2;
    lines >> theirs;
    auto ours = pe_slice(img.bytes, va, 1);
    ASSERT_TRUE(ours) << std::hex << va;
    EXPECT_EQ(ours->data() - img.bytes.data(), theirs) << std::hex << va;
  }
}

}  // namespace
}  // namespace game::org_art
