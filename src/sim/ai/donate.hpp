#pragma once
// Where a computer gang makes a donation (goal 37): a reachable building of
// tile kind 7 in a neighbourhood where the gang holds some blocks, but few,
// and that is not among the richest; and the price of a donation.
#include <cstdint>
#include <optional>
#include <utility>

#include "formats/save/objects/field_types.hpp"

namespace sim::world {
struct World;
}

namespace sim::ai::donate {

// The blocks within five of (bx, by) inside the city: their count, land
// bytes' sum and how many the grid holds.
struct Neighbourhood {
  std::int32_t blocks = 0, land = 0, held = 0;
  // Some held and the average land byte below 192.
  bool accepts() const { return held > 0 && land / blocks < 192; }
  bool operator==(const Neighbourhood&) const = default;
};
Neighbourhood neighbourhood(const world::World& w, const formats::save::objects::BitGrid& grid, std::int32_t bx,
                            std::int32_t by);

// The chosen tile; the door questions draw from the world's generator.
std::optional<std::pair<std::uint16_t, std::uint16_t>> donate_place(world::World& w, std::uint32_t slot);
// 2500 + 1250 × the land value of the tile's block; 2500 outside the block list.
std::int32_t place_donation(const world::World& w, std::int32_t x, std::int32_t y);

}  // namespace sim::ai::donate
