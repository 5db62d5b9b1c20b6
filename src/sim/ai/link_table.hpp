#pragma once
// The tile links of the world's link map by tile: a table of 25 a block for
// the city's blocks, kept for the next caller (the next gang's turn) while
// the links stay the same.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "sim/world/fast_hash.hpp"

namespace sim::world {
struct World;
}

namespace sim::ai::link_table {

using LinkMap = world::fast_hash::LinkMap;
using LinkValue = LinkMap::mapped_type;

class LinkTable {
 public:
  LinkTable(std::shared_ptr<const LinkMap> links, std::size_t blocks);
  // The link of (block, tile) as the map holds it; null for none.
  const LinkValue* find(std::uint32_t block, std::uint8_t tile) const {
    if (block < blocks_ && tile < BLOCK_CELLS) return by_tile_[std::size_t{block} * BLOCK_CELLS + tile];
    const auto it = map_->find({block, tile});
    return it == map_->end() ? nullptr : &it->second;
  }
  const std::shared_ptr<const LinkMap>& map() const { return map_; }
  std::size_t blocks() const { return blocks_; }

 private:
  static constexpr std::size_t BLOCK_CELLS = 25;
  std::shared_ptr<const LinkMap> map_;  // held, so changed links build a new map
  std::size_t blocks_ = 0;
  std::vector<const LinkValue*> by_tile_;
};

// The table of the world's link map for its blocks: this thread's last
// table while it was made of the same map for as many blocks.
std::shared_ptr<const LinkTable> table_of(const world::World& w);
// The same for a link map of the world (its current one).
std::shared_ptr<const LinkTable> table_of(const world::World& w, const std::shared_ptr<const LinkMap>& links);

}  // namespace sim::ai::link_table
