#pragma once
// The clipboard window's drawing, input and picking.
#include <optional>
#include <span>
#include <string>

#include "game/organiser/orders/knowledge.hpp"
#include "sim/orders/order_issue.hpp"

namespace sim::world {
struct World;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::orders {

// Marks the tiles of the buildings among the targets (of the building with
// `key` alone when given); the centre tile of the marked building.
std::optional<Xy> clip_scan(Organiser& o, const sim::world::World& w,
                            std::span<const sim::orders::order_issue::Target> targets,
                            const std::optional<std::string>& key);

}  // namespace game::organiser::orders
