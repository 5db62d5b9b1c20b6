#include "sim/combat/attack/targets.hpp"

namespace sim::combat::attack {

namespace {
constexpr std::uint8_t WEAPON_GOAL = 3;
}

std::vector<std::size_t> distribute(std::size_t t, std::size_t n) {
  std::vector<std::size_t> out;
  if (t == 0) return out;
  out.reserve(n);
  std::size_t next = t > 1 ? 1 : 0;
  for (std::size_t k = 0; k < n; ++k) {
    out.push_back(next);
    next = next + 1 == t ? 0 : next + 1;
  }
  return out;
}

std::vector<std::size_t> select_targets(std::span<const bool> flags) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < flags.size() && out.size() < MAX_TARGETS; ++i)
    if (flags[i]) out.push_back(i);
  return out;
}

world::goals::Goal shoot_goal(std::uint32_t target_plus_one, const std::optional<world::goals::Pos>& spot) {
  world::goals::Goal g = world::goals::Goal::make(WEAPON_GOAL);
  g.set_u32(0x08, target_plus_one);
  g.set_u16(0x0C, 0);
  if (spot) {
    g.set_i16(0x0E, spot->x);
    g.set_i16(0x10, spot->y);
    g.set_u8(0x12, spot->f_4);
    g.set_u8(0x13, spot->f_5);
  }
  return g;
}

}  // namespace sim::combat::attack
