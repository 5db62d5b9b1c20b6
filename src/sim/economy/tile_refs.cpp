#include "sim/economy/tile_refs.hpp"

#include <algorithm>
#include <array>

#include "sim/world/links.hpp"
#include "sim/world/world.hpp"

namespace sim::economy::tile_refs {

void clear(world::World& w, std::uint32_t block, std::span<const std::uint32_t> tiles) {
  auto wanted = [&](const world::TileLink& l) {
    return l.block == block && std::find(tiles.begin(), tiles.end(), l.tile) != tiles.end();
  };
  // Links per tile of the block: a tile of one link is changed through the
  // index, which keeps every index; a tile of several through the whole list.
  std::array<std::uint8_t, 256> count{};
  bool twice = false;
  for (const auto& l : w.tile_links.links())
    if (wanted(l) && ++count[l.tile] > 1) twice = true;
  if (twice) {
    for (auto& l : w.tile_links.links_mut())
      if (wanted(l)) {
        l.controller = world::object::Ref();
        l.owner = world::object::Ref();
      }
    return;
  }
  for (const std::uint32_t t : tiles)
    if (t < count.size() && count[t] != 0)
      if (auto* l = w.tile_links.find_mut(block, t)) {
        l->controller = world::object::Ref();
        l->owner = world::object::Ref();
      }
}

}  // namespace sim::economy::tile_refs
