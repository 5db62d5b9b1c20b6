/*
 * Routes presses, releases, pointer moves and a few keys to whatever lies in front at that point.
 * A press runs through a fixed order of boxes, windows, toolbar and popups, and reaches the
 * current view when none of them stops it. What a press begins (a window drag, a selected area, a
 * held button) is kept in the shared Ui and ended by the release. Windows and the toolbar work in
 * UI units, while the plan, the rooftop and the street's map work in frame pixels, so points are
 * converted on the way. The cursor, help and hover queries make similar front to back searches and
 * must stay in step with the press order.
 */
#include "game/loop/routing.hpp"

#include <algorithm>
#include <cstdlib>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/loop/org_result.hpp"
#include "game/ui/cursor.hpp"
#include "game/ui/quitbox.hpp"
#include "game/shell/mods_glue.hpp"
#include "game/org_art/org_art.hpp"
#include "game/views/street/balloons.hpp"
#include "game/ui/uiscale.hpp"
#include "game/loop/views.hpp"
#include "game/windows/tagged.hpp"
#include "game/loop/wins/help.hpp"
#include "game/loop/wins/legend.hpp"
#include "game/loop/wins/popups.hpp"
#include "game/loop/win_drag.hpp"
#include "sim/week/access.hpp"
#include "sim/world/block_grid.hpp"
#include "game/loop/view/plan.hpp"

