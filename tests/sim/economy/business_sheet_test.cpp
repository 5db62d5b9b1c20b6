/*
 * Builds small worlds and rows by hand and checks three things about the business sheet: which
 * tiles of a gang become rows and with what figures, which text a building's state gives, and how
 * the rows sort by column. The row test relies on object ids handed out in order of creation,
 * because its tile links name the gangs by number. The sort tests use x as a row's name, so the
 * expected lists read as the x values from top to bottom.
 */
#include "sim/economy/business_sheet.hpp"

#include <gtest/gtest.h>

#include "sim/map/tile_controller.hpp"
#include "sim/support/rules_fx.hpp"

namespace {

using namespace rules_fx;
namespace bs = sim::economy::business_sheet;
using bs::Status;

city::Tile& at(World& wd, std::uint32_t block, std::uint32_t cell) {
  return sim::map::tile_controller::tile_mut(wd, block, cell);
}

// Pushes one tile link whose two references may each be empty. The lambda tests the optional and
// not the number, so id 0 gives a real reference to object 0, the first gang in the row test; pass
// std::nullopt for none.
void link(World& wd, std::uint32_t block, std::uint32_t cell, std::optional<ObjId> c, std::optional<ObjId> owner) {
  const auto ref = [](std::optional<ObjId> id) { return id ? w::object::Ref(w::object::To{*id}) : w::object::Ref(); };
  wd.tile_links.push_link(w::TileLink{block, static_cast<std::uint8_t>(cell), ref(c), ref(owner)});
}

// Writes fixed figures, so that a row's numbers can be traced to here: 900 comes back as income,
// 300 as costs, 70 as protection and 5 as protection_b. Kind 5 wraps the same inner record in its
// own body type, so both kinds carry equal figures.
void legal(World& wd, std::uint32_t block, std::uint32_t cell, std::uint8_t kind, std::int32_t a, std::int32_t b) {
  auto& t = at(wd, block, cell);
  t.kind = kind;
  t.a = a;
  t.b = b;
  city::body::Kind3 body;
  body.k3.business = 4;
  body.k3.w_58.v = {0, 0, 900, 300};
  body.k3.protection_fee = 70;
  body.k3.fee_arrears = 5;
  if (kind == 5) {
    city::body::Kind5 k5;
    k5.k3 = body.k3;
    t.body = k5;
  } else {
    t.body = body;
  }
}

TEST(BusinessSheet, RowsOfTheGangItsManagerAndItsProtection) {
  World wd = city_fx::city_of(2, 2, 1, city::body::Kind1{});
  wd.game.economy.table_a.rows = {{0, 0, 0, 0, 0, 0, 11, 22}};
  // The gangs are added first and so take ids 0 and 1, which the links below rely on.
  for (std::uint8_t g = 0; g < 2; ++g) wd.add_object(Class::Gang, w::object::ObjData(gang_record(g, 2, 2)));
  wd.gang_slots.resize(2);
  wd.gang_slots[1].gang = 1;
  p::Type1C squad;
  squad.base.base.wage_paid = 50;
  squad.skimmed = 7;
  const ObjId manager = wd.add_object(Class::Gangster, w::object::ObjData(squad), w::object::Owner{0, "t1c"});
  wd.obj_mut(manager).links.push_back(w::object::Link{"+0x74", {}, w::object::To{0}});
  const ObjId owner = wd.add_object(Class::Actor, w::object::ObjData(p::Actor{}));

  link(wd, 0, 0, 0, std::nullopt);        // a lot of the gang
  legal(wd, 0, 1, 3, -1, -1);             // run by the manager
  link(wd, 0, 1, manager, std::nullopt);
  legal(wd, 0, 2, 3, 1, 0);               // its part: not a row
  link(wd, 0, 2, 0, std::nullopt);
  legal(wd, 1, 0, 5, -1, -1);             // protected, kind 5
  link(wd, 1, 0, owner, 0);
  at(wd, 1, 1).kind = 6;                  // protected, kind 6: not listed
  at(wd, 1, 1).body = city::body::Kind6{};
  link(wd, 1, 1, owner, 0);
  link(wd, 1, 2, 1, std::nullopt);        // the other gang's
  link(wd, 0, 0, 0, std::nullopt);        // listed once

  const auto rows = bs::rows(wd, 0);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].x, 0);
  EXPECT_EQ(rows[0].y, 0);
  EXPECT_EQ(rows[0].owner_kind, 0);
  EXPECT_EQ(rows[0].costs, 22);
  EXPECT_EQ(rows[1].owner_kind, 1);
  EXPECT_EQ(rows[1].manager, 1u);
  EXPECT_EQ(rows[1].income, 900);
  EXPECT_EQ(rows[1].costs, 300);
  EXPECT_EQ(rows[1].wages, 50);
  EXPECT_EQ(rows[1].manager_cost, 7);
  EXPECT_EQ(rows[1].profit(), 900 - 300 - 50 - 7);
  EXPECT_EQ(rows[1].business, 4);
  // Block 1, cell 0 starts the second block, and blocks are five tiles wide, so x is 5.
  EXPECT_EQ(rows[2].x, 5);
  EXPECT_EQ(rows[2].y, 0);
  EXPECT_EQ(rows[2].owner_kind, 2);
  EXPECT_EQ(rows[2].protection, 70);
  EXPECT_EQ(rows[2].protection_b, 5);
  // The tile holds 900, but the row of a protected business shows no income, and its profit is the
  // fee of 70 alone, without the 5 of protection_b.
  EXPECT_EQ(rows[2].income, 0);
  EXPECT_EQ(rows[2].profit(), 70);
  EXPECT_TRUE(bs::rows(wd, 2).empty());
}

