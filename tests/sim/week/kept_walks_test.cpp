// The weekly turn's kept walk answers as walked afresh: the property lists'
// tile walk kept from one gang slot to the next.
#include <gtest/gtest.h>

#include <algorithm>

#include "sim/core/env_switch.hpp"
#include "sim/gangs/property_lists.hpp"
#include "sim/week/full_city_fx.hpp"
#include "sim/world/links.hpp"
#include "sim/world/world.hpp"

namespace {

using sim::core::EnvCell;
using sim::world::World;

// A tile the walk kept for every slot loses its controller: the next slot's
// lists no longer hold it, and the verify switch finds the kept walk fresh.
TEST(KeptWalks, PropertyListsFollowAChangedController) {
  const EnvCell::Force verify(sim::gangs::property_lists::PROPERTY_WALK_VERIFY, true);
  World w = full_city_fx::full_city();
  ASSERT_FALSE(w.gang_slots.empty());
  namespace pl = sim::gangs::property_lists;
  for (std::uint32_t s = 0; s < w.gang_slots.size(); ++s) pl::rebuild_property_lists(w, s);
  std::uint32_t slot = 0;
  while (slot < w.gang_slots.size() && w.gang_slots[slot].tiles.tiles_1fc.empty()) ++slot;
  ASSERT_LT(slot, w.gang_slots.size()) << "no gang lists a business";
  const auto before = w.gang_slots[slot].tiles;
  const auto pos = before.tiles_1fc.front();
  const std::size_t block = std::size_t{w.game.city.width} * (pos.y / 5) + pos.x / 5;
  auto* link = w.tile_links.find_mut(block, pos.y % 5 * 5 + pos.x % 5);
  ASSERT_NE(link, nullptr);
  link->controller = sim::world::object::Ref();

  pl::rebuild_property_lists(w, slot);
  const auto& after = w.gang_slots[slot].tiles;
  EXPECT_EQ(after.tiles_1fc.size() + 1, before.tiles_1fc.size());
  EXPECT_EQ(std::ranges::count_if(after.tiles_1fc, [&](auto t) { return t.x == pos.x && t.y == pos.y; }), 0);
  EXPECT_EQ(after.tiles_1dc, before.tiles_1dc);
  EXPECT_EQ(after.tiles_23c, before.tiles_23c);
}

}  // namespace
