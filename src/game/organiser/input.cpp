/*
 * Turns mouse positions and held keys into organiser actions. Incoming points are frame pixels;
 * scale_point converts them to the layout units in which draw stored the hits. click first resets
 * the drags, then lets boxes, popups, armed buttons and map drags claim the press in that order,
 * and fires the button only if none of them does. The first modal box limits what mouse_hit can
 * find, while hit ignores modality.
 */
#include "game/organiser/base/input.hpp"

#include <algorithm>

#include "game/org_art/org_art.hpp"
#include "game/organiser/base/map_drags.hpp"
#include "game/organiser/base/maps/panels.hpp"
#include "game/organiser/base/money/business_card.hpp"
#include "game/organiser/base/orders/card_state.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/resources.hpp"
#include "game/organiser/people/team_name.hpp"
#include "game/session/session.hpp"
#include "game/ui/windrag.hpp"
#include "game/views/plan/overlays.hpp"
#include "game/views/street/balloons.hpp"

namespace game::organiser {

namespace {

// The right and bottom edges are excluded, so x 10 with width 5 covers 10 to 14 and neighbouring
// buttons never share a point.
bool inside(const Hit& h, std::int32_t x, std::int32_t y) { return x >= h.x && x < h.x + h.w && y >= h.y && y < h.y + h.h; }

// Whether the shaped button's sprite is opaque at the point; true when the
// art or the sprite is not there to tell.
bool mask_takes(const org_art::OrgArt* art, const Mask& m, std::int32_t x, std::int32_t y) {
  if (!art) return true;
  const formats::spr::Sprite* spr = art->find(m.sheet, m.sprite);
  if (!spr) return true;
  // The sprite's own offset is part of its position, as in drawing, so it must come off before the
  // pixel is looked up.
  const std::int32_t px = x - (m.x + spr->x_offset), py = y - (m.y + spr->y_offset);
  if (px < 0 || py < 0 || px >= spr->width || py >= spr->height) return false;
  // Pixels are stored row by row: in a sprite 20 wide, column 3 of row 2 is entry 43. Value 0
  // counts as transparent.
  const std::size_t i = static_cast<std::size_t>(py) * spr->width + static_cast<std::size_t>(px);
  return i < spr->pixels.size() && spr->pixels[i] != 0;
}

}  // namespace

std::pair<std::int32_t, std::int32_t> Organiser::scale_point(std::int32_t x, std::int32_t y) const {
  if (!scaled) return {x, y};
  return {scaled_coord(x), scaled_coord(y)};
}

// Searches from the last drawn to the first. A shaped button missed through a transparent pixel
// does not stop the search, so the button beneath it can still take the point.
std::optional<Btn> Organiser::hit(std::int32_t x, std::int32_t y) const {
  std::tie(x, y) = scale_point(x, y);
  // The masks are the sprites of the art the pages were drawn with.
  const org_art::OrgArt* art = installed.org_art ? installed.org_art(*this) : org_art::get(scaled);
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    if (!inside(*it, x, y)) continue;
    auto m = std::find_if(button_masks.begin(), button_masks.end(), [&](const Mask& k) { return k.btn == it->btn; });
    if (m == button_masks.end() || mask_takes(art, *m, x, y)) return it->btn;
  }
  return std::nullopt;
}

// With a modal box open only that box's own regions count, even where another box lies on top.
// Without one this is the same as hit.
std::optional<Btn> Organiser::mouse_hit(std::int32_t x, std::int32_t y) const {
  const confirm::OrgBox* modal = first_modal();
  if (!modal) return hit(x, y);
  std::tie(x, y) = scale_point(x, y);
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
    if (it->btn.is_box() && it->btn.box_id() == modal->id && inside(*it, x, y)) return it->btn;
  return std::nullopt;
}

bool Organiser::box_at(std::int32_t x, std::int32_t y) const {
  auto b = hit(x, y);
  return b && b->is_box();
}

bool Organiser::modal_blocks(std::int32_t x, std::int32_t y) const { return first_modal() && !mouse_hit(x, y); }

