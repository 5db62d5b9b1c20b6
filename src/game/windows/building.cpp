/*
 * Runs the window for one building tile: it reads the building from the world, shows it as text,
 * picture and buttons, and turns clicks into commands. refresh rebuilds the view from the world,
 * and act ends with it so that the window follows what its command changed. draw lays the window
 * out and records the button, tip and mask boxes that the pointer methods test, so those methods
 * answer for the last drawn picture. The mode decides which text and buttons appear: plain view,
 * wage editing, or one of three questions. Wage changes stay in the window until write_wage sends
 * them.
 */
#include "game/windows/building.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "base/text.hpp"
#include "formats/tables/exe.hpp"
#include "game/commands/command.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/gfx/text.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/draw.hpp"
#include "game/org_rec/holders.hpp"
#include "game/shell/fixes.hpp"
#include "game/shell/names.hpp"
#include "game/ui/winframe.hpp"
#include "game/views/plan/info.hpp"
#include "sim/economy/building_window/fields.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/news/ctx.hpp"
#include "sim/world/world.hpp"

namespace game::windows::building_win {

namespace bw = sim::economy::building_window;
namespace tx = sim::economy::building_window::text;
namespace rec = formats::save::objects::person;
using sim::world::object::Class;
using sim::world::object::ObjId;

namespace {

constexpr std::uint32_t LINE = 0x604020;
// Fill colours of the text buttons used when art is missing: LIVE for one that takes clicks, DEAD
// for one that does not.
constexpr std::uint32_t LIVE = 0x988058, DEAD = 0xB0A080;
constexpr std::size_t BACKGROUND = 240;
// Width at the left end of the title bar that zone reports as the close box.
constexpr std::int32_t TITLE_W = 25;

// Depends on the order of the Class enumerators: everything from Accountant to Lieutenant counts.
bool gang_side(Class c) { return c >= Class::Accountant && c <= Class::Lieutenant; }

// Returns null for no id, an id past the object table and a dead object, so callers need one test
// before using a stored id.
const sim::world::object::Object* live(const sim::world::World& w, std::optional<ObjId> id) {
  if (!id || *id >= w.objects.size() || w.is_dead(*id)) return nullptr;
  return &w.obj(*id);
}

// The gang slot sits in the low five bits of the flags. 15 stands for no gang, both for other
// classes and for objects without that part.
std::uint8_t status_slot(const sim::world::object::Object& o) {
  if (!gang_side(o.cls)) return 15;
  const auto* h = o.data.part<rec::HoodBase>();
  return h ? static_cast<std::uint8_t>(h->flags & 31) : 15;
}

// Swaps one byte for one byte, so offsets into the result also fit the unreplaced text; draw
// relies on this to find its colours.
std::string replace_marks(std::string s) {
  std::replace(s.begin(), s.end(), '\x01', ' ');
  return s;
}

const formats::spr::Sprite* sheet_at(const gfx::Sprites& s, std::size_t i) { return i < s.size() ? &s[i] : nullptr; }

std::int32_t text_w(const gfx::Art& art, std::string_view t) { return gfx::Frame::ctext_width(art.current_font(), t); }

// One-colour text at layout coordinates.
void put_text(gfx::Frame& f, const gfx::Art& art, std::uint32_t colour, std::int32_t x, std::int32_t y,
              std::string_view t) {
  // Callers work in layout coordinates throughout; a 640 frame needs them scaled down just before
  // drawing.
  if (f.scaled640)
    f.ctext(art.current_font(), colour, std::int32_t(gfx::scale_down(x)), std::int32_t(gfx::scale_down(y)), t);
  else
    f.ctext(art.current_font(), colour, x, y, t);
}

// Returns the x where the next run starts, so a line of several colours can be drawn piece by
// piece.
std::int32_t put_run(gfx::Frame& f, const gfx::Art& art, std::uint32_t colour, std::int32_t x, std::int32_t y,
                     std::string_view t) {
  put_text(f, art, colour, x, y, t);
  return x + text_w(art, t);
}

void full_clip(gfx::Frame& f) { f.clip = {0, 0, f.width, f.height}; }

}  // namespace

// Clamps the player's gang to the last existing one and gives 0 when there are none. That 0 need
// not be a valid slot, so users of gang_slots test the range again.
std::uint32_t player_of(const sim::world::World& w) {
  const std::size_t n = w.gang_count();
  return n == 0 ? 0 : static_cast<std::uint32_t>(std::min<std::size_t>(w.player_gang, n - 1));
}

// Flattens the economy model into what the window needs. An empty result means the model has no
// view for this tile.
std::optional<View> read_view(sim::world::World& w, std::int32_t x, std::int32_t y, std::uint32_t player) {
  auto m = bw::view(w, x, y, player);
  if (!m) return std::nullopt;
  View v;
  v.model = *m;
  v.manager = m->controller_link.to();
  const auto* o = live(w, v.manager);
  // A dead or missing manager is dropped here, so later code can treat a set manager as one that
  // existed at the last refresh.
  if (!o) v.manager.reset();
  // The model's four bytes: may shut down, may sell, open, works (2 where
  // they do not apply); the first is 2 when the building is not the player's.
  v.shut_down = m->buttons[0];
  // For a building that is not the player's, sell, open and works keep the defaults of View.
  if (v.shut_down != 2) {
    v.sell = m->buttons[1];
    v.open = m->buttons[2];
    v.works = m->buttons[3];
  }
  // The model's value is 64-bit and signed; a negative one becomes a price of 0.
  v.price = static_cast<std::uint32_t>(std::clamp<std::int64_t>(m->value, 0, UINT32_MAX));
  v.x = static_cast<std::int16_t>(m->x);
  v.y = static_cast<std::int16_t>(m->y);
  v.controls = m->viewer_controls;
  v.headquarters = m->headquarters;
  v.special = m->mode;
  v.rating = m->shown_guard;
  // A squad runs the place on a wage (controller kind 1); a gang runs it itself.
  if (o && m->controller && m->controller->kind == 1) {
    v.paid = true;
    v.wage = static_cast<std::int16_t>(m->controller->wage_paid);
  }
  // Staff can be handled where the viewer controls the place and a squad runs it on a wage.
  v.personnel = v.controls && v.paid;
  v.takeover = m->owner_relation == 1 && !v.controls;
  return v;
}

Fixes Fixes::global() {
  const shell::fixes::ScreenFaults f = shell::fixes::global().screen_faults();
  return {f.gu19, f.gu20};
}

// Fails when the tile gives no view, so a window that opens starts with one. A later refresh can
// still lose it, which is why the other methods test view.
std::optional<BuildingWin> BuildingWin::open(sim::world::World& w, std::int32_t x, std::int32_t y, Fixes fixes) {
  BuildingWin b;
  b.tile_x = static_cast<std::uint16_t>(x);
  b.tile_y = static_cast<std::uint16_t>(y);
  b.gu19 = fixes.gu19;
  b.gu20 = fixes.gu20;
  b.refresh(w);
  if (!b.view) return std::nullopt;
  return b;
}

void BuildingWin::refresh(sim::world::World& w) {
  view = read_view(w, tile_x, tile_y, player_of(w));
  // While the wage is being edited, the player's unsaved number must survive a refresh; act
  // refreshes after each plus or minus click.
  if (mode != WAGE && view && view->controls) wage = view->paid ? view->wage : 0;
  title.clear();
  // 255 means no special text. The title comes from the special text or the tile's name, and falls
  // back to the coordinates if that is empty.
  if (view && view->special != 255)
    title = bw::Special::text(formats::tables::exe::ExeTexts::install(), view->special);
  else
    title = sim::news::tile_name(w, tile_x, tile_y);
  if (title.empty()) title = base::cat("Tile ", std::int16_t(tile_x), ",", std::int16_t(tile_y));
}

std::pair<std::int32_t, std::int32_t> BuildingWin::tile() const {
  if (view) return {view->x, view->y};
  return {tile_x, tile_y};
}

// Fills the record the text builder reads. Without a view it returns the defaults, and the parts
// for works, controller and owner are filled in just where the model has them.
tx::Fields BuildingWin::fields(const sim::world::World& w) const {
  tx::Fields t;
  if (!view) return t;
  const std::uint32_t player = player_of(w);
  const bw::BuildingFields f = bw::fields(w, view->model, player);
  t.kind = f.kind;
  t.outside_city = f.mode0;
  t.municipal = f.mode1;
  t.alley = f.mode2;
  t.owned = f.viewer_controls;
  // The viewer knows a building he controls even if the model does not mark it as known.
  t.known = f.known || f.viewer_controls;
  t.bankrupt = f.bankrupt;
  t.empty = f.empty;
  t.empty_unknown = f.empty_unknown;
  t.starting = f.setting_up;
  t.open = f.not_closed;
  // Kinds 1 to 5 and 9 count as businesses and get a status.
  const bool business = (f.kind >= 1 && f.kind <= 5) || f.kind == 9;
  t.has_status = business ? 1 : 0;
  t.demand = f.rate;
  t.business_kind = f.business;
  t.profit = f.money;
  // Narrowed from 64 bits by clamping, so a huge value stays at the end of the range and does not
  // wrap.
  t.worth = static_cast<std::int32_t>(std::clamp<std::int64_t>(f.value, INT32_MIN, INT32_MAX));
  t.cash = f.cash.value_or(0);
  t.guards = f.present;
  t.looks = f.share;
  if (f.works) {
    t.construction = 1;
    t.construction_price = f.works->cost;
    t.construction_weeks = f.works->weeks;
  }
  if (f.controller) {
    t.gang_run = true;
    t.controller_gang = f.controller->slot;
    t.controller_ink = f.controller->colour;
  }
  if (f.owner) {
    t.protected_ = 1;
    t.protection_pay = f.protection;
    t.protection_owing = f.protection_b;
    t.protector_gang = f.owner->slot;
    t.protector_ink = f.owner->colour;
  }
  // Builds two names for the text: a full one for the controller and the last name alone. A gang
  // object carries its own names, while a person goes through the name tables.
  if (const auto* o = live(w, view->manager)) {
    if (o->cls == Class::Gang) {
      if (const auto* g = o->data.get<Class::Gang>()) {
        const std::string first = formats::save::objects::person::name_text(g->first_name);
        const std::string last = formats::save::objects::person::name_text(g->second_name);
        t.controller_name = base::cat(first, " \"", formats::save::objects::person::name_text(g->nick_name), "\" ", last);
        t.other_name = last;
      }
    } else if (const auto* e = o->data.entity(); e && e->kind >= 26 && e->kind <= 31 && o->data.actor()) {
      // A person of the player's own gang is named with the nickname; others, or one without such
      // parts, get first and last name.
      const auto parts = status_slot(*o) == player ? shell::names::parts(w, *view->manager) : std::nullopt;
      if (parts) {
        t.controller_name = base::cat(parts->first, " \"", parts->nickname, "\" ", parts->last);
        t.other_name = std::string(parts->last);
      } else if (const auto fl = shell::names::first_last(w, *view->manager)) {
        t.controller_name = base::cat(fl->first, " ", fl->second);
        t.other_name = std::string(fl->second);
      }
    }
    if (view->paid) {
      t.paying = view->controls;
      t.pay = view->wage;
      // Compares the wage with what the manager asks at present, so this can change without any
      // change to the wage.
      t.underpaid = view->wage < sim::gangs::roster::demand_now(w, *view->manager);
    }
  }
  return t;
}

namespace {

// Indexed by gang slot, so no gang may be left out of the list.
std::vector<std::string> gang_names(const sim::world::World& w) {
  std::vector<std::string> out;
  for (std::uint32_t s = 0; s < w.gang_count(); ++s) out.push_back(views::plan::gang_name(w, s));
  return out;
}

bool building_here(const sim::world::World& w, std::int32_t x, std::int32_t y) {
  return sim::economy::buildings::building_at(w, std::int16_t(x), std::int16_t(y)) != nullptr;
}

}  // namespace

// The first piece from the text builder is the heading beside the picture, and body_coloured shows
// the rest. Special tiles and tiles without a building have no heading.
std::pair<std::string, std::uint8_t> BuildingWin::header(const sim::world::World& w) const {
  if (!view || view->special != 255 || !building_here(w, view->x, view->y)) return {"", 0};
  const auto names = gang_names(w);
  const auto pieces = tx::build(formats::tables::exe::ExeTexts::install(), fields(w),
                                static_cast<std::uint8_t>(player_of(w)), names);
  if (pieces.empty()) return {"", 0};
  return {replace_marks(pieces.front().text), pieces.front().ink};
}

std::string BuildingWin::header_text(const sim::world::World& w) const { return header(w).first; }

// The building is not the player's, yet the staff row is offered for a takeover. With gu20 set
// this case does not arise.
bool BuildingWin::takeover_case() const { return view && view->shut_down == 2 && view->takeover && !gu20; }

bool BuildingWin::personnel_row() const {
  return view && ((view->shut_down != 2 && (view->paid || view->headquarters)) || takeover_case());
}

// Wage editing on the organiser's pay panel when its art (the 800 set, so
// that every frame has a set) and records are there, else in text form.
bool BuildingWin::pay_panel() const {
  // Must accept the same cases as personnel_row, since the panel belongs to the staff buttons. If
  // art or records are missing, the body text and draw both switch to the text form.
  if (!view || !((view->shut_down != 2 && (view->paid || view->headquarters)) || takeover_case())) return false;
  return org_art::get(false) && org_rec::holders().bld_pay_recs();
}

// Returns the text with one ink per byte. Both must keep the same length, because draw looks up a
// colour by its text offset.
Coloured BuildingWin::body_coloured(const sim::world::World& w) const {
  Coloured c;
  auto plain = [&](std::string s) {
    // The colours are sized before the string is moved away; afterwards its length could no longer
    // be relied on.
    c.colours.assign(s.size(), 0);
    c.text = std::move(s);
  };
  const auto& texts = formats::tables::exe::ExeTexts::install();
  if (!view) return c;
  if (view->special != 255) {
    plain(bw::Special::text(texts, view->special));
    return c;
  }
  switch (mode) {
    case ASK_SHUT: plain(bw::confirm_shut_down(texts)); return c;
    case ASK_SELL: plain(bw::confirm_sell(texts, static_cast<std::int32_t>(view->price))); return c;
    case WAGE:
      if (!pay_panel()) {
        plain(base::cat("New wage: $", wage, " a week.\nUse - / + and Done."));
        return c;
      }
      // With the pay panel the usual building text is still shown, so this case goes on to the
      // code below the switch.
      break;
    case ASK_SACK: {
      for (const auto& p : tx::confirm_sack(texts, fields(w))) {
        c.text += p.text;
        c.colours.insert(c.colours.end(), p.text.size(), p.ink);
      }
      return c;
    }
    default: break;
  }
  if (!building_here(w, view->x, view->y)) {
    plain("Nothing here to run, boss.");
    return c;
  }
  const auto names = gang_names(w);
  const auto pieces = tx::build(texts, fields(w), static_cast<std::uint8_t>(player_of(w)), names);
  // Starts at 1 because piece 0 is the heading returned by header.
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    c.text += pieces[i].text;
    c.colours.insert(c.colours.end(), pieces[i].text.size(), pieces[i].ink);
  }
  // Trailing line breaks would add empty lines to the window height; text and inks shrink
  // together.
  while (!c.text.empty() && c.text.back() == '\n') {
    c.text.pop_back();
    c.colours.pop_back();
  }
  return c;
}

