#include "game/menu/hof.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/bytes.hpp"
#include "sim/world/world_fx.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using game::menu::hof::Entry;
using game::menu::hof::Table;
using sim::world::object::Class;

std::vector<std::uint8_t> file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

Entry entry(std::uint32_t score, std::uint32_t key, const char* first = "") {
  Entry e;
  e.set_u32(0, score);
  e.set_u32(96, key);
  for (std::size_t i = 0; first[i]; ++i) e.bytes[20 + i] = static_cast<std::uint8_t>(first[i]);
  return e;
}

// Eleven entries scoring 100, 90, ..., 0 with keys 1 to 11.
Table ladder() {
  Table t;
  for (std::uint32_t i = 0; i < 11; ++i) t.entries.push_back(entry(100 - 10 * i, i + 1));
  return t;
}

std::vector<std::uint32_t> keys(const Table& t) {
  std::vector<std::uint32_t> k;
  for (const auto& e : t.entries) k.push_back(e.key());
  return k;
}

// A player's folder and an installation, both empty.
struct Folders {
  test_support::TempDir user;
  test_support::TempDir game;
  test_support::ScopedCwd cwd{user.path()};
  formats::GameDir dir = formats::GameDir::from_root(game.path());
  void user_file(std::size_t n, std::uint8_t fill = 7) const {
    user.write("Saved Games/Hall Of Fame.dat", std::vector<std::uint8_t>(n, fill));
  }
  void game_file(std::size_t n, std::uint8_t fill = 9) const {
    game.write("Data/Hall Of Fame.dat", std::vector<std::uint8_t>(n, fill));
  }
};

TEST(HallOfFame, TablesOfFullLength) {
  std::vector<std::uint8_t> b(2000);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i);
  auto t = Table::parse(b);
  ASSERT_TRUE(t);
  ASSERT_EQ(t->entries.size(), 11u);
  EXPECT_EQ(t->bytes(), std::vector<std::uint8_t>(b.begin(), b.begin() + 1144));
  EXPECT_TRUE(Table::parse(std::span(b).first(1144)));
  EXPECT_FALSE(Table::parse(std::span(b).first(1143)));

  Folders f;
  f.user_file(1143);
  f.game_file(1144);
  EXPECT_EQ(Table::load(f.dir).entries[0].bytes[0], 9);  // the short user file is passed over
  f.user_file(1144);
  EXPECT_EQ(Table::load(f.dir).entries[0].bytes[0], 7);
}

TEST(HallOfFame, DefaultsFromTheTextTable) {
  Folders f;
  EXPECT_EQ(Table::defaults(f.dir).bytes(), std::vector<std::uint8_t>(1144, 0));  // no text: zero entries
  f.game.write("Data/DefaultHST.txt",
               "3\nAlphonsine-Barbara\nBee\nNick\n10 20 30 40 50 1 9 63 3 7 1 7\n"
               "B\nC\nD\n5\nE\nF\nG\n");
  const Table t = Table::defaults(f.dir);
  ASSERT_EQ(t.entries.size(), 11u);
  const Entry& a = t.entries[0];
  EXPECT_EQ(a.first(), "Alphonsine-Ba");  // 13 characters
  EXPECT_EQ(a.bytes[33], 0);
  EXPECT_EQ(a.score(), 10u);
  EXPECT_EQ(a.u32_at(16), 50u);
  EXPECT_EQ(a.bytes[64], 0x81);
  EXPECT_EQ(a.bytes[65], 9);
  EXPECT_EQ(a.face().code, 63u | 3u << 6 | 7u << 8 | 1u << 11 | 7u << 12);
  EXPECT_EQ(a.face().kind, 30u);
  EXPECT_EQ(a.face().extra, 0u);
  EXPECT_TRUE(a.is_default());
  // Entry 2 reads "5" as its first name, then misses its numbers: zero.
  EXPECT_EQ(t.entries[1].first(), "B");
  EXPECT_EQ(t.entries[1].score(), 5u);
  EXPECT_EQ(t.entries[1].face().extra, 1u);
  EXPECT_EQ(t.entries[2].first(), "E");
  EXPECT_EQ(t.entries[2].score(), 0u);
  for (std::size_t i = 3; i < 11; ++i) EXPECT_EQ(t.entries[i].bytes, Entry{}.bytes) << i;

  f.game.write("Data/DefaultHST.txt", "20\nA\nB\nC\n1\nD\nE\n");  // the second entry's third text is missing
  const Table u = Table::defaults(f.dir);
  EXPECT_EQ(u.entries[0].first(), "A");
  EXPECT_EQ(u.entries[0].score(), 1u);  // its other numbers read as 0 after the texts
  EXPECT_EQ(u.entries[1].bytes, Entry{}.bytes);

  // The text is read a byte a character: its bytes are stored as they are.
  f.game.write("Data/DefaultHST.txt", "20\nZo\xE9\nB\nC\n");
  EXPECT_EQ(Table::defaults(f.dir).entries[0].bytes[22], 0xE9);
}

