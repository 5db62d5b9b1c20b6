#pragma once
// The panels beside the job card (the recruit-type choice, the level row,
// the cost panel and the business front panel) and the card shown beside
// the big map.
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
struct BizRecs;
}

namespace game::organiser::orders {

// The open card's panels; `spread` beside the big map.
void card_panels_draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, bool spread);
// The same over a given art and business card table.
void card_panels(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const money::BizRecs* biz,
                 session::Session& s, bool spread);
// The cost panel at the card origin: the amount and the player gang's cash.
void cost_panel_draw(Organiser& o, gfx::Frame& f, const sim::world::World& w, std::int32_t amount);
void cost_panel(Organiser& o, gfx::Frame& f, const org_art::OrgArt& oa, const money::BizRecs& r,
                const sim::world::World& w, std::int32_t amount);
// The card beside the big map: the law card, the audit card or the job
// card with its panels, by the page the map was opened from.
void spread_card(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);

}  // namespace game::organiser::orders
