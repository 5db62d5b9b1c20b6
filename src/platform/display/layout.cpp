/*
 * Works out where a frame is drawn in a client area and converts points between the two. layout()
 * and view_layout() both go through place(), and the Rect they return is what the point functions
 * expect, together with the same frame or view size. Client to frame rounds down and frame to
 * client rounds up, which makes the two directions agree. shown() joins layout and Presenter to
 * produce the whole client image.
 */
#include "platform/display/layout.hpp"

#include <algorithm>
#include <cstring>

#include "platform/display/presenter.hpp"

namespace platform::display {
namespace {

std::int32_t at_least_1(std::int32_t v) { return std::max<std::int32_t>(v, 1); }

// Plain division rounds toward zero, which would put a point just left of the picture in column 0;
// here -1 / 3 gives -1.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::int64_t ceil_div(std::int64_t a, std::int64_t b) { return -floor_div(-a, b); }

// min_k is the smallest whole scale Integer mode accepts; below it the frame is fitted with its
// shape kept. A 320x240 frame in a 500x400 client has k = 1: a min_k of 1 keeps 320x240, while 2
// gives 500x375 at (0, 12).
Rect place(std::int32_t cw, std::int32_t ch, std::int32_t fw, std::int32_t fh, ScaleMode mode,
           std::int32_t min_k) {
  cw = at_least_1(cw), ch = at_least_1(ch), fw = at_least_1(fw), fh = at_least_1(fh);
  std::int32_t k = std::min(cw / fw, ch / fh);
  std::int64_t w, h;
  if (mode == ScaleMode::Integer && k >= min_k) {
    w = std::int64_t(fw) * k, h = std::int64_t(fh) * k;
  } else if (mode == ScaleMode::Stretch) {
    // Compares the two shapes by cross products, free of rounding: a client wider than the frame
    // is limited by its height, otherwise by its width.
    w = cw, h = ch;
  } else if (std::int64_t(ch) * fw < std::int64_t(cw) * fh) {
    w = std::int64_t(ch) * fw / fh, h = ch;
  } else {
    w = cw, h = std::int64_t(cw) * fh / fw;
  }
  Rect r;
  r.w = at_least_1(std::int32_t(w));
  r.h = at_least_1(std::int32_t(h));
  r.x = std::max(0, (cw - r.w) / 2);
  r.y = std::max(0, (ch - r.h) / 2);
  return r;
}

}  // namespace

Rect layout(std::int32_t cw, std::int32_t ch, std::int32_t fw, std::int32_t fh, ScaleMode mode) {
  return place(cw, ch, fw, fh, mode, 1);
}

Rect view_layout(std::int32_t cw, std::int32_t ch, std::int32_t vw, std::int32_t vh, ScaleMode mode) {
  return place(cw, ch, vw, vh, mode, 2);
}

bool inside(const Rect& r, std::int32_t x, std::int32_t y) {
  return x >= r.x && std::int64_t(x) < std::int64_t(r.x) + r.w && y >= r.y &&
         std::int64_t(y) < std::int64_t(r.y) + r.h;
}

Point to_frame(const Rect& r, std::int32_t fw, std::int32_t fh, std::int32_t cx, std::int32_t cy) {
  return view_to_frame(r, fw, fh, 0, 0, cx, cy);
}

// (vx, vy) is the frame pixel at the view's top left. The result is not clamped, so a point
// outside r gives a pixel outside the view. With r.x 80, r.w 640 and vw 320, client x 83 is vx + 1
// and 79 is vx - 1.
Point view_to_frame(const Rect& r, std::int32_t vw, std::int32_t vh, std::int32_t vx, std::int32_t vy,
                    std::int32_t cx, std::int32_t cy) {
  std::int64_t w = at_least_1(r.w), h = at_least_1(r.h);
  return {std::int32_t(vx + floor_div((std::int64_t(cx) - r.x) * vw, w)),
          std::int32_t(vy + floor_div((std::int64_t(cy) - r.y) * vh, h))};
}

// Rounding up finds the first client pixel that maps back to fx. For 320 columns drawn 500 wide,
// column 1 starts at 2, as client pixel 1 still belongs to column 0.
Point frame_to_client(const Rect& r, std::int32_t fw, std::int32_t fh, std::int32_t fx, std::int32_t fy) {
  std::int64_t w = r.w, h = r.h;
  return {std::int32_t(r.x + ceil_div(std::int64_t(fx) * w, at_least_1(fw))),
          std::int32_t(r.y + ceil_div(std::int64_t(fy) * h, at_least_1(fh)))};
}

Point frame_to_client_last(const Rect& r, std::int32_t fw, std::int32_t fh, std::int32_t fx,
                           std::int32_t fy) {
  // The last pixel is the one before the next column starts. In a shrunk picture that can fall
  // before the first: with 4 columns drawn 2 wide, column 1 starts at 1 and so does column 2,
  // giving 0, which the maximum lifts back to 1.
  Point first = frame_to_client(r, fw, fh, fx, fy);
  std::int64_t x = r.x + ceil_div((std::int64_t(fx) + 1) * r.w, at_least_1(fw)) - 1;
  std::int64_t y = r.y + ceil_div((std::int64_t(fy) + 1) * r.h, at_least_1(fh)) - 1;
  return {std::max(first.first, std::int32_t(x)), std::max(first.second, std::int32_t(y))};
}

Point initial_client(std::int32_t fw, std::int32_t fh, std::uint32_t dpi, std::int32_t max_w,
                     std::int32_t max_h, bool exact) {
  fw = at_least_1(fw), fh = at_least_1(fh);
  if (dpi == 0) dpi = 1;
  if (exact) {
    // 96 dpi is scale 1, so 320 at 144 dpi becomes 480. If either side passes its limit, the size
    // is fitted to the limits with the shape kept, but it never drops below the frame itself.
    std::int64_t sw = std::int64_t(fw) * dpi / 96, sh = std::int64_t(fh) * dpi / 96;
    if (sw <= max_w && sh <= max_h) return {std::int32_t(std::max<std::int64_t>(fw, sw)),
                                            std::int32_t(std::max<std::int64_t>(fh, sh))};
    std::int64_t mw = at_least_1(max_w), mh = at_least_1(max_h);
    std::int64_t w, h;
    if (mw * fh > mh * fw) {
      w = std::int64_t(fw) * mh / fh, h = mh;
    } else {
      w = mw, h = std::int64_t(fh) * mw / fw;
    }
    w = std::max<std::int64_t>(w, 1), h = std::max<std::int64_t>(h, 1);
    return {std::int32_t(std::max<std::int64_t>(w, fw)), std::int32_t(std::max<std::int64_t>(h, fh))};
  }
  if (dpi <= 96) return {fw, fh};
  // Rounds the scale up to a whole number, 120 dpi giving 2, then lowers it until both sides fit.
  // It stops at 1 even if the frame is larger than the limits.
  std::int64_t n = (dpi + 95) / 96;
  while (n > 1 && (std::int64_t(fw) * n > max_w || std::int64_t(fh) * n > max_h)) --n;
  return {std::int32_t(fw * n), std::int32_t(fh * n)};
}

std::vector<std::uint32_t> shown(std::span<const std::uint32_t> pixels, std::int32_t fw,
                                 std::int32_t fh, std::int32_t cw, std::int32_t ch,
                                 const Settings& settings, bool is_view) {
  Rect r = is_view ? view_layout(cw, ch, fw, fh, settings.mode) : layout(cw, ch, fw, fh, settings.mode);
  cw = std::max(cw, 0), ch = std::max(ch, 0);
  std::vector<std::uint32_t> client(std::size_t(cw) * std::size_t(ch), 0);
  Presenter presenter;
  auto out = presenter.present(pixels, std::max(fw, 0), std::max(fh, 0), std::uint32_t(r.w),
                               std::uint32_t(r.h), settings.effective());
  // place() never returns a side below 1, so an empty client would still get a 1-pixel picture;
  // the width test here and the row test in the loop keep the copy inside the buffer. Pixels
  // outside the picture stay 0.
  if (out.size() == std::size_t(r.w) * std::size_t(r.h) && r.x + r.w <= cw) {
    for (std::int32_t row = 0; row < r.h && r.y + row < ch; ++row)
      std::memcpy(&client[std::size_t(r.y + row) * cw + r.x], &out[std::size_t(row) * r.w],
                  std::size_t(r.w) * 4);
  }
  return client;
}

}  // namespace platform::display
