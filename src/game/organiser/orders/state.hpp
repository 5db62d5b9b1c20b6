#pragma once
// The organiser's orders pages' own state, kept while the organiser is open.
#include <cstdint>
#include <memory>
#include <optional>

#include "game/organiser/orders/clipboard.hpp"

namespace game::organiser::orders {

struct TargetLists;

struct State {
  // The job card is open; the clipboard is open, and its second switch.
  bool card_open = false;
  bool clip_open = false, clip_second = false;
  // The target lists, built on first use and shared with the cards.
  std::shared_ptr<const TargetLists> targets;
  // The player's gang slot the lists are built for; the world's player
  // slot when none was chosen.
  std::optional<std::uint32_t> player_slot;
  // The clipboard's lists and view.
  ClipUi clip;
  bool operator==(const State&) const = default;
};

}  // namespace game::organiser::orders
