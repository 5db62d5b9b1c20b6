#pragma once
// The steps of the own business, donate, set up and export orders.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "formats/save/objects/person_route.hpp"
#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::orders::business {

// The business steps: own business (2), donate (8), set up (9) and export
// (31).
void own_business_step(world::Person& person, world::World& world, people::PeopleRun& run);
void donate_step(world::Person& person, world::World& world, people::PeopleRun& run);
void set_up_step(world::Person& person, world::World& world, people::PeopleRun& run);
void export_step(world::Person& person, world::World& world, people::PeopleRun& run);

// Walks the squad to a street spot by the target building; the order keeps
// its target and is in phase 1.
void walk_to_building(world::Person& person, world::World& world, people::PeopleRun& run);
// The phrase of the person, heard when his gang is the local player's.
void sound(world::World& world, world::object::ObjId person, const formats::save::objects::Pos& at, std::uint64_t code);
// Appends a donation entry (kind 12) of the amount by gang slot g.
void add_donation(world::World& world, std::uint8_t g, std::int32_t amount);
// The building kind byte of the tile; none off the map.
std::optional<std::uint8_t> tile_kind(const world::World& world, std::int32_t x, std::int32_t y);

}  // namespace sim::orders::business
