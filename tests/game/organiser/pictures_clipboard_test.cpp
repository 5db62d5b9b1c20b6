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
    for (const char* res : {"800", "640"}) test_support::check_scripted(c, folder, std::string(shot) + "_" + res, res);
}

}  // namespace
