#pragma once
// Link-list steps of the people ticks: dropping an actor's pending-message
// links, a lieutenant's slot list, the gangs of the world in slot order and
// the flight goal a person is running.
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/world/goal.hpp"
#include "sim/world/object.hpp"
#include "sim/world/person_links.hpp"

namespace sim::world {
struct GangSlot;
}

namespace sim::people {

inline constexpr std::string_view PENDING_LINK = world::person_links::MESSAGE_SENDER;
inline constexpr std::string_view SLOT_LINK = world::link_names::SLOTS_AT_0;
inline constexpr std::string_view GANGSTER_LINK = world::person_links::SQUAD_LEADER;
// Gangs looked at for territory.
inline constexpr std::size_t MAX_GANGS = 8;

// The first link of the name, none when the object has none.
const world::object::Link* first_link(std::span<const world::object::Link> links, std::string_view name);
// Removes every pending-message link, the others keeping their order.
void remove_pending(std::vector<world::object::Link>& links);
// (slot number, member) of every slot link that names an object, sorted by
// slot, then member, equal pairs keeping their order.
std::vector<std::pair<std::uint32_t, world::object::ObjId>> slot_list(std::span<const world::object::Link> links);
// The gang objects of the first eight gang slots, in slot order.
std::vector<world::object::ObjId> gang_list(std::span<const world::GangSlot> slots);
// The first top-level flight goal with the same link word as `flight`.
world::goals::Goal* find_flight(world::goals::GoalList& list, const world::goals::Goal& flight);

}  // namespace sim::people
