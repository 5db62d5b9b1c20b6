/*
 * Composes each frame from the session and the Ui state, and answers hover and headless requests
 * from that same state. render first settles the clock's place, the followed scroll and the synced
 * windows, then draws either the organiser alone or the current view with draw_ui on top. Views
 * paint at frame size, while on_ui passes interface drawing through a smaller layer that is
 * enlarged when the interface scale is above 1. Drawing also updates Ui: stamps, docking flags,
 * expired markers and closed windows change on the way, so order matters. frame_hooks runs the
 * same path for headless frames.
 */
#include "game/loop/render.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/text.hpp"
#include "game/ui/cursor.hpp"
#include "game/ui/toolbar.hpp"
#include "game/ui/msgbox.hpp"
#include "game/shell/edition.hpp"
#include "game/gfx/art.hpp"
#include "game/shell/mods_glue.hpp"
#include "game/loop/routing.hpp"
#include "game/views/street/balloons.hpp"
#include "game/views/street/orders_column.hpp"
#include "game/ui/uiscale.hpp"
#include "game/loop/views.hpp"
#include "game/loop/wins/popups.hpp"
#include "game/windows/building.hpp"
#include "game/loop/wins/legend.hpp"
#include "game/loop/wins/merger.hpp"

#include "sim/news/location.hpp"
#include "sim/world/world.hpp"
#include "game/views/plan/info.hpp"
#include "game/views/plan/plan.hpp"
#include "game/loop/view/toolbar.hpp"

