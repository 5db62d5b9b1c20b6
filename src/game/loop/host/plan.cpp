// The city plan's part of the host, and the settings and held buttons it
// keeps for the windows.
#include "game/loop/host/host.hpp"

#include "game/session/session.hpp"
#include "game/views/plan/plan.hpp"
#include "game/views/street/balloons.hpp"
#include "sim/world/world.hpp"

namespace game::loop::host {

void Host::plan_draw(gfx::Frame& f, const gfx::Art& art, session::Session& s, const PlanView& view,
                     std::uint32_t flags, std::span<const plan::Marker> markers, const PlanPress& press) {
  bind(s);
  views::plan::draw(f, art, s.world, view, flags, s.plan_switches, markers, press);
}

void Host::store_log_switch(session::Session& s, std::uint32_t player, bool on) {
  s.set_gang_settings(player, on ? 1 : 0);
}

void Host::lists_held(std::int32_t u, std::int32_t v) {
  // A press taken by the front building window steps its wage buttons.
  if (building_held_ && !buildings_.empty()) buildings_.back().held(u, v, views::street::now_ms());
}

}  // namespace game::loop::host
