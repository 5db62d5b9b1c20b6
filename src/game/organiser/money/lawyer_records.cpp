/*
 * Turns the played game's executable and the world into what the lawyer page shows. Layout records
 * are read once into a LawPage, and the drawing helpers take their places, glyphs and inks from
 * it. The other helpers read the world: the race, the report's crimes, map marks and which tabs
 * are usable. Crime lists, counts, rows and marks share one test of what counts as a crime, so
 * they agree on entry numbers. On entry to the page law_entry sets the shared State, computing the
 * tab states only on a fresh entry.
 */
#include "game/organiser/money/lawyer_records.hpp"

#include <algorithm>

#include "formats/save/objects/person_staff.hpp"
#include "formats/save/report.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/gfx/art.hpp"
#include "game/org_art/exe.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/draw.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/map_drags.hpp"
#include "game/organiser/money/audit.hpp"
#include "game/organiser/money/law_jobs.hpp"
#include "game/organiser/base/money/legal.hpp"
#include "game/organiser/money/record_reader.hpp"
#include "game/organiser/base/orders/clipboard_lists.hpp"
#include "game/organiser/base/orders/knowledge.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/base/reports/entries.hpp"
#include "game/session/session.hpp"
#include "game/shell/names.hpp"
#include "sim/gangs/gang_week_update.hpp"
#include "sim/law/election_week.hpp"
#include "sim/orders/accountant/accountant_orders.hpp"
#include "sim/orders/lawyer/lawyer_orders.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/order_kind.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::money {

namespace {

using sim::world::object::Class;
namespace person = formats::save::objects::person;

constexpr std::uint32_t A = LAW_A, B = LAW_B;
// The candidate boxes' offsets from A: faces, share box place and size, name.
constexpr std::array<std::array<std::uint32_t, 4>, 6> CAND_AT = {{{602, 636, 640, 658},
                                                                   {686, 720, 724, 728},
                                                                   {756, 790, 794, 798},
                                                                   {826, 860, 864, 868},
                                                                   {896, 930, 934, 938},
                                                                   {966, 1000, 1004, 1008}}};
// Read index for index into LawPage::tips, so the order here must match the order given at that
// field.
constexpr std::array<std::uint32_t, 8> TIP_WORDS = {formats::exe_addr::LAWYER_RECORDS_TIP_WORDS_0, formats::exe_addr::LAWYER_RECORDS_TIP_WORDS_1, formats::exe_addr::LAWYER_RECORDS_TIP_WORDS_2, formats::exe_addr::LAWYER_RECORDS_TIP_WORDS_3,
                                                    formats::exe_addr::LAWYER_RECORDS_TIP_WORDS_4, formats::exe_addr::LAWYER_RECORDS_TIP_WORDS_5, formats::exe_addr::LAWYER_RECORDS_TIP_WORDS_6, formats::exe_addr::LAWYER_RECORDS_TIP_WORDS_7};
// Each address is a button record with its tooltip word 12 bytes after it.
constexpr std::array<std::uint32_t, 3> PAY_BTNS = {formats::exe_addr::LAWYER_RECORDS_PAY_BTNS_0, formats::exe_addr::LAWYER_RECORDS_PAY_BTNS_1, formats::exe_addr::LAWYER_RECORDS_PAY_BTNS_2};

// Classes 20 to 25 inclusive; the judge's 16 and the mayor's 26, as cand_name labels them, fall
// outside.
bool gang_person(Class c) {
  const auto n = static_cast<std::uint8_t>(c);
  return n >= 20 && n <= 25;
}

// Gives an empty string when the object has no name to show.
std::string name_of(const sim::world::World& w, std::uint32_t id) {
  const auto fl = shell::names::first_last(w, id);
  if (!fl) return {};
  return std::string(fl->first) + " " + std::string(fl->second);
}

// Each set block of a grid as wide as the map in blocks becomes its 5 by 5 tiles.
BitGrid widen_blocks(const sim::world::World& w, const BitGrid& blocks) {
  // The result is a new grid of the map's tiles, so one set block gives 25 set tiles and the grid
  // passed in stays as it was.
  BitGrid out = tiles_grid(w);
  for (const auto& [bx, by] : grid_tiles(blocks))
    for (std::int64_t j = 0; j < 5; ++j)
      for (std::int64_t i = 0; i < 5; ++i) sim::world::gset(out, sim::world::block_start(std::int64_t{bx}) + i, sim::world::block_start(std::int64_t{by}) + j);
  return out;
}

}  // namespace

