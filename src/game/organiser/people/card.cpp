/*
 * Draws the lieutenant card, its pay editor and its skill list, and applies the wage when the
 * editor closes. Each drawing function looks up the art and the layout records first and draws
 * nothing without them. Click and drop zones are pushed into the Organiser's lists as the pieces
 * are drawn. The pay editor keeps its draft wage in o.people.pay: lt_card lights the pay button
 * from it, lt_pay_draw shows it, and pay_close clears it and writes the wage to the world.
 */
#include "game/organiser/people/card.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/draw.hpp"
#include "game/org_rec/holders.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/map_drags.hpp"
#include "game/organiser/base/orders/card_state.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/base/people/cards.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/organiser/people/team_name.hpp"
#include "game/session/session.hpp"
#include "game/shell/names.hpp"
#include "sim/gangs/resources.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/people/hoods.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::people {

namespace {

using sim::world::object::Class;

void push(Organiser& o, const gfx::Rect& r, const Btn& b) { o.buttons.push_back({r.x, r.y, r.w, r.h, b}); }

// The colour row's byte of a text box: 0 normal, 1 highlight, 2 alert.
std::uint8_t ink_byte(const org_rec::TextRec& t, std::uint8_t row) {
  return row == 0 ? t.ink : row == 1 ? t.b9[1] : t.b12;
}

void box_text(gfx::Frame& f, const gfx::Art& art, const org_art::OrgArt& oa, const Organiser& o,
              const org_rec::TextPair& box, std::string_view text, std::uint8_t row) {
  const auto [x, y] = box.at(f, o.origin.first, o.origin.second);
  f.text_run(art, x, y, text, oa.colours[ink_byte(f.scaled640 ? box.r640 : box.r800, row)]);
}

std::int32_t gang_cash(const sim::world::World& w) {
  const std::uint32_t slot = compose::player_slot(w);
  return compose::holds_gang(w, slot) ? static_cast<std::int32_t>(sim::week::gang_data(w, slot).cash) : 0;
}

// The sack and kill buttons are pressed while their question is open.
bool asked(const Organiser& o, Act::Kind k) {
  return (k == Act::Kind::Sack && o.asked_act.kind == 4) || (k == Act::Kind::Kill && o.asked_act.kind == 5);
}

}  // namespace

bool discontent(const sim::world::World& w, std::uint32_t person) {
  if (person >= w.objects.size()) return false;
  const auto st = sim::people::hoods::wage_state(w, person);
  // More than 20 short counts as discontent: against a demand of 100, a wage of 80 passes and 79
  // does not.
  return st && static_cast<std::int16_t>(st->wage_paid + 20) < st->wage_demanded;
}

