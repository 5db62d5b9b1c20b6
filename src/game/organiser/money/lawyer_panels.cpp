/*
 * Draws the report panels of the lawyer's page: the wanted and election lists, the crime keys, and
 * the pagers for crimes and legal cases. records_page calls them according to the open tab or
 * view, and they read their position from o.money. The two pagers also write it back, clamped to
 * the present list, so a list that has shrunk cannot leave a position past its end. Each live
 * button is pushed with a LawBtn code that law_button or law_btn answers.
 */
#include "game/organiser/money/lawyer_panels.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/gfx/text.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/draw.hpp"
#include "game/org_rec/tips.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/map_drags.hpp"
#include "game/organiser/money/lawyer_records.hpp"
#include "game/organiser/base/money/legal.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/shell/names.hpp"
#include "sim/law/court_week/linked.hpp"
#include "sim/week/most_wanted.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::money {

namespace {

using lawyer::LawBtn;

void push(Organiser& o, const gfx::Rect& r, const Btn& b) { o.buttons.push_back({r.x, r.y, r.w, r.h, b}); }
Btn law(LawBtn b, std::int64_t v = 0) { return Btn::sub(Btn::Kind::Law, b, v); }

// A button in state 2 when `off`, else 1 while held; pushed unless off.
void paged_btn(Organiser& o, gfx::Frame& f, const org_art::OrgArt& oa, const BtnPair& rec, bool off, const Btn& b) {
  // The rectangle comes from drawing, so the clickable area is that of the button as drawn; an off
  // button is still drawn but cannot be clicked.
  const auto [ox, oy] = o.origin;
  const gfx::Rect r = org_rec::draw_btn(f, oa, rec, off ? 2 : (o.held == b ? 1 : 0), ox, oy);
  if (!off) push(o, r, b);
}

void wanted_box(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const WantedBox& box,
                const sim::world::World& w, std::uint32_t id) {
  const auto [ox, oy] = o.origin;
  org_rec::draw_spr(f, oa, box.frame, 0, ox, oy);
  const auto at = box.face.at(f, ox, oy);
  organiser::portrait(o, f, w, id, at[0], at[1]);
  const std::uint8_t ink = gang_ink(w, id, o.scaled);
  std::array<std::string, 3> names;
  // A three-part name is preferred; failing that, first and last name fill the outer rows, and
  // with neither they stay blank.
  if (const auto p = shell::names::parts(w, id)) {
    names = {std::string(p->first), std::string(p->nickname), std::string(p->last)};
  } else if (const auto fl = shell::names::first_last(w, id)) {
    names = {std::string(fl->first), {}, std::string(fl->second)};
  }
  names[1] = "`" + names[1] + "'";
  for (std::size_t k = 0; k < names.size(); ++k) law_text(f, art, oa.colours, box.lines[k], ink, ox, oy, names[k]);
}

// Candidates numbered from `low` to `high` of a fresh look at the race.
void candidates_in(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const LawPage& p,
                   const sim::world::World& w, std::uint8_t low, std::uint8_t high) {
  // The bounds are inclusive and refer to the candidate's own number, not to his place in the
  // list.
  for (const Candidate& c : candidates(w))
    if (c.number >= low && c.number <= high) cand_draw(o, f, art, oa, p, c, w);
}

}  // namespace

// Both parts are needed: tabs 1, 2, 4 and 5 do not set tab_panel, so staff_tab alone does not tell
// that the list panel is up.
bool wanted_open(const State& st) { return st.tab_panel && st.staff_tab == 0; }
bool election_open(const State& st) { return st.tab_panel && st.staff_tab == 3; }

// Categories past the last one share its type: 14 is read as 10.
std::uint8_t crime_type_of(std::uint32_t category) { return CRIME_CATS[std::min<std::uint32_t>(category, 10)]; }

