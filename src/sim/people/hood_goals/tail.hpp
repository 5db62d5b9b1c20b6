#pragma once
// The tail goal (kind 6): the target-in-sight mark with its messages to the
// tailer's leader, and the replay of the queued steps.
#include <cstdint>
#include <optional>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}

namespace sim::people::hood_goals {

using world::object::ObjId;

inline constexpr std::uint8_t TAIL_KIND = 6;
inline constexpr std::size_t TAIL_FLAGS = 0x18;
inline constexpr std::uint16_t TARGET_IN_SIGHT = 0x40;
inline constexpr const char* NOTE_NULL_LEADER = "Hood_tail_tick: message to a NULL leader (original: crash)";
// Message codes to the leader.
inline constexpr std::uint8_t TARGET_SIGHTED = 2, TARGET_LOST = 5;
// The tick flag that is clear while a replayed step runs its tick.
inline constexpr std::uint32_t TAIL_STEP_FLAG = 0x8;

// Whether a tailer still sees the target, and whether he finds it again:
// the law's own tests for officers.
bool tail_sees(world::Person& person, world::World& world, PeopleRun& run, ObjId target);
bool tail_finds(world::Person& person, world::World& world, PeopleRun& run, std::optional<ObjId> target);

// Replays one queued step of the head tail goal through the person's own
// goals and tick.
void tail_follow(world::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::people::hood_goals
