#include "game/shell/names.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "formats/pack.hpp"
#include "sim/world/world_fx.hpp"
#include "support/scoped.hpp"
#include "synth/install.hpp"

namespace {

namespace names = game::shell::names;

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
    auto packed = game.read("Data/Names/Names.dat", formats::FileKind::table);
    auto bytes = formats::pack::unpack(*packed);
    return *formats::names::parse(*bytes);
  }
};

using sim::world::object::Class;

// A person of the class whose looks bytes (sex, group) sit at shift + 10 and
// shift + 11 of `size` bits, with its name indexes.
sim::world::object::Object looks(Class c, std::uint8_t shift, std::uint8_t sex, std::uint8_t ethnic,
                                 std::uint8_t first, std::uint8_t last, std::uint8_t nickname = 0,
                                 std::size_t size = 13) {
  auto o = world_fx::obj(c);
  auto& a = *o.data.actor();
  a.bits_24.v.assign(size, 0);
  if (size > std::size_t(shift) + 11) {
    a.bits_24.v[shift + 10] = sex;
    a.bits_24.v[shift + 11] = ethnic;
  }
  a.face = first;
  a.face_part = last;
  if (auto* member = o.data.part<formats::save::objects::person::HoodBase>()) member->nickname = nickname;
  return o;
}

sim::world::World world(std::uint8_t shift, std::vector<sim::world::object::Object> people) {
  auto w = world_fx::world_of(std::move(people));
  w.record_shift = shift;
  return w;
}

using Pair = std::pair<std::string_view, std::string_view>;

TEST(Names, LookupsOfAPersonsIndexes) {
  Media m;
  const formats::names::Names t = m.table();
  // Sex 2: list 0; ethnic 0x13: group 3; the looks one byte further on.
  EXPECT_EQ(names::first_last(t, world(1, {looks(Class::Civilian, 1, 2, 0x13, 2, 0)}), 0), Pair("First3_2", "Last3"));
  const auto w = world(0, {looks(Class::Civilian, 0, 1, 1, 1, 2), looks(Class::Hood, 0, 1, 1, 0, 0, 7),
                           looks(Class::Lieutenant, 0, 0, 0, 0, 0, 2)});
  EXPECT_EQ(names::first_last(t, w, 0), Pair("Second1b", "Last1z"));
  EXPECT_EQ(names::first_last(t, w, 2), Pair("First0_0", "Caf\xC3\xA9"));
  EXPECT_EQ(names::parts(t, w, 1), (names::Parts{"Second1a", "Andr\xC3\xA9", "Last1"}));
  ASSERT_TRUE(names::parts(t, w, 2));
  // A civilian has no nickname: a full name but no parts.
  EXPECT_FALSE(names::parts(t, w, 0));
}

// The boss a new game's player named: his indexes are 0 and the gang record
// holds his names, which win over the table's entries 0. With an index set
// (here the nickname's), or no first name in the record, the table names him.
TEST(Names, ABossNamedByThePlayer) {
  Media m;
  const formats::names::Names t = m.table();
  const auto boss = [](std::uint8_t nickname_index, const char* first) {
    auto o = looks(Class::Gang, 0, 0, 0, 0, 0, nickname_index);
    auto& g = *o.data.get_if<formats::save::objects::person::Gang>();
    const auto put = [](formats::save::objects::person::Name14& field, std::string_view text) {
      field.fill(0);
      std::copy(text.begin(), text.end(), field.begin());
    };
    put(g.first_name, first);
    put(g.nick_name, "Ace");
    put(g.second_name, "Caf\xE9");  // Latin-1, as records hold it
    return o;
  };
  const auto w = world(0, {boss(0, "Zed"), boss(7, "Zed"), boss(0, "")});
  EXPECT_EQ(names::parts(t, w, 0), (names::Parts{"Zed", "Ace", "Caf\xC3\xA9"}));
  EXPECT_EQ(names::first_last(t, w, 0), Pair("Zed", "Caf\xC3\xA9"));
  EXPECT_EQ(names::first_last(t, w, 1), Pair("First0_0", "Caf\xC3\xA9"));
  EXPECT_EQ(names::parts(t, w, 1), (names::Parts{"First0_0", "Andr\xC3\xA9", "Caf\xC3\xA9"}));
  EXPECT_EQ(names::first_last(t, w, 2), Pair("First0_0", "Caf\xC3\xA9"));
}

TEST(Names, NoPartialNamesAndNoReadPastTheBits) {
  Media m;
  const formats::names::Names t = m.table();
  struct Case {
    const char* name;
    sim::world::World w;
  };
  for (const Case& c : {
           Case{"a last name out of range", world(0, {looks(Class::Hood, 0, 0, 0, 0, 3)})},
           Case{"group 0 has no second list", world(0, {looks(Class::Hood, 0, 1, 0, 0, 0)})},
           Case{"bits too short", world(0, {looks(Class::Hood, 0, 1, 1, 0, 0, 0, 11)})},
           Case{"the shift moves past the end", world(2, {looks(Class::Hood, 2, 1, 1, 0, 0)})},
           Case{"no actor part", world(0, {world_fx::obj(Class::Car)})},
       }) {
    EXPECT_FALSE(names::first_last(t, c.w, 0)) << c.name;
    EXPECT_FALSE(names::parts(t, c.w, 0)) << c.name;
  }
  // A nickname out of range spoils the parts only.
  const auto w = world(0, {looks(Class::Hood, 0, 1, 1, 0, 0, 40)});
  EXPECT_TRUE(names::first_last(t, w, 0));
  EXPECT_FALSE(names::parts(t, w, 0));
  EXPECT_DEATH(names::first_last(t, w, 1), "object 1");
}

// The process-wide table: absent before init and after a failed one; the
// table of the folder read last, read once per folder; a table handed out
// stays valid. Each case runs in a fresh process.
int before_and_missing() {
  if (names::all() || names::get(0, 0, 1, false)) return 1;
  test_support::TempDir empty;
  names::init(formats::GameDir::from_root(empty.path()));
  if (names::all() || names::person(world(0, {looks(Class::Civilian, 0, 0, 2, 1, 0)}), 0)) return 2;
  Media good;
  names::init(good.game);
  return names::all() && *names::all() == good.table() ? 0 : 3;
}

int the_last_folders_table() {
  Media good;
  names::init(good.game);
  const formats::names::Names* t = names::all();
  if (!t || *t != good.table()) return 1;
  names::init(good.game);
  if (names::all() != t) return 2;  // not read again
  if (names::get(1, 3, 1, true) != "Second3b") return 3;
  if (names::get(2, 5, 2, false) != "Last5z") return 4;
  if (names::get(7, 99, 3, false) != "Andr\xC3\xA9") return 5;  // the group does not count for nicknames
  if (names::get(40, 0, 3, false) || names::get(0, 16, 1, false) || names::get(0, 0, 4, false)) return 6;
  if (names::person(world(0, {looks(Class::Civilian, 0, 0, 2, 1, 0)}), 0) != "First2_1 Last2") return 7;
  test_support::TempDir empty;
  names::init(formats::GameDir::from_root(empty.path()));
  if (names::all()) return 8;
  if (*t != good.table()) return 9;  // still readable
  {
    const names::ScopedTable none(std::nullopt);
    names::init(good.game);  // a folder read inside the scope
    if (!names::all()) return 10;
  }
  return names::all() ? 11 : 0;  // the empty folder's absence back
}

TEST(Names, TheTableOfTheFolderReadLast) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(before_and_missing()), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(std::exit(the_last_folders_table()), testing::ExitedWithCode(0), "");
}

}  // namespace
