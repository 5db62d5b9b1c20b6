/*
 * Settles which lieutenant the card shows, then draws the lieutenants as a strip of tabs with the
 * panel below. `State` carries the shared choice: `card_lt` is the explicit pick, while `tab_lt`
 * and `tab_index` remember the last tab that matched it. A tab's slot is its place in `slotted`,
 * and the same number indexes `State::tabs`, so the slot is worked out afresh from the world
 * rather than stored with the person. `lt_sync` has to follow changes to the lieutenant list or
 * the pick, as `lt_select_tab` does at its end. Drawing also fills the organiser's button, zone
 * and key lists.
 */
#include "game/organiser/people/tabs.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "formats/utf8.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/draw.hpp"
#include "game/org_rec/holders.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/orders/clipboard_window.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/card.hpp"
#include "game/organiser/people/panel.hpp"
#include "game/organiser/people/team_name.hpp"
#include "game/organiser/base/reports/panel.hpp"
#include "game/session/session.hpp"
#include "game/shell/names.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::people {

namespace {

using sim::world::object::Class;

// The range test comes first because `is_dead` is asked only about ids within `objects`.
bool live(const sim::world::World& w, Id p) { return p < w.objects.size() && !w.is_dead(p); }

// The panel of the card lieutenant's slot.
TabView& panel(Organiser& o, const sim::world::World& w) { return o.people.tabs[slot_ix(o, w)]; }

// Closes a panel's skills view: the skills state drops to 0 unless it is 2.
void close_skills(State& st, TabView& t) {
  // With the panel already closed the skills state is left alone, even when it is 1.
  if (!t.panel1) return;
  t.panel1 = false;
  if (st.skills != 2) st.skills = 0;
}

void push(Organiser& o, const gfx::Rect& r, const Btn& b) { o.buttons.push_back({r.x, r.y, r.w, r.h, b}); }

}  // namespace

std::vector<Id> lieutenants(const sim::world::World& w) { return compose::lieutenants(w); }

// The cap of eight matches the size of `State::tabs`. A ninth lieutenant can still be the card's
// explicit pick, but has no place here.
std::vector<Id> slotted(const sim::world::World& w) {
  std::vector<Id> l = lieutenants(w);
  if (l.size() > 8) l.resize(8);
  return l;
}

// The explicit pick wins while it is a living lieutenant, unless it once matched a tab (`tab_lt`)
// and has since left the list. Otherwise the remembered index chooses, cut to the last slot: index
// 5 with three lieutenants gives the third. None is returned only when the fallback finds no
// lieutenants.
std::optional<Id> card_lt(const State& st, const sim::world::World& w) {
  if (const std::optional<Id> p = st.card_lt; p && live(w, *p)) {
    const std::vector<Id> all = lieutenants(w);
    const bool listed = std::find(all.begin(), all.end(), *p) != all.end();
    if ((st.tab_lt != p || listed) && w.obj(*p).cls == Class::Lieutenant) return p;
  }
  const std::vector<Id> l = slotted(w);
  if (l.empty()) return std::nullopt;
  return l[std::min<std::size_t>(st.tab_index, l.size() - 1)];
}

// Absent and first both give 0, so a caller cannot tell them apart; a ninth lieutenant therefore
// uses the first slot's panel state.
std::uint8_t slot_of(const sim::world::World& w, Id person) {
  const std::vector<Id> l = slotted(w);
  const auto at = std::find(l.begin(), l.end(), person);
  return at == l.end() ? 0 : static_cast<std::uint8_t>(std::min<std::ptrdiff_t>(at - l.begin(), 7));
}

std::size_t slot_ix(const Organiser& o, const sim::world::World& w) {
  const std::optional<Id> lt = card_lt(o.people, w);
  return lt ? slot_of(w, *lt) : 0;
}

// Without an explicit pick nothing changes, and `card_lt` goes on choosing by index.
void lt_sync(State& st, const sim::world::World& w) {
  if (!st.card_lt) return;
  const Id p = *st.card_lt;
  const std::vector<Id> l = slotted(w);
  if (const auto at = std::find(l.begin(), l.end(), p); at != l.end()) {
    st.tab_index = static_cast<std::uint32_t>(at - l.begin());
    st.tab_lt = p;
    return;
  }
  // A living person never matched to a tab, such as a ninth lieutenant, stays on the card. One
  // that had a tab and lost it falls through to a replacement.
  if (live(w, p) && st.tab_lt != p) return;
  if (l.empty()) {
    st.card_lt.reset();
    st.tab_index = 0;
    return;
  }
  // The index is kept where possible, so the lieutenant who moved into the vacated place takes
  // over. If index 3 was lost and three remain, it becomes 2.
  st.tab_index = std::min<std::uint32_t>(st.tab_index, static_cast<std::uint32_t>(l.size() - 1));
  st.card_lt = st.tab_lt = l[st.tab_index];
}

