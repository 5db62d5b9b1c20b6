/*
 * Switches the game between plan, street and rooftop, and acts on the presses that lead there or
 * open windows. A switch keeps the open rooftop and ui.in_street in step and carries the centre
 * over, converting between street units (96 a tile), rooftop pixels (20 a tile) and plan pixels
 * (32 a block of 5 tiles). Street picks and balloons are cleared when the street is entered or
 * left. The lieutenant and target searches compose a frame first and then look for the person in
 * it, so they need a street view.
 */
#include "game/loop/views.hpp"

#include <algorithm>
#include <cstdio>

#include "base/text.hpp"
#include "game/shell/edition.hpp"
#include "game/gfx/art.hpp"
#include "game/shell/mods_glue.hpp"
#include "game/org_art/exe.hpp"
#include "game/loop/render.hpp"
#include "game/loop/routing.hpp"
#include "game/views/street/balloons.hpp"
#include "game/views/street/orders_column.hpp"
#include "game/ui/uiscale.hpp"
#include "game/loop/view_keys.hpp"
#include "game/loop/wins/lt_list.hpp"
#include "game/loop/wins/popups.hpp"
#include "game/loop/wins/tagged.hpp"
#include "game/views/plan/overlays.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/week/access.hpp"
#include "sim/world/block_grid.hpp"
#include "game/loop/view/plan.hpp"

