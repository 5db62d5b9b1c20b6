/*
 * Builds the tick state from a world and hands out the people context that points into it. make is
 * make_unmapped plus the map. The sprite and script builders each replace one table of an expiring
 * state and move it on, so they can be chained.
 */
#include "sim/people/tick_state.hpp"

#include <algorithm>

#include "sim/world/world.hpp"
#include "sim/people/people_run.hpp"

namespace sim::people {

// The map, animation tables, notes, counter, flags and markers go in by address, so the tick must
// stay in place for as long as the run is used.
PeopleRun people_run(TickState& tick) {
  PeopleRun run;
  run.tick = &tick;
  run.tables.map = &tick.map;
  run.tables.anims = &tick.people_anims;
  run.tables.anim_index = tick.anim_index;
  run.tables.sin = tick.sin;
  run.tables.vehicle_anims = &tick.vehicle_anims;
  run.stubs = &tick.notes;
  run.route_counter = &tick.last_order_id;
  run.flags = &tick.person_flags;
  run.markers = &tick.markers;
  std::copy_n(tick.options.begin(), 15, run.options.begin());
  // Only fifteen options are copied; the last one, GC1, reads as 0 in the run whatever the tick
  // holds.
  run.options[15] = 0;
  return run;
}

TickState TickState::make(const world::World& w) {
  TickState t = make_unmapped(w);
  t.map = world::map::Map::from_world(w);
  return t;
}

TickState TickState::make_unmapped(const world::World& w) {
  TickState t;
  t.clock.clock = w.clock;
  t.clock.start = w.week_start;
  t.clock.speed = w.speed == 0 ? 1 : w.speed;
  if (w.assets && w.assets->people_anims) {
    t.people_anims = *w.assets->people_anims;
  } else {
    t.people_anims = world::PeopleAnims::fallback();
  }
  t.scripts = std::make_shared<const world::Maneuvers>();
  const core::trig::Tables trig = core::trig::Tables::build();
  t.sin = trig.sine_256();
  t.tangents = trig.tangents;
  t.anim_index.reserve(w.tables.actions.rows.size());
  for (const auto& row : w.tables.actions.rows) {
    AnimRow r{};
    // Each action row must have at least as many entries as an AnimRow.
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<std::uint16_t>(row[i]);
    t.anim_index.push_back(r);
  }
  // people_run passes this counter on as route_counter, so numbering goes on from the world's
  // serial.
  t.last_order_id = w.order_serial;
  t.lod = sim::law::lod::Lod::for_city(static_cast<std::int32_t>(w.game.city.width), static_cast<std::int32_t>(w.game.city.height));
  return t;
}

TickState TickState::with_people_sprites(const formats::people::PeopleSprites& sprites) && {
  people_anims = world::PeopleAnims::from_sprites(sprites);
  return std::move(*this);
}

TickState TickState::with_vehicle_sprites(const formats::vehicles::VehicleSprites& sprites) && {
  vehicle_anims = sim::vehicles::VehicleAnims::from_sprites(sprites);
  return std::move(*this);
}

TickState TickState::with_vehicle_scripts(std::span<const formats::vehscript::Script> file) && {
  scripts = std::make_shared<const world::Maneuvers>(world::Maneuvers::from_scripts(file));
  return std::move(*this);
}

}  // namespace sim::people