void list_panel(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const LawPage& p,
                session::Session& s) {
  const bool wanted = wanted_open(o.money), race = election_open(o.money);
  if (!wanted && !race) return;
  const sim::world::World& w = s.world;
  const auto [ox, oy] = o.origin;
  org_rec::draw_spr(f, oa, p.list_back, 0, ox, oy);
  push(o, org_rec::draw_btn(f, oa, p.close_btn, 0, ox, oy), law(LawBtn::CloseTab));
  if (wanted) {
    const std::vector<std::uint32_t> ids = sim::week::most_wanted::most_wanted(w);
    // Each person keeps the box of his rank. If the second is dead, box 1 stays empty and the
    // third is still drawn in box 2.
    for (std::size_t i = 0; i < ids.size() && i < p.wanted.size(); ++i)
      if (ids[i] < w.objects.size() && !w.is_dead(ids[i])) wanted_box(o, f, art, oa, p.wanted[i], w, ids[i]);
  }
  // Candidates 1 and 2 are left out here; late_candidates draws them later in records_page, after
  // the crimes and legal panels.
  if (race) candidates_in(o, f, art, oa, p, w, 3, 6);
}

void late_candidates(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const LawPage& p,
                     session::Session& s) {
  candidates_in(o, f, art, oa, p, s.world, 1, 2);
}

void crime_keys(Organiser& o, gfx::Frame& f, const org_art::OrgArt& oa, const LawPage& p, session::Session& s) {
  const State& m = o.money;
  std::array<std::uint8_t, 11> st{};
  // An area card being set up comes before the crimes view, so the keys then show police kinds
  // even if both are open. With neither, nothing is drawn or pushed.
  if (m.law_card && m.law_card->mode == 0 && m.law_card->kind == 26) {
    st = m.police_present;
    // Lights the chosen kind unless it is off. The bound matters because police_kind can hold
    // values up to 255 while the table has 11 entries.
    if (m.police_kind <= 10 && st[m.police_kind] != 2) st[m.police_kind] = 1;
  } else if (m.crimes_view) {
    const std::array<std::uint32_t, 11> counts = crime_counts(s.world);
    // A category without crimes is off. None is lit in this view, not even the one being listed.
    for (std::size_t i = 0; i < st.size(); ++i) st[i] = counts[i] == 0 ? 2 : 0;
  } else {
    return;
  }
  const auto [ox, oy] = o.origin;
  const std::vector<gfx::Rect> r = org_rec::draw_group(f, oa, p.crime_keys, st, ox, oy);
  for (std::size_t i = 0; i < r.size() && i < st.size(); ++i)
    if (st[i] != 2) push(o, r[i], law(LawBtn::Crime, static_cast<std::int64_t>(i)));
  Organiser::tip_group(f, ox, oy, f.scaled640 ? 1 : 0, p.crime_keys, p.tips[7], r, r.size());
}

void crimes_list(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const LawPage& p,
                 session::Session& s) {
  State& m = o.money;
  const sim::world::World& w = s.world;
  const auto [ox, oy] = o.origin;
  org_rec::draw_spr(f, oa, p.crime_back, 0, ox, oy);
  const std::uint8_t type = crime_type_of(m.crime_kind);
  const std::size_t n = crime_entries(s.world, type).size();
  // An empty list gives 0 rather than wrapping below it, and the cap keeps the cast inside 32
  // bits. With 5 entries the position is held to 0 to 4; with none both arrows come out off, since
  // 0 + 1 >= 0.
  const auto last = static_cast<std::int32_t>(std::min<std::size_t>(n == 0 ? 0 : n - 1, 0x7FFFFFFF));
  m.crime_pos = std::clamp(m.crime_pos, 0, last);
  paged_btn(o, f, oa, p.prev_btn, m.crime_pos == 0, law(LawBtn::Prev));
  paged_btn(o, f, oa, p.next_btn, static_cast<std::size_t>(m.crime_pos) + 1 >= n, law(LawBtn::Next));
  if (static_cast<std::size_t>(m.crime_pos) >= n) return;
  const std::vector<std::uint32_t> entries = crime_entries(w, type);
  // The entries are fetched a second time, so the position is tested against this list too before
  // it is used as an index.
  if (static_cast<std::size_t>(m.crime_pos) >= entries.size()) return;
  const std::uint32_t entry = entries[static_cast<std::size_t>(m.crime_pos)];
  const std::array<std::string, 5> rows = crime_rows(w, entry, true);
  for (std::size_t k = 0; k < rows.size(); ++k) law_text(f, art, oa.colours, p.crime_text[k], 0, ox, oy, rows[k]);
  // The marks are set again at each draw to follow the entry shown. The early returns above leave
  // them as they were.
  m.law_marks = crime_marks(w, compose::player_slot(w), entry);
}

