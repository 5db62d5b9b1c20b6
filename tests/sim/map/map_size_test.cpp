/*
 * Checks what changes when a map is larger than the standard 40 by 32 blocks: the bit grids, a
 * gang's grids, the business figures, a house's capacities and the constants. Grids follow the
 * exact width and height, while the economics and constants are multiplied by the whole quotient
 * of the block count and 1280, so nothing happens to them below 2560 blocks. Products that leave
 * the signed 32-bit range stop at its ends. Three of the switches each turn off one of these
 * adjustments, and a forced value holds for the rest of its scope, which is why the forced cases
 * come last.
 */
#include "sim/map/map_size.hpp"

#include <gtest/gtest.h>

#include "sim/world/grid.hpp"
#include "sim/map/territory.hpp"
#include "support/scoped.hpp"

namespace {

namespace ms = sim::map::map_size;
using ms::MapSize;
using sim::map::territory::cell;
using sim::map::territory::set_cell;

TEST(MapSize, GridsHoldTheWholeBytesOfTheirCells) {
  // 41 x 33 = 1353 cells: 169 bytes; the last cell has no byte, reads clear
  // and cannot be set, and the cell before it can.
  auto g = MapSize::block_grid(41, 33);
  EXPECT_EQ(g.w, 41u);
  EXPECT_EQ(g.h, 33u);
  EXPECT_EQ(g.data.size(), 169u);
  // Cell (40, 32) has index 40 + 32 * 41 = 1352, the first bit of byte 169, one past the last
  // stored byte.
  set_cell(g, 40, 32);
  EXPECT_FALSE(cell(g, 40, 32));
  EXPECT_EQ(g.data.bytes(), std::vector<std::uint8_t>(169, 0));
  // Index 1351 is the last bit of byte 168, so this cell is stored.
  set_cell(g, 39, 32);
  EXPECT_TRUE(cell(g, 39, 32));
  EXPECT_TRUE(sim::world::gbit(g, 39, 32));
  // The other pair of accessors must agree on the bit layout and on ignoring a cell without a
  // byte.
  sim::world::gset(g, 40, 32);
  EXPECT_FALSE(sim::world::gbit(g, 40, 32));
  for (auto [w, h, bytes] : {std::tuple{41u, 1u, 5u}, {1u, 33u, 4u}, {42u, 33u, 173u}, {0u, 0u, 0u}})
    EXPECT_EQ(MapSize::block_grid(w, h).data.size(), bytes) << w << " x " << h;
  EXPECT_EQ(MapSize::block_grid(40, 32).data.size(), 160u);
  // A tile grid has five cells per block each way, so 200 * 160 = 32000 cells fill 4000 bytes.
  auto t = MapSize::tile_grid(40, 32);
  EXPECT_EQ(t.w, 200u);
  EXPECT_EQ(t.h, 160u);
  EXPECT_EQ(t.data.size(), 4000u);
  EXPECT_EQ(MapSize::tile_grid(3, 3).data.size(), 28u);  // 225 cells
  EXPECT_EQ(MapSize::tile_grid(41, 1).data.size(), 128u);  // 1025 cells
}

TEST(MapSize, WidenGrid) {
  auto g = MapSize::block_grid(40, 32);
  for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {13, 17}, {39, 31}}) set_cell(g, x, y);
  auto before = g;
  EXPECT_FALSE(ms::widen_grid(g, 40, 32));
  EXPECT_FALSE(ms::widen_grid(g, 10, 10));
  EXPECT_EQ(g, before);
  // Each side takes the larger of the old and the asked size, so asking for 30 by 40 gives 40 by
  // 40 and no column is lost.
  EXPECT_TRUE(ms::widen_grid(g, 30, 40));
  EXPECT_EQ(g.w, 40u);
  EXPECT_EQ(g.h, 40u);
  EXPECT_EQ(g.data.size(), 200u);
  // Rows 32 to 39 do not exist in the copy, where they read clear, so this also checks that the
  // new rows start clear.
  for (std::int32_t y = 0; y < 40; ++y)
    for (std::int32_t x = 0; x < 40; ++x) EXPECT_EQ(cell(g, x, y), cell(before, x, y)) << x << "," << y;
  // Bits past the old grid's cells do not come along.
  ms::BitGrid odd{3, 2, formats::save::objects::GridBytes(std::vector<std::uint8_t>{0xFF})};
  // The six cells of the 3 by 2 grid are set. At width 4 each row becomes 1110, high bit first,
  // which makes 0xEE; copying the byte as it stood would have left 0xFF.
  EXPECT_TRUE(ms::widen_grid(odd, 4, 2));
  EXPECT_EQ(odd.data.bytes(), (std::vector<std::uint8_t>{0xEE}));
}

