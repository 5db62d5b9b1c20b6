// The city plan's, the rooftop view's and the overlays' part of the host.
#include "game/loop/host/host.hpp"

#include "base/fatal.hpp"
#include "game/session/session.hpp"
#include "sim/gangs/player_pointer.hpp"
#include "sim/world/world.hpp"

namespace game::loop::host {

const RoofState* Host::roof() const { return nullptr; }

RoofState* Host::roof_mut() { return nullptr; }

void Host::open_roof(session::Session&, const RoofState&) { base::not_built("game::rooftop::Roof"); }

std::optional<RoofState> Host::take_roof() { return std::nullopt; }

RoofClick Host::roof_click(session::Session&, const gfx::Art&, std::int32_t, std::int32_t, bool, std::uint64_t) {
  base::not_built("game::rooftop::Roof::click");
}

void Host::roof_area_drag(std::int32_t, std::int32_t) { base::not_built("game::rooftop::Roof::area_drag"); }

std::optional<RoofArea> Host::roof_area_tiles() const { base::not_built("game::rooftop::Roof::area_tiles"); }

void Host::roof_centre_on(std::int32_t, std::int32_t, bool, std::uint64_t) {
  base::not_built("game::rooftop::Roof::centre_on");
}

std::optional<std::string> Host::roof_label() const { base::not_built("game::rooftop::Roof::label"); }

void Host::roof_lt_key(session::Session&, std::int32_t, std::uint64_t) {
  base::not_built("game::rooftop::Roof::lt_key");
}

void Host::roof_draw(gfx::Frame&, const gfx::Art&, session::Session&, std::uint32_t, std::uint64_t) {
  base::not_built("game::rooftop::Roof::draw_layers");
}

std::vector<plan::Marker> Host::markers(session::Session&) { base::not_built("game::loop::plan::markers"); }

void Host::plan_draw(gfx::Frame&, const gfx::Art&, session::Session&, const PlanView&, std::uint32_t,
                     std::span<const plan::Marker>, const PlanPress&) {
  base::not_built("game::loop::plan::draw_all");
}

void Host::plan_pick_draw(gfx::Frame&, const PlanView&, const popups::Place&) {
  base::not_built("game::loop::plan::Pick::draw");
}

std::optional<std::string> Host::block_label(session::Session&, std::int32_t, std::int32_t) const {
  base::not_built("game::loop::plan::block_label");
}

void Host::store_log_switch(session::Session&, std::uint32_t, bool) {
  base::not_built("game::session::Session::gang_settings");
}

std::optional<std::uint32_t> Host::selected_lieutenant(session::Session&) const { return std::nullopt; }

bool Host::legend_sync(session::Session&, const gfx::Art&, std::uint32_t, bool, std::int32_t, std::int32_t) {
  base::not_built("game::legend::sync");
}

std::int32_t Host::legend_press(session::Session&, const gfx::Art&, std::int32_t, std::int32_t, std::uint64_t, bool&) {
  base::not_built("game::legend::Legend::press");
}

bool Host::legend_focused() const { return false; }

void Host::legend_key(session::Session&, std::uint32_t, std::uint64_t) { base::not_built("game::legend::Legend::key"); }

void Host::lists_release(std::int32_t, std::int32_t) {}

std::string Host::legend_summary(session::Session&) const { base::not_built("game::legend::Legend::summary"); }

std::int32_t Host::legend_selected_type() const { return -1; }

std::int32_t Host::legend_mode() const { return 0; }

bool Host::roof_in_area(std::int32_t, std::int32_t) const { base::not_built("game::rooftop::Roof::area_tiles"); }

std::int32_t Host::view_help(bool rooftop, std::int32_t) const {
  base::not_built(rooftop ? "game::rooftop::help" : "game::help_win::street_help");
}

std::uint32_t Host::paint_area(session::Session&, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  base::not_built("game::overlays::paint_area");
}

std::int32_t Host::living_lieutenants(session::Session& s) const {
  const auto gang = sim::gangs::player_pointer::local_gang(s.world);
  if (!gang || *gang >= s.world.objects.size()) return 0;
  std::int32_t n = 0;
  for (const auto id : s.world.obj(*gang).child_list("t1f_a"))
    if (id < s.world.objects.size() && s.world.obj(id).cls == sim::world::object::Class::T1F && !s.world.is_dead(id)) ++n;
  return n;
}

void Host::overlays_step(bool mode) {
  base::not_built(mode ? "game::overlays::set_mode" : "game::overlays::step_lieutenant");
}

void Host::overlays_reset_lieutenant() { base::not_built("game::overlays::set_lieutenant"); }

void Host::overlays_set_lieutenant(std::uint32_t) { base::not_built("game::overlays::set_lieutenant"); }

void Host::overlay_zero(std::uint32_t&) { base::not_built("game::loop::plan::Overlays::toggle"); }

std::vector<std::string> Host::info_lines(session::Session&, const PlanPress&, std::span<const plan::Marker>) {
  base::not_built("game::info::lines");
}

void Host::lists_held(std::int32_t, std::int32_t) {}

}  // namespace game::loop::host