namespace game::loop {

namespace {

using loop::Target;

// Division that rounds down for negative values too: -1 by 2 gives -1, where plain division gives
// 0. Without this a pointer just left of or above the frame would count as being on the first UI
// column or row. k must not be 0.
std::int32_t floor_div(std::int32_t a, std::int32_t k) {
  std::int32_t q = a / k;
  if ((a % k != 0) && ((a < 0) != (k < 0))) --q;
  return q;
}

// At scale 2 pixel 7 becomes unit 3, and view_press multiplies back to pixel 6, so positions
// inside one UI unit are not told apart by presses on a view.
Point to_ui(std::int32_t x, std::int32_t y) {
  const std::int32_t k = ui::uiscale::runtime_scale();
  return {floor_div(x, k), floor_div(y, k)};
}

bool street_current(const Ui& ui) { return current_view(ui) == ViewKind::street; }

// Popups take input while the street is current or the rooftop is shown.
bool popups_live(const Ui& ui) {
  // The street object must exist even while the rooftop is shown over it, because a popup's answer
  // may have to centre the street.
  return ui.view.street.present() && (street_current(ui) || ui.view.roof.state());
}

// The building windows' rectangles, topmost first; one not placed yet
// counts as its default place.
std::vector<popups::Place> buildings_topmost(const WindowStack& st) {
  std::vector<popups::Place> out;
  // A higher index lies nearer the front, so the walk goes down from the last one.
  for (std::int32_t i = st.count(Win::Building) - 1; i >= 0; --i)
    out.push_back(st.place(Win::Building, i).value_or(popups::Place{4, 47, 224, 259}));
  return out;
}

// A drag of window (t, i) from the press at (u, v), when the zone allows.
bool try_drag(session::Session& s, Ui& ui, const WindowHit& hit, std::int32_t u, std::int32_t v) {
  // While the week box is up only the help window, the box itself and the quit box may be dragged.
  // A refused drag returns false, and the press goes on to the ordinary handling.
  const bool box = s.week_box.has_value();
  if (box && hit.target != Target::Help && hit.target != Target::WeekBox && hit.target != Target::Quit) return false;
  auto d = drag_start(hit.zone, hit.movable, hit.resizable);
  if (!d) return false;
  // The press point is stored with the drag. It is the grab point that win_drag_step works from
  // and hands back when a resize ends.
  ui.drag = loop::Drag{hit.target, hit.index, d->mode, d->right, d->top, d->bottom, u, v};
  ui.cursor = d->cursor;
  return true;
}

void show_help(Ui& ui, std::int32_t page) { wins::show_help(ui.windows, page); }

bool help_hit(const Ui& ui, std::int32_t u, std::int32_t v) { return ui.windows.zone(Win::Help, 0, u, v) != 0; }

// The help page of the game screen under (u, v).
std::int32_t screen_help(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t u, std::int32_t v) {
  // The first window with a zone under the point settles the page and nothing behind it is asked.
  // The help window and the week box have no page of their own and give 0, which shows the help
  // window at page 0.
  if (help_hit(ui, u, v)) return 0;
  if (auto wb = ui::week_box(art, s, ui.week_box_place, ui.screen_w, ui.screen_h); wb && wb->zone(art, u, v))
    return 0;
  if (std::int32_t z = ui.windows.zone(Win::Log, 0, u, v)) return log_help(z);
  if (ui.windows.zone(Win::Tagged, 0, u, v)) return 0;
  // The flag says whether the lieutenant list lies before or behind the legend, so exactly one of
  // the two checks around the legend runs.
  if (ui.lt_list_first)
    if (std::int32_t z = ui.windows.zone(Win::LtList, 0, u, v)) return lt_list_help(z);
  if (std::int32_t z = ui.windows.zone(Win::Legend, 0, u, v)) return legend_help(z);
  if (!ui.lt_list_first)
    if (std::int32_t z = ui.windows.zone(Win::LtList, 0, u, v)) return lt_list_help(z);
  if (popups_live(ui))
    if (const wins::PopupsWindow* pw = wins::popups_window(ui.windows))
      if (const auto hit = pw->top_zone(u, v)) return popup_help(hit->second);
  // A building with no page for the point, or any building while the week box is up, does not end
  // the search: the toolbar and the view behind it are asked next.
  if (auto b = front_building(ui.windows, u, v)) {
    if (!s.week_box)
      if (auto page = wins::building(ui.windows, *b)->help(u, v)) return *page;
  }
  const ViewKind kind = current_view(ui);
  toolbar::Layout layout = toolbar_layout(art, ui, ui.screen_w, ui.screen_h);
  std::int32_t zone = toolbar::hit(layout, ui::windrag::Borders::of(art).bottom, u, v);
  // Zone 9 stands for the open view when the toolbar is missed. On the street a hit on the column
  // then replaces it, and on the plan it leads to page 500.
  if (zone == 0) zone = 9;
  if (kind == ViewKind::street && zone == 9)
    if (auto c = ui.view.street.column_hit(u, v, shell::mods_glue::hud_active(ui.mods))) zone = *c;
  switch (kind) {
    case ViewKind::rooftop:
      return view::view_help(true, zone);
    case ViewKind::street:
      return view::view_help(false, zone);
    case ViewKind::plan:
      break;
  }
  return plan_help(zone);
}

// Handles a press while the organiser is open and uses it up on every path, so nothing behind the
// organiser hears of it. In order: a miss of the modal box, help mode, the help window, then the
// organiser's own parts.
bool organiser_press(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t u, std::int32_t v, bool dbl) {
  if (ui.organiser->modal_miss(u, v)) return true;
  const std::int32_t hz = ui.windows.zone(Win::Help, 0, u, v);
  if (ui.help_mode) {
    if (hz != 0) {
      ui.help_mode = false;
      show_help(ui, 0);
      return true;
    }
    // A press the organiser does not take leaves help mode on, so the next press can still ask for
    // a page.
    if (!ui.organiser->takes_mouse(u, v)) return true;
    ui.help_mode = false;
    show_help(ui, ui.organiser->help(u, v).value_or(0));
    return true;
  }
  if (hz != 0) {
    // The drag is set up by hand because click returns through here before it reaches window_at.
    // Mode 2 moves the window, zone 400 closes it, and the other zones just swallow the press.
    if (hz == 402) {
      ui.drag = loop::Drag{Target::Help, 0, 2, false, false, false, u, v};
      ui.cursor = 11;
    } else if (hz == 400) {
      ui.windows.close(s, Win::Help, 0);
    }
    return true;
  }
  const std::int32_t code = ui.organiser->hit(u, v);
  // Codes 47, 48 and 49 skip the organiser's inner windows and go straight to its click. Other
  // codes reach the click only when wins_press declines.
  if (code != 47 && code != 48 && code != 49 && ui.organiser->wins_press(art, s, u, v)) return true;
  org_result(s, ui, ui.organiser->click(s, u, v, dbl));
  return true;
}

// The plan's tile for a plan point: 15 street units a plan unit.
Point plan_tile(Point p) { return {p.x * 15 / 96, p.y * 15 / 96}; }

// Hands a press that nothing in front has stopped to the current view, and returns false on every
// path. The street acts at once, the rooftop may open a building or the street, and the plan
// records a selection for later steps to use.
bool view_press(session::Session& s, Ui& ui, const gfx::Art& art, std::span<const plan::Marker> markers,
                std::int32_t u, std::int32_t v, bool dbl) {
  const std::int32_t k = ui::uiscale::runtime_scale();
  const std::int32_t X = u * k, Y = v * k;
  const std::uint64_t now = views::street::now_ms();
  switch (current_view(ui)) {
    case ViewKind::street: {
      view::Street& street = ui.view.street;
      const bool docked = shell::mods_glue::hud_active(ui.mods);
      const StreetInfo st = street.info();
      // A press during a pending jump is dropped before anything is recorded.
      if (st.jump_pending) return false;
      if (st.armed && !street.column_hit(u, v, docked)) street.flip_click(X, Y);
      StreetClick c = street.map_click(s, art, X, Y, ui.ctrl_down, dbl, now, docked);
      // Recorded after the click has been judged, and cleared again by release.
      ui.street_press = true;
      ui.street_press_x = X, ui.street_press_y = Y;
      street_click_done(s, ui, art, c, X, Y);
      return false;
    }
    case ViewKind::rooftop: {
      const RoofState* r = ui.view.roof.state();
      // The state cannot be null here, because current_view answers rooftop only when there is
      // one.
      if (!r->screen.contains(X, Y)) return false;
      // Bit 3 of the view flags turns area selection on. The drag starts here, drag_to extends it,
      // and release paints it if the bit and the selected lieutenant are still there.
      if ((ui.view_flags & (1u << 3)) && view::selected_lieutenant(s) && !r->hover) ui.view.roof.area_drag(X, Y);
      RoofClick c = ui.view.roof.click(s, art, X, Y, dbl, now);
      if (c.kind == 1) {
        // The selection is written as if the block had been pressed on the plan, so it is in place
        // when open_building runs.
        ui.plan_press = PlanPress{0, sim::world::block_of(c.x), sim::world::block_of(c.y), c.x, c.y};
        open_building(s, ui);
      } else if (c.kind == 2) {
        rooftop_to_street(s, ui, c.x, c.y);
      }
      return false;
    }
    case ViewKind::plan:
      break;
  }
  auto p = to_plan(ui.plan_view, X, Y);
  if (!p) return false;
  // While a view pick is waiting, the press only says where to open that view, and the plan's
  // selection stays as it was.
  if (ui.view_pick) {
    ViewPick pick = *ui.view_pick;
    open_view_at(s, ui, art, pick, X, Y);
    return false;
  }
  // A marker within 4 plan units wins over the block beneath it. The selection's kind tells them
  // apart: 1 holds a marker's id, 0 a block and its tile, 2 a block outside the city.
  std::optional<std::int32_t> marker;
  if (ui.show_markers) marker = pick_marker(markers, p->x, p->y, 4);
  if (marker) {
    ui.plan_press = PlanPress{1, *marker, 0, 0, 0};
  } else {
    // The shift rounds down, so a point at -1 gives block -1 and is refused below. A division by
    // 32 would give 0 and select the first block.
    const std::int32_t bx = p->x >> 5, by = p->y >> 5;
    if (bx >= 0 && by >= 0 && bx < s.world.city_width() && by < s.world.city_height()) {
      // Plan point 100 gives tile 100 * 15 / 96 = 15 and block 100 >> 5 = 3, since a block is 32
      // plan units or 5 tiles wide.
      const Point t = plan_tile(*p);
      ui.plan_press = PlanPress{0, bx, by, t.x, t.y};
    } else {
      ui.plan_press = PlanPress{2, bx, by, 0, 0};
    }
  }
  plan_label_at(s, ui, art, X, Y);
  // The area begins as the single pressed block. The first corner stays fixed and drag_to moves
  // the second.
  if (ui.plan_press.kind == 0 && (ui.view_flags & (1u << 3)))
    ui.plan_area = PlanArea{true, ui.plan_press.a, ui.plan_press.b, ui.plan_press.a, ui.plan_press.b};
  return false;
}

}  // namespace

// The rooftop comes first because the street may still exist beneath it. in_street alone is not
// enough: without a street object the answer falls back to the plan.
ViewKind current_view(const Ui& ui) {
  if (ui.view.roof.state()) return ViewKind::rooftop;
  if (ui.in_street && ui.view.street.present()) return ViewKind::street;
  return ViewKind::plan;
}

// Turns a frame zone into a drag: 402 moves the window and needs movable, 1 to 8 are its corners
// and edges and need resizable. Other zones start no drag, so the press stays with the window's
// contents.
std::optional<DragStart> drag_start(std::int32_t zone, bool movable, bool resizable) {
  if (zone == 402) {
    if (!movable) return std::nullopt;
    return DragStart{2, false, false, false, 11};
  }
  if (zone < 1 || zone > 8 || !resizable) return std::nullopt;
  // The fields are mode, right, top, bottom and cursor, and mode 1 means the left edge. Zone 3,
  // the top right corner, is therefore mode 0 with right and top set and cursor 15. drag_cursor
  // must give the same shapes.
  static constexpr DragStart table[8] = {
      {1, false, true, false, 14}, {1, false, false, true, 15}, {0, true, true, false, 15},
      {0, true, false, true, 14},  {1, false, false, false, 12}, {0, true, false, false, 12},
      {0, false, true, false, 13}, {0, false, false, true, 13},
  };
  return table[zone - 1];
}

// Derives the cursor from the edges held: 14 for top left and bottom right, 15 for the other two
// corners, 12 for a side, 13 for top or bottom alone, 11 for a move.
std::int32_t drag_cursor(const loop::Drag& d) {
  if (d.mode == 2) return 11;
  const bool left = d.mode == 1;
  if (left || d.right) {
    if (d.top) return left ? 14 : 15;
    if (d.bottom) return left ? 15 : 14;
    return 12;
  }
  return 13;
}

// Gives the help page of a log zone, 0 for none. Two runs are offsets: 101 to 103 give pages 90 to
// 92, and 104 to 109 give 540 to 545.
std::int32_t log_help(std::int32_t z) {
  if (z == 9 || z == 402) return 533;
  if (z == 11) return 523;
  if (z == 100) return 89;
  if (z >= 101 && z <= 103) return z - 11;
  if (z >= 104 && z <= 109) return z + 436;
  switch (z) {
    case 408: return 93;
    case 409: return 95;
    case 410: return 96;
    case 411: return 94;
    case 412: return 97;
    case 413: return 98;
    default: return 0;
  }
}

// Expects the window's raw zone. window_at reports zones from 4096 up as 9, which would turn page
// 504 into 521 here.
std::int32_t lt_list_help(std::int32_t z) {
  if (z == 4105 || z == 4499) return 504;
  if (z == 9 || z == 402) return 521;
  return 0;
}

std::int32_t legend_help(std::int32_t z) {
  switch (z) {
    case 11: return 523;
    case 100: return 508;
    case 101: return 509;
    case 102: return 510;
    case 4105:
    case 4499: return 504;
    case 8201: return 503;
    default: return 0;
  }
}

// Zones 101 to 104 give pages 535 to 538.
std::int32_t popup_help(std::int32_t z) {
  if (z == 9 || z == 402) return 506;
  if (z == 100) return 534;
  if (z >= 101 && z <= 104) return z + 434;
  return 0;
}

// Zones 103 to 117 give pages 4 to 18, and 408 to 412 give 84 to 88. Zone 102 is in neither run
// and gives 0.
std::int32_t plan_help(std::int32_t z) {
  if (z == 9) return 500;
  if (z == 100) return 1;
  if (z == 101) return 2;
  if (z >= 103 && z <= 117) return z - 99;
  if (z >= 408 && z <= 412) return z - 324;
  return 0;
}

// Scroll that puts point c in the middle of a view v long on a map l long. With c 640 and v 400 it
// asks for 440, which clamp_offset then fits to the map and the view.
std::int32_t plan_scroll_for(std::int32_t c, std::int32_t v, std::int32_t l) {
  return views::plan::clamp_offset(c - v / 2, l, v);
}

// Takes frame pixels and gives nothing outside the plan's view, whose right and bottom edges are
// exclusive. With the view at x 10 and scrolled by 200, pixel 15 is plan point 205.
std::optional<Point> to_plan(const PlanView& v, std::int32_t x, std::int32_t y) {
  if (x < v.x || y < v.y || x >= v.x + v.w || y >= v.y + v.h) return std::nullopt;
  return Point{x - v.x + v.off_x, y - v.y + v.off_y};
}

std::optional<std::int32_t> pick_marker(std::span<const plan::Marker> markers, std::int32_t x, std::int32_t y,
                                        std::int32_t radius) {
  const auto id = views::plan::pick(markers, x, y, radius);
  if (!id) return std::nullopt;
  return static_cast<std::int32_t>(*id);
}

// Offers a press to each layer from front to back, and the first that stops it ends the call. The
// order of the blocks is the rule for what covers what: moving one changes which window gets a
// press where two overlap, and the other searches would no longer agree with it.
bool click(session::Session& s, Ui& ui, const gfx::Art& art, std::span<const plan::Marker> markers, std::int32_t x,
           std::int32_t y) {
  const auto [u, v] = to_ui(x, y);
  bool dbl = false;
  DoubleClick& dc = ui.double_click;
  if (!dc.down) {
    dc.down = true;
    const std::uint64_t now = views::street::now_ms();
    // release sets second_until. With an interval of 500 ms, a release at 1000 makes a press at
    // 1200 a double one and latches until 1200 + 2000 = 3200. Until a release later than that
    // clears down, further presses count as single.
    if (now < dc.second_until) {
      dc.latch_until = now + 4 * dc.interval_ms;
      dbl = true;
    }
  }
  // The merger window gets every press wherever it falls. Its closing is decided in release.
  if (Window* m = ui.windows.top(Win::Merger)) {
    m->press(s, art, u, v);
    return true;
  }
  if (ui.organiser->is_open()) return organiser_press(s, ui, art, u, v, dbl);
  if (ui.quit_box) {
    // With the quit box up window_at can report only that box, so no other window can be dragged.
    // Any other press goes to the box and stops there.
    if (auto hit = window_at(s, ui, art, u, v); hit && try_drag(s, ui, *hit, u, v)) return true;
    ui.quit_box->press(art, u, v);
    return true;
  }
  clock::SessionGame game(s);
  if (ui.clock) {
    // With the mods' HUD active, clock zone 9, where cursor_at shows the move shape, uses the
    // press up before the clock's own press can see it.
    if (shell::mods_glue::hud_active(ui.mods) && ui.clock->hit(game, u, v) == 9) return true;
    if (ui.clock->press(game, u, v)) return true;
  }
  // Help mode lasts for one press. It comes after the clock, which therefore still works in help
  // mode, and it waits while a pick is running.
  if (ui.help_mode && !ui.picking) {
    ui.help_mode = false;
    show_help(ui, screen_help(s, ui, art, u, v));
    return true;
  }
  // Frame zones are tried before any window's contents, so a press on a border or title starts a
  // drag and never reaches the window's own press.
  if (auto hit = window_at(s, ui, art, u, v); hit && try_drag(s, ui, *hit, u, v)) return true;
  if (Window* help = ui.windows.top(Win::Help)) {
    const WinPress p = help->press(s, art, u, v);
    if (p.close) ui.windows.close(s, Win::Help, 0);
    if (p.taken) return true;
  }
  const std::int32_t k = ui::uiscale::runtime_scale();
  // During a pick the log, the legend, the toolbar and the views get no presses. One on the plan
  // answers the pick, and one outside it leaves the pick waiting.
  if (ui.picking) {
    if (auto p = to_plan(ui.plan_view, u * k, v * k)) {
      const Point t = plan_tile(*p);
      PickAnswer a{t.x, t.y, false, 0, false};
      // pick_marker returns only an id, so the marker is looked up again to learn whether it is a
      // vehicle. A vehicle is not reported, and the answer then holds just the tile.
      if (ui.show_markers)
        if (auto id = pick_marker(markers, p->x, p->y, 4))
          for (const auto& m : markers)
            if (std::int32_t(m.id) == *id && !m.vehicle) {
              a.marker = true;
              a.id = *id;
              break;
            }
      end_pick(s, ui, a);
    }
    return false;
  }
  // The week box stops every press that gets this far. Here only a hit on its button is noted; the
  // box closes if the release hits the button as well.
  if (auto wb = ui::week_box(art, s, ui.week_box_place, ui.screen_w, ui.screen_h)) {
    ui.week_box_hit = wb->hit(art, u, v).found;
    return false;
  }
  if (Window* log = ui.windows.top(Win::Log)) {
    const WinPress p = log->press(s, art, u, v);
    if (p.close) ui.windows.close(s, Win::Log, 0);
    if (p.taken) return false;
  }
  // The lieutenant list: true when it took the press.
  auto lt_list_took = [&] {
    Window* list = ui.windows.top(Win::LtList);
    if (!list) return false;
    const WinPress p = list->press(s, art, u, v);
    if (p.close) ui.windows.close(s, Win::LtList, 0);
    return p.taken;
  };
  if (ui.lt_list_first && lt_list_took()) return false;
  if (Window* lg = ui.windows.top(Win::Legend)) {
    // Which legend this is must be read before the press and the close, after which the window may
    // be gone. It decides which view flag, bit 8 or bit 5, is cleared along with the window.
    const auto* own = dynamic_cast<const wins::LegendWin*>(lg);
    const bool types = own && own->types();
    const WinPress a = lg->press(s, art, u, v);
    if (a.close) {
      ui.windows.close(s, Win::Legend, 0);
      ui.view_flags &= ~(types ? (1u << 8) : (1u << 5));
      return false;
    }
    if (a.taken) return true;
  }
  if (!ui.lt_list_first && lt_list_took()) return false;
  {
    toolbar::Layout layout = toolbar_layout(art, ui, ui.screen_w, ui.screen_h);
    const std::int32_t b = toolbar::hit(layout, ui::windrag::Borders::of(art).bottom, u, v);
    if (b != 0) {
      // The held button is recorded before its action runs. release clears the held state wherever
      // the pointer is by then.
      ui.toolbar_down = true;
      ui.toolbar_button = b;
      toolbar_act(s, ui, layout.kind, b, art, ui.screen_w, ui.screen_h);
      return false;
    }
  }
  // The street must exist because a person chosen in this window opens a popup on it.
  if (Window* tagged = ui.windows.top(Win::Tagged); tagged && ui.view.street.present()) {
    const WinPress a = tagged->press(s, art, u, v);
    if (a.answer == windows::tagged::PERSON) {
      auto taken = buildings_topmost(ui.windows);
      add_mod_boxes(taken, ui);
      wins::open_popup(ui.windows, ui.view.street, s, art, a.object, taken, ui.screen_w, ui.screen_h);
      return false;
    }
    if (a.close) {
      ui.windows.close(s, Win::Tagged, 0);
      return true;
    }
    if (a.taken) return true;
  }
  if (popups_live(ui)) {
    const WinPress p = wins::press_popups(ui.windows, s, art, u, v);
    const std::int32_t a = p.answer, px = p.x, py = p.y;
    // Answer 3 asks for the view to be centred on the returned point. Without a rooftop that view
    // is the street, as popups_live has already made sure. Answer 0 lets the press go on, and
    // other answers use it up.
    if (a == 3) {
      if (!ui.view.roof.state()) {
        ui.view.street.centre_on(s, px, py);
        return false;
      }
      ui.view.roof.centre_on(px, py, true, views::street::now_ms());
    } else if (a != 0) {
      return true;
    }
  }
  if (auto b = front_building(ui.windows, u, v)) {
    // Raising makes the building the top one, so the old index no longer names it. From here on it
    // is top() and count - 1.
    ui.windows.raise(Win::Building, *b);
    const WinPress p = ui.windows.top(Win::Building)->press(s, art, u, v);
    if (p.close) ui.windows.close(s, Win::Building, ui.windows.count(Win::Building) - 1);
    if (p.taken) return true;
  }
  return view_press(s, ui, art, markers, u, v, dbl);
}

// Ends what the press began. An open merger window or a window drag takes the release alone;
// otherwise the windows, the boxes and the clock are told first, and a selected area is painted
// last.
void release(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t x, std::int32_t y) {
  const auto [u, v] = to_ui(x, y);
  DoubleClick& dc = ui.double_click;
  const std::uint64_t now = views::street::now_ms();
  // A double press holds down set until its latch has run out, so a release within that time does
  // not open the way for another double press.
  if (dc.down && dc.latch_until < now) {
    dc.down = false;
    dc.second_until = now + dc.interval_ms;
  }
  if (Window* m = ui.windows.top(Win::Merger)) {
    if (m->release(s, u, v).close) ui.windows.close(s, Win::Merger, ui.windows.count(Win::Merger) - 1);
    return;
  }
  ui.toolbar_down = false;
  ui.street_press = false;
  if (ui.drag.target) {
    win_drag_step(s, ui, art, u, v, false);
    return;
  }
  // These windows hear of the release wherever the pointer is, since the press may have begun in
  // them. Only the log's answer matters here: 1 centres the view on the returned point and marks
  // it.
  if (Window* lg = ui.windows.top(Win::Legend)) lg->release(s, u, v);
  if (Window* list = ui.windows.top(Win::LtList)) list->release(s, u, v);
  if (Window* log = ui.windows.top(Win::Log))
    if (const WinPress r = log->release(s, u, v); r.answer == 1) centre_view(s, ui, r.x, r.y, true);
  if (Window* tagged = ui.windows.top(Win::Tagged)) tagged->release(s, u, v);
  if (ui.quit_box) {
    const std::int32_t a = ui.quit_box->release(art, u, v);
    if (a == 2) ui.quit_box.reset();
    else if (a != 0) ui::quitbox::leave();
    return;
  }
  clock::SessionGame game(s);
  if (ui.clock && ui.clock->release(game, u, v)) return;
  if (ui.week_box_hit) {
    // Cleared before the test, so a release off the button cancels the press and the box stays.
    ui.week_box_hit = false;
    if (auto wb = ui::week_box(art, s, ui.week_box_place, ui.screen_w, ui.screen_h);
        wb && wb->hit(art, u, v).found) {
      close_box(s, ui);
      return;
    }
  }
  if (Window* b = ui.windows.top(Win::Building)) b->release(s, u, v);
  if (ui.organiser->is_open()) org_result(s, ui, ui.organiser->release(s, u, v));
  // Takes the frame pixels, not the UI point, and brings the area's moving corner to the place of
  // the release before painting.
  drag_to(s.world.city_width(), s.world.city_height(), ui, x, y);
  // An area selected for the selected lieutenant is painted, in blocks.
  auto paint = [&](std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    if (!(ui.view_flags & (1u << 3)) || !view::selected_lieutenant(s)) return;
    const std::uint32_t n = view::paint_area(s, x0, y0, x1, y1);
    ui.title_text = base::cat("Lieutenant's Area: ", n, " block(s) toggled");
  };
  if (ui.view.roof.state())
    if (const std::optional<RoofArea> a = ui.view.roof.area_tiles()) paint(sim::world::block_of(a->x0), sim::world::block_of(a->y0), sim::world::block_of(a->x1), sim::world::block_of(a->y1));
  if (ui.plan_area.on) {
    // Switching the area off leaves its corners readable. They may be in either order: a drag from
    // block 7 back to block 3 must paint 3 to 7.
    ui.plan_area.on = false;
    const PlanArea& a = ui.plan_area;
    paint(std::min(a.x0, a.x1), std::min(a.y0, a.y1), std::max(a.x0, a.x1), std::max(a.y0, a.y1));
  }
}

// Carries a window drag one step, with held false for the step that ends it. A move returns the
// point drag_window gave, if any; a resize returns the original press point, and only when it
// ends.
std::optional<Point> win_drag_step(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t u,
                                   std::int32_t v, bool held) {
  if (!ui.drag.target) return std::nullopt;
  const Target t = *ui.drag.target;
  const std::int32_t index = ui.drag.index;
  auto g = win_geom(s, ui, art, t, index);
  // The window can close while it is being dragged. The drag is then dropped so that later steps
  // do not act on a missing window.
  if (!g) {
    ui.drag = {};
    return std::nullopt;
  }
  std::optional<Point> at;
  // drag_window works on a copy of the geometry. The window itself changes only when the switch
  // below writes it back.
  if (auto p = drag_window(art, ui.drag, *g, ui.screen_w, ui.screen_h, u, v)) at = Point{p->first, p->second};
  const bool resize = ui.drag.mode != 2;
  switch (t) {
    case Target::Help:
      ui.windows.set_geom(Win::Help, 0, *g, !held);
      break;
    case Target::WeekBox:
      ui.week_box_place = ui::WeekBoxPlace{true, *g};
      break;
    case Target::Quit:
      if (ui.quit_box) ui.quit_box->box.x = g->rect.x, ui.quit_box->box.y = g->rect.y;
      break;
    case Target::Popup:
      if (wins::PopupsWindow* pw = wins::popups_window(ui.windows)) pw->set_geom(index, *g);
      break;
    case Target::Building:
      ui.windows.set_geom(Win::Building, index, *g, resize);
      break;
    case Target::Tagged:
      ui.windows.set_geom(Win::Tagged, 0, *g, false);
      break;
    case Target::Log:
      ui.windows.set_geom(Win::Log, 0, *g, !held);
      break;
    case Target::Legend:
      ui.windows.set_geom(Win::Legend, 0, *g, resize);
      break;
    case Target::LtList:
      ui.windows.set_geom(Win::LtList, 0, *g, resize);
      break;
  }
  ui.cursor = drag_cursor(ui.drag);
  if (held) return at;
  // Copied before the reset because the grab point is still needed for the return.
  const loop::Drag ended = ui.drag;
  ui.drag = {};
  if (ended.mode != 2) return Point{ended.grab_x, ended.grab_y};
  return at;
}

// Moves the far corner of a running area selection, with x and y in frame pixels. A pointer
// outside the view leaves the corner where it was.
void drag_to(std::int32_t map_w, std::int32_t map_h, Ui& ui, std::int32_t x, std::int32_t y) {
  if (const RoofState* r = ui.view.roof.state(); r && r->area_dragging && r->screen.contains(x, y)) ui.view.roof.area_drag(x, y);
  const PlanView& p = ui.plan_view;
  if (ui.plan_area.on && x >= p.x && y >= p.y && x < p.x + p.w && y < p.y + p.h) {
    // At 60 pixels into a view scrolled by 100 the block is 160 >> 5 = 5. The inner max keeps the
    // upper bound at 0 or more on an empty map, as clamp requires.
    ui.plan_area.x1 = std::clamp((x - p.x + p.off_x) >> 5, 0, std::max(map_w - 1, 0));
    ui.plan_area.y1 = std::clamp((y - p.y + p.off_y) >> 5, 0, std::max(map_h - 1, 0));
  }
}

// True when the wheel belongs to the street's map: the street is current, nothing is captured, and
// no panel, window, toolbar or column lies under the pointer. The street's screen is tested in
// pixels, the rest in UI units.
bool wheel_on_street(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t, std::int32_t,
                     std::int32_t x, std::int32_t y) {
  if (!street_current(ui)) return false;
  if (!ui.view.street.info().screen.contains(x, y)) return false;
  if (ui.organiser->is_open() || ui.quit_box || ui.view.roof.state() || ui.week_run || captured(ui)) return false;
  const auto [u, v] = to_ui(x, y);
  clock::SessionGame game(s);
  if (ui.clock && ui.clock->hit(game, u, v) != 0) return false;
  if (window_at(s, ui, art, u, v)) return false;
  if (toolbar::hit(toolbar_layout(art, ui, ui.screen_w, ui.screen_h), ui::windrag::Borders::of(art).bottom, u, v) != 0) return false;
  return !ui.view.street.column_hit(u, v, shell::mods_glue::hud_active(ui.mods));
}

// Cancels one layer per key press: a running pick first, then the organiser, and only without
// those the plan's selection and the street's orders.
void esc(session::Session& s, Ui& ui) {
  if (ui.picking) {
    end_pick(s, ui, std::nullopt);
    return;
  }
  // The organiser's modal box answers as its No or its close area would.
  if (ui.organiser->is_open()) {
    ui.organiser->escape(s);
    return;
  }
  ui.plan_press = PlanPress{};
  if (street_current(ui)) ui.view.street.orders_clear(s);
}

// Closes an open organiser, but opens one only while processing is pending. During a pick the
// organiser is parked, and end_pick must be the one to bring it back.
void o_key(session::Session& s, Ui& ui) {
  if (ui.picking || s.week_box || ui.week_run) return;
  if (ui.organiser->is_open()) ui.organiser->close();
  else if (s.processing_pending) ui.organiser->open(s, ui.small_portraits);
}

void pick_hover(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t x, std::int32_t y) {
  RoofState* r = ui.view.roof.state();
  clock::SessionGame game(s);
  const std::int32_t k = ui::uiscale::runtime_scale();
  const std::int32_t u = floor_div(x, k), v = floor_div(y, k);
  const bool clear_of_panels =
      !(ui.clock && ui.clock->hit(game, u, v) != 0) && !window_at(s, ui, art, u, v).has_value();
  if (!r || !r->hover) {
    if (!ui.view_pick) return;
    // Three strips in UI units show no plan preview. With a screen 640 wide the first covers u 504
    // to 623 and v t - 3 to t + 21, the second v 22 to t + 21 between u 4 and 635, the third a
    // small area at the top left.
    const std::int32_t t = toolbar_layout(art, ui, ui.screen_w, ui.screen_h).sprite_h;
    const std::int32_t rx = u - ui.screen_w + 136, ry = v - t + 3;
    const bool on_right = rx >= 0 && rx <= 119 && ry >= 0 && ry <= 24;
    const bool off_row = v <= 21 || u >= ui.screen_w - 4 || u < 4 || v > t + 21;
    const bool on_close = u >= 4 && u <= 28 && v >= ui::windrag::Borders::of(art).bottom && v <= 20;
    const PlanView& p = ui.plan_view;
    const bool inside = x >= p.x && y >= p.y && x < p.x + p.w && y < p.y + p.h;
    ui.view_pick->hover = !street_current(ui) && !ui.organiser->is_open() && inside && clear_of_panels && !on_right &&
                          off_row && !on_close;
    ui.view_pick->x = x, ui.view_pick->y = y;
    return;
  }
  // The position is stored even when the preview is off, so it is current as soon as the preview
  // comes on again.
  r->hover->on = !ui.organiser->is_open() && r->screen.contains(x, y) && clear_of_panels;
  r->hover->x = x, r->hover->y = y;
}

// Finds the frontmost window under a UI point, with its index and zone. Popups and buildings can
// be moved and resized, the rest only moved. An open quit box hides all the others, even where the
// point misses it.
std::optional<WindowHit> window_at(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t u,
                                   std::int32_t v) {
  if (ui.quit_box) {
    if (std::int32_t z = ui.quit_box->zone(art, u, v)) return WindowHit{Target::Quit, 0, z, true, false};
    return std::nullopt;
  }
  if (std::int32_t z = ui.windows.zone(Win::Help, 0, u, v)) return WindowHit{Target::Help, 0, z, true, false};
  if (auto wb = ui::week_box(art, s, ui.week_box_place, ui.screen_w, ui.screen_h))
    if (auto z = wb->zone(art, u, v)) return WindowHit{Target::WeekBox, 0, *z, true, false};
  auto single = [&](Win w, Target t) -> std::optional<WindowHit> {
    if (ui.windows.count(w) == 0) return std::nullopt;
    std::int32_t z = ui.windows.zone(w, 0, u, v);
    if (z == 0) return std::nullopt;
    // Zones this high matter only inside the window, so drags and cursors see them as plain
    // contents: 4105 becomes 9.
    if (z >= 4096) z = 9;
    return WindowHit{t, 0, z, true, false};
  };
  if (auto hit = single(Win::Log, Target::Log)) return hit;
  if (ui.lt_list_first)
    if (auto hit = single(Win::LtList, Target::LtList)) return hit;
  if (auto hit = single(Win::Legend, Target::Legend)) return hit;
  if (auto hit = single(Win::LtList, Target::LtList)) return hit;
  if (auto hit = single(Win::Tagged, Target::Tagged)) return hit;
  if (popups_live(ui))
    if (const wins::PopupsWindow* pw = wins::popups_window(ui.windows))
      if (const auto hit = pw->top_zone(u, v)) return WindowHit{Target::Popup, hit->first, hit->second, true, true};
  for (std::int32_t i = ui.windows.count(Win::Building) - 1; i >= 0; --i) {
    const auto place = ui.windows.place(Win::Building, i).value_or(popups::Place{4, 47, 224, 259});
    // The topmost building that contains the point decides alone. If it has no zone there, or the
    // week box is up, the answer is none, and buildings beneath it are not tried.
    if (!place.contains(u, v)) continue;
    if (s.week_box) return std::nullopt;
    if (std::int32_t z = ui.windows.zone(Win::Building, i, u, v)) return WindowHit{Target::Building, i, z, true, true};
    return std::nullopt;
  }
  return std::nullopt;
}

// Gives the window's rectangle with the limits a drag may take it to, or nothing when it is not
// open. The limits built here let a window pass the left, right and bottom edges by a margin, but
// not the top, which is 0.
std::optional<WinGeom> win_geom(session::Session& s, Ui& ui, const gfx::Art& art, Target t, std::int32_t index) {
  const std::int32_t W = ui.screen_w, H = ui.screen_h;
  switch (t) {
    case Target::WeekBox: {
      auto wb = ui::week_box(art, s, ui.week_box_place, W, H);
      if (!wb) return std::nullopt;
      if (ui.week_box_place.moved) return ui.week_box_place.geom;
      // At a width of 640 the margin is 200, giving limits of -200 and 840. At 180 it shrinks to
      // 148. Once the box has been moved, its stored geometry is used instead.
      const std::int32_t mx = W < 200 ? W - 32 : 200, my = H < 60 ? H - 32 : 60;
      return WinGeom{0, H + my, -mx, W + mx, popups::Place{wb->x, wb->y, wb->w, wb->h}};
    }
    case Target::Popup:
      if (const wins::PopupsWindow* pw = wins::popups_window(ui.windows)) return pw->geom(index);
      return std::nullopt;
    case Target::Building:
      return ui.windows.geom(Win::Building, index);
    case Target::Tagged: {
      auto g = ui.windows.geom(Win::Tagged, 0);
      if (!g) return std::nullopt;
      const std::int32_t mx = W < 96 ? W - 32 : 96, my = H < 96 ? H - 32 : 96;
      return WinGeom{0, H + my, -mx, W + mx, g->rect};
    }
    case Target::Quit:
      if (!ui.quit_box) return std::nullopt;
      return WinGeom{0, H + 32, -32, W + 32, ui.quit_box->place()};
    case Target::Log:
      return ui.windows.geom(Win::Log, 0);
    case Target::Legend:
      return ui.windows.geom(Win::Legend, 0);
    case Target::LtList:
      return ui.windows.geom(Win::LtList, 0);
    case Target::Help:
      break;
  }
  return ui.windows.geom(Win::Help, 0);
}

// True while a held drag owns the pointer. cursor_at then keeps the shape it had, and the wheel
// does not reach the street.
bool captured(const Ui& ui) {
  if (ui.clock && ui.clock->dragging()) return true;
  if (ui.drag.target || ui.plan_area.on) return true;
  return street_current(ui) && ui.view.street.info().dragging;
}

std::int32_t cursor_at(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t fw, std::int32_t fh,
                       std::int32_t x, std::int32_t y) {
  // The point in UI units, as releases are (interface scale 2 included).
  const auto [u, v] = to_ui(x, y);
  // The shape is stored even when -1 is returned, so a captured drag can go on using it. At speed
  // 5 and above the result is -1 unless the organiser is open or the game is paused.
  auto finish = [&](std::int32_t n) {
    ui.cursor = n;
    if (!ui.organiser->is_open() && s.tick.clock.speed >= 5 && !ui.paused) return -1;
    return n;
  };
  if (captured(ui)) return finish(ui.cursor);
  auto box_shape = [](std::int32_t z) {
    if (z == 9) return 10;
    if (z == 402) return 11;
    if ((z >= 0 && z <= 8) || z == 11) return 9;
    return 8;
  };
  if (ui.quit_box) return finish(box_shape(ui.quit_box->zone(art, u, v)));
  if (!ui.organiser->is_open()) {
    clock::SessionGame game(s);
    if (ui.clock)
      if (std::int32_t c = ui.clock->hit(game, u, v)) return finish(c == 9 ? 11 : 8);
    // Tested after the clock, which so keeps its own shapes while the game is busy.
    if (ui.busy) return finish(20);
    if (auto w = window_at(s, ui, art, u, v)) {
      return finish(ui::cursor::window(w->zone, w->movable, w->resizable));
    }
    toolbar::Layout layout = toolbar_layout(art, ui, ui.screen_w, ui.screen_h);
    if (std::int32_t b = toolbar::hit(layout, ui::windrag::Borders::of(art).bottom, u, v)) {
      if ((b >= 1 && b <= 8) || b == 11 || b == 402) return finish(9);
      return finish(b == 9 ? 10 : 8);
    }
    if (u < 0 || v < 0 || u >= fw || v >= fh) return finish(9);
    if (street_current(ui)) {
      if (auto c = ui.view.street.column_hit(u, v, shell::mods_glue::hud_active(ui.mods))) return finish(box_shape(*c));
      const StreetInfo st = ui.view.street.info();
      // Orders 0 to 3 give shapes 21 to 24, and they win over the flip shape.
      if (st.order != 255 && st.order <= 3) return finish(21 + st.order);
      return finish(st.flip_mode ? 19 : 10);
    }
    if (ui.view.roof.state() && ui.view.roof.in_area(x, y)) return finish(-1);
    if (ui.plan_press.kind == 0) return finish(-1);
    return finish(10);
  }
  if (std::int32_t z = ui.windows.zone(Win::Help, 0, u, v)) {
      if (ui.busy) return finish(20);
      if (z == 402) return finish(9);
      if (z == 400) return finish(8);
      return finish(box_shape(z));
    }
  if (ui.busy) return finish(ui.organiser->takes_mouse(u, v) ? 20 : 9);
  return finish(ui.organiser->cursor(u, v));
}

// Ends a pick and brings back what it had set aside: the view, the rooftop and the parked
// organiser. No answer means cancelled, which is passed on as an answer with its last field true.
// Without a running pick it does nothing.
void end_pick(session::Session& s, Ui& ui, std::optional<PickAnswer> answer) {
  if (!ui.picking) return;
  Picking p = std::move(*ui.picking);
  // Emptied before the calls below, so that none of them sees a pick still running.
  ui.picking.reset();
  ui.in_street = p.in_street && ui.view.street.present();
  // The rooftop opened during the pick is dropped first, then the one from before it is opened
  // again.
  ui.view.roof.take();
  if (p.roof) ui.view.roof.open(*p.roof);
  ui.title_text.clear();
  if (ui.organiser->is_open()) ui.organiser->close();
  ui.organiser->unpark(s, answer.value_or(PickAnswer{0, 0, false, 0, true}));
}

namespace {
std::optional<Point> hq_tile(session::Session& s) {
  // No gangs, or a negative x, means there is no place to show, and hq_centre keeps its default
  // point.
  if (s.world.gang_count() == 0) return std::nullopt;
  const auto& g = sim::week::gang_data_mut(s.world, s.player());
  if (g.pos_2d0.x < 0) return std::nullopt;
  return Point{g.pos_2d0.x, g.pos_2d0.y};
}
}  // namespace

std::int32_t hq_centre(session::Session& s, Ui& ui) {
  Point c{640, 512};
  // The middle of the tile in street units, divided by 15 for the plan: tile 10 gives 1008 / 15 =
  // 67, which plan_tile turns back into 10. The city is 32 plan units a block.
  if (auto t = hq_tile(s)) c = Point{(96 * t->x + 48) / 15, (96 * t->y + 48) / 15};
  PlanView& p = ui.plan_view;
  p.off_x = plan_scroll_for(c.x, p.w, 32 * s.world.city_width());
  p.off_y = plan_scroll_for(c.y, p.h, 32 * s.world.city_height());
  return c.y;
}

// Reached from the box's button and from the enter key, and does nothing without a week box. The
// box is closed in the session before the organiser opens and the buildings are refreshed.
void close_box(session::Session& s, Ui& ui) {
  if (!s.week_box) return;
  s.close_week_box();
  ui.title_text.clear();
  ui.windows.close_all(s, Win::Log);
  ui.layer_switch = 1;
  ui.organiser->open_diplomacy(s, ui.small_portraits);
  wins::refresh_buildings(ui.windows, s);
}

void enter_key(session::Session& s, Ui& ui) {
  if (ui.organiser->is_open()) {
    // The organiser may decline the key. It then goes on to the week box.
    if (auto r = ui.organiser->enter(s)) {
      org_result(s, ui, *r);
      return;
    }
  }
  close_box(s, ui);
}

// Takes street units and converts them for the current view: x 960 is 64 on the plan (15 units
// each) and 200 on the rooftop (20 units a tile of 96). The marker is shown on the rooftop only,
// for 2 seconds.
void centre_view(session::Session& s, Ui& ui, std::int32_t x, std::int32_t y, bool marker) {
  switch (current_view(ui)) {
    case ViewKind::street:
      ui.view.street.centre_on(s, x, y);
      return;
    case ViewKind::plan: {
      PlanView& p = ui.plan_view;
      p.off_x = plan_scroll_for(x / 15, p.w, 32 * s.world.city_width());
      p.off_y = plan_scroll_for(y / 15, p.h, 32 * s.world.city_height());
      return;
    }
    case ViewKind::rooftop:
      break;
  }
  RoofState& r = *ui.view.roof.state();
  roof_centre(r, x * 20 / 96, y * 20 / 96);
  if (marker) r.marker = RoofState::Marker{marker_rect(r, x * 20 / 96, y * 20 / 96), views::street::now_ms() + 2000};
  // The view has moved under the pointer, so a running area drag is not carried on.
  r.area_dragging = false;
}

}  // namespace game::loop
