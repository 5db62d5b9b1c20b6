/*
 * Draws the lawyer's job card and carries out what is done on it. law_card_open makes a fresh card
 * in the shared money state and, for kinds 25 and 26, primes the clipboard; law_card then draws it
 * and pushes its buttons, whose presses come back through law_card_btn. Giving the order runs
 * law_confirm, which queues the job, may stop for a yes or no, and then has the jobs checked. Mode
 * 0 is a card being filled in and mode 1 shows a job already queued. For kind 26, law_plan_click
 * edits the card's area from the plan.
 */
#include "game/organiser/money/law_card.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <vector>

#include "base/text.hpp"
#include "game/commands/command.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/exe.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/draw.hpp"
#include "game/organiser/money/audit.hpp"
#include "game/organiser/money/lawyer_records.hpp"
#include "game/organiser/money/record_reader.hpp"
#include "game/organiser/base/reports/entries.hpp"
#include "game/shell/names.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/maps/panels.hpp"
#include "game/organiser/money/footprints.hpp"
#include "game/organiser/money/law_jobs.hpp"
#include "game/organiser/base/orders/commands.hpp"
#include "game/organiser/base/orders/state.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/plans/staff_jobs.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::money {

namespace {

using accountant::AccBtn;

Btn acc(AccBtn b, std::int64_t v = 0) { return Btn::sub(Btn::Kind::Acc, b, v); }
void push(Organiser& o, const gfx::Rect& r, const Btn& b) { o.buttons.push_back({r.x, r.y, r.w, r.h, b}); }

// Offsets of the button records from the start of the card's table, in the order of the CardRecs
// button indexes; a new order here would mix up the buttons.
constexpr std::array<std::uint32_t, 8> BTN_AT = {12, 26, 54, 68, 82, 110, 124, 152};

}  // namespace

std::optional<CardRecs> CardRecs::load(Bytes exe, bool second, std::vector<org_rec::walk::Lister::Entry>* seen) {
  // The two cards' tables lie 260 apart. The first has its back at 0 and a top sprite at 6, while
  // the second has its back at 6 and no top, so c.top stays empty there.
  const std::uint32_t t = CARD_BASE + (second ? 260 : 0);
  Reader r{exe, seen};
  CardRecs c;
  r.spr(c.back, second ? t + 6 : t);
  if (!second) {
    SprPair top;
    r.spr(top, t + 6);
    c.top = top;
  }
  for (std::size_t i = 0; i < BTN_AT.size(); ++i) r.btn(c.btns[i], t + BTN_AT[i]);
  r.spr(c.men, t + 96);
  // Text records are 20 apart, so the fourth row is read at t + 226.
  for (std::size_t i = 0; i < c.rows.size(); ++i) r.text(c.rows[i], t + 166 + 20 * static_cast<std::uint32_t>(i));
  // The reader's flag is tested after the last read, so a failed load gives no card instead of a
  // half-filled one.
  if (!r.ok) return std::nullopt;
  return c;
}

