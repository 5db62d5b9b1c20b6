/*
 * Draws the order card, either for a new order being set up or for a plan already given, and loads
 * the layout records it is drawn from. jobcard_draw fetches the art and records, jobcard settles
 * the lieutenant and the form, and viewed_card or new_card paints it and pushes the buttons that
 * ord_click handles. Drawing also writes to OrdUi: the viewed index and the number of men are cut
 * to what can be shown, and later clicks and orders use those values. card_open prepares the job
 * card that new_card reads; without one, the card is built from u.kind and u.target.
 */
#include "game/organiser/base/orders/job_card.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "base/kept.hpp"
#include "base/text.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/gfx/art.hpp"
#include "game/org_art/exe.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/draw.hpp"
#include "game/org_rec/tips.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/input.hpp"
#include "game/organiser/base/maps/panels.hpp"
#include "game/organiser/money/record_reader.hpp"
#include "game/organiser/base/orders/card_selection.hpp"
#include "game/organiser/base/orders/clipboard_records.hpp"
#include "game/organiser/base/orders/clipboard_window.hpp"
#include "game/organiser/orders/panel.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/organiser/base/reports/entries.hpp"
#include "game/session/session.hpp"
#include "game/shell/edition.hpp"
#include "game/shell/names.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::orders {

namespace oi = sim::orders::order_issue;
using sim::world::World;

namespace {

Btn ord(OrdBtn b, std::int64_t v = 0) { return Btn::sub(Btn::Kind::Ord, b, v); }
void push(Organiser& o, const gfx::Rect& r, const Btn& b) { o.buttons.push_back({r.x, r.y, r.w, r.h, b}); }

// Crime types whose men the crime table limits.
constexpr std::uint64_t TABLE_LIMITED = 0xFD0DFBED3E7;

// Frames of sheet `sheet` of the art; none when the art has no such sheet.
std::optional<std::size_t> frames(const org_art::OrgArt& oa, std::uint8_t sheet) {
  // Sheet numbers come from loaded records, so they are checked against the art before use.
  if (sheet >= oa.sheets.size()) return std::nullopt;
  return oa.sheets[sheet].size();
}

std::string exe_text(std::uint32_t va) { return std::string(formats::tables::ui_text::exe(va)); }

// Draws the option buttons of a crime type; pushes them when `live`.
void option_buttons(Organiser& o, gfx::Frame& f, const org_art::OrgArt& oa, const JobRecs& r, std::uint8_t crime,
                    std::uint16_t bits, bool live) {
  const auto [ox, oy] = o.origin;
  // Gives the button state: 1 for an option that is set, 0 for one that is not. State 2 is used in
  // this code where no click area is pushed.
  const auto on = [&](std::uint16_t flag) -> std::uint8_t { return (bits & flag) != 0 ? 1 : 0; };
  const gfx::Rect pri = org_rec::draw_btn(f, oa, r.opt_priority, on(0x2), ox, oy);
  if (live) push(o, pri, ord(OrdBtn::Option, 0));
  // One place on the card serves either the public or the repeat option, depending on the crime.
  // Any other result draws the public button in state 2 and pushes nothing. The numbers given to
  // ord are the option indices that ord_click toggles, not the flag bits.
  switch (option_rec(crime)) {
    case 1: {
      const gfx::Rect pub = org_rec::draw_btn(f, oa, r.opt_public, on(0x200), ox, oy);
      if (live) push(o, pub, ord(OrdBtn::Option, 3));
      break;
    }
    case 0: {
      const gfx::Rect rep = org_rec::draw_btn(f, oa, r.opt_repeat, on(0x4), ox, oy);
      if (live) push(o, rep, ord(OrdBtn::Option, 1));
      break;
    }
    default: org_rec::draw_btn(f, oa, r.opt_public, 2, ox, oy); break;
  }
  const gfx::Rect wait = org_rec::draw_btn(f, oa, r.opt_wait, on(0x100), ox, oy);
  if (live) push(o, wait, ord(OrdBtn::Option, 2));
}

// Row i in box i, in the box's own colour; the drawn row's start.
std::array<std::int32_t, 2> draw_row(gfx::Frame& f, const gfx::Art& art, const org_art::OrgArt& oa,
                                     const JobRecs::Text& box, std::int32_t ox, std::int32_t oy,
                                     std::string_view text) {
  const auto at = box.at(f, ox, oy);
  f.text_run(art, at[0], at[1], text, oa.colours[box.r800.ink]);
  return at;
}

bool viewed_card(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const JobRecs& r,
                 session::Session& s, std::uint32_t lt, bool clicks) {
  OrdUi& u = o.orders.ord;
  const World& w = s.world;
  const std::vector<oi::PlanLine> lines = oi::plan_lines(w, lt);
  // When the last order has gone there is nothing to show, so the card closes itself and the
  // caller is told that nothing was drawn.
  if (lines.empty()) {
    o.orders.card_open = false;
    u.viewed.reset();
    return false;
  }
  // Orders can disappear between frames, so a position past the end shows the last one: view_at 5
  // with 3 orders gives index 2. The result is stored in u.viewed, which also marks the card as
  // showing a given order.
  const std::size_t index = std::min(lines.size() - 1, u.view_at);
  u.viewed = index;
  const oi::PlanLine& line = lines[index];
  const auto [ox, oy] = o.origin;
  const gfx::Rect back = org_rec::draw_spr(f, oa, r.back, 0, ox, oy);
  if (clicks) push(o, back, ord(OrdBtn::Card));
  // Edit is pushed even when the other clicks are off; only the background and the options depend
  // on `clicks`.
  push(o, org_rec::draw_btn(f, oa, r.edit, 0, ox, oy), ord(OrdBtn::Edit));
  option_buttons(o, f, oa, r, line.kind, u.view_options, clicks);
  // The sprite for n men is the one at offset n - 1, so the count must be at least 1 before the
  // subtraction below.
  const std::int32_t men = line.men < 2 ? 1 : fit_men(oa, r.men_digits.r800, line.men);
  org_rec::draw_spr(f, oa, r.men_digits, static_cast<std::uint8_t>(men - 1), ox, oy);
  // The arrows are clickable only where a neighbour exists. View carries a step of 1 or -1, which
  // ord_click adds to view_at.
  const bool later = index + 1 < lines.size();
  const gfx::Rect next = org_rec::draw_btn(f, oa, r.next, later ? 0 : 2, ox, oy);
  if (later) push(o, next, ord(OrdBtn::View, 1));
  const gfx::Rect prev = org_rec::draw_btn(f, oa, r.prev, index == 0 ? 2 : 0, ox, oy);
  if (index > 0) push(o, prev, ord(OrdBtn::View, -1));
  const std::array<std::string, 4> texts = viewed_order_rows(s, u.prefer ? u.prefer : std::optional(lt), line);
  for (std::size_t i = 0; i < texts.size(); ++i) draw_row(f, art, oa, r.boxes[i], ox, oy, texts[i]);
  if (r.top) org_rec::draw_spr(f, oa, *r.top, 0, ox, oy);
  return true;
}

}  // namespace