std::string BuildingWin::body_text(const sim::world::World& w) const { return replace_marks(body_coloured(w).text); }

// Button states: 0 is up, 1 is pressed and 2 is not available. Entries 0 to 3 belong to the strip
// under the title, 4 to 6 to the staff row: sack, run and wage.
std::array<std::uint8_t, 7> BuildingWin::states() const {
  std::array<std::uint8_t, 7> s{2, 2, 2, 2, 2, 2, 2};
  if (!view) return s;
  if (view->shut_down != 2) {
    s[0] = view->open;
    s[1] = view->works;
    // The model's byte says whether the action is allowed; an allowed one shows as pressed while
    // its question is open.
    s[2] = view->shut_down == 1 ? (mode == ASK_SHUT ? 1 : 0) : 2;
    s[3] = view->sell == 1 ? (mode == ASK_SELL ? 1 : 0) : 2;
  }
  // The staff buttons need a paid manager under the player's control or the takeover case, and
  // also a window that is asked to show them.
  const bool row = (view->personnel && view->paid) || (view->shut_down == 2 && view->takeover && !gu20);
  if ((in_organiser || show_buttons) && row) {
    s[4] = mode == ASK_SACK ? 1 : 0;
    s[5] = 0;
    s[6] = mode == WAGE ? 1 : 0;
  }
  return s;
}