// Failures gather in r.ok and are tested once after the last read, so a partly filled page is
// never returned. The sequence of reads also fixes the order of `seen`; moving a line changes that
// list.
std::optional<LawPage> LawPage::load(Bytes exe, std::vector<org_rec::walk::Lister::Entry>* seen) {
  LawPage p;
  Reader r{exe, seen};
  for (std::uint32_t i = 0; i < 6; ++i) {
    // Boxes are 84 bytes apart: box 1's portrait is at B + 334. A box's three text lines follow
    // each other at 20 bytes, from 266 to 306.
    const std::uint32_t at = B + 84 * i;
    r.spr(p.wanted[i].face, at + 250);
    r.spr(p.wanted[i].frame, at + 254);
    for (std::uint32_t k = 0; k < 3; ++k) r.text(p.wanted[i].lines[k], at + 266 + 20 * k);
  }
  for (std::size_t i = 0; i < 6; ++i) {
    // The candidate boxes come from a table because their spacing is uneven: the second starts 84
    // bytes after the first, the later ones 70 apart, and the first box's name lies 18 bytes after
    // its share size instead of 4.
    const auto& [a, b, c, d] = CAND_AT[i];
    r.spr(p.cands[i].face, A + a);
    // The three decorations start 4 bytes after the portrait and are 12 apart, so the first box
    // has them at 606, 618 and 630.
    for (std::uint32_t k = 0; k < 3; ++k) r.spr(p.cands[i].deco[k], A + a + 4 + 12 * k);
    r.point(p.cands[i].share_pos, A + b);
    r.point(p.cands[i].share_size, A + c);
    r.text(p.cands[i].name, A + d);
  }
  r.btn(p.reports_btn, A + 0x134);
  r.btn(p.orders_btn, A + 0x142);
  r.group(p.tabs, A + 0x150);
  r.group(p.cats, A + 0x160);
  r.btn(p.close_btn, B + 0xC8);
  r.spr(p.list_back, B);
  r.group(p.crime_keys, B + 0xEA);
  r.spr(p.crime_back, A + 0x1AA);
  r.btn(p.prev_btn, A + 0x1B0);
  r.btn(p.next_btn, A + 0x1BE);
  for (std::uint32_t k = 0; k < 5; ++k) r.text(p.crime_text[k], A + 0x1F6 + 20 * k);
  r.spr(p.digits, A + 0x284);
  for (std::size_t i = 0; i < TIP_WORDS.size(); ++i) r.word(p.tips[i], TIP_WORDS[i]);
  for (std::size_t i = 0; i < PAY_BTNS.size(); ++i) {
    r.btn(p.pay_btns[i].btn, PAY_BTNS[i]);
    r.word(p.pay_btns[i].tip, PAY_BTNS[i] + 12);
  }
  r.spr(p.case_back, A + 0x44E);
  r.btn(p.who_prev, A + 0x454);
  r.btn(p.who_next, A + 0x462);
  for (std::uint32_t k = 0; k < 3; ++k) r.text(p.case_text[k], A + 0x470 + 20 * k);
  r.spr(p.pay_back, B + 6);
  r.btn(p.pay_up, B + 0xC);
  r.btn(p.pay_down, B + 0x1A);
  r.point(p.wage_pos, B + 0x28);
  r.point(p.wage_size, B + 0x2C);
  r.spr(p.wage_digits, B + 0x30);
  r.spr(p.cash_back, B + 0x8A);
  r.point(p.cash_pos, B + 0x90);
  r.point(p.cash_size, B + 0x94);
  r.spr(p.cash_digits, B + 0x98);
  if (!r.ok) return std::nullopt;
  return p;
}

const LawPage* law_recs() {
  // The holder is allocated once and never freed, so it is not destroyed at exit while something
  // may still use the page.
  static const auto* holder = new org_art::exe::Held<std::optional<LawPage>>;
  return org_art::exe::held(*holder, [](Bytes exe) { return LawPage::load(exe); });
}

