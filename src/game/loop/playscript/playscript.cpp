#include "game/loop/playscript/playscript.hpp"

#include "base/fatal.hpp"

namespace game::loop::playscript {

std::expected<void, std::string> run(const formats::GameDir&, const gfx::Art&, session::Session&, Ui&, gfx::Frame&,
                                     std::vector<plan::Marker>, const std::filesystem::path&) {
  base::not_built("game::loop::playscript::run");
}

}  // namespace game::loop::playscript