TEST(BusinessSheet, StatusAndText) {
  struct Case {
    std::uint16_t bits_38_b;
    std::uint8_t b_34, bits_38_a, b_35, bits_28, bits_40_lo;
    std::string text;
  };
  // Several signs can be set at once, and their rank decides. The first three cases all have a
  // pause of 2: with 0x80 and 0x200 the text is Shut down, with 0x200 alone For sale, with neither
  // Bankrupt. The weeks come from pause for Bankrupt but from works_weeks for setting up and
  // building.
  const std::vector<Case> cases = {
      {0x280, 2, 0, 0, 0, 0, "Shut down"},   {0x200, 2, 0, 0, 0, 0, "For sale"},
      {0, 2, 0, 0, 0, 0, "Bankrupt 2 wk"},   {0, 0, 0, 0, 0x10, 0, "Empty"},
      {0x40, 0, 0, 0, 0, 0, "Closed"},       {0, 0, 0, 0, 0, 0, "Trading"},
      {0, 0, 4, 12, 0, 0, "Setting up 12 wk"}, {0, 0, 1, 3, 0, 0x40, "Building 3 wk"},
      {0, 0, 2, 3, 0, 0, "Works stopped"},
  };
  for (const auto& c : cases) {
    city::Building b;
    b.bits_38_b = c.bits_38_b;
    b.pause = c.b_34;
    b.bits_38_a = c.bits_38_a;
    b.works_weeks = c.b_35;
    b.bits_28 = c.bits_28;
    b.bits_40_lo = c.bits_40_lo;
    EXPECT_EQ(bs::status_of(b).text(), c.text);
  }
}

TEST(BusinessSheet, SortKeepsPositionOrderOnTies) {
  std::vector<bs::Row> rows(5);
  const std::int32_t income[] = {10, 30, 10, 20, 30};
  const std::uint8_t tags[] = {Status::ShutDown, Status::Trading, Status::Building, Status::Closed, Status::Trading};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].x = static_cast<std::int16_t>(i);
    rows[i].income = income[i];
    rows[i].status.tag = tags[i];
  }
  const auto order = [](const std::vector<bs::Row>& r) {
    std::vector<std::int16_t> xs;
    for (const auto& row : r) xs.push_back(row.x);
    return xs;
  };
  struct Case {
    std::uint8_t column;
    bool reversed;
    std::vector<std::int16_t> want;
  };
  // Columns 1 and 6 put the largest income first, and a reversed sort keeps equal rows in position
  // order instead of mirroring the list: {1, 4, 3, 0, 2} becomes {0, 2, 3, 1, 4}, not {2, 0, 3, 4,
  // 1}.
  const std::vector<Case> cases = {
      {6, false, {1, 4, 3, 0, 2}}, {6, true, {0, 2, 3, 1, 4}}, {0, true, {4, 3, 2, 1, 0}},
      {7, false, {1, 4, 2, 3, 0}}, {1, false, {1, 4, 3, 0, 2}},
  };
  for (const auto& c : cases) {
    auto r = rows;
    bs::sort(r, c.column, c.reversed);
    EXPECT_EQ(order(r), c.want) << int(c.column) << c.reversed;
  }
}

