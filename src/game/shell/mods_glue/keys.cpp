#include "game/shell/mods_glue/keys.hpp"

#include "base/fatal.hpp"

namespace game::shell::mods_glue {

std::vector<std::uint32_t> parse_mod_keys(std::string_view) { base::not_built("game::shell::mods_glue::parse_mod_keys"); }
std::size_t mod_keys(std::string_view) { base::not_built("game::shell::mods_glue::mod_keys"); }

}  // namespace game::shell::mods_glue