void legal_panel(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const LawPage& p,
                 session::Session& s) {
  State& m = o.money;
  const sim::world::World& w = s.world;
  const auto [ox, oy] = o.origin;
  org_rec::draw_spr(f, oa, p.crime_back, 0, ox, oy);
  const std::size_t n = m.legal.size();
  const auto last = static_cast<std::int32_t>(std::min<std::size_t>(n == 0 ? 0 : n - 1, 0x7FFFFFFF));
  // Same clamping as in crimes_list. It must come before the arrows, which take their state from
  // the position, and before the list is indexed.
  m.law_scroll = std::clamp(m.law_scroll, 0, last);
  paged_btn(o, f, oa, p.prev_btn, m.law_scroll == 0, law(LawBtn::Prev));
  paged_btn(o, f, oa, p.next_btn, static_cast<std::size_t>(m.law_scroll) + 1 >= n, law(LawBtn::Next));
  if (static_cast<std::size_t>(m.law_scroll) >= n) return;
  const LegalNode& node = m.legal[static_cast<std::size_t>(m.law_scroll)];
  const CardText t = card_text(w, compose::player_slot(w), node);
  const org_rec::TextRec& first = f.scaled640 ? p.crime_text[0].r640 : p.crime_text[0].r800;
  // The body is wrapped to the width of the first row, and that width serves all five. Lines past
  // the fifth are dropped.
  const std::vector<std::string> lines = gfx::flow_lines(art, t.body, first.w);
  std::array<std::string, 5> rows;
  for (std::size_t k = 0; k < rows.size() && k < lines.size(); ++k) rows[k] = lines[k];
  // A case takes the last row for its own line, so a body of 5 lines then shows only its first 4.
  if (t.case_part) rows[4] = (*t.case_part)[2];
  for (std::size_t k = 0; k < rows.size(); ++k) law_text(f, art, oa.colours, p.crime_text[k], 0, ox, oy, rows[k]);
  if (!t.case_part) return;
  org_rec::draw_spr(f, oa, p.case_back, 0, ox, oy);
  const std::vector<std::uint32_t> people = sim::law::court_week::linked(w, node.event, sim::world::link_names::PERPETRATORS);
  // The arrows work only for a node of kind 3 with people linked to it. With 3 people and
  // legal_who at 2, Next is off and Prev is live.
  const bool usable = node.kind == 3 && !people.empty();
  const std::uint32_t who = m.legal_who;
  for (const auto& [rec, off, b] : {std::tuple{&p.who_prev, !usable || who == 0, LawBtn::WhoPrev},
                                    std::tuple{&p.who_next, !usable || std::size_t{who} + 1 >= people.size(), LawBtn::WhoNext}}) {
    // These two register no tooltips.
    const std::uint64_t mark = org_rec::tips_mark(f);
    // Unlike the page arrows these have no pressed look: the state is 2 or 0, whether or not the
    // button is held.
    const gfx::Rect r = org_rec::draw_btn_b4(f, oa, *rec, off ? 2 : 0, ox, oy);
    org_rec::tips_drop_since(f, mark);
    if (!off) push(o, r, law(b));
  }
  std::string name;
  // A position past the people, or a person without a name, leaves the first row blank while the
  // two case lines are still drawn.
  if (who < people.size()) name = shell::names::person(w, people[who]).value_or("");
  const std::array<std::string, 3> block = {name, (*t.case_part)[0], (*t.case_part)[1]};
  for (std::size_t k = 0; k < block.size(); ++k) law_text(f, art, oa.colours, p.case_text[k], 0, ox, oy, block[k]);
}

}  // namespace game::organiser::money
