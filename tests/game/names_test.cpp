#include "game/names.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "formats/pack.hpp"
#include "support/scoped.hpp"
#include "synth/install.hpp"

namespace {

namespace names = game::names;

// A folder that holds the synthetic media, the names file among them.
struct Media {
  test_support::TempDir dir;
  formats::GameDir game = formats::GameDir::from_root(dir.path());
  Media() {
    synth::Install in;
    in.root = dir.path();
    synth::write_media(in);
    EXPECT_TRUE(in.ok()) << in.error;
  }
  formats::names::Names table() const {
    auto packed = game.read("Data/Names/Names.dat");
    auto bytes = formats::pack::unpack(*packed);
    return *formats::names::parse(*bytes);
  }
};

// A record whose looks bytes sit at shift + 10 and shift + 11.
std::vector<std::uint8_t> record(std::uint8_t shift, std::uint8_t sex, std::uint8_t ethnic) {
  std::vector<std::uint8_t> r(std::size_t(shift) + 13, 0);
  r[shift + 10] = sex;
  r[shift + 11] = ethnic;
  return r;
}

using Pair = std::pair<std::string_view, std::string_view>;

TEST(Names, LookupsOfAPersonsIndexes) {
  Media m;
  const formats::names::Names t = m.table();
  auto hi = record(1, 2, 0x13);  // sex 2: list 0; ethnic 0x13: group 3
  EXPECT_EQ(names::first_last(t, {hi, 1, 2, 0, {}}), Pair("First3_2", "Last3"));
  auto woman = record(0, 1, 1);
  EXPECT_EQ(names::first_last(t, {woman, 0, 1, 2, {}}), Pair("Second1b", "Last1z"));
  auto cafe = record(0, 0, 0);
  EXPECT_EQ(names::first_last(t, {cafe, 0, 0, 0, {}}), Pair("First0_0", "Caf\xC3\xA9"));
  auto p = names::parts(t, {woman, 0, 0, 0, 7});
  ASSERT_TRUE(p);
  EXPECT_EQ(p->first, "Second1a");
  EXPECT_EQ(p->nickname, "Andr\xC3\xA9");
  EXPECT_EQ(p->last, "Last1");
  // A civilian has no nickname index: a full name but no parts.
  EXPECT_TRUE(names::first_last(t, {woman, 0, 0, 0, {}}));
  EXPECT_FALSE(names::parts(t, {woman, 0, 0, 0, {}}));
  // No partial names, and no read past a short record.
  EXPECT_FALSE(names::first_last(t, {cafe, 0, 0, 3, {}}));
  EXPECT_FALSE(names::first_last(t, {record(0, 1, 0), 0, 0, 0, {}}));  // group 0 has no second list
  EXPECT_FALSE(names::parts(t, {woman, 0, 0, 0, 40}));
  auto shorter = std::vector<std::uint8_t>(woman.begin(), woman.begin() + 11);
  EXPECT_FALSE(names::first_last(t, {shorter, 0, 0, 0, {}}));
  EXPECT_FALSE(names::first_last(t, {woman, 2, 0, 0, {}}));  // the shift moves past the end
}

// The process-wide table: absent before init and for a failed init, which
// is not tried again; a second init keeps the first table. Each case runs
// in a fresh process.
int before_and_missing() {
  if (names::all() || names::get(0, 0, 1, false)) return 1;
  test_support::TempDir empty;
  names::init(formats::GameDir::from_root(empty.path()));
  if (names::all() || names::person({})) return 2;
  Media good;
  names::init(good.game);
  return names::all() ? 3 : 0;
}

int first_table_stays() {
  Media good;
  names::init(good.game);
  const formats::names::Names* t = names::all();
  if (!t || *t != good.table()) return 1;
  test_support::TempDir empty;
  names::init(formats::GameDir::from_root(empty.path()));
  if (names::all() != t) return 2;
  if (names::get(1, 3, 1, true) != "Second3b") return 3;
  if (names::get(2, 5, 2, false) != "Last5z") return 4;
  if (names::get(7, 99, 3, false) != "Andr\xC3\xA9") return 5;  // the group does not count for nicknames
  if (names::get(40, 0, 3, false) || names::get(0, 16, 1, false) || names::get(0, 0, 4, false)) return 6;
  auto rec = record(0, 0, 2);
  if (names::person({rec, 0, 1, 0, {}}) != "First2_1 Last2") return 7;
  return 0;
}

TEST(Names, TheTableIsReadOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(before_and_missing()), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(std::exit(first_table_stays()), testing::ExitedWithCode(0), "");
}

}  // namespace
