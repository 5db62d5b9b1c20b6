/*
 * Draws the whole page afresh from the world on each call. The first lawyer on the gang's list
 * becomes the chosen person, and his card, the gang's figures and the bribe rows follow from that
 * choice. Two things outlast the call in the organiser: the chosen person and the scroll position,
 * which is clamped here before a row is read. Buttons change nothing while being drawn; each is
 * registered with the act or step it stands for.
 */
#include "game/organiser/money/lawyer_plain.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/holders.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/money/accountant_page.hpp"
#include "game/organiser/base/people/cards.hpp"
#include "game/session/session.hpp"
#include "sim/gangs/resources.hpp"
#include "sim/people/hoods.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::money {

void plain_page(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, bool no_art) {
  const sim::world::World& w = s.world;
  const auto& pb = o.page_box;
  const auto [ox, oy] = o.origin;
  // pb[3] is where the bribe column starts without the art, not an outer edge: the pager is placed
  // to the right of it.
  const std::int32_t tx = pb[0], ty = pb[1], right = pb[3], bottom = pb[4];
  const auto list = compose::list_of(w, compose::gang_object(w), sim::world::link_names::LAWYER);
  if (list.empty()) {
    f.text(art, tx, ty + 20, "No lawyer (hire one on the Recruit page).");
    return;
  }
  const std::uint32_t law = list.front();
  o.people.chosen = law;

  // The card.
  const org_art::OrgArt* oa = o.installed.org_art(o);
  // Either a missing art set or a missing card record leads to the text details, so oa is
  // dereferenced only in the other branch.
  if (no_art || !oa || !o.installed.records().lawyer_card()) {
    people::details(o, f, art, s, tx, ty);
  } else {
    staff_card(o, f, art, s, law, 2);
    oa->draw_keyed(f, 9, 0, 0, ox + 307, oy + 51, oa->colours);
    const std::int32_t x0 = ox + 64;
    if (const auto st = sim::people::hoods::wage_state(w, law))
      f.text(art, x0, oy + 212, base::cat("loyalty ", static_cast<unsigned>(st->loyalty)));
    // Each button's returned value plus a gap of 4 moves x on, so the four wage steps sit side by
    // side whatever their labels' widths.
    std::int32_t x = x0;
    for (const std::int64_t step : {-10, -1, 1, 10}) {
      const std::string label = step > 0 ? base::cat("+", step) : base::cat(step);
      x += o.button(f, art, x, oy + 230, label, false, Btn::act({Act::Kind::Pay, step})) + 4;
    }
    if (o.asked_act.kind >= 0) f.text(art, x0, oy + 256, "Click again to confirm.");
  }

  // The gang's standing.
  const std::uint32_t slot = compose::player_slot(w);
  // Gang data is read only for a slot that holds a gang; otherwise weeks, cash and size show as 0.
  const bool gang = compose::holds_gang(w, slot);
  const std::vector<sim::gangs::resources::Bribe> bribes = sim::gangs::resources::bribes(w, law);
  const auto count = static_cast<std::int32_t>(std::min<std::size_t>(bribes.size(), 0x7FFFFFFF));
  const std::int32_t y0 = no_art ? ty + 200 : oy + 300;
  const auto weeks = gang ? static_cast<std::uint32_t>(sim::week::gang_data(w, slot).lawyer_weeks) : 0u;
  const auto cash = gang ? static_cast<std::int32_t>(sim::week::gang_data(w, slot).cash) : 0;
  const std::uint32_t size = gang ? static_cast<std::uint32_t>(sim::people::hoods::slot_size(w, slot)) : 0u;
  f.text(art, tx, y0, base::cat("Weeks with a lawyer: ", weeks));
  f.text(art, tx, y0 + 14, base::cat("Bribes running: ", count));
  f.text(art, tx, y0 + 28, base::cat("Gang size: ", size, "   cash $", cash));

  // The bribes, six at a time.
  std::int32_t& scroll = o.people.scroll;
  // The clamped value is stored back. With nine bribes a scroll of 6 becomes 3, so the last page
  // shows bribes 4 to 9 in full, and a list that has shrunk pulls the position back.
  scroll = std::max(0, std::min(scroll, std::max(count - 6, 0)));
  const std::int32_t x1 = no_art ? right : ox + 569, y1 = no_art ? ty + 120 : oy + 69;
  if (bribes.empty()) {
    f.text(art, x1, y1, "No bribes.");
    return;
  }
  for (std::int32_t k = 0; k < 6 && scroll + k < count; ++k) {
    const auto& b = bribes[static_cast<std::size_t>(scroll + k)];
    const std::int32_t y = y1 + 86 * k;
    f.text(art, x1, y, b.official ? people::short_name(w, *b.official) : std::string("?"));
    f.text(art, x1, y + 19, base::cat("Payroll ", static_cast<std::uint32_t>(b.pair.payment)));
    // The button carries the bribe's own index, not its row on the screen, which changes with
    // scrolling.
    o.button(f, art, x1, y + 37, "Cancel bribe", false,
             Btn::of(Btn::Kind::CancelBribe, static_cast<std::int64_t>(b.index)));
  }
  // With six bribes or fewer the clamp holds scroll at 0, so no pager is needed.
  if (count <= 6) return;
  const std::int32_t px = no_art ? right + 150 : ox + 300;
  f.text(art, px - 70, bottom - 17, base::cat(scroll + 1, "-", std::min(scroll + 6, count), " of ", count));
  o.button(f, art, px, bottom - 20, "Up", false, Btn::of(Btn::Kind::Scroll, -6));
  o.button(f, art, px + 40, bottom - 20, "Down", false, Btn::of(Btn::Kind::Scroll, 6));
}

}  // namespace game::organiser::money
