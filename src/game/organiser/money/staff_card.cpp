/*
 * Picks the lawyer's or the accountant's card record and hands it to people::staff_card, drawing
 * nothing if the record is absent.
 */
#include "game/organiser/money/staff_card.hpp"

#include "game/org_rec/holders.hpp"
#include "game/organiser/organiser.hpp"
#include "game/organiser/people/cards.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::money {

void staff_card(Organiser& o, gfx::Frame& f, gfx::Art& art, const sim::world::World& w, std::uint32_t person,
                std::uint8_t evade) {
  // The page decides first; the person's class counts only elsewhere, after the id is checked
  // against the object table.
  const bool lawyer =
      o.page == Page::Lawyer || (o.page != Page::Accountant && person < w.objects.size() &&
                                 w.obj(person).cls == sim::world::object::Class::Lawyer);
  const org_rec::StaffCard* r = lawyer ? o.installed.records().lawyer_card() : o.installed.records().accountant_card();
  if (r) people::staff_card(o, f, art, w, person, *r, evade, o.page == Page::Resources);
}

}  // namespace game::organiser::money