// Builds the four text rows of a new order: person, order type, target and price. A job card's own
// rows are laid over the last three, so they win over the defaults, price included.
std::array<std::string, 4> new_card_rows(const State& st, const session::Session& s, std::uint32_t lt) {
  const OrdUi& u = st.ord;
  // A job card counts only while card_in_use is set; otherwise the crime comes from the kind
  // chosen on the plain form.
  const CardSel* sel = u.job_card && u.card_in_use ? &*u.job_card : nullptr;
  const std::uint8_t crime = sel ? u.card_crime : ORDER_KINDS[std::min(u.kind, ORDER_KINDS.size() - 1)].crime;
  std::array<std::string, 4> texts =
      rows(s, u.prefer ? u.prefer : std::optional(lt), crime, sel ? std::nullopt : u.target);
  // The price row needs u.priced and one of two crimes, 6 or 17; for the rest it stays blank.
  texts[3] = !u.priced                ? std::string()
             : crime == 6             ? base::cat("Cost $", u.money)
             : crime == 17            ? base::cat("With $", u.money)
                                      : std::string();
  if (sel)
    for (std::size_t i = 0; i < sel->rows.size(); ++i)
      if (sel->rows[i]) texts[i + 1] = *sel->rows[i];
  return texts;
}

namespace {

// Draws a card that can still be changed. Readiness comes from the job card when one is in use; on
// the plain form an order is ready once it has a target or if its kind takes none.
bool new_card(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const JobRecs& r,
              session::Session& s, std::uint32_t lt, bool clicks) {
  OrdUi& u = o.orders.ord;
  const World& w = s.world;
  const CardSel* sel = u.job_card && u.card_in_use ? &*u.job_card : nullptr;
  std::uint8_t crime = 0;
  bool target_row = true, ready = false;
  std::optional<oi::Target> target;
  if (sel) {
    crime = u.card_crime;
    ready = sel->ready;
  } else {
    crime = ORDER_KINDS[std::min(u.kind, ORDER_KINDS.size() - 1)].crime;
    target_row = oi::target_class(crime) != 0;
    target = u.target;
    ready = target.has_value() || !target_row;
  }
  const auto [ox, oy] = o.origin;
  const gfx::Rect back = org_rec::draw_spr(f, oa, r.back, 0, ox, oy);
  if (clicks) push(o, back, ord(OrdBtn::Card));
  push(o, org_rec::draw_btn(f, oa, r.close, 0, ox, oy), ord(OrdBtn::Open, 0));
  option_buttons(o, f, oa, r, crime, u.options, true);
  const gfx::Rect give = org_rec::draw_btn(f, oa, r.give, ready ? 0 : 2, ox, oy);
  // An order that is not ready gets no Give area at all, so ord_click is not reached from here.
  if (ready) push(o, give, ord(OrdBtn::Give));

  const std::uint8_t most = manpower_max(w, lt, crime);
  std::int32_t men = u.men == 0 ? 1 : std::min<std::int32_t>(u.men, most);
  men = fit_men(oa, r.men_digits.r800, men);
  // The count is written back after both limits, so the order sent later matches the digits on the
  // card. With u.men 7 and a limit of 4, it becomes 4 provided the sheet has that digit.
  u.men = static_cast<std::uint8_t>(men);
  const gfx::Rect digits = org_rec::draw_spr(f, oa, r.men_digits, static_cast<std::uint8_t>(men - 1), ox, oy);
  manpower_tip(f, oa, r, digits, ox, oy);
  const org_rec::SprRec& d = r.men_digits.r800;
  const std::optional<std::size_t> n = frames(oa, d.file);
  // One more man needs both room under the limit and a digit sprite to show him. The sprite for
  // men + 1 is at offset men, hence no subtraction here. When no man can be added the click
  // carries 0 and changes nothing.
  const bool can_add = men < most && n && static_cast<std::size_t>((d.sprite + men) & 0xFF) < *n;
  push(o, digits, ord(OrdBtn::Men, can_add ? 1 : 0));

  std::array<std::string, 4> texts = new_card_rows(o.orders, s, lt);
  // Wrapped text takes over the three rows below the name. It is measured against the second box,
  // lines past the third are dropped, and unused rows are cleared so that no earlier text shows
  // through.
  if (sel && sel->wrapped) {
    const JobRecs::Text& box = r.boxes[1];
    const std::vector<std::string> lines = wrap_text(art, *sel->wrapped, f.scaled640 ? box.r640.w : box.r800.w);
    for (std::size_t i = 0; i < 3; ++i) texts[i + 1] = i < lines.size() ? lines[i] : std::string();
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // An empty target row shows a prompt instead, and the whole box becomes a Pick area. Its size
    // comes from the record of the layout in use, its position from the row just drawn.
    if (i == 2 && target_row && texts[2].empty()) {
      const auto at = draw_row(f, art, oa, r.boxes[2], ox, oy, oi::pick_prompt(w.tables.exe_texts, crime).value_or(""));
      const org_rec::TextRec& b = f.scaled640 ? r.boxes[2].r640 : r.boxes[2].r800;
      if (clicks) push(o, {at[0], at[1], b.w, b.h}, ord(OrdBtn::Pick));
      continue;
    }
    draw_row(f, art, oa, r.boxes[i], ox, oy, texts[i]);
  }
  if (r.top) org_rec::draw_spr(f, oa, *r.top, 0, ox, oy);
  return true;
}

// Never destroyed: a detached warm-up may still load them at exit.
constinit base::Kept<org_art::exe::Held<std::optional<JobRecs>>> PAGE_TABLE;
constinit base::Kept<org_art::exe::Held<std::optional<JobRecs>>> SPREAD_TABLE;

}  // namespace

