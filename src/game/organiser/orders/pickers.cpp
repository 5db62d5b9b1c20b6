/*
 * Turns presses and drags on the block plan and the tile view into the card's picked cells, and
 * rebuilds the cells a stored order covers. The handlers share `target_set`, the cells that may be
 * picked, and `area`, the cells that are; `mode` decides which act: 1 and 4 take presses, 2, 3 and
 * 5 drags, 6 places a footprint. For a business, biz_pick_row sets the targets, the footprint and
 * mode 6; the mode 6 presses then fill `area`, and biz_changed reads it for price and front. A
 * front is settled there or by front_ok and front_cancel, all through biz_front.
 */
#include "game/organiser/orders/pickers.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "formats/save/city.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/organiser/money/footprints.hpp"
#include "game/organiser/base/orders/card_selection.hpp"
#include "game/organiser/base/orders/clipboard.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/session/session.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/order_kind.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::orders {

namespace city = formats::save::city;
using sim::world::gbit;
using sim::world::gclear;
using sim::world::gset;

namespace {

constexpr std::uint32_t PICK_PLACE = formats::exe_addr::PICK_PLACE, PLACE_MISSING = formats::exe_addr::PLACE_MISSING;

std::string exe(std::uint32_t va) { return std::string(formats::tables::ui_text::exe(va)); }

// Same width and height as `g`, with none of its picks carried over; used to drop a pick without
// changing the grid's shape.
BitGrid empty_like(const BitGrid& g) {
  return sim::plans::galloc(static_cast<std::int32_t>(g.w), static_cast<std::int32_t>(g.h));
}

// The sign tests come before the unsigned casts, and a map without tiles has no valid block at
// all.
bool block_on_map(const Dims& d, std::int32_t bx, std::int32_t by) {
  return bx >= 0 && by >= 0 && std::uint32_t(bx) < d.blocks_w && std::uint32_t(by) < d.blocks_h && d.w > 0;
}

// Aims at the middle of the block, at 480 units a block: block (2, 1) gives 1200, 720.
Press zoom_to(std::int32_t bx, std::int32_t by) { return {Press::Kind::Zoom, 480 * bx + 240, 480 * by + 240}; }

// The cell and, on a building, its footprint.
void mark(const sim::world::World& w, BitGrid& g, std::int32_t x, std::int32_t y) {
  gset(g, x, y);
  // Kinds outside 1 to 10 have no footprint, so for them the single cell set above is the whole
  // mark.
  const std::uint8_t k = card_kind(w, x, y);
  if (k >= 1 && k <= 10)
    for (const auto& [tx, ty] : money::building_vt70(w, x, y)) gset(g, tx, ty);
}

// The target list a viewed order's crime type reads its cells from.
std::optional<std::size_t> view_list(std::uint8_t crime) {
  // A row found here is final: one with NO_LIST answers none and does not go on to the switch
  // below.
  if (const sim::world::OrderKindRow* r = sim::world::order_kind_row(crime))
    return r->target_list == sim::world::NO_LIST ? std::nullopt : std::optional<std::size_t>(r->target_list);
  // The staff's orders: an audit and the lawyers' two.
  switch (crime) {
    case 36: return 23;
    case 38: return 21;
    case 41: return 14;
    default: return std::nullopt;
  }
}

}  // namespace

