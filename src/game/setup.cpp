/*
 * Defines Leader::standard, whose whole body is one call to base::not_built.
 */
#include "game/setup.hpp"

#include "base/fatal.hpp"

namespace game::setup {

Leader Leader::standard() { base::not_built("game::setup::Leader::default"); }

}  // namespace game::setup
