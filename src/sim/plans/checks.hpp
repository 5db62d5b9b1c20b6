#pragma once
// The plan store's drivers of the plan check: a lieutenant's plans read
// into the working model, checked against the world and written back; the
// week start's layout check of the week copies; the rechecks that drop
// plans until the rest pass; and the shrinking of a refused area order.
// Simulation thread only: every draw advances the world's generator.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "sim/plans/model.hpp"
#include "sim/world/object.hpp"

namespace sim::world::map {
struct Map;
}

namespace sim::map {
}
namespace sim::world {
struct World;
}

namespace sim::plans::checks {

using world::object::ObjId;

// What a check works in, built afresh for each check over the world.
class CheckEnv {
 public:
  CheckEnv(world::World& w, std::uint16_t& serial);
  CheckEnv(const CheckEnv&) = delete;
  CheckEnv& operator=(const CheckEnv&) = delete;
  const Env& env() const { return env_; }
  std::int32_t& plan_id() { return plan_id_; }

 private:
  std::shared_ptr<const world::map::Map> map_;
  std::vector<std::int32_t> base_times_;
  std::int32_t plan_id_ = 0;
  Env env_;
};

struct Checked {
  CheckResult result;
  Pos spot;  // the lieutenant's start spot after the check
};

// The full check of the lieutenant's plans.
Checked run_check(world::World& w, ObjId gang, ObjId lt, std::uint16_t& serial);
inline CheckResult check_lieutenant(world::World& w, ObjId gang, ObjId lt, std::uint16_t& serial) {
  return run_check(w, gang, lt, serial).result;
}
inline Checked check_lieutenant_at(world::World& w, ObjId gang, ObjId lt, std::uint16_t& serial) {
  return run_check(w, gang, lt, serial);
}

struct LayoutResult {
  Layout layout;
  Arena arena;
  std::int32_t code = 0;
};
// The week start's recheck of the week copies: export deliveries planned,
// split copies replaced by their parts, the copies put into checking order.
LayoutResult check_lieutenant_layout(world::World& w, ObjId gang, ObjId lt, std::uint16_t& serial);

// Drops plans until the rest pass, at most 64 attempts: (first code, final code).
std::pair<std::int32_t, std::int32_t> recheck_plans_first(world::World& w, ObjId gang, ObjId lt,
                                                          std::uint16_t& serial);
inline std::int32_t recheck_plans(world::World& w, ObjId gang, ObjId lt, std::uint16_t& serial) {
  return recheck_plans_first(w, gang, lt, serial).second;
}

// A smaller area for the refused area plan `id`: (the shrinking's code, the
// area unless the code is -1); (-1, none) when the plan is gone.
std::pair<std::int32_t, std::optional<BitGrid>> shrink_plan(world::World& w, ObjId gang, ObjId lt, std::int32_t id,
                                                            const Pos& start, std::uint16_t& serial);
// The computer gangs' shrinking of a failing area: each area is tried by
// checking the lieutenant's plans as they are stored.
Checked ai_shrink_retry(world::World& w, ObjId gang, ObjId lt, std::uint8_t kind, BitGrid& area, const Pos& start,
                        std::uint16_t& serial);

}  // namespace sim::plans::checks
