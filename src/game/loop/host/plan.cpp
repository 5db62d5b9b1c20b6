// The city plan's, the rooftop view's and the overlays' part of the host.
#include "game/loop/host/host.hpp"

#include "game/session/session.hpp"
#include "game/views/plan/info.hpp"
#include "game/views/plan/markers.hpp"
#include "game/views/plan/overlays.hpp"
#include "game/views/plan/plan.hpp"
#include "game/views/rooftop/roof.hpp"
#include "game/views/street/balloons.hpp"
#include "game/windows/help.hpp"
#include "sim/world/player_pointer.hpp"
#include "sim/world/world.hpp"

namespace game::loop::host {

std::vector<plan::Marker> Host::markers(session::Session& s) {
  bind(s);
  return views::plan::markers(s.world);
}

void Host::plan_draw(gfx::Frame& f, const gfx::Art& art, session::Session& s, const PlanView& view,
                     std::uint32_t flags, std::span<const plan::Marker> markers, const PlanPress& press) {
  bind(s);
  views::plan::draw(f, art, s.world, view, flags, s.plan_switches, markers, press);
}

void Host::plan_pick_draw(gfx::Frame& f, const gfx::Art& art, const PlanView& view, const popups::Place& pick) {
  views::plan::Pick p;
  p.kind = 1, p.a = pick.x, p.b = pick.y, p.c = pick.w, p.d = pick.h;
  p.draw(f, art, view);
}

std::optional<std::string> Host::block_label(session::Session& s, std::int32_t bx, std::int32_t by) const {
  const sim::world::World& w = s.world;
  if (bx < 0 || by < 0 || bx >= w.city_width() || by >= w.city_height()) return std::nullopt;
  const auto* b = w.game.city.blocks.get(std::size_t(by) * std::size_t(w.city_width()) + std::size_t(bx));
  if (!b) return std::nullopt;
  return views::plan::block_label(b->block_type);
}

void Host::store_log_switch(session::Session& s, std::uint32_t player, bool on) {
  s.set_gang_settings(player, on ? 1 : 0);
}

std::optional<std::uint32_t> Host::selected_lieutenant(session::Session& s) const {
  return views::plan::selected_lieutenant(s.world, s.plan_switches);
}

std::int32_t Host::view_help(bool rooftop, std::int32_t id) const {
  if (!rooftop) return windows::help_win::street_help(id).value_or(0);
  return views::rooftop::help(id);
}

std::uint32_t Host::paint_area(session::Session& s, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                               std::int32_t y1) {
  const auto lt = views::plan::selected_lieutenant(s.world, s.plan_switches);
  if (!lt) return 0;
  return views::plan::paint_area(s.world, *lt, x0, y0, x1, y1);
}

std::int32_t Host::living_lieutenants(session::Session& s) const {
  const auto gang = sim::world::player_pointer::local_gang(s.world);
  if (!gang || *gang >= s.world.objects.size()) return 0;
  std::int32_t n = 0;
  for (const auto id : s.world.obj(*gang).child_list(sim::world::link_names::LIEUTENANTS_A))
    if (id < s.world.objects.size() && s.world.obj(id).cls == sim::world::object::Class::Lieutenant && !s.world.is_dead(id)) ++n;
  return n;
}

void Host::overlays_step(session::Session& s, bool mode) {
  auto& sw = s.plan_switches;
  if (mode) {
    views::plan::set_mode(sw, static_cast<std::uint8_t>(views::plan::mode(sw) + 1));
  } else if (world_) {
    views::plan::step_lieutenant(sw, *world_, 1);
  } else {
    views::plan::set_lieutenant(sw, 0);
  }
}

void Host::overlays_reset_lieutenant(session::Session& s) { views::plan::set_lieutenant(s.plan_switches, 0); }

void Host::overlays_set_lieutenant(session::Session& s, std::uint32_t i) {
  views::plan::set_lieutenant(s.plan_switches, i);
}

void Host::overlay_zero(std::uint32_t& flags) { flags = views::plan::toggle(flags, 0); }

std::vector<std::string> Host::info_lines(session::Session& s, const PlanPress& press,
                                         std::span<const plan::Marker> markers) {
  return views::plan::lines(s.world, press, markers);
}

void Host::lists_held(std::int32_t u, std::int32_t v) {
  // A press taken by the front building window steps its wage buttons.
  if (building_held_ && !buildings_.empty()) buildings_.back().held(u, v, views::street::now_ms());
}

}  // namespace game::loop::host
