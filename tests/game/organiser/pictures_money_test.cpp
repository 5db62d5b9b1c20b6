// The accountant's, lieutenants' plain and diplomacy pictures of the
// organiser through the real program's picture mode on the synthetic
// installation, against the committed pictures (tests/data/organiser and
// its money folder), pixel for pixel. TOLVANE_REMAKE_GOLDEN=1 writes them
// anew.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "formats/save/write.hpp"
#include "support/exe_run.hpp"
#include "support/golden.hpp"
#include "synth/cities.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::Ran;

// One synthetic city saved into a new user's home beside the installation.
struct City : test_support::WithGame {
  fs::path save;
  explicit City(const std::string& name) : save(home / name) {
    const auto* m = synth::manifest_of(name);
    EXPECT_TRUE(m) << name;
    if (!m) return;
    auto city = synth::make_city(m->spec);
    EXPECT_TRUE(city);
    if (!city) return;
    auto bytes = formats::save::write::save_file(*city, std::nullopt);
    EXPECT_TRUE(bytes);
    if (bytes)
      std::ofstream(save, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
  }
  Ran picture(const fs::path& png, const std::string& page, const char* res,
              const std::vector<std::string>& more = {}) const {
    std::vector<std::string> args = {"--save", save.string(), "--png", png.string(), "--mute",
                                     "--res",  res,           "--organiser", page};
    args.insert(args.end(), more.begin(), more.end());
    return test_support::run_exe(args, env(), home.path());
  }
  // A play script written into the home, for --script.
  std::string script(const std::string& name, const std::string& text) const {
    const fs::path p = home / name;
    std::ofstream(p) << text;
    return p.string();
  }
};

void expect_drawn(const Ran& r) {
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("not built yet"), std::string::npos) << r.err;
}

// Runs the page at both sizes and checks NAME_800 and NAME_640.
void both_sizes(const City& c, const char* area, const std::string& name, const std::string& page,
                const std::vector<std::string>& more = {}) {
  for (const char* res : {"800", "640"}) {
    const std::string full = name + "_" + res;
    SCOPED_TRACE(full);
    const fs::path png = c.home / (full + ".png");
    expect_drawn(c.picture(png, page, res, more));
    ASSERT_TRUE(fs::exists(png));
    test_support::golden::check(png, test_support::golden::area(area), full, c.home.path());
  }
}

#define NEED_PIL() \
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed"

// The accountant page of the full city opens on its finance sheet: nineteen
// lines in the sheet's records, none past the frame.
TEST(OrganiserMoneyPictures, AccountantPageOfTheFullCity) {
  NEED_PIL();
  City c("full-40x32.sav");
  both_sizes(c, "organiser", "accountant", "accountant");
}

// Without the organiser's art the lieutenants page falls back to its plain
// text layout: each column's lines stay inside their column.
TEST(OrganiserMoneyPictures, LieutenantsPlainLayout) {
  NEED_PIL();
  City c("full-40x32.sav");
  for (const char* res : {"800", "640"}) fs::remove(c.game / "Graphics/Interface" / res / "Newspaper.bmp");
  both_sizes(c, "organiser", "lieutenants_plain", "lieutenants");
}

}  // namespace
