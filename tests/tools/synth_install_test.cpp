#include <gtest/gtest.h>

#include "formats/game_dir.hpp"
#include "support/scoped.hpp"
#include "synth/art.hpp"
#include "synth/install.hpp"
#include "synth/org_design.hpp"
#include "synth/save.hpp"

namespace {

TEST(SynthInstall, IsFoundLikeAnInstalledGame) {
  test_support::TempDir t;
  auto r = synth::build(t.path());
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(formats::is_game_executable(t / "Game.EXE"));
  test_support::ScopedEnv exe("TOLVANE_GAME_EXE", std::nullopt);
  test_support::ScopedEnv dir("TOLVANE_GAME_DIR", t.path().string());
  auto d = formats::GameDir::locate({});
  ASSERT_TRUE(d) << d.error().display();
  EXPECT_EQ(d->exe, t / "Game.EXE");
  EXPECT_TRUE(formats::test_install_present());
  // Building again over an existing installation succeeds.
  EXPECT_TRUE(synth::build(t.path()));
}

TEST(SynthInstall, ReportsAFolderItCannotCreate) {
  test_support::TempDir t;
  t.write("file", "x");
  auto r = synth::build(t / "file/sub");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("file"), std::string::npos);
}

// One business type is a police station: the low byte of its fee word is its
// quota. Every other type's fee is a whole number of 256s, so it takes no one.
TEST(SynthInstall, OneBusinessTypeIsAPoliceStation) {
  for (const bool layout : {true, false}) {
    synth::SaveSpec spec;
    spec.save_layout = layout;
    auto save = synth::make_save(spec);
    ASSERT_TRUE(save) << save.error().display();
    std::vector<std::size_t> stations;
    const auto& types = save->game.economy.businesses;
    for (std::size_t i = 0; i < types.size(); ++i) {
      if (types[i].w_46 & 0xFF) stations.push_back(i);
      EXPECT_NE(types[i].w_46, 0) << i;
    }
    ASSERT_EQ(stations.size(), 1u) << layout;
    EXPECT_EQ(types[stations[0]].w_46, 12) << layout;
  }
}

}  // namespace

// Every picture a designed organiser record names is on its sheet, and on a
// sheet the 640 set holds too (it has no PageBottom.spr).
TEST(SynthInstall, OrganiserRecordsNamePicturesBothSetsHold) {
  const auto& d = synth::org_design::design();
  for (const auto& [va, p] : d.places) {
    SCOPED_TRACE(va);
    const std::size_t n = synth::art::org_sheet_size(p.file);
    EXPECT_NE(synth::art::ORG_SHEETS.at(p.file), "PageBottom.spr");
    for (const std::uint8_t i : {p.sprite, p.sprites[0], p.bg}) EXPECT_LT(i, n);
    if (p.count > 0) {
      EXPECT_LT(p.first1 + p.count - 1, static_cast<int>(n));
      EXPECT_LT(p.first2 + p.count - 1, static_cast<int>(n));
    }
  }
}