namespace game::loop {

namespace {

// Clips to the plan's rectangle (layout units).
void clip_plan(gfx::Frame& f, const PlanView& p) { f.set_clip(p.x, p.y, std::int64_t{p.x} + p.w, std::int64_t{p.y} + p.h); }

// Label positions are plan pixels, so the plan's scroll is subtracted before the frame offset is
// added. The second fill is inset by two pixels on each side, which leaves the first as a border;
// clip_all then lifts the plan's clip so later drawing isn't cut.
void draw_label(gfx::Frame& f, const gfx::Art& art, const PlanView& p, const PlanLabel& l) {
  clip_plan(f, p);
  const std::int32_t x = p.x + l.x - p.off_x, y = p.y + l.y - p.off_y;
  f.fill(x, y, l.w, l.h, art.colours[213]);
  f.fill(x + 2, y + 2, l.w - 4, l.h - 4, art.colours[253]);
  f.text_run(art, x + 3, y + 3, l.text, art.colours[134]);
  f.clip_all();
}

// The corners are tiles, both inclusive and in any order: x0 = 5 and x1 = 3 start at 3 * 32 = 96
// and span (2 + 1) * 32 = 96 pixels. A single tile still gets a 32 pixel square.
void draw_area(gfx::Frame& f, const gfx::Art& art, const PlanView& p, const PlanArea& a) {
  clip_plan(f, p);
  const std::int32_t x = p.x + std::min(a.x0, a.x1) * 32 - p.off_x;
  const std::int32_t y = p.y + std::min(a.y0, a.y1) * 32 - p.off_y;
  f.rect(x, y, (std::abs(a.x1 - a.x0) + 1) * 32, (std::abs(a.y1 - a.y0) + 1) * 32, art.colours[255]);
  f.clip_all();
}

// Draws into the frame at scale 1, else into the UI layer enlarged over it.
template <class Draw>
void on_ui(gfx::Frame& f, ui::uiscale::UiLayer& layer, Draw&& draw) {
  // The callback must lay itself out by the size of the frame it is given, not the outer one: at
  // scale 2, a 1280 by 720 frame becomes a 640 by 360 layer. The lower bound of 1 keeps a tiny
  // frame from giving an empty layer.
  const std::int32_t k = ui::uiscale::runtime_scale();
  if (k <= 1) {
    draw(f);
    return;
  }
  ui::uiscale::with_ui_layer(layer, std::max(f.width / k, 1), std::max(f.height / k, 1), draw, k, f);
}

// What the bar shows of the building on a tile: its window's title, then
// the lines of its header and text; none off the map.
std::optional<shell::mods_glue::Building> bar_building(sim::world::World& w, std::int32_t tx, std::int32_t ty) {
  // The window is opened only as a local, to read its title and texts; it is never added to
  // ui.windows.
  auto win = windows::building_win::BuildingWin::open(w, tx, ty);
  if (!win) return std::nullopt;
  shell::mods_glue::Building b{tx, ty, win->title, {}};
  for (const std::string& text : {win->header_text(w), win->body_text(w)})
    base::each_piece(text, '\n', [&](std::string_view line) {
      // Lines that are blank after trimming are dropped, so spacing in the window's text leaves no
      // gaps in the panel.
      if (const std::string_view t = base::trim(line); !t.empty()) b.lines.emplace_back(t);
    });
  return b;
}

// The bottom HUD's bar: the docked order column in the street view and the
// portrait of the clicked person, or of the first picked one; in the street,
// a clicked building's lines for the bar's panel.
void bottom_bar(gfx::Frame& f, const gfx::Art& art, session::Session& s, Ui& ui, std::uint8_t mode) {
  f.fill(0, f.height - 100, f.width, 100, 0xD0BC8C);
  f.fill(0, f.height - 100, f.width, 2, 0x604020);
  if (mode == 0) ui.view.street.column_draw_docked(f, art);
  // Rebuilt on every draw, so the lines follow the world and vanish as soon as the press is no
  // longer on a tile (kind 0) or the street view is gone.
  ui.hud_building.reset();
  if (mode == 0 && ui.view.street.present() && ui.plan_press.kind == 0)
    ui.hud_building = bar_building(s.world, ui.plan_press.tx, ui.plan_press.ty);
  // A kind 1 press names one object in its a field; a kind 2 press stands for the picked group,
  // whose first member is shown. An empty group leaves no one to show.
  std::optional<std::uint32_t> who;
  if (ui.view.street.present()) {
    if (ui.plan_press.kind == 1) {
      who = std::uint32_t(ui.plan_press.a);
    } else if (ui.plan_press.kind == 2) {
      const std::vector<std::uint32_t> picked = ui.view.street.picked();
      if (!picked.empty()) who = picked.front();
    }
  }
  // The id is looked up anew because the object may no longer exist. A missing one gets class 0,
  // and only classes 10 to 30 inclusive have a portrait here.
  const auto* o = who ? s.world.objects.get(*who) : nullptr;
  const auto c = o ? static_cast<std::uint8_t>(o->cls) : 0;
  if (!o || c < 10 || c > 30) {
    // exchange clears the flag as it tests it, so the street view is told to drop the portrait
    // once, on the change from shown to not shown, rather than on every frame.
    if (std::exchange(ui.hud_portrait, false)) ui.view.street.hud_portrait_drop();
    return;
  }
  const auto [x, y] = shell::mods_glue::hud_portrait_origin(ui.mods, f.width, f.height);
  f.fill(x - 2, y - 2, 76, 80, 0x604020);
  ui.view.street.hud_portrait_draw(f, art, s, *who, x, y);
  ui.hud_portrait = true;
}

}  // namespace

void render(gfx::Frame& f, const gfx::Art& art, session::Session& s, Ui& ui, std::span<const plan::Marker> markers) {
  const bool hud = shell::mods_glue::hud_active(ui.mods);
  if (ui.clock) {
    if (hud && !ui.organiser->is_open()) {
      // The home position is saved only on the first docked frame. Saving it on later ones would
      // overwrite it with the docked corner, and undocking could not put the clock back.
      if (!ui.clock_docked) {
        ui.clock_home_x = ui.clock->x(), ui.clock_home_y = ui.clock->y();
        ui.clock_docked = true;
      }
      // Placed again on each docked frame, so the clock stays in the corner when the frame or the
      // clock changes size.
      ui.clock->place_at(f.width - ui.clock->width() - 12, f.height - ui.clock->height() - 10);
    } else if (ui.clock_docked) {
      ui.clock->place_at(ui.clock_home_x, ui.clock_home_y);
      ui.clock_docked = false;
    }
  }
  // Without the HUD following ends for good; with an open organiser it only pauses, since the flag
  // stays set. The step runs before the view is drawn, so this frame already shows the new scroll.
  if (!hud) ui.follow = false;
  if (hud && !ui.organiser->is_open() && ui.follow) follow(s, ui);
  // Must come before the organiser branch, because draw_organiser draws the merger window too.
  wins::sync_merger(ui.windows, s, art, f.width, f.height);
  // This return comes before the background fill, so render neither clears the frame nor draws a
  // view beneath the organiser. Legend syncing and marker expiry wait as well.
  if (ui.organiser->is_open()) {
    draw_organiser(f, art, s, ui);
    return;
  }
  const ViewKind view = current_view(ui);
  // When the sync reports true, the flag is cleared so that draw_ui draws the legend after the
  // list, and therefore above it.
  if (wins::sync_legend(ui.windows, s, art, ui.view_flags, view != ViewKind::street, ui.screen_w, ui.screen_h,
                        ui.legend_pending))
    ui.lt_list_first = false;
  // The list window lives only while bit 3 of view_flags is set and the view isn't the street;
  // otherwise it is closed here, before draw_ui could draw it.
  if ((ui.view_flags & (1u << 3)) == 0 || view == ViewKind::street)
    ui.windows.close_all(s, Win::LtList);
  f.fill(0, 0, f.width, f.height, 0xB8A070);
  const std::uint64_t now = views::street::now_ms();
  switch (view) {
    case ViewKind::street:
      ui.view.street.render(f, art, s, shell::mods_glue::street_zoom_sharp(ui.mods));
      ui.view.street.balloons_draw(f, art, now);
      ui.view.street.column_draw(f, art, shell::mods_glue::hud_active(ui.mods));
      break;
    case ViewKind::plan:
      views::plan::draw(f, art, s.world, ui.plan_view, ui.view_flags, s.plan_switches,
                        ui.show_markers ? markers : std::span<const plan::Marker>{}, ui.plan_press);
      // An expired label is skipped but stays stored; one whose until equals now is still drawn.
      if (ui.plan_label && ui.plan_label->until >= now) draw_label(f, art, ui.plan_view, *ui.plan_label);
      if (ui.view_pick) {
        views::plan::Pick p;
        p.kind = 1, p.a = ui.view_pick->x, p.b = ui.view_pick->y, p.c = ui.view_pick->w, p.d = ui.view_pick->h;
        p.draw(f, art, ui.plan_view);
      }
      break;
    case ViewKind::rooftop:
      // An expired marker is removed before the draw, so the rooftop view never paints it late.
      if (RoofState* r = ui.view.roof.state(); r && r->marker && r->marker->until < now) r->marker.reset();
      ui.view.roof.draw(f, art, s, ui.view_flags, now);
      break;
  }
  if (ui.plan_area.on && view != ViewKind::street) draw_area(f, art, ui.plan_view, ui.plan_area);
  on_ui(f, ui.ui_layer, [&](gfx::Frame& layer) { draw_ui(layer, art, s, ui, markers); });
}

// Eases the scroll towards the target and rests within 12 pixels of it. The step grows with the
// distance: 13 away gives (13 - 9) / 4 = 1, 20 gives 2, and 25 or more gives the limit of 4. As
// the step is far smaller than the distance, it can't overshoot.
std::int32_t follow_plan_step(std::int32_t scroll, std::int32_t target) {
  const std::int32_t d = target - scroll;
  if (std::abs(d) <= 12) return scroll;
  const std::int32_t step = std::min((std::abs(d) - 9) / 4, 4);
  return scroll + (d < 0 ? -step : step);
}

// The same easing, with a dead zone and top speed that shrink as zoom grows. At zoom 2 the dead
// zone is 48 and the limit 16, so a distance of 60 gives (60 - 48 + 3) / 4 = 3. The floor of 1 on
// largest keeps std::clamp's bounds in order once zoom passes 32.
std::int32_t follow_street_step(std::int32_t origin, std::int32_t target, std::int32_t zoom, bool x_axis) {
  const std::int32_t z = std::max(zoom, 1);
  const std::int32_t dead = 96 / z, largest = std::max(32 / z, 1);
  const std::int32_t d = target - origin;
  if (std::abs(d) <= dead) return origin;
  std::int32_t step = std::clamp((std::abs(d) - dead + 3) / 4, 1, largest);
  if (!x_axis) return origin + (d < 0 ? -step : step);
  // The horizontal origin is kept on multiples of 4. The mask can take back up to 3, so a
  // rightward step below 4 might be rounded away and the view would stick; 101 + 4 = 105 becomes
  // 104, still a move.
  step = std::max(step, 4);
  const std::int32_t moved = origin + (d < 0 ? -step : step);
  return moved & ~3;
}

void follow(session::Session& s, Ui& ui) {
  const sim::world::World& w = s.world;
  const std::uint32_t c = ui.follow_object;
  const PlanPress& press = ui.plan_press;
  const bool pressed_c = press.kind == 1 && std::uint32_t(press.a) == c;
  bool keep = pressed_c;
  // A member of the player's own gang must still be among the picked, under either a group press
  // or a press on that very object. Anyone else is followed only while the press is on them.
  if (views::street::is_own_hood(w, c, player_gang_number(s))) {
    const std::vector<std::uint32_t> picked =
        ui.view.street.present() ? ui.view.street.picked() : std::vector<std::uint32_t>{};
    const bool among = std::find(picked.begin(), picked.end(), c) != picked.end();
    keep = among && ((press.kind == 2 && c < w.objects.size()) || pressed_c);
  }
  const auto* o = w.objects.get(c);
  const auto* e = o ? o->data.entity() : nullptr;
  // Following also stops when the object is gone, its life state is set and not 0, it has no
  // entity of kind 28, 29 or 31, or its position is negative. The flag is cleared, so a later
  // frame doesn't resume by itself.
  if (!keep || !o || o->data.life_state().value_or(0) != 0 || !e || (e->kind != 28 && e->kind != 29 && e->kind != 31) ||
      e->pos.x < 0 || e->pos.y < 0) {
    ui.follow = false;
    return;
  }
  // Whole positions are 96 units apart, and the fraction byte is read as signed: position 10 with
  // byte 0xF0 gives 960 - 16 = 944.
  const std::int32_t x = std::int32_t{e->pos.x} * 96 + std::int8_t(e->pos.sx);
  const std::int32_t y = std::int32_t{e->pos.y} * 96 + std::int8_t(e->pos.sy);
  switch (current_view(ui)) {
    case ViewKind::plan: {
      PlanView& p = ui.plan_view;
      // A map tile is 480 of these units and 32 plan pixels, hence the division by 15: 944 becomes
      // pixel 62, just short of the tile edge at 64.
      p.off_x = follow_plan_step(p.off_x, plan_scroll_for(x / 15, p.w, 32 * w.city_width()));
      p.off_y = follow_plan_step(p.off_y, plan_scroll_for(y / 15, p.h, 32 * w.city_height()));
      return;
    }
    case ViewKind::street: {
      const StreetInfo st = ui.view.street.info();
      const auto [tx, ty] = ui.view.street.centred_origin(s, x, y);
      const std::int32_t nx = follow_street_step(st.origin_x, tx, st.zoom, true);
      const std::int32_t ny = follow_street_step(st.origin_y, ty, st.zoom, false);
      if (nx != st.origin_x || ny != st.origin_y) ui.view.street.set_origin(nx, ny);
      return;
    }
    case ViewKind::rooftop:
      return;
  }
}

void draw_organiser(gfx::Frame& f, const gfx::Art& art, session::Session& s, Ui& ui) {
  if (!ui.organiser->is_open()) return;
  // Later draws lie on top: help covers the organiser, tips cover help, and the merger window
  // covers them all.
  on_ui(f, ui.ui_layer, [&](gfx::Frame& layer) {
    ui.organiser->draw(layer, art, s);
    ui.windows.draw(Win::Help, layer, art, s);
    ui.tips.draw(layer, art.colours);
    ui.windows.draw(Win::Merger, layer, art, s);
  });
}

std::vector<std::int32_t> toolbar_pressed(const Ui& ui, std::uint8_t mode, bool flip, bool opts_off,
                                          bool area_selected) {
  std::vector<std::int32_t> out;
  if (mode == 0) {
    if (flip) out.push_back(108);
    if (opts_off) out.push_back(109);
  } else {
    // order lists the buttons from left to right, and each entry indexes bit. The first button has
    // order 2, thus flag bit 11 and code 108; the fourth has order 1, bit 4 and code 111. Entry 0
    // of bit is -1, which is no valid shift, so order must never contain 0.
    static constexpr std::int32_t bit[10] = {-1, 4, 11, 7, 9, 10, 3, 5, 8, 6};
    static constexpr std::int32_t order[9] = {2, 6, 7, 1, 3, 4, 8, 5, 9};
    for (std::int32_t i = 0; i < 9; ++i)
      if (ui.view_flags & (1u << bit[order[i]])) out.push_back(108 + i);
    if (mode == 1 && ui.plan_press.kind == 0) out.push_back(104);
    if (mode == 2 && area_selected) out.push_back(104);
  }
  if (ui.paused) out.push_back(100);
  if (ui.busy) out.push_back(101);
  return out;
}

// Records when the title and the pause state last changed. Setting the same title text again is no
// change and doesn't restart its time on screen.
void stamp(Ui& ui, std::uint64_t now) {
  if (ui.title_text != ui.title_seen) {
    ui.title_seen = ui.title_text;
    ui.title_since = now;
  }
  if (ui.paused != ui.paused_seen) {
    ui.paused_seen = ui.paused;
    ui.paused_since = now;
  }
}

// Relies on stamp having run with the same clock, since a title not yet seen isn't shown. A title
// lasts under 4000 ms, and while paused it must be newer than the pause: one set at 1000 gives way
// to "Paused" at 2000, but one set at 3000 during that pause shows until 6999.
std::string title(const Ui& ui, std::uint64_t now) {
  if (!ui.title_text.empty() && ui.title_text == ui.title_seen) {
    if (now - ui.title_since < 4000 && (!ui.paused || ui.title_since > ui.paused_since)) return ui.title_text;
    return ui.paused ? "Paused" : "";
  }
  return ui.paused ? "Paused" : "";
}

// Undoes the street's slanted projection, where x / 2 is the sum and y the difference of the two
// map axes: x = 1920, y = 192 gives (960 - 192) / 96 = 8 and (960 + 192) / 96 = 12. The 64-bit y
// keeps the sums from overflowing. No known location gives an empty name.
std::string place_name(const sim::world::World& w, std::int32_t x, std::int32_t y) {
  const std::int64_t tx = (x / 2 - std::int64_t{y}) / 96, ty = (x / 2 + std::int64_t{y}) / 96;
  const auto types = sim::news::block_types(w);
  return sim::news::location(sim::news::LocInput::of(w, types), tx, ty).value_or(std::string{});
}

// Draw order is stacking order here, so moving a call changes what covers what.
void draw_ui(gfx::Frame& f, const gfx::Art& art, session::Session& s, Ui& ui, std::span<const plan::Marker> markers) {
  const std::uint64_t now = views::street::now_ms();
  const std::uint8_t mode = static_cast<std::uint8_t>(current_view(ui));
  const toolbar::Layout layout = toolbar_layout(art, ui, f.width, f.height);
  view::ToolbarLook look;
  look.mode = mode;
  look.sprite_w = layout.sprite_w, look.sprite_h = layout.sprite_h;
  const StreetInfo st = mode == 0 ? ui.view.street.info() : StreetInfo{};
  look.pressed = toolbar_pressed(ui, mode, st.flip_mode, false, false);
  // Must precede title, which ignores a text that hasn't been stamped.
  stamp(ui, ui.ui_ms);
  look.title = title(ui, ui.ui_ms);
  // The street's place name only fills in when there is neither a fresh title nor a pause to show.
  if (look.title.empty() && mode == 0) look.title = ui.view.street.place_name(s);
  look.press = ui.toolbar_down, look.press_button = ui.toolbar_button;
  if (ui.toolbar_down && ui.toolbar_button >= 408 && ui.toolbar_button <= 411) look.log_held = ui.toolbar_button - 408;
  look.blink = ui.blink;
  look.greyed = ui::toolbar::greyed(s.world, mode);
  look.log_setting = ui.log_switch ? 1 : 0;
  view::draw_toolbar(f, art, look);

  if (ui.plan_press.kind != 2 && ui.show_info) {
    const auto lines = views::plan::lines(s.world, ui.plan_press, markers);
    std::int32_t widest = 0;
    for (const auto& l : lines) widest = std::max(widest, gfx::Frame::ctext_width(art.current_font(), l));
    // Fits the widest line plus margins, but no narrower than 250 and no wider than three quarters
    // of the frame. Longer lines are cut by the clip below, which sits one pixel inside the
    // border.
    const std::int32_t w = std::clamp(widest + 14, 250, f.width * 3 / 4);
    const std::int32_t hgt = 14 * std::int32_t(lines.size()) + 10;
    const std::int32_t x = f.width - w - 8, y = layout.sprite_h + 25;
    f.fill(x, y, w, hgt, 0xD0BC8C);
    f.rect(x, y, w, hgt, 0x604020);
    f.set_clip(f.width - w - 7, layout.sprite_h + 26, f.width - 9, layout.sprite_h + 14 * std::int32_t(lines.size()) + 34);
    for (std::size_t i = 0; i < lines.size(); ++i)
      f.text_run(art, f.width - w - 2, layout.sprite_h + 30 + 14 * std::int32_t(i), lines[i]);
    f.clip_all();
  }
  if (ui.picking) {
    const std::string text = ui.organiser->pick_prompt() + "  (click the City Plan, Esc cancels)";
    const std::int32_t w = gfx::Frame::ctext_width(art.current_font(), text) + 20;
    const std::int32_t x = (f.width - w) / 2;
    f.fill(x, 6, w, 22, 0xD0BC8C);
    f.rect(x, 6, w, 22, 0x604020);
    f.text_run(art, x + 10, 11, text);
  }
  if (!ui.lt_list_first) ui.windows.draw(Win::LtList, f, art, s);
  ui.windows.draw(Win::Legend, f, art, s);
  if (ui.lt_list_first) ui.windows.draw(Win::LtList, f, art, s);
  // A group press closes the building windows outright, while the week box merely hides them until
  // it is gone.
  if (ui.plan_press.kind == 2) ui.windows.close_all(s, Win::Building);
  if (!s.week_box) ui.windows.draw(Win::Building, f, art, s);
  if (ui.view.street.present() && (mode == 0 || ui.view.roof.state())) {
    ui.windows.draw(Win::Popup, f, art, s);
    wins::drop_empty_popups(ui.windows, s);
  }
  if (ui.windows.count(Win::Tagged) > 0) {
    if (s.week_box) ui.windows.close(s, Win::Tagged, 0);
    else if (ui.view.street.present()) ui.windows.draw(Win::Tagged, f, art, s);
  }
  ui.windows.draw(Win::Log, f, art, s);
  // Forgets the moved place once no week box is up, so the next box doesn't inherit it.
  if (!s.week_box) ui.week_box_place.moved = false;
  if (auto wb = ui::week_box(art, s, ui.week_box_place, f.width, f.height)) {
    if (ui.week_box_hit) wb->pressed = 0;
    wb->draw(f, art);
  }
  if (ui.week_run)
    if (auto wait = ui::msgbox::waiting_box(art, ui.week_proc, s.world, f.width, f.height)) wait->draw(f, art);
  ui.windows.draw(Win::Help, f, art, s);
  if (ui.quit_box) ui.quit_box->draw(f, art);
  ui.windows.draw(Win::Merger, f, art, s);
  if (shell::mods_glue::hud_active(ui.mods)) {
    // The bar's background fill must come before the clock, which is docked in the same corner and
    // would be painted over. Tips come last, above everything.
    bottom_bar(f, art, s, ui, mode);
  } else {
    ui.hud_building.reset();
    if (std::exchange(ui.hud_portrait, false)) ui.view.street.hud_portrait_drop();
  }
  if (ui.clock) {
    clock::SessionGame game(s);
    ui.clock->draw(f, art.colours, game);
  }
  ui.tips.draw(f, art.colours);
  (void)now;
}

// The organiser's rectangle is passed on only when it is open and has a place; otherwise
// organiser_view gets an empty one.
std::optional<platform::display::Rect> presented_view(const Ui& ui, const gfx::Frame& f) {
  std::optional<platform::display::Rect> org;
  if (ui.organiser->is_open())
    if (auto p = ui.organiser->place()) org = platform::display::Rect{p->first, p->second, 800, 600};
  return shell::edition::organiser_view(org.has_value(), f.pixels, f.width, f.height, org, shell::edition::organiser_size_now());
}

// Scrolls back and forth: steps 0 to 59 go one way, 60 to 119 the other, so a long run stays near
// its start. A mirrored street starts in the opposite direction.
void bench_scroll(session::Session& s, Ui& ui, std::uint32_t i) {
  if (current_view(ui) != ViewKind::street) return;
  const StreetInfo st = ui.view.street.info();
  std::int32_t d = st.mirrored ? -1 : 1;
  if ((i / 60) % 2 == 1) d = -d;
  const std::int32_t ox = st.origin_x + 8 * d, oy = st.origin_y + 4 * d;
  const std::int32_t cy = st.mirrored ? oy - st.size_h / 2 - 144 : oy + st.size_h / 2 + 48;
  const std::int32_t cx = (st.mirrored ? ox - st.size_w / 2 : ox + st.size_w / 2) / 2;
  // Turns the new view's centre into map units to test it against the city, 480 units per tile. A
  // centre off the map goes through centre_on instead of setting the stepped origin.
  const std::int64_t wx = std::int64_t{cx} - cy, wy = std::int64_t{cx} + cy;
  if (wx < 0 || wy < 0 || wx >= std::int64_t{s.world.city_width()} * 480 ||
      wy >= std::int64_t{s.world.city_height()} * 480) {
    ui.view.street.centre_on(s, std::int32_t(wx), std::int32_t(wy));
    return;
  }
  ui.view.street.set_origin(ox & ~3, oy);
}

// The hooks hold references to the frame, art, session and Ui, and markers is only a span, so all
// of these and the marker storage must outlive the returned object. The pointer position is copied
// and stays fixed for the run.
headless::FrameHooks frame_hooks(gfx::Frame& f, const gfx::Art& art, session::Session& s, Ui& ui,
                                 std::span<const plan::Marker> markers, std::pair<std::int32_t, std::int32_t> pointer) {
  headless::FrameHooks k;
  k.switch_page = [&s, &ui](std::uint8_t page) {
    if (ui.organiser->is_open()) ui.organiser->fire_tab(s, page);
  };
  k.scroll = [&s, &ui](std::uint32_t i) { bench_scroll(s, ui, i); };
  // Moves the street's skew and the interface time together, so titles timed by ui_ms age with
  // simulated time.
  k.advance = [&ui](std::uint32_t ms) {
    views::street::SKEW.fetch_add(ms);
    ui.ui_ms += ms;
  };
  k.draw = [&f, &art, &s, &ui, markers, pointer](std::uint32_t) {
    // The organiser settles before drawing, and the mods draw after render so that they land on
    // top.
    if (ui.organiser->is_open()) ui.organiser->settle(s);
    render(f, art, s, ui, markers);
    shell::mods_glue::draw(ui.mods, f, art, s, ui, pointer.first, pointer.second);
  };
  k.cursor = [&f, &art, &s, &ui](std::int32_t x, std::int32_t y) {
    ui::cursor::draw(f, art, cursor_at(s, ui, art, f.width, f.height, x, y), x, y);
  };
  k.region = [&f, &ui]() -> std::optional<headless::ViewRect> {
    if (!ui.organiser->is_open()) return std::nullopt;
    const auto r = presented_view(ui, f);
    if (!r) return std::nullopt;
    return headless::ViewRect{r->x, r->y, r->w, r->h};
  };
  return k;
}

// The right-hand group is tested first because its band overlaps the toolbar's. With w = 800, x
// from 664 to 783 gives five 24 pixel buttons, 408 to 412. Toolbar zones count from 100 across the
// sprite, and the rest of the strip is 11; 0 means no zone.
std::int32_t tip_zone(std::int32_t w, std::int32_t tw, std::int32_t th, std::int32_t x, std::int32_t y) {
  if (y >= th - 3 && y <= th + 21 && x >= w - 136 && x <= w - 17) return 408 + (x - w + 136) / 24;
  if (y >= 22 && y <= th + 21 && x >= 4 && x <= w - 5) return x - 4 < tw ? 100 + (x - 4) / 24 : 11;
  if (x - 4 >= 0 && x - 4 < 25 && y - 4 >= 0 && y - 4 < 17) return 400;
  return 0;
}

// Zones 408 to 412 become tips 84 to 88 in every mode. Toolbar buttons start at 39 in the street,
// which has ten, at 1 in mode 1 and at 20 otherwise. Zones 11 and 400 have no tip and give 0.
std::int32_t toolbar_tip(std::uint8_t mode, std::int32_t z) {
  if (z >= 408 && z <= 412) return z - 324;
  if (z < 100 || z > 117) return 0;
  const std::int32_t i = z - 100;
  if (mode == 0) return i <= 9 ? 39 + i : 0;
  if (mode == 1) return 1 + i;
  return 20 + i;
}

void tips_at(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t fw, std::int32_t x, std::int32_t y,
             std::uint64_t now) {
  // The point in UI units, as presses and releases are.
  const auto [u, v] = ui::uiscale::to_logical(x, y);
  const bool cap = captured(ui);
  const std::int32_t w = fw / ui::uiscale::runtime_scale();
  // Runs before the check on loaded tips, so hovering works in the organiser even without them.
  if (ui.organiser->is_open()) ui.organiser->hover(u, v);
  if (!ui.tips.loaded()) return;
  const std::uint8_t mode = static_cast<std::uint8_t>(current_view(ui));
  const toolbar::Layout layout = toolbar_layout(art, ui, w, ui.screen_h);
  std::int32_t zone = 0;
  const bool log_under = ui.windows.zone(Win::Log, 0, u, v) != 0;
  // The toolbar has no zone while something lies over it: the organiser, the quit box, a running
  // week or the log window.
  if (!ui.organiser->is_open() && !ui.quit_box && !ui.week_run && !log_under)
    zone = tip_zone(w, layout.sprite_w, layout.sprite_h, u, v);
  std::optional<Tip> tip;
  if (ui.organiser->is_open()) {
    if (!cap && !ui.quit_box) tip = ui.organiser->tooltip(u, v);
  } else {
    // The first source with a tip wins, roughly from front to back: log, toolbar, tagged, legend,
    // popup, building, then the street's column. A captured pointer silences all but the toolbar
    // and the tagged window.
    if (!cap)
      if (const Window* l = ui.windows.top(Win::Log)) tip = l->tooltip(u, v);
    if (!tip && zone >= 100) {
      const std::int32_t n = toolbar_tip(mode, zone);
      if (n != 0) {
        // Anchors the tip to the button's left edge rather than the pointer: zone 410 with w = 800
        // gives 800 - 136 + 48 = 712.
        const std::int32_t left = zone >= 408 ? w - 136 + 24 * (zone - 408) : 4 + 24 * (zone - 100);
        tip = Tip{n, std::nullopt, left, layout.sprite_h + 36};
      }
    }
    if (!tip)
      if (const Window* t = ui.windows.top(Win::Tagged)) tip = t->tooltip(u, v);
    if (!tip && !cap)
      if (const Window* l = ui.windows.top(Win::Legend)) tip = l->tooltip(u, v);
    if (!tip && !cap && ui.view.street.present() && (mode == 0 || ui.view.roof.state()))
      if (const Window* p = ui.windows.top(Win::Popup)) tip = p->tooltip(u, v);
    if (!tip && !cap && !s.week_box)
      if (auto b = front_building(ui.windows, u, v))
        if (ui.windows.place(Win::Building, *b)) tip = ui.windows.at(Win::Building, *b)->tooltip(u, v);
    if (!tip && !cap && mode == 0) tip = ui.view.street.column_tooltip(u, v);
  }
  // With nothing found, a free pointer requests tip number 0, while a captured one makes no
  // request. The update runs either way.
  if (tip) ui.tips.request(*tip);
  else if (!cap) ui.tips.request(Tip{toolbar_tip(mode, zone), std::nullopt, 0, 0});
  ui.tips.update(now);
}

}  // namespace game::loop
