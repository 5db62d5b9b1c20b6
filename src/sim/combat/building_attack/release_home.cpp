/*
 * Finds the building tile at a person's home spot, follows it to the tile with the controller link
 * and clears that link if it names him.
 */
#include "sim/combat/building_attack/release_home.hpp"

#include "sim/combat/building_attack/controller_slot.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/world/world.hpp"

namespace sim::combat::building_attack {

std::optional<std::pair<std::uint32_t, std::uint32_t>> actor_release_home(world::World& world, const world::map::Map& map,
                                                                          world::object::ObjId person) {
  const auto* a = world.obj(person).data.actor();
  if (!a) return std::nullopt;
  const auto x = static_cast<std::int16_t>(a->spot_x.v);
  const auto y = static_cast<std::int16_t>(a->spot_y.v);
  // The sign is checked before the coordinates are turned into block and tile numbers, which are
  // unsigned.
  if (x < 0 || y < 0 || !world.on_map(x, y)) return std::nullopt;
  const auto* t = map.tile(x, y);
  if (!t || t->kind < 1 || t->kind > 11) return std::nullopt;
  const auto block = static_cast<std::uint32_t>(world::block_index(x, y, world.city_width()));
  const auto tile = static_cast<std::uint32_t>(world::tile_in_block(x, y));
  const auto [b, k] = combat::building_attack::controller_slot_tile(world, map, block, tile);
  const auto* link = world.tile_links.find(b, k);
  // Living in a building is not enough: without this test a mere resident's release would remove
  // somebody else's control.
  if (!link || link->controller.to() != person) return std::nullopt;
  map::tile_controller::set_controller_on(world, nullptr, b, k, false, 0);
  // The caller gets the tile that held the link, which can differ from the home tile.
  return std::pair{b, k};
}

}  // namespace sim::combat::building_attack
