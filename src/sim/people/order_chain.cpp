/*
 * Reads and writes the packed flags of a stored person and handles his tie to a crime event as a
 * witness. That tie lives in two places, the event's links and the person's flag bits, and
 * remove_witness clears both.
 */
#include "sim/people/order_chain.hpp"

#include <algorithm>

#include "sim/law/court_week/linked.hpp"
#include "sim/world/person.hpp"

namespace sim::people::order_chain {

std::uint32_t flags64(const world::World& w, world::ObjId id) {
  const auto* c = world::person_part(w.obj(id).data);
  return c ? world::flags64_from_saved(c->bits_64) : 0;
}

void set_flags64(world::World& w, world::ObjId id, std::uint32_t value) {
  // Tested on the read-only object first, so obj_mut is called only for one that has the part.
  if (!world::person_part(w.obj(id).data)) return;
  world::person_part(w.obj_mut(id).data)->bits_64 = world::flags64_to_saved(value);
}

std::optional<world::ObjId> event_with_witness(const world::World& w, std::uint8_t selector, world::ObjId person) {
  // Any selector other than 1 means the FBI.
  const auto holder = selector == 1 ? w.lists.police : w.lists.fbi;
  if (!holder || *holder >= w.objects.size()) return std::nullopt;
  for (const world::ObjId e : w.obj(*holder).child_list(world::link_names::EVENTS)) {
    if (e >= w.objects.size() || w.is_dead(e)) continue;
    const auto ids = law::court_week::linked(w, e, world::link_names::WITNESSES);
    if (std::find(ids.begin(), ids.end(), person) != ids.end()) return e;
  }
  return std::nullopt;
}

std::optional<world::ObjId> witness_event(const world::World& w, world::ObjId person) {
  if (const auto e = event_with_witness(w, 1, person)) return e;
  return event_with_witness(w, 0, person);
}

void remove_witness(world::World& w, world::ObjId event, world::ObjId person) {
  using world::link_names::WITNESSES;
  constexpr std::uint32_t WITNESS_FIELDS = 0xFu << 13;
  if (event >= w.objects.size() || !w.obj(event).data.get<world::object::Class::CrimeEvent>()) return;
  auto rest = law::court_week::linked(w, event, WITNESSES);
  const auto it = std::find(rest.begin(), rest.end(), person);
  // Leaves before any change, so a repeated call cannot lower the evidence twice for the same
  // witness.
  if (it == rest.end()) return;
  rest.erase(it);
  auto& o = w.obj_mut(event);
  auto& e = *o.data.get<world::object::Class::CrimeEvent>();
  const auto ev = static_cast<std::int32_t>(e.evidence);
  // The fifth is rounded down: 104 loses 20 and becomes 84, and a value below 5 loses nothing.
  e.evidence = static_cast<std::uint32_t>(ev - ev / 5);
  // The links are rebuilt so that the places have no gap: taking B from A, B, C leaves A at 0 and
  // C at 1.
  std::erase_if(o.links, [&](const auto& l) { return l.field == WITNESSES; });
  for (std::uint32_t k = 0; k < rest.size(); ++k)
    o.links.push_back(world::object::Link{WITNESSES, {k, 0, 0}, world::object::To{rest[k]}});
  set_flags64(w, person, flags64(w, person) & ~WITNESS_FIELDS);
}

}  // namespace sim::people::order_chain
