#pragma once
// The reference repair a squad gangster's tick runs first.
#include <string_view>

#include "sim/lifecycle/fix_refs_people.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::people::hood_fix_refs {

// The person repairs the gangster's repair is made of.
struct Repairs {
  void (*hoodbase_fix)(world::World&, world::object::ObjId, lifecycle::fix_refs_people::PersonFixCounts&);
  void (*fix_follow_replaced)(world::World&, world::object::ObjId, std::string_view,
                              lifecycle::fix_refs_people::PersonFixCounts&);
  void (*slot54)(world::World&, world::object::ObjId, lifecycle::fix_refs_people::PersonFixCounts&);

  static Repairs standard() {
    return {&lifecycle::fix_refs_people::hoodbase_fix, &lifecycle::fix_refs_people::fix_follow_replaced, &lifecycle::fix_refs_people::slot54};
  }
};

// The gangster's own references, then those of each live member of his
// "hoods" list.
lifecycle::fix_refs_people::PersonFixCounts gangster_tick_fix(world::World& world, world::object::ObjId id);
lifecycle::fix_refs_people::PersonFixCounts gangster_tick_fix_with(world::World& world, world::object::ObjId id,
                                                        const Repairs& repairs);

}  // namespace sim::people::hood_fix_refs
