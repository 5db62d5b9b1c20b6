/*
 * Builds a one-block city whose tile controllers are given by a list, then checks the Hold the
 * City rule in three stages. The tally turns each business tile into an item naming gang slots,
 * the week's end turns shares of those tiles into a week counter per slot and an ending code, and
 * the counters and switches pass through a tagged byte record and back. The counters live in the
 * world's `hold_city`, which both the week's end and the record loader rewrite.
 */
#include "sim/week/hold_city.hpp"

#include <gtest/gtest.h>

#include "sim/week/tallies.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace hc = sim::week::hold_city;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::Ref;
using sim::world::object::To;

// Gangs 0 and 1 in slots 0 and 1, a squad of gang 1 (object 2), a squad
// without a gang (3). One block of ten business tiles (kind 3, taken),
// tile t controlled by `ctrl[t]` (an object id, or none for -1).
World city(const std::vector<int>& ctrl) {
  std::vector<sim::world::object::Object> objs;
  objs.push_back(world_fx::obj(Class::Gang, 900));
  objs.push_back(world_fx::obj(Class::Gang, 901));
  objs.push_back(world_fx::obj(Class::Gangster, 902));
  objs.push_back(world_fx::obj(Class::Gangster, 903));
  // This link is how a squad's tiles count for its gang: object 2 resolves to gang 1, while object
  // 3, without the link, resolves to no slot.
  objs[2].links.push_back(world_fx::link("+0x74", To{1}));
  World w = world_fx::world_of(std::move(objs));
  w.gang_slots.resize(2);
  w.gang_slots[1].gang = 1;
  std::vector<formats::save::city::Block> blocks(1);
  std::vector<sim::world::TileLink> links;
  // Keep `ctrl` to 20 entries at most, as tiles 20 and 21 are set up below as tiles that must not
  // be tallied.
  for (std::uint8_t t = 0; t < ctrl.size(); ++t) {
    auto& tile = blocks[0].tiles[t];
    tile.kind = 3;
    tile.a = -1;
    tile.body = formats::save::city::body::Kind3{};
    std::get<formats::save::city::body::Kind3>(tile.body).k3.business = static_cast<std::uint8_t>(t);
    // The controller varies but the second reference is always gang 0, so a test can tell the two
    // apart. A tile with -1 gets no link at all.
    if (ctrl[t] >= 0) links.push_back({0, t, Ref(To{static_cast<std::uint32_t>(ctrl[t])}), Ref(To{0})});
  }
  blocks[0].tiles[20].kind = 3;  // not a business: its `a` is not -1
  blocks[0].tiles[21].kind = 10;
  w.game.city.blocks = formats::save::city::Blocks(std::move(blocks));
  w.tile_links = sim::world::TileLinks(std::move(links));
  // An item's place is this start plus the tile's business number, so tile 4 gives 104.
  w.game.economy.group_starts[0] = 100;
  return w;
}

TEST(TallyItems, OneItemPerBusinessTile) {
  const World w = city({0, 1, 2, 3, -1});
  const auto items = sim::week::tally_items(w);
  ASSERT_EQ(items.size(), 5u);
  // Tile 2 reaches slot 1 through its squad's gang; tile 3's squad has none, yet its `first` is
  // still slot 0.
  const std::optional<std::uint8_t> none, s0 = 0, s1 = 1;
  const std::optional<std::uint8_t> second[] = {s0, s1, s1, none, none};
  for (std::size_t t = 0; t < 5; ++t) {
    EXPECT_EQ(items[t].place, static_cast<std::int32_t>(100 + t));
    EXPECT_EQ(items[t].second, second[t]) << t;
    EXPECT_EQ(items[t].first, t == 4 ? none : s0) << t;
  }
}