// Shows `lt` with one panel open: the squad list, or the skills view when `prefer_skills` is set
// off the plain recruit page. The name and wage edits are settled before the pick changes.
void lt_select_tab(Organiser& o, session::Session& s, Id lt) {
  const sim::world::World& w = s.world;
  State& st = o.people;
  team_commit(o.people, s);
  o.close_pay(s);
  if (o.page == Page::Recruit && !st.rec_return) {
    st.card_lt = lt;
    TabView& t = panel(o, w);
    // `panel1` may stay set here; `lt_left_rest` tests `panel2` first, so the squad list still
    // shows.
    t.panel2 = true;
    st.skills = 0;
    if (o.faults.gu28) {
      t.marks[std::min<std::size_t>(t.row, 8)] = false;
      t.panel1 = false;
    }
  } else {
    // `slot_ix` follows `card_lt`, so this must run before the assignment below to pass the slot
    // of the lieutenant being left. `panel` afterwards gives the new one's slot.
    o.close_panels(s, static_cast<std::uint8_t>(slot_ix(o, w)));
    st.card_lt = lt;
    TabView& t = panel(o, w);
    // `marks` has nine entries, hence the cap of 8 on the row.
    t.marks[std::min<std::size_t>(t.row, 8)] = false;
    if (!st.prefer_skills) {
      t.panel2 = true;
      close_skills(o.people, t);
    } else {
      t.panel2 = false;
      if (card_lt(o.people, w)) {
        t.panel1 = true;
        st.skills = 1;
      } else {
        st.skills = 2;
      }
    }
  }
  // Brings `tab_index` and `tab_lt` up to date at once, so nothing later in the frame works from
  // the old tab.
  lt_sync(o.people, w);
}

std::uint8_t busy_frame(const sim::world::World& w, Id person) {
  if (person >= w.objects.size()) return 0;
  const auto* r = w.obj(person).data.get<Class::Lieutenant>();
  if (!r || r->load == 0) return 0;
  // Integer steps set the frame: load 6000 gives 64 * 6000 / 12000 = 32, then 32 * 13 / 64 = 6.
  // Load 100 rounds to 0 and is raised to 1, so any work shows; 12000 gives 13 and is cut to 12.
  // The 64-bit arithmetic keeps the product from overflowing.
  const std::uint64_t f = (std::uint64_t{64} * r->load / 12000) * 13 / 64;
  return static_cast<std::uint8_t>(std::clamp<std::uint64_t>(f, 1, 12));
}

// Draws nothing and registers nothing without organiser art or the tab records. The number of
// meters in the records limits the tabs here, not the eight of `slotted`.
void lt_tabs(Organiser& o, gfx::Frame& f, const sim::world::World& w, std::optional<Id> shown, Btn::Kind maker) {
  const org_art::OrgArt* art = o.installed.org_art(o);
  const org_rec::LtTabs* tabs = art ? o.installed.records().lt_tabs() : nullptr;
  if (!tabs) return;
  const std::size_t n = tabs->tab_meters.size();
  std::vector<Id> l = lieutenants(w);
  if (l.size() > n) l.resize(n);
  const bool swap_view = o.people.swap && shown && maker == Btn::Kind::Person;
  const bool all_plain = o.page == Page::Resources;
  auto btn_of = [&](Id lt) { return swap_view && o.faults.gu3 ? Btn::of(Btn::Kind::SwapTo, lt) : Btn::of(maker, lt); };

  // State 2 marks a tab that gets no ordinary button: a slot without a lieutenant, or the shown
  // lieutenant in the swap view. Elsewhere 1 is the highlighted tab and 0 a plain one; the
  // resources page makes all of them 0.
  std::vector<std::uint8_t> states(n, 2);
  for (std::size_t i = 0; i < n; ++i) {
    if (all_plain) {
      states[i] = 0;
    } else if (i < l.size()) {
      if (!swap_view)
        states[i] = l[i] == shown ? 1 : 0;
      else if (l[i] == shown)
        states[i] = 2;
      else
        states[i] = o.faults.gu3 && o.people.swap_target == l[i] ? 1 : 0;
    }
  }
  const auto [ox, oy] = o.origin;
  const std::vector<gfx::Rect> rects = org_rec::draw_group(f, *art, tabs->tab_group, states, ox, oy);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const gfx::Rect& r = rects[i];
    // Zones cover the empty slots too, with person 0, whereas the keys below skip both empty slots
    // and the shown lieutenant.
    o.tab_zones.push_back({r.x, r.y, r.w, r.h, i < l.size() ? l[i] : 0});
  }
  for (std::size_t j = 0; j < l.size(); ++j)
    if (l[j] != shown) o.tab_keys.emplace_back(static_cast<std::uint8_t>(j), btn_of(l[j]));

  if (o.page == Page::Lieutenants || o.page == Page::Recruit) {
    const org_rec::GroupHead& h = tabs->tab_group.h800;
    // Empty slots get a button carrying their index. In the 800 layout its rectangle comes from
    // the slot's own state 1 sprite, one pixel larger each way; if that sprite is missing, the
    // rectangle from `draw_group` stands.
    for (std::size_t i = l.size(); i < rects.size(); ++i) {
      gfx::Rect r = rects[i];
      if (!f.scaled640 && i < tabs->tab_group.l800.size()) {
        if (const auto* sp = art->find(h.file, static_cast<std::uint16_t>(h.first1 + i))) {
          const org_rec::Xy& p = tabs->tab_group.l800[i];
          r = {gfx::wrap32(std::int64_t{ox} + h.x + p.x), gfx::wrap32(std::int64_t{oy} + h.y + p.y), sp->width + 1,
               sp->height + 1};
        }
      }
      push(o, r, Btn::of(Btn::Kind::LtTabEmpty, static_cast<std::int64_t>(i)));
    }
  }
  for (std::size_t i = 0; i < l.size(); ++i) {
    // `l` was cut to `n`, so each lieutenant has a meter. The meter is drawn even where the tab
    // has no button.
    org_rec::draw_spr(f, *art, tabs->tab_meters[i], busy_frame(w, l[i]), ox, oy);
    if (i < rects.size() && states[i] != 2) push(o, rects[i], btn_of(l[i]));
  }
}

