/*
 * Draws the rooftop form and the plan label, and keeps the map's scroll in step between the pages'
 * panel and the views that map picking reads. plan_seen and roof_seen hold what picking was last
 * given; if picking's view differs from them, picking has scrolled, and that scroll must be taken
 * in before the view is overwritten. Code that moves the panel itself calls plan_moved so that its
 * move is not mistaken for one. Positions come in plan pixels, in fine units at 15 to a plan
 * pixel, and in tiles of 96 fine units.
 */
#include "game/organiser/base/maps/panels.hpp"

#include <algorithm>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/money/law_card.hpp"
#include "game/organiser/base/orders/map_pick.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/pages/small_view.hpp"
#include "game/organiser/base/reports/entries.hpp"
#include "game/session/session.hpp"
#include "game/views/street/balloons.hpp"
#include "sim/week/access.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::maps {

namespace {

using K = Btn::Kind;
using views::plan::View;

// Rounds down, where C++ division rounds toward zero: -5 by 20 gives -1 and not 0, while an exact
// -40 by 20 stays -2.
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Whether the page, or the maps page entered from it, is `p`.
bool on(const Organiser& o, Page p) { return o.page == p || (o.page == Page::Maps && o.map_return_page == p); }

// A layout rectangle as drawn in the frame: four fifths in the 640 layout.
Box in_frame(const Organiser& o, const Box& b) {
  if (!o.scaled) return b;
  const pages::ViewRect r = pages::small_view({b.x, b.y, b.w, b.h, 0});
  return {r.x, r.y, r.w, r.h};
}
Box of_view(const View& v) { return {v.x, v.y, v.w, v.h}; }

// The maps page's plan as drawn (frame pixels).
std::optional<View> maps_drawn_view(const Organiser& o) {
  // With the rooftop enlarged the plan is not on screen, so callers that test for a hit get
  // nothing.
  if (!o.pages.map_view || o.pages.roof_large) return std::nullopt;
  View v = *o.pages.map_view;
  const Box r = in_frame(o, of_view(v));
  // Only the rectangle is fitted to the frame; the scroll offsets stay in plan pixels.
  v.x = r.x, v.y = r.y, v.w = r.w, v.h = r.h;
  return v;
}

// The plan's first centre: the player's headquarters tile, else the map's middle (fine units).
Xy first_centre(const Organiser& o, const sim::world::World& w) {
  // A centre kept from an earlier view wins over both fallbacks, so the map reopens where it was
  // left.
  if (o.pages.map_centre) return *o.pages.map_centre;
  const std::uint32_t slot = compose::player_slot(w);
  if (compose::holds_gang(w, slot)) {
    const auto& hq = sim::week::gang_data(w, slot).pos_2d0;
    if (hq.x >= 0) return {hq.x * 96 + 48, hq.y * 96 + 48};
  }
  // Half of a 480-unit block for each block of the city: 10 blocks give 2400.
  return {static_cast<std::int32_t>(w.city_width() * 240), static_cast<std::int32_t>(w.city_height() * 240)};
}

// The pages' panel and the view map picking reads stay one: a scroll that
// picking wrote since the last frame is taken into the panel first.
void sync_panel(Organiser& o) {
  std::optional<View>& acc = o.money.acc_view;
  std::optional<View>& lt = o.orders.lt_panel;
  LtMap& m = o.lt_map;
  // This must come before the copy below, which would otherwise wipe out picking's scroll. Only
  // the offsets are taken; the rectangle stays the panel's own.
  if (acc && lt && lt != m.plan_seen) {
    acc->off_x = lt->off_x;
    acc->off_y = lt->off_y;
  }
  lt = acc;
  m.plan_seen = acc;
}

// The same for the rooftop form and its picking view.
void sync_roof(LtMap& m, const std::optional<orders::RoofView>& seen_by_pick) {
  // Without both copies a change cannot be told, and equal copies mean picking moved nothing.
  if (!m.roof || !seen_by_pick || !m.roof_seen || *seen_by_pick == *m.roof_seen) return;
  m.roof->origin_x = seen_by_pick->scroll_x;
  m.roof->origin_y = seen_by_pick->scroll_y;
  // Picking can also end a roof drag; the pending one is dropped to match.
  if (!seen_by_pick->drag_pending) m.pending.reset();
}

void append(std::vector<views::plan::TilePos>& to, std::span<const orders::Xy> cells) {
  to.insert(to.end(), cells.begin(), cells.end());
}

std::optional<std::string> label_of(const sim::world::World& w, std::int32_t px, std::int32_t py) {
  // Tested before the division, because a small negative value would round to 0 and name a block
  // at the edge.
  if (px < 0 || py < 0) return std::nullopt;
  const std::int32_t bx = px / PLAN_BLOCK, by = py / PLAN_BLOCK;
  if (bx >= w.city_width() || by >= w.city_height()) return std::nullopt;
  // Blocks are stored row by row: in a city 10 wide, column 3 of row 2 is entry 23.
  const auto* b = w.game.city.blocks.get(std::size_t(by) * std::size_t(w.city_width()) + std::size_t(bx));
  if (!b) return std::nullopt;
  return views::plan::block_label(b->block_type);
}

// A label box over plan point (px, py), kept inside the view's plan pixels.
PlanLabel place_label(bool maps, std::string text, std::int32_t tw, std::int32_t th, const View& v, std::int32_t px,
                      std::int32_t py, std::uint64_t until) {
  // The 6 extra pixels leave 3 on each side of the text, matching the offset at which it is drawn.
  PlanLabel l{maps, std::move(text), 0, 0, tw + 6, th + 6, until};
  // Centred on the point, then pushed inside. With offset 0, width 300 and a label of 60, px 290
  // would start at 260 and is moved to 240. The max keeps the bounds in order for a label wider
  // than the view, which then starts at the left edge.
  l.x = std::clamp(px - l.w / 2, v.off_x, std::max(v.off_x, v.off_x + v.w - l.w));
  l.y = py - l.h - 6;
  // Without room above, the label goes below the point: with offset 0, py 10 and height 20 the top
  // would be -16, so it becomes 16, or less if the view ends sooner.
  if (l.y < v.off_y) l.y = std::min(py + 6, std::max(v.off_y, v.off_y + v.h - l.h));
  return l;
}

std::int32_t line_height(const gfx::Art& art) {
  // The first glyph with a height speaks for the font; 12 serves when none has one.
  for (const auto& g : art.current_font())
    if (g.height > 0) return g.height;
  return 12;
}

}  // namespace