// Only the front of the list is looked at: when that person is dead the answer is none, even if
// others follow him.
std::optional<std::uint32_t> lawyer(const sim::world::World& w) {
  const auto list = compose::list_of(w, compose::gang_object(w), sim::world::link_names::LAWYER);
  if (list.empty() || w.is_dead(list.front())) return std::nullopt;
  return list.front();
}

// The same test as for the accountant, so both pages agree on who is out of action.
bool law_out(const sim::world::World& w, std::uint32_t person) { return acc_out(w, person); }

std::uint8_t gang_ink(const sim::world::World& w, std::uint32_t id, bool use640) {
  // 31 stands until a gang person's record supplies the low five bits of its flags. Anyone else,
  // or an id beyond the objects, keeps 31 and is then judged by the gang count below.
  std::uint32_t number = 31;
  if (id < w.objects.size() && gang_person(w.obj(id).cls))
    if (const auto* h = w.obj(id).data.part<person::HoodBase>()) number = h->flags & 31;
  static constexpr std::array<std::uint8_t, 4> INKS = {188, 8, 227, 209};
  // The first four gangs go through their chosen colour: gang 2 with colour 1 gets ink 8. A colour
  // of 4 or more gives 3.
  if (number < 4) {
    const std::uint8_t c = w.gang_colours[number];
    return c < 4 ? INKS[c] : 3;
  }
  // Numbers from 4 up need a world with at least five gang slots and a gang of that number;
  // without this test a bad number would reach the colour lookup.
  if (number >= w.gang_count() || w.gang_slots.size() < 5) return 3;
  return gang_ink_index(w, number, use640);
}

std::vector<Candidate> candidates(const sim::world::World& w) {
  const sim::law::election_week::RaceState race = sim::law::election_week::load(w);
  std::vector<Candidate> out;
  // An empty slot is kept with its number, so the numbers match the boxes on the page; cand_draw
  // skips it later.
  for (std::size_t k = 0; k < std::min<std::size_t>(race.count, 6); ++k)
    out.push_back({static_cast<std::uint8_t>(k + 1), race.slots[k], race.shares[k]});
  return out;
}

Label cand_name(const sim::world::World& w, std::uint32_t object, bool use640) {
  if (object >= w.objects.size()) return {};
  const auto c = static_cast<std::uint8_t>(w.obj(object).cls);
  // Ink 0 makes law_text fall back on the text record's own ink.
  if (c == 16) return {"Judge " + name_of(w, object), 0};
  if (c == 26) return {"Mayor " + name_of(w, object), 0};
  const auto p = shell::names::parts(w, object);
  const std::string nick = p ? std::string(p->nickname) : std::string();
  return {"'" + nick + "' " + name_of(w, object), gang_ink(w, object, use640)};
}

// Gives an empty list when the kind marks nothing or its target can't be placed.
std::vector<Xy> order_marks(const sim::world::World& w, std::uint32_t gang, std::uint8_t kind, std::int32_t x,
                            std::int32_t y, BitGrid area, std::optional<std::uint32_t> target) {
  // Of the staff's orders an audit and a bribe mark their target, the
  // employed police their area.
  namespace job = sim::orders::lawyer::job;
  // A kind without a row marks nothing, unless it is one of the three kinds settled by name before
  // the row is looked at.
  const sim::world::OrderKindRow* row = sim::world::order_kind_row(kind);
  const sim::world::Marks marks = kind == sim::orders::accountant::AUDIT || kind == job::BRIBE ? sim::world::Marks::Target
                                  : kind == job::EMPLOY_POLICE ? sim::world::Marks::Area
                                  : row                        ? row->marks
                                                               : sim::world::Marks::None;
  switch (marks) {
    case sim::world::Marks::Building:
      return building_tiles(w, x, y);
    case sim::world::Marks::TargetElseArea:
      // Without a target this leaves the switch and uses the area below; with one it is handled
      // exactly as Target.
      if (!target) break;
      [[fallthrough]];
    case sim::world::Marks::Target: {
      if (!target || *target >= w.objects.size()) return {};
      const auto* e = w.obj(*target).data.entity();
      if (!e) return {};
      const std::int32_t tx = e->pos.x, ty = e->pos.y;
      const auto at = orders::tile_at(w, tx, ty);
      orders::Ctx ctx;
      ctx.world = &w;
      // A target on a tile of kind 2 that the gang does not know gives no marks, so the map does
      // not show where it is.
      if (at && at->t->kind == 2 && !ctx.tile_known(tx, ty, gang)) return {};
      return building_tiles(w, tx, ty);
    }
    case sim::world::Marks::Area:
    case sim::world::Marks::None: break;
  }
  // Only an area order, or a target-or-area order without a target, goes on to the grid.
  if (marks != sim::world::Marks::Area && marks != sim::world::Marks::TargetElseArea) return {};
  // The grid's width tells its unit: one as wide as the city in blocks is widened to tiles, and
  // other widths are taken as tiles already. The test above 0 keeps an empty grid from matching a
  // city of width 0.
  if (area.w == w.game.city.width && w.game.city.width > 0) area = widen_blocks(w, area);
  // Growing must come after the widening, as it works on tiles.
  grow_buildings(w, area);
  return grid_tiles(area);
}