// Draws the back and buttons for the card's mode. Button state 1 shows an option that is on, and
// state 2 one that can't be used; a button in state 2 is drawn but gets no entry in o.buttons, so
// it can't be pressed.
void card_body(Organiser& o, gfx::Frame& f, const org_art::OrgArt& oa, const CardRecs& r, const CardFace& c) {
  const auto [ox, oy] = o.origin;
  const gfx::Rect back = org_rec::draw_spr(f, oa, r.back, 0, ox, oy);
  // With blockers on, the back, and in mode 1 the option buttons, push a plain Card button, for
  // which law_card_btn does nothing.
  if (c.blockers) push(o, back, acc(AccBtn::Card));
  const auto btn = [&](std::size_t i, std::uint8_t state) { return org_rec::draw_btn(f, oa, r.btns[i], state, ox, oy); };
  const std::uint8_t opt2 = c.options & 0x002 ? 1 : 0, opt100 = c.options & 0x100 ? 1 : 0;
  if (c.mode == 1) {
    push(o, btn(CardRecs::Edit, 0), acc(AccBtn::CardEdit));
    const gfx::Rect a = btn(CardRecs::Option2, opt2);
    if (c.blockers) push(o, a, acc(AccBtn::Card));
    btn(CardRecs::Inert, 2);
    const gfx::Rect b = btn(CardRecs::Option100, opt100);
    if (c.blockers) push(o, b, acc(AccBtn::Card));
    // Position counts from 0. At position 2 of 3 queued jobs, 2 + 1 < 3 fails, so Next is greyed
    // and only Prev is pushed, with value -1. Adding before comparing also copes with an empty
    // queue.
    const bool later = std::size_t{c.position} + 1 < c.queued, earlier = c.position > 0;
    const gfx::Rect next = btn(CardRecs::Next, later ? 0 : 2);
    if (later) push(o, next, acc(AccBtn::CardView, 1));
    const gfx::Rect prev = btn(CardRecs::Prev, earlier ? 0 : 2);
    if (earlier) push(o, prev, acc(AccBtn::CardView, -1));
  } else {
    push(o, btn(CardRecs::Close, 0), acc(AccBtn::CardCancel));
    push(o, btn(CardRecs::Option2, opt2), acc(AccBtn::CardOption, 0x002));
    btn(CardRecs::Inert, 2);
    push(o, btn(CardRecs::Option100, opt100), acc(AccBtn::CardOption, 0x100));
    const gfx::Rect give = btn(CardRecs::Give, c.ready ? 0 : 2);
    if (c.ready) push(o, give, acc(AccBtn::CardConfirm));
  }
  const gfx::Rect men = org_rec::draw_spr(f, oa, r.men, 0, ox, oy);
  if (c.mode == 0 || c.blockers) push(o, men, acc(AccBtn::Card));
}

// Makes the third row, which holds the bribe's target, a button for picking the person again.
void card_pick(Organiser& o, const gfx::Frame& f, const CardRecs& r) {
  const auto [ox, oy] = o.origin;
  const auto [px, py] = r.rows[2].at(f, ox, oy);
  const org_rec::TextRec& t = f.scaled640 ? r.rows[2].r640 : r.rows[2].r800;
  // The sizes of the 640 record are scaled by 5/4 and rounded up: 10 becomes 53 >> 2 = 13. The
  // product is taken in 64 bits so it can't overflow.
  const auto size = [&](std::int32_t v) { return f.scaled640 ? gfx::wrap32((std::int64_t{v} * 5 + 3) >> 2) : v; };
  push(o, {px, py, size(t.w), size(t.h)}, acc(AccBtn::CardPick));
}

// Must come after the rows, since the top sprite is drawn over what is there. A pending question
// takes the place of the message, which otherwise stands 40 below the fourth row's point.
void card_end(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const CardRecs& r, bool again,
              std::string_view message) {
  const auto [ox, oy] = o.origin;
  if (r.top) org_rec::draw_spr(f, oa, *r.top, 0, ox, oy);
  if (again) {
    again_box(o, f, art);
  } else if (!message.empty()) {
    const auto [x, y] = r.rows[3].at(f, ox, oy);
    f.text_run(art, x, gfx::wrap32(std::int64_t{y} + 40), message);
  }
}

// Each card has its own holder, made on first use and never deleted, so the two record sets stay
// apart. The result may be null, which law_card_draw tests.
const CardRecs* card_recs(bool second) {
  static const auto* first = new org_art::exe::Held<std::optional<CardRecs>>;
  static const auto* other = new org_art::exe::Held<std::optional<CardRecs>>;
  return org_art::exe::held(second ? *other : *first, [second](Bytes exe) { return CardRecs::load(exe, second); });
}

// The rows are lawyer, job, target or area, and money. A row with nothing to say stays an empty
// string, so the array always lines up with the four text records.
std::array<std::string, 4> law_card_rows(const sim::world::World& w, const LawCard& c) {
  std::array<std::string, 4> rows;
  if (const auto p = shell::names::parts(w, c.lawyer))
    rows[0] = base::cat("\"", p->nickname, "\" ", p->last);
  rows[1] = reports::class_name(c.kind);
  if (c.kind == 25) {
    if (!c.target)
      rows[2] = org_art::exe_text_at(formats::exe_addr::PICK_PERSON, 128).value_or("");
    else
      rows[2] = shell::names::person(w, *c.target).value_or("");
  } else if (c.kind == 26 && c.mode == 0) {
    rows[2] = org_art::exe_text_at(grid_tiles(c.area).empty() ? formats::exe_addr::PICK_AREA : formats::exe_addr::AREA_CHOSEN, 128).value_or("");
  }
  // A bribe of 0 shows no money line, while kind 28 shows its cost even at 0; a cost of 500 reads
  // "Cost $500".
  if (c.kind == 25 && c.money != 0) rows[3] = base::cat("With $", c.money);
  if (c.kind == 28) rows[3] = base::cat("Cost $", c.money);
  return rows;
}

