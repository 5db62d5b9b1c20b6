// How far the street window is zoomed and how its view moves: the ladder,
// the zoom that keeps the point under the mouse, scrolling, dragging, the
// mirrored view's glide, and the conversions to the plan, the window and
// the listener of positional sound.
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/views/street/street.hpp"
#include "game/views/street/zoom.hpp"
#include "sim/world/world.hpp"

namespace game::views::street {

namespace {

// C++ division truncates toward zero, so an inexact negative quotient is lowered by one: -7 by 4
// gives -2, not -1. Positions on both sides of the origin then round the same way. The divisor
// must not be 0, which is why callers raise the zoom to at least 1.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
std::int64_t ceil_div(std::int64_t a, std::int64_t b) { return -floor_div(-a, b); }

// Rounds half away from zero into the 32-bit range; not-a-number gives 0.
std::int32_t round32(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::round(v);
  // Casting a double outside the 32-bit range is undefined, so both ends are cut off before the
  // cast.
  if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

}  // namespace

std::int32_t ladder_index(std::int32_t z) {
  if (z < 2) return 0;
  if (z <= 8) return z - 1;
  if (z <= 10) return 8;
  return 9;
}

std::int32_t zoom_step_fan(std::int32_t z, std::int32_t d) {
  std::int64_t i = ladder_index(z);
  // ladder_index rounds a level between two rungs up. Going up from there must start at the rung
  // below, or the step would skip one: level 9 has index 8, and if that rung lies above 9 the
  // index drops to 7 first.
  if (d > 0 && LADDER[i] > z) --i;
  i += d;
  // Level 4 has index 3, so stepping down stops at 4 whatever the size of the step.
  if (i < 3) return 4;
  return std::min(LADDER[std::clamp<std::int64_t>(i, 0, 9)], 12);
}

std::pair<std::int32_t, std::int32_t> view_size(std::int32_t z, std::int32_t w, std::int32_t h) {
  if (z == 4) return {w, h};
  const std::int64_t zz = std::max(z, 1);
  // The window size times 4 / z, rounded up, plus a margin of 7 columns and 3 rows. A window of
  // 800 x 600 at level 8 needs 400 x 300 and gets 407 x 303.
  return {gfx::wrap32((zz + 4 * std::int64_t{w} - 1) / zz + 7), gfx::wrap32((zz + 4 * std::int64_t{h} - 1) / zz + 3)};
}

Offsets Street::frame_offsets() const {
  Offsets o;
  o.z = zoom;
  o.sx = view.mirrored ? gfx::wrap32(-std::int64_t{view.x}) : view.x;
  o.sy = view.mirrored ? gfx::wrap32(-std::int64_t{view.y}) : view.y;
  // The anchor holds the sub-pixel remainder of the last zoom and fits only the position it was
  // computed for, so it counts as 0 once the view has moved or flipped.
  const bool same = view.x == last_x && view.y == last_y && view.mirrored == last_mirrored;
  const std::int64_t ax = same ? anchor_x : 0, ay = same ? anchor_y : 0;
  o.ox = gfx::wrap32(ax - ((2 - std::int64_t{o.sx} * zoom) >> 2));
  o.oy = gfx::wrap32(ay - ((2 - std::int64_t{o.sy} * zoom) >> 2));
  return o;
}

// to_screen, client and ear read the stored offsets, not the view, so they describe the position
// as of the last call here. The zoom stage gets the same values so that picture and mouse agree.
void Street::update_offsets() {
  offsets = frame_offsets();
  if (canvas.zoom) {
    canvas.zoom->ox = offsets.ox, canvas.zoom->oy = offsets.oy;
    canvas.zoom->dx = offsets.sx, canvas.zoom->dy = offsets.sy;
  }
}

void Street::zoom_at(std::int32_t level, const gfx::Colours& palette, std::int32_t W, std::int32_t H, std::int32_t px,
                     std::int32_t py, const sim::world::World& w) {
  const std::int32_t nz = std::clamp(level, 1, 12);
  const std::int32_t z = std::max(zoom, 1);
  // Taken before zoom and view change, because the point under the mouse must be read at the old
  // level. From level 4 at view.x 100, mouse 200 gives u = 300.5; at level 8 that leads to X = 401
  // and P = 200.
  const Offsets old = frame_offsets();
  const double u = (4.0 * (double(px) + old.ox) + 2) / z, v = (4.0 * (double(py) + old.oy) + 2) / z;
  const std::int32_t X = gfx::wrap32(std::int64_t{round32((u * nz - 2) * 0.25)} - px);
  const std::int32_t Y = gfx::wrap32(std::int64_t{round32((v * nz - 2) * 0.25)} - py);
  const auto [vw, vh] = view_size(nz, W, H);
  const std::int64_t P = floor_div(4 * std::int64_t{X} + 2, nz), Q = floor_div(4 * std::int64_t{Y} + 2, nz);
  view.x = gfx::wrap32(view.mirrored ? -P : P);
  view.y = gfx::wrap32(view.mirrored ? -Q : Q);
  if (vw != canvas.width || vh != canvas.height) {
    // Replacing the canvas would drop its zoom stage and thread setting, so both are carried over
    // to the new one.
    auto z_stage = std::move(canvas.zoom);
    const auto threads = canvas.threads;
    canvas = view_canvas(vw, vh);
    canvas.zoom = std::move(z_stage);
    canvas.threads = threads;
  }
  const auto pal = street_palette(palette, w.gang_count() >= 5);
  if (level < 5) {
    canvas.zoom.reset();
  } else if (canvas.zoom) {
    canvas.zoom->level = nz, canvas.zoom->width = W, canvas.zoom->height = H;
  } else {
    canvas.zoom = std::make_unique<Zoom>(nz, W, H, pal.get());
  }
  zoom = nz;
  view.w = vw, view.h = vh;
  area_w = W, area_h = H;
  percentages(W);
  clear_last();
  if (level >= 5) {
    // Chosen so that frame_offsets yields exactly X again. With X = 401, P = 200 and level 8 the
    // anchor is 401 - 400 = 1, and the offset becomes 1 + 400 = 401.
    anchor_x = gfx::wrap32(std::int64_t{X} + ((2 - P * nz) >> 2));
    anchor_y = gfx::wrap32(std::int64_t{Y} + ((2 - Q * nz) >> 2));
  } else {
    anchor_x = anchor_y = 0;
  }
  // Stored before the clamp: if the clamp then moves the view, the positions differ and
  // frame_offsets drops the anchor.
  last_x = view.x, last_y = view.y, last_mirrored = view.mirrored;
  view.clamp(w);
  update_offsets();
}

void Street::set_zoom(std::int32_t level, const gfx::Colours& palette, std::int32_t W, std::int32_t H,
                      const sim::world::World& w) {
  if (std::clamp(level, 1, 12) == zoom && W == area_w && H == area_h) return;
  zoom_at(level, palette, W, H, W / 2, H / 2, w);
}

void Street::scroll(std::int32_t dx, std::int32_t dy, const sim::world::World& w) {
  // The mirrored view's coordinates run the other way, so the same screen movement changes them
  // with the opposite sign.
  const std::int64_t s = view.mirrored ? -1 : 1;
  view.x = gfx::wrap32(view.x + s * dx);
  view.y = gfx::wrap32(view.y + s * dy);
  view.clamp(w);
}

void Street::right_drag(bool down, std::int32_t x, std::int32_t y, const sim::world::World& w) {
  const bool inside = x >= area_x && y >= area_y && std::int64_t{x} < std::int64_t{area_x} + area_w;
  if (!down) {
    drag = false;
    return;
  }
  if (!drag) {
    // A drag can start only inside the street area, and that first call just records the point.
    // Once started it goes on even when the mouse leaves the area, until the button is up.
    if (inside && std::int64_t{y} < std::int64_t{area_y} + area_h) {
      drag = true;
      drag_x = x, drag_y = y;
    }
    return;
  }
  const std::int64_t z = std::max(zoom, 1);
  const std::int64_t dx = floor_div((std::int64_t{x} - drag_x) * 4, z), dy = floor_div((std::int64_t{y} - drag_y) * 4, z);
  const std::int64_t s = view.mirrored ? -1 : 1;
  view.x = gfx::wrap32(view.x + s * dx);
  view.y = gfx::wrap32(view.y + s * dy);
  view.clamp(w);
  // Advances only by the pixels the view used up, so the rest counts toward the next call. At
  // level 8 a move of 5 pixels gives dx = 2 and advances the point by 4, leaving 1.
  drag_x = gfx::wrap32(drag_x + ((dx * z) >> 2));
  drag_y = gfx::wrap32(drag_y + ((dy * z) >> 2));
}

void Street::toggle_flip(const sim::world::World& w) {
  // Read before the flag changes, so that the centre belongs to the old orientation; centre_on
  // then places the same world point in the new one.
  const auto [a, b] = view.centre_world();
  view.mirrored = !view.mirrored;
  view.centre_on(a, b, w);
}

void Street::flip_click(std::int32_t px, std::int32_t py) {
  pointer_mode = false;
  std::int64_t sx, sy;
  if (!view.mirrored) {
    sx = (std::int64_t{view.x} + px) / 2;
    sy = std::int64_t{view.y} + py + 48;
  } else {
    sx = (std::int64_t{view.x} - px) / 2;
    sy = std::int64_t{view.y} - py - 144;
  }
  const std::int64_t A = ((sx - sy) / 96) / 5 * 480, B = ((sx + sy) / 96) / 5 * 480;
  std::int64_t tx, ty;
  if (!view.mirrored) {
    // Rounded to a multiple of four because auto_step keeps view.x on such multiples; with any
    // other target the glide would never arrive.
    tx = (A + B + 480 - view.w / 2) & ~std::int64_t{3};
    ty = ((B - A) >> 1) - view.h / 2 - 48;
  } else {
    tx = (A + B + 480 + view.w / 2) & ~std::int64_t{3};
    ty = ((B - A) >> 1) + view.h / 2 + 144;
  }
  glide = Glide{gfx::wrap32(tx), gfx::wrap32(ty), 2, 1};
}

bool Street::auto_step() {
  // State 2 means no glide is running; state 1 also flips the view on arrival. True is returned
  // only while there is still some way to go.
  if (glide.state == 2) return false;
  const std::int64_t tx = glide.tx, ty = glide.ty;
  std::int64_t y = view.y;
  if (y != ty) {
    // The step shrinks with the distance, which slows the glide near its end: at shift 2, 100 left
    // gives a step of 26 and 1 left gives 1.
    const std::int64_t step = (std::abs(ty - y) >> glide.shift) + 1;
    if (y < ty) y += step;
    if (ty < y) y -= step;
    view.y = gfx::wrap32(y);
  }
  std::int64_t x = view.x;
  const std::int64_t step = std::max<std::int64_t>((std::abs(tx - x) >> glide.shift) + 1, 4);
  if (x != tx) {
    if (x < tx) x += step;
    if (tx < x) x -= step;
  }
  view.x = gfx::wrap32(x & ~std::int64_t{3});
  if (view.x == tx && view.y == ty) {
    const bool mirror = glide.state == 1;
    glide.state = 2;
    if (mirror) {
      if (!view.mirrored) {
        // The jump is the difference between the two target formulas in flip_click, a full view
        // size plus 48 + 144 = 192 vertically, so the clicked block stays in the middle after the
        // flip.
        view.x = gfx::wrap32(tx + view.w);
        view.y = gfx::wrap32(ty + view.h + 192);
      } else {
        view.x = gfx::wrap32(tx - view.w);
        view.y = gfx::wrap32(ty - view.h - 192);
      }
      view.mirrored = !view.mirrored;
    }
    return false;
  }
  return true;
}

std::pair<std::int32_t, std::int32_t> Street::to_plan(std::int32_t pw, std::int32_t ph,
                                                      const sim::world::World& w) const {
  const auto [a, b] = view.centre_world();
  auto axis = [](std::int64_t c, std::int64_t blocks, std::int64_t size) -> std::int32_t {
    const std::int64_t d = blocks * 32 - size;
    // The city is smaller than the plan, so half the negative difference centres it: 10 blocks on
    // 640 pixels give -160.
    if (d <= 0) return gfx::wrap32(d / 2);
    const std::int64_t m = (size / 64) * 32;
    return gfx::wrap32(std::clamp(c / 15 - size / 2, -m - 32, m + d + 32));
  };
  return {axis(a, w.city_width(), pw), axis(b, w.city_height(), ph)};
}

std::pair<std::int32_t, std::int32_t> Street::to_screen(std::int32_t px, std::int32_t py) const {
  const std::int64_t z = std::max(offsets.z, 1);
  // E is the first window pixel that shows picture pixel p, the inverse of the rounding in client.
  // The mean of E(p) and E(p + 1) lies within the pixel: at level 8 with zero offsets, p = 3 gives
  // (6 + 8) / 2 = 7, and client turns 7 back into 3.
  auto E = [&](std::int64_t p, std::int64_t s, std::int64_t o) { return ceil_div(z * (p + s) - 2, 4) - o; };
  const std::int64_t x = area_x + (E(px, offsets.sx, offsets.ox) + E(std::int64_t{px} + 1, offsets.sx, offsets.ox)) / 2;
  const std::int64_t y = area_y + (E(py, offsets.sy, offsets.oy) + E(std::int64_t{py} + 1, offsets.sy, offsets.oy)) / 2;
  return {gfx::wrap32(x), gfx::wrap32(y)};
}

std::pair<std::int32_t, std::int32_t> Street::client(std::int32_t x, std::int32_t y) const {
  const std::int64_t z = std::max(offsets.z, 1);
  const std::int64_t px = floor_div((std::int64_t{x} - area_x + offsets.ox) * 4 + 2, z) - offsets.sx;
  const std::int64_t py = floor_div((std::int64_t{y} - area_y + offsets.oy) * 4 + 2, z) - offsets.sy;
  return {gfx::wrap32(px), gfx::wrap32(py)};
}

StreetView Street::ear() const {
  // At a level other than 4, builds the 1:1 view of the window's size around the picture point in
  // the window's middle, so the listener stays at what is being looked at.
  StreetView e = view;
  if (zoom != 4) {
    const std::int64_t z = std::max(zoom, 1);
    const std::int64_t W = area_w, H = area_h;
    const std::int64_t P = floor_div(4 * (W / 2 + offsets.ox) + 2, z);
    const std::int64_t Q = floor_div(4 * (H / 2 + offsets.oy) + 2, z);
    if (!view.mirrored) {
      e.x = gfx::wrap32(((P / 2) * 2 - W / 2) & ~std::int64_t{3});
      e.y = gfx::wrap32(Q - H / 2);
    } else {
      e.x = gfx::wrap32((W / 2 + (-P / 2) * 2) & ~std::int64_t{3});
      e.y = gfx::wrap32(H / 2 - Q);
    }
    e.w = area_w, e.h = area_h;
  }
  if (e.w > 1024 || e.h > 768) {
    // A view too large in either direction shrinks to 792 x 551 about its middle: 1280 x 800 moves
    // the corner by 244 and 124, in the opposite direction when mirrored.
    const std::int64_t mx = (std::int64_t{e.w} - 792) / 2, my = (std::int64_t{e.h} - 551) / 2;
    e.x = gfx::wrap32(view.mirrored ? e.x - mx : e.x + mx);
    e.y = gfx::wrap32(view.mirrored ? e.y - my : e.y + my);
    e.w = 792, e.h = 551;
  }
  return e;
}

}  // namespace game::views::street