std::uint8_t building_size(const sim::world::World& w, std::int32_t x, std::int32_t y) {
  // Each kind leads to a record index in the economy's businesses, and the size is read from that
  // record. Kinds 1, 2 and 4 need no record and are one tile.
  const std::uint8_t k = card_kind(w, x, y);
  const auto& eco = w.game.economy;
  // The index of the first record of class `c`; the kinds below add their own offset within the
  // class to it.
  const auto first = [&](std::size_t c) -> std::uint64_t { return sim::world::game_fields::record_class_first(eco, c); };
  const auto body_at = [&](std::int32_t px, std::int32_t py) -> const city::TileBody* {
    const auto at = tile_at(w, px, py);
    return at ? &at->t->body : nullptr;
  };
  // Stays empty when the tile's body is not the variant its kind calls for; those cases answer 0
  // instead of reading a wrong record.
  std::optional<std::uint64_t> i;
  switch (k) {
    case 1:
    case 2:
    case 4: return 1;
    case 3:
    case 5: {
      // Kinds 3 and 5 can span tiles, so the record is read at the anchor. The body there holds
      // one variant, so at most one of the three tests below assigns.
      const auto [ax, ay] = card_anchor(w, x, y);
      if (const auto* b = body_at(ax, ay)) {
        if (const auto* k3 = std::get_if<city::body::Kind3>(b)) i = k3->k3.business;
        if (const auto* k5 = std::get_if<city::body::Kind5>(b)) i = k5->k3.business;
        if (const auto* k9 = std::get_if<city::body::Kind9>(b)) i = k9->k3.business;
      }
      if (!i) return 0;
      break;
    }
    case 6: i = first(3); break;
    case 7:
      // The word is an offset from the class start: with class 5 starting at record 40 and a word
      // of 2, the size comes from record 42.
      if (const auto* b = body_at(x, y))
        if (const auto* k7 = std::get_if<city::body::Kind7>(b)) i = first(5) + k7->v_44[0];
      if (!i) return 0;
      break;
    case 8:
      if (const auto* b = body_at(x, y))
        if (const auto* k8 = std::get_if<city::body::Kind8>(b)) i = first(6) + k8->business;
      if (!i) return 0;
      break;
    case 9: {
      const auto [ax, ay] = card_anchor(w, x, y);
      if (const auto* b = body_at(ax, ay))
        if (const auto* k9 = std::get_if<city::body::Kind9>(b)) i = first(7) + k9->v_6c;
      if (!i) return 0;
      break;
    }
    case 10: i = first(4); break;
    default: return 0;
  }
  // Compared at 64 bits before the cast below, so an index past the store gives 0 and is not cut
  // down to a valid one.
  if (*i >= eco.businesses.size()) return 0;
  return sim::world::game_fields::business_size(eco.businesses[static_cast<std::size_t>(*i)]);
}

std::optional<BitGrid> shrunk_grid(const sim::world::World& w, const BitGrid& grid, const BitGrid* targets) {
  const Dims d = dims_of(w);
  // The city's widths first; a grid of the plan store's fixed sizes after them.
  bool tiles = false, blocks = false;
  // Width 0 is caught first, so an empty grid cannot match a city that itself has width 0; it ends
  // as none below.
  if (grid.w == 0) {
  } else if (grid.w == std::uint32_t(d.w)) {
    tiles = true;
  } else if (grid.w == d.blocks_w) {
    blocks = true;
  } else if (grid.w == std::uint32_t(sim::plans::TILES_W)) {
    tiles = true;
  } else if (grid.w == std::uint32_t(sim::plans::BLOCKS_W)) {
    blocks = true;
  }
  // With neither flag set the cells have no known scale, so the caller gets none instead of a
  // guess.
  if (!tiles && !blocks) return std::nullopt;
  BitGrid out = tile_grid(w);
  for (const auto& [x, y] : cells(grid)) {
    if (tiles) {
      gset(out, x, y);
      continue;
    }
    // A block is five tiles wide and its inner tiles are offsets 1 to 3: block (2, 0) covers x 11
    // to 13 and y 1 to 3. The outer ring is left out.
    for (std::int64_t ty = 5 * std::int64_t{y} + 1; ty <= 5 * std::int64_t{y} + 3; ++ty)
      for (std::int64_t tx = 5 * std::int64_t{x} + 1; tx <= 5 * std::int64_t{x} + 3; ++tx)
        if (!targets || gbit(*targets, tx, ty)) gset(out, tx, ty);
  }
  // Done last, on the finished tile grid, because a block's inner square or `targets` may have
  // taken just part of a building.
  money::grow_buildings(w, out);
  return out;
}

