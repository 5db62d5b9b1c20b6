#pragma once
// Squads arriving at their target: the alarms raised on a tile or a square
// of tiles, and the entry fight.
#include <cstdint>

#include "sim/world/fwd.hpp"
#include "sim/world/pos.hpp"
#include "sim/world/object.hpp"
#include "sim/people/people_run.hpp"

namespace sim::orders::squad {

// Alarm modes: bit 0 the building alarm, bit 1 the street alarm.
inline constexpr std::uint8_t BUILDING = 1, STREET = 2;

// Raises an alarm of the kind on one tile; `immediately` delivers it at once.
void alarm_tile_mode(world::World& world, people::PeopleRun& run, world::object::ObjId source, std::int16_t x,
                     std::int16_t y, std::uint8_t kind, std::uint8_t mode, bool immediately);
inline void alarm_tile(world::World& world, people::PeopleRun& run, world::object::ObjId source, std::int16_t x,
                       std::int16_t y, std::uint8_t kind, std::uint8_t mode) {
  alarm_tile_mode(world, run, source, x, y, kind, mode, false);
}
// The alarm on every tile of the square centre +- radius, x outermost.
void alarm_area_mode(world::World& world, people::PeopleRun& run, world::object::ObjId source, const world::Pos& centre,
                     std::int16_t radius, std::uint8_t mode, std::uint8_t kind, bool immediately);
void alarm_area(world::World& world, people::PeopleRun& run, world::object::ObjId source, const world::Pos& centre,
                std::int16_t radius, std::uint8_t mode, std::uint8_t kind);

// The squad has arrived at the order's target: kind 11 to its tile.
void arrival_alarm(const world::Person& person, world::World& world, people::PeopleRun& run);

// Queues an alarm message for one receiver.
void post_message(world::World& world, people::PeopleRun& run, world::object::ObjId receiver,
                  world::object::ObjId source, std::uint8_t kind);
// Delivers one alarm message at once.
void handle_now(world::World& world, people::PeopleRun& run, world::object::ObjId receiver, world::object::ObjId source,
                std::uint8_t kind);

// One round's test: draw mod max(1, attack + defence * odds / 100) < attack.
bool attacker_wins(std::int32_t defence, std::uint8_t attack, std::int32_t odds, std::int32_t draw);
// The entry fight at the order's target; the number of rounds. The person
// is stored before and loaded again after.
std::uint32_t enter(world::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::orders::squad
