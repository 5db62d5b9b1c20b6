#pragma once
// The week start's arming asks the gang AI for the lieutenant's scores;
// tests hand in their own scores with base::TableSwap.
#include <cstdint>
#include <vector>

#include "base/thread_table.hpp"
#include "sim/ai/gang_ai_arm.hpp"
#include "sim/orders/order_run.hpp"

namespace sim::orders::week_start_calls {

using order_run::ObjId;

struct Arming {
  // sim::ai::gang_ai_arm::lieutenant_scores
  std::vector<ai::gang_ai_arm::ArmEntry> (*lieutenant_scores)(world::World&, std::uint32_t, ObjId) =
      &ai::gang_ai_arm::lieutenant_scores;

  static Arming standard() { return Arming{}; }
};

inline const Arming& arming() { return base::thread_table<Arming>(); }

}  // namespace sim::orders::week_start_calls
