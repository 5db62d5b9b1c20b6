#pragma once
// The scaler and the pixel-art filter together: a frame to an exact
// destination size with any sampling, keeping work from frame to frame.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/display/scaler.hpp"
#include "platform/display/settings.hpp"
#include "platform/pixel_filter.hpp"

namespace platform::display {

struct Presenter {
  Scaler scaler;
  Scaler resampler;
  std::vector<std::uint32_t> out;
  pixel_filter::PixelFilter filter;
  std::uint32_t resampled_w = 0;
  std::uint32_t resampled_h = 0;
  std::vector<std::uint32_t> resampled;
  std::uint8_t last = 0;  // 0 out, 1 the filter's output, 2 resampled

  // dw * dh pixels (empty when the input is unusable), valid until the next call.
  std::span<const std::uint32_t> present(std::span<const std::uint32_t> src, std::uint32_t sw,
                                         std::uint32_t sh, std::uint32_t dw, std::uint32_t dh,
                                         Sampling sampling);
  void run(std::span<const std::uint32_t> src, std::uint32_t sw, std::uint32_t sh, std::uint32_t dw,
           std::uint32_t dh, Sampling sampling, std::vector<std::uint32_t>& result);
  // The buffer named by `last`.
  std::span<const std::uint32_t> latest() const;
};

}  // namespace platform::display
