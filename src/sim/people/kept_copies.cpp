/*
 * Gives a nested step its own copy of a person whose kept copy is taken, and answers whether
 * copies are out.
 */
#include "sim/people/kept_copies.hpp"

namespace sim::people::kept {

namespace detail {

world::Person* take_nested(const world::World& w, world::object::ObjId id) {
  Kept& k = kept();
  auto& box = k.nested.emplace_back(std::make_unique<world::Person>());
  if (!world::Person::load_into(w, id, *box)) {
    k.nested.pop_back();
    return nullptr;
  }
  return box.get();
}

}  // namespace detail

bool in_use(world::object::ObjId id) {
  const detail::Kept& k = detail::kept();
  // One nested copy out answers true for every id.
  return (id < k.by_id.size() && k.by_id[id].busy) || !k.nested.empty();
}

}  // namespace sim::people::kept
