#pragma once
// Area patrols: an officer sent to a cell of blocks becomes a squad of the
// police's "type12.1" list with one patrol route over the cell.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "formats/save/objects/person_route.hpp"
#include "sim/law/patrol/alloc.hpp"
#include "sim/law/police_week/guards.hpp"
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

// Counter i into the i-th 32-bit counter of `wanted_totals`, for i below
// min(count, 8, counters).
void write_area_counters(formats::save::objects::person::Type21& police, std::span<const std::uint32_t> counters,
                         std::size_t count);

inline constexpr std::string_view NOTE_NO_CELLS = "area patrols: city under 4 blocks, no cells";
inline constexpr std::string_view NOTE_GRID_NOT_OFFICER = "area patrols: grid link to someone not of the police";

// A policeman or a police squad: the only people the police's guard and grid
// links may name (a damaged save can name anyone).
bool police_person(const world::World& world, world::object::ObjId id);
inline constexpr std::uint32_t PROBE_AREA = 0x577450;

// The place of a "grid" link to the k-th officer of cell (column, row) of a
// grid of `rows` rows: (column * 8 + row, k, 0) up to 8 rows, else
// (column, k, row + 1).
std::array<std::uint32_t, 3> grid_link_at(std::uint32_t column, std::uint32_t row, std::uint32_t k, std::size_t rows);
// The cell a link's place names: index 2 of 0 is the first form.
std::pair<std::uint32_t, std::uint32_t> grid_link_cell(const std::array<std::uint32_t, 3>& at);

struct AreaCounts {
  std::uint32_t placed = 0;
  std::uint32_t dismissed = 0;
  std::uint32_t no_start = 0;
  bool operator==(const AreaCounts&) const = default;
};

// The allocation's input from the world: the blocks, the police's attitude
// bytes, the gang columns, the force's counts, the divisor (constants 134)
// and the mayor's rows.
patrol::alloc::Input area_input(const world::World& w, world::object::ObjId police);

// An officer's position (actors of class `first_class` and above; none
// otherwise) and whether he is retired.
patrol::alloc::OfficerPos officer_pos(const world::World& w, world::object::ObjId id, std::uint8_t first_class);

// Applies the allocation's events in order: a posted officer becomes an area
// patrol at his start, a released one's copy a policeman again. `table` maps
// officer indexes to persons and takes the new ones.
void apply_area_events(world::World& w, world::object::ObjId police,
                       const patrol::alloc::AllocResult<std::uint32_t>& out, const patrol::alloc::Context& ctx,
                       std::vector<world::object::ObjId>& table, const world::map::Map& map);

// Replaces the police's "grid" links by one per officer of each cell
// (columns of rows), in that order.
void write_grid_links(world::World& w, world::object::ObjId police,
                      const std::vector<std::vector<std::vector<world::object::ObjId>>>& cells);

// The police's "type11" list becomes `ids` (nothing without the list).
void set_type11(world::World& w, world::object::ObjId police, std::vector<world::object::ObjId> ids);

// The week's area patrols: last week's cells read back from the "grid"
// links, the free officers spread over the cells, the posted ones made
// area-patrol squads, released ones policemen again, the cells written back
// as "grid" links and the per-gang counters into `wanted_totals`. `gp5` handles a
// cell once however many gangs mark it.
AreaCounts area_patrols_phase(world::World& w, world::object::ObjId police, std::vector<world::object::ObjId> free,
                              const std::vector<Records>& rows, bool gp5);

}  // namespace sim::law::police_week
