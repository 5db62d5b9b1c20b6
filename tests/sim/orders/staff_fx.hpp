#pragma once
// The squad fixture on the street city with an accountant or a lawyer.
#include <string_view>
#include <vector>

#include "sim/world/map.hpp"
#include "walk_fx.hpp"

namespace staff_fx {

using namespace walk_fx;

// The squad fixture with an accountant (or a lawyer) of gang slot 1 at tile (8, 7), home
// (7, 7); the gangster 0 lives at (6, 6), a house.
struct Acc : Walk {
  ObjId a = 0;
  explicit Acc(Class c = Class::Accountant) {
    Object o = world_fx::person(c, 8, 7);
    a = w.add_object(c, std::move(o.data));
    w.obj_mut(a).links.push_back(world_fx::link("+0x74", To{GANG}));
    home(a, 7, 7);
    home(LEADER, 6, 6);
    Person p = load(a);
    p.hood_flags = (p.hood_flags & ~0x1Fu) | 1;
    store(p);
  }
  void home(ObjId id, std::int16_t x, std::int16_t y) {
    auto* actor = w.obj_mut(id).data.actor();
    actor->spot_x.v = x;
    actor->spot_y.v = y;
  }
  Person order(std::uint8_t type, std::uint16_t flags = 0, Pos target = Pos::at(9, 9, 48, 48)) {
    Person p = load(a);
    p.head.emplace();
    p.head->order_type = type;
    p.head->order_id = 40;
    p.head->pos_14 = target.to_saved();
    fl::set(*p.head, flags);
    return p;
  }
  ObjId give_car() {
    const ObjId car = w.add_object(Class::Car, world_fx::blank(Class::Car));
    w.obj_mut(a).children.push_back({"vehicle", {car}});
    return car;
  }
  sim::world::map::Tile& tile(std::int32_t x, std::int32_t y) { return map.tiles[*map.index(x, y)]; }
  std::uint64_t note(std::string_view text) const {
    const auto it = run.stubs->counts.find(text);
    return it == run.stubs->counts.end() ? 0 : it->second;
  }
};

inline std::uint16_t flags_of(const Person& p) { return fl::get(*p.head); }

inline std::vector<sim::world::message_log::LogMessage> log_of(const World& w, std::uint8_t slot) {
  std::vector<sim::world::message_log::LogMessage> out;
  for (const auto& list : w.logs.logs[slot].lists) out.insert(out.end(), list.begin(), list.end());
  return out;
}

}  // namespace staff_fx
