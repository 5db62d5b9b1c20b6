#include "sim/law/police_car/go_to_map.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "sim/world/map.hpp"

namespace {

namespace pc = sim::law::police_car;
using sim::world::Pos;
using sim::world::TileMark;

sim::world::map::Map city() {
  sim::world::map::Map m;
  m.width = m.height = 2;
  m.tiles.resize(100);
  return m;
}

// No marks and an unmarked destination: the shared map. Otherwise a copy
// with every mark applied in order, then the destination's stop marks
// cleared; marks off the map are skipped.
TEST(GoToMap, SharedMapOrAMarkedCopy) {
  auto m = city();
  std::optional<sim::world::map::Map> copy;
  EXPECT_EQ(&pc::go_to_map(m, {}, Pos::at(3, 3, 0, 0), copy), &m);
  EXPECT_EQ(&pc::go_to_map(m, {}, Pos::at(-1, -1, 48, 48), copy), &m);
  EXPECT_FALSE(copy);

  m.tiles[*m.index(3, 3)].flags2c = 0x41;
  const auto& marked = pc::go_to_map(m, {}, Pos::at(3, 3, 0, 0), copy);
  ASSERT_TRUE(copy);
  EXPECT_EQ(&marked, &*copy);
  EXPECT_EQ(marked.tiles[*m.index(3, 3)].flags2c, 0x01u);
  EXPECT_EQ(m.tiles[*m.index(3, 3)].flags2c, 0x41u) << "the shared map is left alone";

  const std::vector<TileMark> marks{{0, 0x20, 1, 1}, {0x01, 0x40, 3, 3}, {0, 0x40, 50, 50}, {0x20, 0x04, 1, 1}};
  copy.reset();
  const auto& changed = pc::go_to_map(m, marks, Pos::at(-1, -1, 48, 48), copy);
  EXPECT_EQ(changed.tiles[*m.index(1, 1)].flags2c, 0x04u);
  EXPECT_EQ(changed.tiles[*m.index(3, 3)].flags2c, 0x40u);
}

}  // namespace
