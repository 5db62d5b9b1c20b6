#pragma once
// The controller and owner of a city tile, with the side effects a change
// of either carries: the gangs' knowledge of the tile, the presence
// counters of the anchor's block, the gangs' area grids, the gang tile
// lists and the places of the persons involved.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "formats/save/city.hpp"
#include "sim/world/gang_tiles.hpp"
#include "sim/world/object.hpp"

namespace sim::world::map {
struct Map;
}

namespace sim::map {
}
namespace sim::world {
struct World;
struct TileLink;
}  // namespace sim::world

namespace sim::map::tile_controller {

using world::object::ObjId;
using ListPos = world::GangTiles::Tile;

// The first gang up the object's owner chain.
std::optional<ObjId> gang_of(const world::World& world, ObjId object);

// 0 when nothing changed, 1 when the controller was set or cleared.
// `map` may be null.
std::int32_t set_controller_on(world::World& world, std::shared_ptr<const world::map::Map> map, std::size_t block,
                               std::size_t tile, bool set, ObjId who);
std::int32_t set_controller(world::World& world, std::uint32_t block, std::uint32_t tile, bool set, ObjId who);
void set_owner(world::World& world, std::uint32_t block, std::uint32_t tile, bool set, ObjId gang);
// The tile's position as the gang lists store it: bytes on a city of at
// most 40 x 32 blocks.
ListPos list_pos(const world::World& world, std::uint32_t block, std::uint32_t tile);
// Tile position and home tile of an acting person (classes 10, 20 to 25).
void set_actor_place(world::World& world, ObjId person, std::int16_t x, std::int16_t y, std::uint16_t home_x,
                     std::uint16_t home_y);
// 0 when (x, y) is off the map, else set_controller_on at the tile that
// carries the building's controller link.
std::int32_t give_business(world::World& world, std::int16_t x, std::int16_t y, ObjId who);
// A gang leaves the game: owners of its slot cleared, its knowledge gone.
void gang_end_scan(world::World& world, std::uint8_t slot);
void gang_end_lists(world::World& world, ObjId gang);
void gang_end_tiles(world::World& world, ObjId gang, const world::GangTiles& lists);

// ---- shared with the other tile rules ----
// The tile; the block and tile must exist.
const formats::save::city::Tile& tile_at(const world::World& world, std::uint32_t block, std::uint32_t tile);
// For change: stamps the block.
formats::save::city::Tile& tile_mut(world::World& world, std::uint32_t block, std::uint32_t tile);
// The tile's link, appended with both references none when missing.
world::TileLink& link_of(world::World& world, std::uint32_t block, std::uint32_t tile);
// The tile link's controller or owner when it names an object.
std::optional<ObjId> controller_of(const world::World& world, std::uint32_t block, std::uint32_t tile);
std::optional<ObjId> owner_of(const world::World& world, std::uint32_t block, std::uint32_t tile);
// A gang's slot index; stops with "not a gang object" for any other object.
std::uint32_t gang_slot_index(const world::World& world, ObjId gang);
// The gang slot index of a person (low five bits of its hood flags).
std::uint32_t person_slot_index(const world::World& world, ObjId person);
// The gang slot that holds the gang object; null when none does.
world::GangTiles* gang_tiles(world::World& world, ObjId gang);
// The controlled-building list of a building kind; null for kinds without one.
std::vector<ListPos>* controlled_list(world::GangTiles& tiles, std::uint8_t kind);
// Removes the first entry equal to the position.
void list_remove(std::vector<ListPos>& list, ListPos p);

}  // namespace sim::map::tile_controller
