#pragma once
// A hand-made gang on the resources page: weapon counts, cars and money.
#include <cstdint>

#include "formats/save/objects/vehicle.hpp"
#include "game/organiser/base/buttons.hpp"
#include "people_fx.hpp"
#include "sim/gangs/resources.hpp"
#include "sim/plans/store.hpp"
#include "sim/week/access.hpp"

namespace res_fx {

using people_fx::Class;
using people_fx::ObjId;
namespace rs = sim::gangs::resources;

// The resources page's button `k` with value `v`.
inline game::organiser::Btn res(game::organiser::ResKind k, std::int64_t v = 0) {
  return game::organiser::Btn::sub(game::organiser::Btn::Kind::Res, k, v);
}

struct Res : people_fx::Gang {
  ObjId acc = 0, law = 0;

  explicit Res(std::size_t lts = 2, bool staff = true) : Gang(lts) {
    if (staff) {
      acc = add(Class::Accountant, gang, "t1a");
      law = add(Class::Lawyer, gang, "t1b");
    }
    o.page = game::organiser::Page::Resources;
    if (!this->lts.empty()) o.people.holder = this->lts[0];
  }
  // A plan of `lt` that wants nine men: a recheck of his plans drops it.
  void nine_men_plan(ObjId lt) {
    sim::plans::store::OrderCard card;
    card.men = 9;
    card.target_pos = sim::world::Pos::at(6, 6, 48, 48);
    std::uint16_t serial = 0;
    (void)sim::plans::store::add_plan(s.world, lt, card, serial);
  }
  std::size_t plans(ObjId lt) const { return sim::plans::store::t1f(s.world, lt).plans_a.size(); }
  std::uint32_t& cash() { return sim::week::gang_data_mut(s.world, 0).cash; }
  // The holder holds `held` of a weapon kind, the stock `stock`.
  void weapons(ObjId lt, std::uint32_t kind, std::uint32_t held, std::uint32_t stock) {
    sim::world::World& w = s.world;
    const std::uint32_t before = cash();
    cash() = 100'000'000;
    while (rs::held(w, lt, kind) > 0) rs::sell_weapon(w, gang, lt, kind);
    while (rs::stock(w, gang, kind) > 0) {
      rs::give_weapon(w, gang, lt, kind);
      rs::sell_weapon(w, gang, lt, kind);
    }
    for (std::uint32_t i = 0; i < stock; ++i) rs::buy_weapon(w, gang, lt, kind);
    for (std::uint32_t i = 0; i < stock; ++i) rs::take_weapon(w, gang, lt, kind);
    for (std::uint32_t i = 0; i < held; ++i) rs::buy_weapon(w, gang, lt, kind);
    cash() = before;
  }
  ObjId car(ObjId holder, std::uint8_t kind) {
    formats::save::objects::vehicle::Car c;
    c.kind = kind;
    const std::string_view list =
        s.world.obj(holder).cls == Class::Accountant || s.world.obj(holder).cls == Class::Lawyer ? "vehicle" : "vehicles";
    return s.world.add_object(Class::Car, sim::world::object::ObjData(c), sim::world::object::Owner{holder, list});
  }
};

}  // namespace res_fx
