/*
 * Chooses a level-of-detail stride from the city's size and copies the far-traffic switches into a
 * Lod. With a stride of 1, begin, note, resident and note_vehicle return at once, so a caller need
 * not test the stride first; larger strides go on to base::not_built.
 */
#include "sim/tick/lod.hpp"

#include "base/fatal.hpp"

namespace sim::tick::lod {

Lod Lod::for_city(std::int32_t width, std::int32_t height) {
  Lod l;
  // Both limits are exclusive: 40 by 32 gets a stride of 1, while 41 by 32 or 40 by 33 gets 8.
  l.stride = width < 41 && height < 33 ? 1 : 8;
  // A negative size becomes 0 before the cast, which would turn -1 into 4294967295.
  l.width = static_cast<std::uint32_t>(width < 0 ? 0 : width);
  l.height = static_cast<std::uint32_t>(height < 0 ? 0 : height);
  l.far_vehicles = FAR_VEHICLES.on();
  l.parked = PARKED.on();
  l.far_river = FAR_RIVER.on();
  return l;
}

// With a stride of 1 every object is stepped normally and nothing is noted.

void Lod::begin(const world::World&) {
  if (stride < 2) return;
  base::not_built("sim::tick::lod::Lod::begin");
}

void Lod::note(const world::World&, ObjId) {
  if (stride < 2) return;
  base::not_built("sim::tick::lod::Lod::note");
}

Step Lod::resident(const world::World&, ObjId) const {
  if (stride < 2) return {};
  base::not_built("sim::tick::lod::Lod::resident");
}

std::optional<std::int32_t> Lod::free_vehicle_block(std::int32_t, std::int32_t, const world::World&, ObjId) const {
  base::not_built("sim::tick::lod::Lod::free_vehicle_block");
}

void Lod::note_vehicle(const world::World&, ObjId) {
  if (stride < 2) return;
  base::not_built("sim::tick::lod::Lod::note_vehicle");
}

bool Lod::ghost_eligible(const world::World&, ObjId) const { base::not_built("sim::tick::lod::Lod::ghost_eligible"); }

bool Lod::parked_wait(world::World&, const map::Map&, ObjId, std::uint8_t) {
  base::not_built("sim::tick::lod::Lod::parked_wait");
}

}  // namespace sim::tick::lod