// Reads the card's records at fixed offsets from a table in the executable. Sprite records lie 6
// bytes apart, buttons 14 and text boxes 20, so box 2 is at t + 206. The reads are checked
// together at the end through r.ok, and a failure gives no records rather than a half-filled set.
std::optional<JobRecs> JobRecs::load(org_rec::Bytes exe, bool spread,
                                     std::vector<org_rec::walk::Lister::Entry>* seen) {
  const std::uint32_t t = JOB_CARD_BASE + (spread ? SPREAD_OFFSET : 0);
  money::Reader r{exe, seen};
  JobRecs c;
  // The spread form takes its background from the second sprite record and has no top piece; the
  // page form uses the first as background and the second as the top, drawn over everything else.
  if (spread) {
    r.spr(c.back, t + 6);
  } else {
    r.spr(c.back, t);
    Spr top;
    r.spr(top, t + 6);
    c.top = top;
  }
  r.btn(c.close, t + 12);
  r.btn(c.opt_priority, t + 26);
  r.btn(c.opt_repeat, t + 40);
  r.btn(c.opt_wait, t + 54);
  r.btn(c.opt_public, t + 68);
  r.btn(c.give, t + 82);
  r.spr(c.men_digits, t + 96);
  // The digits' address is read twice: as a sprite for drawing, and as a button for the tip and
  // help that manpower_tip needs.
  r.btn(c.men_tip, t + 96);
  r.btn(c.prev, t + 110);
  r.btn(c.next, t + 124);
  r.btn(c.edit, t + 152);
  for (std::size_t i = 0; i < c.boxes.size(); ++i) r.text(c.boxes[i], t + 166 + 20 * static_cast<std::uint32_t>(i));
  if (!r.ok) return std::nullopt;
  return c;
}