// Sends the edited wage if it was changed and a manager is there. The flag is cleared in either
// case, so an edit is sent at most once.
void BuildingWin::write_wage(sim::world::World& w) {
  if (wage_changed && view && view->manager)
    (void)commands::apply(w, commands::SetWage{*view->manager, static_cast<std::int16_t>(std::clamp(wage, WAGE_MIN, WAGE_MAX))});
  wage_changed = false;
}

// Carries out one button. Buttons that open a question or the wage editor change the mode alone,
// and the world changes through commands.
void BuildingWin::act(sim::world::World& w, Btn a, std::uint64_t now) {
  const std::int16_t x = std::int16_t(tile_x), y = std::int16_t(tile_y);
  const bool mine = view && view->shut_down != 2;
  switch (a) {
    case Btn::Open:
      // The command carries the wanted state, so a closed place (0) sends true and an open one
      // sends false.
      if (mine && view->open != 2) (void)commands::apply(w, commands::SetOpen{x, y, view->open == 0});
      break;
    case Btn::Works:
      if (mine && view->works != 2) (void)commands::apply(w, commands::SetWorks{x, y, view->works == 0});
      break;
    case Btn::ShutDown:
      // A second press on the same button takes the question back.
      if (mode == ASK_SHUT) {
        mode = VIEW;
      } else {
        // Leaving the wage editor for a question keeps the edit, so it is sent before the mode
        // changes.
        if (mode == WAGE) write_wage(w);
        wage_changed = false;
        mode = ASK_SHUT;
      }
      break;
    case Btn::Sell: mode = mode == ASK_SELL ? VIEW : ASK_SELL; break;
    case Btn::Yes:
      if (mode == ASK_SHUT) (void)commands::apply(w, commands::ShutDown{x, y});
      else if (mode == ASK_SELL) (void)commands::apply(w, commands::SellBusiness{x, y});
      else if (mode == ASK_SACK && view && view->manager) {
        // Remembered before the command, because the refresh below may find another manager or
        // none.
        sacked = view->manager;
        const std::uint32_t p = player_of(w);
        if (p < w.gang_slots.size()) (void)commands::apply(w, commands::Sack{w.gang_slots[p].gang, *view->manager});
      }
      mode = VIEW;
      break;
    case Btn::No: mode = VIEW; break;
    case Btn::Sack:
      if (mode == ASK_SACK) {
        mode = VIEW;
      } else {
        if (mode == WAGE) write_wage(w);
        wage_changed = false;
        mode = ASK_SACK;
      }
      break;
    case Btn::Run: {
      const std::uint32_t p = player_of(w);
      if (p < w.gang_slots.size()) (void)commands::apply(w, commands::RunBusiness{x, y, w.gang_slots[p].gang});
      break;
    }
    case Btn::Wage:
      // The button opens the editor and, pressed again, saves and closes it.
      if (mode == WAGE) {
        write_wage(w);
        mode = VIEW;
      } else {
        mode = WAGE;
        // With gu19 the buttons start out disabled at the ends of 0 to 999: a wage of 0 disables
        // minus and 999 disables plus.
        if (gu19) {
          plus_state = wage >= 999 ? 2 : 0;
          minus_state = wage <= 0 ? 2 : 0;
        }
        // The world holds 16 bits: the buttons stop at its ends either way.
        if (wage >= WAGE_MAX) plus_state = 2;
        if (wage <= WAGE_MIN) minus_state = 2;
      }
      break;
    case Btn::Plus:
    case Btn::Minus: pay_update(static_cast<std::uint8_t>(a), now); break;
  }
  // Commands may have changed the owner, manager or price, and their results are ignored, so the
  // view is read again in all cases.
  refresh(w);
}

