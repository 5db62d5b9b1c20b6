#pragma once
// The team names of lieutenants: the stored bytes, the card lieutenant's
// editor kept in step with the card, the page's name line, and the
// normalising of a promoted lieutenant's name.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/org_rec/records.hpp"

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
namespace game::org_rec {
struct Holders;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::people {

struct State;

using Id = std::uint32_t;

// The bytes a team name may hold, in the editor's order.
std::string_view team_bytes();
// A lieutenant's stored name up to its first NUL; none when none was ever
// set or he is no lieutenant.
std::optional<std::string> stored(const sim::world::World& w, Id lt);
// The gang's first eight lieutenants: "t1f_a", then "t1f_b".
std::vector<Id> slots(const sim::world::World& w, Id gang);
// Rewrites the name of slot min(k, count - 1) in its normal form; gives the
// last slot's lieutenant, or none without lieutenants.
std::optional<Id> promote_pool_reload(sim::world::World& w, Id gang, std::size_t k);

// The name line's text record, and the resources page's twin of it; none
// when it cannot be read. Read once for the process's holders.
std::optional<org_rec::Pair<org_rec::TextRec>> team_rec(org_rec::Holders& h);
std::optional<org_rec::Pair<org_rec::TextRec>> res_rec(org_rec::Holders& h);
// Reads both for the process's holders (the organiser's warm-up).
void warm_team_recs();

// Keeps the editor on the card lieutenant of the lieutenant pages; leaving
// them stores it.
void team_sync(Organiser& o, session::Session& s);
// The page's name line of a lieutenant: his editor, or a display copy.
void team_line(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, Id lt);
// A click at a layout point: true when it fell on the editor's line.
bool team_press(State& st, session::Session& s, std::int32_t x, std::int32_t y, std::uint64_t now);
// A key for the editor while it holds the keyboard: true when taken.
bool team_key(State& st, session::Session& s, std::uint32_t key, std::uint64_t now);
// Stores the open editor's text.
void team_commit(State& st, session::Session& s);

}  // namespace game::organiser::people
