#pragma once
// The organiser's small map panel, drawn from the accountant page's table on
// the accountant, lieutenants, gangs and lawyer pages; and the accountant
// page's entry.
#include <array>
#include <cstdint>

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

// The overlay buttons' states: 1 where the button's overlay bit is set; the
// second button 2 when greyed.
std::array<std::uint8_t, 10> overlay_states(std::uint32_t bits, bool grey_second);
// One axis of the map's first scroll: the plan `plan` pixels long in a view
// `view` long, centred on plan pixel `at`.
std::int32_t first_scroll(std::int32_t plan, std::int32_t view, std::int32_t at);

// The map panel: the plan in its view, its frame, the tool and overlay
// groups and the expand button.
void acc_map(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);
void map_panel(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const AccPage& p,
               session::Session& s);

// Enters the accountant page: afresh, or keeping its windows (keep) with the
// right panel `panel`.
void acc_entry(Organiser& o, session::Session& s, bool keep, std::uint8_t panel);

}  // namespace game::organiser::money
