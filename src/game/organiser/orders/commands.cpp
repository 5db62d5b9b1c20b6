/*
 * Turns clicks on the order card into changes of its state and into commands applied to the
 * session. ord_click is the entry point: the steppers edit OrdUi, while Give goes through give for
 * the plain form or card_give for a job card. card_give may stop at a question box with the order
 * parked in asked_give; give_asked resumes it in card_give_bomb, which may park it again in
 * asked_again for order_again. A job card order that is accepted ends in card_added. While an
 * order is being changed u.change is set, and a refusal then puts the old order back through
 * edit_restore.
 */
#include "game/organiser/base/orders/commands.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <variant>

#include "base/text.hpp"
#include "game/org_art/exe.hpp"
#include "game/organiser/money/audit.hpp"
#include "game/organiser/base/orders/clipboard_records.hpp"
#include "game/organiser/base/orders/clipboard_window.hpp"
#include "game/organiser/orders/panel.hpp"
#include "game/organiser/orders/pickers.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/organiser/orders/viewed.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/organiser/base/reports/entries.hpp"
#include "game/session/session.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/plans/store.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::orders {

namespace {

namespace oi = sim::orders::order_issue;
using sim::plans::store::OrderCard;
using sim::world::World;
using sim::world::object::Class;

// Falls back to 0 when there are no gang slots, and holds an index past the end to the last slot:
// with 4 slots, player_gang 9 reads slot 3.
std::uint32_t gang_object(const World& w) {
  if (w.gang_slots.empty()) return 0;
  return w.gang_slots[std::min<std::size_t>(w.player_gang, w.gang_slots.size() - 1)].gang;
}

// Working in 64 bits lets callers add a signed step to a small unsigned field before the range is
// applied: men 1 with a step of -3 gives -2, which becomes 1 instead of wrapping.
std::int64_t clamped(std::int64_t v, std::int64_t lo, std::int64_t hi) { return std::clamp(v, lo, hi); }

// Gives the order of the plain form, built from OrdUi alone. Success and refusal both leave their
// text in u.message; only a success calls edit_done.
void give(State& st, session::Session& s, std::uint32_t lt) {
  OrdUi& u = st.ord;
  World& w = s.world;
  const std::uint32_t g = gang_object(w);
  const std::uint8_t crime = ORDER_KINDS[std::min(u.kind, ORDER_KINDS.size() - 1)].crime;
  const std::optional<oi::Target> target = shown_target(st, s);
  const auto [gw, gh] = form_grid(w);
  oi::OrderCard card = oi::card_in(gw, gh, crime, target, u.radius, u.money, u.men,
                                   static_cast<std::uint16_t>(option_mask(crime) & u.options));
  // Options outside the crime's mask were dropped above, so a flag left over from another kind of
  // order does not travel with this one.
  card.group_object = u.prefer;
  // Remembered before the reset below, because both the success text and the put-back after a
  // refusal depend on it.
  const bool changing = u.change.has_value();
  u.change.reset();
  const commands::Outcome r = commands::apply(s, commands::IssueOrder{g, lt, std::move(card)});
  if (r) {
    u.message = changing ? "Order changed." : r->text;
    edit_done(st);
    return;
  }
  if (r.error().voice) give_voice(st, s, lt, *r.error().voice);
  u.message = r.error().text;
  // A changed order that was not placed puts the old one back.
  if (changing) edit_restore(st, s);
}

// A recruit card takes another recruit type; the clipboard follows it.
void recruit_type(Organiser& o, session::Session& s, std::uint8_t type) {
  // The clipboard is opened again only after set_recruit accepts the type, and only when its
  // records and the art are there to draw it.
  const std::shared_ptr<const TargetLists> lists = targets_for(o.orders, s);
  OrdUi& u = o.orders.ord;
  if (!u.job_card || !lists || !u.job_card->set_recruit(s.world, *lists, type)) return;
  if (orders::recs() && o.installed.org_art(o)) clip_open_card(o, s);
}

// A living lieutenant of the world.
bool live_lt(const World& w, std::uint32_t lt) {
  return lt < w.objects.size() && w.obj(lt).cls == Class::Lieutenant && !w.is_dead(lt);
}

// The give-again question's text.
constexpr std::uint32_t AGAIN_TEXT = formats::exe_addr::AGAIN_TEXT;

// The job card's order given, after a warning about who holds its target.
void card_give(Organiser& o, session::Session& s, std::uint32_t lt, std::optional<std::size_t> entry = std::nullopt) {
  OrdUi& u = o.orders.ord;
  const World& w = s.world;
  OrderCard card = u.job_card->order_card(w, u.card_crime, u.men,
                                          static_cast<std::uint16_t>(option_mask(u.card_crime) & u.options));
  card.group_object = u.prefer;
  const std::uint32_t g = gang_object(w);
  // No text means nothing to warn about, and the order goes out at once. Otherwise it waits in
  // asked_give with everything needed to resume, including the report entry it may be retrying.
  std::optional<std::string> warn = confirm::running_text(s, warn_target(card));
  if (!warn) {
    card_give_bomb(o, s, g, lt, std::move(card), oi::TAKE_FOR_BOMB, entry);
    return;
  }
  confirm::Ask ask = confirm::Ask::of(confirm::Ask::Kind::GiveOrder);
  ask.person = card.target_person.value_or(0);
  // The plan id is 0 and the change is empty because nothing has been filed yet; u.change stays
  // set until card_give_bomb takes it.
  u.asked_give = AskedOrder{std::move(card), g, lt, 0, std::nullopt, oi::TAKE_FOR_BOMB, entry};
  o.open_box(ask, std::move(*warn), 258, 206, 4);
}

void cancel(State& st, session::Session& s, std::uint32_t lt, std::int32_t id) {
  const commands::Outcome r = commands::apply(s, commands::CancelOrder{gang_object(s.world), lt, id});
  st.ord.message = r ? r->text : r.error().text;
}

}  // namespace

