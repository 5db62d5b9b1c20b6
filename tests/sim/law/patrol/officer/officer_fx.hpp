#pragma once
// A hand-made street for the officers' tests: a 20 x 20 tile city, the
// police with one detective leading two policemen, and gang people added
// where a test puts them.
#include <cstdint>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/people/people_run.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace officer_fx {

using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjId;
namespace rec = formats::save::objects::person;

inline thread_local std::vector<std::string> calls;

struct Fx {
  World w = city_fx::city_of(4, 4);
  sim::world::map::Map map = sim::world::map::Map::from_world(w);
  std::uint16_t orders = 100;
  sim::people::Stubs notes;
  sim::people::PeopleRun run;
  ObjId police = 0, detective = 0, cop1 = 0, cop2 = 0;

  Fx() {
    run.tables.map = &map;
    run.route_counter = &orders;
    run.stubs = &notes;
    calls.clear();
    police = w.add_object(Class::PoliceHead, world_fx::blank(Class::PoliceHead));
    w.lists.police = police;
    detective = officer(Class::PoliceSquad, 0x12, 5, 5);
    cop1 = officer(Class::Policeman, 0x11, 6, 5);
    cop2 = officer(Class::Policeman, 0x11, 7, 5);
    w.obj_mut(police).children.push_back({"type12.0", {detective}});
    w.obj_mut(detective).children.push_back({"members", {cop1, cop2}});
    for (ObjId m : {cop1, cop2}) w.obj_mut(m).links.push_back(world_fx::link("+0x88", world_fx::To{detective}));
  }

  // Gang slot 0 as a gang object that counts five sightings: an officer
  // losing sight of a gang member counts him out of them.
  ObjId sighting_gang() {
    const ObjId g = w.add_object(Class::Gang, world_fx::blank(Class::Gang));
    if (w.gang_slots.empty()) w.gang_slots.resize(1);
    w.gang_slots[0].gang = g;
    w.obj_mut(g).data.get<Class::Gang>()->sightings = 5;
    return g;
  }
  std::uint32_t sightings(ObjId g) const { return w.obj(g).data.get<Class::Gang>()->sightings; }

  ObjId officer(Class c, std::uint8_t type, std::int16_t x, std::int16_t y, std::uint8_t weapon = 1) {
    auto o = world_fx::person(c, x, y);
    o.data.entity()->kind = type;
    if (auto* r = o.data.part<rec::Type11>()) r->weapon = weapon;
    if (auto* r = o.data.part<rec::Type13>()) r->weapon = weapon;
    const ObjId id = w.add_object(c, o.data);
    w.tile_people.join(id, x, y);
    return id;
  }

  // A gang member of record type `type` in gang slot `gang`; `flags` are
  // the other bits of his status word.
  ObjId hood(std::int16_t x, std::int16_t y, std::uint8_t gang = 1, std::uint32_t flags = 0x20,
             std::uint8_t type = 0x1D) {
    auto o = world_fx::person(Class::Hood, x, y);
    o.data.entity()->kind = type;
    o.data.get<Class::Hood>()->base.flags = gang | flags;
    const ObjId id = w.add_object(Class::Hood, o.data);
    w.tile_people.join(id, x, y);
    return id;
  }

  sim::world::Person person(ObjId id) { return *sim::world::Person::load(w, id); }
};

}  // namespace officer_fx
