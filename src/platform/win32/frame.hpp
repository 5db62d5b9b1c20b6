#pragma once
// The shown frame held by the window between presents.
#include <cstdint>
#include <vector>

#include "platform/win32/system.hpp"

namespace platform::win32 {

struct Frame {
  std::vector<std::uint32_t> pixels;  // width * height, rows packed
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t x = 0;  // corner of the shown region in the full frame
  std::int32_t y = 0;
  bool view = false;
};

// Whether a client point lies on the shown image.
bool on_frame(Handle h, std::int32_t x, std::int32_t y);

}  // namespace platform::win32