std::int32_t Organiser::cursor(std::int32_t x, std::int32_t y) const {
  return mouse_hit(x, y) ? CURSOR : CURSOR_BLOCKED;
}

void Organiser::hover(std::int32_t x, std::int32_t y) {
  const std::optional<Btn> b = hit(x, y);
  // Both marks are cleared before the test, so moving off a slot or person drops the mark even if
  // nothing new is under the mouse.
  pages.options.hover_slot.reset();
  hover_person.reset();
  if (b && b->kind == Btn::Kind::Pg && b->page_btn().kind == pages::PgBtn::Kind::Slot)
    pages.options.hover_slot = static_cast<std::size_t>(b->b);
  if (b && b->kind == Btn::Kind::Person) hover_person = static_cast<std::uint32_t>(b->a);
  maps::map_hover(*this, x, y);
}

// Pulls a point outside the window to its nearest edge: x 700 in a width of 640 becomes 639. A
// width or height of 0 is treated as 1, which keeps the clamp's bounds in order.
void Organiser::hover_window(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  hover(std::clamp(x, 0, std::max(w, 1) - 1), std::clamp(y, 0, std::max(h, 1) - 1));
}

void Organiser::held_keys(const gfx::Art& art, std::int32_t x, std::int32_t y, std::span<const std::uint32_t> held_vks) {
  // The list reacts only while its box is open, no message box is up and the mouse is not over
  // something that covers it.
  if (!money::keys_box_open(orders) || !boxes.empty() || keys_covered(art, x, y)) return;
  // The open clipboard's list, else the job card's business list.
  for (const std::uint32_t vk : {40u, 34u, 38u, 33u})
    if (std::find(held_vks.begin(), held_vks.end(), vk) != held_vks.end()) {
      if (orders.clip.is_open) orders.clip.key(vk);
      else money::biz_key(orders, vk);
    }
}

// Tells whether something over the list takes the mouse. Among ordinary hits only map areas and
// box parts count; other buttons leave the keys working.
bool Organiser::keys_covered(const gfx::Art& art, std::int32_t x, std::int32_t y) const {
  if (first_modal()) return true;
  if ((page == Page::Lawyer || page == Page::Accountant) && money.card_again(page == Page::Lawyer)) return true;
  if (wins_at(art, x, y)) return true;
  auto b = hit(x, y);
  if (!b) return false;
  using K = Btn::Kind;
  switch (b->kind) {
    case K::Pg:
      return b->page_btn().kind == pages::PgBtn::Kind::MapClick;
    case K::Acc:
      return b->a == ACC_MAP_CLICK;
    case K::LtMap:
      return b->a == LT_MAP_CLIENT;
    case K::BoxBtn:
    case K::BoxClose:
    case K::BoxFrame:
      return true;
    default:
      return false;
  }
}

// Unlike editor_open, this ignores modal boxes and counts the options edit as soon as it exists,
// even when its editing flag is off.
bool editor_focus(const Organiser& o) {
  return (o.windows.legend && o.windows.legend->focus) || o.pages.options.edit.has_value();
}

bool Organiser::editor_open() const {
  if (first_modal()) return false;
  return (people.team_editor && people.team_editor->active) ||
         (pages.options.edit && pages.options.edit->editing) || (windows.legend && windows.legend->focus);
}

// Adds the clipboard and business list fields to editor_open. hot_key asks this so that typed
// letters do not trigger commands; with a modal box up no field has focus.
bool Organiser::edit_focus() const {
  if (first_modal()) return false;
  return editor_open() || (orders.clip.is_open && orders.clip.typing) || money::biz_focus(orders);
}

