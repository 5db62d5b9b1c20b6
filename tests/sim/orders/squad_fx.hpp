#pragma once
// A gang of one squad for the order tests, with its goal starts read back
// (start_fx); a saved city and squad leaders standing by to hear the alarms.
#include <vector>

#include "sim/support/city_fx.hpp"
#include "../world/world_fx.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/orders/squad/squad_enter.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/goal_steps.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "../support/start_fx.hpp"

namespace squad_fx {

using sim::people::PeopleRun;
using sim::world::Person;
using sim::world::World;
using namespace sim::world::object;
namespace goals = sim::world::goals;
namespace fl = sim::world::order_flags;
namespace person = formats::save::objects::person;
using start_fx::Starts;

// A gang of one squad on a 2 x 2-block map: leader 0 (T1C) with members
// 1, 2 and 3, lieutenant 4 (T1F), gang 5.
constexpr ObjId LEADER = 0, LT = 4, GANG = 5;

inline Object leader_obj() {
  Object o = world_fx::person(Class::Gangster, 2, 2);
  o.data.entity()->kind = 0x1C;
  o.children.push_back({"hoods", {1, 2, 3}});
  o.links.push_back(world_fx::link("+0xC0", To{LT}));
  o.links.push_back(world_fx::link("+0x74", To{GANG}));
  return o;
}
inline Object member_obj(std::int16_t x) {
  Object o = world_fx::person(Class::Hood, x, 3);
  o.data.entity()->kind = 0x1D;
  return o;
}

struct Fx {
  World w;
  sim::people::TickState t;
  PeopleRun run;

  Fx()
      : w(world_fx::world_of({leader_obj(), member_obj(1), member_obj(2), member_obj(3),
                               world_fx::person(Class::Lieutenant, 4, 4), world_fx::obj(Class::Gang)})),
        t(sim::people::TickState::make(w)) {
    w.gang_slots.resize(4);
    w.gang_slots[1].gang = GANG;
    run = sim::people::people_run(t);
  }
  Person load(ObjId id) { return *Person::load(w, id); }
  void store(Person& p) { Person::store(p, w); }
  // Gives the person an order of the type with the flags (program order).
  Person with_order(ObjId id, std::uint8_t type, std::uint16_t flags = 0, std::uint8_t slot = 1) {
    Person p = load(id);
    p.head.emplace();
    p.head->order_type = type;
    p.head->pos_14 = {9, 9, 48, 48};
    fl::set(*p.head, flags);
    p.hood_flags = (p.hood_flags & ~0x1Fu) | slot;
    return p;
  }
};

inline goals::Goal goal(std::uint8_t kind) { return goals::Goal::make(kind); }
inline goals::Goal marked_stand() {
  auto g = goal(goals::kind::STAND);
  g.set_u8(10, 1);
  return g;
}

inline person::Route queued(std::uint8_t type, std::int16_t serial, std::vector<std::uint8_t> step_kinds) {
  person::Route r;
  r.head.order_type = type;
  r.head.order_id = r.head.serial = serial;
  for (std::uint8_t k : step_kinds) r.steps.push_back(sim::world::step_from_goal(goals::Goal::make(k)));
  return r;
}

// Every live member of the leader's squad carries the leader's order (its
// id and type; the leader's phase may have moved on since).
inline bool squad_follows(const World& w, const Person& leader) {
  if (!leader.head) return false;
  for (const ObjId id : w.obj(leader.id).child_list("hoods")) {
    const auto m = Person::load(w, id);
    if (m && m->bits_24b == 0 &&
        (!m->head || m->head->order_id != leader.head->order_id || m->head->order_type != leader.head->order_type))
      return false;
  }
  return true;
}
// The lieutenant was asked to reschedule: an order under him ended.
inline bool reschedule_asked(const World& w, ObjId lt) {
  return w.obj(lt).data.get<Class::Lieutenant>()->reschedule_asked != 0;
}

// A saved city of 3 x 3 blocks under the world, where the alarms look:
// houses (kind byte 5) inside the blocks, street (kind byte 0) on their
// rings.
inline void ring_city(World& w) {
  w.game.city = city_fx::city_of(3, 3).game.city;
  for (std::uint32_t y = 0; y < 15; ++y)
    for (std::uint32_t x = 0; x < 15; ++x) {
      const bool ring = x % 5 == 0 || x % 5 == 4 || y % 5 == 0 || y % 5 == 4;
      city_fx::tile(w, x, y).base.own_kind = ring ? 0 : 5;
    }
}

// A squad leader of gang slot 2 standing at (x, y); the alarms queued for
// him wait in the tick's gangster messages.
inline ObjId witness(World& w, std::int16_t x, std::int16_t y) {
  Object o = world_fx::person(Class::Gangster, x, y);
  o.data.entity()->kind = 0x1C;
  o.data.entity()->action = 2;  // standing
  o.data.part<person::HoodBase>()->flags = 2;
  o.data.civilian()->base.route.reset();
  const ObjId id = w.add_object(Class::Gangster, o.data);
  w.tile_people.join(id, x, y);
  return id;
}
using Heard = std::vector<std::pair<ObjId, std::uint8_t>>;
// The alarms queued for the person: (source, kind), oldest first.
inline Heard heard(const PeopleRun& run, ObjId id) {
  const auto it = run.markers->gangster_msgs.find(id);
  return it == run.markers->gangster_msgs.end() ? Heard{} : it->second;
}

inline std::vector<Link> links_of(const World& w, ObjId id) {
  std::vector<Link> out;
  for (const auto& l : w.obj(id).links)
    if (l.field.starts_with("route")) out.push_back(l);
  return out;
}

}  // namespace squad_fx