void law_card_draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, bool second) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const CardRecs* r = card_recs(second);
  if (oa && r) law_card(o, f, art, *oa, *r, s, second);
}

void law_card(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const CardRecs& r,
              session::Session& s, bool second) {
  const State& m = o.money;
  if (!m.law_card) return;
  const LawCard& c = *m.law_card;
  const sim::world::World& w = s.world;
  const auto [ox, oy] = o.origin;
  // Only the first card, and only while o.fan is set, lays down blockers and the pick button.
  const bool blockers = !second && o.fan;
  // Kind 25 needs a target and kind 26 at least one set tile; other kinds are ready at once.
  // law_confirm repeats these tests, so the two must be changed together.
  const bool ready = !(c.kind == 25 && !c.target) && !(c.kind == 26 && grid_tiles(c.area).empty());
  // The queue is counted only in mode 1, the one mode whose buttons use it.
  const std::size_t n = c.mode == 1 ? sim::orders::order_issue::lawyer_jobs(w, c.lawyer).size() : 0;
  card_body(o, f, oa, r, {c.mode, c.options, n, c.position, ready, blockers});
  const std::array<std::string, 4> rows = law_card_rows(w, c);
  for (std::size_t i = 0; i < rows.size(); ++i) law_text(f, art, oa.colours, r.rows[i], 0, ox, oy, rows[i]);
  if (c.kind == 25 && c.mode == 0 && blockers) card_pick(o, f, r);
  card_end(o, f, art, oa, r, c.again, c.message);
}

// Replaces any open card with a new one, so target, money and options of the old one are lost; a
// caller that wants to keep something must save it first.
void law_card_open(State& m, orders::State& orders_state, session::Session& s, std::uint32_t lawyer, std::uint8_t kind) {
  const sim::world::World& w = s.world;
  LawCard card;
  card.area = tiles_grid(w);
  card.lawyer = lawyer;
  card.kind = kind;
  m.law_marks.clear();
  // Read before open_template below, which may change it, because hold_back needs the state from
  // before this call.
  const bool was_open = orders_state.clip.is_open;
  orders_state.clip_open = false;
  // The bribe and area cards prime the clipboard with the gang's targets.
  if (kind == 25 || kind == 26) {
    // The same index picks both the id list and the tile grid. If no target lists are to be had,
    // the clipboard opens with empty sets.
    const std::size_t list = kind == 25 ? 14 : 21;
    std::set<std::uint32_t> ids;
    std::set<orders::Xy> tiles;
    if (const std::shared_ptr<const orders::TargetLists> lists = orders::targets_for(orders_state, s)) {
      ids.insert(lists->lists[list].begin(), lists->lists[list].end());
      for (const orders::Xy& c : orders::cells(lists->grids[list])) tiles.insert(c);
    }
    std::array<std::uint8_t, 16> templ{};
    for (const std::size_t k : kind == 25 ? std::vector<std::size_t>{1, 2, 12} : std::vector<std::size_t>{2, 9, 10, 11, 12, 13, 15})
      templ[k] = 0xFF;
    // The last argument is 1 for the area job and 0 for the bribe.
    orders_state.clip.open_template(s, templ, ids, tiles, kind == 26 ? 1 : 0);
    orders_state.clip.hold_back(was_open);
    orders_state.clip_open = orders_state.clip.is_open;
  }
  // The cost is worked out once, on opening; the row text and the queued job both use this stored
  // amount.
  if (kind == 28) card.money = sim::plans::staff_jobs::campaign_cost(w, compose::player_slot(w));
  m.law_card = std::move(card);
}

std::string_view law_refusal(std::int32_t code) { return commands::lawyer_refusal(code); }