std::vector<Xy> plan_view_sel(const sim::world::World& w, const TargetLists& lists,
                              const sim::orders::order_issue::PlanLine& line, const std::optional<BitGrid>& area) {
  BitGrid g = tile_grid(w);
  // The three sources are tried in order: a living target, the area, then the single point. A
  // target that is dead or past the store falls through to the other two. The index is checked
  // before is_dead uses it.
  if (line.target && *line.target < w.objects.size() && !w.is_dead(*line.target)) {
    if (const auto* e = w.obj(*line.target).data.entity()) mark(w, g, e->pos.x, e->pos.y);
  } else if (area && line.area != 0) {
    const auto list = view_list(line.kind);
    // Without a list the pointer stays null, and shrunk_grid then takes all the inner tiles of a
    // block.
    const BitGrid* targets = list && *list < lists.grids.size() ? &lists.grids[*list] : nullptr;
    // A grid of unknown width leaves `g` empty, so the order shows no cells.
    if (auto s = shrunk_grid(w, *area, targets)) g = std::move(*s);
  } else if (line.x >= 0) {
    mark(w, g, line.x, line.y);
  }
  return cells(g);
}

// ---- presses and drags ----

Press CardSel::plan_press(const sim::world::World& w, std::int32_t bx, std::int32_t by) {
  const Dims d = dims_of(w);
  // A default Press tells the caller nothing happened: wrong mode, or a block off the map.
  if ((mode != 1 && mode != 4) || !block_on_map(d, bx, by)) return {};
  // Worked on a copy: a press that ends in a zoom keeps the earlier pick.
  BitGrid next = area;
  bool dropped = false;
  // `n` counts the target tiles the press would newly pick, and `s` is the size of the building
  // they should belong to.
  std::int32_t n = 0, s = 0;
  std::optional<Xy> cand;
  for (std::int32_t y = sim::world::block_start(by); y < sim::world::block_start(by) + 5; ++y)
    for (std::int32_t x = sim::world::block_start(bx); x < sim::world::block_start(bx) + 5; ++x) {
      if (!gbit(target_set, x, y)) continue;
      // A tile already picked is taken off and not counted, so pressing a block whose targets are
      // all picked just clears them and leaves `n` at 0.
      if (gbit(next, x, y)) {
        gclear(next, x, y);
        continue;
      }
      // The first new tile drops the whole earlier pick, as these modes hold one pick at a time.
      // It happens once, or later tiles would wipe out the work of earlier ones.
      if (!dropped) {
        next = empty_like(area);
        dropped = true;
      }
      // Runs until a size is found, so `cand` ends on the first target tile with a size, or on the
      // last target tile if none has one.
      if (s == 0) {
        const std::uint8_t k = card_kind(w, x, y);
        if (k >= 1 && k <= 10) {
          s = building_size(w, x, y);
          const auto at = tile_at(w, x, y);
          const auto* k7 = at ? std::get_if<city::body::Kind7>(&at->t->body) : nullptr;
          // A Kind7 body whose first word is 1 counts as three tiles, whatever size its record
          // gives.
          if (k == 7 && k7 && k7->v_44[0] == 1) s = 3;
        }
        cand = Xy{x, y};
      }
      ++n;
    }
  // The block is unambiguous when its new target tiles are exactly one building. Three tiles of a
  // size 3 building give n = 3 and s = 3 and are picked; two single-tile buildings give n = 2 and
  // s = 1, so the view zooms in for a finer choice.
  if (n > 0 && n != s) return zoom_to(bx, by);
  // From here the press counts, including one that only took tiles off.
  area = std::move(next);
  if (n > 0 && cand) {
    gset(area, cand->first, cand->second);
    building(w, cand->first, cand->second, true);
  }
  return {Press::Kind::Changed};
}

