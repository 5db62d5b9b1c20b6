// The recruit, gangs and resources pages.
#include <algorithm>
#include <bit>

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/draw.hpp"
#include "game/org_rec/holders.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/draw.hpp"
#include "game/organiser/base/map_drags.hpp"
#include "game/organiser/base/maps/panels.hpp"
#include "game/organiser/money/accountant_map.hpp"
#include "game/organiser/base/money/business_card.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/base/orders/clipboard_window.hpp"
#include "game/organiser/people/card.hpp"
#include "game/organiser/base/people/cards.hpp"
#include "game/organiser/people/drag_pictures.hpp"
#include "game/organiser/people/gangs.hpp"
#include "game/organiser/people/gangs_page.hpp"
#include "game/organiser/people/hoods.hpp"
#include "game/organiser/people/informers.hpp"
#include "game/organiser/people/known.hpp"
#include "game/organiser/people/panel.hpp"
#include "game/organiser/people/recruit_page.hpp"
#include "game/organiser/people/resources.hpp"
#include "game/organiser/base/people/resources_page.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/session/session.hpp"
#include "game/shell/names.hpp"
#include "game/views/plan/info.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/people/hoods.hpp"
#include "sim/week/access.hpp"

namespace game::organiser {

namespace {

using compose::Id;
using sim::world::object::Class;
using Hire = sim::gangs::roster::Hire;

// The wage this person asks of the player's gang. It is 0 when no inputs can be worked out, so a
// shown $0 can also mean that the demand is unknown.
std::int32_t demand_of(const sim::world::World& w, Id person) {
  const auto in = sim::gangs::roster::wage_inputs(w, person, compose::player_slot(w));
  return in ? sim::people::hoods::wage_demand(*in) : 0;
}

// Cash is read as signed, so a debt stays below any price. A player without a gang counts as
// having 0.
std::int32_t player_cash(const sim::world::World& w) {
  const std::uint32_t slot = compose::player_slot(w);
  return compose::holds_gang(w, slot) ? static_cast<std::int32_t>(sim::week::gang_data(w, slot).cash) : 0;
}

// A text record's place: the 800 record plus the origin, or the 640 record
// carried into layout units.
std::array<std::int32_t, 2> text_at(const Organiser& o, const org_rec::TextPair& t) {
  // The two records differ in kind: the 800 one is relative to the page's origin, while the 640
  // one is a place on the small surface and gets no origin added. Its y is also raised by 3 after
  // scaling.
  if (!o.scaled) return {o.origin.first + t.r800.x, o.origin.second + t.r800.y};
  return {compose::from640_up(t.r640.x), gfx::wrap32(gfx::scale_up(t.r640.y)) - 3};
}

void rec_text(gfx::Frame& f, const gfx::Art& art, const org_art::OrgArt& oa, const Organiser& o,
              const org_rec::TextPair& t, std::string_view text) {
  const auto [x, y] = text_at(o, t);
  // The ink is taken from the same record as the place, and is an index into the colours of the
  // art.
  const std::uint8_t ink = o.scaled ? t.r640.ink : t.r800.ink;
  f.text_run(art, x, y, text, oa.colours[ink]);
}

void push(Organiser& o, const gfx::Rect& r, const Btn& b) { o.buttons.push_back({r.x, r.y, r.w, r.h, b}); }

// Values from 5 up give "?". This also covers the 255 that stance_line passes when the player
// holds no gang, so the table is not read past its end.
std::string stance_name(std::uint8_t v) { return v < 5 ? STANCES()[v] : std::string("?"); }

std::string gang_line(const sim::world::World& w, std::uint32_t slot, bool with_kind) {
  const auto& g = sim::week::gang_data(w, slot);
  std::string line = views::plan::gang_name(w, slot);
  if (g.out_of_game != 0) line += " (out)";
  if (with_kind) {
    // A slot beyond the end of computer_gangs counts as human. The player's own slot is tested
    // first in the line below and reads "you" whatever this flag says.
    const bool computer = slot < w.computer_gangs.size() && w.computer_gangs[slot] != 0;
    line += base::cat(" [", slot == compose::player_slot(w) ? "you" : computer ? "computer" : "human", "]");
  }
  return line;
}

std::string numbers_line(const sim::world::World& w, std::uint32_t slot) {
  const auto& g = sim::week::gang_data(w, slot);
  // The grid keeps one bit for each block, so the count is the sum of set bits: bytes 0x03 and
  // 0x80 make 3 blocks.
  std::size_t blocks = 0;
  for (std::uint8_t b : g.grid_b.data.bytes()) blocks += static_cast<std::size_t>(std::popcount(b));
  return base::cat("cash $", static_cast<std::int32_t>(g.cash), "  people ", sim::people::hoods::slot_size(w, slot),
                   "  blocks ", blocks);
}

std::string stance_line(const sim::world::World& w, std::uint32_t slot, bool offer) {
  const std::uint32_t me = compose::player_slot(w);
  const bool mine = compose::holds_gang(w, me);
  // 255 means that there is no gang to have a stance, and is printed as "?".
  const std::uint8_t ours = mine ? sim::week::gang_data(w, me).stance[slot] : 255;
  const std::uint8_t theirs = sim::week::gang_data(w, slot).stance[me];
  return base::cat("ours ", stance_name(ours), ", theirs ", stance_name(theirs), offer ? "; offer:" : "");
}

// Every gang with its stances and the player's offer buttons.
void gangs_text(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, bool with_art) {
  const sim::world::World& w = s.world;
  const auto& pb = o.page_box;
  const std::uint32_t me = compose::player_slot(w);
  std::int32_t y = pb[1];
  for (std::uint32_t i = 0; i < w.gang_count(); ++i) {
    if (!compose::holds_gang(w, i)) continue;
    std::int32_t x = pb[0], right = pb[5];
    // With art there are two columns: slots 0 and 1 on the left and the later slots on the right,
    // each 320 wide. Without art one column runs to the page box's right edge.
    if (with_art) {
      if (i == 2) y = pb[1];
      x = i < 2 ? pb[0] : pb[3];
      right = x + 320;
    }
    f.text(art, x, y, gang_line(w, i, true));
    f.text(art, x + 16, y + 14, numbers_line(w, i));
    // The player's own gang gets its two lines but neither stances nor offers, so it takes up less
    // height.
    if (i == me) {
      y += 32;
      continue;
    }
    f.text(art, x + 16, y + 28, stance_line(w, i, true));
    // The offer now standing towards this gang. 255 matches none of the five choices, so no button
    // is lit for a player without a gang.
    const std::uint8_t offer =
        compose::holds_gang(w, me) ? sim::week::gang_data(w, me).diplomacy_offer[i] : std::uint8_t{255};
    std::int32_t bx = x + 16, by = y + 44;
    for (std::uint8_t k = 0; k < 5; ++k) {
      const std::string& text = STANCES()[k];
      const std::int32_t tw = gfx::Frame::text_width(art, text);
      if (bx + tw + 14 > right) {
        bx = x + 16;
        by += 22;
      }
      // Text is measured in surface pixels and the button is laid out in page units, so a scaled
      // page converts the width before adding 7 on each side.
      const std::int32_t bw = (o.scaled ? gfx::wrap32(gfx::scale_up(tw)) : tw) + 14;
      f.fill(bx, by, bw, 18, k == offer ? FILL_LIT : FILL);
      f.fill(bx, by, bw, 1, BORDER);
      f.fill(bx, by + 17, bw, 1, BORDER);
      f.fill(bx, by, 1, 18, BORDER);
      f.fill(bx + bw - 1, by, 1, 18, BORDER);
      f.text(art, bx + 7, by + 3, text);
      // The button carries the gang's slot and the stance number, which together say what is
      // offered to whom.
      o.buttons.push_back({bx, by, bw, 18, Btn::of(Btn::Kind::Offer, i, k)});
      bx += bw + 4;
    }
    // Measured from the last row of buttons, since the number of rows depends on how they wrapped.
    y = by + 34;
  }
}

// The gangs listed on the right-hand page, without offers.
void gangs_right_text(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  const sim::world::World& w = s.world;
  const auto& pb = o.page_box;
  const std::uint32_t me = compose::player_slot(w);
  std::int32_t y = pb[1];
  for (std::uint32_t i = 0; i < w.gang_count(); ++i) {
    if (!compose::holds_gang(w, i)) continue;
    f.text(art, pb[3], y, gang_line(w, i, false));
    f.text(art, pb[3] + 16, y + 14, numbers_line(w, i));
    // The player's own entry has two lines and moves on by 36; the others have a stance line too
    // and move on by 50.
    if (i == me) {
      y += 36;
      continue;
    }
    f.text(art, pb[3] + 16, y + 28, stance_line(w, i, false));
    y += 50;
  }
}

// Draws the informer's offer beside the player's cash. The pieces are laid down from back to
// front, so the frame has to follow the two amounts.
void informer(Organiser& o, gfx::Frame& f, const org_art::OrgArt& oa, const org_rec::SnitchRecs& r,
              std::int32_t price, std::int32_t cash) {
  const auto [ox, oy] = o.origin;
  org_rec::draw_spr(f, oa, r.offer_back, 0, ox, oy);
  org_rec::draw_money(f, oa, r.price_digits, r.price_box_pos, r.price_box_size, ox, oy, price);
  org_rec::draw_spr(f, oa, r.cash_label, 0, ox, oy);
  org_rec::draw_money(f, oa, r.cash_digits, r.cash_box_pos, r.cash_box_size, ox, oy, cash);
  org_rec::draw_spr(f, oa, r.offer_frame, 0, ox, oy);
  // Having exactly the price is enough: 500 in cash pays for 500. When the player is short, the
  // accept button is drawn greyed and gets no click area, while reject stays open.
  const bool short_of = cash < price;
  const gfx::Rect a = org_rec::draw_btn(f, oa, r.accept, short_of ? 2 : 0, ox, oy);
  if (!short_of) push(o, a, Btn::of(Btn::Kind::SnitchAccept));
  push(o, org_rec::draw_btn(f, oa, r.reject, 0, ox, oy), Btn::of(Btn::Kind::SnitchReject));
}

}  // namespace

// Folds 27 codes into 18 pictures. Codes 13 to 18 and 19 to 24 share pictures 6 to 11, and 28 to
// 30 and 31 to 33 share 15 to 17. So 14 and 20 both give 7, and 29 and 32 both give 16. Codes
// outside 7 to 33 have no picture.
std::optional<std::size_t> compose::res_picture(std::uint8_t code) {
  if (code >= 7 && code <= 12) return code - 7;
  if (code >= 13 && code <= 18) return code - 13 + 6;
  if (code >= 19 && code <= 24) return code - 19 + 6;
  if (code >= 25 && code <= 27) return code - 25 + 12;
  if (code >= 28 && code <= 30) return code - 28 + 15;
  if (code >= 31 && code <= 33) return code - 31 + 15;
  return std::nullopt;
}

void people::ResourcesPage::draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  people::resources(o, f, art, s);
  const org_art::OrgArt* oa = o.installed.org_art(o);
  // The page itself is complete at this point; what follows is only the picture that goes with the
  // mouse during a drag.
  if (!o.res_drag.started || !oa) return;
  const std::optional<std::size_t> pic = compose::res_picture(o.res_drag.code);
  if (!pic) return;
  // The mouse is already in surface pixels, so the frame's scaling is turned off while the picture
  // is drawn at it. The old setting is kept and put back, since this code runs on scaled and
  // unscaled pages alike.
  const bool was = f.scaled640;
  f.scaled640 = false;
  f.clip_all();
  if (const people::Pics* table = people::pics())
    people::draw_picture(f, *oa, *table, *pic, o.scaled, o.mouse.first, o.mouse.second);
  f.scaled640 = was;
}

