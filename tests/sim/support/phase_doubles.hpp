#pragma once
// Doubles of the tick's people and driving steps: each records its call in
// one log (which doubles as the step order) and does nothing: no person,
// actor or gang steps, no driving.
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

// The people and driving steps as empty doubles.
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
