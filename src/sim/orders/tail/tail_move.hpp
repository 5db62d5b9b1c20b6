#pragma once
// The tail's distances and its step toward a target.
#include <cstdint>

#include "formats/save/objects/field_types.hpp"
#include "sim/world/fwd.hpp"

namespace sim::orders::tail {

using SavedPos = formats::save::objects::Pos;

// sqrt(dx^2 + dy^2) of the fine differences, truncated and kept within i32.
std::int32_t distance(const SavedPos& a, const SavedPos& b);
// From `from`'s tile, at most `step` tiles along the angle toward `to`, then
// onto the nearest street.
SavedPos move_towards(world::World& world, const people::PeopleRun& run, const SavedPos& from, const SavedPos& to,
                      std::int32_t step);

// The tile (offsets 0) of an officer's or hood's squad leader when he is
// present, else of `fallback`.
SavedPos c4_at(const world::World& world, std::uint32_t target, const SavedPos& fallback);
// The street-order marker byte of a squad leader or lieutenant; 0 for others.
std::uint8_t flags_150(const world::World& world, std::uint32_t id);

}  // namespace sim::orders::tail
