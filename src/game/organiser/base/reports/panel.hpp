#pragma once
// The reports panel on the lieutenants page's left side: its mode buttons,
// the six report tabs or the four order categories, and the open tab's
// entries one at a time with their job card rows.
#include <array>
#include <cstdint>
#include <string_view>

#include "game/gfx/frame.hpp"
#include "game/organiser/base/reports/entries.hpp"

namespace game::gfx {
struct Art;
}
namespace game::session {
struct Session;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::reports {

// The panel's layout, relative to the page origin in the 800 by 600 layout.
struct Recs {
  std::array<gfx::Rect, TABS> tabs;
  std::array<gfx::Rect, 4> cats;
  gfx::Rect reports, orders;
  // The body: its first line, line height and width.
  std::int32_t body_x = 0, body_y = 0, line = 0, body_w = 0;
  // The right-hand column's close box.
  gfx::Rect close;
  // The count bars drawn without a lieutenant.
  std::int32_t bar_x = 0, bar_y = 0, bar_h = 0, bar_max = 0;
  static const Recs& layout();
};

inline constexpr std::array<std::string_view, TABS> TAB_NAMES = {"Results", "Deaths", "Prisoners",
                                                                "Retries", "Places", "Gangs"};
inline constexpr std::array<std::string_view, 4> CAT_NAMES = {"Business", "Squad", "Pressure", "Violence"};

// The mode buttons with the tab group (reports mode, closing an open tab
// whose count fell to 0) or the category group (orders mode).
void rep_tabs(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);
// The panel's body: the open entry's card, which covers the left side, or
// the selected category's verbs.
void rep_draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);
// The right-hand column: the open card's close box.
void rep_draw_right(Organiser& o, gfx::Frame& f, session::Session& s);
// Without a lieutenant: column 0 puts the panel back in reports mode (no
// orders without a lieutenant), column 1 draws a count bar per tab.
void rep_draw_column_none(Organiser& o, gfx::Frame& f, session::Session& s, std::int32_t column);

}  // namespace game::organiser::reports
