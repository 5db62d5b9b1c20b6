#include "game/organiser/orders/clipboard_window.hpp"

#include "base/fatal.hpp"

namespace game::organiser::orders {

std::optional<Xy> clip_scan(Organiser&, const sim::world::World&, std::span<const sim::orders::order_issue::Target>,
                            const std::optional<std::string>&) {
  base::not_built("game::organiser::Organiser::clip_scan");
}

}  // namespace game::organiser::orders
