/*
 * Copies a police prototype out of one world and builds a new city's police from it. proto
 * collects the record, its list names and one policeman; place_police then empties the copied
 * lists, fills in the chief, adds the object and hangs the policemen under it. The police object
 * has to exist first, because each policeman refers to its id. apply_civilian stands apart and
 * writes a civilian's fields into a record the caller owns.
 */
#include "sim/city_gen/new_city/police.hpp"

#include <algorithm>

#include "sim/city_gen/new_city/populate.hpp"
#include "sim/city_gen/new_city/steps.hpp"
#include "sim/law/police_week/force.hpp"
#include "sim/people/person/body_bits.hpp"
#include "sim/world/world.hpp"
#include "sim/world/life_state.hpp"

namespace sim::city_gen::new_city::police {

namespace o = formats::save::objects;
using world::object::Class;

// Any missing piece gives an empty result, so a returned prototype has both a police record and a
// policeman. The records are copied, but the list names are views whose text must outlive the
// result.
std::optional<PoliceProto> proto(const world::World& w) {
  if (!w.lists.police || *w.lists.police >= w.objects.size()) return std::nullopt;
  const auto& obj = w.objects[*w.lists.police];
  const auto* police = obj.cls == Class::PoliceHead ? obj.data.get_if<rec::Type21>() : nullptr;
  if (!police) return std::nullopt;
  const auto it = std::find_if(obj.children.begin(), obj.children.end(),
                               [](const world::object::ChildList& c) { return c.field == world::link_names::TYPE11; });
  if (it == obj.children.end()) return std::nullopt;
  for (const ObjId id : it->ids) {
    // Ids beyond the store and objects of other classes are passed over, not treated as errors.
    if (id >= w.objects.size() || w.objects[id].cls != Class::Policeman) continue;
    const auto* man = w.objects[id].data.get_if<rec::Type11>();
    if (!man) continue;
    PoliceProto p{*police, {}, *man};
    for (const auto& c : obj.children) p.lists.push_back(c.field);
    return p;
  }
  return std::nullopt;
}

namespace {

// Resets the row first, so whatever lies beyond the four given values does not keep the
// prototype's data.
void four(o::GangBytes& row, const std::array<std::uint8_t, 4>& v) {
  row = o::GangBytes{};
  std::copy(v.begin(), v.end(), row.v.begin());
}

}  // namespace

ObjId place_police(world::World& w, const PoliceProto& proto, std::span<const steps::PolicemanInit> policemen,
                   const steps::PoliceChiefInit& chief, std::int32_t x, std::int32_t y) {
  rec::Type21 r = proto.police;
  // These lists came along with the prototype's copy and must not carry its entries into the new
  // city.
  r.events.clear();
  for (auto& squad : r.type12.v) squad.clear();
  r.type11.clear();
  r.vehicles.clear();
  for (auto& list : r.items) list.clear();
  const auto station = populate::centre(x, y);
  auto& c = r.base;
  auto& a = c.base.base;
  auto& e = a.base;
  e.kind = 0x21;
  e.pos = station;
  e.heading = 0;
  e.frame = 0;
  e.sprite = chief.civilian.anim;
  a.game_id = chief.civilian.actor.game_id;
  a.tick_counter = chief.civilian.actor.tick_counter;
  a.face = chief.face[0];
  a.face_part = chief.face[1];
  c.variant = chief.civilian.variant;
  c.seen_by_gang = o::GangBytes{};
  world::set_life_state(a, 0);
  // The shift moves both arguments together: with a record_shift of 2 they are 12 and 13.
  const std::uint8_t t = w.record_shift;
  sim::people::person::body_bits::set_body_flags(a, static_cast<std::uint8_t>(10 + t),
                                                 static_cast<std::uint8_t>(11 + t), chief.civilian.body,
                                                 chief.civilian.actor.flags);
  a.spot_x = populate::coord(x);
  a.spot_y = populate::coord(y);
  four(a.hostility, chief.hostility);
  four(a.fear, chief.fear);
  a.attitude = o::GangBytes{};
  const std::int32_t k = w.tables.constants[73];
  // The sum is cut to a byte and so wraps: hostility 20, k = 100 and fear 30 give 90, while 0, 10
  // and 20 give 246.
  for (std::size_t i = 0; i < 4; ++i)
    a.attitude[i] = static_cast<std::uint8_t>(chief.hostility[i] + k - chief.fear[i]);
  c.base.route = populate::fresh_route(w.order_serial);
  r.garage.f_4 = chief.mark;
  r.pos = station;
  // The record is moved into the store here, so r and the references a, c and e into it are
  // finished with.
  const ObjId P = w.add_object(Class::PoliceHead, std::move(r));
  {
    auto& obj = w.obj_mut(P);
    obj.children.clear();
    // The lists start empty under the prototype's names and order. They must exist before the
    // policemen are added, who go into the "type11" list that proto made sure of.
    for (const auto name : proto.lists) obj.children.push_back(world::object::ChildList{name, {}});
  }
  // 54 stands when the station is off the map or has no tile; a tile with a nonzero kind gives 41,
  // otherwise its own street_kind is used.
  std::uint8_t street = 54;
  if (const auto* tile = w.on_map(x, y) ? w.place_map_shared()->tile(x, y) : nullptr)
    street = tile->kind != 0 ? 41 : tile->street_kind;
  const auto offset = static_cast<std::uint8_t>(w.tables.constants[71]);
  for (const auto& p : policemen) {
    auto man = law::police_week::build_policeman(proto.policeman, p, station, street, offset, w.order_serial, t);
    const ObjId id = w.add_object(Class::Policeman, std::move(man), world::object::Owner{P, world::link_names::TYPE11});
    // Ownership leads from the police to the policeman, and this link leads back from him to the
    // police.
    w.obj_mut(id).links.push_back(world::object::Link{world::link_names::CHIEF, {0, 0, 0}, world::object::To{P}});
  }
  w.lists.police = P;
  // Runs once, after all objects are added and the police id is set.
  w.reindex();
  return P;
}

// Route, body flags and street_kind are not touched, so the caller's record must already hold
// them.
void apply_civilian(rec::Civilian& person, const ::sim::people::person::CivilianInit& civ, std::uint8_t kind,
                    std::int32_t x, std::int32_t y) {
  person.seen_by_gang = o::GangBytes{};
  person.variant = civ.variant;
  auto& a = person.base.base;
  auto& e = a.base;
  e.kind = kind;
  e.sprite = civ.anim;
  e.heading = 0;
  e.frame = 0;
  e.pos = populate::centre(x, y);
  a.tick_counter = civ.actor.tick_counter;
  four(a.hostility, civ.hostility4);
  four(a.fear, civ.fear4);
  four(a.attitude, civ.attitude4);
  a.face = civ.actor.face;
  a.face_part = civ.actor.face_part;
  a.game_id = civ.actor.game_id;
  // Without a home both coordinates are 255, the value populate::coord gives for -1.
  a.spot_x = civ.home ? populate::coord(civ.home->first) : std::uint16_t{255};
  a.spot_y = civ.home ? populate::coord(civ.home->second) : std::uint16_t{255};
  world::set_life_state(a, 0);
}

}  // namespace sim::city_gen::new_city::police
