/*
 * Routes each click on a reports panel button to rep_click, and the organiser stays open whatever
 * the button did.
 */
#include "game/organiser/reports/reports_panel.hpp"

#include <array>

#include "game/organiser/base/organiser.hpp"
#include "game/organiser/reports/clicks.hpp"

namespace game::organiser::reports {

namespace {

OrgOutcome on_report(Organiser& o, session::Session& s, const Btn& b, std::int32_t, std::int32_t) {
  rep_click(o, s, static_cast<RepBtn>(b.a), b.b);
  return OrgOutcome::stay();
}

constexpr std::array<ButtonRow, 1> BUTTONS = {{{Btn::Kind::Rep, on_report}}};

}  // namespace

// The span views a constant table that lives as long as the program.
std::span<const ButtonRow> ReportsPanel::buttons() { return BUTTONS; }

}  // namespace game::organiser::reports