// A city that fits in 40 by 32 blocks gets exactly that grid, however small it is. Going over in
// either direction switches both sides to the real size: 41 by 20 gives {41, 20}, not {41, 32}.
std::pair<std::uint32_t, std::uint32_t> form_grid(const World& w) {
  const Dims d = dims_of(w);
  if (d.blocks_w >= 41 || d.blocks_h >= 33) return {d.blocks_w, d.blocks_h};
  return {40, 32};
}

std::optional<std::string_view> refusal_voice(std::int32_t code) {
  // Codes -12 to -1 map to bits 0 to 11 of the mask. Bits 3 and 8 are clear, so -9 and -4 have no
  // voice; the range test comes first because it keeps the shift and the index below within
  // bounds.
  if (code < -12 || code > -1 || !((0xEF7u >> (code + 12)) & 1)) return std::nullopt;
  return REFUSAL_VOICES[static_cast<std::size_t>(code + 12)];
}

// Queues the spoken refusal and returns whether the female voice applies, even when the code has
// no sample. In that case an earlier voice_req is left as it was.
bool give_voice(State& st, const session::Session& s, std::uint32_t lt, std::int32_t code) {
  const World& w = s.world;
  bool female = false;
  if (lt < w.objects.size())
    if (const auto* actor = w.obj(lt).data.actor()) {
      const std::vector<std::uint8_t>& bits = actor->bits_24.v;
      // The flag's byte moves with the world's record shift: for a shift of 2 it is byte 12, read
      // only if at least 14 bytes are present. Without an actor or enough bytes the result stays
      // false.
      const std::size_t v = w.record_shift;
      if (bits.size() >= 12 + v) female = (bits[10 + v] & 1) != 0;
    }
  if (const std::optional<std::string_view> sample = refusal_voice(code))
    st.ord.voice_req = VoiceReq{std::string(*sample), static_cast<std::uint8_t>(female ? 1 : 0)};
  return female;
}

