#pragma once
// The business card as a type: the buttons it draws over the pages that
// open it.
#include <span>

#include "game/organiser/base/page_types.hpp"

namespace game::organiser::money {

struct BusinessCard {
  static std::span<const ButtonRow> buttons();
};

}  // namespace game::organiser::money
