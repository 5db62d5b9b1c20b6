#pragma once
// "--mod-keys": keys fed to the mods as if pressed, before the first frame.
#include <cstdint>
#include <string_view>
#include <vector>

namespace game::shell::mods_glue {

// The key codes of a comma-separated list (names or numbers, as the command
// line's key lists read); entries that do not read are skipped.
std::vector<std::uint32_t> parse_mod_keys(std::string_view list);
// Offers each key to the mods; the count of keys a mod took.
std::size_t mod_keys(std::string_view list);

}  // namespace game::shell::mods_glue
