// The clipboard window through the real program's picture mode on the
// synthetic full city, opened by its button on the lieutenants page and
// driven by play scripts (one a screen size, tests/data/organiser/orders),
// against the committed pictures pixel for pixel. TOLVANE_REMAKE_GOLDEN=1
// writes them anew.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "formats/save/write.hpp"
#include "support/exe_run.hpp"
#include "support/golden.hpp"
#include "support/saved_city.hpp"
#include "synth/cities.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::Ran;

// The city with its extension records.
struct FullCity : test_support::SavedCity {
  FullCity() : SavedCity("full-40x32.sav", test_support::CityExt::Records) {}
};

// Each script opens the clipboard and checks with "expect" that the button
// the picture is about is there; its last frame is the picture.
TEST(ClipboardPictures, ModesTabsScrollAndSearch) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  FullCity c;
  const fs::path folder = test_support::golden::area("organiser/orders");
  for (const char* shot : {"clip_people", "clip_scrolled", "clip_places", "clip_search"})
    for (const char* res : {"800", "640"}) {
      const std::string name = std::string(shot) + "_" + res;
      SCOPED_TRACE(name);
      const fs::path png = c.home / (name + ".png");
      const Ran r = test_support::run_exe({"--save", c.save.string(), "--png", png.string(), "--mute", "--res", res,
                                           "--script", (folder / (name + ".txt")).string()},
                                          c.env(), c.home.path());
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err.find("not built yet"), std::string::npos) << r.err;
      ASSERT_TRUE(fs::exists(png)) << r.out;
      test_support::golden::check(png, folder, name, c.home.path());
    }
}

}  // namespace