// Steps the wage with a repeat delay and returns when the next step is due. The first step of a
// press at time 1000 sets the next to 1300; after that, calls step without further delay. A call
// with neither button changes no wage but re-arms the repeat once the delay has passed.
std::uint64_t BuildingWin::pay_update(std::uint8_t a, std::uint64_t now) {
  if (!repeat_armed && now < repeat_at) return repeat_at;
  repeat_armed = true;
  if (a == std::uint8_t(Btn::Plus)) {
    if (plus_state == 2) return repeat_at;
    plus_state = 1;
    minus_state = 0;
    // Without gu19 the stop at 999 works by landing on it exactly, so a wage that begins at 1200
    // can rise to WAGE_MAX. With gu19 anything above 998 disables plus at once.
    if ((gu19 && wage > 998) || wage >= WAGE_MAX) {
      plus_state = 2;
    } else {
      ++wage;
      wage_changed = true;
      if (wage == 999 || wage == WAGE_MAX) plus_state = 2;
    }
  } else if (a == std::uint8_t(Btn::Minus)) {
    if (minus_state == 2) return repeat_at;
    plus_state = 0;
    minus_state = 1;
    if ((gu19 && wage <= 0) || wage <= WAGE_MIN) {
      minus_state = 2;
    } else {
      --wage;
      wage_changed = true;
      if (wage == 0 || wage == WAGE_MIN) minus_state = 2;
    }
  } else {
    return repeat_at;
  }
  // The 300 applies to the first step of a press; release_at sets repeat_first again for the next
  // one.
  repeat_at = repeat_first ? now + 300 : now;
  repeat_armed = repeat_first = false;
  return repeat_at;
}

