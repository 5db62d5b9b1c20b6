#pragma once
// Area patrols: an officer sent to a cell of blocks becomes a squad of the
// police's "type12.1" list with one patrol route over the cell.
#include <cstdint>
#include <optional>
#include <span>

#include "formats/save/objects/field_types.hpp"
#include "formats/save/objects/person_route.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace formats::save::objects::person {
struct Type21;
}
namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::law::police_week {

inline constexpr std::uint8_t AREA_ROUTE_KIND = 14;

// The route head of an area patrol over `grid`, serial `serial`.
formats::save::objects::person::RouteHead area_route_head(const formats::save::objects::BitGrid& grid,
                                                          std::uint16_t serial);

// Turns officer `id` into the squad patrolling `grid` (a policeman or a
// squad is retired and made anew; anything else is moved as it is and gets
// no route), advancing the order serial by his routes and then by 2, and
// places it at `start` when there is one. Returns the squad.
world::object::ObjId area_patrol_set_up(world::World& w, world::object::ObjId police, world::object::ObjId id,
                                        const formats::save::objects::BitGrid& grid,
                                        const std::optional<world::Pos>& start, const world::map::Map& map);

// Exactly `policeman_from_detective`.
world::object::ObjId area_patrol_dismiss(world::World& w, world::object::ObjId police, world::object::ObjId id);

// Counter i into the i-th 32-bit counter of `f_ed8`, for i below
// min(count, 8, counters).
void write_area_counters(formats::save::objects::person::Type21& police, std::span<const std::uint32_t> counters,
                         std::size_t count);

}  // namespace sim::law::police_week
