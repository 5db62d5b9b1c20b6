#pragma once
// The accountant page as a type: its draw and its buttons (the map panel's
// tools, the tabs, the audit and the cards, the staff buttons); and what it
// shares with the lawyer's page: the job card's buttons and the staff card.
#include <cstdint>
#include <span>

#include "game/organiser/base/page_types.hpp"

namespace game::organiser::money {

struct AccountantPage {
  static void draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);
  static std::span<const ButtonRow> buttons();
};

// The job card's buttons: the lawyer's card takes them while it is open on
// his page (or on the maps page entered from it), else the audit card.
void job_card_btn(Organiser& o, session::Session& s, accountant::AccBtn b, std::int64_t value);

// The staff card: the lawyer's on his page, the accountant's on his, and
// elsewhere the card of the person's class, locked on the resources page;
// nothing when the installation lacks the record. `evade` as for
// people::staff_card.
void staff_card(Organiser& o, gfx::Frame& f, gfx::Art& art, const session::Session& s, std::uint32_t person,
                std::int32_t evade);

}  // namespace game::organiser::money
