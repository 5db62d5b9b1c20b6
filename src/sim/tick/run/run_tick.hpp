#pragma once
// One tick of the street week: every moving thing of the city stepped in a
// fixed order, the people half on every second tick, the clock and the
// week-over report.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/combat/arrest_marker.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::people {
struct TickState;
}

namespace sim::tick::run {

using people::TickState;
using world::object::ObjId;

// Bit 0: the tick ran; bits 8 to 15: the half flag it started with (1: the
// people half ran); bit 16: the week is over.
struct TickReport {
  std::uint32_t bits = 0;
  static constexpr std::uint32_t WEEK_OVER = 0x10000;
  bool ran() const { return (bits & 0xFF) != 0; }
  std::uint8_t half() const { return static_cast<std::uint8_t>(bits >> 8); }
  bool week_over() const { return (bits & WEEK_OVER) != 0; }
  bool operator==(const TickReport&) const = default;
};

TickReport run_tick(world::World& world, TickState& tick);

// Draw checkpoints of the tick.
namespace checkpoint {
inline constexpr std::uint32_t FIRST_TICK = 0x663F88, TRAIN = 0x663FC4, GANG_VEHICLES = 0x663FCD,
                               POLICE_CARS = 0x663FF9, ROW_12 = 0x664059, ROW_13 = 0x664153, ROW_14 = 0x66424D,
                               DELIVERIES = 0x66430A, NO_PEOPLE = 0x664CEB, BIRDS = 0x664362, BURST = 0x6644D1,
                               ACTOR = 0x6646D4, ROW_0 = 0x664796, ROW_1 = 0x664805, ROW_3 = 0x664844,
                               ROW_10 = 0x664892, ROW_9 = 0x6648E0, ROW_4 = 0x66493C, ROW_5 = 0x6649B2,
                               ROW_15 = 0x664A78, GANG = 0x664C76, SQUADS = 0x664CB6, MAYOR = 0x664CDC,
                               PEOPLE_END = 0x664CDF;
}  // namespace checkpoint

}  // namespace sim::tick::run
