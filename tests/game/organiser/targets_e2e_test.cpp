// The real program opens the organiser on the large full city: its first
// frame builds the gang's target lists and the picture is written, with no
// step left unbuilt and no crash report.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "formats/save/write.hpp"
#include "support/exe_run.hpp"
#include "support/synth_install.hpp"
#include "synth/cities.hpp"

namespace {

namespace fs = std::filesystem;

using TargetsRun = test_support::InstallSuite<struct TargetsRunTag>;

TEST_F(TargetsRun, TheLieutenantsPageOfTheLargeFullCityDrawsItsFirstFrame) {
  test_support::NewUser u;
  const fs::path city = u.home / "full-80x64.sav";
  const auto* m = synth::manifest_of("full-80x64.sav");
  ASSERT_TRUE(m);
  auto made = synth::make_city(m->spec);
  ASSERT_TRUE(made);
  auto bytes = formats::save::write::save_file(*made, synth::city_ext(m->spec));
  ASSERT_TRUE(bytes);
  std::ofstream(city, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
  auto env = u.env();
  env.push_back("TOLVANE_GAME_DIR=" + dir_->path().string());
  env.push_back(std::string("TOLVANE_XTX_KEY=") + std::string(synth::XTX_KEY_TEXT));
  env.push_back(std::string("TOLVANE_XTX_TAIL=") + std::string(synth::XTX_TAIL_TEXT));
  const fs::path png = u.home / "lieutenants.png";
  const test_support::Ran r = test_support::run_exe(
      {"--save", city.string(), "--png", png.string(), "--mute", "--no-video", "--organiser", "lieutenants"}, env,
      u.home.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("not built yet"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("unexpected error"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("organiser page Lieutenants\n"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::is_regular_file(png));
}

}  // namespace
