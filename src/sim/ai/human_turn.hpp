#pragma once
// The weekly step of a gang led by a human player: records tidied, the
// lieutenants' weeks started, staff jobs turned into orders, hostility
// memory applied and meetings held.
#include <cstdint>
#include <utility>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::ai::human_turn {

using world::object::ObjId;

struct Summary {
  std::vector<std::pair<std::size_t, ObjId>> started;  // plans started, lieutenant
  std::uint32_t meetings = 0;
  std::uint32_t paths_dropped = 0;
  std::uint32_t seen = 0;
  std::uint32_t released = 0;
  std::uint32_t lawyer_jobs_dropped = 0;
  bool operator==(const Summary&) const = default;
};

// The step for the gang of slot `slot` (below the slot count and 8).
Summary human_turn(world::World& world, std::uint32_t slot);
// Drops the gang's released paths and their links; the number dropped.
std::uint32_t drop_released_captives(world::World& world, ObjId gang);
// Makes the gang's own people it saw hostile and empties its list; their number.
std::uint32_t seen_ids(world::World& world, ObjId gang);
// The accountant's week: his "+0xF4" links go.
void accountant_week(world::World& world, ObjId accountant);
// Turns the lawyer's jobs into orders; the jobs dropped.
std::uint32_t lawyer_week(world::World& world, ObjId lawyer);
// The lawyer takes his next queued order at once.
void lawyer_next_order_now(world::World& world, ObjId lawyer);

}  // namespace sim::ai::human_turn
