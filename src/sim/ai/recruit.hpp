#pragma once
// The recruit goal: the recruiting places nearest the headquarters that the
// gang's men can enter, as many as the week's budget allows, cut into
// recruit orders; and the budgets of the area order types, kept in the
// world's budget list.
#include <cstdint>
#include <span>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/ai/block_orders.hpp"
#include "sim/core/env_switch.hpp"
#include "sim/world/order_budgets.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::ai::recruit {

// Compares the recruiting tiles visited with those the whole walk round the
// headquarters meets, at every recruitment, and stops when they differ.
inline constinit core::EnvCell WALK_VERIFY{"QZ_RECRUIT_VERIFY", core::EnvRule::SetNotZero};

using formats::save::objects::BitGrid;
using block_orders::BlockOrders;

using world::Budget;
using world::BudgetKey;
using world::OrderBudgets;

struct RecruitTiles {
  BitGrid tiles;
  std::int32_t budget = 0;
  std::uint32_t zero = 0;
  std::uint32_t centres = 0;  // block-centre searches made
};
struct RecruitOrders {
  std::vector<BitGrid> areas;
  RecruitTiles tiles;  // as they were before the block-order pass
  std::uint16_t extra = 0;
};

RecruitOrders recruit_node(world::World& world, std::uint32_t slot);
// Advances the order serial by one, then walks the rings around the
// headquarters for recruiting places (draws).
RecruitTiles recruit_tiles(world::World& world, std::uint32_t slot);
// Recruit orders (type 15) over the tiles, from the headquarters. No draws.
BlockOrders recruit_block_orders(world::World& world, std::uint32_t slot, const BitGrid& tiles);
// The cells of one order of type t per 11000 units over the whole city;
// 1 for the types without an area budget. Kept in `kept` by its key and
// read from there once kept; type 12 is never kept.
std::int32_t order_budget(OrderBudgets& kept, const world::map::Map& map, std::span<const std::int32_t> crime,
                          std::uint8_t t);
std::int32_t recruit_budget(OrderBudgets& kept, const world::map::Map& map, std::span<const std::int32_t> crime);
// The uncached computation over a gw by gh grid with every cell set.
std::int32_t order_budget_walk(const world::map::Map& map, std::span<const std::int32_t> crime, std::uint8_t t,
                               std::uint32_t gw, std::uint32_t gh);

// A recruiting place: the saved tile is a recruit office or a kind-8 hall.
bool recruiting_place(const world::World& world, const world::map::Map& map, std::int32_t x, std::int32_t y);

}  // namespace sim::ai::recruit