namespace {

// The order a crime entry holds; none for a vacant entry or one without.
const formats::save::report::ReportObject* crime_of(const sim::world::World& w, std::size_t entry) {
  // The one test of what counts as a crime. It also covers an entry number past the end, so
  // callers may pass a stale one and get null.
  const auto& entries = w.game.report.entries;
  if (entry >= entries.size() || static_cast<std::int32_t>(entries[entry].kind) < 0) return nullptr;
  return reports::order_in(entries[entry]);
}

}  // namespace

// The numbers returned are positions in the report, as crime_rows and crime_marks expect them, not
// positions within the category.
std::vector<std::uint32_t> crime_entries(const sim::world::World& w, std::uint8_t code) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < w.game.report.entries.size(); ++i)
    if (const auto* o = crime_of(w, i); o && o->order_type == code) out.push_back(static_cast<std::uint32_t>(i));
  return out;
}

std::array<std::uint32_t, 11> crime_counts(const sim::world::World& w) {
  std::array<std::uint32_t, 11> out{};
  for (std::size_t i = 0; i < w.game.report.entries.size(); ++i) {
    const auto* o = crime_of(w, i);
    if (!o) continue;
    // The place in CRIME_CATS is the category, not the type minus 17: since 22 is left out, type
    // 23 counts in category 5. Types not in the table are not counted.
    const auto* at = std::find(CRIME_CATS.begin(), CRIME_CATS.end(), o->order_type);
    if (at != CRIME_CATS.end()) ++out[static_cast<std::size_t>(at - CRIME_CATS.begin())];
  }
  return out;
}

std::array<std::string, 5> crime_rows(const sim::world::World& w, std::size_t entry, bool money) {
  std::array<std::string, 5> rows;
  const auto* o = crime_of(w, entry);
  if (!o) return rows;
  const std::array<std::string, 4> card = reports::job_card_rows(w, reports::entry_view(w, entry), *o, money);
  std::copy(card.begin(), card.end(), rows.begin());
  // The level byte picks the word: below 4 MINOR, 4 to 7 SERIOUS, 8 and up GRAVE.
  const std::uint32_t word = o->b_13 < 4 ? formats::exe_addr::MINOR : o->b_13 < 8 ? formats::exe_addr::SERIOUS : formats::exe_addr::GRAVE;
  rows[4] = std::string(formats::tables::ui_text::exe(word));
  return rows;
}

std::vector<Xy> crime_marks(const sim::world::World& w, std::uint32_t gang, std::size_t entry) {
  const auto* o = crime_of(w, entry);
  if (!o) return {};
  BitGrid area;
  // Only the order's first bitmap is used; an order without one passes an empty grid, which
  // matters only for kinds that mark an area.
  if (o->bitmaps.size() > 0) {
    const auto& g = o->bitmaps[0];
    area = {g.w, g.h, formats::save::objects::GridBytes(g.data)};
  }
  // The stored coordinates are read as signed 16-bit numbers before they are widened.
  return order_marks(w, gang, o->order_type, static_cast<std::int16_t>(o->rec_a.a), static_cast<std::int16_t>(o->rec_a.b),
                     area, reports::entry_view(w, entry));
}

