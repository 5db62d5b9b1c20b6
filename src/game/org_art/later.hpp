#pragma once
// The organiser's art sets left to be read after start-up has shown its
// first frame.
#include "formats/game_dir.hpp"

namespace game::org_art {

// As init, but the two sets are left for load_sets: until then get and
// select find none.
void init_later(const formats::GameDir& game);
// Reads the sets that init_later left unread, each once; a caller that comes
// while another thread reads a set waits for it.
void load_sets();

}  // namespace game::org_art
