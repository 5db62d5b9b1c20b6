/*
 * Draws the hood list for two pages and builds the data behind it: the sorted pool and the recruit
 * candidates by list. hoods_right_rec sorts the pool by the chosen column and hands it to
 * hood_list_rec, which draws the visible cards and records a button for each live area as it goes.
 * With `pool` false the same drawing shows a gang's people, with the action buttons disabled.
 * Filter, scroll and chosen person live in o.people, and drawing may write there too: it steps
 * back a pool scroll past the end and switches an empty pool off.
 */
#include "game/organiser/people/hoods.hpp"

#include <algorithm>
#include <string>

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/draw.hpp"
#include "game/org_rec/holders.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/map_drags.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/card.hpp"
#include "game/organiser/base/people/cards.hpp"
#include "game/organiser/people/known.hpp"
#include "game/organiser/people/panel.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/session/session.hpp"
#include "game/shell/names.hpp"
#include "sim/people/hoods.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::people {

namespace {

using sim::world::object::Class;
namespace rec = formats::save::objects::person;

// Once the pool list is this long, a newcomer can only take the place of its last entry.
constexpr std::size_t POOL_MAX = 96;

void push(Organiser& o, const gfx::Rect& r, const Btn& b) { o.buttons.push_back({r.x, r.y, r.w, r.h, b}); }

// The id must be in range, which hood_list_rec checks first. Classes outside 20 to 25, and hoods
// without a HoodBase part, read as no flags set.
std::uint32_t hood_flags(const sim::world::World& w, Id p) {
  const auto c = static_cast<std::uint8_t>(w.obj(p).cls);
  if (c < 20 || c > 25) return 0;
  const auto* b = w.obj(p).data.part<rec::HoodBase>();
  return b ? b->flags : 0;
}

// Full segments of a bar and its half segment for an odd value.
void bar(gfx::Frame& f, const org_art::OrgArt& oa, const std::array<org_rec::SprPair, 5>& full,
         const std::array<org_rec::SprPair, 5>& half, std::uint8_t v, std::int32_t ox, std::int32_t oy) {
  // Two points make one segment. A value of 7 draws full segments 0 to 2 and the half at 3; 10
  // draws five full and no half; anything above 10 counts as 10.
  v = std::min<std::uint8_t>(v, 10);
  for (std::size_t j = 0; j < std::min<std::size_t>(v >> 1, 5); ++j) org_rec::draw_spr(f, oa, full[j], 0, ox, oy);
  if (v % 2 == 1) org_rec::draw_spr(f, oa, half[std::min<std::size_t>(v >> 1, 4)], 0, ox, oy);
}

// Whether the gang tab shows the player's own people. The tab is first clamped to the positions
// that exist, then turned into a group: with six gangs a stored 9 becomes 6, which is slot 5. Tab
// 4 becomes 8, the free hoods' group.
bool own_list(const State& st, const sim::world::World& w) {
  const std::uint32_t tab = st.gangs_tab.value_or(0);
  const std::uint32_t gangs = static_cast<std::uint32_t>(w.gang_slots.size());
  const std::uint32_t v = gangs <= 4 ? std::min<std::uint32_t>(tab, 4) : std::min(tab, gangs);
  const std::uint32_t index = v == 4 ? 8 : v >= 5 ? v - 1 : v;
  return index == compose::player_slot(w);
}

std::int32_t gang_cash(const sim::world::World& w) {
  const std::uint32_t slot = compose::player_slot(w);
  return compose::holds_gang(w, slot) ? static_cast<std::int32_t>(sim::week::gang_data(w, slot).cash) : 0;
}

// The class is tested because the accountant and lawyer lists are walked too, and only people of
// class Lieutenant count towards the limit of eight that disables promotion.
std::size_t lt_class_count(const sim::world::World& w) {
  const std::optional<Id> gang = compose::gang_object(w);
  std::size_t n = 0;
  for (std::string_view l : {sim::world::link_names::LIEUTENANTS_A, sim::world::link_names::LIEUTENANTS_B, sim::world::link_names::ACCOUNTANT, sim::world::link_names::LAWYER})
    for (const Id p : compose::list_of(w, gang, l))
      if (p < w.objects.size() && w.obj(p).cls == Class::Lieutenant) ++n;
  return n;
}

}  // namespace

