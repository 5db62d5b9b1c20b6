#pragma once
// The game side of the mod layer (see game/shell/mods_glue/), with its
// request dispatch and key feeding as the loop and the command line call them.
#include "game/shell/mods_glue/glue.hpp"
#include "game/shell/mods_glue/keys.hpp"
#include "game/shell/mods_glue/requests.hpp"
#include "game/shell/mods_glue/snapshot.hpp"

namespace game::shell {

using mods_glue::dispatch_mod_requests;
using mods_glue::mod_keys;

}  // namespace game::shell
