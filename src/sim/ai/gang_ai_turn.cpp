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

void drop_candidate(world::World& w, world::object::ObjId p) {
  gangs::actions::detach(w, p);
  if (const auto link = w.obj(p).link("+0x74"); link && link->to()) return;
  if (auto* hb = w.obj_mut(p).data.part<formats::save::objects::person::HoodBase>())
    hb->flags = (hb->flags & ~31u) | 15u;
  w.index.dirty = true;
  w.list_add_unique(5, p);
}

std::uint32_t release_candidates(world::World& w, world::object::ObjId gang) {
  const auto list = w.obj(gang).child_list("any");
  const std::vector<world::object::ObjId> any(list.begin(), list.end());
  for (world::object::ObjId p : any) drop_candidate(w, p);
  return static_cast<std::uint32_t>(any.size());
}

}  // namespace sim::ai::gang_ai_turn
