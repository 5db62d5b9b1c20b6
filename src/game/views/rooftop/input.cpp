/*
 * Turns mouse, key and time events into changes of the Roof state that the drawing code reads: the
 * scroll origin, selection, label, mark and dragged area. Origin, label and mark are kept in map
 * pixels at 20 a tile, so they follow the map when it scrolls, while the dragged area is kept in
 * screen pixels. Positions handed to and from other views use 96 units a tile. click goes through
 * press, which first expires old state with tick, and adds a label when a tile was newly picked.
 */
#include <algorithm>

#include "formats/save/city.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/views/plan/coords.hpp"
#include "game/views/rooftop/roof.hpp"
#include "game/views/street/balloons.hpp"
#include "game/views/street/tile_index.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"

namespace game::views::rooftop {

namespace {

std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The lower limit is applied last, so it wins when the view is larger than the map with its
// margins. With margin 20, map 200 and view 640 the origin may run from -400 to 3760.
std::int32_t clamp_axis(std::int32_t origin, std::int32_t margin, std::int32_t map, std::int32_t view) {
  const std::int64_t hi = 20 * (std::int64_t{margin} + map) - view, lo = -20 * std::int64_t{margin};
  return static_cast<std::int32_t>(std::max(std::min<std::int64_t>(origin, hi), lo));
}

}  // namespace

Roof Roof::make(std::int32_t view_x, std::int32_t view_y, std::int32_t view_w, std::int32_t view_h,
                std::int32_t blocks_w, std::int32_t blocks_h) {
  Roof r;
  r.view_x = view_x, r.view_y = view_y, r.view_w = view_w, r.view_h = view_h;
  r.map_w = sim::world::tiles_across(blocks_w), r.map_h = sim::world::tiles_across(blocks_h);
  auto margin = [](std::int32_t size) {
    // Half the view in tiles plus one, rounded up to whole blocks of five. A 640-pixel view gives
    // 17 and then 20 tiles, enough to bring the map's edge to the middle of the view.
    const std::int32_t m = (size / 20) / 2 + 1;
    return (m + 4) / 5 * 5;
  };
  r.margin_x = margin(view_w), r.margin_y = margin(view_h);
  // The mark is the area a window of this size covers at 192 by 96 pixels a tile, shrunk to 20
  // pixels a tile: 640 by 480 gives 66 by 100.
  r.mark_w = static_cast<std::int32_t>(((std::int64_t{view_w} * 4096) / 192) * 20 / 4096);
  r.mark_h = static_cast<std::int32_t>(((std::int64_t{view_h} * 4096) / 96) * 20 / 4096);
  return r;
}

void Roof::clamp() {
  origin_x = clamp_axis(origin_x, margin_x, map_w, view_w);
  origin_y = clamp_axis(origin_y, margin_y, map_h, view_h);
}

void Roof::tick(std::uint64_t now) {
  // A label lives through its expiry moment, while the mark ends on it. The drawing code makes the
  // same two comparisons.
  if (label && label->expiry < now) label.reset();
  if (mark.active && now >= mark.expiry) mark.active = 0;
}

// The tag tells the caller what happened: 2 carries a position in 96ths of a tile, 1 a tile chosen
// through its label or a double click, and -1 a tile just selected. A default Press means nothing
// was hit.
Roof::Press Roof::press(const sim::world::World& w, std::int32_t x, std::int32_t y, bool dbl, std::uint64_t now) {
  tick(now);
  // An active hover takes the press before the label or tiles are looked at, and tag 2 ends it.
  if (hover.tag == 0 || hover.tag == 1) {
    hover.tag = 2;
    // The point is taken as the rectangle's top left corner and its centre is returned. With view
    // and origin at 0, x = 100 and mark_w 66, that is 133 * 96 / 20 = 638.
    const std::int64_t fx = (std::int64_t{x} - view_x + origin_x + mark_w / 2) * 96 / 20;
    const std::int64_t fy = (std::int64_t{y} - view_y + origin_y + mark_h / 2) * 96 / 20;
    return Press{2, static_cast<std::int32_t>(fx), static_cast<std::int32_t>(fy)};
  }
  if (label) {
    const std::int64_t bx = std::int64_t{view_x} - origin_x + label->x, by = std::int64_t{view_y} - origin_y + label->y;
    if (x >= bx && x <= bx + label->w && y >= by && y <= by + label->h) {
      // The target is copied out first because the reset destroys the label.
      const Press p{1, label->tx, label->ty};
      label.reset();
      return p;
    }
  }
  const std::int64_t tx = (std::int64_t{x} - view_x + origin_x) / 20, ty = (std::int64_t{y} - view_y + origin_y + 2) / 20;
  if (tx < 0 || ty < 0 || tx >= sim::world::tiles_across(std::int64_t{w.city_width()}) || ty >= sim::world::tiles_across(std::int64_t{w.city_height()})) return {};
  const auto* t = street::TileIndex::make(w).saved(w, static_cast<std::int32_t>(tx), static_cast<std::int32_t>(ty));
  if (!t || t->kind == formats::save::city::tile_kind::STREET) return {};
  const std::int32_t ix = static_cast<std::int32_t>(tx), iy = static_cast<std::int32_t>(ty);
  // A double click counts only on the tile that is already selected; elsewhere it acts as a plain
  // selection.
  if (dbl && selected.valid && selected.tx == ix && selected.ty == iy) {
    label.reset();
    return Press{1, ix, iy};
  }
  selected = Selected{1, ix, iy};
  return Press{-1, ix, iy};
}

Roof::Press Roof::click(const sim::world::World& w, const gfx::Art& art, std::int32_t x, std::int32_t y, bool dbl,
                        std::uint64_t now) {
  const Press p = press(w, x, y, dbl, now);
  // Tag -1 is used up here: the label is made and the caller receives an empty Press.
  if (p.tag != -1) return p;
  make_label(w, art, x, y, p.a, p.b, now);
  return {};
}

void Roof::make_label(const sim::world::World& w, const gfx::Art& art, std::int32_t x, std::int32_t y,
                      std::int32_t tx, std::int32_t ty, std::uint64_t now) {
  std::string text = street::label_text(w, tx, ty);
  const std::int32_t width = gfx::Frame::ctext_width(art.current_font(), text);
  std::int32_t l = 0;
  for (const auto& g : art.text_font) l = std::max<std::int32_t>(l, g.height + g.y_offset);
  // The tallest glyph sets the line height, with 12 for an empty font and never less than 1.
  l = art.text_font.empty() ? 12 : std::max(l, 1);
  const std::int32_t bw = width + 6, bh = l + 6;
  // The box is centred over the pointer and its bottom edge lies 5 pixels above it. The left and
  // top limits are applied last, so an oversized label still shows its beginning.
  std::int32_t left = x - view_x - bw / 2, top = y - view_y - l - 11;
  if (left + bw > view_w) left = view_w - bw;
  if (y - view_y - 5 > view_h) top = view_h - bh;
  if (left < 0) left = 4;
  if (top < 0) top = 0;
  // Adding the origin turns the view position into map pixels. Expiry is in the same unit as now.
  label = Label{std::move(text), tx, ty, now + 4000, origin_x + left, origin_y + top, bw, bh};
  selected = Selected{1, tx, ty};
}

std::pair<std::int32_t, std::int32_t> Roof::select_tile_at(std::int32_t x, std::int32_t y) const {
  // No map limits are applied, so the result may lie off the map, for example tile -1.
  return {static_cast<std::int32_t>(floor_div(std::int64_t{x} - view_x + origin_x, 20)),
          static_cast<std::int32_t>(floor_div(std::int64_t{y} - view_y + origin_y + 3, 20))};
}

void Roof::right_drag(bool held, std::int32_t x, std::int32_t y) {
  if (!held) {
    rdrag.active = 0;
    return;
  }
  // A drag must start inside the view but may continue outside it. The last position is stored on
  // each call, so every move adds just its own step.
  if (rdrag.active) {
    origin_x += x - rdrag.x, origin_y += y - rdrag.y;
    clamp();
  } else if (x < view_x || y < view_y || x >= view_x + view_w || y >= view_y + view_h) {
    return;
  }
  rdrag = Drag{1, x, y};
}

void Roof::area_drag(std::int32_t x, std::int32_t y) {
  // Snaps to the left edge of the tile in screen pixels: with view_x 0, origin 30 and x 45 the
  // edge is at 30.
  const std::int32_t sx = ((x - view_x + origin_x) / 20) * 20 - origin_x + view_x;
  const std::int32_t r = (y + 3 - view_y + origin_y) % 20;
  const std::int32_t sy = y + 3 - r;
  if (!area.active) {
    if (sx < view_x || sy < view_y) return;
    area = Area{1, sx, sy, sx, sy, sx + 19, sy + 19};
    return;
  }
  // The tile where the drag began stays inside the area in both directions. With the anchor at
  // 100, dragging back to 60 spans 60 to 119.
  if (area.ax > sx) area.x0 = sx, area.x1 = area.ax + 19;
  else area.x0 = area.ax, area.x1 = sx + 19;
  if (area.ay > sy) area.y0 = sy, area.y1 = area.ay + 19;
  else area.y0 = area.ay, area.y1 = sy + 19;
}

std::optional<Roof::TileRect> Roof::area_tiles() {
  const bool was = area.active != 0;
  // The drag ends even when no rectangle is returned. The map size test matters because clamp
  // needs its upper limit to be no lower than 0.
  area.active = 0;
  if (!was || map_w < 1 || map_h < 1) return std::nullopt;
  auto tile = [&](std::int32_t c, std::int32_t view, std::int32_t origin, std::int32_t hi) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>((std::int64_t{c} - view + origin) / 20, 0, hi - 1));
  };
  return TileRect{tile(area.x0, view_x, origin_x, map_w), tile(area.y0, view_y, origin_y, map_h),
                  tile(area.x1, view_x, origin_x, map_w), tile(area.y1, view_y, origin_y, map_h)};
}

