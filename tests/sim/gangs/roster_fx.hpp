#pragma once
// A small gang for the roster's tests: one gang in slot 0 with an
// accountant, a lieutenant whose squad has two hoods and a gangster leading a
// third, two hoods in the pool and a free hood in global row 5.
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/save/objects/person.hpp"
#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/support/city_fx.hpp"

namespace roster_fx {

using namespace fix_fx;
namespace rec = formats::save::objects::person;

enum : ObjId { GANG = 1, LT, GANGSTER, SQUAD_A, SQUAD_B, LED, POOL_A, POOL_B, ACCOUNTANT, FREE };

// The hood part of a roster person.
inline rec::HoodBase& hood_part(ObjData& d) { return *d.part<rec::HoodBase>(); }
inline rec::HoodBase& hood_part(Object& o) { return hood_part(o.data); }
inline const rec::HoodBase& hood_part(const World& w, ObjId id) { return *w.obj(id).data.part<rec::HoodBase>(); }

inline Builder gang_builder() {
  Builder b;
  b.add(Class::Gang, 1000);
  b.add(Class::Lieutenant, 1001);
  b.add(Class::Gangster, 1002);
  for (std::uint32_t gid = 1003; gid <= 1007; ++gid) b.add(Class::Hood, gid);
  b.add(Class::Accountant, 1008);
  b.add(Class::Hood, 1009);
  b[GANG].data.get<Class::Gang>()->gang_index = 0;
  for (ObjId id = GANG; id <= ACCOUNTANT; ++id) hood_part(b[id]).flags = 0;
  hood_part(b[FREE]).flags = 15;
  b.own(GANG, "t1a", ACCOUNTANT);
  b.own(GANG, "t1f_a", LT);
  b.own(LT, "type1c", GANGSTER);
  b.own(LT, "hoods_a", SQUAD_A);
  b.own(LT, "hoods_a", SQUAD_B);
  b.own(GANGSTER, "hoods", LED);
  b.own(GANG, "hoods_a", POOL_A);
  b.own(GANG, "hoods_a", POOL_B);
  return b;
}

inline World gang_world() {
  World w = gang_builder().world();
  w.gang_slots.resize(1);
  w.gang_slots[0].gang = GANG;
  w.lists.rows[5] = {FREE};
  return w;
}

// The builder's objects in a city of 4 x 4 blocks, the gang in slot 0,
// not yet indexed.
inline World in_city(const Builder& b) {
  World w = city_fx::city_of(4, 4);
  World g = b.world();
  w.objects = std::move(g.objects);
  w.lists = g.lists;
  w.gang_slots.resize(1);
  w.gang_slots[0].gang = GANG;
  return w;
}

// The small gang in a city of 4 x 4 blocks, its headquarters on (3, 4);
// the tile (7, 2) holds a building. FREE and a second free hood are offered.
inline constexpr ObjId OFFERED = FREE + 1;

inline World city_gang() {
  Builder b = gang_builder();
  b.add(Class::Hood, 1010);
  hood_part(b[OFFERED]).flags = 15;
  World w = in_city(b);
  city_fx::tile(w, 7, 2).kind = 3;
  w.lists.rows[5] = {FREE, OFFERED};
  w.obj_mut(GANG).data.get<Class::Gang>()->pos_2d0 = {3, 4, 10, 20};
  w.obj_mut(GANG).children.push_back(ChildList{"any", {FREE, OFFERED}});
  w.reindex();
  return w;
}

}  // namespace roster_fx
