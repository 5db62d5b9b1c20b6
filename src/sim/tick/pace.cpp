#include "sim/tick/pace.hpp"

#include <cmath>

#include "base/fatal.hpp"
#include "sim/tick/people/person.hpp"
#include "sim/world/world.hpp"

namespace sim::tick::pace {

namespace {

std::int32_t fine(std::int32_t tile, std::int32_t offset) { return tile * behaviour::FINE + offset; }

}  // namespace

void slot_138(people::Person& p, world::World& w, people::PeopleRun& run) {
  switch (p.kind) {
    case 0x1C:
    case 0x1F: gangster_pace(p, w, run); return;
    case 0x1D: hood_keep_pace(p, w, run); return;
    default:
      if (run.stubs) run.stubs->hit(NOTE_NO_SLOT);
  }
}

void gangster_pace(people::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::tick::pace::gangster_pace");
}
void hood_keep_pace(people::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::tick::pace::hood_keep_pace");
}

void release(people::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::tick::pace::release"); }

std::int32_t fine_distance(std::int32_t dx, std::int32_t dy) {
  const std::int32_t x2 = dx * dx, y2 = dy * dy;
  return static_cast<std::int32_t>(std::sqrt(static_cast<double>(x2) + static_cast<double>(y2)));
}

std::optional<behaviour::Pos> gang_nearest_base(const world::World& w, world::object::ObjId gang,
                                                const behaviour::Pos& pos) {
  const world::GangSlot* slot = nullptr;
  for (const auto& s : w.gang_slots)
    if (s.gang == gang) {
      slot = &s;
      break;
    }
  if (slot == nullptr || gang >= w.objects.size() || w.obj(gang).cls != world::object::Class::Gang) return std::nullopt;
  const auto* e = w.obj(gang).data.entity();
  behaviour::Pos best = e ? behaviour::Pos::from_saved(e->pos) : behaviour::Pos::none();
  auto distance = [&](const behaviour::Pos& p) {
    return fine_distance(fine(p.x, p.sx) - fine(pos.x, pos.sx), fine(p.y, p.sy) - fine(pos.y, pos.sy));
  };
  std::int32_t best_d = distance(best);
  const std::int32_t width = w.city_width();
  for (const auto& t : slot->tiles.tiles_1fc) {
    const auto x = static_cast<std::int16_t>(t.x), y = static_cast<std::int16_t>(t.y);
    if (!w.on_map(x, y)) continue;
    const std::size_t block = static_cast<std::size_t>(y / 5) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x / 5);
    if (block >= w.game.city.blocks.size()) continue;
    const auto& tile = w.game.city.blocks[block].tiles[static_cast<std::size_t>(y % 5 * 5 + x % 5)];
    const auto* k2 = std::get_if<formats::save::city::body::Kind2>(&tile.body);
    if (k2 == nullptr || k2->k2.b_54 != 10) continue;
    const auto here = behaviour::Pos::centre(x, y);
    const std::int32_t d = distance(here);
    if (d < best_d) {
      best = here;
      best_d = d;
    }
  }
  return best;
}

}  // namespace sim::tick::pace