std::optional<Btn> BuildingWin::button_at(std::int32_t px, std::int32_t py) const {
  // Goes backwards so that, where boxes overlap, the button drawn last wins.
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    if (!it->r.contains(px, py)) continue;
    const auto s = std::find_if(shapes.begin(), shapes.end(), [&](const Shape& sh) { return sh.r == it->r; });
    if (s != shapes.end()) {
      // The mask holds one byte per pixel, row by row: in a 26-wide button, 3 right and 2 down is
      // entry 2 * 26 + 3 = 55. A clear pixel lets the search go on to a button below.
      const std::size_t i = std::size_t(py - s->r.y) * std::size_t(s->r.w) + std::size_t(px - s->r.x);
      if (i >= s->mask.size() || s->mask[i] == 0) continue;
    }
    return it->action;
  }
  return std::nullopt;
}

// Returns true for any point in the window, even where no button is, so the caller can tell that
// the click was taken here.
bool BuildingWin::click(sim::world::World& w, std::int32_t px, std::int32_t py, std::uint64_t now) {
  if (!win_rect.contains(px, py)) return false;
  if (close_rect.contains(px, py)) {
    close_requested = true;
    return true;
  }
  if (const auto b = button_at(px, py)) {
    // Yes, No and Run wait for the release over the same button, so the player can still slide
    // off; the others act at once.
    if (*b == Btn::Yes || *b == Btn::No || *b == Btn::Run) pressed = std::uint8_t(*b);
    else act(w, *b, now);
  }
  return true;
}

void BuildingWin::held(std::int32_t px, std::int32_t py, std::uint64_t now) {
  if (pressed != NONE && win_rect.contains(px, py)) {
    const auto b = button_at(px, py);
    // Sliding off the button inside the window cancels the press, and coming back does not restore
    // it.
    if (!b || std::uint8_t(*b) != pressed) pressed = NONE;
  }
  for (const Button& b : buttons)
    if (b.r.contains(px, py) && (b.action == Btn::Plus || b.action == Btn::Minus)) {
      pay_update(std::uint8_t(b.action), now);
      return;
    }
  // Off both wage buttons the timer still has to advance, so that a later step is not held back.
  pay_update(NONE, now);
}

void BuildingWin::release_at(sim::world::World& w, std::int32_t px, std::int32_t py) {
  // Re-arms the repeat so that the next press steps at once with a fresh delay. A disabled button
  // (2) stays disabled; just the pressed look is undone.
  repeat_armed = repeat_first = true;
  if (plus_state == 1) plus_state = 0;
  if (minus_state == 1) minus_state = 0;
  const std::uint8_t held_action = pressed;
  // Cleared before acting, so the press is used up whether or not it leads to an action.
  pressed = NONE;
  if (held_action == NONE || !win_rect.contains(px, py)) return;
  // The actions that wait for the release do not use the time, so 0 will do.
  if (const auto b = button_at(px, py); b && std::uint8_t(*b) == held_action) act(w, *b, 0);
}

std::int32_t help_page(Btn a) {
  switch (a) {
    case Btn::Open: return 511;
    case Btn::Works: return 512;
    case Btn::ShutDown: return 513;
    case Btn::Sell: return 514;
    case Btn::Sack: return 515;
    case Btn::Run: return 516;
    case Btn::Wage: return 517;
    default: return 0;
  }
}

// An empty result means the point is outside the window; 0 means a part of it without a help page.
std::optional<std::int32_t> BuildingWin::help(std::int32_t px, std::int32_t py) const {
  const auto z = zone(px, py);
  if (!z || *z == 0) return std::nullopt;
  if (*z == 9 || *z == 402) return 507;
  if (*z == 11) return 523;
  // The four strip buttons follow each other in both numberings: zone 101 gives page 512, the one
  // help_page has for Works.
  if (*z >= 100 && *z <= 103) return std::int32_t(511 + (*z - 100));
  if (*z == 408) {
    // Zone 408 covers all buttons of the body, so the button itself must pick the page.
    const auto b = button_at(px, py);
    return b ? help_page(*b) : 515;
  }
  return 0;
}

// Searches like button_at, but through the tips. Strip and staff buttons that are not available
// have a tip without a button, so they can still explain themselves.
std::optional<Tip> BuildingWin::tooltip(std::int32_t px, std::int32_t py) const {
  for (auto it = tips.rbegin(); it != tips.rend(); ++it) {
    if (!it->r.contains(px, py)) continue;
    const auto s = std::find_if(shapes.begin(), shapes.end(), [&](const Shape& sh) { return sh.r == it->r; });
    if (s != shapes.end()) {
      const std::size_t i = std::size_t(py - s->r.y) * std::size_t(s->r.w) + std::size_t(px - s->r.x);
      if (i >= s->mask.size() || s->mask[i] == 0) continue;
    }
    return *it;
  }
  return std::nullopt;
}

