#pragma once
// Custody: which of a keeper's crime events names a prisoner, and the
// custody report of a prisoner handed over.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol::arrest {

// (state word, named) per event: the index of the named entry whose word
// has the lowest low five bits, the first among equals; none when no entry
// is named.
std::optional<std::size_t> lowest_state_named(std::span<const std::pair<std::uint32_t, bool>> entries);

// The keeper's (police or FBI) crime event that names the person with that
// game identifier among its perpetrators, the lowest state first; none
// when no event names him.
std::optional<world::object::ObjId> event_of_person(const world::World& world, world::object::ObjId keeper,
                                                    std::uint32_t game_id);

// Appends the custody report (kind 9) of the person and its "report.kind9"
// link to the event (or to nothing without one); once per person.
void add_custody_report(world::World& world, std::uint32_t game_id, bool has_event, world::object::ObjId event);

}  // namespace sim::law::patrol::arrest