// gangs_rec draws the left half and reports whether it could; if not, the whole page falls back to
// text. The right half is then a map, if one is asked for, or else the list of gang members, with
// the informer's offer over it.
void people::GangsPage::draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  if (!people::gangs_rec(o, f, art, s)) {
    gangs_text(o, f, art, s, oa != nullptr);
    return;
  }
  if (o.people.gangs_map) {
    if (o.people.gangs_plan)
      money::acc_map(o, f, art, s);
    else
      maps::roof_page(o, f, art, s, 0);
    return;
  }
  org_rec::Holders& recs = o.installed.records();
  // Stays false when the art or the list's records are missing and when the list could not be
  // drawn. Each of these leads to the text version of the right half.
  bool listed = false;
  if (oa && recs.hoodlist_page()) {
    const std::vector<std::uint32_t> ids = people::gangs_ids(o.people, s.world);
    listed = people::hood_list_rec(o, f, art, s, ids, false);
  }
  if (!listed) {
    gangs_right_text(o, f, art, s);
    return;
  }
  const org_rec::DiplomacyPage* dip = oa ? recs.diplomacy_page() : nullptr;
  if (!dip || !dip->informer) return;
  const std::optional<people::Snitch> offer = people::snitch(o.people, s.world, compose::player_slot(s.world));
  // A price of 0 is treated as no offer. Neither picture nor buttons appear, so there is nothing
  // to accept.
  if (offer && offer->price != 0) informer(o, f, *oa, *dip->informer, offer->price, player_cash(s.world));
}

