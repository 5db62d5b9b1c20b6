// The recruit and resources pages without the organiser's art, through the
// real program's picture mode on the full city, against the committed
// pictures (tests/data/organiser/people) at both screen sizes.
// TOLVANE_REMAKE_GOLDEN=1 writes them anew.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/exe_run.hpp"
#include "support/golden.hpp"
#include "support/org_people.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::org_people::Player;

// One page and the play script that reaches its state; the script checks
// each point against the button list before it clicks.
struct Plain {
  const char* name;
  const char* page;
  const char* res;
  std::string script;
};

std::string press(const std::string& point, const std::string& line) {
  return "print buttons\nexpect button " + point + " " + line + "\nclick " + point + "\n";
}

// The recruit page lists the city's candidates; the resources page shows
// its holder row with the second lieutenant chosen.
const std::vector<Plain>& plains() {
  static const std::vector<Plain> all = {
      {"recruit_plain", "recruit", "800", ""},
      {"recruit_plain", "recruit", "640", ""},
      {"res_plain", "resources", "800", press("183,53", "109x18 Holder(ObjId(569))")},
      {"res_plain", "resources", "640", press("165,53", "97x18 Holder(ObjId(569))")},
  };
  return all;
}

TEST(PeoplePlainPictures, RecruitAndResourcesWithoutOrganiserArt) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  test_support::WithGame install;
  for (const char* res : {"800", "640"}) fs::remove(install.game / "Graphics/Interface" / res / "Newspaper.bmp");
  const Player u(install.game.path(), true);
  const fs::path golden = test_support::golden::area("organiser/people");
  for (const Plain& p : plains()) {
    const std::string name = std::string(p.name) + "_" + p.res;
    SCOPED_TRACE(name);
    std::ofstream(u.home / (name + ".txt")) << p.script << "print buttons\n";
    const fs::path png = u.home / (name + ".png");
    const test_support::Ran r = u.run(png, p.page, p.res, {"--script", name + ".txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("not built yet"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("organiser art: Newspaper.bmp: "), std::string::npos) << r.err;
    ASSERT_TRUE(fs::exists(png)) << r.out;
    test_support::golden::check(png, golden, name, u.home.path());
  }
}

}  // namespace
