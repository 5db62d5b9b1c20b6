#pragma once
// Squads for the street city's gangs: each gang gets `squads` squad
// gangsters ("t1c") that wait for their messages and lead their hoods
// ("hoods"), all
// without orders, standing where the city's first civilians stand, each
// linked to its gang ("+0x74") and each hood to its gangster ("+0xBC").
#include <cstddef>
#include <cstdint>

#include "sim/world/person.hpp"
#include "sim/world/world.hpp"

namespace test_support {

inline void street_squads(sim::world::World& w, std::size_t hoods_per_squad, std::size_t squads = 1) {
  using namespace sim::world::object;
  namespace rec = formats::save::objects::person;
  const std::vector<ObjId> civilians = w.lists.rows[0];
  std::size_t next = 0;
  std::uint32_t game_id = 200000;
  // A gang person of the record kind standing where the next civilian stands.
  auto person = [&](rec::Civilian& into, std::uint8_t kind) {
    into = *w.obj(civilians[next++ % civilians.size()]).data.civilian();
    into.base.base.base.kind = kind;
    into.base.base.game_id = game_id++;
    if (into.base.route) into.base.route->steps.clear();
  };
  for (std::size_t n = 0; n < w.gang_slots.size() * squads && !civilians.empty(); ++n) {
    const std::size_t g = n / squads;
    const ObjId gang = w.gang_slots[g].gang;
    rec::Type1C leader;
    person(leader.base.base.base, 0x1C);
    leader.base.base.flags = static_cast<std::uint32_t>(g);
    leader.base.base.turf_slot = 8;
    leader.base.base.base.bits_64 = sim::world::flags64_to_saved(1u << 19);  // leads the squad
    leader.squad_flags = 1;                                                               // waits for messages
    const ObjId squad = w.add_object(Class::Gangster, ObjData(std::move(leader)), Owner{gang, "t1c"});
    w.obj_mut(squad).links.push_back({"+0x74", {0, 0, 0}, To{gang}});
    for (std::size_t h = 0; h < hoods_per_squad; ++h) {
      rec::Hood hood;
      person(hood.base.base, 0x1D);
      hood.base.flags = static_cast<std::uint32_t>(g);
      hood.base.turf_slot = 8;
      const ObjId id = w.add_object(Class::Hood, ObjData(std::move(hood)), Owner{squad, "hoods"});
      w.obj_mut(id).links.push_back({"+0x74", {0, 0, 0}, To{gang}});
      w.obj_mut(id).links.push_back({"+0xBC", {0, 0, 0}, To{squad}});
    }
  }
  w.build_tile_people();
  w.sync_all_tiles();
}

}  // namespace test_support
