// The street view of the synthetic cities against the committed pictures
// (tests/data/street), pixel for pixel: through the program's picture mode
// and in-process at each zoom stage. TOLVANE_REMAKE_GOLDEN=1 writes them
// anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "formats/save/write.hpp"
#include "game/gfx/art.hpp"
#include "game/views/street/street.hpp"
#include "platform/png.hpp"
#include "support/exe_run.hpp"
#include "support/golden.hpp"
#include "support/street_world.hpp"
#include "support/synth_install.hpp"
#include "synth/cities.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::Ran;

using test_support::golden::have_pil;

// The name serves twice, in the trace and as the name of the committed picture, so each case needs
// its own.
void check(const fs::path& png, const std::string& name, const fs::path& scratch) {
  test_support::golden::check(png, test_support::golden::area("street"), name, scratch);
}

// The synthetic installation and the cities of the pictures.
struct Cities : test_support::WithGame {
  // A city is built on the first request and found on disk afterwards: the four cases on
  // street-40x32.sav share one file, and full-40x32.sav gets its own. The save lies under the home
  // directory of this fixture object, so another object starts with none.
  fs::path city(std::string_view file) const {
    const fs::path p = home / "cities" / std::string(file);
    if (fs::exists(p)) return p;
    const auto* m = synth::manifest_of(file);
    EXPECT_TRUE(m) << file;
    auto save = synth::make_city(m->spec);
    auto bytes = formats::save::write::save_file(*save, std::nullopt);
    EXPECT_TRUE(bytes);
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so it is closed at the end of this statement and the save is
    // complete before the path goes to the program.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    return p;
  }
  Ran run(const std::vector<std::string>& args) const { return test_support::run_exe(args, env(), home.path()); }
};

TEST(StreetPictures, PictureModeOfTheSyntheticCities) {
  if (!have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  Cities c;
  struct Case {
    const char* name;
    const char* city;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"street_normal", "street-40x32.sav", {"--at", "51,37"}},
      {"street_flip", "street-40x32.sav", {"--at", "51,37", "--flip"}},
      {"street_cut", "street-40x32.sav", {"--at", "51,37", "--cut"}},
      {"street_no_cut", "street-40x32.sav", {"--at", "51,37", "--no-cut"}},
      {"full_40x32", "full-40x32.sav", {"--at", "102,52"}},
      {"full_80x64", "full-80x64.sav", {"--at", "151,242"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const fs::path png = c.home / (std::string(k.name) + ".png");
    // The options common to the cases come first and each case's own follow, so a case needs to
    // list just its place and its flags.
    std::vector<std::string> args = {"--save", c.city(k.city).string(), "--ticks", "600", "--png", png.string(),
                                     "--view", "street"};
    args.insert(args.end(), k.args.begin(), k.args.end());
    const Ran r = c.run(args);
    // A failed run ends the test here, before a picture that may not exist is compared.
    ASSERT_EQ(r.status, 0) << r.err;
    // The scroll position itself is left open; the line must name the picture that was asked for.
    EXPECT_NE(r.out.find("street view -> " + png.string() + ": scroll "), std::string::npos) << r.out;
    check(png, k.name, c.home.path());
  }
}

TEST(StreetPictures, ZoomStagesInProcess) {
  if (!have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  test_support::SuiteInstall in;
  const auto game = formats::GameDir::from_root(in.path());
  auto art = game::gfx::Art::load(game);
  ASSERT_TRUE(art) << art.error();
  const auto w = test_support::street_world(synth::StreetSpec{});
  auto s = game::views::street::Street::make(game, w, 640, 480);
  ASSERT_TRUE(s) << s.error();
  test_support::TempDir dir;
  for (std::int32_t level : {1, 2, 3, 5, 8, 9, 12}) {
    SCOPED_TRACE(level);
    // One Street serves the whole loop, so the view is centred again before each zoom; otherwise a
    // stage would start from where the last one left it. The point is the middle of tile (51, 37):
    // 51 * 96 + 48 = 4944 and 37 * 96 + 48 = 3600.
    s->view.centre_on(51 * 96 + 48, 37 * 96 + 48, w);
    // (320, 240) is the middle of the 640 x 480 window, the point the zoom is made about.
    s->zoom_at(level, art->colours, 640, 480, 320, 240, w);
    game::gfx::Frame f(640, 480);
    s->render(f, *art, w);
    const auto bytes = platform::png::encode(f.pixels, 640, 480);
    const fs::path png = dir / ("zoom_" + std::to_string(level) + ".png");
    std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    check(png, "zoom_" + std::to_string(level), dir.path());
  }
}

}  // namespace
