#pragma once
// The FBI's leaders: their queued orders and the FBI's part of the first
// weekly processing step.
#include <cstdint>

namespace sim::world {
struct World;
}

namespace sim::law::police_week {

// Each leader of the FBI's "type14" takes his last queued order as his
// current one; false without an FBI object.
bool clear_leader_orders(world::World& w);
// Officers' weekly flags and counters cool down; the FBI's gang counts
// move to last week's. False without an FBI object.
bool fbi_week_processing(world::World& w);
// One officer's flag byte and counters: bits 0 to 3 this week's flags, 4 to
// 7 last week's, then a 4-bit counter a gang slot 0 to 3.
std::uint32_t cool_down(std::uint32_t bits);

}  // namespace sim::law::police_week