const JobRecs* card_recs() {
  return org_art::exe::held(PAGE_TABLE.value, [](org_rec::Bytes exe) { return JobRecs::load(exe, false); });
}
const JobRecs* spread_recs() {
  return org_art::exe::held(SPREAD_TABLE.value, [](org_rec::Bytes exe) { return JobRecs::load(exe, true); });
}

// The limit is the smaller of the men available, which is the squad plus one, and what the order
// allows, and it is never below 1. With a squad of 4 and the default of 9 the result is 5; a table
// limit of 3 makes it 3.
std::uint8_t manpower_max(const World& w, std::uint32_t lt, std::uint8_t crime) {
  const std::size_t have = lt < w.objects.size() ? 1 + compose::squad_count(w, lt) : 1;
  std::int64_t limit = 9;
  // The size test keeps the shift defined for crime values of 64 and above. Crimes whose bit is
  // clear, such as 3, keep the default of 9.
  if (crime < 64 && ((TABLE_LIMITED >> crime) & 1) != 0) {
    const std::size_t row = TYPE_OF_CLASS[class_of(crime)];
    if (row < w.tables.crime_types.size()) limit = w.tables.crime_types[row].manpower_max;
  }
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>(std::min<std::int64_t>(limit, static_cast<std::int64_t>(have)), 1, 255));
}

// Lowers the count until its digit sprite exists. With a first sprite of 10 and a sheet of 16
// frames, 9 men would need frame 18, so the count falls to 6, which uses frame 15.
std::int32_t fit_men(const org_art::OrgArt& oa, const org_rec::SprRec& digits, std::int32_t men) {
  const std::optional<std::size_t> n = frames(oa, digits.file);
  // A missing sheet must be dealt with before the loop, which reads *n without a check.
  if (men >= 2 && !n) return 1;
  while (men >= 2 && *n <= static_cast<std::size_t>((digits.sprite + men - 1) & 0xFF)) --men;
  return std::max(men, 1);
}

void manpower_tip(const gfx::Frame& f, const org_art::OrgArt& oa, const JobRecs& r, const gfx::Rect& drawn,
                  std::int32_t ox, std::int32_t oy) {
  const org_rec::BtnRec& b = f.scaled640 ? r.men_tip.r640 : r.men_tip.r800;
  std::int32_t w = 0, h = 0;
  if (b.file < oa.sheets.size() && b.sprites[0] < oa.sheets[b.file].size()) {
    w = oa.sheets[b.file][b.sprites[0]].width;
    h = oa.sheets[b.file][b.sprites[0]].height;
  }
  // Places the tip at the middle of the button's sprite and 5 pixels below it: a button at 100, 50
  // with a 40 by 20 sprite gives 120, 75. Without a sprite the size counts as 0.
  std::int64_t x = std::int64_t{b.x} + (w >> 1), y = std::int64_t{b.y} + h + 5;
  // Only the 800 layout moves with the organiser's origin; the 640 coordinates are used as they
  // are.
  if (!f.scaled640) {
    x += ox;
    y += oy;
  }
  org_rec::tip_push(f, {drawn.x, drawn.y, drawn.w, drawn.h, gfx::wrap32(x), gfx::wrap32(y), b.tip, b.help});
}

