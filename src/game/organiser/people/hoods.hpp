#pragma once
// The hood list: four person cards at a time, beside the lieutenants page as
// the gang's pool and beside the gangs page as a gang's known members; and
// the recruit candidates split into their three lists.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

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
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::people {

using Id = std::uint32_t;

// A candidate's list: 0 accountants, 1 lawyers, 2 everyone else.
std::uint8_t rec_category(const sim::world::World& w, Id person);
// The gang's candidates ("any") by list, in list order.
std::array<std::vector<Id>, 3> rec_lists(const sim::world::World& w);
// The first list holding anyone; 2 when all are empty.
std::uint8_t rec_first_cat(const sim::world::World& w);

// The pool's sort key of a person by sort column (0 intelligence, 1 to 10
// the skills in bar order); none without abilities or skills.
std::optional<std::uint8_t> pool_key(const sim::world::World& w, Id person, std::uint8_t column);
// The pool list: at most 96 of the gang's pool hoods, by key.
std::vector<Id> pool_list(const sim::world::World& w, std::uint8_t column);

// Draws the list of persons; the pool's with `pool`, else a gang's known
// members. False, drawing nothing, without art or records.
bool hood_list_rec(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, std::span<const Id> people,
                   bool pool);
// The pool list on the right of the lieutenants page; false (the pool view
// switched off when it is empty) when it is not drawn.
bool hoods_right_rec(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);

}  // namespace game::organiser::people
