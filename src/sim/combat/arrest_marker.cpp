#include "sim/combat/arrest_marker.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "sim/world/world.hpp"
#include "sim/people/people_run.hpp"

namespace sim::combat::arrest_marker {

Markers Markers::from_saved(const std::vector<formats::save::misc::Chunk20Entry>& entries) {
  Markers m;
  m.markers.reserve(entries.size());
  for (const auto& e : entries) {
    Marker k;
    k.kind = e.b_00 == 1 || e.b_00 == 2 ? e.b_00 : 0;
    k.spot.pos = world::Pos{e.f_01, e.f_03, static_cast<std::int8_t>(e.b_05), static_cast<std::int8_t>(e.b_06)};
    k.spot.step = static_cast<std::int32_t>(e.f_07);
    k.spot.count = static_cast<std::int32_t>(e.f_0b);
    k.spot.along_x = e.f_0f;
    k.spot.sign = static_cast<std::int32_t>(e.f_13);
    k.closed = e.f_17 != 0;
    k.phase = e.f_1b;
    m.markers.push_back(std::move(k));
  }
  m.next_phase = entries.empty() ? 0 : entries.back().f_1f;
  return m;
}

formats::save::misc::Chunk20 Markers::to_saved() const {
  formats::save::misc::Chunk20 c;
  for (const Marker& k : markers) {
    if (k.street) continue;
    formats::save::misc::Chunk20Entry e;
    e.b_00 = k.kind;
    e.f_01 = k.spot.pos.x;
    e.f_03 = k.spot.pos.y;
    e.b_05 = static_cast<std::uint8_t>(k.spot.pos.sx);
    e.b_06 = static_cast<std::uint8_t>(k.spot.pos.sy);
    e.f_07 = static_cast<std::uint32_t>(k.spot.step);
    e.f_0b = static_cast<std::uint32_t>(k.spot.count);
    e.f_0f = k.spot.along_x;
    e.f_13 = static_cast<std::uint32_t>(k.spot.sign);
    e.f_17 = k.closed ? 1 : 0;
    e.f_1b = k.phase;
    e.f_1f = next_phase;
    c.entries.push_back(e);
  }
  return c;
}

std::vector<std::uint32_t> Markers::saved_people(
    const std::function<std::optional<std::uint32_t>(ObjId)>& game_id) const {
  std::vector<std::uint32_t> out;
  for (const Marker& k : markers) {
    if (k.street) continue;
    for (ObjId p : k.people) out.push_back(game_id(p).value_or(0));
  }
  return out;
}

void Markers::saved_refs(const world::World& w) {
  std::erase_if(person_marker, [&](const auto& e) { return !w.is_dead(e.first); });
}

void Marker::tick(world::World&, people::Stubs&, bool) { base::not_built("Marker::tick"); }

void Markers::squad_tick(world::World&, people::PeopleRun&, std::size_t) { base::not_built("Markers::squad_tick"); }

void Markers::slot_remove(world::World&, std::size_t, ObjId) { base::not_built("Markers::slot_remove"); }
void Marker::add_opt(world::World&, ObjId, std::uint8_t) { base::not_built("Marker::add_opt"); }
void Markers::squad_add(world::World&, std::size_t, ObjId) { base::not_built("Markers::squad_add"); }
void Markers::week_after(world::World&, const WeekMarks&) { base::not_built("Markers::week_after"); }
void Markers::week_cleanup() { base::not_built("Markers::week_cleanup"); }

void street_no_order(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::combat::arrest_marker::street_no_order");
}
bool street_done_with_order(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::combat::arrest_marker::street_done_with_order");
}

WeekMarks WeekMarks::of(const Markers& markers, const world::World& world) {
  WeekMarks m;
  m.pairs.assign(markers.person_marker.begin(), markers.person_marker.end());
  m.slots = world.objects.size();
  return m;
}

}  // namespace sim::combat::arrest_marker
