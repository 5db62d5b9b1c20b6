#pragma once
// Doubles of the tick's phases of later subsystems: each records its call
// in one log (which doubles as the phase order) and behaves as an empty
// subsystem: no police cars, no delivery notes, no puffs, markers,
// projectiles or squads; no person, actor or gang steps, no driving.
#include <cstdint>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/tick/run/tick_state.hpp"
#include "sim/world/world.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/tick_steps.hpp"
#include "sim/vehicles/vehicle_steps.hpp"

namespace tick_fx {

using sim::people::TickSteps;
using sim::vehicles::VehicleSteps;
using sim::world::object::ObjId;

inline std::vector<std::string>& phase_log() {
  thread_local std::vector<std::string> log;
  return log;
}
// Off for benchmarks: the doubles then only return.
inline bool& logging() {
  thread_local bool on = true;
  return on;
}
template <class... A>
void note(const A&... parts) {
  if (logging()) phase_log().push_back(base::cat(parts...));
}

inline sim::tick::run::Phases empty_phases() {
  using namespace sim;
  tick::run::Phases p;
  p.patrol_cars = [](world::World&) {
    note("patrol_cars");
    return std::vector<ObjId>{};
  };
  p.tick_deliveries = [](world::World&, tick::run::TickState&, std::size_t slot) {
    note("deliveries ", slot);
    return std::vector<std::string>{};
  };
  p.puffs = [](world::World&, const vehicles::vehicle::SpriteFrames&) { note("puffs"); };
  p.map_markers = [](world::World&) { note("map_markers"); };
  p.marker_tick = [](combat::arrest_marker::Marker& m, world::World&, people::Stubs&, bool squads) {
    note("marker ", m.phase, squads ? " squads" : "");
  };
  p.squad_tick = [](combat::arrest_marker::Markers&, world::World&, people::PeopleRun&, std::size_t i) {
    note("squad_tick ", i);
  };
  p.projectiles = [](world::World&, people::PeopleRun&, const vehicles::vehicle::SpriteFrames&, bool gc1) {
    note("projectiles ", gc1);
  };
  p.police_squads = [](world::World&, people::PeopleRun&, std::uint32_t, sim::law::lod::Lod* lod) {
    note("police_squads ", lod != nullptr);
  };
  return p;
}

// The steps of this wave's other subsystems, as the same empty doubles.
class EmptySteps {
 public:
  EmptySteps() = default;

 private:
  static void tick_object(sim::world::World&, ObjId id, sim::people::PeopleRun&) { note("tick_object ", id); }
  static void actor_tick(sim::world::World&, ObjId id, sim::people::PeopleRun&) { note("actor_tick ", id); }
  static void gang_tick(sim::world::World&, ObjId id, sim::people::PeopleRun&) { note("gang_tick ", id); }
  static void drive_with(sim::world::World&, sim::vehicles::vehicle_run::DriveCtx& c, ObjId id) {
    note("drive ", id, " speed ", c.speed, " level ", c.lod_level, " far ", c.far);
  }
  static void leave_on_map(sim::world::World&, ObjId id, const std::optional<sim::world::TurnCodes>& c,
                           sim::world::map::Map&) {
    note("leave ", id, c ? " codes" : "");
  }
  static void play_kind(sim::world::World&, std::int32_t x, std::int32_t y, std::uint8_t kind) {
    note("play ", x, ",", y, " ", kind);
  }

  base::TableSwap<TickSteps, decltype(TickSteps::tick_object)> a_{&TickSteps::tick_object, &tick_object};
  base::TableSwap<TickSteps, decltype(TickSteps::actor_tick)> b_{&TickSteps::actor_tick, &actor_tick};
  base::TableSwap<TickSteps, decltype(TickSteps::gang_tick)> c_{&TickSteps::gang_tick, &gang_tick};
  base::TableSwap<VehicleSteps, decltype(VehicleSteps::drive_with)> d_{&VehicleSteps::drive_with, &drive_with};
  base::TableSwap<VehicleSteps, decltype(VehicleSteps::leave_on_map)> h_{&VehicleSteps::leave_on_map, &leave_on_map};
  base::TableSwap<TickSteps, decltype(TickSteps::play_kind)> j_{&TickSteps::play_kind, &play_kind};
};

}  // namespace tick_fx
