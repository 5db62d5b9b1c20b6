#pragma once
// The officers' street with a gang squad to arrest: recording doubles for
// the calls into code that is not built yet and the squad markers.
#include <string>
#include <vector>

#include "sim/combat/arrest_marker.hpp"
#include "sim/law/patrol/officer/officer_fx.hpp"

namespace arrest_fx {

using namespace officer_fx;
using sim::world::Person;
using sim::people::PeopleRun;

struct Street : officer_fx::Fx {
  sim::combat::arrest_marker::Markers markers;
  std::uint8_t scratch = 0;
  CallSwap<decltype(Calls::gangster_report_orders)> reports{
      &Calls::gangster_report_orders, +[](World&, const Person& p) { calls.push_back(base::cat("report ", p.id)); }};
  CallSwap<decltype(Calls::custody_add)> custody{
      &Calls::custody_add, +[](World&, ObjId keeper, bool fbi, ObjId p) {
        calls.push_back(base::cat("custody ", keeper, " ", fbi ? 1 : 0, " ", p));
      }};
  CallSwap<decltype(Calls::log_simple)> messages{
      &Calls::log_simple, +[](World&, std::uint8_t kind, ObjId p, std::uint32_t, const sim::world::Pos&) {
        calls.push_back(base::cat("message ", kind, " ", p));
      }};
  CallSwap<decltype(Calls::alarm_area)> alarms{
      &Calls::alarm_area, +[](World&, PeopleRun&, ObjId p, const sim::world::Pos&, std::int16_t, std::uint8_t,
                              std::uint8_t kind) { calls.push_back(base::cat("alarm ", p, " ", kind)); }};

  Street() { run.markers = &markers; }

  // A squad leader of gang slot 1 with `hoods` hoods next to him; his
  // weapon and theirs is `weapon`.
  ObjId leader(std::int16_t x, std::int16_t y, std::uint8_t weapon, std::size_t hoods) {
    auto o = world_fx::person(Class::T1C, x, y);
    o.data.entity()->kind = 0x1C;
    o.data.part<rec::HoodBase>()->flags = 1 | 0x20;
    o.data.part<rec::Hood>()->weapon = weapon;
    const ObjId id = w.add_object(Class::T1C, o.data);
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
    while (list.size() < n) list.push_back(officer(Class::T11, 0x11, 5, 6));
  }

  bool arrested(ObjId id) { return (w.obj(id).data.part<rec::HoodBase>()->flags & 0x80) != 0; }
  std::optional<ObjId> link(ObjId id, std::string_view name) {
    const auto l = w.obj(id).link(name);
    return l ? l->to() : std::nullopt;
  }
};

}  // namespace arrest_fx