bool CardSel::plan_release(const sim::world::World& w, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                           std::int32_t y1) {
  // The corners are blocks, not tiles. False means the mode takes no drags; true means the drag
  // was handled, even when the map is empty.
  if (mode != 2 && mode != 3 && mode != 5) return false;
  const Dims d = dims_of(w);
  // Must come before the clamps: with no blocks their upper bound would be -1, below the lower
  // one, which std::clamp does not allow.
  if (d.blocks_w == 0 || d.blocks_h == 0) return true;
  const auto cx = [&](std::int32_t v) { return std::clamp<std::int64_t>(v, 0, std::int64_t{d.blocks_w} - 1); };
  const auto cy = [&](std::int32_t v) { return std::clamp<std::int64_t>(v, 0, std::int64_t{d.blocks_h} - 1); };
  // Sorting the corners lets the drag run in any direction, and clamping cuts off the part outside
  // the map.
  const std::int64_t left = cx(std::min(x0, x1)), right = cx(std::max(x0, x1));
  const std::int64_t top = cy(std::min(y0, y1)), bottom = cy(std::max(y0, y1));
  for (std::int64_t by = top; by <= bottom; ++by)
    for (std::int64_t bx = left; bx <= right; ++bx) {
      // Each block is switched as a unit. If any of its targets is picked the block is cleared,
      // otherwise all its targets are picked: with one of four picked, a first drag leaves none
      // and a second picks all four.
      bool chosen = false;
      for (std::int64_t y = sim::world::block_start(by); y < sim::world::block_start(by) + 5 && !chosen; ++y)
        for (std::int64_t x = sim::world::block_start(bx); x < sim::world::block_start(bx) + 5; ++x)
          if (gbit(target_set, x, y) && gbit(area, x, y)) chosen = true;
      for (std::int64_t y = sim::world::block_start(by); y < sim::world::block_start(by) + 5; ++y)
        for (std::int64_t x = sim::world::block_start(bx); x < sim::world::block_start(bx) + 5; ++x) {
          // Clearing covers all 25 tiles, also those outside `target_set`, so nothing of an
          // earlier pick stays behind in the block.
          if (chosen)
            gclear(area, x, y);
          else if (gbit(target_set, x, y))
            gset(area, x, y);
        }
    }
  return true;
}

bool CardSel::roof_press(const sim::world::World& w, std::int32_t x, std::int32_t y) {
  if ((mode != 1 && mode != 4) || !w.on_map(x, y) || !gbit(target_set, x, y)) return false;
  // Taking a cell off leaves the rest of the area alone, while a new cell replaces the area.
  // Either way building() is told the same on or off state as the cell.
  if (gbit(area, x, y)) {
    gclear(area, x, y);
    building(w, x, y, false);
  } else {
    area = empty_like(area);
    gset(area, x, y);
    building(w, x, y, true);
  }
  return true;
}

bool CardSel::roof_release(const sim::world::World& w, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                           std::int32_t y1) {
  if (mode != 2 && mode != 3 && mode != 5) return false;
  const Dims d = dims_of(w);
  if (d.w <= 0 || d.h <= 0) return true;
  // The corners are clamped but not sorted as in plan_release, so they are expected in order, x0
  // <= x1 and y0 <= y1. The size test above keeps the upper bounds from falling below 0.
  x0 = std::clamp(x0, 0, d.w - 1);
  x1 = std::clamp(x1, 0, d.w - 1);
  y0 = std::clamp(y0, 0, d.h - 1);
  y1 = std::clamp(y1, 0, d.h - 1);
  // Flips one cell and returns its new state, which mode 2 passes on to building().
  const auto toggle = [&](std::int32_t x, std::int32_t y) {
    const bool on = !gbit(area, x, y);
    on ? gset(area, x, y) : gclear(area, x, y);
    return on;
  };
  if (mode == 2) {
    // All cells are flipped and noted first and building() runs afterwards, so the scan reads no
    // bits that building() may have touched.
    std::vector<std::pair<Xy, bool>> noted;
    for (std::int32_t y = y0; y <= y1; ++y)
      for (std::int32_t x = x0; x <= x1; ++x)
        if (gbit(target_set, x, y)) noted.push_back({{x, y}, toggle(x, y)});
    for (const auto& [at, on] : noted) building(w, at.first, at.second, on);
    return true;
  }
  // Modes 3 and 5 widen the drag to whole blocks: x from 7 to 11 touches blocks 1 and 2, so tiles
  // 5 to 14. Each target there flips on its own, unlike plan_release, which switches the block as
  // one.
  for (std::int32_t by = sim::world::block_of(y0); by <= sim::world::block_of(y1); ++by)
    for (std::int32_t bx = sim::world::block_of(x0); bx <= sim::world::block_of(x1); ++bx)
      for (std::int32_t y = sim::world::block_start(by); y < sim::world::block_start(by) + 5; ++y)
        for (std::int32_t x = sim::world::block_start(bx); x < sim::world::block_start(bx) + 5; ++x)
          if (gbit(target_set, x, y)) toggle(x, y);
  return true;
}

