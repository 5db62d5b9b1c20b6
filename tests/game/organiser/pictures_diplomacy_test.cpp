// The organiser's diplomacy box, drawn in this process over the full city
// through the calls the host makes when a week's box closes, against the
// committed picture (tests/data/organiser). TOLVANE_REMAKE_GOLDEN=1 writes
// it anew.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/org_art/org_art.hpp"
#include "game/organiser/base/organiser.hpp"
#include "platform/png.hpp"
#include "support/golden.hpp"
#include "support/saved_city.hpp"
#include "support/synth_install.hpp"

namespace {

namespace fs = std::filesystem;
using game::organiser::Organiser;

using OrganiserBoxPicture = test_support::InstallSuite<struct OrganiserBoxPictureTag>;

void check(const test_support::OrgHere& in, const fs::path& home, const std::string& name) {
  const fs::path png = home / (name + ".png");
  const auto bytes = platform::png::encode(in.f.pixels, static_cast<std::uint32_t>(in.f.width),
                                           static_cast<std::uint32_t>(in.f.height));
  std::ofstream(png, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  test_support::golden::check(png, test_support::golden::area("organiser"), name, home);
}

// The week's diplomacy report opens the organiser as the end of a week does
// once its box is closed: on its first page with the report's box.
TEST_F(OrganiserBoxPicture, DiplomacyReport) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  test_support::CityUser u(dir_->path(), "full-40x32.sav");
  test_support::OrgHere in(u.game, u.city);
  ASSERT_TRUE(in.s && in.art);
  ASSERT_TRUE(game::org_art::get(false)) << "the organiser's art did not load";
  in.o = Organiser::open();
  in.o.diplomacy_box(*in.s);
  ASSERT_EQ(in.o.boxes.size(), 1u);
  in.draw();
  in.draw();
  check(in, u.home.path(), "diplomacy_box");
}

}  // namespace
