#pragma once
// Removing an object from the world with everything it owns.
#include <vector>

#include "sim/world/id_set.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}  // namespace sim::world

namespace sim::gangs {

// Removes the object and everything it owns (children last first); the
// vehicles its people own are retired.
void remove_object(world::World& w, world::object::ObjId id);

// Several removals whose erasures from the world lists (and from the index
// while it is dirty) wait for `finish`: one pass over the lists instead of
// one a removal, with the same end state. Until then the lists still hold
// the removed ids, which are dead; everything else is done at once. For a
// caller that, between two removals, reads the list rows only for ids not
// removed, looks nothing up in the index and adds no object or delivery.
class Removals {
 public:
  explicit Removals(world::World& w) : w_(w) {}
  Removals(const Removals&) = delete;
  Removals& operator=(const Removals&) = delete;
  ~Removals() { finish(); }

  void remove(world::object::ObjId id);
  // The waiting erasures; the batch can be used again afterwards.
  void finish();

 private:
  world::World& w_;
  world::id_set::IdSet gone_;        // removed, still in the lists
  world::id_set::IdSet index_gone_;  // removed while the index was dirty
  std::vector<world::object::ObjId> removed_;
  std::vector<world::object::ObjId> work_;
};

}  // namespace sim::gangs
