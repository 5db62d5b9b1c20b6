/*
 * Keeps the puffs in the saved chunk 19 list and a matching list in tile_people, which must stay
 * the same length and order. add appends to both, and tick thins out both with one set of flags
 * before it steps the survivors through effect07_tick.
 */
#include "sim/combat/puffs.hpp"

#include <memory>
#include <span>

#include "base/scratch.hpp"
#include "sim/vehicles/vehicle/sprite_frames.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"

namespace sim::combat::puffs {

void add(world::World& world, std::int16_t x, std::int16_t y, std::uint32_t look) {
  const auto& city = world.game.city;
  // Negative tiles are refused before the casts to unsigned.
  if (x < 0 || y < 0) return;
  const auto ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
  if (ux >= world::tiles_across(city.width) || uy >= world::tiles_across(city.height)) return;
  const auto* block = city.blocks.get(world::block_index(ux, uy, city.width));
  if (!block) return;
  const auto& tile = block->tiles[world::tile_in_block(ux, uy)];
  formats::save::objects::chunks::Type07 puff;
  puff.base.sprite = ROW;
  // The position is the one the tile records for itself, not the arguments.
  puff.base.pos.x = static_cast<std::int16_t>(tile.base.own_x.v);
  puff.base.pos.y = static_cast<std::int16_t>(tile.base.own_y.v);
  puff.base.pos.sx = static_cast<std::uint8_t>(look >> 8);
  puff.base.pos.sy = static_cast<std::uint8_t>(look >> 16);
  puff.base.action = static_cast<std::uint8_t>(look);
  puff.base.kind = KIND;
  world.game.chunk19.type07s.push_back(puff);
  world.tile_people.add_puff();
}

void effect07_tick(formats::save::objects::chunks::Type07& puff, const vehicles::vehicle::SpriteFrames& frames) {
  const std::uint8_t n = frames.anim_frames(puff.base.sprite, puff.base.action, puff.base.heading);
  puff.base.frame = static_cast<std::uint8_t>(puff.base.frame + 1);
  // With 4 frames, a new puff shows 1, 2, 3, then stays at 3 with state 1 on the fourth call; the
  // next tick drops it.
  if (puff.base.frame >= n) {
    puff.base.frame = static_cast<std::uint8_t>(n - 1);
    puff.state = 1;
  }
}

void tick(world::World& world, const vehicles::vehicle::SpriteFrames& frames) {
  auto& puffs = world.game.chunk19.type07s;
  base::Scratch<base::Flags> kept;
  bool* const live = kept->take(puffs.size());
  for (std::size_t i = 0; i < puffs.size(); ++i) live[i] = puffs[i].state == 0;
  // Needs the flags for the old list, so it runs before the puffs are compacted, which keeps their
  // order.
  world.tile_people.retain_puffs(std::span<const bool>(live, puffs.size()));
  std::size_t out = 0;
  for (std::size_t i = 0; i < puffs.size(); ++i)
    if (live[i]) puffs[out++] = puffs[i];
  puffs.resize(out);
  for (auto& p : puffs) effect07_tick(p, frames);
}

}  // namespace sim::combat::puffs
