#pragma once
// A bomb in a crowd: a squad of 20 hoods of one gang standing on the 5 x 4
// tiles of a street city, killed at once, each falling until he lies and
// is reported.
#include <cstdint>
#include <vector>

#include "sim/people/hood_goals/member_steps.hpp"
#include "sim/people/people_run.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world_fx.hpp"

namespace bomb_fx {

using sim::world::object::Class;
using sim::world::object::ObjId;
using sim::world::object::To;

inline constexpr std::uint32_t VICTIMS = 20;
// Enough slides for any fall to end.
inline constexpr int MAX_SLIDES = 200;

struct Fx {
  sim::world::World w = city_fx::city_of(8, 8);
  sim::world::map::Map map = sim::world::map::Map::from_world(w);
  std::vector<ObjId> victims;
  sim::people::TickState t;
  sim::people::PeopleRun run;

  Fx() {
    const ObjId gang = w.add_object(Class::Gang, world_fx::blank(Class::Gang));
    w.gang_slots.resize(4);
    w.gang_slots[1].gang = gang;
    auto leader = world_fx::person(Class::Gangster, 10, 10);
    leader.data.entity()->kind = 0x1C;
    leader.data.part<formats::save::objects::person::HoodBase>()->flags = 1;
    const ObjId squad = w.add_object(Class::Gangster, leader.data);
    w.obj_mut(squad).links.push_back(world_fx::link("+0x74", To{gang}));
    w.tile_people.join(squad, 10, 10);
    for (std::uint32_t k = 0; k < VICTIMS; ++k) {
      const auto x = static_cast<std::int16_t>(20 + k % 5), y = static_cast<std::int16_t>(20 + k / 5);
      auto o = world_fx::person(Class::Hood, x, y);
      o.data.entity()->kind = 0x1D;
      o.data.actor()->game_id = 1000 + k;
      o.data.part<formats::save::objects::person::HoodBase>()->flags = 1;
      const ObjId id = w.add_object(Class::Hood, o.data);
      w.obj_mut(id).links.push_back(world_fx::link("+0xBC", To{squad}));
      w.obj_mut(id).links.push_back(world_fx::link("+0x74", To{gang}));
      w.tile_people.join(id, x, y);
      victims.push_back(id);
    }
    w.obj_mut(squad).children.push_back({"hoods", victims});
    t = sim::people::TickState::make(w);
    run = sim::people::people_run(t);
    run.tables.map = &map;
  }

  // Kills every victim, then slides each one until his fall ends; the
  // number of slides taken.
  int bomb() {
    for (const ObjId id : victims) sim::people::hood_goals::die(w, run, id);
    int slides = 0;
    for (const ObjId id : victims) {
      auto p = *sim::world::Person::load(w, id);
      for (int k = 0; k < MAX_SLIDES && !p.goals.empty(); ++k, ++slides)
        sim::people::hood_goals::hood_die_tick(p, w, run);
      sim::world::Person::store(p, w);
    }
    return slides;
  }
};

}  // namespace bomb_fx