// ---- the rooftop form ----

Box roof_rect(const Organiser& o, std::int32_t mode) {
  const auto [ox, oy] = o.origin;
  if (mode == 1) return {ox + 56, oy + 51, 689, 523};
  // The loaded page records give the panel's place; without them it comes from page_box, read as
  // left 3, top 1, right 5 and bottom 4, with negative sizes raised to 0.
  if (const money::AccPage* p = money::page_recs()) return {ox + p->map800[0], oy + p->map800[1], p->map800[2], p->map800[3]};
  const auto& pb = o.page_box;
  return {pb[3], pb[1], std::max(pb[5] - pb[3], 0), std::max(pb[4] - pb[1], 0)};
}

// The order matters: rebuild if needed, take in picking's scroll, clamp, advance, draw, then
// publish the result for picking. Publishing earlier would hand out a scroll that clamp or tick
// still changes.
void roof_page(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, std::int32_t mode) {
  const sim::world::World& w = s.world;
  LtMap& m = o.lt_map;
  const Box r = roof_rect(o, mode);
  const Box fr = in_frame(o, r);
  const std::uint64_t now = views::street::now_ms();
  if (!m.roof || m.roof->view_w != fr.w || m.roof->view_h != fr.h || m.mode != mode) {
    // The centre is read from the old roof before it is replaced, so enlarging keeps the same spot
    // in the middle.
    const Xy at = m.roof ? m.roof->centre() : first_centre(o, w);
    m.roof = views::rooftop::Roof::make(fr.x, fr.y, fr.w, fr.h, w.city_width(), w.city_height());
    m.roof->centre_on(at.first, at.second, 0, now);
    // Forgetting the last view makes sync_roof skip this frame; picking's copy still holds the old
    // roof's scroll, which would undo the centring.
    m.roof_seen.reset();
    m.pending.reset();
  }
  views::rooftop::Roof& roof = *m.roof;
  // A move without a change of size does not rebuild the roof, so its position is set each frame.
  roof.view_x = fr.x, roof.view_y = fr.y;
  sync_roof(m, o.orders.roof_view);
  // A scroll taken from picking may lie outside the map.
  roof.clamp();
  roof.tick(now);
  if (m.hover && m.hover->until < now) m.hover.reset();
  const std::optional<views::plan::Layers> layers = map_layers(o, w);
  {
    // The rectangle is already in frame pixels, so it must not be scaled a second time.
    gfx::Scaled640 flat(f, false);
    views::rooftop::draw_layers(roof, f, art, s, o.overlay_bits, layers ? *layers : views::plan::Layers{}, now);
    if (m.hover) {
      f.clip_px(fr.x, fr.y, std::int64_t{fr.x} + fr.w, std::int64_t{fr.y} + fr.h);
      // A target is left, top, right and bottom in map pixels, turned into a size here; without
      // one, the single hovered tile is outlined.
      if (const auto& t = m.hover->target)
        f.rect(fr.x - roof.origin_x + (*t)[0], fr.y - roof.origin_y + (*t)[1], (*t)[2] - (*t)[0], (*t)[3] - (*t)[1],
               art.colours[255]);
      else
        f.rect(fr.x - roof.origin_x + m.hover->tx * ROOF_TILE, fr.y - roof.origin_y + m.hover->ty * ROOF_TILE, ROOF_TILE,
               ROOF_TILE, art.colours[255]);
    }
  }
  f.clip_all();
  // This is the layout rectangle, while the roof's own view_x and view_w are in frame pixels.
  m.rect = r;
  m.mode = mode;
  // Saved so that the plan, or a roof made later, opens at the same place.
  o.pages.map_centre = roof.centre();
  const orders::RoofView seen{fr.x,       fr.y,       fr.w,       fr.h,          roof.origin_x,
                              roof.origin_y, roof.map_w, roof.map_h, roof.margin_x, m.pending.has_value()};
  o.orders.roof_view = seen;
  // Both sides get the same snapshot, so a difference next frame can only come from a change to
  // one of them.
  m.roof_seen = seen;
  o.roof_drawn = true;

  o.buttons.push_back({r.x, r.y, r.w, r.h, Btn::sub(K::LtMap, ltmap::MapBtn::Client)});
  std::int32_t x = r.x + 4;
  // The value returned by each button, plus a gap of 4, places the next one.
  x += o.button(f, art, x, r.y + 4, "Plan", false, Btn::sub(K::LtMap, ltmap::MapBtn::Tool, 0)) + 4;
  x += o.button(f, art, x, r.y + 4, "HQ", m.held == 2, Btn::sub(K::LtMap, ltmap::MapBtn::Tool, 2)) + 4;
  o.button(f, art, x, r.y + 4, mode == 1 ? "Back" : "Enlarge", false, Btn::sub(K::LtMap, ltmap::MapBtn::Expand));
}

