#include "game/organiser/orders/job_card.hpp"

#include "base/fatal.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::orders {

namespace oi = sim::orders::order_issue;

std::optional<oi::Target> plan_target(const sim::world::World& w, const oi::PlanLine& line) {
  if (line.target) return oi::Target{oi::Person{*line.target}};
  if (line.area != 0 || line.x < 0) return std::nullopt;
  const auto& c = w.game.city;
  if (c.width == 0) return std::nullopt;
  const std::size_t rows = c.blocks.size() / c.width;
  const bool small = c.width <= 40 && rows <= 32;
  if (small ? line.x > 255 || line.y > 255 : false) return std::nullopt;
  // A tile beyond the city's width would fall into the next block row.
  if (line.y < 0 || static_cast<std::uint32_t>(line.x / 5) >= c.width) return std::nullopt;
  const std::size_t block = static_cast<std::size_t>(line.y / 5) * c.width + static_cast<std::size_t>(line.x / 5);
  const auto* b = c.blocks.get(block);
  if (!b) return std::nullopt;
  const auto& tile = b->tiles[static_cast<std::size_t>(line.y % 5 * 5 + line.x % 5)];
  return oi::Target{oi::Building{static_cast<std::uint16_t>(line.x), static_cast<std::uint16_t>(line.y), tile.kind}};
}

void card_open(Organiser&, session::Session&, std::uint8_t, const std::optional<oi::PlanLine>&) {
  base::not_built("game::organiser::Organiser::card_open");
}

}  // namespace game::organiser::orders
