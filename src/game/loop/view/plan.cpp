/*
 * Answers the loop's questions about the city plan by handing the session's world and plan
 * switches to the views' functions. The overlay setters change those switches, and
 * selected_lieutenant and paint_area read them back, so a choice made through one call decides
 * whom the next one works for.
 */
#include "game/loop/view/plan.hpp"

#include "game/session/session.hpp"
#include "game/views/plan/overlays.hpp"
#include "game/views/plan/plan.hpp"
#include "game/views/rooftop/roof.hpp"
#include "game/windows/help.hpp"
#include "sim/world/player_pointer.hpp"
#include "sim/world/world.hpp"

namespace game::loop::view {

std::optional<std::string> block_label(const session::Session& s, std::int32_t bx, std::int32_t by) {
  const sim::world::World& w = s.world;
  // Must come before the index is formed: on a map 10 wide, (10, 0) would give 10, which is block
  // (0, 1).
  if (bx < 0 || by < 0 || bx >= w.city_width() || by >= w.city_height()) return std::nullopt;
  const auto* b = w.game.city.blocks.get(std::size_t(by) * std::size_t(w.city_width()) + std::size_t(bx));
  if (!b) return std::nullopt;
  return views::plan::block_label(b->block_type);
}

std::optional<std::uint32_t> selected_lieutenant(const session::Session& s) {
  return views::plan::selected_lieutenant(s.world, s.plan_switches);
}

std::uint32_t paint_area(session::Session& s, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  const auto lt = views::plan::selected_lieutenant(s.world, s.plan_switches);
  // With no lieutenant selected nothing is painted, and 0 blocks count as toggled.
  if (!lt) return 0;
  return views::plan::paint_area(s.world, *lt, x0, y0, x1, y1);
}

std::int32_t living_lieutenants(const session::Session& s) {
  const auto gang = sim::world::player_pointer::local_gang(s.world);
  if (!gang || *gang >= s.world.objects.size()) return 0;
  std::int32_t n = 0;
  // The range test comes first because the class and death tests look the object up by its id.
  for (const auto id : s.world.obj(*gang).child_list(sim::world::link_names::LIEUTENANTS_A))
    if (id < s.world.objects.size() && s.world.obj(id).cls == sim::world::object::Class::Lieutenant &&
        !s.world.is_dead(id))
      ++n;
  return n;
}

void overlays_step(session::Session& s, bool mode) {
  auto& sw = s.plan_switches;
  if (mode)
    views::plan::set_mode(sw, static_cast<std::uint8_t>(views::plan::mode(sw) + 1));
  else
    views::plan::step_lieutenant(sw, s.world, 1);
}

void overlays_set_lieutenant(session::Session& s, std::uint32_t n) { views::plan::set_lieutenant(s.plan_switches, n); }

std::int32_t view_help(bool rooftop, std::int32_t zone) {
  // A street zone without a help page gives 0.
  if (!rooftop) return windows::help_win::street_help(zone).value_or(0);
  return views::rooftop::help(zone);
}

}  // namespace game::loop::view
