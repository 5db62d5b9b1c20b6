#pragma once
// Reading goal starts back from the world. Starting a gang person's head
// goal sets his action from the goal (a stand or a walk: 2 or the walk's
// action) and, with an order, draws once; so a test marks every action
// first and reads which ones changed.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "sim/world/person.hpp"
#include "sim/world/world.hpp"

namespace start_fx {

// An action no start sets.
inline constexpr std::uint8_t UNSTARTED = 0xEE;

// Marks every person of the world and the held copies as not started and
// keeps the draw count. Persons added later (squad leaders standing by to
// hear an alarm keep their own action) are not looked at.
struct Starts {
  const sim::world::World* w;
  std::uint64_t drawn;
  sim::world::object::ObjId marked;

  explicit Starts(sim::world::World& world, std::initializer_list<sim::world::Person*> held = {})
      : w(&world), drawn(world.rng.drawn), marked(sim::world::object::ObjId(world.objects.size())) {
    for (sim::world::object::ObjId id = 0; id < marked; ++id)
      if (is_person(world, id)) world.obj_mut(id).data.entity()->action = UNSTARTED;
    for (auto* p : held) p->action = UNSTARTED;
  }
  // The started persons among those marked, in id order; a held copy
  // stands for its stored person.
  std::vector<sim::world::object::ObjId> ids(std::initializer_list<const sim::world::Person*> held = {}) const {
    std::vector<sim::world::object::ObjId> out;
    for (sim::world::object::ObjId id = 0; id < marked; ++id) {
      if (!is_person(*w, id)) continue;
      std::uint8_t action = w->obj(id).data.entity()->action;
      for (const auto* p : held)
        if (p->id == id) action = p->action;
      if (action != UNSTARTED) out.push_back(id);
    }
    return out;
  }
  // The draws made since.
  std::uint64_t draws() const { return w->rng.drawn - drawn; }

 private:
  static bool is_person(const sim::world::World& world, sim::world::object::ObjId id) {
    return world.obj(id).data.entity() != nullptr && sim::world::Person::load(world, id).has_value();
  }
};

}  // namespace start_fx
