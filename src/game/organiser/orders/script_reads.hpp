#pragma once
// What scripted play asks of the orders panel: where to press to pick a
// target cell of the open job card, and what the card shows.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/organiser/base/orders/map_pick.hpp"
#include "game/organiser/base/people/state.hpp"

namespace game::organiser::orders {

// The cell picked (the nearest to the lieutenant without an index; the last
// for an index past it) and its press and release points.
struct CardPick {
  std::size_t cell = 0;
  PickPoints at;
  bool operator==(const CardPick&) const = default;
};
std::optional<CardPick> card_pick(Organiser& o, session::Session& s, std::optional<std::size_t> index);

// The job card as its lieutenant's rows show it: "order card: new C, ready
// R" (C the crime type), "order card: viewed C" for a given order or "order
// card: none", then its rows ("order row I: TEXT", the prompt where it
// waits for a target), then the orders panel's last status line ("order
// message: TEXT", "-" for none).
std::vector<std::string> card_lines(const State& st, const people::State& people_state, const session::Session& s);

}  // namespace game::organiser::orders
