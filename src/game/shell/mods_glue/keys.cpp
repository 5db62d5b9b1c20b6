/*
 * Feeds a list of key codes to the mods one by one through key() and counts those taken.
 */
#include "game/shell/mods_glue/keys.hpp"

#include "game/shell/mods_glue/glue.hpp"

namespace game::shell::mods_glue {

std::size_t mod_keys(Glue* g, std::span<const std::uint32_t> codes) {
  std::size_t taken = 0;
  // Code 0x10041 is offered as key 0x41 with Control held.
  for (std::uint32_t c : codes)
    if (key(g, c & 0xFFFF, (c & KEY_CONTROL) != 0, false)) ++taken;
  return taken;
}

}  // namespace game::shell::mods_glue
