#pragma once
// The week start's arming with no scores, recording what it was asked.
#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/orders/week_start_calls.hpp"
#include "sim/world/world.hpp"

namespace arm_fx {

using sim::orders::week_start_calls::Arming;
using sim::world::World;
using sim::world::object::ObjId;
template <class F>
using ArmingSwap = base::TableSwap<Arming, F>;

// No scores, so no weapon handed out; every lieutenant scored recorded.
struct Doubles {
  static inline std::vector<std::string> seen;
  ArmingSwap<decltype(Arming::lieutenant_scores)> s{
      &Arming::lieutenant_scores, [](World&, std::uint32_t slot, ObjId lt) {
        seen.push_back(base::cat("scores ", slot, " ", lt));
        return std::vector<sim::ai::gang_ai_arm::ArmEntry>{};
      }};
  Doubles() { seen.clear(); }
};

}  // namespace arm_fx
