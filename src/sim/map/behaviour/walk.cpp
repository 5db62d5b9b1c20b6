/*
 * Works out the length of a walker's step and moves him along x and y separately, each axis
 * stopping at the target.
 */
#include "sim/map/behaviour/walk.hpp"

#include "sim/core/rng.hpp"

namespace sim::map::behaviour {

std::int32_t walk_step(std::int8_t step, std::uint8_t speed, core::rng::GameRng& rng) {
  const std::int32_t length = std::int32_t{step} * speed;
  if ((rng.next() & 31) != 0) return length;
  return length + static_cast<std::int32_t>(rng.next() % 3) - 1;
}

namespace {
void axis(std::int16_t& tile, std::int8_t& offset, std::int16_t target_tile, std::int8_t target_offset, std::int8_t d,
          std::uint32_t step) {
  // Unsigned wrap-around makes d = -1 subtract: offset 5 with step 3 gives 2.
  const auto n = static_cast<std::int16_t>(static_cast<std::uint32_t>(offset) + step * static_cast<std::uint32_t>(d));
  world::Pos::carry(tile, n, offset);
  const std::int32_t e = (std::int32_t{target_tile} - tile) * world::FINE + target_offset - offset;
  // Distance left is 0 on arrival and has the opposite sign after passing. With d = 0, any
  // distance left also jumps to the target.
  if (world::sign(e) != d) {
    tile = target_tile;
    offset = target_offset;
  }
}
}  // namespace

world::Pos walk_move(const world::Pos& pos, const world::Pos& target, std::int8_t dx, std::int8_t dy, std::uint32_t step) {
  world::Pos p = pos;
  axis(p.x, p.sx, target.x, target.sx, dx, step);
  axis(p.y, p.sy, target.y, target.sy, dy, step);
  return p;
}

}  // namespace sim::map::behaviour
