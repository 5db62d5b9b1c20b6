/*
 * Answers single_player by passing its qualified name to base::not_built, with both arguments
 * unread.
 */
#include "sim/new_city/build.hpp"

#include "base/fatal.hpp"

namespace sim::new_city::build {

NewGameSettings NewGameSettings::single_player(std::uint8_t, std::uint8_t) {
  base::not_built("sim::new_city::build::NewGameSettings::single_player");
}

}  // namespace sim::new_city::build
