/*
 * Hands a call for a snapshot to base::not_built and builds no Snapshot itself.
 */
#include "game/shell/mods_glue/snapshot.hpp"

#include "base/fatal.hpp"

namespace game::shell::mods_glue {

Snapshot snapshot(const session::Session&, const loop::Ui&, std::int32_t, std::int32_t) {
  base::not_built("game::shell::mods_glue::snapshot");
}

}  // namespace game::shell::mods_glue