// The table and orders of business_sheet_reference.py (Python's stable
// sorted).
TEST(BusinessSheet, SortAgreesWithAStableSort) {
  static constexpr std::uint8_t TAGS[] = {0, 1, 2, 3, 4, 5, 6, 8, 9};
  sim::core::rng::GameRng rng{59};
  std::vector<bs::Row> rows(24);
  for (std::size_t x = 0; x < rows.size(); ++x) {
    auto& r = rows[x];
    r.x = static_cast<std::int16_t>(x);
    r.y = static_cast<std::int16_t>(x % 3);
    // The five figures are drawn in this order and the tag last; another order would give other
    // rows and void the expected lists. Only 0, 10, 20, 30 and 40 can come out, so 24 rows are
    // bound to hold ties in each figure.
    for (std::int32_t* f : {&r.income, &r.illegal, &r.protection, &r.wages, &r.costs})
      *f = static_cast<std::int32_t>(rng.next() % 5 * 10);
    r.status.tag = TAGS[rng.next() % 9];
  }
  struct Case {
    std::uint8_t column;
    bool reversed;
    std::vector<std::int16_t> want;
  };
  const std::vector<Case> cases = {
      {0, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}},
      {0, true, {23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
      {1, false, {2, 6, 7, 9, 10, 11, 17, 19, 22, 13, 16, 5, 20, 23, 0, 8, 12, 18, 21, 1, 3, 4, 14, 15}},
      {1, true, {1, 3, 4, 14, 15, 0, 8, 12, 18, 21, 5, 20, 23, 13, 16, 2, 6, 7, 9, 10, 11, 17, 19, 22}},
      {2, false, {3, 4, 5, 6, 11, 12, 15, 17, 21, 0, 23, 2, 7, 13, 18, 19, 22, 1, 8, 10, 14, 9, 16, 20}},
      {2, true, {9, 16, 20, 1, 8, 10, 14, 2, 7, 13, 18, 19, 22, 0, 23, 3, 4, 5, 6, 11, 12, 15, 17, 21}},
      {3, false, {1, 6, 13, 22, 0, 3, 4, 12, 7, 10, 16, 19, 23, 5, 9, 17, 18, 2, 8, 11, 14, 15, 20, 21}},
      {3, true, {2, 8, 11, 14, 15, 20, 21, 5, 9, 17, 18, 7, 10, 16, 19, 23, 0, 3, 4, 12, 1, 6, 13, 22}},
      {4, false, {1, 4, 6, 10, 11, 14, 0, 7, 9, 23, 3, 8, 13, 15, 16, 18, 19, 20, 5, 17, 22, 2, 12, 21}},
      {4, true, {2, 12, 21, 5, 17, 22, 3, 8, 13, 15, 16, 18, 19, 20, 0, 7, 9, 23, 1, 4, 6, 10, 11, 14}},
      {5, false, {3, 10, 12, 17, 21, 23, 2, 8, 9, 16, 22, 0, 4, 11, 13, 14, 15, 20, 1, 5, 6, 7, 18, 19}},
      {5, true, {1, 5, 6, 7, 18, 19, 0, 4, 11, 13, 14, 15, 20, 2, 8, 9, 16, 22, 10, 12, 17, 21, 23, 3}},
      {6, false, {6, 22, 5, 13, 19, 7, 12, 17, 2, 0, 11, 4, 18, 21, 1, 3, 15, 16, 23, 9, 10, 20, 8, 14}},
      {6, true, {14, 8, 20, 9, 10, 1, 3, 15, 16, 23, 4, 18, 21, 0, 11, 2, 7, 12, 17, 5, 13, 19, 22, 6}},
      {7, false, {12, 18, 19, 1, 4, 5, 8, 10, 11, 14, 15, 16, 22, 0, 3, 9, 17, 20, 23, 2, 6, 21, 7, 13}},
      {7, true, {7, 13, 2, 6, 21, 17, 20, 23, 0, 3, 9, 1, 4, 5, 8, 10, 11, 14, 15, 16, 22, 18, 19, 12}},
  };
  for (const auto& c : cases) {
    // Each case sorts a fresh copy, because a stable sort keeps traces of the order it starts
    // from.
    auto r = rows;
    bs::sort(r, c.column, c.reversed);
    std::vector<std::int16_t> xs;
    for (const auto& row : r) xs.push_back(row.x);
    EXPECT_EQ(xs, c.want) << int(c.column) << c.reversed;
  }
}

}  // namespace
