/*
 * Takes the requests the mods have queued and refuses each one, which by the Layer contract
 * switches the asking mod off.
 */
#include "game/shell/mods_glue/requests.hpp"

#include "game/shell/mods_glue/glue.hpp"

namespace game::shell::mods_glue {

void dispatch_mod_requests(session::Session&, loop::Ui&, const gfx::Art&, std::int32_t, std::int32_t, std::int32_t,
                           std::int32_t) {
  Layer* l = layer();
  if (!l) return;
  for (const Asked& a : l->take_requests()) l->refused(a, "not carried out yet");
}

}  // namespace game::shell::mods_glue