TEST(MapSize, Switches) {
  struct Case {
    std::optional<std::string> value;
    bool on;
  };
  for (const Case& c : {Case{std::nullopt, true}, Case{"", true}, Case{"0", false}, Case{"false", true},
                        Case{"1", true}, Case{"00", true}}) {
    SCOPED_TRACE(c.value.value_or("(unset)"));
    for (sim::core::EnvCell* cellp : {&ms::FL1, &ms::FL2, &ms::FL3, &ms::FBI_AREA}) {
      test_support::ScopedEnv env(cellp->name(), c.value);
      // The same cells are asked again under each value, so a reading kept from an earlier pass
      // must not answer for this one.
      auto fresh = sim::core::EnvCell::Force::unread(*cellp);
      EXPECT_EQ(cellp->on(), c.on) << cellp->name();
    }
  }
  sim::core::EnvCell::Force off(ms::FL2, false);
  EXPECT_FALSE(ms::fan_fix_fl2());
  EXPECT_TRUE(ms::fan_fix_fl1());
}

formats::save::objects::person::Gang gang_of(std::uint32_t w, std::uint32_t h) {
  formats::save::objects::person::Gang g;
  g.grid_a = MapSize::block_grid(w, h);
  g.grid_b = MapSize::block_grid(w, h);
  g.grid_c = MapSize::tile_grid(w, h);
  // One marked cell is enough to show whether widening moves the contents along with the row
  // length.
  set_cell(g.grid_a, 1, 2);
  return g;
}

TEST(MapSize, FitGangGrids) {
  auto g = gang_of(40, 32);
  EXPECT_FALSE(MapSize::fit_gang_grids(40, 32, g));
  EXPECT_EQ(g.grid_a.w, 40u);
  EXPECT_TRUE(MapSize::fit_gang_grids(41, 32, g));
  EXPECT_EQ(std::pair(g.grid_a.w, g.grid_a.h), std::pair(41u, 32u));
  EXPECT_EQ(std::pair(g.grid_b.w, g.grid_b.h), std::pair(41u, 32u));
  EXPECT_EQ(std::pair(g.grid_c.w, g.grid_c.h), std::pair(205u, 160u));
  // The cell keeps its coordinates but not its bit: its index goes from 1 + 2 * 40 = 81 to 1 + 2 *
  // 41 = 83.
  EXPECT_TRUE(cell(g.grid_a, 1, 2));
  EXPECT_FALSE(MapSize::fit_gang_grids(41, 32, g));  // already wide enough
  auto saved = gang_of(40, 32);
  sim::core::EnvCell::Force off(ms::FL1, false);
  EXPECT_FALSE(MapSize::fit_gang_grids(80, 64, saved));
  EXPECT_EQ(saved.grid_c.w, 200u);
}

// The arguments are the capacity and its a and b companions, in the order t3, t4, t5.
formats::tables::economics::Business business(std::int32_t c, std::int32_t a, std::int32_t b) {
  formats::tables::economics::Business r;
  r.t3 = c;
  r.t4 = a;
  r.t5 = b;
  return r;
}

