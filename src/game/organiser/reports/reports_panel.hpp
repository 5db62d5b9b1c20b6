#pragma once
// The reports panel as a type: the buttons it draws on the pages that show
// it.
#include <span>

#include "game/organiser/base/page_types.hpp"

namespace game::organiser::reports {

struct ReportsPanel {
  static std::span<const ButtonRow> buttons();
};

}  // namespace game::organiser::reports