namespace game::loop {

namespace {

// Balloons guard themselves against a missing order state; the orders are cleared only with a view
// present.
void reset_view_state(session::Session& s, Ui& ui) {
  if (ui.view.street.present()) ui.view.street.orders_clear(s);
  ui.view.street.balloons_clear();
}

// The player gang's headquarters tile, if it has one.
std::optional<Point> hq(session::Session& s) {
  // Checked first, as without gangs there is no gang data to read.
  if (s.world.gang_count() == 0) return std::nullopt;
  const auto& g = sim::week::gang_data_mut(s.world, s.player());
  // A negative tile stands for no headquarters.
  if (g.pos_2d0.x < 0) return std::nullopt;
  return Point{g.pos_2d0.x, g.pos_2d0.y};
}

}  // namespace

// Sprite 0 is used for the street's layout and 1 for the rooftop's; 24 is the height when the art
// lacks the sprite.
std::int32_t toolbar_height(const gfx::Art& art, std::size_t sprite) {
  if (sprite < art.window_icons.size()) return art.window_icons[sprite].height;
  return 24;
}

toolbar::Layout toolbar_layout(const gfx::Art& art, const Ui& ui, std::int32_t sw, std::int32_t sh) {
  return toolbar::Layout::make(art, static_cast<std::uint8_t>(current_view(ui)), sw, sh);
}

// The size on the plan of what the street would show, in 12-bit fixed point: a tile is 192 by 96
// street pixels and 32/5 plan pixels. A width of 960 gives 20480, then 131072, then 32, which is
// one block.
ViewPick street_pick(const PlanView& p) {
  return ViewPick{false, 0, 0, ((p.w * 4096 / 192) * 32 / 5) >> 12, ((p.h * 4096 / 96) * 32 / 5) >> 12, false};
}

// The same for the rooftop, where a block is 100 pixels: a width of 800 gives 32768, shifted down
// to 256, or 8 blocks.
ViewPick rooftop_pick(const PlanView& p) {
  return ViewPick{false, 0, 0, (p.w * 4096 / 100) >> 7, (p.h * 4096 / 100) >> 7, true};
}

void toggle_overlay(Ui& ui, std::int32_t n) {
  // Ten overlays, 0 to 9; the check also keeps a negative number from the unsigned conversion.
  if (n < 0 || n > 9) return;
  ui.view_flags = views::plan::toggle(ui.view_flags, std::uint32_t(n));
}

// kind must name the view really shown: the rooftop branch of button 104 uses the rooftop's state
// without a test, and that is null unless a rooftop is open.
void toolbar_act(session::Session& s, Ui& ui, std::uint8_t kind, std::int32_t button, const gfx::Art& art,
                 std::int32_t sw, std::int32_t sh) {
  const bool street = kind == 0, plan = kind == 1, roof = kind == 2;
  // The button of the view already shown does nothing, which leaves the else branches of 102 and
  // 103 with a single view each.
  if ((plan && button == 102) || (roof && button == 103)) return;
  auto pick = [&](ViewPick p) {
    // Pressing the same view's button again cancels the pick; the other view's button replaces it.
    if (ui.view_pick && ui.view_pick->rooftop == p.rooftop) ui.view_pick.reset();
    else ui.view_pick = p;
  };
  switch (button) {
    case 100:
      ui.paused = !ui.paused;
      return;
    case 101:
      ui.help_mode = !ui.help_mode;
      return;
    case 102:
      if (street) switch_view(s, ui);
      else rooftop_to_plan(s, ui);
      return;
    case 103:
      if (street) open_rooftop_from_street(s, ui, art);
      else pick(rooftop_pick(ui.plan_view));
      return;
    case 104:
      // The plan starts a street pick here, the rooftop turns its hover box on or off, and the
      // street ignores the button.
      if (plan) {
        pick(street_pick(ui.plan_view));
      } else if (roof) {
        RoofState* r = ui.view.roof.state();
        if (r->hover) r->hover.reset();
        else r->hover = RoofState::Hover{};
      }
      return;
    case 105:
      if (street) {
        ui.view.street.centre_on_hq(s);
      } else if (plan) {
        hq_centre(s, ui);
      } else if (auto t = hq(s)) {
        // The middle of the tile in street units: tile 10 gives 1008.
        ui.view.roof.centre_on(t->x * 96 + 48, t->y * 96 + 48, true, views::street::now_ms());
      }
      return;
    case 106:
      if (ui.windows.count(Win::Tagged) > 0) ui.windows.close(s, Win::Tagged, 0);
      else if (ui.view.street.present()) wins::open_tagged(ui.windows, s, art);
      return;
    case 107:
      ui.windows.close_all(s, Win::Popup);
      return;
    case 108:
      if (street) ui.view.street.toggle_armed();
      else toggle_overlay(ui, 2);
      return;
    case 109:
      if (street) ui.view.street.toggle_opts();
      else lt_area_toggle(s, ui, art, sw, sh);
      return;
    case 400:
      ui.quit_box = ui::quitbox::QuitBox::open(art, sw, sh);
      return;
    case 412: {
      ui.log_switch = !ui.log_switch;
      const std::uint32_t p = s.world.player_gang;
      // The switch itself always flips; it is stored as a setting only for gangs 0 to 7.
      if (p < 8) s.set_gang_settings(p, ui.log_switch ? 1 : 0);
      return;
    }
    default:
      break;
  }
  if (button >= 110 && button <= 117 && !street) {
    // Indexed by button less 110, so 110 toggles overlay 7 and 117 overlay 0. The order is the
    // toolbar's, not that of the flag bits.
    static constexpr std::int32_t overlays[8] = {7, 1, 3, 4, 8, 5, 9, 0};
    toggle_overlay(ui, overlays[button - 110]);
    return;
  }
  // Buttons 408 to 411 open logs 0 to 3.
  if (button >= 408 && button <= 411) wins::open_log(ui.windows, ui.log, s, art, button - 408, sw, sh);
}

std::expected<void, std::string> street_view(const formats::GameDir& dir, const gfx::Art& art, session::Session& s,
                                             Ui& ui, std::int32_t fw, std::int32_t fh) {
  // The layout is worked out in UI units and scaled back to frame pixels. At scale 2 a 1280 by 960
  // frame is 640 by 480 units; with a toolbar of 24 the picture is 632 by 431 units, or 1264 by
  // 862 pixels.
  const std::int32_t k = ui::uiscale::runtime_scale();
  const std::int32_t w = fw / k, hh = fh / k, t = toolbar_height(art, 0);
  const std::int32_t pw = (w - 8) * k, ph = (hh - t - 25) * k;
  if (auto made = ui.view.street.make(dir, s, pw, ph); !made) {
    std::fprintf(stderr, "no street view: %s\n", made.error().c_str());
    return made;
  }
  ui.view.street.place(4 * k, (t + 21) * k);
  std::int32_t zoom = static_cast<std::int32_t>(shell::edition::STREET_ZOOM.load());
  // A zoom stored by the mods wins over the edition's, and either is held to 1 to 12.
  if (auto stored = shell::mods_glue::stored_street_zoom(ui.mods)) zoom = static_cast<std::int32_t>(*stored);
  zoom = std::clamp(zoom, 1, 12);
  const StreetInfo st = ui.view.street.info();
  // Skipped when the new view already has the wanted zoom and size; otherwise the zoom is anchored
  // at the middle of the picture.
  if (zoom != ui.view.street.zoom() || st.screen.w != pw || st.screen.h != ph)
    ui.view.street.zoom_at(art, zoom, pw, ph, pw / 2, ph / 2, s);
  return {};
}

// Leads back to the plan from either other view. On the plan itself it does nothing, since leaving
// the plan needs a place to go to.
void switch_view(session::Session& s, Ui& ui) {
  const ViewKind v = current_view(ui);
  if (v == ViewKind::rooftop) {
    rooftop_to_plan(s, ui);
    return;
  }
  if (v != ViewKind::street) return;
  ui.view_pick.reset();
  // Hands the street's position to the plan's scroll before the view is left.
  ui.view.street.to_plan(s, ui.plan_view);
  ui.in_street = false;
  reset_view_state(s, ui);
}

void open_view_at(session::Session& s, Ui& ui, const gfx::Art& art, const ViewPick& pick, std::int32_t x,
                  std::int32_t y) {
  ui.view_pick.reset();
  const PlanView& p = ui.plan_view;
  // x and y are the corner of the pick's outline, so half its size is added to reach the middle. A
  // plan pixel is 15 street units: 64 pixels from the map's edge is 960, the start of block 2.
  const std::int32_t wx = ((x + p.off_x + pick.w / 2 - p.x) * 480) >> 5;
  const std::int32_t wy = ((y + p.off_y + pick.h / 2 - p.y) * 480) >> 5;
  if (pick.rooftop) {
    // Mode 4 sets no marker; open_rooftop does that for 1 and 2 only.
    open_rooftop(s, ui, art, wx, wy, 4);
    return;
  }
  // Without a street view the plan stays, though the pick is already dropped.
  if (!ui.view.street.present()) return;
  ui.view.street.centre_on(s, wx, wy);
  ui.in_street = true;
  reset_view_state(s, ui);
}

// Lets the view run past the map by the margin on both sides. With 100 tiles, a margin of 10 and a
// view of 600 the origin stays within -200 and 1600.
std::int32_t roof_clamp(std::int32_t origin, std::int32_t view, std::int32_t tiles, std::int32_t margin) {
  const std::int32_t lo = -20 * margin, hi = 20 * (tiles + margin) - view;
  // std::clamp needs its bounds in order, so a view larger than map and margins is pinned to the
  // low end.
  if (hi < lo) return lo;
  return std::clamp(origin, lo, hi);
}

RoofState roof_state(const gfx::Art& art, std::int32_t sw, std::int32_t sh, std::int32_t map_w, std::int32_t map_h) {
  RoofState r;
  const std::int32_t t = toolbar_height(art, 1);
  r.screen = popups::Place{4, t + 21, sw - 8, sh - t - 25};
  r.map_tx = map_w * 5, r.map_ty = map_h * 5;
  auto margin = [](std::int32_t size) {
    // Half the view in tiles plus one, rounded up to whole blocks of 5: a size of 600 gives 16,
    // then 20. The margin is thus more than half a view, so a point on the map's very edge can
    // still be centred.
    const std::int32_t m = ((size / 20) >> 1) + 1;
    return (m + 4) / 5 * 5;
  };
  r.margin_x = margin(r.screen.w), r.margin_y = margin(r.screen.h);
  // The street picture's share of the city, at 192 by 96 street pixels a tile: a width of 960
  // covers 5 tiles, or 100 rooftop pixels.
  r.frame_w = (((r.screen.w << 12) / 192) * 20) >> 12;
  r.frame_h = ((r.screen.h * 4096 / 96) * 20) >> 12;
  return r;
}

// Takes a point in rooftop map pixels. The screen, map size and margins must be filled in already,
// as roof_state does.
void roof_centre(RoofState& r, std::int32_t px, std::int32_t py) {
  r.origin_x = roof_clamp(px - r.screen.w / 2, r.screen.w, r.map_tx, r.margin_x);
  r.origin_y = roof_clamp(py - r.screen.h / 2, r.screen.h, r.map_ty, r.margin_y);
}

// In rooftop map pixels, so the marker stays on its place in the city when the view scrolls.
popups::Place marker_rect(const RoofState& r, std::int32_t px, std::int32_t py) {
  return popups::Place{px - r.frame_w / 2, py - r.frame_h / 2, r.frame_w, r.frame_h};
}

// x and y are street units. The placement is complete before the old rooftop is taken out and the
// new one goes in.
void open_rooftop(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t x, std::int32_t y,
                  std::int32_t mode) {
  RoofState r = roof_state(art, ui.screen_w, ui.screen_h, s.world.city_width(), s.world.city_height());
  roof_centre(r, x * 20 / 96, y * 20 / 96);
  // Modes 1 and 2 show the street frame marker for two seconds.
  if (mode == 1 || mode == 2)
    r.marker = RoofState::Marker{marker_rect(r, x * 20 / 96, y * 20 / 96), views::street::now_ms() + 2000};
  ui.view.roof.take();
  ui.view.roof.open(r);
  ui.view_pick.reset();
  ui.in_street = false;
  ui.plan_press = PlanPress{};
  // The building windows and the plan press belong to the view being left, so neither is carried
  // over.
  ui.windows.close_all(s, Win::Building);
  reset_view_state(s, ui);
}

void open_rooftop_from_street(session::Session& s, Ui& ui, const gfx::Art& art) {
  if (!ui.view.street.present()) return;
  const StreetInfo st = ui.view.street.info();
  std::int32_t cx, cy;
  // The picture point at the middle of the view: cx is x + y of the street point and cy is (y - x)
  // / 2. The constants 144 and 48 undo those in street_screen_point, so the two have to change
  // together.
  if (st.mirrored) {
    cx = st.origin_x - st.size_w / 2;
    cy = st.origin_y - st.size_h / 2 - 144;
  } else {
    cx = st.origin_x + st.size_w / 2;
    cy = st.origin_y + st.size_h / 2 + 48;
  }
  // Solves that pair for the street point: cx 2000 and cy 100 give x 900 and y 1100.
  open_rooftop(s, ui, art, cx / 2 - cy, cx / 2 + cy, 1);
}

// Answers whether the key was used up; false leaves it to the caller.
bool rooftop_key(session::Session& s, Ui& ui, std::uint32_t key) {
  RoofState* r = ui.view.roof.state();
  if (!r) return false;
  switch (key) {
    case 0x20:
      // The exchange lets one press through until Space is armed again; repeats while it is held
      // are taken but do nothing.
      if (view_keys::SPACE_ARMED.exchange(false)) {
        // The middle of the screen in street units, worked out before the rooftop and its state
        // are taken out. A width of 792 at origin 100 gives 992 * 48 / 20 = 2380.
        const std::int32_t x = (((r->screen.w & ~1) + 2 * r->origin_x) * 48) / 20;
        const std::int32_t y = (((r->screen.h & ~1) + 2 * r->origin_y) * 48) / 20;
        rooftop_to_street(s, ui, x, y);
      }
      return true;
    case 0x21:
      // Only turns the hover box on; toolbar button 104 can also turn it off.
      if (!r->hover) r->hover = RoofState::Hover{};
      return true;
    case 0x24:
      return true;
    case 'H':
      if (auto t = hq(s)) {
        r->hover.reset();
        // The middle of the tile in rooftop pixels: tile 12 gives 250.
        const std::int32_t px = 20 * t->x + 10, py = 20 * t->y + 10;
        roof_centre(*r, px, py);
        r->marker = RoofState::Marker{marker_rect(*r, px, py), views::street::now_ms() + 2000};
      }
      return true;
    case 0x25:
    case 0x26:
    case 0x27:
    case 0x28: {
      // One step is 100 pixels, a whole block.
      const std::int32_t dx = key == 0x25 ? -100 : key == 0x27 ? 100 : 0;
      const std::int32_t dy = key == 0x26 ? -100 : key == 0x28 ? 100 : 0;
      r->origin_x = roof_clamp(r->origin_x + dx, r->screen.w, r->map_tx, r->margin_x);
      r->origin_y = roof_clamp(r->origin_y + dy, r->screen.h, r->map_ty, r->margin_y);
      return true;
    }
    default:
      break;
  }
  if (key >= 0x31 && key <= 0x38) {
    // Keys 1 to 8 become 0 to 7.
    ui.view.roof.lt_key(s, std::int32_t(key - 0x31));
    return true;
  }
  return false;
}

void rooftop_to_plan(session::Session& s, Ui& ui) {
  // Taking the rooftop out is what brings the plan back: open_rooftop has already cleared
  // ui.in_street.
  if (auto r = ui.view.roof.take()) {
    PlanView& p = ui.plan_view;
    auto axis = [](std::int32_t view, std::int32_t map_blocks, std::int32_t origin, std::int32_t size) {
      const std::int32_t P = map_blocks * 32;
      // The scroll may pass the map's edge by about half a view, cut to whole blocks, plus one
      // block.
      const std::int32_t pad = 32 * (view / 64) + 32;
      const std::int32_t lo = -pad, hi = P - view + pad;
      // A map that fits in the view is centred: 512 in a view of 640 gives -64.
      if (view >= P || lo > hi) return (P - view) / 2;
      // The rooftop's middle goes through street units to plan pixels: origin 0 and size 800 give
      // 1920, then 128, which is 4 blocks.
      const std::int32_t c = ((2 * origin + (size & ~1)) * 48 / 20) * 32 / 480;
      return std::clamp(c - view / 2, lo, hi);
    };
    p.off_x = axis(p.w, s.world.city_width(), r->origin_x, r->screen.w);
    p.off_y = axis(p.h, s.world.city_height(), r->origin_y, r->screen.h);
  }
  ui.view_pick.reset();
}

void rooftop_to_street(session::Session& s, Ui& ui, std::int32_t x, std::int32_t y) {
  // Tested before the rooftop is taken out, so without a street view the rooftop stays open.
  if (!ui.view.street.present()) return;
  ui.view.roof.take();
  ui.view.street.centre_on(s, x, y);
  ui.in_street = true;
  reset_view_state(s, ui);
}

std::optional<std::int32_t> front_building(const WindowStack& st, std::int32_t u, std::int32_t v) {
  // Runs from the last window down, as the last is in front, so the one on top answers where
  // windows overlap.
  for (std::int32_t i = st.count(Win::Building) - 1; i >= 0; --i)
    if (st.place(Win::Building, i).value_or(popups::Place{4, 47, 224, 259}).contains(u, v)) return i;
  return std::nullopt;
}

void street_click_done(session::Session& s, Ui& ui, const gfx::Art& art, const StreetClick& c, std::int32_t x,
                       std::int32_t y) {
  using K = StreetClick::Kind;
  if ((c.kind == K::column || c.kind == K::hood || c.kind == K::order) && c.describe) {
    ui.title_text = *c.describe;
    // Emptied along with the new words, so no record of an earlier title is kept beside them.
    ui.title_seen.clear();
  }
  const bool hud = shell::mods_glue::hud_active(ui.mods);
  bool pick = false;
  switch (c.kind) {
    case K::column:
      break;
    case K::hood:
      pick = true;
      break;
    case K::order:
      // With the HUD on, giving an order drops the selection and stops following it; without it
      // both stay.
      if (hud) {
        ui.plan_press = PlanPress{};
        ui.follow = false;
      }
      break;
    case K::popup:
      if (hud) {
        // With the HUD the person becomes the selection and no popup opens. The return matters:
        // the pick at the end would overwrite this choice.
        ui.plan_press = PlanPress{1, std::int32_t(c.object), 0, 0, 0};
        return;
      }
      {
        // The rectangles of open building windows and mod boxes, handed over as places already
        // taken.
        std::vector<popups::Place> taken;
        for (std::int32_t i = ui.windows.count(Win::Building) - 1; i >= 0; --i)
          taken.push_back(ui.windows.place(Win::Building, i).value_or(popups::Place{4, 47, 224, 259}));
        add_mod_boxes(taken, ui);
        wins::open_popup(ui.windows, ui.view.street, s, art, c.object, taken, ui.screen_w, ui.screen_h);
      }
      pick = true;
      break;
    case K::building:
      ui.plan_press = PlanPress{0, sim::world::block_of(c.tx), sim::world::block_of(c.ty), c.tx, c.ty};
      // The HUD works from the selection alone, so the window opens only without it.
      if (!hud) open_building(s, ui);
      break;
    case K::other:
      pick = true;
      break;
  }
  // Looks again at what lies under the press, after any popup has been opened.
  if (pick && ui.view.street.present()) ui.plan_press = ui.view.street.pick(x, y);
}

// Works from ui.plan_press, which must be a tile; a tile that already has its window gets no
// second one.
void open_building(session::Session& s, Ui& ui) {
  if (ui.plan_press.kind != 0) return;
  const std::int32_t tx = ui.plan_press.tx, ty = ui.plan_press.ty;
  WindowStack& st = ui.windows;
  const std::int32_t n = st.count(Win::Building);
  for (std::int32_t i = 0; i < n; ++i)
    if (wins::building(st, i)->tile() == std::pair{tx, ty}) return;
  auto has_building = [&](std::int32_t tile_x, std::int32_t tile_y) {
    return sim::economy::buildings::building_at(s.world, std::int16_t(tile_x), std::int16_t(tile_y)) != nullptr;
  };
  std::vector<popups::Place> taken;
  // Tiles with a building may have up to ten windows. A tile without one gets a window only if no
  // window of a real building is open, and it then replaces the others.
  if (has_building(tx, ty)) {
    if (n >= 10) {
      // Read before the close, which removes window 0, the first in the stack; the new window
      // takes over its place.
      const auto old = st.place(Win::Building, 0);
      st.close(s, Win::Building, 0);
      wins::open_building(st, ui.building_screen, s, tx, ty, {}, old.value_or(popups::Place{4, 47, 224, 259}),
                          ui.small_portraits);
      return;
    }
    for (std::int32_t i = 0; i < n; ++i)
      taken.push_back(st.place(Win::Building, i).value_or(popups::Place{4, 47, 224, 259}));
  } else {
    for (std::int32_t i = 0; i < n; ++i)
      if (const auto t = wins::building(st, i)->tile(); has_building(t.first, t.second)) return;
    st.close_all(s, Win::Building);
  }
  // Person popups count as taken ground too.
  if (const wins::PopupsWindow* pw = wins::popups_window(st))
    for (std::int32_t i = 0; i < pw->count(); ++i)
      if (auto p = pw->place(i)) taken.push_back(*p);
  add_mod_boxes(taken, ui);
  wins::open_building(st, ui.building_screen, s, tx, ty, taken, std::nullopt, ui.small_portraits);
}

void add_mod_boxes(std::vector<popups::Place>& taken, const Ui& ui) {
  const std::int32_t k = ui::uiscale::runtime_scale();
  // Mod boxes come in frame pixels. Positions round down and sizes round up: at scale 2, x 5
  // becomes 2 and a width of 101 becomes 51.
  for (const shell::mods_glue::Place& p : shell::mods_glue::floating_places(ui.mods, ui.screen_w * k, ui.screen_h * k))
    taken.push_back({p.x / k, p.y / k, (p.w + k - 1) / k, (p.h + k - 1) / k});
}

bool lt_list_press(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t u, std::int32_t v) {
  Window* list = ui.windows.top(Win::LtList);
  if (!list) return false;
  const WinPress p = list->press(s, art, u, v);
  if (p.taken && p.close) {
    ui.windows.close(s, Win::LtList, 0);
    // Flag bit 3 goes with the list, so the next lt_area_toggle opens it again instead of closing
    // nothing.
    ui.view_flags &= ~(1u << 3);
  }
  return p.taken;
}

// Flag bit 3 records whether the lieutenant list and its overlay are on. They are not turned on
// while no lieutenant lives.
void lt_area_toggle(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t sw, std::int32_t sh) {
  if (ui.view_flags & (1u << 3)) {
    ui.view_flags &= ~(1u << 3);
    ui.windows.close_all(s, Win::LtList);
    return;
  }
  if (view::living_lieutenants(s) == 0) return;
  // Starts on the first lieutenant, as the newly opened list does.
  view::overlays_set_lieutenant(s, 0);
  wins::open_lt_list(ui.windows, s, art, sw, sh, ui.small_portraits);
  ui.lt_list_first = true;
  ui.view_flags |= 1u << 3;
}

std::optional<Point> street_point(const sim::world::World& w, std::uint32_t object) {
  // A missing object, one without an entity, or one at a negative tile has no place on the street.
  const auto* o = w.objects.get(object);
  if (!o) return std::nullopt;
  const auto* e = o->data.entity();
  if (!e || e->pos.x < 0 || e->pos.y < 0) return std::nullopt;
  // The offsets within the tile are read as signed bytes and can move the point back: tile 10 with
  // -6 gives 954.
  return Point{std::int32_t{e->pos.x} * 96 + std::int8_t(e->pos.sx), std::int32_t{e->pos.y} * 96 + std::int8_t(e->pos.sy)};
}

// Projects a street point to a picture point: the sum of x and y runs across, half their
// difference runs down. With origin (1500, -300), point (960, 1040) lands at (500, 292) when not
// mirrored.
Point street_screen_point(const StreetInfo& st, std::int32_t x, std::int32_t y) {
  if (st.mirrored) return Point{st.origin_x - (x + y), st.origin_y + (x - y) / 2 - 144};
  return Point{x + y - st.origin_x, (y - x) / 2 - st.origin_y - 48};
}

std::optional<Point> find_on_street(const ShownAt& shown, std::uint32_t object, Point at) {
  // Searches 64 rows upward from the ground point and 16 pixels to each side, bottom row first and
  // left to right, so the lowest pixel showing the object is the answer.
  for (std::int32_t y = at.y; y > at.y - 64; --y)
    for (std::int32_t x = at.x - 16; x <= at.x + 16; ++x)
      if (shown(x, y) == object) return Point{x, y};
  return std::nullopt;
}

namespace {

// Centres the street on the person, composes a frame so that the street's
// picture is current, and looks for the person on it.
std::optional<Point> show_on_street(gfx::Frame& f, session::Session& s, Ui& ui, const gfx::Art& art,
                                    std::span<const plan::Marker> markers, std::uint32_t object, Point at) {
  ui.view.street.centre_on(s, at.x, at.y);
  render(f, art, s, ui, markers);
  // info is fatal without a view. It is read after the centring so that the point is projected
  // with the new origin.
  if (!ui.view.street.present()) return std::nullopt;
  const view::Street& st = ui.view.street;
  return find_on_street([&st](std::int32_t x, std::int32_t y) { return st.person_at(x, y); }, object,
                        street_screen_point(st.info(), at.x, at.y));
}

}  // namespace

std::uint32_t player_gang_number(const session::Session& s) {
  if (s.world.gang_count() == 0) return 0;
  return sim::week::gang_data(s.world, s.player()).gang_index;
}

// n runs from 1 to 8. Tries the people tied to that lieutenant in turn and presses on the first
// one found in the picture.
std::optional<StreetPick> select_lieutenant(gfx::Frame& f, session::Session& s, Ui& ui, const gfx::Art& art,
                                            std::span<const plan::Marker> markers, std::int32_t n) {
  if (n < 1 || n > 8) return std::nullopt;
  const sim::world::World& w = s.world;
  const std::uint32_t slot = s.player();
  if (slot >= w.gang_slots.size()) return std::nullopt;
  const auto* gang = w.objects.get(w.gang_slots[slot].gang);
  if (!gang) return std::nullopt;
  const auto lts = gang->child_list(sim::world::link_names::LIEUTENANTS_A);
  if (lts.size() < std::size_t(n)) return std::nullopt;
  const auto* lt = w.objects.get(lts[std::size_t(n - 1)]);
  // What the order column's own key selects comes first, then the lieutenant's child lists. The
  // street key also runs when the lieutenant object is gone.
  std::vector<std::uint32_t> candidates;
  if (ui.view.street.present())
    if (auto o = ui.view.street.lt_key(s, art, n - 1, views::street::now_ms())) candidates.push_back(*o);
  if (lt)
    for (std::string_view list : {sim::world::link_names::TYPE1C, sim::world::link_names::HOODS, sim::world::link_names::HOODS_A, sim::world::link_names::HOODS_B})
      for (auto id : lt->child_list(list)) candidates.push_back(id);
  const std::uint32_t own = player_gang_number(s);
  for (std::uint32_t c : candidates) {
    if (!views::street::is_own_hood(s.world, c, own)) continue;
    const auto at = street_point(s.world, c);
    if (!at) continue;
    if (!ui.view.street.present()) return std::nullopt;
    const auto found = show_on_street(f, s, ui, art, markers, c, *at);
    // A person not visible in the composed frame is passed over for the next candidate; a missing
    // street view ends the search.
    if (!found) continue;
    const auto [x, y] = ui.view.street.to_screen(found->x, found->y);
    // Moves the clock past the double-click interval, so this press does not pair with an earlier
    // one.
    views::street::SKEW.fetch_add(ui.double_click.interval_ms + 1);
    // Press and release go through the ordinary input path, with the same effects as the mouse.
    click(s, ui, art, markers, x, y);
    release(s, ui, art, x, y);
    return StreetPick{c, x, y};
  }
  return std::nullopt;
}

std::optional<std::uint32_t> target_slot(std::string_view arg) {
  if (arg.starts_with('+')) arg.remove_prefix(1);
  // Ten digits hold any 32-bit number and cannot overflow the 64-bit sum. The later check then
  // takes 4294967295 and turns down 4294967296.
  if (arg.empty() || arg.size() > 10) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : arg) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + std::uint64_t(c - '0');
  }
  if (v > 0xFFFFFFFFu) return std::nullopt;
  return std::uint32_t(v);
}

