#pragma once
// The steps of a gang person's tick that stand apart from its dispatch:
// dying, shooting, tailing, the pace step, looking around, the enemy search,
// the in-car hood tick and the waiting squad's clean-up. The gang people's
// ticks (and the goal steps that look or search like them) call them through
// hood_steps(); tests swap an entry with base::TableSwap.
#include <cstdint>
#include <optional>

#include "base/thread_table.hpp"
#include "sim/people/actor_message_links.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/people/hood_goals/member_steps.hpp"
#include "sim/people/pace.hpp"
#include "sim/people/tick_object.hpp"

namespace sim::people {

struct HoodSteps {
  using Step = void (*)(world::Person&, world::World&, PeopleRun&);
  Step begin_dying = &hood_goals::begin_dying;
  Step shoot_tick = &hood_goals::shoot_tick;
  Step hood_die_tick = &hood_goals::hood_die_tick;
  Step hood_tail_tick = &hood_goals::hood_tail_tick;
  Step pace_person = &pace::pace_person;
  Step prune_and_look = &hood_goals::prune_and_look;
  Step hood_tick = &people::hood_tick;
  std::optional<world::object::ObjId> (*find_enemy)(world::Person&, world::World&, PeopleRun&, std::uint32_t) =
      &hood_goals::find_enemy;
  void (*drop_dead_links_world)(world::World&, world::object::ObjId) = &actor_message::drop_dead_links_world;
  static constexpr HoodSteps standard() { return HoodSteps{}; }
};

// This thread's table (base::thread_table).
inline const HoodSteps& hood_steps() { return base::thread_table<HoodSteps>(); }

}  // namespace sim::people