namespace {

using K = Btn::Kind;

// Sub-type values the press reads.
constexpr std::int64_t RES_WEAPON_IN = 0, RES_VEHICLE_IN = 1, RES_WEAPON_OUT = 2, RES_VEHICLE_OUT = 3,
                       RES_ACCEPT = 5, RES_REJECT = 6;
constexpr std::int64_t ACC_FIRE = 13, ACC_BOX_YES = 14, ACC_BOX_NO = 15;
constexpr std::int64_t MAP_TOOL = 0, ORD_MEN = 4;
constexpr std::uint32_t LT_OVERLAY = 0x8;

bool map_click(const Btn& b) {
  return (b.kind == K::Pg && b.page_btn().kind == pages::PgBtn::Kind::MapClick) ||
         (b.kind == K::Acc && b.a == ACC_MAP_CLICK);
}

// Under these cards a press on the map starts an area drag. click tests the card both before and
// after firing.
bool placing(std::uint8_t card) { return card == 2 || card == 3 || card == 5; }

// Whether the button acts on its release rather than on the press.
bool arms(Organiser& o, const Btn& b) {
  switch (b.kind) {
    case K::Act:
      if (o.page != Page::Recruit) return false;
      if (b.act_of().kind == Act::Kind::Hire && b.b >= 0 && hire_kind(b.b) <= 2) {
        // This test also has an effect: arming a hire of kind 1 marks it as pending, so arms
        // should be called once per press and only when the button will really be held.
        if (hire_kind(b.b) == 1 && !o.faults.gu16) o.people.hire_pending = true;
        return true;
      }
      return b.act_of().kind == Act::Kind::HireAll;
    case K::Res: {
      if (o.page != Page::Resources) return false;
      const auto [left, right, market] = people::res_layout(o);
      // The out buttons need the left side without the market, while the in, accept and reject
      // buttons need the right side.
      if (b.a == RES_WEAPON_OUT || b.a == RES_VEHICLE_OUT) return left && !market;
      if (b.a == RES_WEAPON_IN || b.a == RES_VEHICLE_IN || b.a == RES_ACCEPT || b.a == RES_REJECT) return right;
      return false;
    }
    case K::Market:
      return o.page == Page::Resources && people::res_layout(o)[1];
    case K::Acc:
      return b.a == ACC_FIRE || b.a == ACC_BOX_YES || b.a == ACC_BOX_NO;
    case K::Law:
      return b.a == 5 || b.a == 6 || b.a == 8 || b.a == 9;
    case K::LtMap:
      return b.a == MAP_TOOL && b.b == 2;
    case K::MoveHood:
    case K::GangScroll:
    case K::PromoteHood:
    case K::Send:
    case K::LtDemote:
      return true;
    case K::RecScroll:
      return o.page == Page::Recruit;
    default:
      return false;
  }
}

}  // namespace