// Runs once for a plain order and twice when a question is asked: the first pass queues the job
// and sets again, and the yes button enters anew with again set, which skips the queueing so the
// job isn't queued twice.
void law_confirm(Organiser& o, session::Session& s) {
  namespace oi = sim::orders::order_issue;
  State& m = o.money;
  if (!m.law_card) return;
  LawCard& card = *m.law_card;
  if (card.mode != 0) return;
  // The Give button isn't pushed in these cases, but the state is tested here as well, so an
  // incomplete card never reaches the queue.
  if (card.kind == 25 && !card.target) return;
  if (card.kind == 26 && grid_tiles(card.area).empty()) return;
  sim::world::World& w = s.world;
  if (!card.again) {
    const LawCard& c = card;
    // Only kind 26 hands its area on; for other kinds the card's grid is left out of the command.
    const std::optional<BitGrid> area = c.kind == 26 ? std::optional<BitGrid>(c.area) : std::nullopt;
    const commands::Outcome r =
        commands::apply(s, commands::QueueLawyerJob{c.lawyer, c.kind, c.money, area, c.options, c.target});
    // The serial identifies the job for the check and for taking it back. It is 0 when queueing
    // failed, and the check below still runs with that.
    card.serial = r ? static_cast<std::uint32_t>(r->plan) : 0;
    if (r && r->queued) {
      card.again = true;
      return;
    }
  }
  // Cleared before the check, so a refusal returns to the card with its message showing instead of
  // the question box.
  card.again = false;
  const commands::Outcome checked =
      commands::apply(s, commands::CheckLawyerJobs{card.lawyer, compose::player_slot(w), card.serial});
  if (!checked) {
    card.message = checked.error().text;
    // A refusal without a voice code looks up code 0. The voice request carries 1 for a female
    // lawyer and 0 otherwise.
    if (const std::optional<std::string_view> sample = orders::refusal_voice(checked.error().voice.value_or(0)))
      o.orders.ord.voice_req =
          orders::VoiceReq{std::string(*sample), static_cast<std::uint8_t>(person_sex_female(w, card.lawyer) ? 1 : 0)};
    return;
  }
  // All types but 39 end here: the clipboard is shut and law_view gets the job's serial. Type 39
  // goes on to GoStraight.
  if (oi::lawyer_type(card.kind) != 39) {
    o.orders.clip.is_open = false;
    o.orders.clip.typing = false;
    o.orders.clip_open = false;
    o.status = "Lawyer order given.";
    law_view(o.money, o.orders, s.world, true, card.serial, m.law_job_pos);
    return;
  }
  const commands::Outcome r = commands::apply(s, commands::GoStraight{});
  // This destroys what card refers to, so card must not be used from here on.
  m.law_card.reset();
  m.law_marks.clear();
  o.status = r ? r->text : r.error().text;
}

// Going straight ends the game as a week's ending does.
void go_straight(session::Session& s) { (void)commands::apply(s, commands::GoStraight{}); }

// Handles a press on the card; without an open card it does nothing. Plain Card presses fall
// through to the default.
void law_card_btn(Organiser& o, session::Session& s, accountant::AccBtn b, std::int64_t value) {
  using accountant::AccBtn;
  State& m = o.money;
  if (!m.law_card) return;
  LawCard& card = *m.law_card;
  // While the question is open only its two answers count, so the card can't be changed or closed
  // under a job that is already queued.
  if (card.again && b != AccBtn::BoxYes && b != AccBtn::BoxNo) return;
  switch (b) {
    case AccBtn::CardCancel:
      m.law_card.reset();
      o.orders.clip.is_open = false;
      o.orders.clip.typing = false;
      o.orders.clip_open = false;
      m.law_marks.clear();
      return;
    case AccBtn::CardOption:
      // A press flips one bit: 0x002 with 0x100 pressed gives 0x102, and a second press gives
      // 0x002 again.
      card.options ^= static_cast<std::uint16_t>(value);
      return;
    case AccBtn::CardConfirm:
    // Both presses share one call, as law_confirm tells them apart by the card's again flag.
    case AccBtn::BoxYes:
      law_confirm(o, s);
      return;
    case AccBtn::CardPick: {
      if (card.kind != 25) return;
      // Picking anew opens a fresh card without a target. The options are copied first and put
      // back after, since the reopening overwrites them.
      const std::uint16_t options = card.options;
      law_card_open(o.money, o.orders, s, card.lawyer, 25);
      if (m.law_card) m.law_card->options = options;
      return;
    }
    case AccBtn::CardView: {
      if (card.mode != 1) return;
      // Worked out in 64 bits and clamped, so a step of -1 from position 0 stays at 0 instead of
      // wrapping. The end of the queue isn't tested here; the Next button is pushed only where a
      // later job exists.
      const std::int64_t at = std::clamp<std::int64_t>(std::int64_t{m.law_job_pos} + value, 0, 0xFFFFFFFF);
      law_view(o.money, o.orders, s.world, false, 0, static_cast<std::uint32_t>(at));
      return;
    }
    case AccBtn::CardEdit:
      law_edit(o, s);
      return;
    case AccBtn::BoxNo:
      // The job queued for the question is taken back.
      if (card.again) (void)commands::apply(s, commands::DropLawyerJob{card.lawyer, card.serial});
      card.again = false;
      return;
    default:
      return;
  }
}

