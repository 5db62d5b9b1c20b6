#pragma once
// What the paper reads of other subsystems: the court cases and the
// election race (their own readers), the race's two state bytes and the
// gang history (read from the world's stored block).
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sim/law/court_week/cases.hpp"
#include "sim/law/election_week.hpp"
#include "sim/map/gang_bits/tiles.hpp"
#include "sim/world/object.hpp"
#include "sim/world/world.hpp"

namespace sim::news {

using world::GangChange;
using world::Tip;

// The eight-week gang history: six words a gang slot a row.
struct History {
  std::span<const std::uint8_t> data;
  std::uint32_t count = 0;  // rows filled, 1 to 8
  std::uint32_t total = 0;
};
History history_of(const world::World& w);

struct Elections {
  std::uint8_t state = 0;  // 6: the result week
  std::uint8_t flags = 0;  // bit 7: a vote has been called
};
Elections elections_of(const world::World& w);
// The leader's shares go over the race's stored shares.
void store_leader_of(world::World& w, const law::election_week::Leader& l);

}  // namespace sim::news
