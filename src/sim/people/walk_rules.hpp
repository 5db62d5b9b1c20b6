#pragma once
// How walking civilians behave at the kerb and while idling: a wait while
// vehicles are on the crossing ahead, a step aside, and now and then a
// short act (looking around, sitting in a park, a walk to a corner of the
// tile and back).
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "sim/world/tile_mark.hpp"
#include "sim/people/goals/ctx.hpp"
#include "sim/world/goal.hpp"

namespace sim::world::map {
struct Map;
}

namespace sim::map {
}
namespace sim::world {
struct Person;
}

namespace sim::people {
}

namespace sim::people::walk_rules {

using goals::GoalCtx;
using world::goals::GoalList;
using world::goals::Pos;

// Flag bits of the walker's flag word.
inline constexpr std::uint32_t KERB_WAIT = 0x01, ACTED = 0x80;
// The walker kind these rules act on.
inline constexpr std::uint8_t WALKER = 16;
inline constexpr std::uint16_t KERB_WAIT_TICKS = 16;

// quarter_rules answers.
inline constexpr std::uint8_t NOTHING = 0, WAITS = 1, STAYS_ON_PAVEMENT = 2;

// Before a walker steps to `next`: a kerb wait when vehicles are ahead, a
// step aside onto the pavement. `has_route` is the may-act flag.
std::uint8_t quarter_rules(world::Person& p, GoalList& goals, const world::map::Map& map, std::uint8_t order_type,
                           std::uint16_t route_flags, const Pos& next, GoalCtx& ctx, bool has_route);
// Whether traffic is in the walker's lane ahead in direction d (0 -y, 1 +x,
// 2 +y, 3 -x), up to the far kerb, the head walk's target tile or 7 tiles.
bool kerb_busy(const world::map::Map& map, std::span<const world::TileMark> marks, std::uint8_t d, const Pos& w,
               std::pair<std::int16_t, std::int16_t> target_tile);
void step_aside(world::Person& p, GoalList& goals, bool may_act, GoalCtx& ctx);
void maybe_act(world::Person& p, GoalList& goals, bool may_act, const world::map::Map& map, GoalCtx& ctx);
// The straight walk from `from` to `to` put in front of the list.
void push_straight(const world::map::Map& map, GoalList& goals, const Pos& from, const Pos& to);
// The (2e + 1)^2 cells around the centre in a drawn order; empty for e < 0.
std::vector<std::pair<std::int32_t, std::int32_t>> search_order(core::rng::GameRng& rng, std::int32_t x, std::int32_t y,
                                                                std::int32_t e);
std::array<std::pair<std::int32_t, std::int32_t>, 9> search_order_1(core::rng::GameRng& rng, std::int32_t x,
                                                                    std::int32_t y);

}  // namespace sim::people::walk_rules