// Everything tied to the roof goes with it, picking's view included, so that no old scroll meets a
// new roof.
void roof_close(LtMap& m, orders::State& orders_state) {
  m.roof.reset();
  m.held.reset();
  m.pending.reset();
  m.hover.reset();
  m.roof_seen.reset();
  orders_state.roof_view.reset();
}

void maps_plan_off(Organiser& o) {
  // The centre stays for the next visit; the view is made again from it.
  if (const std::optional<View>& v = o.pages.map_view)
    o.pages.map_centre = {static_cast<std::int32_t>((std::int64_t{v->off_x} + v->w / 2) * 480 >> 5),
                          static_cast<std::int32_t>((std::int64_t{v->off_y} + v->h / 2) * 480 >> 5)};
  o.pages.map_view.reset();
}

void pick_drop(Organiser& o) { o.pages.plan_pick.reset(); }

// ---- the pages' panel and map picking ----

std::optional<View> picked_scroll(const orders::State& orders_state, const LtMap& m, Page page) {
  // Yields a view only when picking changed it since the last hand-over. The maps page is left out
  // because its plan is another view.
  const std::optional<View>& lt = orders_state.lt_panel;
  if (page == Page::Maps || !lt || lt == m.plan_seen) return std::nullopt;
  return lt;
}