// ---- business footprints ----

std::optional<std::array<std::int32_t, 4>> CardSel::roof_hover(std::int32_t x, std::int32_t y) const {
  // The answer is left, top, right, bottom at 20 units a tile, or none where the footprint does
  // not fit. roof_press6 relies on that none as its test.
  if (mode != 6 || x < 0 || y < 0) return std::nullopt;
  const bool t = gbit(target_set, x, y);
  if (!t) return std::nullopt;
  const std::int32_t dx = sim::world::in_block(x), dy = sim::world::in_block(y), X = 20 * x, Y = 20 * y;
  switch (footprint) {
    case 1: return std::array{X, Y, X + 20, Y + 20};
    case 3:
      // A strip of three standing on the left or right side of the inner square, hovered at its
      // middle tile. For y = 7 the box runs from 120 to 180, which is rows 6 to 8.
      if ((dx == 1 || dx == 3) && dy == 2) return std::array{X, Y - 20, X + 20, Y + 40};
      // The lying strip along the top or bottom side. Corners and the centre are the middle of no
      // strip and give none.
      if (dx == 2 && (dy == 1 || dy == 3)) return std::array{X - 20, Y, X + 40, Y + 20};
      return std::nullopt;
    case 8:
    case 9: {
      // The inner three by three tiles of the block, wherever in the block the pointer is: block 1
      // spans 120 to 180.
      const std::int32_t bx = 100 * sim::world::block_of(x), by = 100 * sim::world::block_of(y);
      return std::array{bx + 20, by + 20, bx + 80, by + 80};
    }
    default: return std::nullopt;
  }
}

bool CardSel::roof_press6(std::int32_t x, std::int32_t y) {
  // Tested before the area is emptied, so a press where nothing fits keeps the earlier place.
  if (mode != 6 || !roof_hover(x, y)) return false;
  area = empty_like(area);
  return place_footprint(footprint, x, y);
}

// Only adds cells, so callers empty the area first. False means no cell was set.
bool CardSel::place_footprint(std::uint8_t code, std::int32_t x, std::int32_t y) {
  const std::int64_t ox = x - sim::world::in_block(x), oy = y - sim::world::in_block(y);
  const std::int32_t dx = sim::world::in_block(x), dy = sim::world::in_block(y);
  switch (code) {
    case 1: gset(area, x, y); return true;
    case 3:
      // Needed for plan_press6, whose fallback anchor is the block's corner tile and may be no
      // target.
      if (!gbit(target_set, x, y)) return false;
      if ((dx == 1 || dx == 3) && dy == 2) {
        for (std::int64_t v = y - 1; v <= y + 1; ++v) gset(area, x, v);
        return true;
      }
      if (dx == 2 && (dy == 1 || dy == 3)) {
        for (std::int64_t v = x - 1; v <= x + 1; ++v) gset(area, v, y);
        return true;
      }
      // The other tiles of a block cannot be the middle of a three-tile strip along its side.
      return false;
    case 8:
    case 9:
      for (std::int64_t ty = oy + 1; ty <= oy + 3; ++ty)
        for (std::int64_t tx = ox + 1; tx <= ox + 3; ++tx)
          if (code == 9 || tx != ox + 2 || ty != oy + 2) gset(area, tx, ty);
      return true;
    default: return false;
  }
}