void ord_click(Organiser& o, session::Session& s, OrdBtn b, std::int64_t value) {
  OrdUi& u = o.orders.ord;
  const std::optional<std::uint32_t> lt = people::card_lt(o.people, s.world);
  switch (b) {
    case OrdBtn::Open:
      // Leaving the panel or its card gives up an edit in progress.
      if (!value) edit_restore(o.orders, s);
      o.orders.card_open = value != 0;
      u.viewed.reset();
      u.change.reset();
      u.message.clear();
      // Only closing drops the job card and the clipboard. Opening keeps them, so a job card
      // prepared beforehand survives the click.
      if (!value) {
        o.orders.clip.is_open = o.orders.clip.pending = false;
        o.orders.clip_open = false;
        u.job_card.reset();
        u.card_in_use = false;
      }
      return;
    case OrdBtn::Kind: {
      const auto n = static_cast<std::int64_t>(ORDER_KINDS.size());
      // The step is reduced first and n is added before the last remainder, so it wraps both ways:
      // kind 0 with value -1 gives n - 1, and n - 1 with value 1 gives 0.
      u.kind = static_cast<std::size_t>(((static_cast<std::int64_t>(u.kind) + value % n) % n + n) % n);
      u.pick = 0;
      u.target.reset();
      u.priced = false;
      u.message.clear();
      return;
    }
    case OrdBtn::Target:
      u.target.reset();
      u.pick = static_cast<std::size_t>(clamped(static_cast<std::int64_t>(u.pick) + value, 0, 39));
      return;
    case OrdBtn::Pick:
    case OrdBtn::Card:
      return;
    case OrdBtn::Men:
      u.men = static_cast<std::uint8_t>(clamped(std::int64_t{u.men} + value, 1, 12));
      return;
    case OrdBtn::Radius:
      u.radius = static_cast<std::uint8_t>(clamped(std::int64_t{u.radius} + value, 0, 3));
      return;
    case OrdBtn::Money: {
      // The step count is limited before it is multiplied by 500, so the product fits in 64 bits
      // for any click value. The sum is then held between 0 and the largest 32-bit amount.
      const std::int64_t step = clamped(value, -(std::int64_t{1} << 40), std::int64_t{1} << 40) * 500;
      u.money = static_cast<std::int32_t>(clamped(std::int64_t{u.money} + step, 0, std::numeric_limits<std::int32_t>::max()));
      return;
    }
    case OrdBtn::Option: {
      if (value < 0 || value > 3) return;
      // A viewed order has its own option flags, so toggling there leaves the flags of the next
      // new order alone.
      std::uint16_t& flags = u.viewed ? u.view_options : u.options;
      flags ^= ORDER_OPTIONS[static_cast<std::size_t>(value)].flag;
      return;
    }
    case OrdBtn::Give:
      if (!lt) return;
      // A job card in use takes over Give completely: while it is not ready the click does
      // nothing, rather than falling through to the plain form.
      if (!u.viewed && u.job_card && u.card_in_use) {
        if (u.job_card->ready) card_give(o, s, *lt);
        return;
      }
      give(o.orders, s, *lt);
      return;
    case OrdBtn::Cancel:
      if (lt) cancel(o.orders, s, *lt, static_cast<std::int32_t>(value));
      return;
    case OrdBtn::View:
      if (lt && u.viewed)
        view_open(o, s, *lt, static_cast<std::size_t>(std::max<std::int64_t>(0, static_cast<std::int64_t>(u.view_at) + value)));
      return;
    case OrdBtn::Edit:
      view_edit(o, s);
      return;
    case OrdBtn::RecruitType:
      recruit_type(o, s, static_cast<std::uint8_t>(value));
      return;
  }
}

// The card is closed through the same path as its Close button, so an edit in progress is put back
// too. Either money card that was really dropped takes the clipboard down with it.
void placement_close(Organiser& o, session::Session& s) {
  const OrdUi& u = o.orders.ord;
  if (o.orders.card_open || u.job_card || u.card_in_use) ord_click(o, s, OrdBtn::Open, 0);
  if (money::drop_card(o.money, true)) o.orders.clip.is_open = false;
  if (money::drop_card(o.money, false)) o.orders.clip.is_open = false;
}

}  // namespace game::organiser::orders

