#pragma once
// The gangs' weekly meetings: every lieutenant, his hoods and his squads
// get a meeting goal, grouped by the lieutenant's meeting place, after the
// unit is spread around the lieutenant when the place flag is set.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::people {
struct TickState;
}

namespace sim::gangs::meetings {

using world::object::ObjId;

// The note counted for a person met who is no gangster, hood or lieutenant.
inline constexpr const char* NOT_A_MEMBER_NOTE =
    "Gang_ai_meetings: vtable +0x80 of a person that is not a 0x1C / 0x1D / 0x1F";
// The note counted when a tile near a meeting is held by no gang.
inline constexpr const char* NOT_A_GANG_NOTE = "Gang_ai_meetings: spread met a tile controller that is not a gang";

struct MeetingLog {
  std::vector<std::pair<ObjId, std::uint16_t>> goals;  // person and meeting value, in order given
  std::uint32_t places = 0;                            // the gang's distinct meeting places
  std::uint32_t orders = 0;                            // order records made
  bool operator==(const MeetingLog&) const = default;
};

// The meetings over a fresh tick state of the world, on the world's shared
// map; the world's order serial goes in and comes back.
MeetingLog run_on_world(world::World& world, ObjId gang, bool place);
MeetingLog run_with(world::World& world, ObjId gang, bool place, people::TickState&& tick);
MeetingLog gang_ai_meetings(world::World& world, people::PeopleRun& run, ObjId gang, bool place);
// Gives the person a meeting goal of that value (and an order record when
// he has none).
void meet_order(world::World& world, people::PeopleRun& run, ObjId person, std::uint16_t value, MeetingLog& log);
void set_pos(world::World& world, people::PeopleRun& run, ObjId person, const world::Pos& at);
// Draws positions near `at` until one lies in the slot's territory (at
// most 1000 draws; the last one stands).
void spread(world::World& world, const world::map::Map& map, world::Pos& at, std::int32_t radius, std::uint8_t slot);
// The distinct meeting places of the persons, in order of first appearance.
std::vector<world::Pos> meeting_places(const world::World& world, std::span<const ObjId> persons);
// The person's meeting place; (-1, -1, 48, 48) without one.
world::Pos place_of(const world::World& world, ObjId person);

}  // namespace sim::gangs::meetings
