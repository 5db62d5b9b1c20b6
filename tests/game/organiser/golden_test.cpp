// The organiser's pages through the real program's picture mode on the
// synthetic installation, against the committed pictures
// (tests/data/organiser), pixel for pixel, at both screen sizes.
// TOLVANE_REMAKE_GOLDEN=1 writes them anew.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/exe_run.hpp"
#include "support/golden.hpp"
#include "support/saved_city.hpp"
#include "synth/cities.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::Ran;

// The full city in a new user's home.
using City = test_support::SavedCity;

void expect_drawn(const Ran& r) {
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("not built yet"), std::string::npos) << r.err;
}

TEST(OrganiserPictures, EachPageAtBothSizes) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  City c;
  const fs::path golden = test_support::golden::area("organiser");
  const char* pages[] = {"lieutenants", "recruit", "gangs", "lawyer", "resources", "maps", "news", "graphs", "options"};
  for (const char* page : pages)
    for (const char* res : {"800", "640"}) {
      const std::string name = std::string(page) + "_" + res;
      SCOPED_TRACE(name);
      const fs::path png = c.home / (name + ".png");
      expect_drawn(c.picture(png, page, res));
      ASSERT_TRUE(fs::exists(png));
      test_support::golden::check(png, golden, name, c.home.path());
    }
}

// Without the organiser's art the pages fall back to their plain text
// layouts.
TEST(OrganiserPictures, TextFallbackWithoutOrganiserArt) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  City c;
  for (const char* res : {"800", "640"}) fs::remove(c.game / "Graphics/Interface" / res / "Newspaper.bmp");
  for (const char* res : {"800", "640"}) {
    const std::string name = std::string("gangs_plain_") + res;
    SCOPED_TRACE(name);
    const fs::path png = c.home / (name + ".png");
    const Ran r = c.picture(png, "gangs", res);
    expect_drawn(r);
    EXPECT_NE(r.err.find("organiser art: Newspaper.bmp: "), std::string::npos) << r.err;
    test_support::golden::check(png, test_support::golden::area("organiser"), name, c.home.path());
  }
}

// A question box over the lieutenants page, opened by a click on the kill
// button of the first row.
TEST(OrganiserPictures, QuestionBoxOverAPage) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  City c;
  const fs::path script = c.home / "box.txt";
  std::ofstream(script) << "organiser lieutenants\nclick 161,160\nprint boxes\nexpect Do you really want to kill\n";
  const fs::path png = c.home / "question_box.png";
  const Ran r = c.picture(png, "lieutenants", "800", {"--script", script.string()});
  expect_drawn(r);
  EXPECT_NE(r.out.find("boxes: 1\n"), std::string::npos) << r.out;
  test_support::golden::check(png, test_support::golden::area("organiser"), "question_box", c.home.path());
}

}  // namespace
