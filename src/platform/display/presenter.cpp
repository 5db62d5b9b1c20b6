/*
 * Brings a frame to the requested size, either straight through scaler or, for pixel art being
 * enlarged, through filter and, if the size still differs, resampler. present notes in last which
 * buffer holds the picture, and latest finds it again from that. The spans handed out point into
 * this object's buffers; run copies the picture out instead.
 */
#include "platform/display/presenter.hpp"

#include <algorithm>

namespace platform::display {

std::span<const std::uint32_t> Presenter::present(std::span<const std::uint32_t> src, std::uint32_t sw,
                                                  std::uint32_t sh, std::uint32_t dw, std::uint32_t dh,
                                                  Sampling sampling) {
  // The larger ratio rounded up, capped at 4, so that the filter overshoots and the resampler
  // shrinks: 320x240 to 800x600 gives 3, hence 960x720 first.
  std::uint32_t f = 1;
  if (sw != 0 && sh != 0 && (dw > sw || dh > sh))
    f = std::clamp(std::max((dw + sw - 1) / sw, (dh + sh - 1) / sh), 1u, 4u);
  if (src.size() < std::size_t(sw) * sh || sampling != Sampling::PixelArt || f < 2) {
    Sampling s = sampling;
    if (s == Sampling::PixelArt) s = (dw != sw || dh != sh) ? Sampling::Smooth : Sampling::Sharp;
    scaler.run_mode(src, sw, sh, dw, dh, s, out);
    last = 0;
    return out;
  }
  auto up = filter.run(src, sw, sh, f);
  const std::uint32_t uw = sw * f, uh = sh * f;
  if (dw == uw && dh == uh) {
    last = 1;
    return up;
  }
  if (dw != resampled_w || dh != resampled_h || filter.rows_redrawn.size() != sh ||
      resampled.size() != std::size_t(dw) * dh) {
    resampler.run_mode(up, uw, uh, dw, dh, Sampling::Smooth, resampled);
    resampled_w = dw;
    resampled_h = dh;
  } else if (filter.changed) {
    std::vector<bool> rows(uh);
    // Each source row became f filter rows: with f = 3, rows 3 to 5 follow source row 1.
    for (std::uint32_t y = 0; y < uh; ++y) rows[y] = filter.rows_redrawn[y / f];
    resampler.run_dirty(up, uw, uh, dw, dh, rows, resampled);
  }
  last = 2;
  return resampled;
}

void Presenter::run(std::span<const std::uint32_t> src, std::uint32_t sw, std::uint32_t sh,
                    std::uint32_t dw, std::uint32_t dh, Sampling sampling,
                    std::vector<std::uint32_t>& result) {
  auto view = present(src, sw, sh, dw, dh, sampling);
  // result must not be one of this object's own buffers, since clearing it would invalidate the
  // view about to be copied.
  result.clear();
  result.insert(result.end(), view.begin(), view.end());
}

std::span<const std::uint32_t> Presenter::latest() const {
  switch (last) {
    case 1: return filter.output;
    case 2: return resampled;
    default: return out;
  }
}

}  // namespace platform::display
