#include "sim/week/week.hpp"

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/world/world.hpp"

namespace sim::week {

namespace {

world::ObjId slot_gang(const world::World& w, std::uint32_t slot) {
  if (slot >= w.gang_slots.size())
    base::fatal(base::cat("gang slot ", slot, " out of range (", w.gang_slots.size(), ")"));
  return w.gang_slots[slot].gang;
}

[[noreturn]] void not_a_gang() { base::fatal("internal error: entered unreachable code: gang slot holds a gang"); }

}  // namespace

const formats::save::objects::person::Gang& gang_data(const world::World& w, std::uint32_t slot) {
  const auto& o = w.obj(slot_gang(w, slot));
  const auto* gang = o.data.get<world::object::Class::Gang>();
  if (o.cls != world::object::Class::Gang || !gang) not_a_gang();
  return *gang;
}

formats::save::objects::person::Gang& gang_data_mut(world::World& w, std::uint32_t slot) {
  auto& o = w.obj_mut(slot_gang(w, slot));
  auto* gang = o.data.get<world::object::Class::Gang>();
  if (o.cls != world::object::Class::Gang || !gang) not_a_gang();
  return *gang;
}

economy::net_worth::NetWorthParts net_worth(world::World&, std::uint32_t) { base::not_built("sim::week::net_worth"); }

}  // namespace sim::week