// Takes only the offsets and leaves picking's copy and plan_seen alone, unlike sync_panel, which
// renews both.
void take_picked_scroll(Organiser& o) {
  std::optional<View>& acc = o.money.acc_view;
  if (const std::optional<View> lt = picked_scroll(o.orders, o.lt_map, o.page); acc && lt) {
    acc->off_x = lt->off_x;
    acc->off_y = lt->off_y;
  }
}

void hand_panel_to_picking(Organiser& o) {
  // Skipped unless the rooftop or the page's plan was drawn, so picking is not given a panel that
  // is not on screen.
  if (o.page == Page::Maps || !(o.roof_drawn || o.acc_map_drawn)) return;
  o.orders.lt_panel = o.money.acc_view;
  o.lt_map.plan_seen = o.money.acc_view;
}

// ---- layers ----

std::optional<views::plan::Layers> map_layers(const Organiser& o, const sim::world::World& w) {
  views::plan::Layers l;
  const reports::RepUi& rep = o.reports.ui;
  // The selection is checked against the list's size because it can point past the end, for
  // example in an empty list.
  if (rep.card && rep.list && rep.selection < rep.list->size())
    if (const auto id = reports::entry_view(w, (*rep.list)[rep.selection]))
      if (const auto pos = orders::obj_pos(w, *id)) l.inner.emplace_back(pos->first, pos->second);
  if (on(o, Page::Lawyer)) {
    l.selected = o.money.law_marks;
    if (const auto& card = o.money.law_card; card && card->kind == 26 && card->mode == 0) {
      append(l.area, orders::cells(card->area));
      // police_kind is an index and may lie beyond the grids held.
      if (o.money.police_kind < o.money.police_grids.size())
        append(l.secondary, orders::cells(o.money.police_grids[o.money.police_kind]));
    }
  }
  const orders::OrdUi& u = o.orders.ord;
  // An order being viewed shows its own cells; otherwise the open card's targets are highlighted.
  if (o.orders.card_open && u.job_card && !u.viewed) append(l.highlight, orders::cells(u.job_card->target_set));
  if (o.orders.card_open && u.viewed) append(l.highlight, u.view_cells);
  append(l.selected, o.orders.marked);
  // Nothing to mark gives no layers at all; roof_page then draws with an empty set.
  if (l.empty()) return std::nullopt;
  return l;
}

// ---- the plan label ----

void plan_label_at(Organiser& o, std::int32_t x, std::int32_t y, bool pg) {
  std::optional<View> v;
  if (pg) {
    if (!o.pages.roof_large) v = o.pages.map_view;
  } else {
    v = o.money.acc_view;
    // acc_view is held in frame pixels but map_view in layout pixels, so only this branch converts
    // the point.
    if (o.scaled) x = static_cast<std::int32_t>(gfx::scale_down(x)), y = static_cast<std::int32_t>(gfx::scale_down(y));
  }
  views::plan::Point p;
  if (!v || !v->to_plan(x, y, p)) return;
  // Only the request is stored, as placing the label needs the font; plan_label_draw turns it into
  // a label.
  o.lt_map.label_ask = LabelAsk{pg, p.x, p.y, views::street::now_ms()};
}