std::uint8_t rec_category(const sim::world::World& w, Id person) {
  // An id past the objects falls into the last list, so rec_lists can use the result as an index
  // without a check.
  if (person >= w.objects.size()) return 2;
  const Class c = w.obj(person).cls;
  return c == Class::Accountant ? 0 : c == Class::Lawyer ? 1 : 2;
}

std::array<std::vector<Id>, 3> rec_lists(const sim::world::World& w) {
  std::array<std::vector<Id>, 3> out;
  for (const Id p : compose::list_of(w, compose::gang_object(w), sim::world::link_names::ANY)) out[rec_category(w, p)].push_back(p);
  return out;
}

std::uint8_t rec_first_cat(const sim::world::World& w) {
  const auto l = rec_lists(w);
  return !l[0].empty() ? 0 : !l[1].empty() ? 1 : 2;
}

std::optional<std::uint8_t> pool_key(const sim::world::World& w, Id p, std::uint8_t column) {
  if (p >= w.objects.size()) return std::nullopt;
  const auto a = sim::people::hoods::abilities(w, p);
  if (!a) return std::nullopt;
  if (column == 0) return a->abilities.intelligence;
  if (a->abilities.tag != 1) return std::nullopt;
  // Column 1 reads entry 0 of SKILL_OF_COLUMN, and columns above 10 read entry 9. Column 0 has
  // returned above, so the subtraction cannot wrap.
  return a->abilities.skills[SKILL_OF_COLUMN[std::min<std::size_t>(column, 10) - 1]];
}

std::vector<Id> pool_list(const sim::world::World& w, std::uint8_t column) {
  std::vector<std::pair<Id, std::optional<std::uint8_t>>> l;
  const std::optional<Id> gang = compose::gang_object(w);
  // An exchange sort, highest key first, with a missing key compared as 0 and never moved forward
  // by its own key. It isn't stable: adding 4 to 5, 3a, 3b swaps it with 3a and gives 5, 4, 3b,
  // 3a. A library sort could therefore order equal keys differently.
  auto pass = [&] {
    for (std::size_t t = 0; t < l.size(); ++t)
      for (std::size_t i = t; i < l.size(); ++i)
        if (l[i].second && l[t].second.value_or(0) < *l[i].second) std::swap(l[t], l[i]);
  };
  for (std::string_view list : {sim::world::link_names::HOODS_A, sim::world::link_names::HOODS_B})
    for (const Id p : compose::list_of(w, gang, list)) {
      const std::optional<std::uint8_t> key = pool_key(w, p, column);
      if (l.size() < POOL_MAX) {
        l.emplace_back(p, key);
      } else {
        // The list is sorted after each insertion, so the last entry has the lowest key. A
        // newcomer without a key, or with one no higher, is dropped; a better one replaces the
        // last and is sorted into place.
        if (!key || *key <= l.back().second.value_or(0)) continue;
        l.back() = {p, key};
      }
      pass();
    }
  std::vector<Id> out;
  out.reserve(l.size());
  for (const auto& e : l) out.push_back(e.first);
  return out;
}

