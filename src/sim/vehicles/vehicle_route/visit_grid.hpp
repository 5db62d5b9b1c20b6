#pragma once
// The ray search's visit grid: four pass bytes per rule-grid tile (two
// north-south, two east-west), kept per thread between searches and handed
// back clean, with only the touched cells reset.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace sim::vehicles::vehicle_route {

struct GridCells {
  std::vector<std::array<std::uint8_t, 4>> cells;
  std::vector<std::uint32_t> touched;
};

// The per-thread holder; empty until the first search.
struct VisitGridHolder {
  std::optional<GridCells> grid;
  ~VisitGridHolder();
};
inline thread_local VisitGridHolder VISIT_GRID;

namespace detail {
// Set while the thread's holder is destroyed; trivially destructible, so it
// can still be read by other thread-exit code.
inline thread_local bool visit_grid_gone = false;
}  // namespace detail

inline VisitGridHolder::~VisitGridHolder() {
  detail::visit_grid_gone = true;
  grid.reset();
}

// The grid taken out of the holder for one search; dropping it clears the
// touched cells and puts it back (or frees it once the holder is gone).
class VisitGrid {
 public:
  // A grid of `cells` zero cells: the held one when it has that size.
  static VisitGrid take(std::size_t cells);
  VisitGrid(VisitGrid&& o) noexcept : g_(std::exchange(o.g_, std::nullopt)) {}
  VisitGrid& operator=(VisitGrid&&) = delete;
  VisitGrid(const VisitGrid&) = delete;
  ~VisitGrid();

  std::size_t size() const { return g_ ? g_->cells.size() : 0; }
  // The cell for change, which the caller leaves with a pass byte set; a
  // clean cell's index goes onto the touched list. An index outside the
  // grid is a fault.
  std::array<std::uint8_t, 4>& index_mut(std::uint32_t i) {
    if (!g_ || i >= g_->cells.size()) [[unlikely]]
      outside(i);
    auto& c = g_->cells[i];
    if ((c[0] | c[1] | c[2] | c[3]) == 0) g_->touched.push_back(i);
    return c;
  }
  const std::array<std::uint8_t, 4>& get(std::uint32_t i) const {
    if (!g_ || i >= g_->cells.size()) [[unlikely]]
      outside(i);
    return g_->cells[i];
  }

 private:
  explicit VisitGrid(GridCells g) : g_(std::move(g)) {}
  [[noreturn]] void outside(std::uint32_t i) const;
  std::optional<GridCells> g_;
};

}  // namespace sim::vehicles::vehicle_route