TEST(HallOfFame, InsertionRanks) {
  {  // an equal score goes above
    Table t = ladder();
    EXPECT_EQ(game::menu::hof::insert(t, entry(80, 50)), 2u);
    EXPECT_EQ(keys(t), (std::vector<std::uint32_t>{1, 2, 50, 3, 4, 5, 6, 7, 8, 9, 10}));
  }
  {  // a gang's own entry moves down to a lower score that still beats another gang
    Table t = ladder();
    EXPECT_EQ(game::menu::hof::insert(t, entry(45, 2)), 5u);
    EXPECT_EQ(keys(t), (std::vector<std::uint32_t>{1, 3, 4, 5, 6, 2, 7, 8, 9, 10, 11}));
  }
  {  // below every other gang: the old entry stays
    Table t = ladder();
    for (auto& e : t.entries) e.set_u32(0, e.score() + 10);
    const Table before = t;
    EXPECT_FALSE(game::menu::hof::insert(t, entry(5, 3)));
    EXPECT_EQ(t.bytes(), before.bytes());
  }
  {  // the old entry in the last place drops out with the shift
    Table t = ladder();
    EXPECT_EQ(game::menu::hof::insert(t, entry(55, 11)), 5u);
    EXPECT_EQ(keys(t), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 11, 6, 7, 8, 9, 10}));
  }
  {  // the displaced record keeps its unwritten bytes and its huge-city size
    Table t = ladder();
    t.entries[3].bytes[94] = 80, t.entries[3].bytes[95] = 64, t.entries[3].bytes[85] = 0xAB;
    std::copy_n("Longername", 10, t.entries[3].bytes.begin() + 20);
    Entry n = entry(75, 60, "Al");
    ASSERT_EQ(game::menu::hof::insert(t, n), 3u);
    const Entry& e = t.entries[3];
    EXPECT_EQ(e.city_name(), "Huge");
    EXPECT_EQ(e.bytes[85], 0xAB);
    EXPECT_EQ(e.first(), "Al");
    EXPECT_EQ(e.bytes[23], 'g');  // behind the terminator: the old name's bytes
    EXPECT_EQ(e.key(), 60u);
  }
}

TEST(HallOfFame, CityNames) {
  Entry e;
  e.bytes[94] = 80, e.bytes[95] = 64;
  EXPECT_EQ(e.city_name(), "Huge");
  e.bytes[94] = 60, e.bytes[95] = 48;
  EXPECT_EQ(e.city_name(), "60x48");
  e.bytes[94] = 80, e.bytes[95] = 0;
  EXPECT_FALSE(e.city_name());
}

TEST(HallOfFame, PutName) {
  std::array<std::uint8_t, 6> field;
  field.fill('x');
  const std::uint8_t src[] = {'a', 'b', 0, 'c'};
  game::menu::hof::put_name(field, src);
  EXPECT_EQ(field, (std::array<std::uint8_t, 6>{'a', 'b', 0, 'x', 'x', 'x'}));
  const std::uint8_t full[] = {'1', '2', '3', '4', '5', '6', '7'};
  game::menu::hof::put_name(field, full);
  EXPECT_EQ(field, (std::array<std::uint8_t, 6>{'1', '2', '3', '4', '5', '6'}));
}

