#pragma once
// The squad fixture on a street city.
#include <optional>

#include "sim/map/path/street_city.hpp"
#include "sim/support/city_fx.hpp"
#include "squad_fx.hpp"
#include "sim/support/path_fx.hpp"

namespace walk_fx {

using namespace squad_fx;
using sim::world::Pos;

// The squad fixture on a street city of 8 x 6 blocks whose saved city has
// houses everywhere; block 1's cell (1, 1) belongs to the squad's gang.
// Paths are planned for real; path_fx reads them back.
struct Walk : Fx {
  sim::world::map::Map map = street_fx::street_city({8, 6, -1, {}});
  Walk() {
    run.tables.map = &map;
    w.game.city = city_fx::city_of(8, 6, 10, formats::save::city::body::Kind10{}).game.city;
    w.obj_mut(GANG).data.get<Class::Gang>()->gang_index = 1;
    w.tile_links.push_link({1, 6, {}, To{GANG}});
    for (ObjId id : {1u, 2u, 3u}) {  // members without orders: the squad is together
      Person m = load(id);
      m.head.reset();
      store(m);
    }
  }
  Person leader(std::uint8_t type, std::uint16_t flags, Pos target) {
    Person p = with_order(LEADER, type, flags);
    p.head->pos_14 = target.to_saved();
    return p;
  }
  // The squad has caught up with its leader: its members hold no order.
  void squad_together() {
    for (ObjId id : {1u, 2u, 3u}) {
      Person m = load(id);
      m.head.reset();
      m.goals.clear();
      store(m);
    }
  }
  void give_member_order(ObjId id) {
    Person m = with_order(id, 0);
    store(m);
  }
};

}  // namespace walk_fx
