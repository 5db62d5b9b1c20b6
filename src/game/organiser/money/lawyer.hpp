#pragma once
// The lawyer's page: his staff card, the report tabs or job categories, the
// mode, vehicles and pay buttons, the right half (map, rooftop view or list
// panel), the report panels, the cards over them and the wage editor; the
// plain layout when the page's records or the organiser art are missing;
// and the page's buttons that the frame hands on.
#include <cstdint>
#include <optional>

#include "game/organiser/base/buttons.hpp"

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

struct State;

struct LawPage;

// The page, in whichever layout the records and art allow.
void lawyer_page(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);
// The records layout over a given organiser art and table.
void records_page(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const LawPage& p,
                  session::Session& s);

// The category that shows the card of a job kind (25 to 30); none for others.
std::optional<std::uint8_t> category_of_kind(std::uint8_t kind);

// The page's buttons the frame does not answer itself: a crime key while
// the area card is set up, the legal list's paging and its case's people.
void law_btn(State& st, session::Session& s, lawyer::LawBtn b, std::int64_t value);

}  // namespace game::organiser::money
