#pragma once
// What the frame, the pointer and the people pages read of the orders
// panel's open job card.
#include <cstdint>

#include "game/organiser/page_calls.hpp"

namespace game::organiser {
struct Organiser;
}

namespace game::organiser::orders {

// The card's level while it marks a level area (map-pick mode 5), and its
// business panel's kept value.
CardMarks card_marks(const Organiser& o);
// The maps' state as a press on a map panel reads it.
PageCalls::MapState map_state(const Organiser& o);
// The number of men of a new order's open card; null without one.
std::uint8_t* card_men(Organiser& o);
// A new order's card is open: the people pages offer nothing to drag.
bool card_refuses_drops(const Organiser& o);

}  // namespace game::organiser::orders
