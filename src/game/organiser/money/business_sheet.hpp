#pragma once
// The business sheet of the finance panel: the gang's businesses taken when
// it opens, filtered, sorted by a column either way and paged eleven rows at
// a time, with the sheet's colours, money texts that fit a column, the sort
// triangle and the paging buttons.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/gfx/frame.hpp"
#include "game/organiser/base/buttons.hpp"
#include "game/organiser/money/business_table.hpp"
#include "game/organiser/base/money/state.hpp"

namespace game::gfx {
struct Art;
}
namespace game::org_art {
struct OrgArt;
}
namespace game::session {
struct Session;
}
namespace sim::world {
struct World;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::money {

// Who runs a row: "Headquarters" for a gang row of tile kind 2 and business
// 10, "Gang" for any other gang row, the holder's last name (empty without
// a holder) for a person's row, "Protection" for a protected one.
std::string holder_text(const sim::economy::business_sheet::Row& r, const std::string& last_name);
// The player's gang's rows as sheet entries, in the rows' order.
std::vector<SheetEntry> entries(const sim::world::World& w);
// The entries that pass the filter, in the sheet's order.
std::vector<const SheetEntry*> shown(const BizUi& ui);
// The sheet's buttons other than the opener.
void click(BizUi& ui, bizsheet::BizBtn b, std::int64_t column);
// The button dispatch: `Open` takes the entries afresh and shows the sheet
// in the extended edition while the accountant takes orders; every other
// button goes to `click`, `Close` also hiding the sheet.
void biz_sheet(Organiser& o, session::Session& s, std::int64_t button, std::int64_t column);

// The five colours: for each wanted 0xRRGGBB, the table's colour at the
// least squared distance, the lowest index on ties.
inline constexpr std::array<std::uint32_t, 5> WANTED = {0xCFBD9F, 0x9AB8A4, 0xC5BEC1, 0xFBF4E0, 0x98A083};
std::array<std::uint32_t, 5> nearest(const gfx::Colours& table);
// The colours over the organiser art's table.
std::array<std::uint32_t, 5> colours(const org_art::OrgArt& oa);
// The money text, or in thousands ("k") or millions ("m") when its width
// (times 5/4 in the 640 layout) passes the limit.
std::string fit_money(std::int32_t amount, std::int32_t limit, const gfx::Art& art, bool small);
// The sort triangle's four rows at page point (x, y).
void bsheet_tri(Organiser& o, gfx::Frame& f, std::int32_t x, std::int32_t y, bool down, std::uint32_t ink);
// The paging buttons at the table's footer.
void bsheet_paging(Organiser& o, gfx::Frame& f, bool up, bool down);
// The sheet's table in the finance panel.
void bsheet_draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);

}  // namespace game::organiser::money
