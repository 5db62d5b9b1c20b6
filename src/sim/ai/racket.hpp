#pragma once
// Racket upkeep: the businesses a gang protects in its territory whose
// owners dislike it more than they fear it are answered by intimidation,
// arson or bombs, as the gang's temper says; content owners have the
// gang's mark on their building cleared.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/ai/goal_tree.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/pos.hpp"

namespace sim::ai::handlers {
class WorldHandlers;
}

namespace sim::ai::racket {

using formats::save::objects::BitGrid;
using Xy = std::pair<std::int32_t, std::int32_t>;

inline constexpr std::int32_t SPOT_TRIES = 1000;

struct Strike {
  std::uint8_t crime = 0;
  world::Pos spot;
  bool operator==(const Strike&) const = default;
};
struct RacketOut {
  std::vector<Xy> unhappy;
  std::vector<Xy> content;
  std::vector<Strike> strikes;
  std::optional<BitGrid> area;
  std::int32_t count = 0;
  std::int32_t tries = 0;
};

struct Facts {
  std::int32_t ax = 0, ay = 0;
  std::uint8_t kind = 0;
  std::uint8_t owner = 0;  // 15 a living actor, 255 another object, 0 none
  std::uint8_t hostility = 0, fear = 0;
  bool blocked = false;
  bool own = false;
};
using FactsFn = std::function<std::optional<Facts>(std::int32_t, std::int32_t)>;
// The gang controlling the tile (15 nobody); none off the map.
using ControllerFn = std::function<std::optional<std::uint8_t>(std::int32_t, std::int32_t)>;
// Moves the position onto a random spot within the radius (draws).
using SpotFn = std::function<void(world::Pos&, std::int32_t radius, core::rng::GameRng&)>;

void racket_upkeep(RacketOut& out, const BitGrid& blocks, std::int32_t w, std::int32_t h, std::uint8_t temper,
                   std::uint8_t answer, const FactsFn& facts, const ControllerFn& controller, core::rng::GameRng& rng,
                   const SpotFn& spot);
// A set cell drawn among the set cells, counted column by column.
std::optional<Xy> grid_random_cell(const BitGrid& grid, core::rng::GameRng& rng);
// Moves pos onto an uncontrolled spot near it (or leaves it after 1000
// tries); the number of tries.
std::int32_t snap_uncontrolled(world::Pos& pos, const SpotFn& spot, const ControllerFn& controller,
                               core::rng::GameRng& rng);
// The assets goal's racket step: the number of discontented businesses.
std::int32_t racket_upkeep_world(handlers::WorldHandlers& ctx, goal_tree::GoalNode& node);

}  // namespace sim::ai::racket
