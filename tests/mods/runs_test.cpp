// The real executable with a mods folder and profiles made here: keys given
// to the mods on the command line, and the save-backup panel's generations
// of a save written again and again.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/modded.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::Modded;
using test_support::Ran;

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// F12, Space and Escape given to the mods switch the bottom bar off in the
// manager screen and write the profile; the picture is the one of a profile
// without the bar. A key list that does not read is skipped.
TEST(ModRuns, ModKeysWorkTheManagerScreen) {
  Modded m;
  std::vector<std::string> no_bar = test_support::ALL;
  std::erase(no_bar, "bottomhud");
  m.profile("keys", test_support::ALL);
  m.profile("no_bar", no_bar);
  const auto picture = [&](const std::string& profile, const std::vector<std::string>& more) {
    const fs::path png = m.home / (profile + ".png");
    std::vector<std::string> args = {"--save", m.city().string(), "--png", png.string(), "--mute", "--no-video",
                                     "--in-street"};
    args.insert(args.end(), more.begin(), more.end());
    const Ran r = m.run(profile, args);
    EXPECT_EQ(r.status, 0) << r.err;
    return slurp(png);
  };
  const std::string same = picture("keys", {"--mod-keys", "x7b"});
  EXPECT_NE(m.profile_text("keys").find("bottomhud = on\n"), std::string::npos) << m.profile_text("keys");
  const std::string keyed = picture("keys", {"--mod-keys", "0x7b,0x20,0x1b"});
  EXPECT_NE(m.profile_text("keys").find("bottomhud = off\n"), std::string::npos) << m.profile_text("keys");
  EXPECT_NE(keyed, same);
  EXPECT_EQ(keyed, picture("no_bar", {}));
}

// Three saves over one file that was there before, from three cities:
// with two generations each save keeps the two files it replaced, newest
// first, and the oldest is dropped; with the panel off none is kept.
TEST(ModRuns, SaveBackupGenerationsOverThreeSaves) {
  Modded m;
  const fs::path cities[] = {m.city("street-40x32.sav"), m.city("full-40x32.sav"), m.city("merger-40x32.sav")};
  m.profile("two", {"savebackup"}, "savebackup.generations = 2\n");
  m.profile("none", {"bottomhud", "streetzoom"});
  struct Case {
    const char* profile;
    std::vector<std::string> after;  // the folder after the three saves
  };
  const Case cases[] = {
      {"two", {"OUT.sav", "OUT.sav.bak1", "OUT.sav.bak2"}},
      {"none", {"OUT.sav"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    const fs::path dir = m.home / (std::string("saves-") + c.profile);
    fs::create_directories(dir);
    const fs::path out = dir / "OUT.sav";
    std::ofstream(out, std::ios::binary) << "the file before";
    std::vector<std::string> written;
    for (const fs::path& in : cities) {
      const Ran r = m.run(c.profile, {"--save", in.string(), "--save-out", out.string(), "--mute", "--no-video"});
      ASSERT_EQ(r.status, 0) << r.err;
      written.push_back(slurp(out));
    }
    ASSERT_TRUE(written[0] != written[1] && written[1] != written[2] && written[0] != written[2]);
    EXPECT_EQ(listing(dir), c.after);
    if (c.after.size() == 3) {
      EXPECT_EQ(slurp(dir / "OUT.sav.bak1"), written[1]);
      EXPECT_EQ(slurp(dir / "OUT.sav.bak2"), written[0]);
    }
  }
}

}  // namespace
