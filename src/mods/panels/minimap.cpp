/*
 * Draws the city as a grid of coloured blocks with the view's rectangle on top, and turns a left
 * click into a request to centre the view on a tile. map_size() is the common gate: when it gives
 * nothing there is no box, no rectangle and no tile. For a city larger than the panel, origin()
 * picks the part shown, and drawing, view_pixels() and tile_at() all start from it, so a click
 * lands on the block drawn there.
 */
#include "mods/panels/minimap.hpp"

#include <algorithm>

#include "mods/panels/look.hpp"

namespace mods::panels::minimap {

namespace {

// Rounds down where plain division rounds towards zero: -1 / 4 gives -1, not 0. A view may start
// left of or above the city, and its tiles must not fold onto the first pixel.
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The map's size in pixels, none for a city without blocks or a snapshot
// whose block list does not cover it.
std::optional<std::pair<std::int32_t, std::int32_t>> map_size(const Snapshot& s) {
  if (s.map_w <= 0 || s.map_h <= 0 || s.block_side <= 0) return std::nullopt;
  // draw_box() reads the block list without further checks and relies on this one: an uncovered
  // map gives an empty box, which the base class does not draw.
  if (s.blocks.size() < static_cast<std::size_t>(s.map_w) * static_cast<std::size_t>(s.map_h)) return std::nullopt;
  return std::pair{std::min(s.map_w, MAX_W) * SCALE, std::min(s.map_h, MAX_H) * SCALE};
}

class Minimap final : public look::Panel {
 public:
  std::string_view id() const override { return "minimap"; }
  std::string_view title() const override { return "Minimap: the city's blocks and the view"; }
  game::gfx::Rect place(std::int32_t w, std::int32_t h) const override { return minimap::place(w, h); }

 protected:
  game::gfx::Rect box_of(const Snapshot& s, std::int32_t w, std::int32_t) const override { return box(s, w); }

  void draw_box(DrawContext& c, const Snapshot& s, const game::gfx::Rect& b) const override {
    const std::int32_t ox = b.x + BORDER, oy = b.y + BORDER;
    const std::int32_t cols = std::min(s.map_w, MAX_W), rows = std::min(s.map_h, MAX_H);
    const auto [x0, y0] = origin(s);
    for (std::int32_t by = 0; by < rows; ++by) {
      // The list is row by row at the city's full width, so the stride is map_w even when fewer
      // columns are shown.
      const std::uint8_t* line = s.blocks.data() +
                                 static_cast<std::size_t>(by + y0) * static_cast<std::size_t>(s.map_w) +
                                 static_cast<std::size_t>(x0);
      // Runs of one colour as one fill.
      for (std::int32_t bx = 0; bx < cols;) {
        const std::uint8_t k = line[bx];
        std::int32_t end = bx + 1;
        while (end < cols && line[end] == k) ++end;
        c.fill(ox + bx * SCALE, oy + by * SCALE, (end - bx) * SCALE, SCALE, COLOURS[k < COLOURS.size() ? k : 0]);
        bx = end;
      }
    }
    if (auto v = view_pixels(s)) c.rect(ox + v->x, oy + v->y, v->w, v->h, VIEW);
  }

  void press(const Snapshot& s, std::int32_t x, std::int32_t y, Requests& out) const override {
    if (!look::centres(s.view)) return;
    // Coordinates are taken from inside the border; a click on the border itself gives no tile and
    // asks for nothing.
    if (auto t = tile_at(s, x - BORDER, y - BORDER)) glue::push(out, glue::CentreView{t->first, t->second});
  }
};

}  // namespace

game::gfx::Rect place(std::int32_t frame_w, std::int32_t) {
  const std::int32_t w = MAX_W * SCALE + 2 * BORDER, h = MAX_H * SCALE + 2 * BORDER;
  return {frame_w - look::MARGIN - w, look::TOP, w, h};
}

game::gfx::Rect box(const Snapshot& s, std::int32_t place_w) {
  const auto size = map_size(s);
  if (!size) return {};
  const std::int32_t w = size->first + 2 * BORDER, h = size->second + 2 * BORDER;
  return {place_w - w, 0, w, h};
}

std::pair<std::int32_t, std::int32_t> origin(const Snapshot& s) {
  if (!map_size(s)) return {0, 0};
  // The block under the view's middle, as near the middle as the city allows.
  const auto axis = [&](std::int64_t start, std::int64_t len, std::int32_t blocks, std::int32_t shown) {
    if (blocks <= shown) return 0;
    // The middle is start + len / 2, doubled above and below the line to keep the half tile. With
    // 100 blocks of side 32 and a view from 1600, 320 long: 3520 / 64 = 55, less 40 gives 15,
    // within the limit of 100 - 80 = 20.
    const std::int64_t mid = floor_div(2 * start + len, 2 * std::int64_t{s.block_side});
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(mid - shown / 2, 0, blocks - shown));
  };
  return {axis(s.rect.x, s.rect.w, s.map_w, MAX_W), axis(s.rect.y, s.rect.h, s.map_h, MAX_H)};
}

std::optional<game::gfx::Rect> view_pixels(const Snapshot& s) {
  const auto size = map_size(s);
  if (!size || s.rect.w <= 0 || s.rect.h <= 0) return std::nullopt;
  // Tile t lies in pixel t * SCALE / side less the origin's; the rectangle
  // ends on the pixel of its last tile.
  const std::int64_t side = s.block_side;
  const auto [bx, by] = origin(s);
  const auto px = [&](std::int64_t t, std::int32_t o) { return floor_div(t * SCALE, side) - std::int64_t{o} * SCALE; };
  const std::int64_t x0 = std::max<std::int64_t>(px(s.rect.x, bx), 0);
  const std::int64_t y0 = std::max<std::int64_t>(px(s.rect.y, by), 0);
  // The last tile's pixel plus one, an exclusive end, so even a view of one tile is a pixel wide.
  // In the same example px(1600) = 100 - 30 = 70 and the last tile, 1919, gives 119 - 30 + 1 = 90:
  // 20 pixels around the map's middle.
  const std::int64_t x1 = std::min<std::int64_t>(px(std::int64_t{s.rect.x} + s.rect.w - 1, bx) + 1, size->first);
  const std::int64_t y1 = std::min<std::int64_t>(px(std::int64_t{s.rect.y} + s.rect.h - 1, by) + 1, size->second);
  // Clipping has crossed the edges over, so the view lies wholly off the map.
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return game::gfx::Rect{static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0), static_cast<std::int32_t>(x1 - x0),
                         static_cast<std::int32_t>(y1 - y0)};
}

std::optional<std::pair<std::int32_t, std::int32_t>> tile_at(const Snapshot& s, std::int32_t x, std::int32_t y) {
  const auto size = map_size(s);
  if (!size || x < 0 || y < 0 || x >= size->first || y >= size->second) return std::nullopt;
  // The middle of the pixel: (2x + 1) / 2 pixels, side / SCALE tiles a pixel.
  const std::int64_t side = s.block_side;
  const auto [bx, by] = origin(s);
  const auto tile = [&](std::int64_t p, std::int32_t o) {
    // Multiplied before dividing to keep the half pixel. With side 32 and origin 15, pixel 80
    // gives 480 + 161 * 32 / 4 = 1768, the middle of tiles 1760 to 1775.
    return static_cast<std::int32_t>(std::int64_t{o} * side + (2 * p + 1) * side / (2 * SCALE));
  };
  return std::pair{tile(x, bx), tile(y, by)};
}

std::unique_ptr<Mod> make() { return std::make_unique<Minimap>(); }

}  // namespace mods::panels::minimap
