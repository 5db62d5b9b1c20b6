/*
 * Runs the three windows that float over the map (legend, lieutenant list and building) and routes
 * drawing, mouse, keys, help and tooltips to them. wins_draw opens the legend or the list on
 * request, copies the legend's choice into the plan switches, notes the frame size and then draws.
 * The stacking order runs from bottom to top: drawing walks it forwards, while presses and
 * tooltips walk it backwards, so the upper window answers first. Each window is an optional, so
 * sync_order has to drop closed ones before a walk that dereferences them. A press that starts a
 * drag sets drag_win, held steps move the window, and release ends it.
 */
#include "game/organiser/base/mapwins.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/base/maps/panels.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/team_name.hpp"
#include "game/session/session.hpp"
#include "game/shell/names.hpp"
#include "game/ui/winframe.hpp"
#include "game/views/plan/coords.hpp"
#include "game/views/plan/overlays.hpp"
#include "game/views/street/balloons.hpp"
#include "game/windows/tagged.hpp"

namespace game::organiser::mapwins {

namespace wd = ui::windrag;

namespace {

constexpr std::size_t CLIENT_INK = 255;

// Layout and hit testing both take the width from here, so they agree even when no arrow sprites
// are loaded and 12 stands in.
std::int32_t arrow_w(windows::Arrows arr) { return arr.empty() ? 12 : arr[0].width; }

// The list's height: its visible rows while it shows several, else one row.
std::int32_t list_h(const windows::List& l, const gfx::Art& art, windows::Arrows arr) {
  const std::int32_t row = l.measures(art, arr).row_h;
  return l.open && l.shown >= 2 ? row * std::int32_t(l.shown) : row;
}

// How far past the screen's edge a window may go.
std::int32_t margin(std::int32_t size) { return size < 96 ? size - 32 : 96; }

}  // namespace

// The result may be empty while the art directory is not built, which arrow_w allows for.
windows::Arrows arrows() {
  if (const formats::GameDir* dir = org_art::DIR.built()) windows::tagged::init(*dir);
  return windows::tagged::arrows();
}

// Gives a row such as "Ace" Smith, quotes included. Without name parts the row is empty but still
// present, so rows and lieutenants keep the same indices.
std::string lt_rows(const sim::world::World& w, sim::world::object::ObjId lieutenant) {
  const auto p = shell::names::parts(w, lieutenant);
  if (!p) return {};
  return base::cat("\"", p->nickname, "\" ", p->last);
}

// Row i of the list stands for lieutenants[i]. With no lieutenants the single row "None" has no
// partner, which is why draw and press check selected against lieutenants.size() and not against
// the rows.
LtList LtList::open(const gfx::Art& art, windows::Arrows arr, const sim::world::World& world,
                    const shell::overlay_bits::PlanSwitches& switches, std::int32_t w, std::int32_t h) {
  LtList l;
  std::uint32_t slot = 0;
  if (views::plan::player_gang(world, slot)) l.lieutenants = views::plan::lieutenants(world, slot);
  std::vector<std::string> rows;
  for (const auto id : l.lieutenants) rows.push_back(lt_rows(world, id));
  if (rows.empty()) rows.emplace_back("None");
  l.list.set_rows(art, std::move(rows));
  if (const auto chosen = views::plan::selected_lieutenant(world, switches)) {
    const auto it = std::find(l.lieutenants.begin(), l.lieutenants.end(), *chosen);
    if (it != l.lieutenants.end()) {
      const std::size_t i = std::size_t(it - l.lieutenants.begin());
      // The highest top that still fills the list. With 10 rows and 4 shown it is 6, so choosing
      // row 8 scrolls to 6 and choosing row 3 scrolls to 3. The size test comes first because the
      // unsigned subtraction would wrap on a short list.
      const std::size_t last = l.list.rows.size() > l.list.shown ? l.list.rows.size() - l.list.shown : 0;
      l.list.selected = i;
      l.list.top = std::min(i, last);
    }
  }
  // On an 800 by 600 frame the limits become left -96, right 896 and bottom 696. The top limit is
  // 0, with no margin above the screen.
  const std::int32_t mw = margin(w), mh = margin(h);
  l.geom.x = 400;
  l.geom.y = 70;
  // The 14 is the list's inset of 8 plus the 6 that zone adds to the list's width, so the
  // clickable list area ends exactly at the window's width. A list 100 wide with arrows of 12
  // gives 126.
  l.geom.w = std::max(l.list.width + arrow_w(arr) + 14, 78);
  l.geom.h = list_h(l.list, art, arr) + 78;
  l.geom.top = 0;
  l.geom.bottom = h + mh;
  l.geom.left = -mw;
  l.geom.right = w + mw;
  return l;
}

// Drawing, hit testing, presses and hovering all take the list's corner from here, so the rows
// stay under the mouse where they are seen. The 70 leaves room above for the portrait.
std::pair<std::int32_t, std::int32_t> LtList::list_at(const gfx::Art& art) const {
  return {geom.x + 8, geom.y + wd::Borders::of(art).title + 70};
}

void LtList::draw(gfx::Frame& f, const gfx::Art& art, windows::Arrows arr, const sim::world::World& world,
                  bool small_faces) {
  const wd::Borders b = wd::Borders::of(art);
  ui::winframe::draw(f, art.colours, art.sprites, geom.x, geom.y, geom.w, geom.h, 2);
  const std::int32_t cx = geom.x + b.left, cy = geom.y + b.title;
  f.fill(cx, cy, geom.w, geom.h, art.colours[CLIENT_INK]);
  const org_art::OrgArt* org = org_art::for_frame(f);
  // Fails for the "None" row, which has no person to portray.
  if (org && list.selected < lieutenants.size()) {
    // The portrait is clipped to the client area and the old clip is put back before the list is
    // drawn, as an open list may reach below the window. The sums are widened to 64 bits so that
    // they cannot overflow.
    const gfx::Clip saved = f.clip;
    f.set_clip(cx, cy, std::int64_t{cx} + geom.w, std::int64_t{cy} + geom.h);
    // The world keeps no face seed offset.
    portraits.draw(f, org->colours, world, lieutenants[list.selected], cx + 4, cy + 4, 0, small_faces);
    f.clip = saved;
  }
  const auto [lx, ly] = list_at(art);
  list.draw_at(f, art, arr, lx, ly);
}

// Returns one number space for two things: values from LIST up are parts of the list, lower ones
// are parts of the window frame, and nullopt means outside both.
std::optional<std::uint32_t> LtList::zone(const gfx::Art& art, windows::Arrows arr, std::int32_t x,
                                          std::int32_t y) const {
  const auto [lx, ly] = list_at(art);
  const std::int32_t aw = list.width + arrow_w(arr) + 6, ah = list_h(list, art, arr) + 6;
  // The list is tested before the frame, since its height grows when it opens while geom.h stays
  // as it was set. The 3 is the list's inset, so with lx 408 a press at x 420 reaches the list as
  // 9.
  if (x >= lx && y >= ly && x < lx + aw && y < ly + ah) return LIST + list.zone(art, arr, x - lx - 3, y - ly - 3);
  const std::uint32_t z = geom.hit(wd::Borders::of(art), wd::STYLE_ONE_BUTTON, x, y);
  if (z == wd::OUTSIDE) return std::nullopt;
  return z;
}

// The first result tells whether the press was taken, the second whether the window is to close.
// wins_press tries a drag first, so a press that starts one does not get here.
LtList::Pressed LtList::press(const gfx::Art& art, windows::Arrows arr, shell::overlay_bits::PlanSwitches& switches,
                              std::int32_t x, std::int32_t y) {
  const auto z = zone(art, arr, x, y);
  if (z && *z >= LIST) {
    const auto [lx, ly] = list_at(art);
    (void)lx;
    // The plan switches store the position in the lieutenant list, not the object id, so this
    // index relies on lieutenants having the order that views::plan::lieutenants gave.
    if (list.press_at(art, arr, ly, *z - LIST, y) && list.selected < lieutenants.size())
      views::plan::set_lieutenant(switches, std::uint32_t(list.selected));
    return {true, false};
  }
  // A press anywhere off the list folds it up, even one outside the window. That one is then
  // reported as not taken, so windows below can still have it.
  list.close();
  if (!z) return {};
  return {true, *z == wd::CLOSE};
}

void LtList::hover(const gfx::Art& art, windows::Arrows arr, std::int32_t x, std::int32_t y) {
  const auto [lx, ly] = list_at(art);
  list.hover_at(art, arr, lx, ly, x, y);
}

void LtList::held(const gfx::Art& art, windows::Arrows arr, std::int32_t y) { list.held_at(art, arr, y); }

bool MapWins::is_open(Win w) const {
  switch (w) {
    case Win::Legend: return legend.has_value();
    case Win::LtList: return lt_list.has_value();
    case Win::Building: return building.has_value();
  }
  return false;
}

// Windows that stay open keep their places, and newly opened ones go on top. If order holds only
// LtList and the legend opens, it becomes LtList, Legend. When several open at once, the building
// window ends uppermost.
void MapWins::sync_order() {
  std::erase_if(order, [&](Win w) { return !is_open(w); });
  for (Win w : {Win::Legend, Win::LtList, Win::Building})
    if (is_open(w) && std::find(order.begin(), order.end(), w) == order.end()) order.push_back(w);
  // A drag must not outlive its window, because drag_win is later used to pick which optional to
  // dereference.
  if (drag_win != NO_DRAG && !is_open(Win(drag_win))) drag_win = NO_DRAG;
}

// A closed window gives nullopt, so callers may ask about any window without checking is_open
// first.
std::optional<std::uint32_t> MapWins::zone(const gfx::Art& art, windows::Arrows arr, Win w, std::int32_t x,
                                           std::int32_t y) const {
  switch (w) {
    case Win::Legend: return legend ? legend->zone(art, arr, x, y) : std::nullopt;
    case Win::LtList: return lt_list ? lt_list->zone(art, arr, x, y) : std::nullopt;
    case Win::Building: return building ? building->zone(x, y) : std::nullopt;
  }
  return std::nullopt;
}

bool MapWins::drag_begin(const gfx::Art& art, windows::Arrows arr, Win w, std::int32_t x, std::int32_t y) {
  if (!is_open(w)) return false;
  const auto z = zone(art, arr, w, x, y);
  if (!z) return false;
  // An empty result means this zone does not start a drag, and the press is left for the window's
  // own handler.
  const auto d = wd::Drag::begin(*z, true, w == Win::Building, x, y);
  if (!d) return false;
  drag = *d;
  drag_win = std::uint8_t(w);
  return true;
}

void MapWins::drag_step(const gfx::Art& art, std::int32_t x, std::int32_t y, bool release) {
  if (drag_win == NO_DRAG) return;
  const Win w = Win(drag_win);
  // The window may have closed since the drag began, and the geometry pointer below needs it to
  // exist.
  if (!is_open(w)) {
    drag_win = NO_DRAG;
    return;
  }
  wd::Geom* g = w == Win::Legend ? &legend->geom : w == Win::LtList ? &lt_list->geom : &building->geom;
  const wd::Borders b = w == Win::Building ? building->borders : wd::Borders::of(art);
  // The limits use the frame size noted by the latest wins_draw, not a size passed in with the
  // mouse.
  drag.step(*g, b, screen_size.first, screen_size.second, x, y);
  if (w == Win::Building && drag.mode != 2) building->user_sized = true;
  if (release) drag_win = NO_DRAG;
}

// Returns 0 for a zone without help. wins_help passes that 0 on, which still marks the point as
// lying on a window.
std::int32_t lt_list_help(std::uint32_t zone) {
  if (zone == LIST + windows::List::ROWS || zone == LIST + windows::List::UP) return 504;
  if (zone == wd::INNER || zone == wd::TITLE) return 521;
  return 0;
}

std::int32_t legend_help(std::uint32_t zone) {
  switch (zone) {
    case wd::STRIP_REST: return 523;
    case wd::STRIP: return 508;
    case wd::STRIP + 1: return 509;
    case wd::STRIP + 2: return 510;
    case LIST + windows::List::ROWS:
    case LIST + windows::List::UP: return 504;
    case windows::legend::SEARCH: return 503;
    default: return 0;
  }
}

}  // namespace game::organiser::mapwins

