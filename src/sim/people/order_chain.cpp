#include "sim/people/order_chain.hpp"

#include "base/fatal.hpp"
#include "sim/world/person.hpp"

namespace sim::people::order_chain {

std::uint32_t flags64(const world::World& w, world::ObjId id) {
  const auto* c = world::person_part(w.obj(id).data);
  return c ? world::flags64_from_saved(c->bits_64) : 0;
}

void set_flags64(world::World& w, world::ObjId id, std::uint32_t value) {
  if (!world::person_part(w.obj(id).data)) return;
  world::person_part(w.obj_mut(id).data)->bits_64 = world::flags64_to_saved(value);
}

std::optional<world::ObjId> witness_event(const world::World&, world::ObjId) {
  base::not_built("sim::people::order_chain::witness_event");
}

void remove_witness(world::World&, world::ObjId, world::ObjId) {
  base::not_built("sim::people::order_chain::remove_witness");
}

}  // namespace sim::people::order_chain
