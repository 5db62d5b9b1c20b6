#pragma once
// Keyboard codes of the SDL backend turned into the system's: the set-1
// scan code of a key position and the virtual key of the layout's key.
// Plain numbers (USB usage ids, SDL key codes), so no SDL header is needed.
#include <cstdint>
#include <utility>

namespace platform::sdl {

// (set-1 scan code, extended) of a USB usage id; (0, false) when unknown.
std::pair<std::uint32_t, bool> set1_scan(std::uint32_t usage);

// The virtual key of a key: by position for the keys that do not depend on
// the layout, else from the layout's character; 0 when there is none.
std::uint32_t virtual_key(std::uint32_t usage, std::int32_t keycode);

}  // namespace platform::sdl