std::optional<Roof::TileRect> Roof::area_release() {
  auto t = area_tiles();
  if (t) *t = TileRect{sim::world::block_of(t->x0), sim::world::block_of(t->y0), sim::world::block_of(t->x1), sim::world::block_of(t->y1)};
  return t;
}

bool Roof::lt_key(const sim::world::World& w, std::uint32_t n) {
  if (n > 7) return false;
  std::uint32_t slot = 0;
  if (!plan::player_gang(w, slot)) return false;
  const auto* gang = w.objects.get(w.gang_slots[slot].gang);
  if (!gang) return false;
  const auto lts = gang->child_list(sim::world::link_names::LIEUTENANTS_A);
  if (n >= lts.size()) return false;
  const std::uint32_t lt = lts[n];
  const auto* lo = w.objects.get(lt);
  if (!lo) return false;
  const auto crew = lo->child_list(sim::world::link_names::TYPE1C);
  const auto* la = lo->data.actor();
  const auto life = lo->data.life_state();
  // The lieutenant is a stop of his own only when he is not dead, has actor and entity data, and
  // his life state is absent or 0.
  const bool counts = !w.is_dead(lt) && la && lo->data.entity() && (!life || *life == 0);
  const std::size_t total = crew.size() + (counts ? 1 : 0);
  if (total == 0) return false;
  std::uint32_t& k = lt_next[n];
  // Each key remembers its next stop. The list may be shorter than at the last press, so the index
  // is checked before use.
  if (k >= total) k = 0;
  // With the lieutenant counted, stop 0 is he and stop k is crew[k - 1]: two crew members give
  // three stops before the cycle restarts.
  const std::uint32_t target = counts && k == 0 ? lt : crew[counts ? k - 1 : k];
  const auto* t = w.objects.get(target);
  const auto* e = t ? t->data.entity() : nullptr;
  if (!e) return false;
  const std::int64_t fx = std::int64_t{e->pos.x} * 96 + std::int8_t(e->pos.sx);
  const std::int64_t fy = std::int64_t{e->pos.y} * 96 + std::int8_t(e->pos.sy);
  origin_x = static_cast<std::int32_t>(fx * 20 / 96 - view_w / 2);
  origin_y = static_cast<std::int32_t>(fy * 20 / 96 - view_h / 2);
  clamp();
  hover.tag = 2;
  ++k;
  return true;
}