// ---- the weekly recording ----

using Recording = Folders;

// Whether a gang of that first name has an entry.
bool entered(const Table& t, std::string_view first) {
  return std::any_of(t.entries.begin(), t.entries.end(), [&](const Entry& e) { return e.first() == first; });
}

// Four gangs, slots 0 and 2 human, gang g holding g + 1 blocks.
sim::world::World four_gangs() {
  std::vector<sim::world::object::Object> objs;
  for (std::uint32_t g = 0; g < 4; ++g) {
    auto o = world_fx::obj(Class::Gang, 500 + g);
    auto* gang = o.data.get<Class::Gang>();
    gang->first_name = {'G', static_cast<std::uint8_t>('0' + g)};
    gang->record_blocks = 100;
    gang->record_size = 5;
    gang->record_net_worth = 1000;
    gang->legal_income = 1;
    gang->illegal_income = 2;
    gang->record_income = 3;
    gang->start_clock = 900 + g;
    o.data.actor()->bits_24.v.assign(12, 0);
    o.data.actor()->bits_24.v[10] = 1;
    objs.push_back(std::move(o));
  }
  auto w = world_fx::world_of(std::move(objs));
  for (std::uint32_t g = 0; g < 4; ++g) {
    w.gang_slots.emplace_back();
    w.gang_slots.back().gang = g;
  }
  w.computer_gangs = {0, 1, 0, 1, 0, 0, 0, 0};
  w.player_gang = 2;
  std::vector<formats::save::city::Block> blocks(10);
  for (std::size_t b = 0; b < 10; ++b)
    for (std::size_t g = 0; g < 4; ++g) blocks[b].presence[g] = b <= g ? 1 : 0;
  w.game.city.blocks = formats::save::city::Blocks::from(std::move(blocks));
  w.game.city.width = 40, w.game.city.height = 32;
  return w;
}

TEST(HallOfFame, FirstWeekSavesTheDefaultsAndSkipsTheFirstHumanGang) {
  Recording r;
  auto w = four_gangs();
  // This week's figures with the gang's recorded values.
  const auto f = game::menu::hof::figures_of(w, 2, 0);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->blocks, 3u);
  EXPECT_EQ(f->in.blocks, 103);
  EXPECT_EQ(f->in.size, static_cast<std::int32_t>(f->people) + 5);
  EXPECT_EQ(f->in.net_worth, static_cast<std::int32_t>(f->worth) + 1000);
  EXPECT_EQ(f->in.income, 6);
  EXPECT_TRUE(f->in.no_objective);
  EXPECT_FALSE(game::menu::hof::figures_of(w, 4, 0));  // no such slot

  EXPECT_EQ(game::menu::hof::record_week(r.dir, w, 0, nullptr), 0u);  // slot 0 skipped; the player's slot 2 enters
  auto t = Table::parse(file(r.user / "Saved Games/Hall Of Fame.dat"));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->entries[0].first(), "G2");
  EXPECT_EQ(t->entries[0].score(), static_cast<std::uint32_t>(sim::week::game_end::hof_score(f->in)));
  EXPECT_GT(t->entries[0].score(), 0u);
  EXPECT_EQ(t->entries[0].blocks(), 3u);  // without the record value
  EXPECT_EQ(t->entries[0].people(), f->people);
  EXPECT_EQ(t->entries[0].worth(), f->worth);
  EXPECT_EQ(t->entries[0].bytes[64], 0x81);
  EXPECT_EQ(t->entries[0].u32_at(80), 502u);
  EXPECT_EQ(t->entries[0].key(), 902u);
  EXPECT_FALSE(entered(*t, "G0"));

  EXPECT_EQ(game::menu::hof::record_week(r.dir, w, 0, nullptr), 0u);  // both human gangs this time
  t = Table::parse(file(r.user / "Saved Games/Hall Of Fame.dat"));
  ASSERT_TRUE(t);
  EXPECT_TRUE(entered(*t, "G0"));
  EXPECT_TRUE(entered(*t, "G2"));
  EXPECT_FALSE(entered(*t, "G1"));  // computer gangs never
}

