#include "sim/people/hood_goals/dying.hpp"

#include "sim/core/rng.hpp"

namespace sim::people::hood_goals {

std::uint8_t direction_of(Heading h) {
  // By (dx + 1) * 3 + (dy + 1).
  static constexpr std::array<std::uint8_t, 9> DIRS = {2, 1, 0, 3, 0, 7, 4, 5, 6};
  return DIRS[static_cast<std::size_t>((h.dx + 1) * 3 + (h.dy + 1))];
}

Heading fall_direction(core::rng::GameRng& rng, std::optional<Heading> known, bool edge_known, std::uint8_t edge) {
  Heading h;
  if (known) {
    h = *known;
  } else {
    h.dx = static_cast<std::int8_t>(rng.next() % 3 - 1);
    h.dy = static_cast<std::int8_t>(rng.next() % 3 - 1);
  }
  const std::int32_t turn = static_cast<std::int32_t>(rng.next() % 3) - 1;
  const std::uint8_t g = static_cast<std::uint8_t>((direction_of(h) + turn + 8) % 8);
  h = FALL_HEADINGS[g];
  if (!edge_known) return h;
  auto odd = [&] { return (rng.next() & 1) != 0; };
  auto pick = [&](Heading if_odd, Heading if_even) { h = odd() ? if_odd : if_even; };
  switch (edge) {
    case 0:
      if (g < 3) h.dx = static_cast<std::int8_t>(rng.next() & 1);
      break;
    case 1:
      if (g >= 4 && g <= 6) h.dx = odd() ? 0 : -1;
      break;
    case 2:
      if (g >= 2 && g <= 4) h.dy = static_cast<std::int8_t>(rng.next() & 1);
      break;
    case 3:
      if (g == 0 || g == 6 || g == 7) h.dy = odd() ? 0 : -1;
      break;
    case 4:
      if (g == 2) pick({-1, 0}, {0, -1});
      break;
    case 5:
      if (g == 4) pick({1, 0}, {0, -1});
      break;
    case 6:
      if (g == 6) pick({1, 0}, {0, 1});
      break;
    case 7:
      if (g == 0) pick({-1, 0}, {0, 1});
      break;
    default: break;
  }
  return h;
}

}  // namespace sim::people::hood_goals
