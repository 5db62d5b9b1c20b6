#pragma once
// What the play scripts read of the organiser's open order box.
#include <optional>
#include <span>
#include <string>

namespace game::session {
struct Session;
}

namespace game::organiser {

namespace confirm {
struct OrgBox;
}
namespace orders {
struct State;
}

// The first order box's question: "lieutenant #L place X,Y controller C
// gang G mine M", C the gang slot controlling the target tile, G that of
// the card's target person, else of the tile's controller (each Some(N) or
// None), M whether G is the player's; none without such a box among the
// open boxes or without the orders panel's asked order.
std::optional<std::string> running_box_info(std::span<const confirm::OrgBox> boxes, const orders::State& orders_state,
                                            const session::Session& s);

}  // namespace game::organiser
