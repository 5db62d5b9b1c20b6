#pragma once
// What scripted play asks of the orders panel: where to press to pick a
// target cell of the open job card, and the card's business rows as text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/organiser/orders/map_pick.hpp"

namespace game::organiser::money {
struct BizPanel;
}

namespace game::organiser::orders {

// The cell picked (the nearest to the lieutenant without an index; the last
// for an index past it) and its press and release points.
struct CardPick {
  std::size_t cell = 0;
  PickPoints at;
  bool operator==(const CardPick&) const = default;
};
std::optional<CardPick> card_pick(Organiser& o, session::Session& s, std::optional<std::size_t> index);

// Each row of the current list: "NAME (type T group G size S)".
std::vector<std::string> biz_row_texts(const money::BizPanel& panel);
// The current tab and its rows; none unless the orders panel shows a job
// card with a business panel.
std::optional<std::pair<std::int32_t, std::vector<std::string>>> biz_rows(const Organiser& o);

}  // namespace game::organiser::orders
