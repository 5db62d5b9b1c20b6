#pragma once
// Construction of the business a finished build order asks for.
#include <cstdint>

namespace sim::world {
struct World;
}

namespace sim::economy::building_construct {

// The answer of a construction.
enum class Answer : std::uint8_t {
  Built = 0,     // the business stands; `block` and `cell` name its tile
  Refused = 1,   // nothing was built
  Diverged = 2,  // a path this program does not follow; nothing was built
};

struct ConstructResult {
  Answer answer = Answer::Refused;
  std::uint32_t block = 0;
  std::uint32_t cell = 0;
  bool operator==(const ConstructResult&) const = default;
};

// Builds a business of tile kind `kind` (family member `sub`) on the vacant
// building at tile (x, y).
ConstructResult construct(world::World& world, std::int32_t x, std::int32_t y, std::uint8_t kind, std::uint8_t sub);
// A legal business of kind `sub` ordered on the cell: one tile, a shop row,
// a large lot or the whole inner square, by the kind's lot size.
ConstructResult legal(world::World& world, std::uint32_t block, std::uint32_t cell, std::uint8_t sub);

}  // namespace sim::economy::building_construct
