/*
 * Answers to_saved_layout by passing its qualified name to base::not_built.
 */
#include "sim/new_game/saved_layout.hpp"

#include "base/fatal.hpp"

namespace sim::new_game {

void to_saved_layout(world::World&) { base::not_built("sim::new_game::to_saved_layout"); }

}  // namespace sim::new_game
