/*
 * Checks how saved games are found, sorted into slots, shown as lines and described. scan_saves_in
 * makes one listing for each folder, pick_slots reduces these to one entry a slot, and save_line
 * turns an entry into a date and a name. save_description is separate: it opens one file and reads
 * the settings stored in it. The listing tests therefore get by with files holding a single
 * letter, while the descriptions need properly packed ones.
 */
#include "game/menu/saves.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/bytes.hpp"
#include "formats/chunks.hpp"
#include "formats/pack_write.hpp"
#include "formats/save/write.hpp"
#include "game/menu/save_fx.hpp"
#include "game/menu/menu_install.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
namespace mm = game::menu;

// The time is given in seconds since 1970. It goes through from_sys because the file clock may
// count from another start.
void touch(const test_support::TempDir& d, const std::string& rel, std::int64_t seconds) {
  auto p = d.write(rel, "x");
  fs::last_write_time(p, fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(seconds))));
}

// The order of the folders is the order of preference: the user's comes first and wins a slot that
// both have.
std::vector<mm::SaveEntry> pick(const test_support::TempDir& user, const test_support::TempDir& game) {
  const fs::path folders[] = {user.path(), game.path()};
  return mm::pick_slots(mm::scan_saves_in(folders));
}

TEST(SaveList, SlotsByNameInEitherFolder) {
  test_support::TempDir user, game;
  // 20 days after 1 January 1970 is the 21st, the date expected in the line below. The slot is the
  // number after the last dot, so the space and digits in the name do not matter.
  touch(user, "Week 25.011", 86400 * 20);
  touch(user, "b.03", 0);
  touch(game, "a.03", 0);   // the user folder wins
  touch(user, "z.04", 0);
  touch(user, "A.04", 0);   // sorts first in lower case
  touch(game, "TEN.010", 0);
  // None of these is a slot: 13 is past the last one, 12, 0 is below the first, and .1 lacks the
  // leading zero.
  touch(game, "x.013", 0), touch(game, "x.00", 0), touch(game, "x.1", 0);
  touch(game, "old.012", -5);  // before 1970
  // A folder named like a save is passed over. That leaves five entries, for slots 3, 4, 10, 11
  // and 12.
  fs::create_directories(game / "dir.05");
  auto e = pick(user, game);
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].stem, "b");
  EXPECT_EQ(e[0].slot, 3u);
  EXPECT_EQ(e[1].stem, "A");
  EXPECT_EQ(e[1].slot, 4u);
  EXPECT_EQ(e[2].stem, "TEN");
  EXPECT_EQ(e[2].slot, 10u);
  EXPECT_EQ(e[3].stem, "Week 25");
  EXPECT_EQ(e[3].slot, 11u);
  EXPECT_EQ(mm::save_line(e[3]), "[21/01/1970] - Week 25");
  EXPECT_EQ(e[4].slot, 12u);
  // A time before 1970 is held at 0, so the line shows the first day of 1970.
  EXPECT_EQ(e[4].time, 0u);
  EXPECT_EQ(mm::save_line(e[4]), "[01/01/1970] - old");
  // 1709596800 seconds are exactly 19787 days, which is 5 March 2024; the day is written before
  // the month.
  EXPECT_EQ(mm::save_line({"s", "p", 1709596800, 1}), "[05/03/2024] - s");
}

TEST(SaveList, OneListingWhenBothFoldersAreTheSame) {
  test_support::TempDir d;
  touch(d, "x.01", 0);
  // The second path is the first one spelled differently, and is listed once. The folder that does
  // not exist still gets a listing, an empty one, so two come back for three paths.
  const fs::path folders[] = {d.path(), d.path() / "." , "/no/such/folder"};
  auto l = mm::scan_saves_in(folders);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].size(), 1u);
  EXPECT_TRUE(l[1].empty());
}

TEST(SaveList, Descriptions) {
  const menu_fx::Texts texts;
  test_support::TempDir d;
  struct Case {
    std::uint32_t w, h;
    std::uint8_t objective, b20, b21;
    const char* text;
  };
  // The amounts 120, 250000 and 30 are written by save_of into every file, and the objective picks
  // which one is shown. A 40x32 city gets no size line. Setting bytes out of range do not fail: 7
  // reads as Strong and 9 as Random. Objective 4 is unknown and leaves the first line empty.
  const Case cases[] = {
      {40, 32, 0, 0, 0, "Normal game\nEconomy: Weak\nOpponents: Passive"},
      {80, 64, 1, 1, 2, "Short game: hold 120 blocks\nEconomy: Normal\nOpponents: Aggressive\nCity Size=Huge (80x64 blocks)"},
      {50, 40, 2, 7, 9, "Short game: make $250,000\nEconomy: Strong\nOpponents: Random\nCity Size=50x40 blocks"},
      {40, 32, 3, 0, 1, "Short game: power 30\nEconomy: Weak\nOpponents: Normal"},
      {40, 32, 4, 0, 1, "\nEconomy: Weak\nOpponents: Normal"},
  };
  for (const Case& c : cases) {
    auto p = d.write("s.01", menu_fx::save_of(c.w, c.h, c.objective, c.b20, c.b21));
    auto desc = mm::save_description(p);
    ASSERT_TRUE(desc) << desc.error();
    EXPECT_EQ(desc->value_or("(none)"), c.text);
  }
  // Damaged files give the reader's error; a container without settings
  // gives nothing.
  auto bad = mm::save_description(d.write("bad.02", "not a saved game"));
  EXPECT_FALSE(bad);
  EXPECT_FALSE(mm::save_description(d / "missing.03"));
  // The container holds only a chunk 2, without the chunk 25 that save_of puts the settings in.
  auto none = formats::pack_write::pack(formats::save::write::container({{2, 0, std::vector<std::uint8_t>(20, 1)}}));
  auto plain = mm::save_description(d.write("plain.04", *none));
  ASSERT_TRUE(plain);
  EXPECT_FALSE(*plain);
  // A chunk cut short inside the unpacked data: the text gives the file's size.
  auto whole = formats::save::write::container({{2, 0, std::vector<std::uint8_t>(400, 1)}});
  // The cut is made before packing, so the file unpacks without trouble and only the reading of
  // the chunk runs out of bytes.
  whole.resize(whole.size() - 100);
  const fs::path cut_file = d.write("cut.05", *formats::pack_write::pack(whole));
  auto cut = mm::save_description(cut_file);
  ASSERT_FALSE(cut);
  EXPECT_NE(cut.error().find("cut short: the file's " + std::to_string(fs::file_size(cut_file)) + " bytes"),
            std::string::npos)
      << cut.error();
  // The size named is that of the packed file on disk, and no count of needed bytes is given
  // beside it.
  EXPECT_EQ(cut.error().find("need "), std::string::npos) << cut.error();
}

}  // namespace
