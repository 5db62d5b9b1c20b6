/*
 * Checks how map tiles are presented to the behaviour rules and how the rule for entering a
 * building reads them. The rule asks for tiles through the virtual tile() of MapStreets, so a
 * recording subclass can show which tiles it looked at and in what order. Draw counts are compared
 * too, since a refusal may come before or after the random draw. The last test fixes the order in
 * which surrounding cells are searched.
 */
#include "sim/map/behaviour/street_map.hpp"

#include <gtest/gtest.h>

#include "sim/map/path/street_city.hpp"
#include "sim/map/path/street_fx.hpp"
#include "sim/map/behaviour/rules.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/core/rng.hpp"

namespace {

using sim::map::behaviour::MapStreets;
using sim::map::behaviour::TileView;

// Records every tile it is asked for.
class Recording : public MapStreets {
 public:
  using MapStreets::MapStreets;
  // Notes the request before passing it on, so tiles outside the map are recorded as well.
  std::optional<TileView> tile(std::int32_t x, std::int32_t y) override {
    asked.emplace_back(x, y);
    return MapStreets::tile(x, y);
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> asked;
};

TEST(TileView, FromTheTileAndItsAnchor) {
  auto m = street_fx::draw({"S....", "....."}, "anchor 1 1 3 1\n");
  // The flag bits are set on (3, 1), the anchor of (1, 1), while building type and main tile are
  // set on (1, 1) itself. The view of (1, 1) combines them: low_bits is the lowest three bits, and
  // bits is the rest shifted down by 3 with bits 11 to 15 masked out, hence 0x1FFF07FF.
  m.tile_mut(3, 1).tile->bits38 = 0xFFFFFFFFu;
  m.tile_mut(1, 1).tile->building_type = 7;
  m.tile_mut(1, 1).tile->main = {4, 4};
  auto v = sim::map::behaviour::view_tile(m, 1, 1);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->bits, 0x1FFF07FFu);
  EXPECT_EQ(v->low_bits, 7);
  EXPECT_EQ(v->kind, 3);
  EXPECT_EQ(v->building_type, 7);
  EXPECT_EQ(v->main, (std::pair<std::int16_t, std::int16_t>{4, 4}));
  auto s = sim::map::behaviour::view_tile(m, 0, 0);
  EXPECT_TRUE(s->walkable);
  EXPECT_EQ(s->street_kind, 0x10);
  EXPECT_FALSE(sim::map::behaviour::view_tile(m, 5, 0));
  MapStreets view(m);
  // The rule size is 200 by 160 even though the drawn map is only 5 by 2.
  EXPECT_EQ(view.rule_tiles(), (std::pair<std::int32_t, std::int32_t>{200, 160}));
  EXPECT_TRUE(view.street_kind_used(0x10));
  EXPECT_FALSE(view.street_kind_used(0x1E));
}

TEST(BuildingEnterable, TestsAndTheDraw) {
  auto m = street_fx::street_city();
  struct Case {
    std::int32_t x, y;
    bool want;
    int draws;
  };
  auto blocked = m;
  blocked.tile_mut(6, 6).tile->bits38 = 0x80 << 3;  // bits & 0x80 of the view
  blocked.tile_mut(8, 8).tile->bits38 = 1;          // low bits
  auto noisy = m;
  // The only door of (6, 8) faces a street without pavement: the draw is still made.
  noisy.doors.push_back({0, 255, 255, 255});
  noisy.tile_mut(6, 8).tile->building_type = 2;
  noisy.tile_mut(5, 8).tile->street_kind = 0x1E;
  // The last number is the expected count of draws. Refusals based on the tile itself cost none,
  // whereas (6, 8) passes those tests, draws, and fails only at its door.
  for (auto [map, c] : {std::pair{&m, Case{6, 6, true, 1}}, {&m, Case{7, 7, false, 0}},  // centre, not kind 2
                        {&m, Case{5, 6, false, 0}}, {&m, Case{-2, 6, false, 0}}, {&blocked, Case{6, 6, false, 0}},
                        {&blocked, Case{8, 8, false, 0}}, {&noisy, Case{6, 8, false, 1}}}) {
    sim::core::rng::GameRng rng{12};
    Recording view(*map);
    EXPECT_EQ(sim::map::behaviour::building_enterable(rng, view, c.x, c.y), c.want) << c.x << "," << c.y;
    EXPECT_EQ(street_fx::draws_between(sim::core::rng::GameRng{12}, rng), c.draws) << c.x << "," << c.y;
  }
  // A centre cell of kind 2 stands for its main tile; the view records every tile it is asked.
  auto k2 = m;
  k2.tile_mut(7, 7).tile->kind = 2;
  k2.tile_mut(7, 7).tile->main = {6, 6};
  sim::core::rng::GameRng rng{12}, check{12};
  Recording view(k2);
  EXPECT_TRUE(sim::map::behaviour::building_enterable(rng, view, 7, 7));
  const std::uint32_t d = check.next();
  // The low two bits of the draw choose the side that is looked at first: 0 is (5, 6), 1 is (6,
  // 7), 2 is (6, 5) and 3 is (7, 6). The sides surround the main tile (6, 6), not the cell (7, 7)
  // that was asked about.
  const std::pair<std::int32_t, std::int32_t> sides[4] = {{5, 6}, {6, 7}, {6, 5}, {7, 6}};
  ASSERT_GE(view.asked.size(), 3u);
  EXPECT_EQ(view.asked[0], (std::pair<std::int32_t, std::int32_t>{7, 7}));
  EXPECT_EQ(view.asked[1], (std::pair<std::int32_t, std::int32_t>{6, 6}));
  EXPECT_EQ(view.asked[2], sides[d & 3]);
}

TEST(BuildingEnterable, ProbeNote) {
  auto m = street_fx::street_city();
  sim::core::draw_probe::start_notes();
  sim::core::rng::GameRng rng{0xABCDEF};
  MapStreets view(m);
  sim::map::behaviour::building_enterable(rng, view, 6, 6);
  auto notes = sim::core::draw_probe::take_notes();
  ASSERT_TRUE(notes);
  ASSERT_EQ(notes->size(), 1u);
  // The note gives the generator state from before the draw, in hex, so a call can be replayed
  // from it.
  EXPECT_EQ((*notes)[0], "B 6,6 seed=abcdef");
}

TEST(LookAround, Order) {
  const auto order = sim::map::behaviour::look_around_order();
  using P = std::pair<std::int16_t, std::int16_t>;
  // 361 is 19 times 19, the offsets -9 to 9 on both axes. After the centre come square rings:
  // first the left and right columns row by row, then the top and bottom cells between them, which
  // is why the last ring ends with (8, -9) and (8, 9). With equal distances the earlier cell wins
  // a search, so the order counts.
  ASSERT_EQ(order.size(), 361u);
  EXPECT_EQ(std::vector<P>(order.begin(), order.begin() + 9),
            (std::vector<P>{{0, 0}, {-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}, {0, -1}, {0, 1}}));
  EXPECT_EQ(order[359], (P{8, -9}));
  EXPECT_EQ(order[360], (P{8, 9}));
  std::set<P> all(order.begin(), order.end());
  EXPECT_EQ(all.size(), 361u);
}

}  // namespace
