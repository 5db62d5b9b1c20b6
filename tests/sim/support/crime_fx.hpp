#pragma once
// The police head that holds a world's crime events, and the events the
// street crimes made, as text.
#include <string>
#include <vector>

#include "../world/world_fx.hpp"
#include "base/text.hpp"
#include "sim/law/court_week/linked.hpp"
#include "sim/world/link_names.hpp"
#include "sim/world/world.hpp"

namespace crime_fx {

using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjId;

inline void police_head(World& w) { w.lists.police = w.add_object(Class::PoliceHead, world_fx::blank(Class::PoliceHead)); }

// "crime <first perpetrator> <has a victim> <victim> type <crime type>" of
// each crime event, oldest first.
inline std::vector<std::string> crimes(const World& w) {
  std::vector<std::string> out;
  for (ObjId id = 0; id < w.objects.size(); ++id) {
    if (w.obj(id).cls != Class::CrimeEvent) continue;
    const auto perps = sim::law::court_week::linked(w, id, sim::world::link_names::PERPETRATORS);
    const auto victim = w.obj(id).link(sim::world::link_names::VICTIM);
    const auto to = victim ? victim->to() : std::nullopt;
    out.push_back(base::cat("crime ", perps.empty() ? -1 : static_cast<int>(perps.front()), " ", to.has_value(), " ",
                            to.value_or(0), " type ", w.obj(id).data.get<Class::CrimeEvent>()->crime_type));
  }
  return out;
}

}  // namespace crime_fx
