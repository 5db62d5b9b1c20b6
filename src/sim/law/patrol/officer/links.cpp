/*
 * Reads and replaces named links. Lookups hide targets that are dead or out of range.
 */
#include "sim/law/patrol/officer/links.hpp"

#include <algorithm>

namespace sim::law::patrol::officer {

std::optional<world::ObjId> link_obj(const world::World& w, world::ObjId id, std::string_view field) {
  auto target = w.obj(id).link(field);
  if (!target) return std::nullopt;
  auto to = target->to();
  // The range is tested first, so is_dead is asked only about existing slots.
  if (!to || *to >= w.objects.size() || w.is_dead(*to)) return std::nullopt;
  return to;
}

void set_link(world::World& w, world::ObjId id, std::string_view field, std::optional<world::ObjId> target) {
  auto& links = w.obj_mut(id).links;
  // Erasing first keeps repeated calls from piling up links; those at other indices stay.
  std::erase_if(links, [&](const world::object::Link& l) {
    return l.field == field && l.at == std::array<std::uint32_t, 3>{0, 0, 0};
  });
  if (target) links.push_back(world::object::Link{field, {0, 0, 0}, world::object::To{*target}});
}

}  // namespace sim::law::patrol::officer
