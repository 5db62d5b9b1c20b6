#pragma once
// The step of the recruit order.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "formats/save/objects/person_route.hpp"
#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::combat::arrest_marker {
struct Markers;
struct Spot;
}

namespace sim::orders::recruit {

// The step of the recruit order (15).
void recruit_step(world::Person& person, world::World& world, people::PeopleRun& run);

// The person walks to a street spot near the spot, watches the target and
// walks back; the spot is advanced.
void walk_and_back(world::Person& person, world::World& world, people::PeopleRun& run,
                   combat::arrest_marker::Spot& spot, world::object::ObjId target);
// The recruiter's target tile is searched: its area bit goes, and phase 0.
void recruit_next_tile(world::Person& recruiter);

// Counted for each candidate a searching recruiter meets while the world
// has no recruit terms (World::recruit_terms): nobody accepts.
inline constexpr std::string_view NOTE_NO_RECRUIT_TERMS = "recruit: no recruit terms this week; nobody signs up";

}  // namespace sim::orders::recruit