Press CardSel::plan_press6(const sim::world::World& w, std::int32_t bx, std::int32_t by) {
  if (mode != 6 || !block_on_map(dims_of(w), bx, by)) return {};
  std::int32_t m = 0;
  std::optional<Xy> first;
  // Columns are the outer loop here, so `first` is the topmost target of the leftmost column that
  // has one.
  for (std::int32_t x = sim::world::block_start(bx); x < sim::world::block_start(bx) + 5; ++x)
    for (std::int32_t y = sim::world::block_start(by); y < sim::world::block_start(by) + 5; ++y)
      if (gbit(target_set, x, y)) {
        ++m;
        if (!first) first = Xy{x, y};
      }
  // Sizes 8 and 9 take the block's fixed inner square and need no count. Otherwise the block must
  // hold exactly as many target tiles as the footprint: size 1 with two free tiles is ambiguous,
  // so the view zooms in.
  if (footprint != 8 && footprint != 9 && m != footprint) return zoom_to(bx, by);
  Xy anchor{sim::world::block_start(bx), sim::world::block_start(by)};
  if (footprint == 8 || footprint == 9) {
    anchor = {sim::world::block_start(bx) + 1, sim::world::block_start(by) + 1};
  } else if (footprint == 1) {
    if (first) anchor = *first;
  } else if (footprint == 3) {
    // Tries the middles of the top, right, bottom and left sides in that order; the first that is
    // a target becomes the middle of the strip.
    for (const Xy& c : {Xy{sim::world::block_start(bx) + 2, sim::world::block_start(by) + 1}, Xy{sim::world::block_start(bx) + 3, sim::world::block_start(by) + 2}, Xy{sim::world::block_start(bx) + 2, sim::world::block_start(by) + 3},
                       Xy{sim::world::block_start(bx) + 1, sim::world::block_start(by) + 2}})
      if (gbit(target_set, c.first, c.second)) {
        anchor = c;
        break;
      }
  }
  area = empty_like(area);
  return place_footprint(footprint, anchor.first, anchor.second) ? Press{Press::Kind::Changed} : Press{};
}

// ---- the business and its front ----

void CardSel::biz_pick_row(session::Session& s, const TargetLists& lists) {
  // The tab is checked before current() is asked, and biz_changed uses the same range of 0 to 4.
  if (!biz || biz->panel.tab < 0 || biz->panel.tab > 4) return;
  const money::BizEntry* e = biz->panel.current();
  if (!e) return;
  const std::uint8_t code = e->size;
  const Lots& lots = lists.lots;
  // Group 2 goes by its group, not its size: it takes the centres list whatever `code` is.
  if (e->group == 2) {
    target_set = lots.centres;
  } else if (code == 1 || code == 3 || code == 8 || code == 9) {
    target_set = code == 1 ? lots.lots1 : code == 3 ? lots.lots3 : code == 8 ? lots.lots8 : lots.lots9;
  } else {
    // A size without a list of its own may go on any tile, so all bits are set.
    target_set = tile_grid(s.world);
    auto& bytes = target_set.data.make_mut();
    std::fill(bytes.begin(), bytes.end(), std::uint8_t{0xFF});
  }
  // A place already chosen is cut down to the tiles that also suit the new business, then priced
  // again; if nothing is left, biz_changed goes back to asking for a place.
  if (!biz->place_missing) {
    sim::plans::gand(area, target_set);
    biz_changed(s);
  }
  mode = 6;
  footprint = code;
  // Comes after biz_changed, which may have just opened the list of fronts.
  biz->front.shown = false;
}

