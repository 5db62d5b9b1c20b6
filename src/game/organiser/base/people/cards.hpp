#pragma once
// The shared ways of showing a person: his short name with his role word,
// the values of his skill bars, a fixed 14-byte name field, the plain
// people list and the plain details card.
#include <array>
#include <cstdint>
#include <span>
#include <string>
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
namespace game::org_rec {
struct StaffCard;
}

namespace game::organiser::people {

// "Hood First Last", or the role word and "#" and the game id without
// names; other classes by their class name.
std::string short_name(const sim::world::World& w, std::uint32_t person);
// The intelligence value, then the ten skills in bar order, each 1 to 10;
// empty without abilities.
std::vector<std::uint8_t> skill_bars(const sim::world::World& w, std::uint32_t person);
// The bytes up to the first zero (all 14 without one), as UTF-8.
std::string cstr0(std::span<const std::uint8_t, 14> field);

// The plain list of persons by short name and wage line, with its scroll
// buttons and position line when it does not fit.
void people_list(Organiser& o, gfx::Frame& f, gfx::Art& art, const sim::world::World& w,
                 std::span<const std::uint32_t> ids, std::int32_t x, std::int32_t y, std::int32_t width);
// The record card of the accountant or the lawyer: `evade` 0 or 1 the
// accountant's evade-tax switch, 2 for anyone else; a locked card greys
// its buttons and pushes none.
void staff_card(Organiser& o, gfx::Frame& f, gfx::Art& art, const sim::world::World& w, std::uint32_t person,
                const org_rec::StaffCard& recs, std::uint8_t evade, bool locked);
// The plain card of the chosen person and his action buttons.
void details(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, std::int32_t x, std::int32_t y);

}  // namespace game::organiser::people
