#pragma once
// The reports panel's buttons.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "game/organiser/buttons.hpp"
#include "sim/orders/order_issue.hpp"

namespace game::session {
struct Session;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::reports {

// What the clicks ask of the job card and the target lists; tests hand
// their own through `State::calls`.
struct RepCalls {
  std::function<void(Organiser&, session::Session&, std::uint8_t, const std::optional<sim::orders::order_issue::PlanLine>&)>
      card_open;
  // Four rows of eight verb states: 2 for a verb without targets.
  std::function<std::array<std::uint8_t, 32>(Organiser&, session::Session&)> verb_states;
  static const RepCalls& standard();
};
const RepCalls& calls_of(const Organiser& o);

// The crime type of the recruit order, whose verb opens the recruit list.
inline constexpr std::uint8_t RECRUIT = 15;

// An Edit button's payload: the job card row and the entry.
constexpr std::int64_t edit_value(std::uint8_t row, std::size_t entry) {
  return row | static_cast<std::int64_t>(entry) << 8;
}
constexpr std::uint8_t edit_row(std::int64_t v) { return static_cast<std::uint8_t>(v & 0xFF); }
constexpr std::int64_t edit_entry(std::int64_t v) { return v >> 8; }

// Carries out one reports panel button; a tab, category, verb, gang slot or
// entry out of range does nothing.
void rep_click(Organiser& o, session::Session& s, RepBtn b, std::int64_t value);

}  // namespace game::organiser::reports
