/*
 * Gathers everyone tied to a gang's headquarters and moves the gang, then each of them, to one
 * packed position. Only x and y change; the sx and sy already stored for the headquarters are
 * reused for everyone.
 */
#include "sim/ai/move_hq.hpp"

#include "base/fatal.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/map/person_place.hpp"
#include "sim/world/world.hpp"

namespace sim::ai {

using world::object::Class;
using world::object::ObjId;

std::vector<ObjId> hq_move_people(const world::World& w, ObjId gang) {
  std::vector<ObjId> out;
  for (const char* l : {world::link_names::ACCOUNTANT, world::link_names::LAWYER, world::link_names::HOODS_A, world::link_names::HOODS_B})
    for (ObjId id : w.obj(gang).child_list(l)) out.push_back(id);
  gangs::roster::append_teams(w, gang, out);
  return out;
}

void move_hq(world::World& w, std::uint32_t slot, std::int16_t x, std::int16_t y) {
  const ObjId gang = w.gang_slots.at(slot).gang;
  auto* g = w.obj_mut(gang).data.get<Class::Gang>();
  if (!g) base::fatal("gang slot holds a gang");
  g->pos_2d0.x = x;
  g->pos_2d0.y = y;
  // x fills bits 0 to 15 and y bits 16 to 31. The 16-bit casts stop a negative x from spilling
  // ones over y; (3, 2) gives 3 + 2 * 65536 = 131075 in the low half.
  const std::uint64_t packed = std::uint64_t{static_cast<std::uint16_t>(x)} |
                               std::uint64_t{static_cast<std::uint16_t>(y)} << 16 |
                               std::uint64_t{g->pos_2d0.sx} << 32 | std::uint64_t{g->pos_2d0.sy} << 40;
  const auto map = w.place_map_shared();
  map::person_place::person_set_pos(w, *map, gang, packed);
  for (ObjId p : hq_move_people(w, gang)) {
    map::person_place::person_set_pos(w, *map, p, packed);
    const auto c = static_cast<std::uint8_t>(w.obj(p).cls);
    // Classes outside 20 to 25 are placed as well but keep their stored spot.
    if (c < 20 || c > 25) continue;
    if (auto* a = w.obj_mut(p).data.actor()) {
      a->spot_x = static_cast<std::uint16_t>(x);
      a->spot_y = static_cast<std::uint16_t>(y);
    }
  }
}

}  // namespace sim::ai