namespace game::organiser::orders {

// Gives an empty target when the order is aimed at a person or has a negative coordinate; the sign
// test must come before the narrowing to 16 bits.
confirm::OrderTarget warn_target(const OrderCard& card) {
  const sim::world::Pos& p = card.target_pos;
  if (card.target_person || p.x < 0 || p.y < 0) return {};
  return {2, static_cast<std::uint16_t>(p.x), static_cast<std::uint16_t>(p.y)};
}

// Sends a job card order and handles three results: accepted, held for a second question, or
// refused. It takes u.change out first, so an accepted order leaves no edit pending.
void card_give_bomb(Organiser& o, session::Session& s, std::uint32_t gang, std::uint32_t lt, OrderCard card,
                    std::uint8_t mode, std::optional<std::size_t> entry) {
  OrdUi& u = o.orders.ord;
  const std::optional<std::int32_t> change = std::exchange(u.change, std::nullopt);
  // The card is passed as a copy because a held result still needs it for asked_again.
  const commands::Outcome r = commands::apply(s, commands::GiveOrder{gang, lt, card, mode});
  if (r && !r->held) {
    card_added(o, s, lt, r->plan, change.has_value(), entry);
    return;
  }
  if (r) {
    // The plan is filed; the box asks whether it goes in a second time.
    u.change = change;
    confirm::Ask ask = confirm::Ask::of(confirm::Ask::Kind::OrderAgain);
    ask.person = lt;
    ask.plan = static_cast<std::uint32_t>(r->plan);
    u.asked_again = AskedOrder{std::move(card), gang, lt, r->plan, change, mode, entry};
    o.open_box(ask, std::string(org_art::exe_text_at(AGAIN_TEXT, 128).value_or("")), 200, 200, 4);
    return;
  }
  const commands::Refused& no = r.error();
  if (no.smaller) {
    const World& w = s.world;
    // A refusal can suggest a smaller area. For a report retry it goes to the report's own state;
    // otherwise it replaces the area on the open job card, so the player can give the order again
    // from there.
    if (entry) {
      if (const auto grid = shrunk_grid(w, *no.smaller, nullptr)) {
        o.reports.retry_area = cells(*grid);
        o.reports.retry_entry = entry;
      }
    } else if (u.job_card) {
      if (auto grid = shrunk_grid(w, *no.smaller, &u.job_card->target_set)) u.job_card->area = std::move(*grid);
    }
  }
  if (no.voice) give_voice(o.orders, s, lt, *no.voice);
  u.message = no.text;
  // A changed order that was refused puts the old one back.
  if (change) edit_restore(o.orders, s);
}

// True means that the order was attempted, not that it was accepted: it may have been refused or
// be waiting on a question box.
bool card_retry(Organiser& o, session::Session& s, std::size_t entry) {
  OrdUi& u = o.orders.ord;
  const std::optional<std::uint32_t> lt = people::card_lt(o.people, s.world);
  if (!lt || u.viewed || !u.job_card || !u.card_in_use || !u.job_card->ready) return false;
  card_give(o, s, *lt, entry);
  return true;
}

void card_added(Organiser& o, session::Session& s, std::uint32_t lt, std::int32_t plan, bool changing,
                std::optional<std::size_t> entry) {
  OrdUi& u = o.orders.ord;
  // A retry from a report marks its entry and stops here, leaving the job card as it is.
  if (entry) {
    (void)reports::retry_done(s.world, *entry);
    u.message = "Order given.";
    return;
  }
  u.job_card.reset();
  u.card_in_use = false;
  u.change.reset();
  edit_done(o.orders);
  const std::vector<oi::PlanLine> lines = oi::plan_lines(s.world, lt);
  // The view is opened by position, so the plan id is looked up in the lieutenant's list; an id
  // that is not found opens the first order.
  const auto at = std::find_if(lines.begin(), lines.end(), [plan](const oi::PlanLine& l) { return l.id == plan; });
  view_open(o, s, lt, at == lines.end() ? 0 : static_cast<std::size_t>(at - lines.begin()));
  u.message = changing ? "Order changed." : "Order given.";
}

void give_asked(Organiser& o, session::Session& s, const confirm::Ask&) {
  // Taking the order out of the state means a second answer finds nothing. Time may have passed
  // while the box was open, so the lieutenant is checked again.
  std::optional<AskedOrder> a = std::exchange(o.orders.ord.asked_give, std::nullopt);
  if (!a || !live_lt(s.world, a->lt)) return;
  // A target person who has gone meanwhile takes the order with him.
  if (a->card.target_person && s.world.is_dead(*a->card.target_person)) return;
  card_give_bomb(o, s, a->gang, a->lt, std::move(a->card), a->mode, a->entry);
}

void order_again(Organiser& o, session::Session& s, const confirm::Ask&, bool yes) {
  OrdUi& u = o.orders.ord;
  std::optional<AskedOrder> a = std::exchange(u.asked_again, std::nullopt);
  if (!a) return;
  u.change.reset();
  if (!live_lt(s.world, a->lt)) return;
  if (!yes) {
    (void)commands::apply(s, commands::WithdrawOrder{a->gang, a->lt, a->plan});
    if (a->change) edit_restore(o.orders, s);
    return;
  }
  const commands::Outcome r = commands::apply(s, commands::ConfirmOrder{a->gang, a->lt, a->plan, a->mode});
  if (r) {
    // The edit flag comes from the parked order, since u.change was cleared above.
    card_added(o, s, a->lt, r->plan, a->change.has_value(), a->entry);
    return;
  }
  u.message = r.error().text;
  if (a->change) edit_restore(o.orders, s);
}

}  // namespace game::organiser::orders
