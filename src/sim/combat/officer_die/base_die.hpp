#pragma once
// The end of every dying officer: his leader may be told, then he dies as
// a person.
#include <cstdint>
#include <optional>

#include "sim/world/goal.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::people {
struct PeopleRun;
}

namespace sim::combat::officer_die {

// Who the leader is told about and how: code 0 or 1 tells him (1 also
// clears the head goal's flag 0x40), 2 tells nothing. `kind6_code` is
// what a flagged compound head gives (1 for the police, 0 otherwise).
struct Notice {
  std::uint32_t subject = 0;
  std::uint8_t code = 2;
  bool operator==(const Notice&) const = default;
};
Notice boss_notice(bool has_order, const world::goals::Goal* head, bool route_target_alive, std::uint32_t route_target,
                   std::uint8_t kind6_code);
// The same with the life state (255: he does not die here) and the boss.
Notice base_die_plan(std::uint8_t life, std::uint8_t kind6_code, bool has_order, const world::goals::Goal* head,
                     bool route_target_alive, std::uint32_t route_target, bool boss_alive);

void base_die(world::World& world, people::PeopleRun& run, world::object::ObjId officer);

}  // namespace sim::combat::officer_die
