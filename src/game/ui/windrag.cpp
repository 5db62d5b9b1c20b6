/*
 * Names the frame part under a point, turns that part into a drag, and applies each pointer
 * position to the window's geometry; it also measures frames from the art and searches for free
 * room for a new window. A part code from a hit test goes to Drag::begin, and the Drag it gives is
 * stepped against the same Geom until the drag ends. The Drag holds an anchor that moves along
 * with every accepted change, so each step sees only the distance since the last one. Whenever
 * step returns a point, that point is also the new anchor, so the caller has to put the pointer
 * there or the next distance is wrong.
 */
#include "game/ui/windrag.hpp"

#include <algorithm>

#include "game/gfx/art.hpp"

namespace game::ui::windrag {

namespace {

// Rounds down to a multiple of 4, for negative values too: 103 gives 100 and -5 gives -8.
constexpr std::int32_t MASK4 = ~std::int32_t{3};
// Kept apart from OUTSIDE, which is 0, so the hit tests can tell a miss from a point that still
// needs the title and inner checks.
constexpr std::uint32_t NO_EDGE = 0xFFFFFFFFu;

// The corner or edge under the point, 0 outside, NO_EDGE inside the bands.
std::uint32_t edge_part(const Place& p, const Borders& b, std::int32_t px, std::int32_t py) {
  // The far limits are inclusive: with x 0, borders of 4 and an inner width of 100, pixel 108
  // still belongs to the frame and 109 is outside.
  if (px < p.x || py < p.y || px > p.x + b.left + p.w + b.right || py > p.y + b.title + p.h + b.bottom) return OUTSIDE;
  // The top band is as thick as the bottom border, within the title bar.
  const bool top = py < p.y + std::min(b.bottom, b.title);
  // The bottom and right bands reach into the inner area by its last three pixels, which makes a
  // thin border easier to catch.
  const bool bottom = py > p.y + b.title + p.h - 4;
  const bool left = px < p.x + b.left;
  const bool right = px > p.x + b.left + p.w - 4;
  if (left) return top ? TOP_LEFT : bottom ? BOTTOM_LEFT : LEFT;
  if (right) return top ? TOP_RIGHT : bottom ? BOTTOM_RIGHT : RIGHT;
  if (top) return TOP;
  if (bottom) return BOTTOM;
  return NO_EDGE;
}

std::uint32_t title_part(const Place& p, const Borders& b, std::uint32_t style, std::int32_t px) {
  // Not negative here, since edge_part has already claimed everything left of the inner area.
  // Offsets 0 to 24 are the first button and 25 to 49 the second, where the style has them.
  const std::int32_t dx = px - (p.x + b.left);
  if (style != 3 && dx < 25) return CLOSE;
  if ((style == 0 || style == 1) && dx < 50) return SECOND;
  return TITLE;
}

}  // namespace

Borders Borders::of(const gfx::Art& art) {
  const auto& s = art.sprites;
  Borders b;
  if (s.size() >= 3) b.title = s[2].height;
  if (s.size() >= 4) b.left = s[3].width;
  if (s.size() >= 5) b.right = s[4].width;
  if (s.size() >= 8) b.bottom = s[7].height;
  return b;
}

Geom Geom::make(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t screen_w,
                std::int32_t screen_h) {
  Geom g;
  g.x = std::max(x, 0);
  g.y = std::max(y, 0);
  // Too small becomes 32 and too large becomes the screen less 32: on a screen 800 wide, 801 gives
  // 768 while 800 stays. The limits below use this corrected size.
  g.w = w < 32 ? 32 : w > screen_w ? screen_w - 32 : w;
  g.h = h < 32 ? 32 : h > screen_h ? screen_h - 32 : h;
  g.top = 0;
  g.bottom = screen_h + g.h;
  g.left = -g.w;
  g.right = screen_w + g.w;
  return g;
}

std::uint32_t Geom::hit(const Borders& b, std::uint32_t style, std::int32_t px, std::int32_t py) const {
  return hit_test(place(), b, style, px, py);
}

std::uint32_t hit_test(const Place& p, const Borders& b, std::uint32_t style, std::int32_t px, std::int32_t py) {
  // The edge bands come first, so the upper rows of the title bar resize the window even above its
  // buttons.
  const std::uint32_t e = edge_part(p, b, px, py);
  if (e != NO_EDGE) return e;
  if (py >= p.y + b.title) return INNER;
  return title_part(p, b, style, px);
}

std::uint32_t hit_test_strip(const Place& p, const Borders& b, std::uint32_t style, std::int32_t strip_w,
                             std::int32_t strip_h, std::int32_t px, std::int32_t py) {
  const std::uint32_t e = edge_part(p, b, px, py);
  if (e != NO_EDGE) return e;
  // The strip starts one row below the title bar's height, so row p.y + b.title still counts as
  // title here, while hit_test calls it INNER.
  if (py > p.y + b.title + strip_h) return INNER;
  if (py <= p.y + b.title) return title_part(p, b, style, px);
  const std::int32_t dx = px - (p.x + b.left);
  if (dx > strip_w) return STRIP_REST;
  return STRIP + std::uint32_t(dx / 24);
}

std::optional<Drag> Drag::begin(std::uint32_t part, bool movable, bool resizable, std::int32_t px, std::int32_t py) {
  Drag d;
  d.x = px, d.y = py;
  if (part == TITLE) {
    if (!movable) return std::nullopt;
    d.mode = 2;
    return d;
  }
  // The eight corner and edge codes run from 1 to 8 without a gap, so this range test turns away
  // the inner area, buttons and strip as well.
  if (part < TOP_LEFT || part > BOTTOM || !resizable) return std::nullopt;
  const bool left = part == TOP_LEFT || part == BOTTOM_LEFT || part == LEFT;
  // The left edge has no flag of its own; mode 1 stands for it.
  d.mode = left ? 1 : 0;
  d.right = part == TOP_RIGHT || part == BOTTOM_RIGHT || part == RIGHT;
  d.top = part == TOP_LEFT || part == TOP_RIGHT || part == TOP;
  d.bottom = part == BOTTOM_LEFT || part == BOTTOM_RIGHT || part == BOTTOM;
  return d;
}

std::uint32_t Drag::zone() const {
  if (mode == 2) return TITLE;
  if (mode == 1) return top ? TOP_LEFT : bottom ? BOTTOM_LEFT : LEFT;
  if (right) return top ? TOP_RIGHT : bottom ? BOTTOM_RIGHT : RIGHT;
  if (top) return TOP;
  if (bottom) return BOTTOM;
  return OUTSIDE;
}

std::optional<std::pair<std::int32_t, std::int32_t>> Drag::step(Geom& g, const Borders& b, std::int32_t screen_w,
                                                                std::int32_t screen_h, std::int32_t px,
                                                                std::int32_t py) {
  if (mode == 2) {
    g.y = std::max(std::min(g.y + (py - y), g.bottom - g.h), g.top);
    // Rounding the old anchor keeps slow moves from being lost. With g.x 100 and anchor 50,
    // pointer 51 gives 103, rounded to 100; pointer 52 then gives 104. With the plain anchor each
    // one-pixel move would round back to 100.
    g.x = std::max(std::min(g.x + px - (x & MASK4), g.right - g.w), g.left) & MASK4;
    g.w &= MASK4;
    x = px, y = py;
    return std::nullopt;
  }
  const std::int32_t X = g.x + b.left + g.w + b.right, Y = g.y + b.title + g.h + b.bottom;
  // Only the horizontal axis moves in steps of 4; heights follow the pointer exactly.
  const std::int32_t px4 = px & MASK4;
  bool left = mode == 1;
  // Puts the anchor on the corner and returns the same point. The size stays as it is in that
  // call; resizing goes on with the next one.
  auto corner = [&](std::int32_t cx, std::int32_t cy) {
    x = cx, y = cy;
    return std::optional{std::pair{cx, cy}};
  };
  // An edge dragged past the end of its side picks up the neighbouring edge: holding LEFT with the
  // pointer at or below Y turns the drag into BOTTOM_LEFT.
  if (left) {
    if (py >= Y && !bottom) return bottom = true, corner(g.x, Y);
    if (py <= g.y && !top) return top = true, corner(g.x, g.y);
  }
  if (right) {
    if (py >= Y && !bottom) return bottom = true, corner(X, Y);
    if (py <= g.y && !top) return top = true, corner(X, g.y);
  }
  if (top) {
    if (!left && px4 <= g.x) return mode = 1, corner(g.x, g.y);
    if (!right && px4 >= X) return right = true, corner(X, g.y);
  }
  if (bottom) {
    if (!left && px4 <= g.x) return mode = 1, corner(g.x, Y);
    if (!right && px4 >= X) return right = true, corner(X, Y);
  }
  // The new size is worked out on copies, so that width and height can be accepted or refused
  // separately.
  std::int32_t nw = g.w, nh = g.h, ny = g.y;
  if (right) nw += px4 - x;
  if (left) nw += x - px4;
  if (bottom) nh += py - y;
  // Height and y change by opposite amounts, which holds the bottom edge still: y 50, height 200
  // and a pointer going from 50 to 40 give y 40 and height 210.
  if (top) nh += y - py, ny += py - y;
  const bool small_h = nh < 96;
  const bool screen_h_refused = (small_h ? g.h : nh) > screen_h - 24;
  const bool h_refused = small_h || screen_h_refused;
  if (!h_refused) g.h = nh, g.y = ny;
  const bool w_refused = nw < 96 || nw > screen_w - 6;
  if (!w_refused) {
    g.w = nw;
    if (left) g.x += px4 - x;
  }
  g.x &= MASK4;
  g.w &= MASK4;
  std::optional<std::pair<std::int32_t, std::int32_t>> at;
  // A refused axis keeps its old anchor and an accepted one takes the pointer's, so this point
  // matches the anchor stored just below.
  const std::int32_t ax = w_refused ? x : px4;
  if (screen_h_refused) at = std::pair{ax, y};
  else if (small_h || w_refused) at = std::pair{ax, small_h ? y : py};
  if (!w_refused) x = px4;
  if (!h_refused) y = py;
  return at;
}

PlaceMeasures PlaceMeasures::of(const gfx::Art& art) {
  const auto& s = art.sprites;
  // All or nothing: a sheet with fewer than 8 pieces gives every default, unlike Borders::of,
  // which falls back piece by piece.
  if (s.size() < 8) return {};
  return {s[3].width, s[4].width, s[2].height, s[4].height, s[7].height};
}

std::optional<Place> place(bool wide, std::span<const std::optional<Place>> places, std::int32_t screen_w,
                           std::int32_t screen_h, const PlaceMeasures& m) {
  const std::int32_t W = wide ? 220 : 120;
  // The first candidate sits at the top left. With the default measures and wide clear it spans x
  // 4 to 128 and y 47 to 202.
  std::int32_t left = m.left, top = m.title + 26, right = 2 * m.left + W;
  std::int32_t bottom = 2 * m.title + m.edge + (wide ? 232 : 128);
  for (std::int32_t moves = 0;;) {
    const Place* hit = nullptr;
    for (const auto& p : places) {
      if (!p) continue;
      // The stored sizes are inner ones, so borders and title are added before comparing. Touching
      // edges count as overlap.
      if (p->x <= right && left <= p->x + p->w + m.left + m.right && p->y <= bottom &&
          top <= p->y + p->h + m.title + m.bottom) {
        hit = &*p;
        break;
      }
    }
    if (!hit) break;
    // Bounds the search: the thousandth collision gives up.
    if (++moves == 1000) return std::nullopt;
    const std::int32_t C = hit->x + hit->w + m.left + m.right;
    // Tries just right of the window in the way; if that would pass the screen's edge, returns to
    // the left margin 10 pixels lower. Either way all places are checked again from the first.
    if (C + W + 1 <= screen_w) {
      left = C + 1, right = C + W + 1;
    } else {
      left = m.left, right = 2 * m.left + W;
      top += 10, bottom += 10;
    }
  }
  if (bottom > screen_h) return std::nullopt;
  return Place{left, top, right - left, bottom - top};
}

}  // namespace game::ui::windrag
