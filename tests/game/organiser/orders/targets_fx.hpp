#pragma once
// A small hand-made city for the gang knowledge and the target lists: six
// blocks with buildings of each kind, the player's gang in slot 0 and a
// rival in slot 1, people with their marks.
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/save/city.hpp"
#include "game/organiser/base/orders/knowledge.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "sim/people/order_chain.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"
#include "support/street_world.hpp"
#include "game/views/plan/plan_fx.hpp"

namespace targets_fx {

namespace city = formats::save::city;
using game::organiser::orders::Id;
using game::organiser::orders::Xy;
using sim::world::object::Class;
using sim::world::object::To;

struct City {
  sim::world::World w = test_support::tile_world(3, 2);
  Id gang = 0, rival = 0;

  City() {
    gang = plan_fx::add_gang(w, 0);
    rival = plan_fx::add_gang(w, 1);
    w.player_gang = 0;
  }

  city::Tile& tile(std::int32_t x, std::int32_t y) { return test_support::tile_at(w, x, y); }
  // A building of `kind` at (x, y) with its body and known bits.
  template <class Body>
  Body& build(std::int32_t x, std::int32_t y, std::uint8_t kind, std::uint8_t bits_28 = 0) {
    auto& t = tile(x, y);
    t.kind = kind;
    t.a = t.b = -1;
    Body body;
    body.building.bits_28 = bits_28;
    t.body = body;
    return std::get<Body>(t.body);
  }
  // A part tile of a kind-3 or kind-9 building whose main tile is (mx, my).
  void part(std::int32_t x, std::int32_t y, std::uint8_t kind, std::int32_t mx, std::int32_t my) {
    auto& t = tile(x, y);
    t.kind = kind;
    t.a = mx % 5;
    t.b = my % 5;
    t.body = city::body::Kind0{};
  }
  void link(std::int32_t x, std::int32_t y, std::optional<Id> controller, std::optional<Id> owner) {
    sim::world::TileLink l;
    l.block = static_cast<std::uint32_t>((y / 5) * w.city_width() + x / 5);
    l.tile = static_cast<std::uint8_t>(x % 5 + 5 * (y % 5));
    if (controller) l.controller = To{*controller};
    if (owner) l.owner = To{*owner};
    w.tile_links.push_link(l);
  }
  // A person of class c on tile (x, y).
  Id person(Class c, std::int16_t x, std::int16_t y) { return test_support::put(w, c, 0, x, y); }
  // A gang member of gang number `number` whose link names `gang_obj`.
  Id member(Class c, std::int16_t x, std::int16_t y, std::uint32_t number, std::optional<Id> gang_obj,
            std::uint32_t known_bits = 0) {
    const Id p = person(c, x, y);
    auto& o = w.obj_mut(p);
    if (auto* h = o.data.part<formats::save::objects::person::HoodBase>())
      h->flags = number | known_bits << 8;
    if (gang_obj) o.links.push_back({"+0x74", {}, To{*gang_obj}});
    return p;
  }
  void status(Id p, std::size_t byte, std::uint8_t value) {
    auto& v = w.obj_mut(p).data.actor()->bits_24.v;
    if (v.size() <= byte) v.resize(byte + 1);
    v[byte] = value;
  }
  void witness(Id p, std::uint32_t mark) { sim::people::order_chain::set_flags64(w, p, mark << 13); }
};

}  // namespace targets_fx
