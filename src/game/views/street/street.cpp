/*
 * Sets up the street's picture for a world, draws frames of it and brings them into the window.
 * Loading a world ties the map, tile index and view to it and ends by centring on the player's
 * gang record. A frame gathers its options and offsets, draws the canvas, and then takes one of
 * three output paths, chosen by canvas.zoom and the zoom level. The lists a frame leaves in last
 * and canvas belong together and serve picking, so they are cleared together when the world
 * changes.
 */
#include "game/views/street/street.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>

#include "base/fatal.hpp"
#include "base/fixed.hpp"
#include "base/pool.hpp"
#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/views/street/env.hpp"
#include "game/views/street/zoom.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"

namespace game::views::street {

namespace person = formats::save::objects::person;

// The limit is inclusive: 1024 x 768 is exactly 786432 and still gets pick ids. The product is
// taken in 64 bits so that a huge size cannot overflow.
Canvas view_canvas(std::int32_t w, std::int32_t h) {
  return Canvas::new_picture(w, h, std::int64_t{w} * h <= 786432);
}

// The view gets its size before centre_on_hq, which needs the width and height to turn a centre
// into a corner.
Street Street::with_art(StreetArt a, const sim::world::World& w, std::int32_t width, std::int32_t height) {
  Street s;
  s.art = std::move(a);
  s.map = sim::world::map::Map::from_game(w.game);
  s.index = TileIndex::make(w);
  s.canvas = view_canvas(width, height);
  s.percentages(width);
  s.area_w = width, s.area_h = height;
  s.view = StreetView{0, 0, width, height, false};
  s.offsets = Offsets{0, 0, 0, 0, 4};
  s.centre_on_hq(w);
  return s;
}

std::expected<Street, std::string> Street::make(const formats::GameDir& dir, const sim::world::World& w,
                                                std::int32_t width, std::int32_t height) {
  auto a = StreetArt::load(dir);
  if (!a) return std::unexpected(a.error());
  return with_art(std::move(*a), w, width, height);
}

void Street::new_world(const sim::world::World& w) {
  map = sim::world::map::Map::from_game(w.game);
  index = TileIndex::make(w);
  clear_last();
  // Idle: a glide still running would head for a target in the old city.
  glide.state = 2;
  pointer_mode = false;
  centre_on_hq(w);
}

// The pick ids are zeroed but keep their size, because pick takes an empty vector as the sign to
// search the operations instead.
void Street::clear_last() {
  last = Frame{};
  canvas.rects.clear();
  canvas.ops.clear();
  std::fill(canvas.pick_ids.begin(), canvas.pick_ids.end(), 0u);
}

void Street::percentages(std::int32_t width) {
  if (width <= 640) centre_top = 35, centre_bottom = 35;
  else centre_top = 45, centre_bottom = 10;
}

namespace {

// The player's gang record: none in a world without gang slots.
const person::Gang* player_gang(const sim::world::World& w) {
  const std::size_t n = w.gang_slots.size();
  if (n == 0) return nullptr;
  // A player number past the end falls back to the last slot: 9 with four slots reads slot 3.
  return &sim::week::gang_data(w, std::min<std::uint32_t>(w.player_gang, static_cast<std::uint32_t>(n - 1)));
}

}  // namespace

// A block is 480 world units, so 240 per block is the middle of the city. That is used without
// gang slots; a record with a negative x gets a fixed point instead.
void Street::centre_on_hq(const sim::world::World& w) {
  const auto* g = player_gang(w);
  if (!g) {
    view.centre_on(w.city_width() * 240, w.city_height() * 240, w);
    return;
  }
  if (g->pos_2d0.x < 0) {
    view.centre_on(9600, 7680, w);
    return;
  }
  // The position is a tile of 96 units plus a signed byte within it: tile 10 with an offset byte
  // of 0xF0 (-16) gives 944.
  view.centre_on(g->pos_2d0.x * 96 + static_cast<std::int8_t>(g->pos_2d0.sx),
                 g->pos_2d0.y * 96 + static_cast<std::int8_t>(g->pos_2d0.sy), w);
}

void Street::centre_on_tile(const sim::world::World& w, std::int32_t tx, std::int32_t ty) {
  view.centre_on(gfx::wrap32(std::int64_t{tx} * 96 + 48), gfx::wrap32(std::int64_t{ty} * 96 + 48), w);
}

StreetOpts Street::opts_for(const sim::world::World& w, const StreetView& v, bool extended) const {
  StreetOpts o;
  for (std::size_t i = 0; i < 4; ++i) o.colour_slots[i] = w.gang_colours[i];
  const auto* g = player_gang(w);
  // No gang slots: no player's gang, so that no mark is the player's.
  o.player_gang = g ? g->gang_index : 0xFF;
  o.eight_present = w.gang_count() >= 5;
  if (o.eight_present) o.eight_colours = w.gang_colours;
  o.centre_draw = centre_draw;
  o.extended = extended;
  // Mode 2 returns early and leaves the centre-line points at their defaults.
  if (!centre_enable) {
    o.centre_mode = 2;
    return o;
  }
  const std::int64_t h = v.h;
  // Distances from the view's top edge in rows. With h 600, centre_top 45 and centre_bottom 10, up
  // is 270 and down is 660, which is 60 rows below the view.
  const std::int64_t up = extended ? h * centre_top / 100 : h / 2;
  const std::int64_t down = h * centre_bottom / 100 + h;
  const std::int64_t cx = v.mirrored ? std::int64_t{v.x} - v.w / 2 : std::int64_t{v.x} + v.w / 2;
  const std::int64_t ty = v.mirrored ? std::int64_t{v.y} - 144 - up : std::int64_t{v.y} + up + 48;
  const std::int64_t by = v.mirrored ? std::int64_t{v.y} - 144 - down : std::int64_t{v.y} + down + 48;
  // Turns a picture point into a world point with the same formula as StreetView::centre_world;
  // the 48 and 144 above match the shifts in StreetView::centre.
  o.top = {gfx::wrap32(cx / 2 - ty), gfx::wrap32(cx / 2 + ty)};
  o.centre_mode = v.mirrored ? 1 : 0;
  if (extended) {
    o.bottom = {gfx::wrap32(cx / 2 - by), gfx::wrap32(cx / 2 + by)};
    // Points on the way from top to bottom. For top.a 100 and bottom.a 20, three_quarter.a is (60
    // + 100) >> 2 = 40 and seven_eighths.a is (20 + 40) >> 1 = 30.
    o.three_quarter = {gfx::wrap32((3 * std::int64_t{o.bottom.a} + o.top.a) >> 2),
                       gfx::wrap32((3 * std::int64_t{o.bottom.b} + o.top.b) >> 2)};
    o.seven_eighths = {gfx::wrap32((std::int64_t{o.bottom.a} + o.three_quarter.a) >> 1),
                       gfx::wrap32((std::int64_t{o.bottom.b} + o.three_quarter.b) >> 1)};
  }
  return o;
}

SeenMarks Street::take_marks() { return std::exchange(canvas.mark_states, {}); }

namespace {

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Rounds towards minus infinity where C++ division rounds towards zero: -1 / 4 gives -1, so pixel
// boxes keep even steps across zero.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

void Street::render(gfx::Frame& f, const gfx::Art& shared, const sim::world::World& w, bool sharp) {
  // Zoom counts quarters, so 8 and 12 are whole multiples and stay smooth; of the ladder's levels,
  // sharp affects 5, 6, 7 and 10. It must be set before draw.
  if (canvas.zoom) canvas.zoom->plain = sharp && zoom >= 5 && zoom % 4 != 0;
  const StreetOpts opts = opts_for(w, view, true);
  update_offsets();
  const bool timing = QZ_STREET_TIMING.on();
  const auto t0 = Clock::now();
  const auto palette = street_palette(shared.colours, opts.eight_present);
  // At 1:1 each band is copied into the frame as soon as it is drawn.
  std::atomic<bool> copied{false};
  if (!canvas.zoom && zoom == 4)
    canvas.after_band = [&](std::int32_t r0, std::int32_t rows) {
      copy_rows(f, palette.get(), r0, rows);
      copied.store(true, std::memory_order_relaxed);
    };
  last = draw(DrawInputs{canvas, art, w, map, index, view, opts, &notes});
  // The callback refers to this call's frame, palette and flag, so it must not outlive the call.
  canvas.after_band = nullptr;
  const auto t1 = Clock::now();
  // Copies the whole picture when no band was copied during drawing, which covers the other zoom
  // levels too.
  if (!copied.load(std::memory_order_relaxed)) output(f, palette.get());
  // When bands were copied while drawing, their copying time is counted in the draw figure.
  if (timing) {
    const char* label = canvas.zoom ? "copy" : zoom == 4 ? "palette-copy" : "copy/downscale";
    const std::string line = base::cat("street-frame ", view.w, "x", view.h, " draw=", base::fixed(ms(t1 - t0), 3),
                                       "ms ", label, "=", base::fixed(ms(Clock::now() - t1), 3), "ms\n");
    std::fputs(line.c_str(), stderr);
  }
}

void Street::output(gfx::Frame& f, const gfx::Colours& pal) {
  if (canvas.zoom) {
    const Zoom& z = *canvas.zoom;
    if (z.picture.size() < std::size_t(std::max(z.width, 0)) * std::size_t(std::max(z.height, 0))) return;
    const std::int32_t y0 = std::max(area_y, 0), y1 = std::min<std::int32_t>(f.height, area_y + z.height);
    const std::int32_t x0 = std::max(area_x, 0), x1 = std::min<std::int32_t>(f.width, area_x + z.width);
    for (std::int32_t y = y0; y < y1; ++y) {
      // Starts at the first visible column: with area_x -5, x0 is 0 and five source columns are
      // skipped.
      const std::uint8_t* src = z.picture.data() + std::size_t(y - area_y) * std::size_t(z.width) + (x0 - area_x);
      std::uint32_t* dst = f.pixels.data() + std::size_t(y) * std::size_t(f.width);
      for (std::int32_t x = x0; x < x1; ++x) dst[x] = pal[src[x - x0]];
    }
    return;
  }
  if (zoom == 4) {
    // These are canvas rows, not frame rows: with area_y -10 the first visible row is 10.
    const std::int32_t y0 = std::max(area_y, 0) - area_y, y1 = std::min<std::int32_t>(f.height, area_y + canvas.height) - area_y;
    if (y0 >= y1) return;
    const std::int64_t pixels = std::int64_t{std::min<std::int32_t>(f.width, area_x + canvas.width) - std::max(area_x, 0)} * (y1 - y0);
    const std::size_t threads = copy_threads.value_or(pixels < 500000 ? 1 : machine_threads());
    const std::int32_t rows = y1 - y0;
    // Rounds up so the bands never outnumber the threads: 600 rows on 7 threads give bands of 86,
    // the last one 84. Bands cover separate rows, so workers never write the same pixel.
    const std::int32_t band = std::max<std::int32_t>(1, std::int32_t((rows + std::int64_t(threads) - 1) / std::int64_t(threads)));
    if (threads < 2 || band >= rows) {
      copy_rows(f, pal, y0, rows);
    } else {
      const std::size_t bands = std::size_t((rows + band - 1) / band);
      if (!base::pool::run(bands, threads, [&](std::size_t, std::size_t b) {
            const std::int32_t r0 = y0 + std::int32_t(b) * band;
            copy_rows(f, pal, r0, std::min(y1 - r0, band));
          }))
        base::fatal("street: a copy worker failed");
    }
    return;
  }
  shrink(f, pal);
}

void Street::copy_rows(gfx::Frame& f, const gfx::Colours& pal, std::int32_t r0, std::int32_t rows) const {
  const std::int32_t x0 = std::max(area_x, 0), x1 = std::min<std::int32_t>(f.width, area_x + canvas.width);
  const std::int32_t ya = std::max({area_y + r0, area_y, 0});
  const std::int32_t yb = std::min({area_y + r0 + rows, area_y + canvas.height, f.height});
  for (std::int32_t y = ya; y < yb; ++y) {
    const std::uint8_t* src = canvas.pixels.data() + std::size_t(y - area_y) * std::size_t(canvas.width) + (x0 - area_x);
    std::uint32_t* dst = f.pixels.data() + std::size_t(y) * std::size_t(f.width);
    for (std::int32_t x = x0; x < x1; ++x) dst[x] = pal[src[x - x0]];
  }
}

// Each window pixel becomes the mean of a box of canvas pixels. A box ends where the next begins,
// so none is counted twice or missed. At zoom 1 a box is 4 x 4; at zoom 3 its sides vary between 1
// and 2.
void Street::shrink(gfx::Frame& f, const gfx::Colours& pal) const {
  const std::int64_t z = std::max(zoom, 1);
  struct Span {
    std::int32_t X, lo, hi;
  };
  std::vector<Span> spans;
  for (std::int32_t i = 0; i < area_w; ++i) {
    const std::int32_t X = area_x + i;
    if (X < 0 || X >= f.width) continue;
    const std::int64_t lo = std::clamp<std::int64_t>(floor_div(4 * (std::int64_t{offsets.ox} + i) + 2, z) - offsets.sx, 0,
                                                     canvas.width);
    const std::int64_t hi = std::clamp<std::int64_t>(floor_div(4 * (std::int64_t{offsets.ox} + i) + 6, z) - offsets.sx, 0,
                                                     canvas.width);
    // Columns with no canvas pixels are dropped, so the frame keeps what it had there; rows do the
    // same below.
    if (lo < hi) spans.push_back({X, std::int32_t(lo), std::int32_t(hi)});
  }
  auto rows = [&](std::int32_t Ra, std::int32_t Rb) {
    for (std::int32_t R = Ra; R < Rb; ++R) {
      const std::int64_t g = std::int64_t{R} - area_y;
      if (g < 0 || g >= area_h) continue;
      const std::int64_t top = std::clamp<std::int64_t>(floor_div(4 * (g + offsets.oy) + 2, z) - offsets.sy, 0, canvas.height);
      const std::int64_t bottom = std::clamp<std::int64_t>(floor_div(4 * (g + offsets.oy) + 6, z) - offsets.sy, 0, canvas.height);
      if (top >= bottom) continue;
      std::uint32_t* dst = f.pixels.data() + std::size_t(R) * std::size_t(f.width);
      for (const Span& s : spans) {
        // Red and blue are summed in one word, 16 bits apart. A box has at most 16 pixels, so a
        // sum reaches at most 16 * 255 = 4080 and blue cannot carry into red.
        std::uint32_t rb = 0, gs = 0;
        for (std::int64_t y = top; y < bottom; ++y) {
          const std::uint8_t* src = canvas.pixels.data() + std::size_t(y) * std::size_t(canvas.width);
          for (std::int32_t x = s.lo; x < s.hi; ++x) {
            const std::uint32_t c = pal[src[x]];
            rb += c & 0xFF00FF;
            gs += c & 0xFF00;
          }
        }
        const std::uint32_t n = std::uint32_t(s.hi - s.lo) * std::uint32_t(bottom - top);
        std::uint32_t r, gg, b;
        // The two full box sizes, 4 and 16, divide by shifting; clipped and uneven boxes take the
        // real division.
        if (n == 4) {
          r = (rb >> 16) >> 2, b = (rb & 0xFFFF) >> 2, gg = (gs >> 8) >> 2;
        } else if (n == 16) {
          r = (rb >> 16) >> 4, b = (rb & 0xFFFF) >> 4, gg = (gs >> 8) >> 4;
        } else {
          r = (rb >> 16) / n, b = (rb & 0xFFFF) / n, gg = (gs >> 8) / n;
        }
        dst[s.X] = (r & 0xFF) << 16 | (gg & 0xFF) << 8 | (b & 0xFF);
      }
    }
  };
  const std::int32_t fh = f.height;
  // Only zoom 1, which reads the most canvas pixels per window pixel, is split. The halves share
  // spans read-only and write separate rows.
  const bool two = fh >= 200 && z == 1 && copy_threads.value_or(base::pool::hardware_threads()) >= 2;
  if (!two) {
    rows(0, fh);
    return;
  }
  const std::int32_t half = fh / 2;
  if (!base::pool::run(2, 2, [&](std::size_t, std::size_t part) { part == 0 ? rows(0, half) : rows(half, fh); }))
    base::fatal("zoom-out worker panicked");
}

}  // namespace game::views::street
