#pragma once
// The main menu's launch of a game: what the player chose, and the session
// made from it. Built with the main menu.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <variant>

#include "formats/game_dir.hpp"
#include "game/options.hpp"
#include "game/session.hpp"
#include "game/setup.hpp"

namespace game::gfx {
struct Art;
}
namespace platform::win32 {
struct Window;
}

namespace game::mainmenu {

struct Quit {
  bool operator==(const Quit&) const = default;
};
struct Save {
  std::string path;
  bool operator==(const Save&) const = default;
};
struct Scenario {
  std::string title;
  setup::Leader leader;
  bool operator==(const Scenario&) const = default;
};
struct Tutorial {
  std::string file;
  setup::Leader leader;
  bool operator==(const Tutorial&) const = default;
};
struct NewCity {
  setup::Setup setup;
  setup::Leader leader;
  bool operator==(const NewCity&) const = default;
};
using Launch = std::variant<Quit, Save, Scenario, Tutorial, NewCity>;

// What the menu hands back: the launch, the screen choice and the
// interface-scale choice (tag 0 automatic, 1 a factor, 2 leave unchanged).
struct MenuResult {
  Launch launch;
  std::string screen;
  std::uint8_t ui_scale_tag = 2;
  std::uint8_t ui_scale = 0;
};

// The player's choice, or nothing when the player quit the menu.
std::optional<MenuResult> launch(const formats::GameDir& dir, const gfx::Art& art, Args args,
                                 platform::win32::Window* window);
// A running session, nothing for a quit, or the failure text.
std::expected<std::optional<session::Session>, std::string> start(const formats::GameDir& dir,
                                                                    const Launch& launch, bool seed_given,
                                                                    std::uint32_t seed,
                                                                    std::optional<session::Clock> clock);

}  // namespace game::mainmenu