// Fills the rows shared by new and given orders. The fourth is left empty for the caller, and a
// person outside the object list leaves the first one blank.
std::array<std::string, 4> rows(const session::Session& s, std::optional<std::uint32_t> person, std::uint8_t crime,
                                const std::optional<oi::Target>& target) {
  const World& w = s.world;
  std::array<std::string, 4> out;
  if (person && *person < w.objects.size())
    if (const auto p = shell::names::parts(w, *person)) out[0] = base::cat("\"", p->nickname, "\" ", p->last);
  out[1] = reports::class_name(class_of(crime));
  if (target) out[2] = target_text(s, target);
  return out;
}

std::array<std::string, 4> viewed_order_rows(const session::Session& s, std::optional<std::uint32_t> person,
                                             const oi::PlanLine& line) {
  const std::uint8_t t = line.kind;
  const std::int32_t amount = line.money;
  std::array<std::string, 4> out = rows(s, person, t, plan_target(s.world, line));
  // An order over an area has no single target, so its size stands in for the target's name.
  if (out[2].empty() && line.area != 0) out[2] = base::cat(line.area, " cells");
  switch (t) {
    case 5: {
      static constexpr std::array<std::uint32_t, 5> LEVEL = {formats::exe_addr::QUIETLY, formats::exe_addr::GENTLY, formats::exe_addr::FIRMLY, formats::exe_addr::HARD, formats::exe_addr::BRUTALLY};
      // The cast turns a negative amount into a very large number, so one size test rejects both
      // ends and leaves the row blank.
      const auto level = static_cast<std::uint32_t>(amount);
      if (level < LEVEL.size()) out[3] = exe_text(LEVEL[level]);
      break;
    }
    case 8:
      if (amount != 0) out[3] = base::cat("$", amount);
      break;
    case 15: {
      // A known hire kind replaces the order type in the second row and leaves the fourth blank.
      // An unknown kind, or a text that comes back empty, falls back to the general wording.
      const std::uint32_t va = line.hire_kind == 26 ? formats::exe_addr::RECRUIT_A_LAWYER : line.hire_kind == 29 ? formats::exe_addr::RECRUIT_A_LIEUTENANT : line.hire_kind == 27 ? formats::exe_addr::RECRUIT_AN_ACCOUNTANT : 0;
      const std::string kind = va ? exe_text(va) : std::string();
      if (!kind.empty()) {
        out[1] = kind;
        out[3].clear();
      } else {
        out[1] = "Recruit";
        out[3] = exe_text(formats::exe_addr::ANY_HOOD);
      }
      break;
    }
    default:
      if (amount > 0) out[3] = base::cat(t == 17 ? "With" : "Cost", " $", amount);
      break;
  }
  return out;
}

