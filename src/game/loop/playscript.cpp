/*
 * Gives game::playscript::run a definition that reads none of its arguments and only calls
 * base::not_built with its own name.
 */
#include "game/playscript.hpp"

#include "base/fatal.hpp"

namespace game::playscript {

std::expected<void, std::string> run(const formats::GameDir&, const gfx::Art&, session::Session&, Ui&, gfx::Frame&,
                                     std::vector<plan::Marker>, const std::filesystem::path&) {
  base::not_built("game::playscript::run");
}

}  // namespace game::playscript