void plan_label_draw(Organiser& o, gfx::Frame& f, const gfx::Art& art, const sim::world::World& w,
                     std::int32_t mode) {
  const bool maps = mode == 1;
  const std::optional<View> v = maps ? maps_drawn_view(o) : o.money.acc_view;
  LtMap& m = o.lt_map;
  if (!v) return;
  // A request made on the other plan is left waiting for that plan's own drawing.
  if (m.label_ask && m.label_ask->maps == maps) {
    const LabelAsk ask = *std::exchange(m.label_ask, std::nullopt);
    if (std::optional<std::string> text = label_of(w, ask.px, ask.py)) {
      const std::int32_t tw = gfx::Frame::text_width(art, *text);
      // The time runs from the click and not from this frame. A point outside the city leaves any
      // earlier label standing.
      m.label = place_label(maps, std::move(*text), tw, line_height(art), *v, ask.px, ask.py, ask.at + LABEL_MS);
    }
  }
  const std::uint64_t now = views::street::now_ms();
  if (m.label && m.label->until < now) m.label.reset();
  if (!m.label || m.label->maps != maps) return;
  const PlanLabel& l = *m.label;
  // The caller's clip is put back at the end; in between, the label is cut to the plan.
  const gfx::Clip before = f.clip;
  f.clip_px(v->x, v->y, std::int64_t{v->x} + v->w, std::int64_t{v->y} + v->h);
  const std::int32_t x = v->x + l.x - v->off_x, y = v->y + l.y - v->off_y;
  f.fill(x, y, l.w, l.h, art.colours[213]);
  // The inner fill is 2 pixels smaller on each side, which leaves the first fill showing as a
  // border.
  f.fill(x + 2, y + 2, l.w - 4, l.h - 4, art.colours[253]);
  f.text_run(art, x + 3, y + 3, l.text, art.colours[134]);
  f.clip = before;
}

// ---- the pointer ----

void map_hover(Organiser& o, std::int32_t x, std::int32_t y) {
  LtMap& m = o.lt_map;
  m.pointer = {x, y};
  if (o.reports.zoom) {
    const std::optional<View> v = o.page == Page::Maps ? maps_drawn_view(o) : o.money.acc_view;
    // Leaving the plan clears the zoom point, while having no view at all leaves it as it was.
    if (v) m.zoom_at = of_view(*v).contains(x, y) ? std::optional<Xy>(Xy{x, y}) : std::nullopt;
  } else {
    m.zoom_at.reset();
  }
  if (m.roof) {
    const views::rooftop::Roof& r = *m.roof;
    if (Box{r.view_x, r.view_y, r.view_w, r.view_h}.contains(x, y))
      m.hover = Hover{static_cast<std::int32_t>(floor_div(std::int64_t{x} - r.view_x + r.origin_x, ROOF_TILE)),
                      static_cast<std::int32_t>(floor_div(std::int64_t{y} - r.view_y + r.origin_y, ROOF_TILE)),
                      views::street::now_ms() + HOVER_MS, std::nullopt};
  }
}

std::optional<std::int32_t> map_help(const Organiser& o, std::int32_t x, std::int32_t y) {
  // The rooftop is asked first, so its help wins wherever a plan view covers the same point.
  if (const auto& r = o.lt_map.roof; r && Box{r->view_x, r->view_y, r->view_w, r->view_h}.contains(x, y))
    return ROOF_HELP;
  if (o.page == Page::Maps) {
    if (const auto v = maps_drawn_view(o); v && of_view(*v).contains(x, y)) return PLAN_HELP;
  } else if (const auto& v = o.money.acc_view; v && of_view(*v).contains(x, y)) {
    return PLAN_HELP;
  }
  return std::nullopt;
}

void overlay_drag(LtMap& m, reports::State& reports_state, std::int32_t x, std::int32_t y, bool pg) {
  // Only the start is kept; overlay_release takes the other end from the mouse. pg tells it which
  // plan was pressed.
  m.overlay_drag = OverlayDrag{pg, x, y};
  reports_state.map_drag = true;
}

// ---- the plan panel ----

std::optional<View>& shown_plan(Organiser& o) {
  return o.page == Page::Maps ? o.pages.map_view : o.money.acc_view;
}

std::optional<View> drawn_plan(const Organiser& o, bool maps) { return maps ? maps_drawn_view(o) : o.money.acc_view; }

namespace {
// After a change of the pages' panel, map picking reads the same view.
void plan_moved(Organiser& o) {
  // The maps page scrolls a view that picking's panel copy does not follow.
  if (o.page == Page::Maps) return;
  o.orders.lt_panel = o.money.acc_view;
  o.lt_map.plan_seen = o.money.acc_view;
}
}  // namespace

