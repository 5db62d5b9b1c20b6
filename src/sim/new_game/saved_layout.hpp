#pragma once
// Bringing a world loaded from a scenario into the saved-game layout.
namespace sim::world {
struct World;
}

namespace sim::new_game {

// Converts a world not yet in the saved layout, once; sets the layout flag in
// the world and its game state and writes the saved version tag.
void to_saved_layout(world::World& world);

}  // namespace sim::new_game
