#pragma once
// The people steps the tick runs: one person, one building actor, one gang,
// and the street sounds of the tick's bursts. The tick and the squads call
// them through tick_steps(); tests swap an entry with base::TableSwap.
#include <cstdint>

#include "base/thread_table.hpp"
#include "sim/people/sounds.hpp"
#include "sim/people/tick_object.hpp"

namespace sim::people {

struct TickSteps {
  void (*tick_object)(world::World&, world::object::ObjId, PeopleRun&) = &people::tick_object;
  void (*actor_tick)(world::World&, world::object::ObjId, PeopleRun&) = &people::actor_tick;
  void (*gang_tick)(world::World&, world::object::ObjId, PeopleRun&) = &people::gang_tick;
  void (*play_kind)(world::World&, std::int32_t, std::int32_t, std::uint8_t) = &sounds::play_kind;
  static constexpr TickSteps standard() { return TickSteps{}; }
};

// This thread's table (base::thread_table).
inline const TickSteps& tick_steps() { return base::thread_table<TickSteps>(); }

}  // namespace sim::people