void centre_cells(Organiser& o, const sim::world::World& w, std::span<const Xy> cells) {
  const std::optional<orders::Xy> mean = orders::cells_centre(cells);
  std::optional<View>& v = shown_plan(o);
  if (!mean || !v) return;
  // The middle of the mean tile, a tile being 32/5 plan pixels.
  v->centre(static_cast<std::int32_t>(floor_div(std::int64_t{mean->first} * PLAN_BLOCK + PLAN_BLOCK / 2, 5)),
            static_cast<std::int32_t>(floor_div(std::int64_t{mean->second} * PLAN_BLOCK + PLAN_BLOCK / 2, 5)), w);
  plan_moved(o);
}

void centre_tile(Organiser& o, const sim::world::World& w, Xy tile) {
  if (std::optional<View>& v = shown_plan(o)) {
    // This aims at the corner of the block that holds the tile, not at the tile itself.
    v->centre(sim::world::block_of(tile.first) * PLAN_BLOCK, sim::world::block_of(tile.second) * PLAN_BLOCK, w);
    plan_moved(o);
  } else if (o.lt_map.roof) {
    // With no plan to move, the roof is centred instead, in fine units: tile 3 becomes 288.
    o.lt_map.roof->centre_on(static_cast<std::int32_t>(std::int64_t{tile.first} * 96),
                             static_cast<std::int32_t>(std::int64_t{tile.second} * 96), 3, views::street::now_ms());
  }
}

void plan_centre_hq(Organiser& o, session::Session& s) {
  const sim::world::World& w = s.world;
  const std::uint32_t slot = compose::player_slot(w);
  std::optional<View>& v = shown_plan(o);
  // Without a view, a gang or a placed headquarters the plan stays where it is.
  if (!v || !compose::holds_gang(w, slot)) return;
  const auto& hq = sim::week::gang_data(w, slot).pos_2d0;
  if (hq.x < 0) return;
  // Tile 3 has its middle at 336 fine units; divided by 15 that is plan pixel 22.
  v->centre((hq.x * 96 + 48) / 15, (hq.y * 96 + 48) / 15, w);
  plan_moved(o);
}

// The point is offered to zoom, the lawyer's area card, the order card and the card's map pick in
// turn; only a click that none of them takes can recentre the panel.
void plan_click(Organiser& o, session::Session& s, std::int32_t x, std::int32_t y) {
  std::optional<View>& v = o.money.acc_view;
  LtMap& m = o.lt_map;
  if (std::exchange(o.reports.zoom, false)) {
    if (v) {
      orders::plan_zoom(o, s, {(x + v->off_x - v->x) * 15, (y + v->off_y - v->y) * 15}, false);
      m.press_at.reset();
    }
    return;
  }
  std::optional<orders::Xy> press = std::exchange(m.press_at, std::nullopt);
  // The press was stored in layout coordinates and must match x and y, which are compared with the
  // frame-pixel panel.
  if (press && o.scaled)
    press = orders::Xy{static_cast<std::int32_t>(gfx::scale_down(press->first)),
                       static_cast<std::int32_t>(gfx::scale_down(press->second))};
  if (o.page == Page::Lawyer && o.money.law_card && o.money.law_card->kind == 26 && o.money.law_card->mode == 0) {
    money::law_plan_click(o, s, x, y, press, false);
    return;
  }
  // The card handlers may read picking's view, so it is brought level with the panel before they
  // run.
  sync_panel(o);
  if (orders::card_plan_click(o, s, x, y, press, false)) return;
  if (v && of_view(*v).contains(x, y)) {
    const orders::Xy t = orders::panel_tile(*v, x, y);
    if (orders::card_map_pick(o.orders, o.page, s.world, t.first, t.second)) return;
  }
  views::plan::Point p;
  // Recentring needs the fan flag and a point that to_plan accepts; plan_moved then passes the new
  // scroll to picking.
  if (o.fan && v && v->to_plan(x, y, p)) {
    v->centre(p.x, p.y, s.world);
    plan_moved(o);
  }
}

}  // namespace game::organiser::maps
