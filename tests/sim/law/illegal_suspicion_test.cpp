/*
 * Checks how an illegal business gets its suspicion reset from its crime type's evidence and the
 * front it hides behind. reset_value works out the number, or nothing when the old suspicion must
 * stay. reset_tile_now applies it to one tile and first moves the tile's front position to the
 * front's anchor. reset_tile adds a gate that can keep the old value, and reset_all runs the gated
 * reset over the city and returns how many tiles were handled.
 */
#include "sim/law/illegal_suspicion.hpp"

#include <gtest/gtest.h>

#include <set>

#include "sim/support/city_fx.hpp"

namespace {

namespace is = sim::law::illegal_suspicion;
namespace city = formats::save::city;
using is::Front;

// Crime type t has evidence t - 40; type 57 has 70.
formats::tables::Tables tables() {
  formats::tables::Tables t;
  t.crime_types.resize(58);
  for (std::size_t k = 44; k < 58; ++k) t.crime_types[k].suspicion = static_cast<std::uint8_t>(k - 40);
  t.crime_types[57].suspicion = 70;
  // One row per legal business and one column per illegal kind. Row 1 cycles through the four cell
  // values so that each of them meets several crime types.
  t.business_suspicion.rows.resize(2);
  t.business_suspicion.rows[0].fill(0);
  t.business_suspicion.rows[1] = {1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
  return t;
}

TEST(IllegalSuspicion, EveryKindAgainstEveryFront) {
  const std::array<std::uint8_t, 15> crime{45, 46, 47, 48, 50, 51, 52, 53, 49, 54, 44, 56, 57, 44, 55};
  for (std::uint8_t c = 0; c < 15; ++c) EXPECT_EQ(is::crime_of(c), crime[c]) << int(c);
  // A kind past the list falls back to crime type 44.
  EXPECT_EQ(is::crime_of(15), 44);
  const auto t = tables();
  const std::set<std::uint8_t> covered{0, 3, 4, 5, 7, 9};
  for (std::uint8_t c = 0; c < 15; ++c) {
    const std::uint32_t e = t.crime_types[crime[c]].suspicion;
    const auto u8 = [](std::uint32_t v) { return std::optional<std::uint8_t>(static_cast<std::uint8_t>(v)); };
    const std::uint8_t cell = t.business_suspicion.rows[1][c];
    // The cell scales the evidence E: 0 gives 4E, 1 gives 2E, 2 gives E, and 3 gives no value. For
    // kind 1, with evidence 6 and cell 2, the result is 6.
    const std::optional<std::uint8_t> by_cell = cell == 0 ? u8(4 * e) : cell == 1 ? u8(2 * e) : cell == 2 ? u8(e) : std::nullopt;
    struct Case {
      const char* what;
      Front f;
      std::optional<std::uint8_t> want;
    };
    // The front's last number picks the table row. Row 2 does not exist and gives no value, unless
    // the front is paused, which gives 4E without reading the table.
    for (const Case& k : {
             Case{"off the map", {0, 0, 0}, u8(4 * e)},
             Case{"a plain house", {1, 1, 0}, u8(4 * e)},
             Case{"legal front, cell 0", {2, 0, 0}, u8(4 * e)},
             Case{"legal front by its cell", {2, 0, 1}, by_cell},
             Case{"legal front past the table", {2, 0, 2}, std::nullopt},
             Case{"paused legal front", {2, 8, 2}, u8(4 * e)},
             Case{"kind-9 front", {3, 0, 0}, u8((covered.contains(c) ? 2 : 4) * e)},
         })
      EXPECT_EQ(is::reset_value(t, c, k.f), k.want) << k.what << " " << int(c);
  }
  EXPECT_EQ(is::reset_value(t, 12, {1, 1, 0}), 24);  // 4 x 70 = 280 kept as a byte
  // The row has 15 cells, so kind 15 has none and gets no value, although crime_of still gives it
  // a type.
  EXPECT_EQ(is::reset_value(t, 15, {2, 0, 0}), std::nullopt);
}

TEST(IllegalSuspicion, TheTileMovesToItsFrontsAnchorAndTakesItsValue) {
  auto w = city_fx::city_of(1, 1, 1, city::body::Kind1{});
  w.tables = tables();
  // The front: a kind-3 business at (2, 2) whose anchor is cell (3, 3).
  auto& part = city_fx::tile(w, 2, 2);
  part.kind = 3;
  part.a = 3;
  part.b = 3;
  city::body::Kind3 front;
  front.k3.business = 1;
  part.body = front;
  auto& anchor = city_fx::tile(w, 3, 3);
  anchor.kind = 3;
  anchor.a = -1;
  anchor.body = front;
  city::body::Kind2 business;
  business.k2.business = 1;  // crime type 46: evidence 6; cell [1][1] = 2: E
  business.k2.suspicion = 99;
  // The business names the front's part at (2, 2), not its anchor, so the reset has to follow the
  // part's a and b to (3, 3).
  business.k2.rec_56 = {2, 2, 0, 0};
  city_fx::tile(w, 0, 0).body = business;
  EXPECT_TRUE(is::reset_tile_now(w, 0, 0));
  const auto& k2 = std::get<city::body::Kind2>(city_fx::tile(w, 0, 0).body).k2;
  EXPECT_EQ(k2.rec_56.a, 3);
  EXPECT_EQ(k2.rec_56.b, 3);
  EXPECT_EQ(k2.suspicion, 6);
  const auto stamps = w.game.city.blocks.stamps();
  // True means the tile was handled, not that something changed.
  EXPECT_TRUE(is::reset_tile_now(w, 0, 0));  // again: nothing turns, so the block is not stamped
  EXPECT_EQ(w.game.city.blocks.stamps(), stamps);
  EXPECT_FALSE(is::reset_tile_now(w, 0, 1));  // no illegal business
  EXPECT_FALSE(is::reset_tile_now(w, 5, 0));  // no such block
  // A cell of 3: the suspicion stays.
  business.k2.business = 2;
  // The local business still holds suspicion 99 and position (2, 2), since the world received a
  // copy. Kind 2 reads cell 3 of row 1, so there is no new value and the call returns false.
  city_fx::tile(w, 0, 0).body = business;
  EXPECT_FALSE(is::reset_tile_now(w, 0, 0));
  EXPECT_EQ(std::get<city::body::Kind2>(city_fx::tile(w, 0, 0).body).k2.suspicion, 99);
}

// Flag bit value 2 keeps the suspicion only on a tile controlled by an
// object; reset_tile_now ignores the gate.
TEST(IllegalSuspicion, TheGateOfKeptSuspicion) {
  using sim::world::TileLink;
  using sim::world::object::Null;
  using sim::world::object::To;
  using sim::world::object::Unresolved;
  struct Case {
    const char* what;
    std::uint16_t flags;
    std::optional<sim::world::object::Ref> controller;
    bool kind4, handled;
  };
  const std::vector<Case> cases{
      {"linked, no flag", 0, To{1}, false, true},
      {"linked and kept", 2, To{1}, false, false},
      {"kept, other bits too", 0x83, To{1}, true, false},
      {"kept, controller none", 2, Null{}, false, true},
      {"kept, controller unresolved", 2, Unresolved{}, true, true},
      {"kept, no link", 2, std::nullopt, false, true},
      {"other bits, linked", 0xFD, To{1}, true, true},
  };
  auto w = city_fx::city_of(1, 1, 1, city::body::Kind1{});
  w.tables = tables();
  const auto business = [](const Case& k) -> city::TileBody {
    city::Kind2 k2;
    k2.business = 0;  // crime type 45: evidence 5; a plain house: 4E
    k2.suspicion = 99;
    // Cell (4, 4) is tile 24, beyond the tiles the cases use, so it remains the plain house that
    // gives 4 x 5 = 20.
    k2.rec_56 = {4, 4, 0, 0};
    k2.w_62[4] = k.flags;
    if (k.kind4) {
      city::body::Kind4 b;
      b.k2 = k2;
      return b;
    }
    city::body::Kind2 b;
    b.k2 = k2;
    return b;
  };
  const auto suspicion = [&](std::size_t t) {
    const auto& body = w.game.city.blocks.get(0)->tiles[t].body;
    if (const auto* k = std::get_if<city::body::Kind2>(&body)) return k->k2.suspicion;
    return std::get<city::body::Kind4>(body).k2.suspicion;
  };
  const auto at = [&](std::size_t t) -> city::Tile& {
    // Tiles are numbered along rows of five, so case 5 lands on (0, 1).
    return city_fx::tile(w, static_cast<std::uint32_t>(t % 5), static_cast<std::uint32_t>(t / 5));
  };
  for (std::size_t t = 0; t < cases.size(); ++t) {
    at(t).body = business(cases[t]);
    // A case without a controller gets no link at all, which differs from a link whose controller
    // is Null.
    if (cases[t].controller) w.tile_links.push_link(TileLink{0, static_cast<std::uint8_t>(t), *cases[t].controller, {}});
  }
  std::size_t want = 0;
  for (std::size_t t = 0; t < cases.size(); ++t) {
    want += cases[t].handled ? 1 : 0;
    EXPECT_EQ(is::reset_tile(w, 0, t), cases[t].handled) << cases[t].what;
    EXPECT_EQ(suspicion(t), cases[t].handled ? 20 : 99) << cases[t].what;
  }
  EXPECT_FALSE(is::reset_tile(w, 0, 24));  // no business
  EXPECT_FALSE(is::reset_tile(w, 3, 0));   // no such block
  // The first loop has already turned handled tiles to 20, so the 99s are put back before
  // reset_all is tested.
  for (std::size_t t = 0; t < cases.size(); ++t) at(t).body = business(cases[t]);
  EXPECT_EQ(is::reset_all(w), want);
  for (std::size_t t = 0; t < cases.size(); ++t) EXPECT_EQ(suspicion(t), cases[t].handled ? 20 : 99) << cases[t].what;
  // Tiles 1 and 2, kept by the gate until now, are reset here too.
  for (std::size_t t = 0; t < cases.size(); ++t) EXPECT_TRUE(is::reset_tile_now(w, 0, t)) << cases[t].what;
  EXPECT_EQ(suspicion(1), 20);
}

}  // namespace
