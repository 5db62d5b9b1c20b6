#pragma once
// The steps of the police pass: a squad boss's order step and an officer's
// engine. The pass's tests swap an entry with base::TableSwap.
#include <cstdint>

#include "sim/law/patrol/boss.hpp"
#include "sim/law/patrol/officer/engine.hpp"

namespace sim::law::patrol {

struct PoliceSteps {
  void (*boss_step)(world::Person&, world::World&, people::PeopleRun&, std::uint8_t&, std::uint32_t, bool&);
  void (*officer_engine)(world::Person&, world::World&, people::PeopleRun&, std::uint8_t&, std::uint32_t);

  static PoliceSteps standard() { return {&squad::boss_step, &officer::engine}; }
};

}  // namespace sim::law::patrol