TEST(HallOfFame, TheEndingBonusIsThePlayersAlone) {
  Recording r;
  r.game_file(1144, 0);
  auto w = four_gangs();
  EXPECT_EQ(game::menu::hof::record_week(r.dir, w, 2, nullptr), 0u);
  EXPECT_EQ(game::menu::hof::figures_of(w, 0, 2)->in.bonus, 0);  // slot 0
  EXPECT_EQ(game::menu::hof::figures_of(w, 2, 2)->in.bonus, 20);
  EXPECT_EQ(game::menu::hof::figures_of(w, 2, 2)->in.ending_code, 2);
  game::menu::hof::record_week(r.dir, w, 9, nullptr);
  EXPECT_EQ(game::menu::hof::figures_of(w, 2, 9)->in.bonus, 0);
  EXPECT_EQ(game::menu::hof::ending_bonus(3), 10);
  EXPECT_EQ(game::menu::hof::ending_bonus(4), 1);
  EXPECT_EQ(game::menu::hof::ending_bonus(16), 20);
  EXPECT_EQ(game::menu::hof::ending_bonus(0), 0);
  // A table of 2000 bytes is written back as 1144.
  r.user_file(2000, 0);
  game::menu::hof::record_week(r.dir, w, 0, nullptr);
  EXPECT_EQ(file(r.user / "Saved Games/Hall Of Fame.dat").size(), 1144u);
}

TEST(HallOfFame, ShortFilesAreNeverOverwritten) {
  Recording r;
  auto w = four_gangs();
  r.user_file(1143);
  EXPECT_FALSE(game::menu::hof::record_week(r.dir, w, 0, nullptr));
  EXPECT_EQ(file(r.user / "Saved Games/Hall Of Fame.dat").size(), 1143u);
  fs::remove(r.user / "Saved Games/Hall Of Fame.dat");
  r.game_file(1000);
  EXPECT_FALSE(game::menu::hof::record_week(r.dir, w, 0, nullptr));
  EXPECT_FALSE(fs::exists(r.user / "Saved Games/Hall Of Fame.dat"));
}

// A pipe or a folder where the player's file belongs is never waited on:
// the menu shows the game's table, and a week end records nothing, saying
// why, and leaves it as it is.
TEST(HallOfFame, AFileThatIsNoRegularFileIsNotRead) {
  Recording r;
  auto w = four_gangs();
  const fs::path user = r.user / "Saved Games/Hall Of Fame.dat";
  fs::create_directories(user.parent_path());
  ASSERT_EQ(::mkfifo(user.c_str(), 0600), 0);
  r.game_file(1144);
  EXPECT_EQ(Table::load(r.dir).entries[0].bytes[0], 9);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(game::menu::hof::record_week(r.dir, w, 0, nullptr));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Hall of Fame: Saved Games/Hall Of Fame.dat: not a regular file (a pipe)\n");
  EXPECT_EQ(fs::status(user).type(), fs::file_type::fifo);
}

TEST(HallOfFame, AFailedSaveIsReported) {
  Recording r;
  auto w = four_gangs();
  fs::create_directories(r.user / "Saved Games/.Hall Of Fame.dat.tolvane-part/in-the-way");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(game::menu::hof::record_week(r.dir, w, 0, nullptr));
  const std::string err = testing::internal::GetCapturedStderr();
  // The folder is in the part file's place, and the message names it.
  EXPECT_EQ(err, "Hall of Fame: Saved Games/.Hall Of Fame.dat.tolvane-part: Is a directory\n");
  EXPECT_FALSE(fs::exists(r.user / "Saved Games/Hall Of Fame.dat"));
}

TEST(HallOfFame, WeekEndIsOffUntilRecordingIsOn) {
  const game::menu::hof::ScopedRecording off(std::nullopt);
  auto w = four_gangs();
  EXPECT_FALSE(game::menu::hof::week_end(w, 0, nullptr));
  Folders f;
  game::menu::hof::enable_recording(f.dir);
  EXPECT_EQ(game::menu::hof::recording(), f.game.path());
}

}  // namespace
