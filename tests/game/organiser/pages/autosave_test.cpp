// The automatic save at the end of a turn.
#include <gtest/gtest.h>

#include "formats/game_dir.hpp"
#include "game/organiser/pages/autosave.hpp"
#include "game/shell/mods_glue/glue.hpp"
#include "saves_fx.hpp"
#include "support/layer_double.hpp"

namespace {

namespace fs = std::filesystem;
namespace pg = game::organiser::pages;
using game::session::Session;
using Names = std::vector<std::string>;

TEST(Autosave, SlotByWeekCounter) {
  for (auto [week, slot] : {std::pair{0u, 11u}, {1u, 12u}, {4u, 11u}, {5u, 12u}, {0xFFFFFFFFu, 12u}})
    EXPECT_EQ(pg::autosave_slot(week), slot) << week;
}

namespace glue = game::shell::mods_glue;

// A mod layer whose backup mod asks one generation before each save.
struct OneBackup final : test_support::QuietLayer {
  std::vector<glue::Asked> before_save() override { return {glue::Asked{"savebackup", glue::BackupRequest{1}}}; }
};

struct Autosaving : saves_fx::Saves {
  game::session::save_out::Fs& posix = game::session::save_out::posix();
  pg::Autosaved end_week(Session& s, std::uint32_t week) {
    s.world.week = week;
    return pg::autosave(s, folders, posix);
  }
};

TEST_F(Autosaving, TwoSlotsTakeTurns) {
  Session s = running();
  for (std::uint32_t week : {4u, 5u, 6u}) {
    auto saved = end_week(s, week);
    ASSERT_TRUE(saved) << saved.error();
    ASSERT_TRUE(*saved);
  }
  EXPECT_EQ(names(folders.user), (Names{"Week 6.012", "Week 7.011"}));
  auto back = Session::load(game, (folders.user / "Week 7.011").string());
  ASSERT_TRUE(back) << back.error();

  // The same week again writes the file again in place.
  auto again = end_week(s, 6);
  ASSERT_TRUE(again && *again);
  EXPECT_EQ(**again, folders.user / "Week 7.011");
  EXPECT_EQ(names(folders.user), (Names{"Week 6.012", "Week 7.011"}));
}

// With backups asked: the file a slot held before is kept as a backup
// generation; the same week's file is replaced without one.
TEST_F(Autosaving, TheSlotsOlderFileIsBackedUpTheSameWeeksIsNot) {
  OneBackup layer;
  glue::Glue mods{&layer};
  Session s = running();
  s.mods = &mods;
  for (std::uint32_t week : {4u, 5u, 6u}) ASSERT_TRUE(end_week(s, week));
  EXPECT_EQ(names(folders.user), (Names{"Week 5.011.bak1", "Week 6.012", "Week 7.011"}));
  ASSERT_TRUE(end_week(s, 6));
  EXPECT_EQ(names(folders.user), (Names{"Week 5.011.bak1", "Week 6.012", "Week 7.011"}));
}

// A mod layer whose backup mod asks two generations.
struct TwoBackups final : test_support::QuietLayer {
  std::vector<glue::Asked> before_save() override { return {glue::Asked{"savebackup", glue::BackupRequest{2}}}; }
};

// The automatic save takes a new name every week: its backups are kept to
// the generations asked across those names, the newest weeks first, while
// the backups of other saves stay.
TEST_F(Autosaving, BackupsAreKeptAcrossTheWeeksNames) {
  TwoBackups layer;
  glue::Glue mods{&layer};
  Session s = running();
  s.mods = &mods;
  cwd.write("Saved Games/Week 3.011.bak2", "older");
  cwd.write("Saved Games/hand.011.bak1", "the player's");
  for (std::uint32_t week = 4; week <= 9; ++week) ASSERT_TRUE(end_week(s, week)) << week;
  EXPECT_EQ(names(folders.user),
            (Names{"Week 10.012", "Week 7.011.bak1", "Week 8.012.bak1", "Week 9.011", "hand.011.bak1"}));
}

TEST_F(Autosaving, OnlyTheFirstOwnFileOfTheSlotGoes) {
  Session s = running();
  cwd.write("Saved Games/Week 1.011", "a");
  cwd.write("Saved Games/hand.011", "b");
  cwd.write("Saved Games/x.OPT.013", "c");
  ASSERT_TRUE(end_week(s, 2));
  EXPECT_EQ(names(folders.user), (Names{"Week 3.011", "hand.011", "x.OPT.013"}));
  // A first file that is not the organiser's own stays too.
  cwd.write("Saved Games/A.b.012", "d");
  ASSERT_TRUE(end_week(s, 3));
  EXPECT_EQ(names(folders.user), (Names{"A.b.012", "Week 3.011", "Week 4.012", "hand.011", "x.OPT.013"}));
}

TEST_F(Autosaving, TutorialSavesNothing) {
  Session s = running();
  s.world.tutorial = 1;
  auto saved = end_week(s, 2);
  ASSERT_TRUE(saved);
  EXPECT_FALSE(*saved);
  EXPECT_FALSE(fs::exists(folders.user));
}

TEST_F(Autosaving, FailuresKeepThePreviousSave) {
  Session s = running();
  const fs::path old = cwd.write("Saved Games/Week 3.011", "previous");
  saves_fx::NoWrite no_write;
  s.world.week = 4;
  auto failed = pg::autosave(s, folders, no_write);
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().find("Week 5.011"), std::string::npos) << failed.error();
  EXPECT_EQ(names(folders.user), Names{"Week 3.011"});
  EXPECT_EQ(formats::read_file(old, formats::FileKind::save)->size(), 8u);

  cwd.write("Blocked", "x");
  const fs::path blocked = cwd / "Blocked" / "Saved Games";
  auto no_folder = pg::autosave(s, {blocked, std::nullopt}, posix);
  ASSERT_FALSE(no_folder);
  EXPECT_TRUE(no_folder.error().starts_with(blocked.string() + ": ")) << no_folder.error();
}

TEST_F(Autosaving, TheGamesOwnFolderKeepsEveryFile) {
  Session s = running();
  cwd.write("Saved Games/Week 3.011", "previous");
  s.world.week = 4;
  ASSERT_TRUE(pg::autosave(s, {folders.user, folders.user}, posix));
  EXPECT_EQ(names(folders.user), (Names{"Week 3.011", "Week 5.011"}));
}

}  // namespace
