#pragma once
// The job card: the order class of a crime type, the target of a stored
// order, and the card's opening.
#include <array>
#include <cstdint>
#include <optional>

#include "sim/orders/order_issue.hpp"

namespace sim::world {
struct World;
}
namespace game::session {
struct Session;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::orders {

// The order class (0 to 30) of each crime type 0 to 43.
inline constexpr std::array<std::uint8_t, 44> CLASS_OF_TYPE = {
    12, 8,  3,  0,  0,  5,  1,  4,  7,  2,  0,  0,  10, 0,  9,  11, 0,  13, 15, 14, 17, 16,
    0,  23, 19, 21, 22, 18, 20, 0,  12, 6,  0,  0,  0,  0,  24, 0,  26, 27, 28, 25, 30, 29};
// The same with class 0 for a crime type above 43.
constexpr std::uint8_t class_of(std::uint8_t crime) { return crime < CLASS_OF_TYPE.size() ? CLASS_OF_TYPE[crime] : 0; }

// The target a stored order names: its person, else the building at its
// tile when it covers no cells and the tile lies on the city.
std::optional<sim::orders::order_issue::Target> plan_target(const sim::world::World& w,
                                                            const sim::orders::order_issue::PlanLine& line);

// Opens the job card on a crime type, from a stored order when one is given.
void card_open(Organiser& o, session::Session& s, std::uint8_t crime,
               const std::optional<sim::orders::order_issue::PlanLine>& from);

}  // namespace game::organiser::orders
