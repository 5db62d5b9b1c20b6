#include "sim/people/order_chain.hpp"

#include "sim/people/person.hpp"

namespace sim::people::order_chain {

std::uint32_t flags64(const world::World& w, world::ObjId id) {
  const auto* c = people::person_part(w.obj(id).data);
  return c ? people::flags64_from_saved(c->bits_64) : 0;
}

void set_flags64(world::World& w, world::ObjId id, std::uint32_t value) {
  if (!people::person_part(w.obj(id).data)) return;
  people::person_part(w.obj_mut(id).data)->bits_64 = people::flags64_to_saved(value);
}

}  // namespace sim::people::order_chain
