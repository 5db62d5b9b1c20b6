/*
 * Checks how lists of order targets become clipboard rows: the text, key, ink and mark of a single
 * row, the arrangement of raw lists into modes, tabs and sub-lists, and the filters that drop rows
 * on the way. RowFx supplies a small city in which named() gives a person looks that point into a
 * private names table, and the constructor lays out a known building with a part tile and a second
 * one that is not known. The arranging tests pass a Raw through build_with or build and read the
 * result as modes[mode][tab][sub-list][row]. The tile lookups at the end rest on the same two
 * buildings, above all on a part tile answering through its main tile.
 */
#include "game/organiser/base/orders/clipboard_rows.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <variant>

#include "game/organiser/base/orders/clipboard.hpp"
#include "game/organiser/orders/targets_fx.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "formats/names.hpp"
#include "game/shell/names.hpp"
#include "game/session/session.hpp"
#include "sim/world/grid.hpp"

namespace game::organiser::orders {
namespace {

using sim::orders::order_issue::Block;
using sim::orders::order_issue::Building;
using sim::orders::order_issue::Person;
using sim::world::object::Class;
namespace city = formats::save::city;

// This goes in front of the shown text but not into the key, so a known person still sorts and
// matches by surname.
const std::string PREFIX = "\xC2\x8D";  // U+008D

TEST(ClipRows, ExtensionSubListsBelongToTheGangColumns) {
  struct Case {
    std::uint8_t m;
    std::size_t t, sub;
    std::optional<std::pair<std::uint8_t, std::uint8_t>> fan;
  };
  // The pair holds the column and a number from 4 to 7. In mode 0, tab 3, the extension sub-lists
  // run from 7 to 10: 7 gives column 2 with number 4, 10 gives column 5 with number 7, and the
  // neighbours 6 and 11 give nothing.
  const Case cases[] = {
      {0, 3, 7, std::pair<std::uint8_t, std::uint8_t>{2, 4}},  {0, 3, 10, std::pair<std::uint8_t, std::uint8_t>{5, 7}},
      {0, 3, 6, std::nullopt},                                 {0, 3, 11, std::nullopt},
      {3, 2, 8, std::pair<std::uint8_t, std::uint8_t>{3, 5}},  {1, 3, 6, std::pair<std::uint8_t, std::uint8_t>{1, 4}},
      {1, 0, 11, std::pair<std::uint8_t, std::uint8_t>{4, 7}}, {1, 0, 7, std::nullopt},
      {1, 7, 8, std::nullopt},                                 {0, 2, 1, std::nullopt},
      {2, 0, 1, std::nullopt},                                 {2, 1, 0, std::nullopt},
      {4, 0, 7, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(fan_sub(c.m, c.t, c.sub), c.fan) << int(c.m) << " " << c.t << " " << c.sub;

  struct Cell {
    std::uint8_t m;
    std::size_t t, column;
    std::pair<bool, std::size_t> sub;
  };
  // The way back: the bool tells whether the cell has an extension sub-list. Mode 0, tab 3, column
  // 2 gives 7, while column 1, just left of the first one, gives false. A number comes back with
  // false too, but it is not a sub-list to open. Tab 9 and mode 5 do not exist and must still be
  // answered.
  const Cell cells[] = {
      {1, 3, 1, {true, 6}},  {1, 3, 5, {false, 10}}, {1, 3, 4, {true, 9}},   {1, 0, 0, {false, 12}},
      {0, 3, 2, {true, 7}},  {0, 3, 1, {false, 11}}, {3, 2, 5, {true, 10}},  {0, 0, 2, {false, 11}},
      {2, 1, 1, {false, 5}}, {1, 9, 1, {false, 9}},  {5, 4, 1, {false, 4}},
  };
  for (const Cell& c : cells)
    EXPECT_EQ(fan_sub_of_cell(c.m, c.t, c.column), c.sub) << int(c.m) << " " << c.t << " " << c.column;
  // Each extension sub-list and its gang column find each other.
  for (std::uint8_t m = 0; m < 4; ++m)
    for (std::size_t t = 0; t < TAB_COUNTS[m]; ++t)
      for (std::size_t sub = 0; sub < subs_of(m, t, true).size(); ++sub)
        if (const auto f = fan_sub(m, t, sub)) {
          // The round trip ties the two functions together, so a change to the layout in one of
          // them fails here even where the tables above have no entry.
          EXPECT_EQ(fan_sub_of_cell(m, t, f->first), (std::pair{true, sub}));
        }
}

// Both "ab" and "abc" start with the typed "ab", so the first match is row 0. The plain search
// walks back no further than row 1, and the fixed one goes on to row 0.
TEST(ClipRows, FindTypedNamesBothWalks) {
  const std::vector<std::string> keys = {"ab", "abc", "b"};
  EXPECT_EQ(find_typed(keys, "ab"), (std::pair<bool, std::size_t>{true, 1}));
  EXPECT_EQ(find_typed_fixed(keys, "ab"), (std::pair<bool, std::size_t>{true, 0}));
  EXPECT_EQ(find_typed(keys, ""), (std::pair<bool, std::size_t>{true, 1}));
  EXPECT_EQ(find_typed_fixed(keys, ""), (std::pair<bool, std::size_t>{true, 0}));
  // Typed bytes past a key's end match only as zeros.
  const std::vector<std::string> one = {"a"};
  // The explicit length keeps the zero byte in the string; built from the literal alone it would
  // end before that byte and test nothing new.
  EXPECT_TRUE(find_typed(one, std::string("a\0", 2)).first);
  EXPECT_FALSE(find_typed(one, "ab").first);
}

// The fixture city with named people and a few buildings.
struct RowFx : ::testing::Test, targets_fx::City {
  // The names table in force: one group whose first and last names are
  // the ones handed to `named`, in turn.
  formats::names::Names table{{formats::names::NameGroup{}}, {}};
  // Empty until the first call of named(), which puts the grown table in force again after each
  // added name.
  std::optional<game::shell::names::ScopedTable> in_force;

  RowFx() {
    w.tables.economics.businesses.resize(8);
    for (std::size_t i = 0; i < 8; ++i) w.tables.economics.businesses[i].name = "legal " + std::to_string(i);
    // The last letter takes two bytes in UTF-8. The building made below points at business 5, so
    // its row can show that the text keeps both bytes while the key holds the single byte 0xE9.
    w.tables.economics.businesses[5].name = "Caf\xC3\xA9";
    // Block 0: a known kind-3 building of type 5 with a part tile; block 1 a kind 6.
    build<city::body::Kind3>(1, 1, 3, 0x01).k3.business = 5;
    // Tile (3, 1) belongs to the building whose main tile is (1, 1). The name and the known bits
    // are set on the main tile only, so queries on (3, 1) must follow that link.
    part(3, 1, 3, 1, 1);
    build<city::body::Kind6>(6, 1, 6);
  }
  Ctx ctx() const { return Ctx::make(w, 0); }
  // A person whose looks pick surname `s` and first name `f`.
  Id named(Id p, std::string s, std::string f) {
    auto& g = table.groups[0];
    auto* a = w.obj_mut(p).data.actor();
    // Bytes 10 and 11 are written next, so the array needs at least 12 entries first.
    if (a->bits_24.v.size() < 12) a->bits_24.v.resize(12);
    a->bits_24.v[10] &= 0xFE;  // the first list of first names
    a->bits_24.v[11] = 0;      // group 0
    // The indices are taken before the names are appended, so they point at the entries about to
    // be added: 0 and 0 for the first person, 1 and 1 for the second. Appending first would leave
    // them one too high.
    a->face = static_cast<std::uint8_t>(g.first_names.first.size());
    a->face_part = static_cast<std::uint8_t>(g.last_names.size());
    g.first_names.first.push_back(std::move(f));
    g.last_names.push_back(std::move(s));
    in_force.reset();
    in_force.emplace(table);
    return p;
  }
  // Replaces the whole gang word, including what member() stored there. The person must have a
  // HoodBase part, which a civilian lacks.
  void flags(Id p, std::uint32_t word) { w.obj_mut(p).data.part<formats::save::objects::person::HoodBase>()->flags = word; }
};

TEST_F(RowFx, PeopleRowsShowNamesInksAndTheKnownPrefix) {
  const std::uint8_t ink = gang_ink_index(w, 1, false);
  // Ink 0 means no ink, so with a zero here the cases below could not tell a coloured row from a
  // plain one.
  ASSERT_NE(ink, 0);
  struct Case {
    const char* what;
    Class cls;
    std::uint32_t word;  // the gang word: number, bits 6 and 7, known bits from 8
    std::uint8_t local;
    std::string text;
    std::uint8_t ink;
  };
  // The known bit for a local number is 0x100 shifted left by it, so 0x200 is known to local 1 and
  // not to local 0. Ink needs that bit and a gang with a colour, which number 15 has not. The
  // prefix needs the known bit too, with bit 6 set and bit 7 clear, but no valid gang number.
  // Local 4 gets neither, even with the four known bits set.
  const Case cases[] = {
      {"known, bit 6", Class::Hood, 1 | 0x40 | 0x100, 0, PREFIX + "Doe, Jo", ink},
      {"not known", Class::Hood, 1 | 0x40 | 0x200, 0, "Doe, Jo", 0},
      {"known to local 1", Class::Hood, 1 | 0x40 | 0x200, 1, PREFIX + "Doe, Jo", ink},
      {"bits 6 and 7", Class::Lieutenant, 1 | 0xC0 | 0x100, 0, "Doe, Jo", ink},
      {"no bit 6", Class::Accountant, 1 | 0x100, 0, "Doe, Jo", ink},
      {"gang number 15", Class::Gangster, 15 | 0x40 | 0x100, 0, PREFIX + "Doe, Jo", 0},
      {"local above 3", Class::Hood, 1 | 0x40 | 0xF00, 4, "Doe, Jo", 0},
  };
  for (const Case& c : cases) {
    const Id p = named(member(c.cls, 2, 2, 0, rival), "Doe", "Jo");
    // Must follow member(), so that the case's word is the one the row is made from.
    flags(p, c.word);
    Ctx x = ctx();
    x.local = c.local;
    const Item it = row_item(x, Person{p}, 0);
    EXPECT_EQ(it.text, c.text) << c.what;
    EXPECT_EQ(it.key, "Doe Jo") << c.what;
    EXPECT_EQ(it.ink, c.ink) << c.what;
    EXPECT_EQ(it.target, (Target{Person{p}})) << c.what;
  }
  // A civilian has no gang word: no ink, no prefix.
  const Id civ = named(person(Class::Civilian, 2, 2), "M\xC3\xBCller", "Ann");
  const Item it = row_item(ctx(), Person{civ}, 0);
  EXPECT_EQ(it.text, "M\xC3\xBCller, Ann");
  EXPECT_EQ(it.key, "M\xFCller Ann");  // one byte a character
  EXPECT_EQ(it.ink, 0);
  // Without a name (looks of a name group the table lacks), and for an id
  // beyond the store.
  const Id nobody = person(Class::Civilian, 2, 2);
  auto& looks = w.obj_mut(nobody).data.actor()->bits_24.v;
  looks.resize(12);
  // The table has just group 0, so group 5 finds no name and the row falls back to a question
  // mark.
  looks[11] = 5;
  for (const Id id : {nobody, Id{9999}}) {
    const Item n = row_item(ctx(), Person{id}, 0);
    EXPECT_EQ(n.text, "?, ");
    EXPECT_EQ(n.key, "? ");
    EXPECT_FALSE(n.mark);
  }
}

TEST_F(RowFx, MarksFollowTheMode) {
  const Id bribed = person(Class::Civilian, 2, 2);
  status(bribed, 7, 1);
  const Id seen = person(Class::Civilian, 2, 2);
  witness(seen, 1);
  const Id both = person(Class::Civilian, 2, 2);
  status(both, 7, 1);
  witness(both, 1);
  const Id hood = member(Class::Hood, 2, 2, 1, rival);
  witness(hood, 1);
  struct Case {
    Id id;
    std::array<bool, 4> marks;  // modes 0 to 3
  };
  // Modes 0 and 2 mark the bribed, mode 3 marks witnesses and mode 1 marks nobody. The hood was
  // made a witness like the others, yet stays unmarked in each mode.
  const Case cases[] = {
      {bribed, {true, false, true, false}},
      {seen, {false, false, false, true}},
      {both, {true, false, true, true}},
      {hood, {false, false, false, false}},
  };
  for (const Case& c : cases)
    for (std::uint8_t m = 0; m < 4; ++m)
      EXPECT_EQ(row_item(ctx(), Person{c.id}, m).mark, c.marks[m]) << c.id << " mode " << int(m);
  // Local 4 is past the four slots. The person used is marked in modes 0 and 3 for local 0, so a
  // missing mark here comes from the local number.
  Ctx far = ctx();
  far.local = 4;
  EXPECT_FALSE(row_item(far, Person{both}, 0).mark);
  EXPECT_FALSE(row_item(far, Person{both}, 3).mark);
}

TEST_F(RowFx, BuildingAndBlockRowsShowTheirEntryText) {
  const Item main = row_item(ctx(), Building{1, 1, 3}, 1);
  EXPECT_EQ(main.text, "Caf\xC3\xA9");
  EXPECT_EQ(main.key, "Caf\xE9");
  EXPECT_FALSE(main.mark);
  EXPECT_EQ(main.ink, 0);
  EXPECT_EQ(row_item(ctx(), Building{3, 1, 3}, 1).text, "Caf\xC3\xA9");  // its part tile
  const Item block = row_item(ctx(), Block{1, 0}, 0);
  EXPECT_EQ(block.text, "");
  EXPECT_EQ(block.key, "");
}

TEST_F(RowFx, BuildArrangesTheListsIntoModesTabsAndSubLists) {
  const Id a = named(person(Class::Civilian, 2, 2), "Ash", "A");
  const Id b = named(person(Class::Civilian, 2, 2), "Birch", "B");
  const Id gone = named(person(Class::Civilian, 2, 2), "Cole", "C");
  w.dead.insert(gone);
  for (const bool wide : {false, true}) {
    Raw raw(wide ? RAW_LISTS_WIDE : RAW_LISTS);
    // Birch stands before Ash on purpose: the build keeps the raw order and does not sort.
    raw[30] = {Person{b}, Person{gone}, Person{9999}, Person{a}};
    raw[10] = {Person{a}};
    raw[111] = {Building{1, 1, 3}};  // in no sub-list
    if (wide) raw[118] = {Person{b}};
    // The filter accepts everything, so the rows that go missing are dropped by the build itself.
    const Modes m = build_with(ctx(), raw, [](const Target&) { return true; });
    for (std::uint8_t k = 0; k < 4; ++k) {
      ASSERT_EQ(m[k].size(), TAB_COUNTS[k]);
      for (std::size_t t = 0; t < TAB_COUNTS[k]; ++t) {
        const auto subs = subs_of(k, t, wide);
        ASSERT_EQ(m[k][t].size(), subs.size()) << int(k) << " " << t;
        for (std::size_t s = 0; s < subs.size(); ++s) {
          // List 118 exists in the wide layout alone, and list 111 is filled but belongs to no
          // sub-list, so its building must turn up nowhere.
          const bool filled = subs[s] == 30 || subs[s] == 10 || (wide && subs[s] == 118);
          EXPECT_EQ(m[k][t][s].empty(), !filled) << int(k) << " " << t << " " << s;
        }
      }
    }
    // Mode 2, tab 0: list 30 in its order, without the dead and the unknown id.
    ASSERT_EQ(m[2][0].size(), 1u);
    ASSERT_EQ(m[2][0][0].size(), 2u);
    EXPECT_EQ(m[2][0][0][0].text, "Birch, B");
    EXPECT_EQ(m[2][0][0][1].text, "Ash, A");
    EXPECT_EQ(m[0][2][0].size(), 1u);
    if (wide) {
      // List 115 is sub-list 7 of this tab in the wide layout, which puts list 118 at 10.
      EXPECT_EQ(m[0][3][10].at(0).target, (Target{Person{b}}));
    }
  }
  // 120 entries fit neither the narrow nor the wide layout, and the build aborts on such a size.
  EXPECT_DEATH(build_with(ctx(), Raw(120), [](const Target&) { return true; }), "raw list");
}

TEST_F(RowFx, CardRowsKeepItsPeopleAndTheBuildingsOfItsArea) {
  const Id a = named(person(Class::Civilian, 2, 2), "Ash", "A");
  const Id b = named(person(Class::Civilian, 2, 2), "Birch", "B");
  Raw raw(RAW_LISTS);
  raw[27] = {Person{a}, Person{b}};
  raw[60] = {Building{1, 1, 3}, Building{3, 1, 3}, Building{6, 1, 6}};
  CardData card;
  card.area.w = 15;
  card.area.h = 10;
  // One bit a tile: 15 * 10 / 8 + 1 makes 19 bytes, enough for the 150 tiles. The bits start at
  // zero, so just the two tiles set below are on the card.
  card.area.data.make_mut().assign(15 * 10 / 8 + 1, 0);
  sim::world::gset(card.area, 3, 1);
  sim::world::gset(card.area, 6, 1);
  const std::set<Id> ids = {b};
  const Modes m = build_with(ctx(), raw, keep_card(ids, card));
  ASSERT_EQ(m[0][7][0].size(), 1u);
  EXPECT_EQ(m[0][7][0][0].target, (Target{Person{b}}));
  ASSERT_EQ(m[1][0][0].size(), 2u);  // its own tile decides, not its main tile
  EXPECT_EQ(m[1][0][0][0].target, (Target{Building{3, 1, 3}}));
  EXPECT_EQ(m[1][0][0][1].target, (Target{Building{6, 1, 6}}));
  const std::set<Id> none;
  EXPECT_TRUE(build_with(ctx(), raw, keep_card(none, card))[0][7][0].empty());
  // A block is neither a listed person nor a building in the area, so the card turns it down.
  EXPECT_FALSE(keep_card(ids, card)(Block{0, 0}));
}

TEST_F(RowFx, CandidatesLimitTheRowsOfAnOrderKind) {
  session::Session s;
  // The session gets its own copy of the city, so later changes to w would not reach it.
  s.world = w;
  Raw raw(RAW_LISTS);
  // The part tile's entry matches through its main tile; (0, 0) holds no building.
  raw[60] = {Building{1, 1, 3}, Building{3, 1, 3}, Building{0, 0, 3}, Building{6, 1, 6}};
  const auto targets = [](const Rows& r) {
    std::vector<Target> out;
    for (const Item& it : r) out.push_back(it.target);
    return out;
  };
  // Qualified because the fixture has a build of its own, which would hide the free function.
  // Without an order kind the list passes through whole, even the entry on the empty tile (0, 0).
  EXPECT_EQ(targets(orders::build(s, raw, std::nullopt, false)[1][0][0]), raw[60]);
  EXPECT_EQ(targets(orders::build(s, raw, std::uint8_t{0}, false)[1][0][0]),
            (std::vector<Target>{Building{1, 1, 3}, Building{3, 1, 3}, Building{6, 1, 6}}));
  // A kind without building targets, and one without any, keep none.
  for (const std::uint8_t kind : {std::uint8_t{17}, std::uint8_t{3}}) {
    const Modes m = orders::build(s, raw, kind, false);
    EXPECT_TRUE(m[1][0][0].empty()) << int(kind);
  }
  // A building's kind is part of the match.
  Raw other(RAW_LISTS);
  other[60] = {Building{6, 1, 7}};
  EXPECT_TRUE(orders::build(s, other, std::uint8_t{0}, false)[1][0][0].empty());
}

TEST_F(RowFx, TileQueriesAtAndOffTheMap) {
  EXPECT_EQ(tile_kind(w, 3, 1), 3);  // a part tile answers for itself
  EXPECT_EQ(tile_kind(w, 0, 0), 0);
  EXPECT_EQ(tile_ref(w, 6, 1), &tile(6, 1));
  // The map is 15 by 10, so (15, 0) and (0, 10) are the first tiles past its right and lower
  // edges, and the other two lie just before its start.
  for (const Xy& off : {Xy{-1, 0}, Xy{0, -1}, Xy{15, 0}, Xy{0, 10}}) {
    EXPECT_FALSE(tile_kind(w, off.first, off.second)) << off.first << "," << off.second;
    EXPECT_EQ(tile_ref(w, off.first, off.second), nullptr);
    EXPECT_FALSE(tile_known_here(w, 0, off.first, off.second));
    EXPECT_EQ(building_name_at(w, 0, off.first, off.second), "Unknown");
  }
  EXPECT_EQ(building_name_at(w, 0, 3, 1), "Caf\xC3\xA9");
  // Asked about the part tile, the key carries the group of the main tile (1, 1).
  EXPECT_EQ(building_key(w, 0, 3, 1), (std::pair<std::string, std::uint8_t>{"Caf\xC3\xA9", ctx().group(1, 1)}));
  EXPECT_TRUE(tile_known_here(w, 0, 3, 1));  // the main tile's known bits
  EXPECT_FALSE(tile_known_here(w, 0, 6, 1));
  w.player_gang = 1;  // the gang's local number decides
  EXPECT_FALSE(tile_known_here(w, 0, 3, 1));
}

TEST_F(RowFx, TheAuditWindowNamesTheBuildingForThePlayersGang) {
  // No local number is passed here: the function works out the player's gang from the world, which
  // is why emptying the slots below changes the answer.
  EXPECT_EQ(money::building_name(w, 3, 1), "Caf\xC3\xA9");
  EXPECT_EQ(money::building_name(w, -1, 0), "Unknown");
  // Without the player's gang in its slot no building is known.
  w.gang_slots.clear();
  EXPECT_EQ(money::building_name(w, 3, 1), "Unknown");
}

}  // namespace
}  // namespace game::organiser::orders
