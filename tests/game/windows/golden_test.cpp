// The floating windows against the committed pictures (tests/data/windows),
// pixel for pixel, through the program's picture mode on the synthetic
// installation's standard save. TOLVANE_REMAKE_GOLDEN=1 writes them anew.
#include <gtest/gtest.h>

#include <fstream>

#include "support/exe_run.hpp"
#include "support/golden.hpp"
#include "support/synth_install.hpp"
#include "synth/save.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::Ran;

// The run's synthetic installation (read only) and its standard save, as
// synth_saves writes Standard.01.
struct Standard : test_support::NewUser {
  test_support::SuiteInstall game;
  fs::path save = home / "Standard.01";
  Standard() {
    synth::SaveSpec spec{4, 8, 6, true, 1};
    spec.started = true;
    auto bytes = synth::save_bytes(spec);
    EXPECT_TRUE(bytes);
    if (bytes)
      std::ofstream(save, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
  }
  Ran run(const std::vector<std::string>& args) const {
    auto e = env();
    e.push_back("TOLVANE_GAME_DIR=" + game.path().string());
    e.push_back(std::string("TOLVANE_XTX_KEY=") + std::string(synth::XTX_KEY_TEXT));
    e.push_back(std::string("TOLVANE_XTX_TAIL=") + std::string(synth::XTX_TAIL_TEXT));
    return test_support::run_exe(args, e, home.path());
  }
};

TEST(WindowPictures, PictureModeOfTheStandardSave) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  Standard st;
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* says;  // a line the run prints about the window
  };
  const Case cases[] = {
      {"building_controlled", {"--building", "auto-controlled", "--building-buttons"}, "header \"Test 1\""},
      {"building_plain", {"--building", "auto-plain"}, "body \"Nothing here to run, boss.\""},
      {"message_log", {"--demo-msg", "--log", "0"}, nullptr},
      {"legend_types", {"--keys", "45", "--overlay", "types"}, "legend Types "},
      {"tooltip_toolbar", {"--hover", "40,32"}, "tooltip at 40,32: Some(\"Tip 40\")"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const fs::path png = st.home / (std::string(k.name) + ".png");
    std::vector<std::string> args = {"--save", st.save.string(), "--png", png.string(), "--mute", "--no-video"};
    args.insert(args.end(), k.args.begin(), k.args.end());
    const Ran r = st.run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    if (k.says) {
      EXPECT_NE(r.out.find(k.says), std::string::npos) << r.out;
    }
    test_support::golden::check(png, test_support::golden::area("windows"), k.name, st.home.path());
  }
}

}  // namespace
