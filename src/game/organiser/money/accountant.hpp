#pragma once
// The accountant page's finance panel: the finance sheet with its nineteen
// captioned lines, the risk word and the week, or the business sheet in its
// place; and the figures behind the sheet.
#include <array>
#include <cstdint>
#include <string>

#include "game/org_rec/records.hpp"
#include "game/organiser/base/buttons.hpp"
#include "game/organiser/base/money/state.hpp"

namespace sim::world {
struct World;
}
namespace game::session {
struct Session;
}
namespace game::gfx {
struct Art;
struct Frame;
}
namespace game::org_art {
struct OrgArt;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::money {

struct AccPage;

// The five risk words, the last the executable's (built once).
std::array<std::string, 5> RISK();

// The sheet's figures of the gang in `slot`; its net worth is valued on a
// copy of the world.
Sheet sheet(const sim::world::World& w, std::uint32_t slot, const WeekLimit& limit = {});
// The income the FBI sees uncovered: 0 unless it suspects the gang.
std::int32_t uncovered(const sim::world::World& w, std::uint32_t slot);
// The risk index 0 to 4 from the FBI's and the gang's own suspicion.
std::uint8_t risk_index(std::int32_t fbi, std::int32_t gang);

// The clipboard's accountant records: the reports and orders mode buttons,
// the five-tab group and the one-element audit order group.
struct PanelRecs {
  org_rec::Pair<org_rec::BtnRec> reports, orders;
  org_rec::Group tabs, audit;
};
// The accountant panel: the mode buttons, the five tabs or the audit order,
// the clipboard button, the vehicles button and the page buttons' tooltips.
void acc_panel(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);
void panel(Organiser& o, gfx::Frame& f, const org_art::OrgArt& oa, const PanelRecs& r, const AccPage* page,
           session::Session& s);

// The accountant's mode buttons and tabs on the clipboard: the reports and
// orders views and the five tabs, each opening or closing its panel.
void acc_tab_click(Organiser& o, session::Session& s, clipboard::ClipBtn b, std::int64_t value);

// The finance panel with its close button; while open, the business sheet
// or the finance sheet (filling the figures once).
void acc_finance(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);
// The same over a given art and table.
void finance_panel(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const AccPage& p,
                   session::Session& s);

}  // namespace game::organiser::money