std::optional<std::uint32_t> nearest_target(const session::Session& s, std::span<const std::uint32_t> picked,
                                            std::span<const plan::Marker> markers) {
  using sim::world::object::Class;
  const sim::world::World& w = s.world;
  auto tile = [&](std::uint32_t o) -> std::optional<Point> {
    const auto* obj = w.objects.get(o);
    const auto* e = obj ? obj->data.entity() : nullptr;
    if (!e || e->pos.x < 0 || e->pos.y < 0) return std::nullopt;
    return Point{e->pos.x, e->pos.y};
  };
  // Distances are measured from the first picked person, or from tile (0, 0) when nobody is picked
  // or that person has no place.
  Point origin{0, 0};
  if (!picked.empty())
    if (auto t = tile(picked.front())) origin = *t;
  const std::uint32_t own = player_gang_number(s);
  std::optional<std::uint32_t> best;
  std::int64_t best_d = 0;
  for (const plan::Marker& m : markers) {
    const auto id = std::uint32_t(m.id);
    const auto* o = w.objects.get(id);
    if (!o) continue;
    const auto c = static_cast<std::uint8_t>(o->cls);
    // Relies on the order of the class values: everything from Accountant to Lieutenant qualifies.
    if (c < static_cast<std::uint8_t>(Class::Accountant) || c > static_cast<std::uint8_t>(Class::Lieutenant)) continue;
    if (!views::street::alive(w, id)) continue;
    if (views::street::gang_number(w, id) == own) continue;
    if (views::street::f84(w, id) & 0x80) continue;
    const auto t = tile(id);
    if (!t) continue;
    const std::int64_t dx = t->x - origin.x, dy = t->y - origin.y, d = dx * dx + dy * dy;
    // The strict comparison keeps the earlier marker when two are equally far.
    if (!best || d < best_d) best = id, best_d = d;
  }
  return best;
}

