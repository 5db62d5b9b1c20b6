#pragma once
// Keys named by their place on the keyboard, as on a US layout.
#include <cstdint>

namespace platform {

// Virtual key of a key press: letters, digits and punctuation by scan code
// (set 1); other keys keep their virtual key, which never names a key of
// the positional table (those become 0xFF).
std::uint32_t key_by_position(std::uint32_t scan, bool extended, std::uint32_t vk);

}  // namespace platform
