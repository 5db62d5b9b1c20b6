#pragma once
// Taking people off their work before they are moved, released or given new
// orders, and two list clean-ups of the weekly turn.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::police_week {

// Actors of classes 11 to 30 lose their current route and its "route." links.
void drop_current_route(world::World& w, world::object::ObjId person);
// A lawyer or accountant lets go of his cars.
void clear_job_link(world::World& w, world::object::ObjId person);
// Removes every link of exactly that name.
void clear_link(world::World& w, world::object::ObjId id, std::string_view field);
// A detective or FBI leader takes his last queued route as his current one;
// false for anyone else.
bool clear_orders(world::World& w, world::object::ObjId person);
// `clear_orders` for each detective of the police's "type12.2"; false
// without a police object.
bool clear_detective_orders(world::World& w);
// The guard list of a building type and of a special building's plot type;
// none for types that have none.
std::optional<std::size_t> building_guard_list(std::uint32_t type);
std::optional<std::size_t> plot_guard_list(std::uint32_t type);
// The world list rows from which dead objects are dropped.
std::vector<std::size_t> dead_drop_lists();
// Keeps the text records of the police's and the FBI's crime events on the
// map; the number of records before.
std::size_t prune_event_texts(world::World& w);

}  // namespace sim::law::police_week
