// The hostile blocks' marked anchors, kept from one gang slot to the next,
// answer as the tiles do after the blocks change between slots.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sim/core/env_switch.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/gangs/gang_week_update.hpp"
#include "sim/week/full_city_fx.hpp"
#include "sim/world/world.hpp"

namespace {

namespace gw = sim::gangs::gang_week_update;
using sim::core::EnvCell;
using sim::world::World;

std::vector<std::uint32_t> all_slots(World& w) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t s = 0; s < w.gang_slots.size(); ++s) out.push_back(gw::hostile_blocks(w, s));
  return out;
}

// Sets or clears the mark of every building in the blocks, stamping each
// block or, unstamped, behind the grid's back.
void mark_all(World& w, bool on, bool stamped = true) {
  for (std::size_t h = 0; h < w.game.city.blocks.size(); ++h) {
    auto& block = stamped ? *w.game.city.blocks.get_mut(h)
                          : const_cast<formats::save::city::Block&>(w.game.city.blocks[h]);
    for (auto& t : block.tiles)
      if (auto* b = sim::economy::buildings::building_of(t.body))
        b->bits_38_b = static_cast<std::uint16_t>(on ? b->bits_38_b | 8 : b->bits_38_b & ~8);
  }
}

// Marks given and taken away after a first walk: the kept anchors of the
// stamped blocks are asked again, so the verify switch finds them as the
// tiles are at each call, and the answers match a copy of the world walked
// afresh (its blocks have an identity of their own).
TEST(HostileWalk, KeptAnchorsFollowStampedBlocks) {
  const EnvCell::Force verify(gw::HOSTILE_WALK_VERIFY, true);
  World w = full_city_fx::full_city();
  ASSERT_FALSE(w.gang_slots.empty());
  mark_all(w, false);
  const auto unmarked = all_slots(w);
  mark_all(w, true);
  World fresh = w;
  const auto marked = all_slots(w);
  EXPECT_EQ(marked, all_slots(fresh));
  mark_all(w, false);
  EXPECT_EQ(all_slots(w), unmarked);
}

// A change the grid was not told of leaves the kept anchors behind; the
// verify switch stops there.
TEST(HostileWalkDeathTest, VerifyFindsAnUnstampedChange) {
  const EnvCell::Force verify(gw::HOSTILE_WALK_VERIFY, true);
  World w = full_city_fx::full_city();
  ASSERT_FALSE(w.gang_slots.empty());
  mark_all(w, false);
  (void)gw::hostile_blocks(w, 0);
  mark_all(w, true, false);
  EXPECT_DEATH((void)gw::hostile_blocks(w, 0), "QZ_HOSTILE_WALK_VERIFY");
}

}  // namespace
