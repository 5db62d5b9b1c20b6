#pragma once
// The staff card of the accountant's, the lawyer's or the resources page:
// the card record picked by the page and the person's class.
#include <cstdint>

namespace sim::world {
struct World;
}
namespace game::gfx {
struct Art;
struct Frame;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::money {

// The accountant's card on his page, the lawyer's on his; elsewhere the
// card of the person's class, locked on the resources page. `evade` as for
// people::staff_card. Nothing when the installation lacks the record.
void staff_card(Organiser& o, gfx::Frame& f, gfx::Art& art, const sim::world::World& w, std::uint32_t person,
                std::uint8_t evade);

}  // namespace game::organiser::money
