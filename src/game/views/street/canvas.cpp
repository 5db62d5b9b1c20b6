/*
 * Queues blits as a display list and later paints that list into the 8-bit picture in horizontal
 * bands. blit clips, records a pick rectangle and stores the operation with the current pick and
 * anchor; no pixel is written until flush. flush takes the list, splits the rows among pool
 * workers and has raster_band paint each band in list order, so later operations cover earlier
 * ones. When a zoom exists, a second banded pass then draws the zoom's own picture from the same
 * list. Band workers share the list and the art for reading and write to disjoint rows.
 */
#include "game/views/street/canvas.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "base/fatal.hpp"
#include "base/fixed.hpp"
#include "base/pool.hpp"
#include "base/text.hpp"
#include "game/views/street/art.hpp"
#include "game/views/street/env.hpp"
#include "game/views/street/zoom.hpp"

namespace game::views::street {

std::span<const std::uint8_t> src_pixels(const StreetArt& art, const Src& s) {
  switch (s.kind) {
    case Src::Kind::Piece:
      if (s.n < art.location_tiles.size()) return art.location_tiles[s.n].pixels;
      return {};
    case Src::Kind::Vehicle:
      if (s.n < art.vehicles.sprites.size()) return art.vehicles.sprites[s.n].pixels;
      return {};
    case Src::Kind::Person:
      if (s.n < art.people.sprites.size()) return art.people.sprites[s.n].pixels;
      return {};
    case Src::Kind::Shadow:
      return art.shadow.pixels;
    case Src::Kind::Damage:
      if (s.n < art.damage.size() && s.index < art.damage[s.n].size()) return art.damage[s.n][s.index].pixels;
      return {};
  }
  return {};
}

std::size_t machine_threads() {
  const unsigned n = std::thread::hardware_concurrency();
  return std::clamp<std::size_t>(n == 0 ? 4 : n, 1, MAX_THREADS);
}

std::size_t band_threads(std::int64_t pixels) { return pixels < std::int64_t(BAND_PIXELS) ? 1 : machine_threads(); }

// These are defaulted here rather than in the header because the header only forward-declares
// Zoom, and destroying a unique_ptr needs the complete type from zoom.hpp.
Canvas::Canvas() = default;
Canvas::~Canvas() = default;
Canvas::Canvas(Canvas&&) noexcept = default;
Canvas& Canvas::operator=(Canvas&&) noexcept = default;

Canvas Canvas::new_picture(std::int32_t width, std::int32_t height, bool keep_pick_ids) {
  Canvas c;
  c.width = std::max(width, 0);
  c.height = std::max(height, 0);
  const std::int64_t n = std::int64_t{c.width} * c.height;
  // A picture without area keeps both arrays empty. flush takes an empty pick_ids as the sign that
  // no ids are kept.
  if (n >= 1) {
    c.pixels.assign(static_cast<std::size_t>(n), 0);
    if (keep_pick_ids) c.pick_ids.assign(static_cast<std::size_t>(n), 0);
  }
  return c;
}

void Canvas::blit(std::uint64_t source_len, std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y, Src src) {
  // The anchor belongs to one blit only. It is taken before the early returns, so a blit that is
  // dropped cannot hand its anchor to the next one.
  const auto at = std::exchange(anchor, std::nullopt);
  const std::int64_t x0 = std::max<std::int64_t>(x, 0), x1 = std::min<std::int64_t>(std::int64_t{x} + w, width);
  const std::int64_t y0 = std::max<std::int64_t>(y, 0), y1 = std::min<std::int64_t>(std::int64_t{y} + h, height);
  if (x0 >= x1 || y0 >= y1) return;
  if (source_len < std::uint64_t(std::int64_t{w} * h)) return;
  // The rectangle is clipped and half-open: x = -10 with w = 32 gives x0 = 0 and x1 = 22.
  rects.push_back(PickRect{pick, std::int32_t(x0), std::int32_t(y0), std::int32_t(x1), std::int32_t(y1)});
  const std::int32_t slot = zoom ? static_cast<std::int32_t>(zoom->register_src(src, w, h)) : -1;
  // The operation keeps its unclipped position and size, since raster_band needs the full w as the
  // source stride and x, y to find the first visible source pixel.
  ops.push_back(Op{at, src, x, y, w, h, pick, slot});
}

namespace {

// Rows r0 .. r0 + rows - 1 of the picture: the operations `order` names
// (every one when it is null), in their order.
void raster_band(const StreetArt& art, std::span<const Op> ops, const std::vector<std::uint32_t>* order,
                 std::int32_t width, std::int32_t r0, std::int32_t rows, std::uint8_t* px, std::uint32_t* ids) {
  // The band starts from index 0 and pick id 0, so a pixel that no operation covers ends up with
  // both at zero.
  std::fill_n(px, std::size_t(rows) * std::size_t(width), std::uint8_t{0});
  if (ids) std::fill_n(ids, std::size_t(rows) * std::size_t(width), std::uint32_t{0});
  const std::int64_t band_end = std::int64_t{r0} + rows;
  const std::size_t count = order ? order->size() : ops.size();
  for (std::size_t k = 0; k < count; ++k) {
    const Op& op = ops[order ? (*order)[k] : k];
    const std::int64_t ya = std::max<std::int64_t>(op.y, r0), yb = std::min<std::int64_t>(std::int64_t{op.y} + op.h, band_end);
    const std::int64_t xa = std::max<std::int64_t>(op.x, 0), xb = std::min<std::int64_t>(std::int64_t{op.x} + op.w, width);
    if (ya >= yb || xa >= xb) continue;
    const auto src = src_pixels(art, op.src);
    if (src.size() < std::uint64_t(std::int64_t{op.w} * op.h)) continue;
    for (std::int64_t row = ya; row < yb; ++row) {
      // Skips the source rows and columns cut off by the band and the left edge. For y = 70 in a
      // band starting at row 75, reading begins at source row 5.
      const std::uint8_t* s = src.data() + (row - op.y) * op.w + (xa - op.x);
      std::uint8_t* d = px + (row - r0) * width + xa;
      const std::int64_t n = xb - xa;
      if (ids) {
        std::uint32_t* id = ids + (row - r0) * width + xa;
        // Source index 0 is transparent: it changes neither the colour nor the id, so a pick hits
        // the visible shape and not its box.
        for (std::int64_t i = 0; i < n; ++i)
          if (s[i]) d[i] = s[i], id[i] = op.pick;
      } else {
        for (std::int64_t i = 0; i < n; ++i)
          if (s[i]) d[i] = s[i];
      }
    }
  }
}

double ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

void Canvas::flush(const StreetArt& art) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  std::vector<Op> list = std::move(ops);
  ops.clear();
  const std::size_t op_count = list.size();
  const std::size_t workers = threads.value_or(band_threads(std::int64_t{width} * height));
  // Rounded up so that the bands cover the height: 601 rows on 8 workers give 76 rows each, and
  // the last band gets the remaining 69.
  const std::int32_t band = height > 0 ? std::max<std::int32_t>(1, std::int32_t((height + std::int64_t(workers) - 1) / std::int64_t(workers))) : 1;
  const bool keep_ids = !pick_ids.empty();
  // raster_band writes through bare pointers computed from width and height, so the arrays must
  // match them exactly.
  if (pixels.size() != std::size_t(std::int64_t{width} * height) || (keep_ids && pick_ids.size() != pixels.size()))
    base::fatal("street canvas: band slices do not match the picture size");
  if (height > 0 && width > 0) {
    const bool copy = after_band && !zoom;
    if (workers < 2 || band >= height) {
      raster_band(art, list, nullptr, width, 0, height, pixels.data(), keep_ids ? pick_ids.data() : nullptr);
      if (copy) after_band(0, height);
    } else {
      const std::size_t bands = std::size_t((height + band - 1) / band);
      // Each band's operations, so that no band walks the whole list.
      static thread_local std::vector<std::vector<std::uint32_t>> kept;
      // The lambda has to go through this reference. Naming the thread_local itself there would
      // reach the worker's own copy. The outer vector only grows and cleared lists keep their
      // capacity, which saves allocations in later flushes.
      std::vector<std::vector<std::uint32_t>>& by_band = kept;  // this thread's, also on the workers
      by_band.resize(std::max(by_band.size(), bands));
      for (std::size_t b = 0; b < bands; ++b) by_band[b].clear();
      // An operation goes to each band it touches: y = 70, h = 32 with 75-row bands lands in bands
      // 0 and 1. Indices are appended in ascending order, which keeps the painting order within a
      // band.
      for (std::size_t i = 0; i < list.size(); ++i) {
        const std::int64_t ya = std::max<std::int64_t>(list[i].y, 0);
        const std::int64_t yb = std::min<std::int64_t>(std::int64_t{list[i].y} + list[i].h, height);
        for (std::int64_t b = ya / band; ya < yb && b <= (yb - 1) / band; ++b)
          by_band[std::size_t(b)].push_back(std::uint32_t(i));
      }
      const bool ok = base::pool::run(bands, workers, [&](std::size_t, std::size_t b) {
        const std::int32_t r0 = std::int32_t(b) * band, rows = std::min(band, height - r0);
        const std::size_t at = std::size_t(r0) * std::size_t(width);
        raster_band(art, list, &by_band[b], width, r0, rows, pixels.data() + at,
                    keep_ids ? pick_ids.data() + at : nullptr);
        if (copy) after_band(r0, rows);
      });
      if (!ok) base::fatal("street canvas: a band worker failed");
    }
  }
  const auto rastered = Clock::now();
  if (zoom) {
    zoom->upscale_pending(art);
    Zoom& z = *zoom;
    // The bands are spans over width x height bytes, so a zoom picture that is smaller or has no
    // area is passed over.
    if (z.picture.size() >= std::size_t(std::int64_t{z.width} * z.height) && z.width > 0 && z.height > 0) {
      const std::size_t zw = z.threads.value_or(band_threads(std::int64_t{z.width} * z.height));
      const std::int32_t zb = std::max<std::int32_t>(1, std::int32_t((z.height + std::int64_t(zw) - 1) / std::int64_t(zw)));
      if (zw < 2 || zb >= z.height) {
        z.draw_band(list, 0, std::span<std::uint8_t>(z.picture.data(), std::size_t(z.width) * std::size_t(z.height)));
      } else {
        const std::size_t bands = std::size_t((z.height + zb - 1) / zb);
        const bool ok = base::pool::run(bands, zw, [&](std::size_t, std::size_t b) {
          const std::int32_t r0 = std::int32_t(b) * zb, rows = std::min(zb, z.height - r0);
          z.draw_band(list, r0,
                      std::span<std::uint8_t>(z.picture.data() + std::size_t(r0) * std::size_t(z.width),
                                              std::size_t(rows) * std::size_t(z.width)));
        });
        if (!ok) base::fatal("street canvas: a zoom band worker failed");
      }
    }
  }
  const auto done = Clock::now();
  if (keep_ids) ops.clear();
  else ops = std::move(list);
  if (QZ_STREET_TIMING.on()) {
    const std::string line = base::cat("street-flush ", width, "x", height, " ops=", op_count,
                                       " raster=", base::fixed(ms(rastered - start), 3), "ms zoom=",
                                       base::fixed(ms(done - rastered), 3), "ms total=",
                                       base::fixed(ms(done - start), 3), "ms\n");
    std::fputs(line.c_str(), stderr);
  }
}

}  // namespace game::views::street
