#pragma once
// The reports panel's buttons.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "game/organiser/base/buttons.hpp"
#include "sim/orders/order_issue.hpp"

namespace game::session {
struct Session;
}
namespace game::organiser {
struct Organiser;
}
namespace game::organiser::confirm {
struct Ask;
}
namespace game::organiser::money {
struct State;
}

namespace game::organiser::reports {

struct State;

// The crime type of the recruit order, whose verb opens the recruit list.
inline constexpr std::uint8_t RECRUIT = 15;

// An Edit button's payload: the job card row and the entry.
constexpr std::int64_t edit_value(std::uint8_t row, std::size_t entry) {
  return row | static_cast<std::int64_t>(entry) << 8;
}
constexpr std::uint8_t edit_row(std::int64_t v) { return static_cast<std::uint8_t>(v & 0xFF); }
constexpr std::int64_t edit_entry(std::int64_t v) { return v >> 8; }

// The retry box's question when a staff job is given again.
inline constexpr const char* RETRY_ASK = "Give this job again?";

// Carries out one reports panel button; a tab, category, verb, gang slot or
// entry out of range does nothing.
void rep_click(Organiser& o, session::Session& s, RepBtn b, std::int64_t value);

// The retry box refused: the staff job given for it is taken back.
void retry_staff_no(Organiser& o, session::Session& s, const confirm::Ask& ask);

// A staff page left: the staff pages' view (their mode and open tab) kept
// as that page's remembered copy.
void staff_view_leave(State& st, const money::State& staff, std::uint8_t from);
// The lieutenant pages' view: kept as it was before the page changed and
// cleared (`save`), or put back.
void lt_view_keep(State& st, bool save);

}  // namespace game::organiser::reports
