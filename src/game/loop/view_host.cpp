/*
 * Makes the real host, owned by the caller.
 */
#include "game/loop/view_host.hpp"

#include "game/loop/host/host.hpp"

namespace game::loop {

std::unique_ptr<ViewHost> standard_views() { return std::make_unique<host::Host>(); }

}  // namespace game::loop
