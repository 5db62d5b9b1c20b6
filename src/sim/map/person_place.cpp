/*
 * Moves a person to a packed position. It sets a civilian's street kind from the tile there,
 * stores the position and hands the person to the world's tile lists.
 */
#include "sim/map/person_place.hpp"

#include "formats/save/city.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/life_state.hpp"

namespace sim::map::person_place {

namespace {

constexpr std::uint8_t BUILDING_STREET_KIND = 41;
constexpr std::uint8_t OFF_MAP_STREET_KIND = 54;
constexpr std::uint8_t RETIRED = 3;

}  // namespace

void person_set_pos(world::World& world, const world::map::Map& map, world::object::ObjId person, std::uint64_t packed) {
  using world::object::Class;
  const auto cls = static_cast<std::uint8_t>(world.obj(person).cls);
  if (cls < static_cast<std::uint8_t>(Class::Civilian) || cls > static_cast<std::uint8_t>(Class::Informer)) return;
  // The halves are read as signed, so 0xFFFF becomes -1 and counts as off the map.
  const auto x = static_cast<std::int16_t>(packed & 0xFFFF);
  const auto y = static_cast<std::int16_t>(packed >> 16 & 0xFFFF);
  const auto* actor = world.obj(person).data.actor();
  if (!actor) return;
  const bool retired = world::life_state(*actor) == RETIRED;
  const bool on = x >= 0 && y >= 0 && x < world::tiles_across(std::int64_t{map.width}) && y < world::tiles_across(std::int64_t{map.height});
  const auto* tile = on ? map.tile(x, y) : nullptr;
  auto& data = world.obj_mut(person).data;
  // Set before the off-map return, because leaving the map changes this field too. A tile that is
  // no street gives 41.
  if (auto* c = data.civilian(); c && !retired)
    c->street_kind = !tile ? OFF_MAP_STREET_KIND : tile->kind != formats::save::city::tile_kind::STREET ? BUILDING_STREET_KIND : tile->street_kind;
  // The old position and tile lists stay as they are.
  if (!on) return;
  data.actor()->base.pos = {x, y, static_cast<std::uint8_t>(packed >> 32 & 0xFF),
                            static_cast<std::uint8_t>(packed >> 40 & 0xFF)};
  // The call gets the person alone, so the new position has to be stored before it.
  world.place_on_map(person);
}

}  // namespace sim::map::person_place
