#include <gtest/gtest.h>

#include "formats/game_dir.hpp"
#include "support/scoped.hpp"
#include "synth/install.hpp"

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

}  // namespace
