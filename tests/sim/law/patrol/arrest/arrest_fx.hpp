#pragma once
// The officers' street with a gang squad to arrest and the squad markers;
// the gangs' messages go to their logs.
#include <string>
#include <vector>

#include "sim/combat/arrest_marker.hpp"
#include "sim/law/patrol/officer/officer_fx.hpp"
#include "sim/law/police_week/custody.hpp"
#include "sim/news/message_log.hpp"

namespace arrest_fx {

using namespace officer_fx;
using sim::world::Person;
using sim::people::PeopleRun;

struct Street : officer_fx::Fx {
  sim::combat::arrest_marker::Markers markers;
  std::uint8_t scratch = 0;

  Street() { run.markers = &markers; }

  // The people in the keeper's custody: the police's list, or the FBI's.
  std::vector<ObjId> held(ObjId keeper, bool fbi = false) const {
    return sim::law::police_week::custody_list(w, keeper, fbi);
  }

  // A squad leader of gang slot 1 with `hoods` hoods next to him; his
  // weapon and theirs is `weapon`.
  ObjId leader(std::int16_t x, std::int16_t y, std::uint8_t weapon, std::size_t hoods) {
    auto o = world_fx::person(Class::Gangster, x, y);
    o.data.entity()->kind = 0x1C;
    o.data.part<rec::HoodBase>()->flags = 1 | 0x20;
    o.data.part<rec::Hood>()->weapon = weapon;
    const ObjId id = w.add_object(Class::Gangster, o.data);
    w.tile_people.join(id, x, y);
    std::vector<ObjId> ids;
    for (std::size_t i = 0; i < hoods; ++i) {
      const ObjId h = hood(x, y);
      w.obj_mut(h).data.part<rec::Hood>()->weapon = weapon;
      w.obj_mut(h).links.push_back(world_fx::link("+0xBC", world_fx::To{id}));
      ids.push_back(h);
    }
    w.obj_mut(id).children.push_back({"hoods", ids});
    ids.push_back(id);
    for (const ObjId p : ids) {
      w.obj_mut(p).data.actor()->game_id = 5000 + p;
      w.sync_game_id(p);
    }
    w.reindex();
    return id;
  }

  // The detective's squad grows to n members.
  void squad_of(std::size_t n) {
    auto& list = w.obj_mut(detective).children.front().ids;
    while (list.size() < n) list.push_back(officer(Class::Policeman, 0x11, 5, 6));
  }

  bool arrested(ObjId id) { return (w.obj(id).data.part<rec::HoodBase>()->flags & 0x80) != 0; }
  std::optional<ObjId> link(ObjId id, std::string_view name) {
    const auto l = w.obj(id).link(name);
    return l ? l->to() : std::nullopt;
  }
};

}  // namespace arrest_fx