// Fills each line with as many words as fit. A word is never split, so one wider than the box
// stands alone on an overlong line. Empty text gives no lines.
std::vector<std::string> wrap_text(const gfx::Art& art, std::string_view text, std::int32_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (true) {
    const std::size_t space = text.find(' ', at);
    const std::string_view word = text.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
    if (line.empty()) {
      line = word;
    } else {
      std::string candidate = base::cat(line, " ", word);
      if (gfx::Frame::text_width(art, candidate) > width) {
        lines.push_back(std::move(line));
        line = word;
      } else {
        line = std::move(candidate);
      }
    }
    if (space == std::string_view::npos) break;
    at = space + 1;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// Works out what a given order is aimed at. A person comes first; an area or a negative x means no
// single target; otherwise the tile is looked up in the city to find the building's kind.
std::optional<oi::Target> plan_target(const World& w, const oi::PlanLine& line) {
  if (line.target) return oi::Target{oi::Person{*line.target}};
  if (line.area != 0 || line.x < 0) return std::nullopt;
  const auto& c = w.game.city;
  if (c.width == 0) return std::nullopt;
  // The zero width test above must stay ahead of this division.
  const std::size_t rows = c.blocks.size() / c.width;
  const bool small = c.width <= 40 && rows <= 32;
  if (small ? line.x > 255 || line.y > 255 : false) return std::nullopt;
  // A tile beyond the city's width would fall into the next block row.
  if (line.y < 0 || static_cast<std::uint32_t>(sim::world::block_of(line.x)) >= c.width) return std::nullopt;
  // Blocks are stored row by row, so block row 2 and column 3 in a city 40 wide is index 83. The
  // negative y was rejected above, before this cast could turn it into a huge index.
  const std::size_t block = static_cast<std::size_t>(sim::world::block_of(line.y)) * c.width + static_cast<std::size_t>(sim::world::block_of(line.x));
  const auto* b = c.blocks.get(block);
  if (!b) return std::nullopt;
  const auto& tile = b->tiles[static_cast<std::size_t>(sim::world::tile_in_block(line.x, line.y))];
  return oi::Target{oi::Building{static_cast<std::uint16_t>(line.x), static_cast<std::uint16_t>(line.y), tile.kind}};
}

// Prepares the job card for a crime, empty or filled from an existing plan line. card_in_use and
// card_crime are set even if no selection can be made; new_card then falls back to the plain form.
void card_open(Organiser& o, session::Session& s, std::uint8_t crime, const std::optional<oi::PlanLine>& from) {
  OrdUi& u = o.orders.ord;
  const World& w = s.world;
  u.card_in_use = true;
  u.card_crime = crime;
  const std::uint8_t c = class_of(crime);
  u.card_class = c;
  const std::shared_ptr<const TargetLists> lists = targets_for(o.orders, s);
  const std::optional<std::uint32_t> lt = people::card_lt(o.people, s.world);
  // If something else is already taking typed text, the new card's panel gives up the focus, so
  // keystrokes keep going where the player was typing.
  const bool other_focus = editor_focus(o) || (o.orders.clip.is_open && o.orders.clip.typing);
  u.job_card.reset();
  if (lists) u.job_card = CardSel::open(w, *lists, c, lt, from);
  if (u.job_card && u.job_card->biz) {
    u.job_card->biz->memory = o.card_memo;
    if (other_focus) u.job_card->biz->panel.focus = false;
  }
  // With this edition setting on, an order of crime 7 leaves out the blocks that
  // collect_taken_blocks reports for the gang and lieutenant.
  if (crime == 7 && shell::edition::COLLECT_TAKEN.load()) {
    const std::vector<CellXy> taken = collect_taken_blocks(w, compose::gang_object(w).value_or(0), lt);
    if (u.job_card) u.job_card->exclude_taken(w, taken);
  }
  if (!u.job_card) return;
  if (c == 1 || c == 4 || c == 5 || c == 9) o.overlay_bits |= 0x800;
  if (u.job_card->mode != 0) o.overlay_bits &= ~0x8u;
  // The selection itself is complete by now; only the clipboard needs the records and the art, so
  // their absence ends the work here without undoing the card.
  if (!orders::recs() || !o.installed.org_art(o)) return;
  clip_open_card(o, s);
  ClipUi& clip = o.orders.clip;
  // Only classes 10 and 4 go on to move the map, and only if the clipboard did open or is about
  // to.
  if (!(clip.is_open || clip.pending) || (c != 10 && c != 4)) return;
  std::vector<oi::Target> targets;
  for (const Item& row : clip.list()) targets.push_back(row.target);
  if (const std::optional<Xy> at = clip_scan(o.orders, s, targets, std::nullopt)) maps::centre_tile(o, w, *at);
}

bool jobcard(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const JobRecs& r,
             session::Session& s, bool spread) {
  const std::optional<std::uint32_t> lt = people::card_lt(o.people, s.world);
  if (!lt) return false;
  // Fixes the lieutenant on first drawing if none was chosen, without replacing an existing
  // choice.
  if (!o.people.card_lt) o.people.card_lt = lt;
  // The background, target prompt and a viewed order's options react only in the fan and not in
  // the spread form.
  const bool clicks = o.fan && !spread;
  if (o.orders.ord.viewed) return viewed_card(o, f, art, oa, r, s, *lt, clicks);
  return new_card(o, f, art, oa, r, s, *lt, clicks);
}

// Returns false with nothing drawn when the art or the records for this form are not there.
bool jobcard_draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, bool spread) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const JobRecs* r = spread ? spread_recs() : card_recs();
  if (!oa || !r) return false;
  return jobcard(o, f, art, *oa, *r, s, spread);
}

bool is_new(const State& st) { return st.card_open && !st.ord.viewed; }

// Each staff page judges its own card, which is in setup while its mode is 0; every other page
// goes by the order card, so an order being viewed does not count.
bool card_in_setup(const State& st, const money::State& staff, Page p) {
  if (p == Page::Lawyer) return staff.law_card && staff.law_card->mode == 0;
  if (p == Page::Accountant) return staff.audit_card && staff.audit_card->mode == 0;
  return is_new(st);
}

}  // namespace game::organiser::orders
