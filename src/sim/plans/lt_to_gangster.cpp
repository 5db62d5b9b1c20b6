/*
 * Builds a gangster's record from a lieutenant's by copying the shared person part and the squad
 * fields named below; the rest of the new record keeps its defaults.
 */
#include "sim/plans/lt_to_gangster.hpp"

namespace sim::plans::lt_to_gangster {

namespace p = formats::save::objects::person;

p::Type1C gangster_from_lieutenant(const p::Type1F& lt, bool mid_step, std::uint8_t step_kind, std::uint8_t anim) {
  const p::Type1C& squad = lt.base;
  p::Type1C out;
  out.base = squad.base;
  p::Person& person = out.base.base.base.base;
  auto& entity = person.base.base;
  entity.kind = 28;
  if (mid_step && step_kind == 2 && person.route && (entity.action == 1 || entity.action == 2)) {
    entity.action = 0;
    person.anim = anim;
  }
  out.takings = squad.takings;
  out.takings_total = squad.takings_total;
  out.skimmed = squad.skimmed;
  out.routes = squad.routes;
  // Keeps bits 0, 2 and 3: 0x0F becomes 0x0D.
  out.squad_flags = static_cast<std::uint8_t>(squad.squad_flags & 0x0D);
  return out;
}

}  // namespace sim::plans::lt_to_gangster
