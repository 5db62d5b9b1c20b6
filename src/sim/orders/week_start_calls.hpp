#pragma once
// The calls the week start makes into code built elsewhere; tests replace
// entries with recording doubles while a swap lives.
#include <cstdint>
#include <vector>

#include "base/entry_swap.hpp"
#include "sim/ai/gang_ai_arm.hpp"
#include "sim/orders/order_run.hpp"

namespace sim::orders::week_start_calls {

using order_run::ObjId;

struct Calls {
  // sim::ai::gang_ai_arm::lieutenant_scores
  std::vector<ai::gang_ai_arm::ArmEntry> (*lieutenant_scores)(world::World&, std::uint32_t, ObjId) =
      &ai::gang_ai_arm::lieutenant_scores;
  // sim::ai::gang_ai_arm::set_weapon
  void (*set_weapon)(world::World&, ObjId, std::uint8_t) = &ai::gang_ai_arm::set_weapon;

  static Calls standard() { return Calls{}; }
};


namespace detail {
inline Calls& slot() {
  thread_local Calls table = Calls::standard();
  return table;
}
}  // namespace detail

inline const Calls& calls() { return detail::slot(); }

template <class F>
class CallSwap : public base::EntrySwap<Calls, F> {
 public:
  CallSwap(F Calls::*entry, F value) : base::EntrySwap<Calls, F>(detail::slot(), entry, value) {}
};

}  // namespace sim::orders::week_start_calls
