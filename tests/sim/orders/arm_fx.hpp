#pragma once
// The week start's arming calls as doubles that record what they were asked.
#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/orders/week_start_calls.hpp"
#include "sim/world/world.hpp"

namespace arm_fx {

namespace calls = sim::orders::week_start_calls;
using sim::world::World;
using sim::world::object::ObjId;

// No scores; every weapon handed out recorded.
struct Doubles {
  static inline std::vector<std::string> seen;
  calls::CallSwap<decltype(calls::Calls::lieutenant_scores)> s{
      &calls::Calls::lieutenant_scores, [](World&, std::uint32_t slot, ObjId lt) {
        seen.push_back(base::cat("scores ", slot, " ", lt));
        return std::vector<sim::ai::gang_ai_arm::ArmEntry>{};
      }};
  calls::CallSwap<decltype(calls::Calls::set_weapon)> weapon{
      &calls::Calls::set_weapon,
      [](World&, ObjId id, std::uint8_t code) { seen.push_back(base::cat("weapon ", id, " ", int{code})); }};
  Doubles() { seen.clear(); }
};

}  // namespace arm_fx
