#include "sim/law/patrol/officer/officer.hpp"

#include "sim/law/patrol/officer/engine.hpp"
#include "sim/lifecycle/calls.hpp"
#include "sim/world/world.hpp"

namespace sim::law::patrol::officer {

void tick(world::World& w, people::PeopleRun& run, std::uint8_t& scratch, world::object::ObjId id,
          std::uint32_t options) {
  if (w.is_dead(id)) return;
  auto p = w.person_pool.load(w, id);
  if (!p) return;
  if (run.flags) p->flags64 |= run.flags->bits(id);
  lifecycle::calls().officer_engine(*p, w, run, scratch, options);
  run.store(w, *p);
  w.person_pool.put(std::move(*p));
}

}  // namespace sim::law::patrol::officer