TEST(MapSize, ScaleEconomics) {
  struct Case {
    std::uint32_t w, h;
    std::int32_t capacity;
  };
  // 41 x 32 is large but below twice the standard area; 80 x 64 has f = 4.
  for (const Case& c : {Case{40, 32, 600000000}, Case{41, 32, 600000000}, Case{80, 32, 1200000000},
                        Case{80, 64, 2147483647}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    std::vector list{business(600000000, -600000000, 7)};
    MapSize::scale_economics(c.w, c.h, list);
    EXPECT_EQ(list[0].t3, c.capacity);
    // For 80 by 64 the factor is 5120 / 1280 = 4, so 7 becomes 28. Smaller maps are left out of
    // this check.
    if (c.w * c.h >= 2560) { EXPECT_EQ(list[0].t5, 7 * static_cast<std::int32_t>(c.w * c.h / 1280)); }
  }
  std::vector list{business(600000000, -600000000, 7)};
  MapSize::scale_economics(80, 64, list);
  // Four times -600000000 passes the lower end and stops there. The limit is written as a
  // difference because 2147483648 does not fit an int before the minus is applied.
  EXPECT_EQ(list[0].t4, -2147483647 - 1);
  sim::core::EnvCell::Force off(ms::FL2, false);
  list = {business(5, 5, 5)};
  MapSize::scale_economics(80, 64, list);
  EXPECT_EQ(list[0].t3, 5);
}

TEST(MapSize, FitHouseCapacity) {
  formats::tables::Tables tables;
  tables.economics.businesses = {business(1, 1, 1), business(1000, 500, 2000000000)};
  formats::save::economy::Economy e;
  e.businesses.resize(2);
  // Selects the record to fit, counted from 0; the value 2 used further down points past the two
  // records.
  e.word_a = 1;
  e.businesses[1].held = 64 * 30;
  e.businesses[1].capacity = 5;
  auto fresh = e;
  EXPECT_FALSE(MapSize::fit_house_capacity(40, 32, e, tables));
  EXPECT_TRUE(MapSize::fit_house_capacity(41, 32, e, tables));
  // The capacity ends equal to what is held, and the others keep the table's proportions: 1920 *
  // 500 / 1000 = 960.
  EXPECT_EQ(e.businesses[1].capacity, 1920u);
  EXPECT_EQ(e.businesses[1].capacity_a, 960u);
  EXPECT_EQ(e.businesses[1].capacity_b, 2147483647u);  // 1920 * 2000000000 / 1000, lowered
  // Nothing held, no table capacity, or no such record: unchanged.
  for (auto change : std::initializer_list<void (*)(formats::save::economy::Economy&, formats::tables::Tables&)>{
           [](auto& ec, auto&) { ec.businesses[1].held = 0; },
           [](auto& ec, auto&) { ec.businesses[1].held = 0x80000000u; },
           [](auto&, auto& t) { t.economics.businesses[1].t3 = 0; },
           [](auto& ec, auto&) { ec.word_a = 2; },
           [](auto&, auto& t) { t.economics.businesses.pop_back(); },
       }) {
    auto ec = fresh;
    auto t = tables;
    change(ec, t);
    // Copied after the change, so the comparison shows what the call did and not what the case
    // altered.
    auto before = ec;
    EXPECT_FALSE(MapSize::fit_house_capacity(80, 64, ec, t));
    EXPECT_EQ(ec, before);
  }
  tables.economics.businesses[1].t4 = -5;
  auto ec = fresh;
  EXPECT_TRUE(MapSize::fit_house_capacity(80, 64, ec, tables));
  EXPECT_EQ(ec.businesses[1].capacity_a, 0u);  // raised to 0
  sim::core::EnvCell::Force off(ms::FL3, false);
  ec = fresh;
  EXPECT_FALSE(MapSize::fit_house_capacity(80, 64, ec, tables));
}

TEST(MapSize, ConstantsOfSize) {
  formats::tables::constants::Constants c;
  for (std::size_t i = 0; i < c.items.size(); ++i) c.items[i] = static_cast<std::int32_t>(i + 1);
  c.items[120] = 1000000000;
  for (auto [w, h] : {std::pair{40u, 32u}, {41u, 32u}, {20u, 100u}}) {
    // 20 by 100 is 2000 blocks, more than standard, but 2000 / 1280 is 1 in whole numbers.
    auto same = MapSize::constants_of_size(c, w, h);
    EXPECT_FALSE(same.scaled());
    // Without scaling the result refers to the caller's table itself, so that table must outlive
    // it.
    EXPECT_EQ(&same.get(), &c);
  }
  auto big = MapSize::constants_of_size(c, 80, 64);
  ASSERT_TRUE(big.scaled());
  // Items 0, 8, 9 and 120 are multiplied by 4, while 1 and 137 keep their values, so scaling picks
  // its items.
  EXPECT_EQ(big->items[0], 4);
  EXPECT_EQ(big->items[8], 36);
  EXPECT_EQ(big->items[9], 40);
  EXPECT_EQ(big->items[120], 2147483647);
  EXPECT_EQ(big->items[1], 2);
  EXPECT_EQ(big->items[137], 138);
}

}  // namespace
