/*
 * Counts the random numbers a loader uses up for a given world, without drawing any itself.
 * `loader_draws` sums the shares of the city's blocks and tiles, the living objects by class and
 * the `type07s` records of chunk 19; outside the saved layout it adds one more and the vehicles of
 * each gang slot. `scenario_train_place_draw_index` counts back from that total to the train's
 * draw.
 */
#include "sim/lifecycle/load_draws.hpp"

#include <variant>

#include "sim/world/world.hpp"

namespace sim::lifecycle::load_draws {

using world::object::Class;
using world::object::ObjId;

namespace {

std::uint32_t count(std::size_t n) { return static_cast<std::uint32_t>(n); }

std::uint32_t object_draws(const world::object::Object& o) {
  switch (o.cls) {
    case Class::Smoke:
    case Class::Tram:
    case Class::Vehicle0B:
    case Class::Car:
    case Class::Gang:
      return 1;
    case Class::Train:
      return 8;
    case Class::Truck:
      return 2;
    case Class::Junction:
      // One draw for the junction and one for each item of its three lists: 2, 0 and 3 items make
      // 6.
      if (auto* j = o.data.get_if<world::object::rec::Junction>())
        return 1 + count(j->a.v.size()) + count(j->b.v.size()) + count(j->c.v.size());
      return 1;
    default:
      return 0;
  }
}

std::uint32_t vehicle_list_length(const world::World& world, ObjId id) {
  return count(world.obj(id).child_list(world::link_names::VEHICLE).size());
}

}  // namespace

std::uint32_t loader_draws(const world::World& world) {
  std::uint32_t n = 0;
  for (const auto& block : world.game.city.blocks) {
    n += 1;
    for (const auto& tile : block.tiles)
      if (std::holds_alternative<formats::save::city::body::Kind2>(tile.body) ||
          std::holds_alternative<formats::save::city::body::Kind4>(tile.body))
        n += 1;
  }
  for (std::size_t i = 0; i < world.objects.size(); ++i)
    if (!world.is_dead(static_cast<ObjId>(i))) n += object_draws(world.objects[i]);
  n += count(world.game.chunk19.type07s.size());
  if (world.saved_layout) return n;
  n += 1;
  for (const auto& slot : world.gang_slots) n += scenario_placed_vehicles(world, slot.gang);
  return n;
}

std::uint32_t scenario_placed_vehicles(const world::World& world, ObjId gang) {
  const auto& g = world.obj(gang);
  std::uint32_t n = count(g.child_list(world::link_names::VEHICLES).size());
  for (std::string_view list : {world::link_names::ACCOUNTANT, world::link_names::LAWYER})
    for (ObjId id : g.child_list(list)) n += vehicle_list_length(world, id);
  // Accountants and lawyers can also sit in this mixed list, and their vehicles count just the
  // same.
  for (ObjId id : g.child_list(world::link_names::ANY)) {
    auto cls = world.obj(id).cls;
    if (cls == Class::Accountant || cls == Class::Lawyer) n += vehicle_list_length(world, id);
  }
  return n;
}

std::optional<std::uint32_t> scenario_train_place_draw_index(const world::World& world) {
  if (world.saved_layout) return std::nullopt;
  const auto& rows = world.lists.rows;
  // The distance from the end to the train's draw. With 2 trucks, 3 cars and 1 tram it is 4 + 3 +
  // 1 + 1 = 9, so a total of 50 gives index 41.
  std::uint32_t tail = 2 * count(rows[13].size()) + count(rows[14].size()) + count(rows[12].size()) + 1;
  std::uint32_t total = loader_draws(world);
  if (total < tail) return std::nullopt;
  return total - tail;
}

}  // namespace sim::lifecycle::load_draws