std::vector<std::uint8_t> percent_glyphs(std::int32_t v) {
  // Negating in 64 bits keeps the lowest 32-bit value from overflowing. The sign is dropped: -5
  // shows as 5 percent.
  std::uint64_t m = v < 0 ? static_cast<std::uint64_t>(-std::int64_t{v}) : static_cast<std::uint64_t>(v);
  std::vector<std::uint8_t> d;
  // The loop runs at least once, so 0 still gives a digit: the glyphs are 0, 10. For 47 they are
  // 4, 7, 10, each digit going in at the front.
  do {
    d.insert(d.begin(), static_cast<std::uint8_t>(m % 10));
    m /= 10;
  } while (m != 0);
  d.push_back(10);
  return d;
}

void draw_percent(gfx::Frame& f, const org_art::OrgArt& art, const SprPair& glyphs, const XyPair& pos,
                  const XyPair& size, std::int32_t dx, std::int32_t dy, std::int32_t v) {
  org_rec::draw_glyphs(f, art, glyphs, pos, size, dx, dy, percent_glyphs(v));
}

std::int32_t law_text(gfx::Frame& f, gfx::Art& art, const gfx::Colours& colours, const TextPair& rec,
                      std::uint8_t ink, std::int32_t dx, std::int32_t dy, std::string_view s) {
  const org_rec::TextRec& r = f.scaled640 ? rec.r640 : rec.r800;
  // The ink is shared by later texts drawn with this art, so it is put back before returning.
  const std::optional<std::uint32_t> before = art.ink;
  art.ink = colours[ink != 0 ? ink : r.ink];
  std::int32_t end = 0;
  // The 640 record is scaled by 5/4: x is rounded up and y is moved up 3 and rounded down. An x of
  // 101 gives 508 >> 2 = 127, a y of 100 gives 488 >> 2 = 122.
  if (f.scaled640)
    end = f.text_run(art, gfx::wrap32((std::int64_t{r.x} * 5 + 3) >> 2), gfx::wrap32((std::int64_t{r.y} * 5 - 12) >> 2), s);
  else
    end = f.text_run(art, gfx::wrap32(std::int64_t{r.x} + dx), gfx::wrap32(std::int64_t{r.y} + dy), s);
  art.ink = before;
  return end;
}

void cand_draw(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const LawPage& p,
               const Candidate& c, const sim::world::World& w) {
  if (!c.object || *c.object >= w.objects.size() || w.is_dead(*c.object)) return;
  // Numbers count from 1, so 0 must be refused before 1 is taken off for the index.
  if (c.number < 1 || c.number > p.cands.size()) return;
  const CandBox& box = p.cands[c.number - 1];
  const auto [ox, oy] = o.origin;
  const auto at = box.face.at(f, ox, oy);
  // The portrait goes first, so that the decorations and figures drawn after it lie on top where
  // they overlap.
  organiser::portrait(o, f, w, *c.object, at[0], at[1]);
  for (const SprPair& d : box.deco) org_rec::draw_spr(f, oa, d, 0, ox, oy);
  draw_percent(f, oa, p.digits, box.share_pos, box.share_size, ox, oy, c.share);
  const Label label = cand_name(w, *c.object, o.scaled);
  law_text(f, art, oa.colours, box.name, label.ink, ox, oy, label.text);
}

std::array<bool, 3> law_clip_lists(const sim::world::World& w) {
  const orders::Raw lists = orders::build_lists(w, compose::player_slot(w));
  // A list number beyond those built counts as empty. The results keep the order 8, 26, 29, on
  // which law_states relies.
  const auto held = [&](std::size_t k) { return k < lists.size() && !lists[k].empty(); };
  return {held(8), held(26), held(29)};
}