void Roof::centre_on(std::int32_t fx, std::int32_t fy, std::int32_t m, std::uint64_t now) {
  hover.tag = 2;
  const std::int64_t px = std::int64_t{fx} * 20 / 96, py = std::int64_t{fy} * 20 / 96;
  origin_x = static_cast<std::int32_t>(px - view_w / 2);
  origin_y = static_cast<std::int32_t>(py - view_h / 2);
  clamp();
  if (m == 1 || m == 2) {
    mark.active = 1;
    // The mark is placed from the requested point, not from the clamped origin, so it stays right
    // when the view stops at the map's edge.
    mark.x0 = static_cast<std::int32_t>(px - mark_w / 2), mark.y0 = static_cast<std::int32_t>(py - mark_h / 2);
    mark.x1 = mark.x0 + mark_w, mark.y1 = mark.y0 + mark_h;
    mark.expiry = now + 2000;
  }
}

// The inverse of centre_on, in 96ths of a tile, apart from rounding and clamping.
std::pair<std::int32_t, std::int32_t> Roof::centre() const {
  return {static_cast<std::int32_t>((std::int64_t{origin_x} + view_w / 2) * 96 / 20),
          static_cast<std::int32_t>((std::int64_t{origin_y} + view_h / 2) * 96 / 20)};
}

std::int32_t help(std::int32_t id) {
  if (id == 9) return 501;
  // The ranges map to 1 to 3, 5 to 18 and 84 to 88. Id 103 falls between the first two and gives
  // 0.
  if (id >= 100 && id <= 102) return id - 99;
  if (id >= 104 && id <= 117) return id - 99;
  if (id >= 408 && id <= 412) return id - 324;
  return 0;
}

}  // namespace game::views::rooftop
