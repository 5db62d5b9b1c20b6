// The settings and held buttons the host keeps for the windows.
#include "game/loop/host/host.hpp"

#include "game/session/session.hpp"
#include "game/views/street/balloons.hpp"
#include "sim/world/world.hpp"

namespace game::loop::host {

void Host::store_log_switch(session::Session& s, std::uint32_t player, bool on) {
  s.set_gang_settings(player, on ? 1 : 0);
}

void Host::lists_held(std::int32_t u, std::int32_t v) {
  // A press taken by the front building window steps its wage buttons.
  if (building_held_ && !buildings_.empty()) buildings_.back().held(u, v, views::street::now_ms());
}

}  // namespace game::loop::host