std::array<std::uint8_t, 10> law_states(const sim::world::World& w, const LawAsks& asks) {
  const std::optional<std::uint32_t> law = lawyer(w);
  // Without a lawyer only tab 0 is usable. With one who is out of action the four job categories,
  // entries 6 to 9, stay usable as well. Both cases return before asks is called, sparing the
  // crime, legal and clipboard lists.
  if (!law) return {0, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  if (law_out(w, *law)) return {0, 2, 2, 2, 2, 2, 0, 0, 0, 0};
  const std::uint32_t slot = compose::player_slot(w);
  const std::array<bool, 3> held = asks.clip_lists();
  const auto counts = asks.crime_counts();
  const auto race = sim::law::election_week::load(w);
  // In week 5 or 6 the election tab is still open, but the last job category is usable only if the
  // gang already stands in the race.
  const bool running = race.week >= 1 && race.week <= 6, joining = race.week >= 1 && race.week <= 4;
  const std::optional<std::uint32_t> gang = compose::gang_object(w);
  // The gang must be present before the comparison: an empty slot equals an empty gang, which
  // would count as standing.
  const bool standing = gang && std::any_of(race.slots.begin(), race.slots.begin() + 4,
                                            [&](const std::optional<std::uint32_t>& c) { return c == gang; });
  const sim::world::World copy = w;
  std::array<std::uint8_t, 10> st{};
  // Entries 0, 6 and 7 are not set below and so stay 0, usable.
  st[1] = held[1] || held[2] ? 0 : 2;
  st[2] = std::all_of(counts.begin(), counts.end(), [](std::uint32_t c) { return c == 0; }) ? 2 : 0;
  st[3] = running ? 0 : 2;
  st[4] = asks.legal_empty() ? 2 : 0;
  st[5] = held[0] ? 0 : 2;
  st[8] = sim::gangs::gang_week_update::lawyer_can_go_straight(copy, slot, *law) < 1 ? 2 : 0;
  st[9] = joining || standing ? 0 : 2;
  return st;
}

// The order matters: the resets come first, then the case of no lawyer, then the choice of the
// orders view, and the job list last. With `keep` the tab states from the last fresh entry are not
// computed again.
void law_entry(Organiser& o, session::Session& s, bool keep, std::uint8_t side) {
  const sim::world::World& w = s.world;
  const std::optional<std::uint32_t> law = lawyer(w);
  const bool gone = !law;
  State& m = o.money;
  m.staff_tab.reset();
  m.orders_view = false;
  if (!keep) {
    // The three questions hold references to the local world; they are answered within this call
    // and not stored.
    m.law_states = law_states(w, {[&] { return crime_counts(w); },
                                  [&] { return legal_list(w, compose::player_slot(w)).empty(); },
                                  [&] { return law_clip_lists(w); }});
    drop_card(o.money, true);
    m.police_grids.clear();
    m.law_marks.clear();
    m.crime_kind = 0;
    m.crime_pos = 0;
    m.tab_panel = m.crimes_view = m.legal_view = m.law_pay = false;
    m.police_present.fill(0);
    m.law_side = 8;
    m.clip_pos = 0;
    m.payroll.reset();
  } else {
    m.law_pay = false;
    m.law_side = gone && o.faults.gu22 ? 8 : side;
  }
  // An open pay panel is closed only if it belongs to this lawyer.
  if (law && o.people.pay && o.people.pay->person == *law) o.people.pay.reset();
  // Without a lawyer the panel opens on tab 0, the one tab law_states leaves usable then. This
  // must follow the resets above, which clear both fields.
  m.tab_panel = gone;
  if (gone) m.staff_tab = 0;
  const bool ready = law && !law_out(w, *law);
  if (keep && ready && o.money.law_card_kind()) m.orders_view = true;
  // The view kept when the page was left gives the mode: orders only while
  // the lawyer can take them.
  if (const std::optional<reports::RepUi>& kept = o.reports.law_memo) m.orders_view = kept->mode == 1 && ready;
  // Must follow the memo, which can turn the orders view on or off. An open job card takes the
  // place of the list, so no list is built under it.
  if (law && m.orders_view && !o.money.law_card_kind()) law_view(o.money, o.orders, s.world, false, 0, o.money.law_job_pos);
}

std::array<std::uint8_t, 11> load_police_kinds(State& st, const sim::world::World& w) {
  const std::optional<std::uint32_t> gang = compose::gang_object(w);
  // Without a gang the id passed is one past the last object, which matches no object in the
  // world.
  const PoliceKinds r = police_kinds(w, gang.value_or(static_cast<std::uint32_t>(w.objects.size())));
  // The stored areas are replaced as a whole, and the presence bytes with them, so the two stay
  // from the same reading.
  st.police_grids.assign(r.areas.begin(), r.areas.end());
  st.police_present = r.present;
  return r.present;
}

}  // namespace game::organiser::money
