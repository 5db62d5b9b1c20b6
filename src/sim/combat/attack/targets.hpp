#pragma once
// How an attacking squad finds and shares out its targets.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sim/world/goal.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}

namespace sim::combat::attack {

using world::object::ObjId;

inline constexpr std::size_t MAX_TARGETS = 10;

// The group a person belongs to: its leader (none for a person on his
// own) and the people of the group in order, the leader first.
struct Group {
  std::optional<ObjId> leader;
  std::vector<ObjId> people;
};
Group group(const world::World& world, ObjId slot);

// The visible people of the target's group, at most ten, with the group's
// leader and the member after the tenth; a lone target is itself, with
// neither.
struct Targets {
  std::vector<ObjId> targets;
  std::optional<ObjId> leader;
  std::optional<ObjId> cursor;
  bool operator==(const Targets&) const = default;
};
Targets targets_and_cursor(const world::Person& attacker, world::World& world, const people::PeopleRun& run,
                           ObjId slot);
std::vector<ObjId> targets(const world::Person& attacker, world::World& world, const people::PeopleRun& run,
                           ObjId slot);

// The target index of each of n members over t targets: the first takes 1
// when there are several, each next one the next, wrapping to 0.
std::vector<std::size_t> distribute(std::size_t t, std::size_t n);
// The indices of the first ten set flags.
std::vector<std::size_t> select_targets(std::span<const bool> flags);
// A weapon goal at target + 1, aimed from the spot when one is given.
world::goals::Goal shoot_goal(std::uint32_t target_plus_one, const std::optional<world::goals::Pos>& spot);

}  // namespace sim::combat::attack