std::optional<StreetPick> target_hood(gfx::Frame& f, session::Session& s, Ui& ui, const gfx::Art& art,
                                      std::span<const plan::Marker> markers, std::string_view arg) {
  std::optional<std::uint32_t> target = target_slot(arg);
  // Text that is not a slot number falls back to the nearest target. A number that parses is used
  // as given, without the class, life and gang checks of nearest_target.
  if (!target) {
    const std::vector<std::uint32_t> picked =
        ui.view.street.present() ? ui.view.street.picked() : std::vector<std::uint32_t>{};
    target = nearest_target(s, picked, markers);
  }
  if (!target) return std::nullopt;
  const auto at = street_point(s.world, *target);
  if (!at || !ui.view.street.present()) return std::nullopt;
  const auto found = show_on_street(f, s, ui, art, markers, *target, *at);
  if (!found) return std::nullopt;
  const auto [x, y] = ui.view.street.to_screen(found->x, found->y);
  // Only finds the place on screen; unlike select_lieutenant it presses nothing.
  return StreetPick{*target, x, y};
}

// Works in scrolled plan pixels. A text of 60 by 12 at point (200, 100) gets a box of 66 by 18 at
// (167, 77), which ends 5 pixels above the point.
PlanLabel plan_label_place(std::string text, std::int32_t text_w, std::int32_t o, const PlanView& p,
                           std::int32_t px, std::int32_t py, std::uint64_t now) {
  PlanLabel l;
  l.text = std::move(text);
  l.w = text_w + 6, l.h = o + 6;
  const std::int32_t sx = p.off_x, sy = p.off_y;
  l.x = px - (text_w + 6) / 2;
  if (l.x + l.w - sx > p.w) l.x = sx + p.w - text_w - 6;
  // Tested after the right edge, so a label wider than the view keeps its start visible.
  if (l.x < sx) l.x = sx + 4;
  l.y = py - o - 11;
  if (p.h < py - sy - 5) l.y = sy + p.h - o - 6;
  if (l.y < sy) l.y = sy;
  l.until = now + 4000;
  return l;
}

void plan_label_at(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t x, std::int32_t y) {
  auto pt = to_plan(ui.plan_view, x, y);
  // Points above or left of the map are dropped before the shift turns pixels into blocks.
  if (!pt || pt->x < 0 || pt->y < 0) return;
  const std::int32_t bx = pt->x >> 5, by = pt->y >> 5;
  if (bx >= s.world.city_width() || by >= s.world.city_height()) return;
  auto text = view::block_label(s, bx, by);
  if (!text) return;
  const gfx::Font font = art.current_font();
  const std::int32_t w = gfx::Frame::ctext_width(font, *text);
  // The line height is that of the font's first glyph with any height, or 12 if there is none.
  std::int32_t o = 12;
  for (const auto& g : font)
    if (g.height > 0) {
      o = g.height;
      break;
    }
  ui.plan_label = plan_label_place(std::move(*text), w, std::max(o, 1), ui.plan_view, pt->x, pt->y,
                                   views::street::now_ms());
}

}  // namespace game::loop