LeftRest lt_left_rest(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, Id shown,
                      Btn::Kind maker) {
  lt_tabs(o, f, s.world, shown, maker);
  const std::optional<Id> member = shown_hood(o.people, s.world, shown);
  if (o.installed.org_art(o)) reports::rep_tabs(o, f, art, s);
  orders::clip_button(o, f);
  mode_group(o, f, s);
  reports::rep_draw(o, f, art, s);
  // An open report card takes the place of everything below, so neither the member's card nor the
  // panel is drawn, though the member is still returned.
  if (o.reports.ui.card_open()) return {false, member};
  // The slot comes from `shown`, the lieutenant being drawn, not from the pick in `State`.
  const TabView& t = o.people.tabs[slot_of(s.world, shown)];
  if (member) {
    member_card(o, f, art, s, *member);
    lt_skills(o, f, art, s.world, o.origin.first, o.origin.second, *member);
    lt_panel_btn(o, f, true);
    return {true, member};
  }
  // `panel2` has priority over `panel1`. With both closed there is no toggle button either.
  if (t.panel2) {
    squad_list(o, f, art, s, shown);
    lt_panel_btn(o, f, false);
  } else if (t.panel1) {
    lt_skills(o, f, art, s.world, o.origin.first, o.origin.second, shown);
    lt_panel_btn(o, f, false);
  }
  return {false, member};
}

void lt_panel_btn(Organiser& o, gfx::Frame& f, bool member_card) {
  const org_art::OrgArt* art = o.installed.org_art(o);
  const org_rec::LtTabs* tabs = art ? o.installed.records().lt_tabs() : nullptr;
  if (!tabs) return;
  const gfx::Rect r = org_rec::draw_btn(f, *art, tabs->skills_toggle, 0, o.origin.first, o.origin.second);
  // The button's value tells the two uses apart: 0 beside a member's card, 1 beside the
  // lieutenant's own panel.
  push(o, r, Btn::of(Btn::Kind::Skills, member_card ? 0 : 1));
}

// The name ends at the first zero byte; a blob without one is used whole.
std::string team_name(const sim::world::World& w, Id person) {
  if (person >= w.objects.size()) return {};
  const auto* r = w.obj(person).data.get<Class::Lieutenant>();
  if (!r) return {};
  const std::vector<std::uint8_t>& b = r->blob.v;
  const auto end = std::find(b.begin(), b.end(), std::uint8_t{0});
  return formats::utf8::from_latin1(std::span<const std::uint8_t>(b.data(), static_cast<std::size_t>(end - b.begin())));
}

// The quotes and spaces stay when the names are missing, so such a person gives a pair of empty
// quotes, the line break and the team name.
std::string tab_text(const sim::world::World& w, Id lt) {
  const std::optional<shell::names::Parts> p = lt < w.objects.size() ? shell::names::parts(w, lt) : std::nullopt;
  const shell::names::Parts n = p.value_or(shell::names::Parts{});
  return base::cat(n.first, " \"", n.nickname, "\" ", n.last, "\n", team_name(w, lt));
}

std::vector<std::string> lt_tab_texts(const sim::world::World& w) {
  std::vector<std::string> out;
  for (const Id lt : slotted(w)) out.push_back(tab_text(w, lt));
  return out;
}

void spr_btn(Organiser& o, gfx::Frame& f, gfx::Art& art, std::uint16_t sprite, std::int32_t x, std::int32_t y,
             std::string_view label, const Btn& b) {
  const auto [ox, oy] = o.origin;
  if (const org_art::OrgArt* oa = o.installed.org_art(o)) {
    // The button takes the rectangle `draw_keyed` returns, so it matches the drawn sprite; `label`
    // matters only in the fallback.
    push(o, oa->draw_keyed(f, 16, sprite, sprite, ox + x, oy + y, oa->colours), b);
    return;
  }
  o.button(f, art, ox + x, oy + y, label, false, b);
}

}  // namespace game::organiser::people
