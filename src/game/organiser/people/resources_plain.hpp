#pragma once
// The resources page without its layout records: a row of holder buttons
// above the lists, and the lists from the organiser art's sprites at fixed
// places or, without the art, as text rows.
#include <cstdint>
#include <optional>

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

// The holder row and the header; gives the header's y, or none when the
// gang has no holder (the page ends there).
std::optional<std::int32_t> plain_top(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);
// The lists below the top: `top` the records top is in use, `y` the header
// line of the plain top (the text origin's y when the records top is in use).
void plain_lists(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, bool top, std::int32_t y);

}  // namespace game::organiser::people