std::optional<std::uint32_t> BuildingWin::zone(std::int32_t px, std::int32_t py) const {
  // Before the first draw there is no position to test against.
  if (!placed) return std::nullopt;
  const ui::windrag::Place p = geom.place();
  std::uint32_t z = ui::windrag::hit_test(p, borders, ui::windrag::STYLE_ONE_BUTTON, px, py);
  if (z == ui::windrag::CLOSE || z == ui::windrag::TITLE)
    return px - (p.x + borders.left) < TITLE_W ? ui::windrag::CLOSE : ui::windrag::TITLE;
  if (z != ui::windrag::INNER) return z;
  // The strip where it is drawn: at the body's corner, below the drawn
  // 21-pixel title bar, whatever the art's frame measures.
  const std::int32_t top = p.y + 21;
  if (view && view->shut_down != 2 && py >= top && py < top + strip_h) {
    const std::int32_t dx = px - (p.x + 4);
    if (dx >= strip_w) return ui::windrag::STRIP_REST;
    // Strip buttons are 24 pixels wide, so an offset of 50 is slot 2.
    const std::uint32_t slot = std::uint32_t(dx / 24);
    const auto s = states();
    // An unavailable button counts as the empty rest of the strip.
    if (slot > 3 || s[slot] == 2) return ui::windrag::STRIP_REST;
    return ui::windrag::STRIP + slot;
  }
  return button_at(px, py) ? 408u : 9u;
}

