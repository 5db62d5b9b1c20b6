#pragma once
// The squad record made from a policeman, its in-place form for a
// detective's copy, named child lists, and the draws of a position copy.
#include <cstddef>
#include <optional>
#include <string_view>

#include "formats/save/objects/police.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::core::rng {
struct GameRng;
}
namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::law::police_week {

// Resets a policeman's record copied for a detective, in place: wages and
// payroll cleared, order flags and flag bytes reset, kind 18, attitudes from
// base 250. Returns the number of gang columns written.
std::size_t detective_copy(formats::save::objects::person::Type11& record);

// A squad of no vehicle and no saved members whose boss is the policeman
// (a `T11` record or the base of a `T12`) reset as `detective_copy` does,
// with his queued routes and current route dropped.
formats::save::objects::person::Type12 squad_from_policeman(const formats::save::objects::person::Type11& source);

// The object's child list of that name, appended empty when it has none.
world::object::ChildList& child_list_mut(world::World& w, world::object::ObjId id, std::string_view field);

// None with no draw on a building tile (kind 1 to 11); elsewhere, on or off
// the map, a direction draw, a meeting spot reset there and the next street
// spot.
std::optional<world::Pos> copy_draws(const world::map::Map& map, core::rng::GameRng& rng, const world::Pos& at);
// `copy_draws` over the current map and the world's generator.
std::optional<world::Pos> copy_set_pos_draws(world::World& w, const world::Pos& at);
// Exactly `copy_draws`.
std::optional<world::Pos> area_copy_draws(const world::map::Map& map, core::rng::GameRng& rng, const world::Pos& at);

}  // namespace sim::law::police_week