// Shows a lieutenant's card on the left and the people for hire on the right. The order matters:
// the lists and scroll are put right before anything is drawn from them, and the hire buttons
// depend on whether the lieutenant's card was drawn.
void people::RecruitPage::draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  const sim::world::World& w = s.world;
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const org_rec::RecruitPage* rec = oa ? o.installed.records().recruit_page() : nullptr;
  const std::optional<Id> gang = compose::gang_object(w);
  const auto any = compose::list_of(w, gang, sim::world::link_names::ANY);
  // Copied into a vector of ids, which is what people_list takes and what the sorting into
  // categories goes through.
  const std::vector<Id> candidates(any.begin(), any.end());
  const auto& pb = o.page_box;
  if (!rec) {
    f.text(art, pb[0], pb[1], base::cat("Candidates found by recruit orders: ", candidates.size()));
    if (candidates.empty()) {
      f.text(art, pb[0], pb[1] + 14, "(give a lieutenant a Recruit order");
      f.text(art, pb[0], pb[1] + 28, "to find people for hire)");
    }
    people::people_list(o, f, art, w, candidates, pb[0], pb[1] + 46, 2 * pb[2]);
    people::details(o, f, art, s, pb[3], pb[1]);
    // This early exit must end the page as the full one does, or a pending team request and a
    // dragged portrait would be passed over.
    compose::shared_end(o, f, art, s);
    return;
  }
  const auto [ox, oy] = o.origin;

  // The lieutenant whose card stands on the left.
  const std::vector<Id> lts = compose::lieutenants(w);
  // Runs before card_lt reads the same people state. If that names nobody, the first lieutenant
  // stands in, so a gang with lieutenants has one to show here.
  people::lt_sync(o.people, w);
  std::optional<Id> lt = people::card_lt(o.people, s.world);
  if (!lt && !lts.empty()) lt = lts.front();
  // Filled in only when the card was drawn. A value in rest therefore also means that lt is set,
  // which the later uses of *lt rely on.
  std::optional<people::LeftRest> rest;
  if (lt && people::lt_card(o, f, art, s, *lt, false))
    rest = people::lt_left_rest(o, f, art, s, *lt, Btn::Kind::TeamLt);
  orders::clip_draw(o, f, art);
  money::biz_draw(o, f, art);

  // The candidates by category, the shown one and the scroll.
  std::array<std::vector<Id>, 3> cats;
  // There are three lists, so a category above 2 goes into the last one instead of past the end of
  // the array.
  for (Id c : candidates) cats[std::min<std::uint8_t>(people::rec_category(w, c), 2)].push_back(c);
  o.people.rec_cat = std::min<std::uint8_t>(o.people.rec_cat, 2);
  // An empty category gives way to the first one that has people: with candidates only in category
  // 1, a stored 2 becomes 1. The preview is dropped as well. If all are empty the stored category
  // stays and the list is simply blank.
  if (cats[o.people.rec_cat].empty()) {
    for (std::uint8_t k = 0; k < 3; ++k)
      if (!cats[k].empty()) {
        o.people.rec_cat = k;
        break;
      }
    o.people.rec_preview.reset();
  }
  // A preview changes which list is shown but leaves rec_cat alone, so the lit tab and the rows
  // can belong to different categories.
  const std::uint8_t shown_cat = o.people.rec_preview ? std::min<std::uint8_t>(*o.people.rec_preview, 2) : o.people.rec_cat;
  const std::vector<Id>& list = cats[shown_cat];
  // Signed, to be compared with the scroll. The loop below steps the scroll back by four until it
  // lies within the list: at 8 with five people left it becomes 4. This matters after a hire has
  // shortened the list.
  const auto n = static_cast<std::int32_t>(list.size());
  while (o.people.rec_scroll > 0 && o.people.rec_scroll >= n) o.people.rec_scroll = std::max(0, o.people.rec_scroll - 4);

  org_rec::draw_spr(f, *oa, rec->background, 0, ox, oy);
  std::array<std::uint8_t, 3> states{};
  // 2 greys an empty category, 1 lights the current one and 0 is for the rest. Only tabs in state
  // 0 get a click area below, so a click on an empty tab cannot select it.
  for (std::uint8_t k = 0; k < 3; ++k) states[k] = cats[k].empty() ? 2 : k == o.people.rec_cat ? 1 : 0;
  const std::vector<gfx::Rect> tabs = org_rec::draw_group(f, *oa, rec->category_tabs, states, ox, oy);
  for (std::size_t k = 0; k < std::min<std::size_t>(tabs.size(), 3); ++k)
    if (states[k] == 0) push(o, tabs[k], Btn::of(Btn::Kind::RecCat, static_cast<std::int64_t>(k)));
  auto state_of = [&](const Btn& b) -> std::uint8_t { return o.held == b ? 1 : 0; };
  // Hiring everyone at once is offered for category 2 alone.
  if (o.people.rec_cat == 2) {
    const Btn all = Btn::act(Act{Act::Kind::HireAll, 0});
    push(o, org_rec::draw_btn(f, *oa, rec->hire_all, state_of(all), ox, oy), all);
  }

  // The candidate rows from the scroll on.
  std::int32_t listed = 0;
  // Ends at the last card of the record or the last person, whichever comes first, so a short
  // final page leaves cards out.
  for (std::size_t i = 0; i < rec->cards.size() && o.people.rec_scroll + static_cast<std::int32_t>(i) < n; ++i) {
    const org_rec::RecruitCard& card = rec->cards[i];
    const Id c = list[static_cast<std::size_t>(o.people.rec_scroll) + i];
    ++listed;
    org_rec::draw_spr(f, *oa, card.back, 0, ox, oy);
    // As with the texts, the 640 place is absolute and the 800 place is counted from the origin.
    const std::int32_t px = o.scaled ? compose::from640_up(card.portrait.r640.x) : ox + card.portrait.r800.x;
    const std::int32_t py = o.scaled ? compose::from640_up(card.portrait.r640.y) : oy + card.portrait.r800.y;
    organiser::portrait(o, f, w, c, px, py);
    // The same square is entered twice, as a button that picks the person and as a zone that tells
    // whose portrait lies there.
    o.buttons.push_back({px, py, 80, 80, Btn::person(c)});
    o.people_zones.push_back({px, py, 80, 80, 6, c});
    // Drawn after the portrait and before the two frames, so the highlight lies between them.
    if (o.people.chosen == c) org_rec::draw_spr(f, *oa, card.highlight, 0, ox, oy);
    org_rec::draw_spr(f, *oa, card.frame_a, 0, ox, oy);
    org_rec::draw_spr(f, *oa, card.frame_b, 0, ox, oy);
    // A person without name parts still gets a wage line, so the row keeps its price.
    if (const auto parts = shell::names::parts(w, c)) {
      rec_text(f, art, *oa, o, card.name1, parts->first);
      rec_text(f, art, *oa, o, card.name2, base::cat("`", parts->nickname, "'"));
      rec_text(f, art, *oa, o, card.name3, parts->last);
    }
    rec_text(f, art, *oa, o, card.wage_text, base::cat("$", demand_of(w, c)));
  }
  if (o.people.rec_scroll > 0) {
    const Btn up = Btn::of(Btn::Kind::RecScroll, -4);
    push(o, org_rec::draw_btn(f, *oa, rec->scroll_up, state_of(up), ox, oy), up);
  }
  // Offered only if someone lies beyond the next four: at scroll 4 a list of eight has no further
  // page, while a list of nine has.
  if (o.people.rec_scroll + 4 < n) {
    const Btn down = Btn::of(Btn::Kind::RecScroll, 4);
    push(o, org_rec::draw_btn(f, *oa, rec->scroll_down, state_of(down), ox, oy), down);
  }
  if (listed > 0) org_rec::draw_spr(f, *oa, rec->list_frame, 0, ox, oy);

  // The shown candidate's skills, the hire buttons and the pay view.
  if (o.people.chosen && std::find(list.begin(), list.end(), *o.people.chosen) != list.end()) {
    const Id c = *o.people.chosen;
    const std::vector<std::uint8_t> values = people::skill_bars(w, c);
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    // Each pair is a value and the row it is drawn in. A hood has eleven rows, each with its own
    // value; anyone else has one, with value 0 drawn in row 10.
    if (w.obj(c).cls == Class::Hood)
      for (std::size_t i = 0; i <= 10; ++i) pairs.emplace_back(i, i);
    else
      pairs.emplace_back(0, 10);
    for (const auto& [v, r] : pairs) {
      rec_text(f, art, *oa, o, rec->captions[r].text, rec->captions[v].label);
      // The caption is already drawn by now, so a skill with no value shows its name without pips.
      if (v >= values.size()) continue;
      const std::uint8_t value = values[v];
      const org_rec::PipRow& pip = rec->pips[r];
      // A full pip stands for two points and a half pip for an odd one. A value of 7 gives three
      // full pips and the half at index 3. Both counts are limited, so a large value cannot read
      // past the record's pips.
      for (std::size_t k = 0; k < std::min<std::size_t>(value / 2, pip.full.size()); ++k)
        org_rec::draw_spr(f, *oa, pip.full[k], 0, ox, oy);
      if (value % 2 == 1) org_rec::draw_spr(f, *oa, pip.half[std::min<std::size_t>(value / 2, 4)], 0, ox, oy);
    }
    const Btn pay = Btn::of(Btn::Kind::RecPay);
    // Draws one hire button. One that is not live is greyed and gets no click area, so it cannot
    // start a hire.
    auto hire = [&](const org_rec::BtnPair& b, Btn act, bool live, std::uint8_t lit) {
      if (!live) {
        org_rec::draw_btn(f, *oa, b, 2, ox, oy);
        return;
      }
      push(o, org_rec::draw_btn(f, *oa, b, lit, ox, oy), act);
    };
    auto pay_btn = [&] {
      push(o, org_rec::draw_btn(f, *oa, rec->pay_btn, o.people.rec_pay ? 1 : 0, ox, oy), pay);
    };
    // The kind and the team are packed into one value for the act. The lieutenant's id counts for
    // Team alone; the 0 passed with the other kinds is dropped.
    const auto act = [](Hire::Kind k, Id l) {
      const std::optional<Id> team = k == Hire::Kind::Team ? std::optional<Id>(l) : std::nullopt;
      return Btn::act(Act{Act::Kind::Hire, hire_value(static_cast<std::uint8_t>(k), team)});
    };
    // The hires that the roster actions refuse are greyed.
    const bool hireable = w.obj(c).cls != Class::Gangster && w.obj(c).cls != Class::Lieutenant;
    if (o.people.rec_cat == 2) {
      const Btn as_lt = act(Hire::Kind::Lieutenant, 0);
      // A gang can have eight lieutenants: with seven the button is live, with eight it is greyed.
      hire(rec->hire_a, as_lt, hireable && lts.size() < 8, state_of(as_lt));
      pay_btn();
      // Joining a team needs the lieutenant's card on the left and fewer than nine rows in the
      // squad. Testing rest first is what makes reading *lt valid.
      const bool team = rest && people::squad_rows(s.world, *lt).size() < 9;
      // A team hire that was waiting is called off once the team cannot take anyone, so the button
      // does not stay lit.
      if (!team) o.people.hire_pending = false;
      const Btn to_team = act(Hire::Kind::Team, lt.value_or(0));
      hire(rec->hire_b, to_team, hireable && team, o.people.hire_pending ? 1 : 0);
      const Btn to_pool = act(Hire::Kind::Pool, 0);
      hire(rec->hire_c, to_pool, hireable, state_of(to_pool));
    } else {
      pay_btn();
      const Btn to_pool = act(Hire::Kind::Pool, 0);
      hire(rec->hire_d, to_pool, true, state_of(to_pool));
    }
    const org_rec::HoodListPage* hl = o.installed.records().hoodlist_page();
    // Opened by the pay button and built from the hood list's records, so without them the panel
    // is left out. The whole panel is itself a button with a step of 0.
    if (hl && o.people.rec_pay) {
      // The panel only shows the demand: its plus and minus are greyed.
      push(o, org_rec::draw_spr(f, *oa, hl->pay_panel, 0, ox, oy), Btn::of(Btn::Kind::PayStep, 0));
      org_rec::draw_btn(f, *oa, hl->pay_up, 2, ox, oy);
      org_rec::draw_btn(f, *oa, hl->pay_down, 2, ox, oy);
      org_rec::draw_money(f, *oa, hl->pay_digits, hl->pay_box_pos, hl->pay_box_size, ox, oy, demand_of(w, c));
      org_rec::draw_spr(f, *oa, hl->cash_label, 0, ox, oy);
      org_rec::draw_money(f, *oa, hl->cash_digits, hl->cash_box_pos, hl->cash_box_size, ox, oy, player_cash(w));
    }
  }
  // The button leads back to the lieutenants page and is there whether or not anyone is for hire.
  push(o, org_rec::draw_btn(f, *oa, rec->back_btn, 0, ox, oy), Btn::of(Btn::Kind::Page, Page::Lieutenants));
  // Comes after both halves, so that the pay view lies over them. The check on rest also guards
  // *lt.
  if (rest) people::lt_pay_draw(o, f, s, *lt, rest->flag, rest->person);
  compose::shared_end(o, f, art, s);
}

}  // namespace game::organiser
