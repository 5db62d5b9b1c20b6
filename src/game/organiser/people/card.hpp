#pragma once
// The lieutenant card, the wage editor over it or over a member's card, and
// the skills view.
#include <cstdint>
#include <optional>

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

// A gang person whose wage is more than 20 below his demand.
bool discontent(const sim::world::World& w, std::uint32_t person);

// The card of a lieutenant; false, drawing nothing, without organiser art
// or card records. A locked card greys its buttons and pushes none.
bool lt_card(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, std::uint32_t lt, bool locked);
// The open wage editor when it edits this lieutenant or the shown member.
void lt_pay_draw(Organiser& o, gfx::Frame& f, session::Session& s, std::uint32_t lt, bool member_shown,
                 std::optional<std::uint32_t> member);
// Closes the wage editor and applies its wage.
void pay_close(Organiser& o, session::Session& s);
// A person's eleven skills as bars, at origin (x, y).
void lt_skills(Organiser& o, gfx::Frame& f, gfx::Art& art, const sim::world::World& w, std::int32_t x, std::int32_t y,
               std::uint32_t person);

}  // namespace game::organiser::people
