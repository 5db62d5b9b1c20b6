#pragma once
// The standing assets goal of a computer gang: protection, the weekly
// upkeep of lawyers, wages, businesses, headquarters and rackets, a bribe
// for a hostile person near the territory, and money when income falls
// short of the wages; with the headquarters' safety input and the
// territory counts it uses.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/ai/routines.hpp"
#include "sim/ai/world_services.hpp"

namespace sim::world {
struct World;
}
namespace sim::ai::handlers {
class WorldHandlers;
}

namespace sim::ai::assets_goal {

using formats::save::objects::BitGrid;
using goal_tree::GoalNode;
using goal_tree::GoalTree;
using routines::AssetsInput;
using routines::AssetsPerson;
using routines::HqSafetyInput;
using routines::HqTile;

// One business of the weekly run: its status (negative while closing), its
// flag word, its position (x | y << 16), its illegal type (0 for a legal
// one) and whether the gang's own object controls the tile.
struct RunBusiness {
  std::int32_t status = 0;
  std::uint16_t word = 0;
  std::uint32_t pos = 0;
  std::uint8_t kind = 0;
  bool own = false;
  bool running() const { return (word & 0x100) != 0; }
  bool operator==(const RunBusiness&) const = default;
};
// (list, index): list 0 the legal businesses, 1 the illegal ones.
using RunRef = std::pair<std::uint8_t, std::size_t>;
struct RunActs {
  std::vector<RunRef> close;
  std::vector<RunRef> open;
  std::vector<std::uint32_t> visit;
  bool operator==(const RunActs&) const = default;
};

// Closing businesses that run are closed; others that do not run are
// opened and visited; running ones of the gang's own are visited. Illegal
// businesses of type 10 are left alone.
RunActs run_businesses(std::span<const RunBusiness> legal, std::span<const RunBusiness> illegal);

// ---- the goal ----

inline constexpr std::uint8_t RAISE_MONEY = 1, PROTECTION = 18;
inline constexpr std::int32_t MONEY_WANTED = 10000000;

// Goal 41 on the gang's assets world: protection, the weekly upkeep, a
// bribe when a racket is unhappy, money when income falls short. Always 1.
std::int32_t assets(world_services::AssetsWorld& world, GoalTree& tree, GoalNode& node, goal_tree::Handlers& h,
                    bool ga21, bool ga7);
std::int32_t assets_world(handlers::WorldHandlers& ctx, GoalTree& tree, GoalNode& node);
// The person to bribe: the first of the greatest count of territory tiles
// near a person hostile enough; none when no count reaches 1.
std::optional<std::size_t> bribe_choice(const AssetsInput& in);

// ---- the headquarters ----

// The tile at (x, y) as the headquarters' safety sees it; none off the city
// or without a tile record.
std::optional<HqTile> hq_tile_at(const world::World& world, std::int32_t x, std::int32_t y);
HqSafetyInput hq_safety_input(const world::World& world, std::uint32_t slot);
// The positions that have a tile record, and the first of them.
std::vector<std::pair<std::int16_t, std::int16_t>> hq_list_positions(
    const world::World& world, std::span<const std::pair<std::int16_t, std::int16_t>> positions);
std::optional<std::pair<std::int16_t, std::int16_t>> hq_first_position(
    const world::World& world, std::span<const std::pair<std::int16_t, std::int16_t>> positions);
void move_hideaway(world::World& world, std::uint32_t slot, std::int16_t x, std::int16_t y);
// Whether a gang other than the slot knows the tile.
bool known_by_other(const std::array<bool, 8>& known, std::uint32_t slot);

// ---- the territory ----

// Whether the tile's block is set in the grid; tiles -4 to -1 lie in block 0.
bool territory_has_tile(const BitGrid& grid, std::int32_t x, std::int32_t y);
// The tiles of the inclusive rectangle whose block is set. A grid of at
// most 40 x 32 blocks is read as a 200 x 160-tile map scaled onto it.
std::int32_t territory_tiles_in_rect(const BitGrid& grid, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                     std::int32_t y1);

}  // namespace sim::ai::assets_goal
