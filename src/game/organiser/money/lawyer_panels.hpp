#pragma once
// The lawyer page's report panels: the list panel of the most wanted or of
// the election race's later candidates, the crime category keys, the crimes
// list, the legal list with its case's people, and the race's first two
// candidates drawn late in the frame.
#include <cstdint>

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

// The page's panels for the most wanted (tab 0) and the election (tab 3).
bool wanted_open(const State& st);
bool election_open(const State& st);
// The crime type of a category 0 to 10; larger ones count as 10.
std::uint8_t crime_type_of(std::uint32_t category);

void list_panel(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const LawPage& p,
                session::Session& s);
void crime_keys(Organiser& o, gfx::Frame& f, const org_art::OrgArt& oa, const LawPage& p, session::Session& s);
void crimes_list(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const LawPage& p,
                 session::Session& s);
void legal_panel(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const LawPage& p,
                 session::Session& s);
void late_candidates(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const LawPage& p,
                     session::Session& s);

}  // namespace game::organiser::money
