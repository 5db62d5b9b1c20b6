/*
 * Turns a scan code into a virtual key by physical position, independent of the active layout.
 */
#include "platform/keys.hpp"

#include <string_view>

namespace platform {

std::uint32_t key_by_position(std::uint32_t scan, bool extended, std::uint32_t vk) {
  if (!extended) {
    auto in = [&](std::uint32_t first, std::string_view keys) -> std::uint32_t {
      // The cast stops bytes such as 0xBD from sign-extending. Scan 11 in the digit row is index
      // 9, '0'.
      if (scan >= first && scan < first + keys.size()) return std::uint8_t(keys[scan - first]);
      return 0;
    };
    if (auto k = in(2, "1234567890")) return k;
    if (auto k = in(12, "\xBD\xBB")) return k;
    if (auto k = in(16, "QWERTYUIOP")) return k;
    if (auto k = in(26, "\xDB\xDD")) return k;
    if (auto k = in(30, "ASDFGHJKL")) return k;
    if (auto k = in(39, "\xBA\xDE\xC0")) return k;
    if (scan == 43) return 0xDC;
    if (auto k = in(44, "ZXCVBNM")) return k;
    if (auto k = in(51, "\xBC\xBE\xBF")) return k;
    if (scan == 57) return 0x20;
  }
  bool positional = vk == 0x20 || (vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A) ||
                    (vk >= 0xBA && vk <= 0xC0) || (vk >= 0xDB && vk <= 0xDE);
  // Layout-dependent codes would pass for another position's key, so they become 0xFF; others,
  // such as arrows, keep vk.
  return positional ? 0xFF : vk;
}

}  // namespace platform
