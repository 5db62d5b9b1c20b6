#pragma once
// The card's pickers on the plan and rooftop panels (members of CardSel),
// and the grids they derive from a stored order.
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "game/organiser/base/orders/knowledge.hpp"
#include "sim/orders/order_issue.hpp"

namespace sim::world {
struct World;
}

namespace game::organiser::orders {

struct TargetLists;

// The number of tiles of the building at a cell, 0 for none.
std::uint8_t building_size(const sim::world::World& w, std::int32_t x, std::int32_t y);
// A stored order's area as a tile grid of the city: a tile grid copied, a
// block grid as its blocks' inner tiles (those in `targets` when given),
// grown to whole buildings; none for a grid of neither width. The widths
// are the city's, then those of the plan store's fixed grids.
std::optional<formats::save::objects::BitGrid> shrunk_grid(const sim::world::World& w,
                                                           const formats::save::objects::BitGrid& grid,
                                                           const formats::save::objects::BitGrid* targets);
// The cells a viewed order covers, row by row.
std::vector<Xy> plan_view_sel(const sim::world::World& w, const TargetLists& lists,
                              const sim::orders::order_issue::PlanLine& line,
                              const std::optional<formats::save::objects::BitGrid>& area);

}  // namespace game::organiser::orders