bool lt_card(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, std::uint32_t lt, bool locked) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const org_rec::LtCard* rec = oa ? o.installed.records().lt_card() : nullptr;
  if (!rec) return false;
  const sim::world::World& w = s.world;
  const auto [ox, oy] = o.origin;
  org_rec::draw_spr(f, *oa, rec->back, 0, ox, oy);
  org_rec::draw_spr(f, *oa, rec->inset, 0, ox, oy);

  const auto [px, py] = rec->portrait.at(f, ox, oy);
  organiser::portrait(o, f, w, lt, px, py);
  const bool lt_pages = o.page == Page::Lieutenants || o.page == Page::Recruit;
  const bool no_drops = lt_pages && o.orders.card_open && orders::card_refuses_drops(o.orders);
  // The portrait takes drops on the Lieutenants and Recruit pages only, and not while the card is
  // locked or the open order card refuses them.
  if (!locked && lt_pages && !no_drops) o.people_zones.push_back({px, py, 80, 80, 2, lt});
  if (lt_pages && team_rec(o.installed.records())) o.people.team_request = lt;

  org_rec::draw_spr(f, *oa, rec->meter, busy_frame(w, lt), ox, oy);
  org_rec::draw_spr(f, *oa, rec->wage_box, 0, ox, oy);

  // Sack, kill, demote, skills, pay.
  const bool pay_open = o.people.pay && o.people.pay->person == lt && !o.people.pay->hood;
  // btns, lit and rec->actions share one index, so a button has to keep the same place in all
  // three.
  const std::array<Btn, 5> btns = {Btn::act({Act::Kind::Sack, 0}), Btn::act({Act::Kind::Kill, 0}),
                                   Btn::of(Btn::Kind::LtDemote), Btn::of(Btn::Kind::SkillsMode),
                                   Btn::of(Btn::Kind::LtPay)};
  const std::array<std::uint8_t, 5> lit = {
      asked(o, Act::Kind::Sack), asked(o, Act::Kind::Kill), o.held == btns[2],
      static_cast<std::uint8_t>(std::min<std::uint8_t>(o.people.skills, 2)), pay_open};
  for (std::size_t i = 0; i < btns.size(); ++i) {
    // State and click zone are decided apart. A locked card greys all five buttons and refused
    // drops grey the first three. The skills button at 2 gets that state through lit and takes no
    // click, while the others stay live.
    const bool greyed = locked || (no_drops && i < 3) || (i == 3 && o.people.skills >= 2);
    const std::uint8_t state = locked || (no_drops && i < 3) ? 2 : lit[i];
    const gfx::Rect r = org_rec::draw_btn(f, *oa, rec->actions[i], state, ox, oy);
    if (greyed) continue;
    push(o, r, btns[i]);
    // The sack and kill acts carry 0 rather than a person, so their rectangles are stored together
    // with lt in act_rows.
    if (i < 2) {
      o.people.act_rows.push_back({r.x, r.y, r.w, r.h, lt});
      o.card_rows.push_back({r.x, r.y, r.w, r.h});
    }
  }

  // Team size, guns and vehicles.
  const bool is_lt = w.obj(lt).cls == Class::Lieutenant;
  // At most nine members plus one, so the number runs from 1 to 10; twelve members still show as
  // 10.
  const std::int32_t team =
      static_cast<std::int32_t>(std::min<std::size_t>(w.obj(lt).child_list(sim::world::link_names::HOODS_A).size(), 9)) + 1;
  std::uint32_t guns = 0;
  // Sums five kinds. For anyone but a lieutenant the loop does not run and the count is drawn as
  // 0, while the vehicle number is left out altogether.
  for (std::uint32_t k = 0; k < 5 && is_lt; ++k) guns += sim::gangs::resources::held(w, lt, k);
  org_rec::draw_number(f, *oa, rec->num_digits, rec->num_pos[0], rec->num_size[0], ox, oy, team);
  org_rec::draw_number(f, *oa, rec->num_digits, rec->num_pos[1], rec->num_size[1], ox, oy,
                       static_cast<std::int32_t>(std::min<std::uint32_t>(guns, INT32_MAX)));
  if (is_lt)
    org_rec::draw_number(f, *oa, rec->num_digits, rec->num_pos[2], rec->num_size[2], ox, oy,
                         static_cast<std::int32_t>(sim::gangs::resources::vehicles(w, lt).size()));

  // Names and wages.
  const std::uint8_t row = discontent(w, lt) ? 2 : 0;
  if (const auto n = shell::names::parts(w, lt)) {
    box_text(f, art, *oa, o, rec->name1, n->first, row);
    box_text(f, art, *oa, o, rec->name2, base::cat("`", n->nickname, "'"), row);
    box_text(f, art, *oa, o, rec->name3, n->last, row);
  }
  if (const auto st = sim::people::hoods::wage_state(w, lt)) {
    box_text(f, art, *oa, o, rec->demand_text, base::cat("$", st->wage_demanded), row);
    box_text(f, art, *oa, o, rec->wage_text, base::cat("$", st->wage_paid), row);
  }
  return true;
}

