#pragma once
// The passes that follow a load: the police station's place, large-city
// repairs, tile sub-entries, lieutenants' hours, the police's id lists, the
// gangs' tile lists, the scenario's street cleanup, and the loader's draws.
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/save/city.hpp"
#include "formats/save/objects/person_staff.hpp"
#include "sim/world/object.hpp"
#include "sim/world/world.hpp"

namespace sim::lifecycle {

// The early repairs, heal_large_city, then after_game_load_exact.
world::World after_game_load(world::World w);
// The passes that bring a loaded world to the played game's state after
// its loader, ending with the loader's draws.
world::World after_game_load_exact(world::World w);
// Lieutenants: slot words cleared and, in the saved layout, hours kept only
// for the lieutenant's own plans (week copies).
void lieutenant_slots_after_load(world::World& w);
// The same for one lieutenant's record; whether it changed.
bool lieutenant_slots_after_load(formats::save::objects::person::Type1F& lt, bool saved_layout);
// Widens the gangs' grids and scales the economy on a large city; the
// number of gangs whose grids grew.
std::uint32_t heal_large_city(world::World& w);

// Makes the links named `field` one id list without repeats: sorted by place,
// links without a resolved target dropped, each (place before `index`,
// target) kept once, and place `index` numbered 0, 1, 2... within each run of
// equal leading places. The kept links go to the end of the list. `index` is
// 1 or 2.
void unique_id_lists(std::vector<world::object::Link>& links, std::string_view field, std::size_t index);

// Clears the street furniture that a scenario city carries along its road
// lines (block codes 62 to 65, 68, 70 and the ring road's 27, 28 and 30);
// the number of sub-entries removed from wholly cleared tiles.
std::uint32_t scenario_street_cleanup(formats::save::city::Blocks& blocks, std::uint32_t width);

}  // namespace sim::lifecycle
