#include "sim/ai/gang_ai_turn.hpp"

#include <algorithm>
#include <vector>

#include "sim/economy/takings/lt_week.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::gang_ai_turn {

namespace {

using world::object::ObjId;

std::vector<ObjId> copy(const world::World& w, ObjId holder, std::string_view list) {
  const auto ids = w.obj(holder).child_list(list);
  return {ids.begin(), ids.end()};
}

bool in(const world::World& w, ObjId holder, std::string_view list, ObjId id) {
  const auto ids = w.obj(holder).child_list(list);
  return std::ranges::find(ids, id) != ids.end();
}

}  // namespace

std::uint32_t dissolve_lieutenants(world::World& w, ObjId g) {
  std::uint32_t n = 0;
  for (const char* list : {"t1f_a", "t1f_b"})
    for (const ObjId l : copy(w, g, list)) {
      if (!in(w, g, "t1f_a", l) && !in(w, g, "t1f_b", l)) continue;
      gangs::roster::release_squad(w, g, l);
      const auto h = gangs::roster::convert_to_hood(w, l);
      if (!h) continue;
      gangs::actions::clear_links(w, *h, {"+0xBC", "+0xC0"});
      gangs::actions::attach(w, *h, g, "hoods_a");
      ++n;
    }
  for (const ObjId h : copy(w, g, "hoods_a")) economy::takings::lt_week::free_current_order(w, h);
  return n;
}

}  // namespace sim::ai::gang_ai_turn
