/*
 * Lays a tile index over a shared link map and keeps the last index per thread, so lookups within
 * the table need no hashing.
 */
#include "sim/ai/link_table.hpp"

#include <algorithm>
#include <utility>

#include "sim/world/world.hpp"

namespace sim::ai::link_table {

LinkTable::LinkTable(std::shared_ptr<const LinkMap> links, std::size_t blocks)
    : map_(std::move(links)), blocks_(blocks), by_tile_(blocks * BLOCK_CELLS, nullptr) {
  // The pointers lead into the map that map_ keeps alive; block 2, tile 3 lands at 53. Links
  // outside the table are still found through the map.
  for (const auto& [key, value] : *map_)
    if (key.first < blocks_ && key.second < BLOCK_CELLS) by_tile_[std::size_t{key.first} * BLOCK_CELLS + key.second] = &value;
}

std::shared_ptr<const LinkTable> table_of(const world::World& w) { return table_of(w, w.tile_links.link_map()); }

std::shared_ptr<const LinkTable> table_of(const world::World& w, const std::shared_ptr<const LinkMap>& links) {
  // A cache: the same links as the map's, only found faster.
  thread_local std::shared_ptr<const LinkTable> last;
  const std::size_t blocks =
      static_cast<std::size_t>(std::max(w.city_width(), 0)) * static_cast<std::size_t>(std::max(w.city_height(), 0));
  // Maps are compared by identity; since last holds its map, a new one cannot reuse that address.
  if (!last || last->map() != links || last->blocks() != blocks) last = std::make_shared<const LinkTable>(links, blocks);
  return last;
}

}  // namespace sim::ai::link_table