void CardSel::biz_changed(session::Session& s) {
  if (!biz) return;
  CardBiz& b = *biz;
  sim::world::World& w = s.world;
  // No bit set means no place: the card shows the two prompts, drops the cost and stops before
  // anything is derived from the area.
  if (!std::any_of(area.data.begin(), area.data.end(), [](std::uint8_t v) { return v != 0; })) {
    b.place_missing = true;
    rows[0] = exe(PLACE_MISSING);
    rows[1] = exe(PICK_PLACE);
    cost_row = false;
    rows[2] = std::string();
    recompute_ready();
    return;
  }
  // Without a current entry the type, group and name of the last choice stay in use.
  if (b.panel.tab >= 0 && b.panel.tab <= 4)
    if (const money::BizEntry* e = b.panel.current()) {
      b.type = e->type;
      b.group = e->group;
      b.name = e->name;
    }
  cost_row = true;
  rows[0] = money::type_name(w, b.type, b.group);
  rows[1] = std::string();
  b.place_missing = false;
  const auto c = sim::plans::gcentre(area);
  const std::int32_t x = c ? static_cast<std::int32_t>(c->first) : 0, y = c ? static_cast<std::int32_t>(c->second) : 0;
  // -1 stands for no quote. The type is cut to its low byte for the call.
  amount = quote_setup_price(w, x, y, b.group, static_cast<std::uint8_t>(b.type & 0xFF)).value_or(-1);
  if (amount != 0) rows[2] = base::cat("Cost $", amount);
  if (b.group == 2) {
    b.front_pending = false;
    // In `dirs` 2 marks a direction that cannot serve as front and 0 one that can; the scan below
    // sets the zeros.
    b.front.dirs.fill(2);
    b.front.selected.reset();
    // front_ok adds the chosen direction to this base later, so it must be the centre the list was
    // built for.
    b.front.base_x = x;
    b.front.base_y = y;
    const std::uint32_t slot = player_slot(w);
    std::uint32_t usable = 0, main_parts = 0;
    std::optional<std::size_t> last;
    for (std::size_t d = 0; d < 8; ++d) {
      const std::int32_t nx = x + money::DIR_STEP[d][0], ny = y + money::DIR_STEP[d][1];
      if (!tile_ours(w, slot, nx, ny)) continue;
      b.front.dirs[d] = 0;
      ++usable;
      last = d;
      if (const auto at = tile_at(w, nx, ny); at && (at->t->kind == 3 || at->t->kind == 9) && (at->t->a > 4 || at->t->b > 4))
        ++main_parts;
    }
    // The list of fronts is skipped when there is no usable side, just one, or exactly one main
    // part among them.
    if (usable == 0 || usable == 1 || main_parts == 1) {
      if (usable == 0) {
        // A chosen front is a single bit, 1 to 128, so 255 cannot be mistaken for one. The
        // biz_front call below then empties the area again.
        b.front_bit = 255;
      } else {
        b.front_bit = static_cast<std::uint8_t>(1u << *last);
        b.front_x = x + money::DIR_STEP[*last][0];
        b.front_y = y + money::DIR_STEP[*last][1];
      }
      b.front.shown = false;
      biz_front(s, b.front_bit != 255);
      // A place without a front is no place: the card waits for another.
      if (b.front_bit == 255) b.place_missing = true;
    } else {
      b.front.row_set.fill(0);
      b.front.ok = 2;
      b.front.cancel = 0;
      const Ctx ctx = Ctx::make(w, slot);
      b.front.row_texts.clear();
      // Unusable directions get no row, so a row number is not a direction: with 1 and 4 usable,
      // row 0 is direction 1 and row 1 is direction 4.
      for (std::size_t d = 0; d < 8 && b.front.row_texts.size() < std::min<std::uint32_t>(usable, 8); ++d)
        if (b.front.dirs[d] == 0)
          b.front.row_texts.push_back(ctx.building_name(x + money::DIR_STEP[d][0], y + money::DIR_STEP[d][1]));
      b.front.rows = static_cast<std::uint32_t>(b.front.row_texts.size());
      for (auto& row : b.front.table) row.fill(0);
      struct Side {
        std::int32_t dx, dy;
        std::array<std::size_t, 3> dirs;
      };
      // Each side lists its step from the centre and the three directions that lie along it;
      // corner directions belong to two sides.
      static constexpr std::array<Side, 4> SIDES = {
          {{0, -1, {7, 0, 1}}, {1, 0, {1, 2, 3}}, {0, 1, {3, 4, 5}}, {-1, 0, {5, 6, 7}}}};
      for (const Side& side : SIDES) {
        const std::int32_t nx = x + side.dx, ny = y + side.dy;
        // Only a three-tile building of kind 3 links the directions of its side, so table[a][c2]
        // is 1 where both belong to that side.
        if (card_kind(w, nx, ny) != 3 || building_size(w, nx, ny) != 3) continue;
        for (const std::size_t a : side.dirs)
          for (const std::size_t c2 : side.dirs) b.front.table[a][c2] = 1;
      }
      b.front.shown = true;
      // Stays set until biz_front accepts a front.
      b.front_pending = true;
    }
  }
  recompute_ready();
}