namespace game::organiser {

namespace {

using mapwins::Win;
namespace lg = windows::legend;

}  // namespace

bool Organiser::wins_press(const gfx::Art& art, session::Session& s, std::int32_t x, std::int32_t y) {
  const windows::Arrows arr = mapwins::arrows();
  mapwins::MapWins& m = windows;
  m.sync_order();
  // Reversed, so the window drawn last is asked first.
  const std::vector<Win> top_down(m.order.rbegin(), m.order.rend());
  for (const Win w : top_down) {
    // Dragging is tried before the window's own press, so a zone that starts a drag is not also
    // handled as a click.
    if (m.drag_begin(art, arr, w, x, y)) return true;
    switch (w) {
      case Win::LtList: {
        const auto p = m.lt_list->press(art, arr, s.plan_switches, x, y);
        // This break leaves only the switch, so the loop goes on to the next window down.
        if (!p.taken) break;
        if (p.close) {
          m.lt_list.reset();
          // The overlay bit is cleared with the window, because wins_draw opens the list only
          // while 0x8 is set.
          overlay_bits &= ~0x8u;
        }
        return true;
      }
      case Win::Building:
        if (!m.building->click(s.world, x, y, views::street::now_ms())) break;
        if (m.building->close_requested) m.building.reset();
        return true;
      case Win::Legend: {
        // Read before the press, since the variant is still needed to choose the overlay bit after
        // the legend has been reset.
        const bool controlled = m.legend->variant == lg::Variant::Controlled;
        const std::int32_t r = m.legend->press(art, arr, s.world, x, y, views::street::now_ms());
        if (r == lg::NOT_TAKEN) break;
        // Any result other than TAKEN or NOT_TAKEN closes the legend.
        if (r != lg::TAKEN) {
          m.legend.reset();
          overlay_bits &= controlled ? ~0x20u : ~0x100u;
        }
        return true;
      }
    }
  }
  return false;
}

void Organiser::wins_held(const gfx::Art& art, std::int32_t x, std::int32_t y) {
  mapwins::MapWins& m = windows;
  // While a window is dragged no window gets held events, so lists do not scroll under the moving
  // mouse.
  if (m.drag_win != mapwins::NO_DRAG) {
    m.drag_step(art, x, y, false);
    return;
  }
  const windows::Arrows arr = mapwins::arrows();
  if (m.legend) m.legend->held(art, arr, y);
  if (m.lt_list) m.lt_list->held(art, arr, y);
  if (m.building) m.building->held(x, y, views::street::now_ms());
}

void Organiser::wins_release(const gfx::Art& art, session::Session& s, std::int32_t x, std::int32_t y) {
  mapwins::MapWins& m = windows;
  // No last drag step is made, so the window stays where the latest held step put it.
  m.drag_win = mapwins::NO_DRAG;
  const windows::Arrows arr = mapwins::arrows();
  if (m.legend) m.legend->release(art, arr, y);
  if (m.lt_list) m.lt_list->list.release(art, arr, y);
  if (!m.building) return;
  m.building->release_at(s.world, x, y);
  // The exchange empties sacked as it is read, so one sacking takes the person off the clipboard
  // once and not again on the next release.
  if (const auto person = std::exchange(m.building->sacked, std::nullopt))
    orders.clip.remove_person(s.world, orders::player_slot(s.world), *person);
}

void Organiser::wins_hover(const gfx::Art& art, std::int32_t x, std::int32_t y) {
  const windows::Arrows arr = mapwins::arrows();
  if (windows.legend) windows.legend->hover(art, arr, x, y);
  if (windows.lt_list) windows.lt_list->hover(art, arr, x, y);
}

// Keys go to the first taker: the team name, then the options edit field, then the legend. A field
// being edited swallows the key even if it returns no text.
void Organiser::wins_key(session::Session& s, std::uint32_t key) {
  if (people::team_key(people, s, key, views::street::now_ms())) return;
  if (pages.options.edit && pages.options.edit->editing) {
    if (auto text = pages.options.edit->key(key)) pages.options.save_name = std::move(*text);
    return;
  }
  if (windows.legend) windows.legend->key(s.world, key, views::street::now_ms());
}

bool Organiser::wins_at(const gfx::Art& art, std::int32_t x, std::int32_t y) const {
  const windows::Arrows arr = mapwins::arrows();
  for (const Win w : {Win::Building, Win::LtList, Win::Legend})
    if (windows.zone(art, arr, w, x, y)) return true;
  return false;
}

// Has three outcomes: nullopt when no window is hit, 0 for a window without help at that point,
// and otherwise a help number. The windows are asked in a fixed order, not by stacking.
std::optional<std::int32_t> Organiser::wins_help(const gfx::Art& art, const session::Session& s, std::int32_t x,
                                                 std::int32_t y) const {
  const windows::Arrows arr = mapwins::arrows();
  // The building window is not drawn while the week box is up, so it gives no help then and the
  // windows after it are asked.
  if (windows.building && !s.week_box && windows.building->zone(x, y))
    return windows.building->help(x, y).value_or(0);
  if (const auto z = windows.zone(art, arr, Win::LtList, x, y)) return mapwins::lt_list_help(*z);
  if (const auto z = windows.zone(art, arr, Win::Legend, x, y)) return mapwins::legend_help(*z);
  return std::nullopt;
}

std::int32_t Organiser::help_at(const gfx::Art& art, const session::Session& s, std::int32_t x,
                                std::int32_t y) const {
  // A 0 from a window also ends the search, so a window without help hides the help of the map
  // beneath it.
  if (const auto h = wins_help(art, s, x, y)) return *h;
  if (const auto h = maps::map_help(*this, x, y)) return *h;
  const auto [px, py] = scale_point(x, y);
  const std::vector<org_rec::RecTip> tips = money.tips.zones;
  // Searched from the last zone to the first, so where two overlap the one added later wins.
  for (auto it = tips.rbegin(); it != tips.rend(); ++it)
    if (px >= it->x && px < it->x + it->w && py >= it->y && py < it->y + it->h) return it->help;
  return 0;
}

bool Organiser::takes_mouse(const gfx::Art& art, const session::Session& s, std::int32_t x, std::int32_t y) const {
  if (wins_help(art, s, x, y)) return true;
  // Adds one case to the test above: the building window still takes the mouse while the week box
  // hides its help.
  if (wins_at(art, x, y)) return true;
  if (maps::map_help(*this, x, y)) return true;
  return mouse_hit(x, y).has_value();
}

// A leading 0 means a window without a tip, and a leading 1 is followed by the tip's number and
// position. The default value is returned when no window answers.
Organiser::WinsTip Organiser::wins_tooltip(const gfx::Art& art, const session::Session& s, std::int32_t x,
                                           std::int32_t y) const {
  const windows::Arrows arr = mapwins::arrows();
  for (auto it = windows.order.rbegin(); it != windows.order.rend(); ++it) {
    // Also skips windows that closed since the last sync_order, which this const method cannot
    // run.
    if (!windows.zone(art, arr, *it, x, y)) continue;
    switch (*it) {
      case Win::LtList:
        return {0};
      case Win::Building:
        // Continues the outer loop, so the window below the hidden building window may answer.
        if (s.week_box) continue;
        if (const auto t = windows.building->tooltip(x, y)) return {1, t->id, t->ax, t->ay};
        return {0};
      case Win::Legend:
        if (const auto t = windows.legend->tooltip(art, x, y)) return {1, t->number, t->x, t->y};
        return {0};
    }
  }
  return {};
}

void Organiser::wins_draw(gfx::Frame& f, const gfx::Art& art, session::Session& s) {
  const windows::Arrows arr = mapwins::arrows();
  mapwins::MapWins& m = windows;
  std::uint32_t slot = 0;
  views::plan::player_gang(s.world, slot);
  if (m.legend_next != mapwins::NO_LEGEND) {
    // Capped before narrowing to a byte, as slot 256 would otherwise wrap to 0.
    m.legend = lg::Legend::open(art, arr, s.world, lg::Variant(m.legend_next), std::uint8_t(std::min(slot, 255u)),
                                f.width, f.height);
    m.legend_next = mapwins::NO_LEGEND;
  }
  // The request is dropped on the next line even if the overlay bit is off, so it cannot open the
  // list at some later time. Opening again replaces the old window and puts it back at 400, 70.
  if (m.lt_list_wanted && (overlay_bits & 0x8u)) m.lt_list = mapwins::LtList::open(art, arr, s.world, s.plan_switches, f.width, f.height);
  m.lt_list_wanted = false;
  if (m.legend) {
    m.legend->update(art, arr, s.world);
    const auto type = m.legend->selected_type();
    // The legend's choice is written on each draw while it is open, with -1 when no type is
    // selected.
    views::plan::set_filter(s.plan_switches, type ? std::int32_t(*type) : -1);
    views::plan::set_mode(s.plan_switches, std::uint8_t(m.legend->mode()));
  }
  m.screen_size = {f.width, f.height};
  // Must follow the openings above and precede the loop, which dereferences each window named in
  // order.
  m.sync_order();
  for (const Win w : m.order) {
    switch (w) {
      case Win::LtList: m.lt_list->draw(f, art, arr, s.world, small_faces); break;
      case Win::Building:
        if (!s.week_box) m.building->draw(f, art, s.world);
        break;
      case Win::Legend: m.legend->draw(f, art, arr, views::street::now_ms()); break;
    }
  }
}

}  // namespace game::organiser
