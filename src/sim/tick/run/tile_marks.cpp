/*
 * Drains the world's queued tile marks into the tick's map. The queue is emptied before the loop,
 * so each mark is applied at most once.
 */
#include "sim/tick/run/tile_marks.hpp"

#include <utility>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/world.hpp"
#include "sim/world/block_grid.hpp"

namespace sim::tick::run {

void apply_tile_marks(world::World& w, TickState& tick) {
  auto marks = std::exchange(w.vehicle_places, {});
  auto& map = tick.map;
  const std::int64_t cols = world::tiles_across(std::int64_t{map.width}), rows = world::tiles_across(std::int64_t{map.height});
  for (const auto& m : marks) {
    if (m.x < 0 || m.y < 0 || m.x >= cols || m.y >= rows) continue;
    // Tiles lie row by row: with 40 columns, mark (3, 2) lands on index 83.
    const auto i = static_cast<std::size_t>(m.x + m.y * cols);
    if (i >= map.tiles.size())
      base::fatal(base::cat("tile mark (", m.x, ", ", m.y, ") beyond the map's ", map.tiles.size(), " tiles"));
    auto& t = map.tiles[i];
    // Clearing comes first, so a bit in both masks ends up set.
    t.flags2c = (t.flags2c & ~m.clear) | m.set;
    if (map.kinds.entries.size() == map.tiles.size()) map.kinds.entries[i] = world::map::KindEntry{t.kind, t.street_kind};
  }
}

}  // namespace sim::tick::run
