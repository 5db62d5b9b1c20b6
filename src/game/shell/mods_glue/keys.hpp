#pragma once
// "--mod-keys": keys fed to the mods as if pressed.
#include <cstddef>
#include <cstdint>
#include <span>

namespace game::shell::mods_glue {

struct Glue;

// Bit 16 of a key code: Control held (as the command line's key lists).
inline constexpr std::uint32_t KEY_CONTROL = 0x10000;
// Offers each key (bits 0 to 15 the key, bit 16 Control) to the mods in
// turn; the count of keys a mod took.
std::size_t mod_keys(Glue* g, std::span<const std::uint32_t> codes);

}  // namespace game::shell::mods_glue
