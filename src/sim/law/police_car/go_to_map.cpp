/*
 * Gives the plan code a map with the pending tile changes in it, and copies the city only when a
 * change or a stop mark at the destination calls for it.
 */
#include "sim/law/police_car/go_to_map.hpp"

#include "sim/world/map.hpp"

namespace sim::law::police_car {

namespace {

constexpr std::uint32_t STOP_MARKS = 0x60;

void apply(world::map::Map& m, const world::TileMark& mark) {
  const auto i = m.index(mark.x, mark.y);
  if (!i) return;
  auto& t = m.tiles[*i];
  // A bit in both masks ends up set, since clearing comes first.
  t.flags2c = (t.flags2c & ~mark.clear) | mark.set;
  if (m.kinds.entries.size() == m.tiles.size()) m.kinds.entries[*i] = world::map::KindEntry{t.kind, t.street_kind};
}

}  // namespace

const world::map::Map& go_to_map(const world::map::Map& city, std::span<const world::TileMark> changes,
                                 const world::Pos& dest, std::optional<world::map::Map>& copy) {
  const auto* tile = city.tile(dest.x, dest.y);
  if (changes.empty() && (!tile || (tile->flags2c & STOP_MARKS) == 0)) return city;
  copy = city;
  for (const auto& m : changes) apply(*copy, m);
  // Runs last, so it also drops stop marks that the change list put there.
  apply(*copy, world::TileMark{STOP_MARKS, 0, dest.x, dest.y});
  return *copy;
}

}  // namespace sim::law::police_car