void lt_pay_draw(Organiser& o, gfx::Frame& f, session::Session& s, std::uint32_t lt, bool member_shown,
                 std::optional<std::uint32_t> member) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const org_rec::LtHood* rec = oa ? o.installed.records().lt_hood() : nullptr;
  if (!rec || !o.people.pay) return;
  const PayEditor& e = *o.people.pay;
  const org_rec::LtPayEd* ed = nullptr;
  // The editor is drawn with the lieutenant's own layout or the member's, and for a member only
  // while that same person is shown. An empty member compares unequal to any person, so nothing is
  // drawn then, though the editor stays open.
  if (!e.hood && e.person == lt)
    ed = &rec->lt_pay;
  else if (e.hood && member_shown && member == e.person)
    ed = &rec->hood_pay;
  if (!ed) return;
  const auto [ox, oy] = o.origin;
  push(o, org_rec::draw_spr(f, *oa, ed->pay_panel, 0, ox, oy), Btn::of(Btn::Kind::PayStep, 0));
  for (const auto& [b, step] : {std::pair{&ed->pay_up, 1}, std::pair{&ed->pay_down, -1}}) {
    const Btn btn = Btn::of(Btn::Kind::PayStep, step);
    push(o, org_rec::draw_btn(f, *oa, *b, o.held == btn ? 1 : 0, ox, oy), btn);
  }
  // This is the draft; the person's wage in the world stays as it was until pay_close.
  org_rec::draw_money(f, *oa, ed->pay_digits, ed->pay_box_pos, ed->pay_box_size, ox, oy, e.wage);
  org_rec::draw_spr(f, *oa, ed->cash_label, 0, ox, oy);
  org_rec::draw_money(f, *oa, ed->cash_digits, ed->cash_box_pos, ed->cash_box_size, ox, oy, gang_cash(s.world));
}

void pay_close(Organiser& o, session::Session& s) {
  // Taking the editor out first closes it on every path below and makes a second call do nothing.
  const std::optional<PayEditor> e = std::exchange(o.people.pay, std::nullopt);
  if (!e) return;
  // At most 999, so the cast to 16 bits loses nothing; a draft of 1200 is stored as 999.
  const std::int32_t wage = std::clamp(e->wage, 0, 999);
  // The person may have died while the editor was open; the range is checked before is_dead gets
  // the index.
  if (e->person >= s.world.objects.size() || s.world.is_dead(e->person)) return;
  if (sim::gangs::roster::set_wage(s.world, e->person, static_cast<std::int16_t>(wage)))
    o.status = base::cat(short_name(s.world, e->person), ": pay $", wage);
}

void lt_skills(Organiser& o, gfx::Frame& f, gfx::Art& art, const sim::world::World& w, std::int32_t x, std::int32_t y,
               std::uint32_t person) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const org_rec::LtCard* rec = oa ? o.installed.records().lt_card() : nullptr;
  if (!rec || person >= w.objects.size() || !sim::people::hoods::abilities(w, person)) return;
  org_rec::draw_spr(f, *oa, rec->list_back, 0, x, y);
  const std::vector<std::uint8_t> values = skill_bars(w, person);
  for (std::size_t i = 0; i < rec->captions.size(); ++i) {
    const org_rec::Caption& cap = rec->captions[i];
    const auto [tx, ty] = cap.text.at(f, x, y);
    f.text_run(art, tx, ty, cap.label, oa->colours[ink_byte(f.scaled640 ? cap.text.r640 : cap.text.r800, 0)]);
    // A caption without a value keeps its label but gets no pips.
    if (i >= values.size()) continue;
    // Ten at most, counted in half pips: 7 draws three full ones and half[3], 10 draws five full
    // ones and no half. The cap keeps the half's index at 4 or below.
    const std::uint8_t v = std::min<std::uint8_t>(values[i], 10);
    const org_rec::PipRow& pip = rec->pips[i];
    for (std::size_t j = 0; j < std::min<std::size_t>(v >> 1, 5); ++j) org_rec::draw_spr(f, *oa, pip.full[j], 0, x, y);
    if (v % 2 == 1) org_rec::draw_spr(f, *oa, pip.half[v >> 1], 0, x, y);
  }
}

}  // namespace game::organiser::people
