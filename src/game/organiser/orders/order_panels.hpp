#pragma once
// The orders panel and the clipboard as types: the buttons they draw on
// the pages that show them.
#include <span>

#include "game/organiser/base/page_types.hpp"

namespace game::organiser::orders {

struct OrdersPanel {
  static std::span<const ButtonRow> buttons();
  // The order's pick button: the business card reopened, the card's
  // selection or the clipboard's picker opened, else a pick on the city map.
  static OrgOutcome pick(Organiser& o, session::Session& s);
};
struct Clipboard {
  static std::span<const ButtonRow> buttons();
};

}  // namespace game::organiser::orders