// Handles a press of the main button. Actions that wait for the release are stored in held; the
// others fire here. Each stay returned early means the press was used up or blocked.
OrgOutcome Organiser::click(session::Session& s, std::int32_t x, std::int32_t y) {
  // Whatever an earlier press left unfinished is dropped first, even if this one turns out to be
  // blocked.
  pages.options.knob_drag.reset();
  press = {true, x, y};
  mouse = {x, y};
  res_drag = {};
  drag = {};
  // A plan drag start that no click took is not this press's.
  lt_map.press_at.reset();
  people::team_sync(*this, s);
  if (modal_blocks(x, y)) return OrgOutcome::stay();
  const auto [sx, sy] = scale_point(x, y);
  // The team name editor sees the point before any button does, and takes it in layout units.
  if (people::team_press(people, s, sx, sy, views::street::now_ms())) return OrgOutcome::stay();
  const std::optional<Btn> hit_btn = mouse_hit(x, y);
  if (!hit_btn) return OrgOutcome::stay();
  const Btn b = *hit_btn;

  // Box buttons.
  if (b.kind == K::BoxBtn) {
    // The box is looked up by id and may be gone by now, in which case the press is still used up.
    if (confirm::OrgBox* box = find_box(b.box_id())) {
      box->armed = confirm::OrgBox::Armed::Button;
      box->armed_index = static_cast<std::size_t>(b.b);
    }
    return OrgOutcome::stay();
  }
  if (b.kind == K::BoxFrame) {
    if (confirm::OrgBox* box = find_box(b.box_id())) {
      box->armed = confirm::OrgBox::Armed::Frame;
      if (box->movable && box->placed) {
        const ui::windrag::Borders fb{box_frame[0], box_frame[1], box_frame[2], box_frame[3]};
        // The stored size includes the borders that draw_boxes added, and the drag code wants the
        // inner size, so they come off again. Box position and mouse are both in frame pixels,
        // hence x and y rather than sx and sy.
        const ui::windrag::Place p{box->x, box->y, box->w - fb.left - fb.right, box->h - fb.title - fb.bottom};
        const bool title = ui::windrag::hit_test(p, fb, ui::windrag::STYLE_ONE_BUTTON, x, y) == ui::windrag::TITLE;
        box_drag = {box->id, std::uint8_t(title ? 2 : 255), x, y};
      }
    }
    return OrgOutcome::stay();
  }
  if (b.kind == K::BoxClose) {
    box_close(s, b.box_id());
    return OrgOutcome::stay();
  }
  if (b.kind == K::LtTabEmpty) return OrgOutcome::stay();

  // A card's popup on the lawyer's or the accountant's page takes only its yes and no.
  const bool popup = (page == Page::Lawyer || page == Page::Accountant) && money.card_again(page == Page::Lawyer);
  if (popup && !(b.kind == K::Acc && (b.a == ACC_BOX_YES || b.a == ACC_BOX_NO))) return OrgOutcome::stay();
  // A popup's yes and no are also in the list that arms accepts, but skipping the test here makes
  // them fire at once on the press.
  if (!popup && arms(*this, b)) {
    held = b;
    return OrgOutcome::stay();
  }

  const bool on_map = map_click(b);
  // Remembered because firing can change the card, and the test after fire needs to know whether
  // placing has only just begun.
  std::uint8_t card_before = 0;
  if (on_map) {
    const orders::MapState st = orders::map_state(*this);
    card_before = st.card;
    if (!st.zoom_box) {
      const bool pg = b.kind == K::Pg;
      maps::plan_label_at(*this, sx, sy, pg);
      // A press may drag the lieutenant overlay. It ends there unless a card from 1 to 5 is open;
      // with one open it goes on to the area test and possibly to fire.
      if ((overlay_bits & LT_OVERLAY) && views::plan::selected_lieutenant(s.world, s.plan_switches) && !st.police_drag) {
        maps::overlay_drag(lt_map, reports, sx, sy, pg);
        if (st.card < 1 || st.card > 5) return OrgOutcome::stay();
      }
      // The police drag counts only on the plain map pages and the law card only on the lawyer's
      // page; a placing card counts on both kinds of map.
      const bool area = pg ? st.police_drag || placing(st.card)
                           : (page == Page::Lawyer && st.law_area_card) || placing(st.card);
      if (area) {
        held = b;
        organiser::area_drag(*this, sx, sy);
        return OrgOutcome::stay();
      }
    }
  }

  held.reset();
  asked_act = {};
  OrgOutcome out = fire(s, b, x, y);
  // If firing has just opened a placing card, for example from card 0 to card 2, the same press
  // goes on as an area drag, so no second click is needed.
  if (on_map && !placing(card_before) && !faults.gu5 && placing(orders::map_state(*this).card)) {
    held = b;
    organiser::area_drag(*this, sx, sy);
  }
  return out;
}

// A right click on the men button takes one man off, but never below 1: 3 becomes 2, and 1 stays 1
// and still counts as handled.
bool Organiser::right_click(std::int32_t x, std::int32_t y) {
  const std::optional<Btn> b = mouse_hit(x, y);
  if (!b || b->kind != K::Ord || b->a != ORD_MEN) return false;
  std::uint8_t* men = orders::card_men(orders);
  if (!men) return false;
  *men = static_cast<std::uint8_t>(std::max(*men - 1, 1));
  return true;
}

void Organiser::right_drag(bool down, std::int32_t x, std::int32_t y) {
  // Only the press is blocked by a modal box. The release always gets through, so a drag begun
  // earlier can end.
  if (down && modal_blocks(x, y)) return;
  organiser::roof_right_drag(*this, down, x, y);
}

void Organiser::space() {
  switch (page) {
    case Page::Lieutenants:
    case Page::Accountant:
    case Page::Lawyer:
    case Page::Gangs:
    case Page::Maps:
      organiser::space_flip(*this);
      return;
    default:
      return;
  }
}

}  // namespace game::organiser
