#pragma once
// Killing a person and setting one burning. Every killing calls them through
// killings(); tests swap an entry with base::TableSwap.
#include <cstdint>

#include "base/thread_table.hpp"
#include "sim/people/hood_goals/member_steps.hpp"

namespace sim::people::hood_goals {

struct Killings {
  void (*die)(world::World&, PeopleRun&, std::uint32_t) = &hood_goals::die;
  void (*set_on_fire)(world::World&, PeopleRun&, std::uint32_t) = &hood_goals::set_on_fire;
  static constexpr Killings standard() { return Killings{}; }
};

// This thread's table (base::thread_table).
inline const Killings& killings() { return base::thread_table<Killings>(); }

}  // namespace sim::people::hood_goals
