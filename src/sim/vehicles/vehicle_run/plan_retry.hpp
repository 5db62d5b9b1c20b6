#pragma once
// Two steps a driving vehicle repeats while it drives: the retry of a
// vehicle waiting for the plan code's route to its plan, and the parking of
// a vehicle whose parking was put off until it stands on a plain lane.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "sim/world/tile_mark.hpp"
#include "sim/vehicles/vehicle_move/mover.hpp"
#include "sim/vehicles/vehicle_slots_run.hpp"
#include "sim/vehicles/vehicle_route/dest.hpp"

namespace formats::save::game {
struct GameState;
}
namespace sim::world::map {
struct Map;
}

namespace sim::map {
}
namespace sim::core::rng {
struct GameRng;
}
namespace sim::people {
struct Stubs;
}
namespace sim::world::tile_people {
class TileLists;
}

namespace sim::vehicles::vehicle_run {

using world::Pos;

// The drive plan as the driving code works with it.
struct Plan {
  bool present = false;
  std::uint8_t kind = 0;
  bool operator==(const Plan&) const = default;
};

// The driving step's lane slots for the parking code.
class TickSlots final : public vehicle_route::SetDestSlots {
 public:
  TickSlots(vehicle_slots_run::SlotSet& set, const world::tile_people::TileLists& lists,
            vehicle_slots_run::JWorld& jw, const vehicle_slots_run::Driven& v)
      : set_(set), lists_(lists), jw_(jw), v_(v) {}
  void release(world::map::Map& map, const Pos& pos, const std::vector<world::Waypoint>& route) override;
  void fill(world::map::Map& map, core::rng::GameRng& rng, const Pos& pos, const std::vector<world::Waypoint>& route,
            std::uint8_t code) override;

 private:
  vehicle_slots_run::SlotSet& set_;
  const world::tile_people::TileLists& lists_;
  vehicle_slots_run::JWorld& jw_;
  vehicle_slots_run::Driven v_;
};

// The working values both steps change.
struct PlanState {
  vehicle_move::Mover& mover;
  std::uint32_t& b1_word;
  std::uint8_t& mode;
  Pos& dest;
  Plan& plan;
  bool& replaced;      // the path was replaced
  std::uint32_t& skip;  // saved waypoints skipped at the write-back
};

void go_to_plan_retry(world::map::Map& map, std::span<const world::TileMark> changes, core::rng::GameRng& rng,
                      std::map<world::object::ObjId, Pos>& go_to_positions, world::object::ObjId id, const Pos& pos,
                      PlanState& s);

// What parking needs besides the working values.
struct ParkCtx {
  world::map::Map& map;
  const formats::save::game::GameState& game;
  core::rng::GameRng& rng;
  people::Stubs& notes;
  vehicle_route::SetDestSlots& slots;
  std::uint8_t entity_kind = 0;
};

// Answers the waypoint the pool's first record would hold after a parking.
std::optional<world::Waypoint> deferred_park(ParkCtx& ctx, const Pos& pos, PlanState& s);

}  // namespace sim::vehicles::vehicle_run