bool hood_list_rec(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, std::span<const Id> people,
                   bool pool) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const org_rec::HoodListPage* r = oa ? o.installed.records().hoodlist_page() : nullptr;
  if (!r) return false;
  const sim::world::World& w = s.world;
  State& st = o.people;
  const auto [ox, oy] = o.origin;
  const std::uint8_t sort = std::min<std::uint8_t>(st.skill_filter[pool ? 1 : 0], 10);
  const auto n = static_cast<std::int32_t>(std::min<std::size_t>(people.size(), INT32_MAX));
  // The pool can shrink while it is scrolled, for example when its last page empties: with 8
  // people left and a scroll of 8, this goes back to 4. It moves one page per draw.
  if (pool && st.member_scroll >= n) st.member_scroll = std::max(st.member_scroll - 4, 0);
  const std::int32_t scroll = std::max(pool ? st.member_scroll : st.gangs_scroll, 0);

  org_rec::draw_spr(f, *oa, r->background, 0, ox, oy);
  // The pool is the player's by definition; a gang list is so only on the player's own tab. This
  // governs the discontent colour and the wages below.
  const bool own = pool || own_list(o.people, w);
  std::optional<Id> q;
  // The sum is taken in 64 bits so that a large scroll can't overflow before it is compared with
  // n.
  for (std::size_t i = 0; i < r->cards.size() && scroll + static_cast<std::int64_t>(i) < n; ++i) {
    const Id p = people[static_cast<std::size_t>(scroll) + i];
    if (p >= w.objects.size()) continue;
    const org_rec::HoodCard& card = r->cards[i];
    push(o, org_rec::draw_spr(f, *oa, card.back, 0, ox, oy), Btn::person(p));
    const std::uint32_t flags = hood_flags(w, p);
    const auto [px, py] = card.portrait.at(f, ox, oy);
    // A person can be picked up for dragging only from the pool beside the lieutenants page, and
    // only with both the 0x80 and 0x80000 flags clear. The send button below is disabled by the
    // same mask.
    if (pool && !(flags & 0x80080) && o.page == Page::Lieutenants) o.people_zones.push_back({px, py, 80, 80, 1, p});
    const bool sel = st.chosen == p;
    // q is set only when the chosen person is on a visible card, so scrolling that card away also
    // removes the captions, bars and action buttons.
    if (sel) q = p;
    // Flag 0x80000 is tested first and wins when both are set; it is also the one case that draws
    // no portrait. The highlight goes under overlays a and b but over overlay c, so the order of
    // the calls matters.
    if (flags & 0x80000) {
      if (sel) org_rec::draw_spr(f, *oa, card.highlight, 0, ox, oy);
      org_rec::draw_spr(f, *oa, card.overlay_b, 0, ox, oy);
    } else if (flags & 0x80) {
      organiser::portrait(o, f, w, p, px, py);
      if (sel) org_rec::draw_spr(f, *oa, card.highlight, 0, ox, oy);
      org_rec::draw_spr(f, *oa, card.overlay_a, 0, ox, oy);
    } else {
      organiser::portrait(o, f, w, p, px, py);
      org_rec::draw_spr(f, *oa, card.overlay_c, 0, ox, oy);
      if (sel) org_rec::draw_spr(f, *oa, card.highlight, 0, ox, oy);
    }
    const auto wage = sim::people::hoods::wage_state(w, p);
    const bool alert = own && wage && discontent(w, p);
    auto text = [&](const org_rec::TextPair& box, std::string_view t, bool may_alert) {
      const auto [x, y] = box.at(f, ox, oy);
      const org_rec::TextRec& tr = f.scaled640 ? box.r640 : box.r800;
      f.text_run(art, x, y, t, oa->colours[may_alert && alert ? tr.b12 : tr.ink]);
    };
    if (const auto names = shell::names::parts(w, p)) {
      text(card.name1, names->first, true);
      text(card.name2, base::cat("`", names->nickname, "'"), true);
      text(card.name3, names->last, true);
    }
    // The pool shows wages for everyone who has them; a gang list shows them only on the player's
    // own tab and with o.fan set.
    if (wage && (pool || (o.fan && own))) {
      text(card.demand_text, base::cat("$", wage->wage_demanded), false);
      text(card.wage_text, base::cat("$", wage->wage_paid), false);
    }
    const std::vector<std::uint8_t> values = skill_bars(w, p);
    bar(f, *oa, card.pips_full, card.pips_half, sort < values.size() ? values[sort] : 0, ox, oy);
  }

  auto scroll_btn = [&](const org_rec::BtnPair& b, std::int64_t d) {
    const Btn btn = Btn::of(Btn::Kind::GangScroll, d);
    push(o, org_rec::draw_btn(f, *oa, b, o.held == btn ? 1 : 0, ox, oy), btn);
  };
  // With 9 people, scroll 0 offers only down, 4 offers both since 8 is below 9, and 8 offers only
  // up.
  if (scroll != 0) scroll_btn(r->scroll_up, -4);
  if (scroll + 4 < n) scroll_btn(r->scroll_down, 4);

  // Eleven tabs: intelligence and the ten skills. A tab's index goes into its button, and
  // on_gang_skill stores it as the filter that `sort` is read from.
  std::vector<std::uint8_t> tabs(11, 0);
  tabs[sort] = 1;
  const std::vector<gfx::Rect> rects = org_rec::draw_group(f, *oa, r->skill_tabs, tabs, ox, oy);
  for (std::size_t i = 0; i < rects.size(); ++i)
    push(o, rects[i], Btn::of(Btn::Kind::GangSkill, static_cast<std::int64_t>(i)));

  if (q) {
    const std::vector<std::uint8_t> values = skill_bars(w, *q);
    for (std::size_t i = 0; i < r->captions.size(); ++i) {
      const org_rec::Caption& cap = r->captions[i];
      const auto [tx, ty] = cap.text.at(f, ox, oy);
      f.text_run(art, tx, ty, cap.label, oa->colours[(f.scaled640 ? cap.text.r640 : cap.text.r800).ink]);
      if (i < values.size()) bar(f, *oa, r->pips[i].full, r->pips[i].half, values[i], ox, oy);
    }
    const bool held = (hood_flags(w, *q) & 0x80080) != 0;
    const std::optional<Id> lt = card_lt(o.people, w);
    const bool pay_open = st.pay && st.pay->person == *q;
    // Built before the states because promote and send are compared with o.held. Without a
    // lieutenant, send carries id 0, but it is then disabled and never pushed.
    const Btn sack = Btn::act({Act::Kind::Sack, 0}), kill = Btn::act({Act::Kind::Kill, 0}),
              promote = Btn::of(Btn::Kind::PromoteHood), pay = Btn::of(Btn::Kind::PayEdit),
              send = Btn::of(Btn::Kind::Send, lt.value_or(0));
    // 0 is normal, 1 pressed or open, 2 disabled. Outside the pool all five are disabled, so they
    // are drawn but get no button.
    std::array<std::uint8_t, 5> states{};
    if (!pool) {
      states.fill(2);
    } else {
      states[0] = o.asked_act.kind == 4 ? 1 : 0;
      states[1] = held ? 2 : o.asked_act.kind == 5 ? 1 : 0;
      states[2] = held || lt_class_count(w) >= 8 ? 2 : o.held == promote ? 1 : 0;
      states[3] = pay_open ? 1 : 0;
      // Sending needs a lieutenant whose squad has at most eight rows; the ninth row closes it.
      states[4] = held || !lt || squad_rows(w, *lt).size() > 8 ? 2 : o.held == send ? 1 : 0;
    }
    const std::array<Btn, 5> btns = {sack, kill, promote, pay, send};
    for (std::size_t k = 0; k < btns.size(); ++k) {
      const gfx::Rect rect = org_rec::draw_btn(f, *oa, r->actions[k], states[k], ox, oy);
      if (states[k] == 2) continue;
      push(o, rect, btns[k]);
      // The rectangles of sack and kill are also kept in hood_rows; those of the other three are
      // not.
      if (k < 2) o.hood_rows.push_back({rect.x, rect.y, rect.w, rect.h});
    }
    if (pool && pay_open) {
      push(o, org_rec::draw_spr(f, *oa, r->pay_panel, 0, ox, oy), Btn::of(Btn::Kind::PayStep, 0));
      push(o, org_rec::draw_btn(f, *oa, r->pay_up, 0, ox, oy), Btn::of(Btn::Kind::PayStep, 1));
      push(o, org_rec::draw_btn(f, *oa, r->pay_down, 0, ox, oy), Btn::of(Btn::Kind::PayStep, -1));
      // Shows the wage being edited in st.pay, not the wage the hood is paid now.
      org_rec::draw_money(f, *oa, r->pay_digits, r->pay_box_pos, r->pay_box_size, ox, oy, st.pay->wage);
      org_rec::draw_spr(f, *oa, r->cash_label, 0, ox, oy);
      org_rec::draw_money(f, *oa, r->cash_digits, r->cash_box_pos, r->cash_box_size, ox, oy, gang_cash(w));
    }
  }
  push(o, org_rec::draw_btn(f, *oa, r->mode_btn, 0, ox, oy), pool ? Btn::of(Btn::Kind::Mode, 0) : Btn::of(Btn::Kind::GangsMap));
  return true;
}

bool hoods_right_rec(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  if (!oa || !o.installed.records().hoodlist_page()) return false;
  // The order comes from filter 1, the same one hood_list_rec marks as selected for the pool; the
  // two must agree or the lit tab would not match the sorting.
  const std::vector<Id> l = pool_list(s.world, o.people.skill_filter[1]);
  if (l.empty()) {
    o.people.pool = false;
    return false;
  }
  return hood_list_rec(o, f, art, s, l, true);
}

}  // namespace game::organiser::people
