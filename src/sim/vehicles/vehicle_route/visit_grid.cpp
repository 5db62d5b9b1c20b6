/*
 * Lends each search a zeroed grid by moving it out of the thread's holder and back, so clean-up
 * costs only the touched cells.
 */
#include "sim/vehicles/vehicle_route/visit_grid.hpp"

#include "base/fatal.hpp"
#include "base/text.hpp"

namespace sim::vehicles::vehicle_route {

VisitGrid VisitGrid::take(std::size_t cells) {
  if (detail::visit_grid_gone) base::fatal("visit grid taken while its thread's holder is destroyed");
  auto& held = VISIT_GRID.grid;
  if (held && held->cells.size() == cells) {
    GridCells g = std::move(*held);
    // A moved-from optional still holds a value; the reset is what marks the holder empty.
    held.reset();
    return VisitGrid(std::move(g));
  }
  GridCells g;
  g.cells.assign(cells, {0, 0, 0, 0});
  return VisitGrid(std::move(g));
}

VisitGrid::~VisitGrid() {
  if (!g_) return;
  for (std::uint32_t i : g_->touched) g_->cells[i] = {0, 0, 0, 0};
  g_->touched.clear();
  if (detail::visit_grid_gone) return;
  // Replaces any grid already held, so of overlapping searches the last one dropped stays.
  VISIT_GRID.grid = std::move(g_);
}

void VisitGrid::outside(std::uint32_t i) const {
  base::fatal(base::cat("visit grid cell ", i, " outside the grid of ", size()));
}

}  // namespace sim::vehicles::vehicle_route
