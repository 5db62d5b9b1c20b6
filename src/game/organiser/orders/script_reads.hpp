#pragma once
// What scripted play asks of the orders panel: where to press to pick a
// target cell of the open job card.
#include <cstddef>
#include <optional>

#include "game/organiser/orders/map_pick.hpp"

namespace game::organiser::orders {

// The cell picked (the nearest to the lieutenant without an index; the last
// for an index past it) and its press and release points.
struct CardPick {
  std::size_t cell = 0;
  PickPoints at;
  bool operator==(const CardPick&) const = default;
};
std::optional<CardPick> card_pick(Organiser& o, session::Session& s, std::optional<std::size_t> index);

}  // namespace game::organiser::orders