TEST(HoldCity, WeekEndCodes) {
  struct Case {
    const char* what;
    bool win, loss;
    std::vector<int> ctrl;      // six tiles held by gang 0 of ten is 60 %
    std::array<std::uint8_t, 2> before;
    std::uint8_t alive1;
    std::array<std::uint8_t, 2> after;
    std::uint8_t code;
  };
  const std::vector<int> six_zero = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1};
  const std::vector<int> six_one = {1, 1, 2, 2, 2, 2, 0, 0, 0, -1};
  // Uncontrolled tiles count in the total: 10 of 17 is about 58.8 %, below the 60 % that 6 of 10
  // reaches, so the counter drops to 0. The win switch only gates the code, since the counter
  // still climbs to 4 without it. At 255 the counter stays put instead of wrapping, and still
  // yields 16.
  const Case cases[] = {
      {"switches off", false, false, six_zero, {3, 3}, 1, {3, 3}, 0},
      {"fourth week, win", true, false, six_zero, {3, 0}, 1, {4, 0}, 16},
      {"fourth week, only loss", false, true, six_zero, {3, 0}, 1, {4, 0}, 0},
      {"rival's fourth week", false, true, six_one, {0, 3}, 1, {0, 4}, 17},
      {"a dead rival loses its count", false, true, six_one, {0, 3}, 0, {0, 0}, 0},
      {"10 of 17 is not enough", true, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1}, {7, 7}, 1, {0, 0}, 0},
      {"no business tiles", true, true, {}, {9, 9}, 1, {0, 0}, 0},
      {"saturates", true, false, six_zero, {255, 0}, 1, {255, 0}, 16},
  };
  for (const Case& c : cases) {
    World w = city(c.ctrl);
    w.hold_city.win = c.win;
    w.hold_city.loss = c.loss;
    w.hold_city.weeks = {c.before[0], c.before[1], 5, 5, 5, 5, 5, 5};
    w.week_state.alive[1] = c.alive1;
    EXPECT_EQ(hc::week_end(w, 0), c.code) << c.what;
    EXPECT_EQ(w.hold_city.weeks[0], c.after[0]) << c.what;
    EXPECT_EQ(w.hold_city.weeks[1], c.after[1]) << c.what;
    if (c.win || c.loss) {
      EXPECT_EQ(w.hold_city.weeks[2], 0) << c.what;  // beyond the gang slots
    }
  }
}

TEST(HoldCity, RecordWritesAndLoadsBack) {
  World w = city({});
  EXPECT_EQ(hc::fan_records(w), std::nullopt);
  w.hold_city = {true, false, {1, 2, 3, 4, 5, 6, 7, 255}};
  const auto rec = hc::fan_records(w);
  ASSERT_TRUE(rec);
  // Tag 0x22, a little-endian 32-bit length, the switches (bit 0 win, bit 1 loss), the number of
  // counters, then the counters. The length covers what follows it: 1 + 1 + 8 = 10.
  EXPECT_EQ(*rec, (std::vector<std::uint8_t>{0x22, 10, 0, 0, 0, 1, 8, 1, 2, 3, 4, 5, 6, 7, 255}));
  World back = city({});
  ASSERT_TRUE(hc::load_fan_records(back, *rec));
  EXPECT_EQ(back.hold_city, w.hold_city);
}

TEST(HoldCity, LoadingRecords) {
  using Bytes = std::vector<std::uint8_t>;
  // Unlike a fresh state, so a load that wrongly clears or half-writes it shows up.
  const sim::world::HoldCity untouched{false, true, {9, 9, 9, 9, 9, 9, 9, 9}};
  struct Case {
    const char* what;
    Bytes bytes;
    bool ok;
    sim::world::HoldCity want;
  };
  // Counters a record doesn't supply become 0 rather than keeping their 9. A record running past
  // the end of the bytes is ignored without error, but a complete one whose length disagrees with
  // its counter number is refused: length 4 leaves room for two counters, not three.
  const Case cases[] = {
      {"three counters", {0x22, 5, 0, 0, 0, 3, 3, 4, 5, 6}, true, {true, true, {4, 5, 6, 0, 0, 0, 0, 0}}},
      {"other tags stepped over, the later wins",
       {0x20, 1, 0, 0, 0, 7, 0x22, 3, 0, 0, 0, 1, 1, 8, 0x22, 3, 0, 0, 0, 2, 1, 6},
       true,
       {false, true, {6, 0, 0, 0, 0, 0, 0, 0}}},
      {"a truncated last record is ignored", {0x22, 10, 0, 0, 0, 1, 8, 1}, true, untouched},
      {"four bytes", {0x22, 0, 0, 0}, true, untouched},
      {"short", {0x22, 1, 0, 0, 0, 1}, false, untouched},
      {"more counters than bytes", {0x22, 4, 0, 0, 0, 1, 3, 1, 2}, false, untouched},
      {"overlong", {0x22, 11, 0, 0, 0, 1, 8, 1, 2, 3, 4, 5, 6, 7, 8, 9}, false, untouched},
  };
  for (const Case& c : cases) {
    World w = city({});
    w.hold_city = untouched;
    const auto r = hc::load_fan_records(w, c.bytes);
    EXPECT_EQ(r.has_value(), c.ok) << c.what;
    if (!r) {
      EXPECT_NE(r.error().find("Hold the City record at byte"), std::string::npos) << c.what;
    }
    EXPECT_EQ(w.hold_city, c.want) << c.what;
  }
}

}  // namespace
