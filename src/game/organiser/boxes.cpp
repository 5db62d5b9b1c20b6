/*
 * Keeps the organiser's message and question boxes: opens them, turns an answer, Enter or Escape
 * into its effect, and removes them. A new box enters the vector `boxes` with a fresh id and a
 * slot that follows from its kind; an older box in the same slot becomes superseded and no longer
 * takes answers. An accepted answer first moves the box out of the vector, then acts at once or
 * leaves a request in `end_turn` or `pages.options_action`. Closing without an answer has its own
 * effects per slot. The last part puts the open order box into one line of text.
 */
#include "game/organiser/base/boxes.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "game/organiser/box_info.hpp"
#include "game/organiser/base/confirm.hpp"
#include "game/organiser/money/audit.hpp"
#include "game/organiser/base/orders/commands.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/roster.hpp"
#include "game/organiser/reports/clicks.hpp"
#include "game/session/session.hpp"
#include "game/ui/windrag.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/world/world.hpp"

namespace game::organiser {

namespace confirm {

// Kinds with the same slot displace one another: opening a SaveSlot box while an Info box is up
// supersedes the Info box. Kinds without a case, such as Quit and GiveOrder, share slot 0.
std::uint8_t Ask::box_slot() const {
  switch (kind) {
    case Kind::LoadSlot:
    case Kind::SaveSlot:
    case Kind::Info:
      return 1;
    case Kind::AutosaveError:
      return 2;
    case Kind::OptionsNote:
      return 3;
    case Kind::OrderAgain:
    case Kind::StaffRetry:
      return 4;
    case Kind::Diplomacy:
      return 5;
    case Kind::InSlot:
      return slot;
    default:
      return 0;
  }
}

Placement placement_of(const Ask& ask) {
  using K = Ask::Kind;
  switch (ask.kind) {
    case K::LoadSlot:
    case K::SaveSlot:
    case K::Info:
    case K::AutosaveError:
      return {1, true, 350, 250, 240, 200};
    case K::InSlot:
      return ask.slot == 2 ? Placement{1, true, 337, 250, 270, 200} : Placement{1, true, 350, 250, 240, 200};
    case K::PersonAct:
      return {1, true, 492, 198, 393, 159};
    case K::GiveOrder:
    case K::GiveBomb:
    case K::Notice:
      return {1, false, 492, 198, 393, 159};
    default:
      return {};
  }
}

// A style without a case gives 0, which box_answer drops for a box in slot 1. The box opened with
// style 9003 while a city is generated therefore stays open on Enter.
std::uint8_t enter_answer(std::int32_t style) {
  switch (style) {
    case 0:
    case 1:
    case 9001:
      return 4;
    case 3:
    case 4:
      return 2;
    case 5:
      return 5;
    case 9000:
      return 1;
    case 9002:
      return 6;
    default:
      return 0;
  }
}

// Only the even codes 4 to 14 are answers, mapped to 1 to 6: code 4 gives 4 / 2 - 1 = 1 and code
// 14 gives 6. Others, such as 5 or 16, give 0.
std::uint8_t answer_of(std::size_t code) {
  if (code < 4 || code > 14 || code % 2 != 0) return 0;
  return static_cast<std::uint8_t>(code / 2 - 1);
}

}  // namespace confirm

using confirm::Ask;
using K = Ask::Kind;

void Organiser::open_box_at(const Ask& kind, std::string text, std::int32_t w800, std::int32_t w640,
                            std::int32_t style, std::optional<std::string> title, const confirm::Placement& at) {
  const std::uint8_t slot = kind.box_slot();
  // The older box is only marked, not erased, so it stays in `boxes` until it is closed;
  // box_answer checks the mark. This must run before the push below, or the new box would be
  // marked too.
  for (confirm::OrgBox& b : boxes)
    if (b.slot == slot) b.slot = confirm::SUPERSEDED;
  confirm::OrgBox b;
  b.text = std::move(text);
  b.title = std::move(title);
  b.kind = kind;
  b.width800 = w800;
  b.width640 = w640;
  b.placement = at;
  // Callers hold on to this id rather than an index or pointer, since both shift when boxes come
  // and go.
  b.id = ++box_serial;
  b.style = style;
  b.movable = b.modal = kind.modal();
  b.slot = slot;
  boxes.push_back(std::move(b));
}

void Organiser::open_box(const Ask& kind, std::string text, std::int32_t w800, std::int32_t w640, std::int32_t style,
                         std::optional<std::string> title) {
  open_box_at(kind, std::move(text), w800, w640, style, std::move(title), confirm::placement_of(kind));
}

// The pointer holds only until a box is added or removed, so look the box up again after anything
// that may do either.
confirm::OrgBox* Organiser::find_box(std::uint32_t id) {
  auto it = std::find_if(boxes.begin(), boxes.end(), [&](const confirm::OrgBox& b) { return b.id == id; });
  return it == boxes.end() ? nullptr : &*it;
}

const confirm::OrgBox* Organiser::first_modal() const {
  auto it = std::find_if(boxes.begin(), boxes.end(), [](const confirm::OrgBox& b) { return b.modal; });
  return it == boxes.end() ? nullptr : &*it;
}

namespace {

// The id must belong to an open box, because the search result is used unchecked; both callers
// call find_box first.
confirm::OrgBox take(std::vector<confirm::OrgBox>& boxes, std::uint32_t id) {
  auto it = std::find_if(boxes.begin(), boxes.end(), [&](const confirm::OrgBox& b) { return b.id == id; });
  confirm::OrgBox b = std::move(*it);
  boxes.erase(it);
  return b;
}

}  // namespace

OrgOutcome Organiser::box_answer(session::Session& s, std::uint32_t id, std::uint8_t answer) {
  const confirm::OrgBox* found = find_box(id);
  if (!found || found->slot == confirm::SUPERSEDED) return OrgOutcome::stay();
  // A box in slot 1 takes only the answers 1 to 4; with any other it stays open and nothing
  // happens.
  if (found->slot == 1 && (answer < 1 || answer > 4)) return OrgOutcome::stay();
  // The box leaves the vector before its effect runs, because an effect may open another box and
  // so move the vector's storage. `ask` below refers to this local copy and stays valid
  // throughout. From here on the box is gone whatever the answer was.
  const confirm::OrgBox b = take(boxes, id);
  const bool yes = answer == confirm::CONFIRM;
  const Ask& ask = b.kind;
  // Only stores the request; the load, save or new city itself is not carried out here. The shown
  // flag is reset so that it does not carry over from an earlier request.
  auto pending = [&](pages::OptionsAction::Kind k, std::size_t slot) {
    pages.options_action = pages::OptionsAction{k, slot};
    pages.options_action_shown = false;
  };
  switch (ask.kind) {
    case K::GiveOrder:
    case K::GiveBomb:
      if (yes) orders::give_asked(*this, s, ask);
      break;
    case K::Quit:
      if (yes) {
        save_on_end = true;
        end_turn = 4;
      }
      break;
    case K::NewCity:
    case K::Restart:
      if (yes) {
        const bool city = ask.kind == K::NewCity;
        open_box(Ask::in_slot(1), city ? confirm::generating_text() : confirm::regenerating_text(), 300, 300, 9003);
        pending(city ? pages::OptionsAction::Kind::NewCity : pages::OptionsAction::Kind::Restart, 0);
      }
      break;
    case K::LoadSlot:
      if (yes) pending(pages::OptionsAction::Kind::Load, ask.slot);
      break;
    case K::SaveSlot:
      if (yes) pending(pages::OptionsAction::Kind::Save, ask.slot);
      break;
    case K::BeginWeek:
      if (yes) {
        show_saving();
        end_turn = 5;
      }
      break;
    case K::OptionsNote:
      pages.options.panel = pages::OptPanel::None;
      pages.options.chosen_slot.reset();
      break;
    case K::InSlot:
      // The same step from 8 to 7 is made for AutosaveError and in box_close for slot 2, so
      // `end_turn` moves on whether the box is answered or closed.
      if (b.slot == 2 && end_turn == 8) end_turn = 7;
      break;
    case K::AutosaveError:
      if (end_turn == 8) end_turn = 7;
      break;
    case K::PersonAct:
      // Cleared for any answer, and before box_yes runs, so whatever box_yes puts there is kept.
      // box_yes works from `ask`, not from this field.
      asked_act = {};
      if (yes) people::box_yes(*this, s, ask);
      break;
    case K::OrderAgain:
      // An answer that is neither confirm nor refuse closes the box without calling order_again.
      if (yes || answer == confirm::REFUSE) orders::order_again(*this, s, ask, yes);
      break;
    case K::StaffRetry:
      // Unlike OrderAgain, any answer other than confirm counts as a no here.
      if (yes)
        money::retry_staff_yes(*this, s, ask.action, ask.flag != 0, ask.person, ask.plan);
      else
        reports::retry_staff_no(*this, s, ask);
      break;
    case K::Info:
    case K::Notice:
    case K::Diplomacy:
      break;
  }
  return OrgOutcome::stay();
}

void Organiser::box_enter(session::Session& s) {
  // Works on a snapshot of ids and styles, since box_answer changes `boxes` during the loop. A box
  // opened by one of these answers is not in the snapshot, so the same key press does not answer
  // it; a box removed meanwhile fails the find_box check.
  std::vector<std::pair<std::uint32_t, std::int32_t>> open;
  for (const confirm::OrgBox& b : boxes) open.emplace_back(b.id, b.style);
  for (auto [id, style] : open)
    if (find_box(id)) box_answer(s, id, confirm::enter_answer(style));
}

bool Organiser::box_escape(session::Session& s) {
  // New boxes are appended, so the last modal one found is the newest. Without a modal box the
  // result is false and nothing changes.
  const confirm::OrgBox* newest = nullptr;
  for (const confirm::OrgBox& b : boxes)
    if (b.modal) newest = &b;
  if (!newest) return false;
  const std::uint32_t id = newest->id;
  // Styles 3 and 4 are answered with a refusal, so their box_answer case runs; other styles go
  // through box_close, where the slot decides.
  if (newest->style == 3 || newest->style == 4) box_answer(s, id, confirm::REFUSE);
  else box_close(s, id);
  return true;
}

void Organiser::box_close(session::Session& s, std::uint32_t id) {
  if (!find_box(id)) return;
  const confirm::OrgBox b = take(boxes, id);
  // Closing a box is not the same as answering no: an OrderAgain box still reports a refusal to
  // order_again, but a StaffRetry box, also in slot 4, just disappears.
  switch (b.slot) {
    case 0:
      if (b.kind.kind == K::PersonAct) asked_act = {};
      break;
    case 2:
      if (end_turn == 8) end_turn = 7;
      break;
    case 3:
      pages.options.panel = pages::OptPanel::None;
      pages.options.chosen_slot.reset();
      break;
    case 4:
      if (b.kind.kind == K::OrderAgain) orders::order_again(*this, s, b.kind, false);
      break;
    default:
      break;
  }
}

void Organiser::box_held(std::int32_t x, std::int32_t y) {
  if (box_drag.mode != 2) return;
  confirm::OrgBox* b = find_box(box_drag.id);
  if (!b) {
    // The dragged box was closed in the meantime; leaving mode 2 makes later calls return at once.
    box_drag.mode = 255;
    return;
  }
  if (!b->placed) return;
  const auto [fw, fh] = frame_size;
  // Keeps a size usable for the drag step: at least 32, and the frame less 32 when larger than the
  // frame. With a frame of 600, 10 becomes 32, 600 stays and 700 becomes 568. The box's own w and
  // h are not changed.
  auto fit = [](std::int32_t v, std::int32_t frame) {
    v = std::max(v, 32);
    return v > frame ? frame - 32 : v;
  };
  const std::int32_t w = fit(b->w, fw), h = fit(b->h, fh);
  ui::windrag::Geom g{0, fh + h, -w, fw + w, b->x, b->y, w, h};
  const ui::windrag::Borders borders{box_frame[0], box_frame[1], box_frame[2], box_frame[3]};
  ui::windrag::Drag d;
  // The drag object lives for one call only, so its x and y are loaded from `box_drag` and written
  // back after the step.
  d.mode = 2;
  d.x = box_drag.x;
  d.y = box_drag.y;
  d.step(g, borders, fw, fh, x, y);
  box_drag.x = d.x;
  box_drag.y = d.y;
  b->x = g.x;
  b->y = g.y;
  b->placed = true;
}

// Drops the boxes without any of the effects of box_answer or box_close. Superseded boxes have
// left their slot and are not matched by it.
void Organiser::close_slot(std::uint8_t slot) {
  std::erase_if(boxes, [&](const confirm::OrgBox& b) { return b.slot == slot; });
}

namespace {

// The gang slot of a gang or of the gang up the object's owners.
std::optional<std::uint32_t> slot_of(const sim::world::World& w, std::uint32_t id) {
  // An id outside the object store gives no slot, as does an object without a gang or a gang that
  // holds no slot.
  if (id >= w.objects.size()) return std::nullopt;
  const std::optional<std::uint32_t> gang =
      w.obj(id).cls == sim::world::object::Class::Gang ? std::optional(id) : sim::gangs::actions::gang_of(w, id);
  if (!gang) return std::nullopt;
  for (std::size_t g = 0; g < w.gang_slots.size(); ++g)
    if (w.gang_slots[g].gang == *gang) return static_cast<std::uint32_t>(g);
  return std::nullopt;
}

std::string debug_form(const std::optional<std::uint32_t>& v) {
  return v ? base::cat("Some(", *v, ")") : std::string("None");
}

}  // namespace

std::optional<std::string> running_box_info(std::span<const confirm::OrgBox> boxes, const orders::State& orders_state,
                                            const session::Session& s) {
  const auto box = std::find_if(boxes.begin(), boxes.end(), [](const confirm::OrgBox& b) {
    return b.kind.kind == confirm::Ask::Kind::GiveOrder || b.kind.kind == confirm::Ask::Kind::GiveBomb;
  });
  // The box holds the target person; the order it asks about is the form's.
  if (box == boxes.end() || !orders_state.ord.asked_give) return std::nullopt;
  const orders::AskedOrder& asked = *orders_state.ord.asked_give;
  const sim::world::World& w = s.world;
  const sim::world::Pos& at = asked.card.target_pos;
  std::optional<std::uint32_t> controller;
  // A negative coordinate means no tile to look up, so the controller stays empty and prints as
  // None.
  if (at.x >= 0 && at.y >= 0) controller = sim::map::tile_virtuals::LazyAnchors().controller(w, at.x, at.y);
  const std::optional<std::uint32_t> ruling = controller ? slot_of(w, *controller) : std::nullopt;
  // The card's person goes before the tile's controller, so "gang" and "controller" can name
  // different slots.
  const std::optional<std::uint32_t> person = asked.card.target_person ? asked.card.target_person : controller;
  const std::optional<std::uint32_t> gang = person ? slot_of(w, *person) : std::nullopt;
  // The player's slot is clamped to the last one: player_gang 9 with 4 slots gives 3. Without
  // slots, `gang` is empty and `mine` is false.
  const std::size_t player = w.gang_slots.empty() ? 0 : std::min<std::size_t>(w.player_gang, w.gang_slots.size() - 1);
  const bool mine = gang && *gang == player;
  return base::cat("lieutenant #", asked.lt, " place ", at.x, ",", at.y, " controller ", debug_form(ruling), " gang ",
                   debug_form(gang), " mine ", mine ? "true" : "false");
}

std::vector<std::string> Organiser::box_texts() const {
  // Lists texts in opening order, superseded boxes included.
  std::vector<std::string> out;
  for (const confirm::OrgBox& b : boxes) out.push_back(b.text);
  return out;
}

}  // namespace game::organiser
