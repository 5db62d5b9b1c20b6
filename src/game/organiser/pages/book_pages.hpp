#pragma once
// The page buttons the newspaper, graphs, options and maps pages draw
// (their clicks are clicks.cpp's).
#include <span>

#include "game/organiser/base/page_types.hpp"

namespace game::organiser::pages {

struct PageButtons {
  static std::span<const ButtonRow> buttons();
};

}  // namespace game::organiser::pages
