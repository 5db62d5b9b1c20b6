/*
 * Clears the references of listed tiles through the tile links' index and can check the result
 * against a plain walk over a copy of the links. The switch costs a full copy and a comparison on
 * each clear.
 */
#include "sim/economy/tile_refs.hpp"

#include <algorithm>
#include <vector>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/world/links.hpp"
#include "sim/world/world.hpp"

namespace sim::economy::tile_refs {

namespace {
// Every link of the block whose tile is listed, cleared by a walk of the list.
std::vector<world::TileLink> cleared_by_walk(std::vector<world::TileLink> links, std::uint32_t block,
                                             std::span<const std::uint32_t> tiles) {
  for (auto& l : links)
    if (l.block == block && std::find(tiles.begin(), tiles.end(), l.tile) != tiles.end()) {
      l.controller = world::object::Ref();
      l.owner = world::object::Ref();
    }
  return links;
}
}  // namespace

void clear(world::World& w, std::uint32_t block, std::span<const std::uint32_t> tiles) {
  std::vector<world::TileLink> want;
  // The expected result has to be built before the loop below, which changes the links in place.
  if (TILE_REFS_VERIFY.on()) want = cleared_by_walk(w.tile_links.links(), block, tiles);
  // Numbers of 256 and above are passed over, and a repeated tile is cleared again to the same
  // result.
  for (const std::uint32_t t : tiles)
    if (t < 256) w.tile_links.clear_refs(block, t);
  if (TILE_REFS_VERIFY.on() && w.tile_links.links() != want)
    base::fatal(base::cat("QZ_TILE_REFS_VERIFY: block ", block, ": the links cleared through the index differ from a walk"));
}

}  // namespace sim::economy::tile_refs
