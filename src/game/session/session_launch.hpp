#pragma once
// What a restart of the same game needs, and pieces of launching a game.
#include <cstdint>
#include <optional>
#include <string>

#include "formats/save/header.hpp"
#include "game/shell/setup.hpp"

namespace game::session {
struct Session;
}
namespace sim::world {
struct World;
}

namespace game::session::session_launch {

struct LaunchBlock {
  shell::setup::Leader leader;
  std::optional<std::string> scenario_path;  // "Scenarios\\" and the file name
  std::optional<std::string> scenario_name;  // the scenario list's text
  shell::setup::Setup setup;
  std::uint32_t setup_extra = 0;  // kept with the setup values
  // The executable's default leader and the default setup.
  static LaunchBlock defaults();
  // The leader given with the world's scenario texts and setup copy.
  static LaunchBlock after_saved_load_keep(const session::Session& s, const shell::setup::Leader& leader);
  // The same, the leader first rebuilt from gang slot 0 in a tutorial.
  static LaunchBlock after_saved_load(const session::Session& s, const shell::setup::Leader& leader);
  bool operator==(const LaunchBlock&) const = default;
};

// The setup kept in a saved game's settings record, word by word: the
// objective, the territory, wealth and power goals, the screen width, the
// economy and opponents choices (the low two bytes of one word), the cash,
// hoods and businesses; the tenth word is the launch block's `setup_extra`.
shell::setup::Setup setup_of(const formats::save::header::Settings& v);

// `from` with the names, colour, sex, name group and face of the gang in
// `slot`; unchanged when the slot holds no gang.
shell::setup::Leader leader_from_gang(const sim::world::World& w, std::uint32_t slot, const shell::setup::Leader& from);

}  // namespace game::session::session_launch
