#pragma once
// The extortion goal: the buildings nearest the headquarters that no gang
// controls and the gang does not own, as many as the week's budget allows,
// cut into extortion orders. The building tiles in ring order around each
// centre are kept per thread and follow the building tiles that come and go.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/core/env_switch.hpp"
#include "sim/world/block_stamps.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::ai::extort {

using formats::save::objects::BitGrid;

namespace ring_verify {
// Recomputes the kept building kinds and ring lists on every use and stops
// when they differ.
inline constinit core::EnvCell V{"QZ_RING_VERIFY", core::EnvRule::SetNotZero};
}  // namespace ring_verify

inline constexpr std::size_t MAX_RINGS = 16;

struct RingList {
  std::int32_t cx = 0, cy = 0;
  std::vector<std::array<std::uint16_t, 2>> tiles;
};
struct RingCache {
  std::int32_t width = 0, height = 0;  // in tiles
  world::BlockStamps stamps;
  std::vector<std::uint8_t> kinds;
  std::vector<RingList> rings;  // oldest first
};
// This thread's cache, borrowed for one pick at a time.
std::optional<RingCache>& rings();
// Empties the thread's cache for a test and puts it back afterwards.
class RingsReset {
 public:
  RingsReset();
  ~RingsReset();
  RingsReset(const RingsReset&) = delete;
  RingsReset& operator=(const RingsReset&) = delete;

 private:
  std::optional<RingCache> saved_;
};

struct RingPick {
  BitGrid chosen;
  std::int32_t taken = 0;
};
struct ExtortOrders {
  std::vector<BitGrid> orders;
  RingPick pick;
  std::uint16_t serials = 0;
};

// 3 x (((budget x 2^16) x 9) >> 15) in 32 bits: 54 x budget up to 3640.
std::int32_t extort_limit(std::int32_t budget);
ExtortOrders extort_node(world::World& world, std::uint32_t slot, BitGrid& claimed);
// Advances the order serial by one, then takes tiles in ring order (draws).
RingPick extort_tiles(world::World& world, std::uint32_t slot, BitGrid& claimed);
// 1 where the map's kind is 3 or 9, one byte a tile, row-major.
std::vector<std::uint8_t> kind_members(const world::map::Map& map, std::int32_t width, std::int32_t height);
// The slot of the gang behind a reference, and whether it is a gang column.
std::pair<bool, std::uint8_t> gang_ix(const world::World& world, const world::object::Ref& ref);
// A tile that became a building tile (member) or stopped being one.
struct KindChange {
  std::uint16_t x = 0, y = 0;
  bool member = false;
};
// The ring list after the changes, as ring_list would make it anew; each
// tile changes at most once.
void follow_kinds(RingList& ring, std::span<const KindChange> changes);
// The building tiles of the kinds grid in ring order around (cx, cy).
RingList ring_list(const std::vector<std::uint8_t>& kinds, std::int32_t width, std::int32_t height, std::int32_t cx,
                   std::int32_t cy);

}  // namespace sim::ai::extort
