#pragma once
// The gang slots' five property lists, rebuilt once a week from the city's
// tiles and their controllers.
#include <array>
#include <cstdint>
#include <memory>

#include "sim/core/env_switch.hpp"

namespace sim::world {
struct World;
}

namespace sim::gangs::property_lists {

// The lengths of the new lists 1, 2, 4 and 5 and the positions added to
// list 3, in list order: list 1, list 2, list 3 additions, list 4, list 5.
using RebuildCounts = std::array<std::uint32_t, 5>;

// Lists 1, 2, 4 and 5 from nothing, list 3 only grown. A slot past the
// slot list changes nothing and counts 0. Draws nothing.
RebuildCounts rebuild_property_lists(world::World& world, std::uint32_t slot);

// The city's listed tiles sorted out once by the gang whose lists each may
// join, for the rebuilds of every slot in a row: each slot then reads only
// its own gang's tiles. Between them the tiles, their links and the objects
// must stay as they were (the rebuilds change only the slots' lists).
class SlotPass {
 public:
  explicit SlotPass(const world::World& world);
  ~SlotPass();
  SlotPass(SlotPass&&) noexcept;
  SlotPass& operator=(SlotPass&&) noexcept;
  // As rebuild_property_lists.
  RebuildCounts rebuild(world::World& world, std::uint32_t slot) const;

  struct Sorted;

 private:
  std::unique_ptr<Sorted> sorted_;
};

// QZ_PROPERTY_WALK_VERIFY: the tile walk kept from the slot before is
// checked against one walked afresh, and each slot's lists made from the
// sorted tiles against those read from the whole walk.
inline constinit core::EnvCell PROPERTY_WALK_VERIFY{"QZ_PROPERTY_WALK_VERIFY", core::EnvRule::ExactlyOne};

}  // namespace sim::gangs::property_lists