void CardSel::biz_front(session::Session& s, bool accept) {
  if (!biz) return;
  // Accepting names the front and clears the pending flag; refusing drops the price and the place
  // and asks again.
  if (accept) {
    if (biz->group != 2) return;
    const Ctx ctx = Ctx::make(s.world, player_slot(s.world));
    rows[1] = "Behind " + ctx.building_name(biz->front_x, biz->front_y);
    biz->front_pending = false;
    // A front alone does not make the card ready: it also needs a person, a target and a place.
    ready = !(no_person || no_target) && !biz->place_missing;
    return;
  }
  rows[2] = std::string();
  cost_row = false;
  area = empty_like(area);
  rows[1] = exe(PICK_PLACE);
}

void CardSel::front_ok(session::Session& s) {
  if (!biz) return;
  // `current` is used as a direction. The cap at 7 keeps the shift within a byte and the DIR_STEP
  // index in range; direction 3 gives bit 8.
  const std::size_t d = std::min<std::size_t>(biz->front.current, 7);
  biz->front_bit = static_cast<std::uint8_t>(1u << d);
  biz->front_x = biz->front.base_x + money::DIR_STEP[d][0];
  biz->front_y = biz->front.base_y + money::DIR_STEP[d][1];
  biz->front.shown = false;
  biz_front(s, true);
}

void CardSel::front_cancel(session::Session& s) {
  if (!biz) return;
  biz->front.shown = false;
  biz_front(s, false);
  // The place was dropped as well, so the front is still to be chosen.
  biz->front_pending = true;
}

void CardSel::level_step(std::int8_t step) {
  if (!level_row) return;
  // `ahead` is the arrow in the direction of the step and `behind` the other one. State 2 means
  // the arrow has reached its end and the step is ignored.
  std::uint8_t& ahead = step >= 0 ? level_up : level_down;
  std::uint8_t& behind = step >= 0 ? level_down : level_up;
  if (ahead == 2) return;
  const std::int32_t v = level + step;
  level = std::clamp(v, 0, 4);
  // From level 3 a step of 1 gives v = 4, so the level is 4 and the up arrow ends. From 1 a step
  // of -1 gives 0 and ends the down arrow.
  ahead = (v > 3 && step > 0) || (step < 0 && v < 1) ? 2 : 0;
  // A step away from an end frees the arrow that was stopped there.
  if (behind == 2) behind = 0;
  recompute_ready();
  rows[2] = level_text(v <= 3 ? std::max(v, 0) : 4);
}

}  // namespace game::organiser::orders
