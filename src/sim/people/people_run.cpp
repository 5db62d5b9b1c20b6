/*
 * Picks animations from the index table and moves people between the world and a step, adding the
 * flag table's bits on load and handing the flags back on store.
 */
#include "sim/people/people_run.hpp"

#include "sim/people/world_ctx.hpp"
#include "sim/world/world.hpp"

namespace sim::people {

std::uint16_t anim_index(std::span<const AnimRow> table, std::uint8_t look, std::uint8_t action) {
  if (action >= ACTIONS) return 0;
  if (look < table.size() && table[look][action] != 0xFFFF) return table[look][action];
  // The first row in table order with this action stands in for a look that is out of range or has
  // none.
  for (const AnimRow& row : table)
    if (row[action] != 0xFFFF) return row[action];
  return 0;
}

std::optional<world::Person> PeopleRun::load(const world::World& w, ObjId id) const {
  auto ps = world::Person::load(w, id);
  if (ps && flags) ps->flags64 |= flags->bits(id);
  return ps;
}

bool PeopleRun::load_into(const world::World& w, ObjId id, world::Person& into) const {
  if (!world::Person::load_into(w, id, into)) return false;
  if (flags) into.flags64 |= flags->bits(id);
  return true;
}

void PeopleRun::store(world::World& w, world::Person& ps) const {
  world::Person::store(ps, w);
  if (flags) flags->keep(ps.id, ps.flags64);
}

}  // namespace sim::people