// Marks blocks for the area job, from the press point to the release point. It works on the
// lawyer's page or on the map page opened from it, and only while a kind 26 card is being filled
// in.
void law_plan_click(Organiser& o, session::Session&, std::int32_t x, std::int32_t y,
                    std::optional<std::pair<std::int32_t, std::int32_t>> press, bool on_maps) {
  const bool page = o.page == Page::Lawyer || (o.page == Page::Maps && o.map_return_page == Page::Lawyer);
  if (!page || !o.money.law_card) return;
  LawCard& card = *o.money.law_card;
  if (card.kind != 26 || card.mode != 0) return;
  const std::optional<views::plan::View> v = maps::drawn_plan(o, on_maps);
  // False as well when no plan is drawn, so v is never read empty below.
  const auto in = [&](std::int32_t px, std::int32_t py) {
    return v && px >= v->x && px < v->x + v->w && py >= v->y && py < v->y + v->h;
  };
  if (!in(x, y)) return;
  // A press that is missing or began outside the plan turns the drag into a click on the release
  // point's block.
  if (!press || !in(press->first, press->second)) press = std::pair{x, y};
  // A block is 5 tiles, 32 plan pixels.
  const std::int64_t bw = std::max<std::int64_t>(sim::world::block_of(std::int64_t{card.area.w}), 1), bh = std::max<std::int64_t>(sim::world::block_of(std::int64_t{card.area.h}), 1);
  const auto block = [&](std::int32_t px, std::int32_t py) {
    // With no scroll offset, 100 pixels right of the plan's edge is 100 * 5 / 32 = tile 15, which
    // is block 3.
    const std::int64_t tx = (std::int64_t{px} - v->x + v->off_x) * 5 / 32, ty = (std::int64_t{py} - v->y + v->off_y) * 5 / 32;
    // Division in C++ rounds towards zero, so negative tiles are rounded down by hand: -3 gives
    // block -1, which the clamp then brings to 0.
    const auto down = [](std::int64_t t) { return t / 5 - (t % 5 != 0 && t < 0); };
    return std::pair{static_cast<std::int32_t>(std::clamp<std::int64_t>(down(tx), 0, bw - 1)),
                     static_cast<std::int32_t>(std::clamp<std::int64_t>(down(ty), 0, bh - 1))};
  };
  const auto [ax, ay] = block(press->first, press->second);
  const auto [cx, cy] = block(x, y);
  const std::int64_t gw = card.area.w, gh = card.area.h;
  // The smaller corner comes first, so a drag in any direction covers the same blocks.
  for (std::int32_t by = std::min(ay, cy); by <= std::max(ay, cy); ++by)
    for (std::int32_t bx = std::min(ax, cx); bx <= std::max(ax, cx); ++bx) {
      const std::int64_t x0 = sim::world::block_start(std::int64_t{bx}), y0 = sim::world::block_start(std::int64_t{by});
      // The last blocks are cut to the grid's size, so no tile beyond its edge is touched.
      const std::int64_t x1 = std::min(x0 + 5, gw), y1 = std::min(y0 + 5, gh);
      // Each block is switched by itself: one set tile is enough to clear the whole block, and
      // only an empty one is filled. A drag over a marked and an unmarked block therefore swaps
      // them.
      bool any = false;
      for (std::int64_t ty = y0; ty < y1 && !any; ++ty)
        for (std::int64_t tx = x0; tx < x1 && !any; ++tx) any = sim::world::gbit(card.area, tx, ty);
      for (std::int64_t ty = y0; ty < y1; ++ty)
        for (std::int64_t tx = x0; tx < x1; ++tx)
          any ? sim::world::gclear(card.area, tx, ty) : sim::world::gset(card.area, tx, ty);
    }
  // The message spoke of the order before this change, so it is taken off the card.
  card.message.clear();
}

}  // namespace game::organiser::money
