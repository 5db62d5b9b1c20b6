#pragma once
// A street city with gang people: squad leaders with their hoods, loaded
// and stored through the run.
#include <cstdint>
#include <vector>

#include "sim/combat/support/street_run.hpp"
#include "sim/support/recording_ctx.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world_fx.hpp"

namespace gang_street {

using sim::world::Person;
using sim::world::object::Class;
using sim::world::object::ObjId;

inline constexpr std::uint8_t SQUAD = 0x1C, HOOD = 0x1D;

struct GangStreet : street_run::StreetRun {
  GangStreet() : StreetRun(4, 4) { run.tables.sin = tick_fx::trig().sine_256(); }

  // A gang person of record kind `kind`; `gang` is his gang word.
  ObjId person(Class c, std::uint8_t kind, std::int16_t x, std::int16_t y, std::uint32_t gang,
               std::uint8_t weapon = 1) {
    auto o = world_fx::person(c, x, y);
    o.data.entity()->kind = kind;
    if (auto* b = o.data.part<formats::save::objects::person::HoodBase>()) b->flags = gang;
    if (auto* h = o.data.part<formats::save::objects::person::Hood>()) h->weapon = weapon;
    const ObjId id = w.add_object(c, o.data);
    w.tile_people.join(id, x, y);
    return id;
  }
  // A squad leader at (x, y) with n hoods beside him: the leader first.
  std::vector<ObjId> squad(std::int16_t x, std::int16_t y, std::uint32_t gang, std::size_t n) {
    const ObjId lead = person(Class::Gangster, SQUAD, x, y, gang);
    std::vector<ObjId> hoods;
    for (std::size_t i = 0; i < n; ++i) {
      const ObjId h = person(Class::Hood, HOOD, x, y, gang);
      w.obj_mut(h).links.push_back(world_fx::link("+0xBC", world_fx::To{lead}));
      hoods.push_back(h);
    }
    w.obj_mut(lead).children.push_back({"hoods", hoods});
    hoods.insert(hoods.begin(), lead);
    return hoods;
  }
  void move(ObjId id, std::int16_t x, std::int16_t y) {
    w.obj_mut(id).data.entity()->pos = {x, y, 48, 48};
    w.tile_people.leave(id);
    w.tile_people.join(id, x, y);
  }
  Person load(ObjId id) { return *run.load(w, id); }
};

}  // namespace gang_street
