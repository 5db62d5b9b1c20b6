/*
 * Both functions of the menu launch pass their own qualified name to base::not_built and do
 * nothing else, so their parameters stay unnamed.
 */
#include "game/mainmenu/launch.hpp"

#include "base/fatal.hpp"

namespace game::mainmenu {

std::optional<MenuResult> launch(const formats::GameDir&, const gfx::Art&, Args, platform::win32::Window*) {
  base::not_built("game::mainmenu::launch");
}

std::expected<std::optional<session::Session>, std::string> start(const formats::GameDir&, const Launch&, bool,
                                                                    std::uint32_t, std::optional<session::Clock>) {
  base::not_built("game::mainmenu::start");
}

}  // namespace game::mainmenu
