#pragma once
// The order in which a new informer visits the gangs' doors, the look it
// takes, the order in which a target's people are listed and what an
// informer offers of them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/law/informer.hpp"
#include "sim/world/object.hpp"

namespace sim::core::rng {
struct GameRng;
}

namespace sim::law::informer {

using world::object::ObjId;
inline constexpr std::uint8_t FREE_HOODS = 8;

// One draw picks the order in which the doors are visited; an absent door
// is the empty waypoint.
std::array<formats::save::objects::Pos, 4> pick_waypoints(
    const std::array<std::optional<formats::save::objects::Pos>, 4>& doors, core::rng::GameRng& rng);
// The look of a new informer: the first of 0, 1, 2 not in use, else 3.
std::uint8_t spawn_mode(std::span<const std::uint32_t> values);
// A target's people (gang slot 0 to 7, or FREE_HOODS) in listing order.
std::vector<ObjId> gang_walk(const world::World& w, std::uint8_t target);
// What an informer of level v offers of a target with u unknown people.
std::int32_t knows_of(std::size_t unknown, std::int32_t level);

}  // namespace sim::law::informer