std::vector<std::string> wrap(const gfx::Art& art, const std::string& text, std::int32_t width) {
  std::vector<std::string> out;
  // Empty lines at the end are dropped below, since draw takes the window height from the number
  // of lines.
  for (auto& l : gfx::flow_sp(art.current_font(), text, width)) out.push_back(std::move(l.text));
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

// Lays out and paints the window. The hit lists are rebuilt from nothing, so a button that is no
// longer offered also stops taking clicks.
void BuildingWin::draw(gfx::Frame& f, const gfx::Art& art, const sim::world::World& w) {
  buttons.clear();
  tips.clear();
  shapes.clear();
  const auto [head, head_ink] = header(w);
  const Coloured body = body_coloured(w);
  const auto head_lines = wrap(art, head, 144);
  const auto body_lines = wrap(art, body.text, 212);
  // Layout coordinates are used for all placing, so the size of a 640 frame is scaled up first.
  const std::int32_t W = f.scaled640 ? std::int32_t(gfx::scale_up(f.width)) : f.width;
  const std::int32_t H = f.scaled640 ? std::int32_t(gfx::scale_up(f.height)) : f.height;

  const bool mine = view && view->shut_down != 2;
  // The strip is there for the player's own buildings alone; with height 0 the body moves up to
  // the title bar.
  std::int32_t sh = 0;
  if (mine) sh = art.window_icons.size() >= 7 ? art.window_icons[6].height : 24;
  if (art.window_icons.size() >= 7) strip_w = art.window_icons[6].width, strip_h = art.window_icons[6].height;
  std::int32_t bh = 0;
  // 15 pixels per line plus 90 for the picture area and margins: 4 lines give 150, and the text
  // form of the wage editor adds 30 for its buttons. The questions and the pay panel have fixed
  // heights.
  if (mode == VIEW || mode == WAGE) bh = 15 * std::int32_t(body_lines.size()) + 90 + (mode == WAGE && !pay_panel() ? 30 : 0);
  else bh = 148;
  if (mode == WAGE && pay_panel()) bh = 204;

  // The place is chosen once, at the first draw, so later draws keep where the player has moved
  // the window. The found place is used if it fits the height, otherwise a fixed corner.
  if (!placed) {
    const std::int32_t c = H < 259 ? H - 32 : 259;
    std::vector<std::optional<ui::windrag::Place>> places(avoid.begin(), avoid.end());
    const auto m = art.sprites.size() >= 8 ? ui::windrag::PlaceMeasures::of(art) : ui::windrag::PlaceMeasures{};
    auto p = ui::windrag::place(true, places, W, H, m);
    std::int32_t x = 4, y = 47, bw_ = W < 224 ? W - 32 : 224;
    if (p && p->y + p->h <= H) {
      x = std::max(p->x, 0);
      y = std::max(p->y, 0);
      bw_ = p->w < 32 ? 32 : p->w > W ? W - 32 : p->w;
    }
    geom = ui::windrag::Geom{0, H + c, -bw_, W + bw_, x, y, bw_, c};
    placed = true;
  }
  // The height follows the text until the player sets a size himself.
  if (!user_sized) geom.h = bh + sh;
  const std::int32_t x = geom.x, y = geom.y, bwid = geom.w, bhgt = geom.h;
  borders = ui::windrag::Borders::of(art);
  // The outer frame adds 4 pixels on each side, 21 for the title bar and 4 at the bottom.
  win_rect = {x, y, bwid + 8, bhgt + 25};
  const std::int32_t B = art.sprites.size() >= 8 ? borders.bottom : 4;
  close_rect = {x + 4, y + B, 25, 21 - B};

  f.fill(x + 4, y + 21, bwid, bhgt, art.colours[BACKGROUND]);
  if (art.sprites.size() >= 19) {
    ui::winframe::draw(f, art.colours, art.sprites, x, y, bwid, bhgt, 2);
  } else {
    f.rect(x + 4, y + 21, bwid, bhgt, LINE);
  }
  const std::int32_t body_top = y + 21 + sh;
  const auto st = states();
  if (mine) {
    if (const auto* s6 = sheet_at(art.window_icons, 6)) f.sprite(art.colours, *s6, x + 4, y + 21);
    if (const auto* s8 = sheet_at(art.window_icons, 8)) {
      // The filler is laid in 32-pixel steps and its last piece can pass the right edge, so the
      // strip is clipped.
      f.set_clip(x + 4, y + 21, x + 4 + bwid, y + 21 + sh);
      for (std::int32_t px = x + 4 + (art.window_icons.size() >= 7 ? art.window_icons[6].width : 96); px < x + 4 + bwid;
           px += 32)
        f.sprite(art.colours, *s8, px, y + 21);
      full_clip(f);
    }
    for (std::int32_t i = 0; i < 4; ++i) {
      const Box r{x + 4 + 24 * i, y + 21, 24, sh};
      // The first sheet shows the buttons at rest; pressed (64 on) and unavailable ones (68 on)
      // are painted over it.
      if (st[std::size_t(i)] == 1)
        if (const auto* s = sheet_at(art.window_icons, std::size_t(64 + i))) f.sprite(art.colours, *s, r.x, r.y);
      if (st[std::size_t(i)] == 2)
        if (const auto* s = sheet_at(art.window_icons, std::size_t(68 + i))) f.sprite(art.colours, *s, r.x, r.y);
      tips.push_back({r, std::uint16_t(77 + i), x + borders.left + 24 * i, y + borders.title + sh + 15});
      // An unavailable button gets its tip above but no click box.
      if (st[std::size_t(i)] != 2) buttons.push_back({r, Btn(i)});
    }
  }
  // Keeps text and pictures inside the frame when the window is too small for them.
  f.set_clip(x + 5, body_top + 1, std::min(x + 4 + bwid - 1, W), std::min(y + 21 + bhgt - 1, H));

  // The face of the controller is drawn by the portraits; without one the
  // placeholder picture stands there.
  if (view && view->special == 255 && building_here(w, view->x, view->y)) {
    if (!view->manager) {
      if (art.building_window.size() > 9) f.sprite(art.colours, art.building_window[9], x + 4, body_top);
    } else {
      // The world keeps no face seed offset yet.
      portraits.draw(f, art.colours, w, *view->manager, x + 4, body_top, 0, small_portraits);
      // The rating counts halves: 5 draws two whole marks at 74 and 90 and the odd one at 106.
      const std::int32_t r = view->rating;
      for (std::int32_t i = 0; i < r / 2; ++i)
        if (const auto* s = sheet_at(art.building_window, 10)) f.sprite(art.colours, *s, x + 74 + 16 * i, body_top + 35);
      if (r % 2)
        if (const auto* s = sheet_at(art.building_window, 11)) f.sprite(art.colours, *s, x + 74 + 16 * (r / 2), body_top + 35);
    }
  }
  for (std::size_t n = 0; n < head_lines.size(); ++n)
    put_text(f, art, art.colours[head_ink], x + 76, y + sh + 25 + 15 * std::int32_t(n), head_lines[n]);
  std::size_t from = 0;
  // Wrapping returns lines without their offsets, so each line is searched for in the full text to
  // find its inks. Marks are replaced on both sides so that they compare equal.
  const std::string plain = replace_marks(body.text);
  for (std::size_t n = 0; n < body_lines.size(); ++n) {
    const std::string& line = body_lines[n];
    std::int32_t px = x + 8;
    const std::int32_t py = body_top + 75 + 15 * std::int32_t(n);
    const std::size_t at = plain.find(replace_marks(line), from);
    // An empty line, or one that wrapping has altered, has no place in the text and is drawn in
    // ink 0.
    if (at == std::string::npos || line.empty()) {
      put_text(f, art, art.colours[0], px, py, line);
      continue;
    }
    std::size_t i = 0;
    // Draws neighbouring bytes of one ink together, taken from the original text with its marks.
    while (i < line.size()) {
      std::size_t j = i + 1;
      const std::uint8_t ink = body.colours[at + i];
      while (j < line.size() && body.colours[at + j] == ink) ++j;
      px = put_run(f, art, art.colours[ink], px, py, std::string_view(body.text).substr(at + i, j - i));
      i = j;
    }
    // The search goes on after this line, so a repeated line finds its own inks and not those of
    // the first one.
    from = at + line.size();
  }

  if (personnel_row()) {
    const bool hidden = takeover_case();
    const std::int32_t ry = body_top + 49;
    const std::int32_t xs[3] = {x + 74, x + 100, x + 126};
    for (std::int32_t k = 0; k < 3; ++k) {
      // Three pictures per button, one for each state: button 1 in state 2 is picture 5.
      const std::size_t pic = std::size_t(3 * k + st[std::size_t(4 + k)]);
      const auto* base_s = sheet_at(art.building_window, std::size_t(3 * k));
      // The resting picture sets the box for all states, so the click area does not change when
      // the look does.
      Box r{xs[k], ry, base_s ? base_s->width : 26, base_s ? base_s->height : 25};
      // In the takeover case nothing is painted, but the shapes, tips and click boxes below are
      // still recorded.
      if (!hidden)
        if (const auto* s = sheet_at(art.building_window, pic)) f.sprite(art.colours, *s, r.x, r.y);
      Shape shp{r, {}};
      if (base_s) {
        shp.mask.resize(base_s->pixels.size());
        // Clear pixels of the picture take no clicks. Without a picture the whole box counts.
        for (std::size_t p = 0; p < base_s->pixels.size(); ++p) shp.mask[p] = base_s->pixels[p] != 0;
      } else {
        shp.mask.assign(std::size_t(r.w) * std::size_t(r.h), 1);
      }
      shapes.push_back(std::move(shp));
      tips.push_back({r, std::uint16_t(420 + k), xs[k], body_top + 84});
      if (st[std::size_t(4 + k)] != 2) buttons.push_back({r, Btn(6 + k)});
    }
  }

  // Draws a button as wide as its text plus 12 and returns the x for the next one, 6 pixels
  // further on. One that is off is drawn without a click box.
  auto text_button = [&](std::int32_t bx, std::int32_t by, std::string_view t, bool on, Btn a,
                         std::optional<std::uint16_t> tip) {
    const Box r{bx, by, text_w(art, t) + 12, 18};
    f.fill(r.x, r.y, r.w, r.h, on ? LIVE : DEAD);
    f.rect(r.x, r.y, r.w, r.h, LINE);
    put_text(f, art, art.colours[0], r.x + 6, r.y + 3, t);
    if (on) {
      buttons.push_back({r, a});
      if (tip) tips.push_back({r, *tip, r.x, r.y});
    }
    return r.x + r.w + 6;
  };
  if (mode == WAGE && pay_panel()) {
    // Both pointers are used without a test because pay_panel has just checked for art and
    // records.
    const org_art::OrgArt& oa = *org_art::for_frame(f);
    const org_rec::BldPayRecs& r = *org_rec::holders().bld_pay_recs();
    const std::int32_t ox = x + 24, oy = body_top + 70;
    // The panel may reach past the window body in the takeover case, so the clip is opened here
    // and set back after the panel.
    if (takeover_case()) full_clip(f);
    oa.draw(f, r.pay_panel.file, r.pay_panel.sprite, ox + r.pay_panel.x, oy + r.pay_panel.y);
    auto pay_button = [&](const org_rec::BtnRec& b, std::uint8_t state, Btn a) {
      const gfx::Rect at = oa.draw(f, b.file, b.sprite_for(state), ox + b.x, oy + b.y);
      // A button at its limit is painted in its disabled picture but gets neither click box nor
      // tip.
      if (state == 2) return;
      const Box r{at.x, at.y, at.w, at.h};
      buttons.push_back({r, a});
      tips.push_back({r, b.tip, r.x, r.y});
    };
    pay_button(r.pay_up, plus_state, Btn::Plus);
    pay_button(r.pay_down, minus_state, Btn::Minus);
    org_rec::draw_money_at(f, oa, r.pay_digits, r.pay_box_pos.x, r.pay_box_pos.y, r.pay_box_size.x, r.pay_box_size.y,
                           ox, oy, wage);
    oa.draw(f, r.cash_label.file, r.cash_label.sprite, ox + r.cash_label.x, oy + r.cash_label.y);
    // Stays 0 when the player has no gang slot or its object is not a gang.
    std::int32_t cash = 0;
    if (const std::uint32_t pl = player_of(w); pl < w.gang_slots.size())
      if (const auto* g = w.obj(w.gang_slots[pl].gang).data.get<Class::Gang>()) cash = std::int32_t(g->cash);
    org_rec::draw_money_at(f, oa, r.cash_digits, r.cash_box_pos.x, r.cash_box_pos.y, r.cash_box_size.x,
                           r.cash_box_size.y, ox, oy, cash);
    if (takeover_case()) f.set_clip(x + 5, body_top + 1, std::min(x + 4 + bwid - 1, W), std::min(y + 21 + bhgt - 1, H));
  }
  if (mode == WAGE && !pay_panel()) {
    std::int32_t bx = x + 10;
    const std::int32_t by = y + 21 + bhgt - 24;
    // The text form offers minus above 0 and plus below 999, whatever gu19 says.
    bx = text_button(bx, by, "-", wage > 0, Btn::Minus, 144);
    bx = text_button(bx, by, "+", wage < 999, Btn::Plus, 143);
    text_button(bx, by, "Done", true, Btn::Wage, std::nullopt);
  }
  if (mode == ASK_SHUT || mode == ASK_SELL || mode == ASK_SACK) {
    const std::int32_t by = body_top + 120;
    const std::int32_t yes_x = x + 14, no_x = x + 4 + bwid - 64;
    // Index 8 is used below, so the sheet needs at least 9 pictures; otherwise text buttons stand
    // in.
    if (art.buttons.size() > 8) {
      const auto& ys = art.buttons[6];
      const auto& ns = art.buttons[8];
      f.sprite(art.colours, ys, yes_x, by);
      f.sprite(art.colours, ns, no_x, by);
      buttons.push_back({{yes_x, by, ys.width, ys.height}, Btn::Yes});
      buttons.push_back({{no_x, by, ns.width, ns.height}, Btn::No});
    } else {
      text_button(yes_x, by, "Yes", true, Btn::Yes, std::nullopt);
      text_button(no_x, by, "No", true, Btn::No, std::nullopt);
    }
  }
  // The clip belongs to the frame, so it must be opened again for whatever is drawn next.
  full_clip(f);
}

}  // namespace game::windows::building_win
