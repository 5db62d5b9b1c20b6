#pragma once
// A small hand-made city for the gang knowledge and the target lists: six
// blocks with buildings of each kind, the player's gang in slot 0 and a
// rival in slot 1, people with their marks, and footprints that list a
// building's tiles of its block.
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/save/city.hpp"
#include "game/organiser/orders/knowledge.hpp"
#include "game/organiser/orders/targets.hpp"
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

// The building's tiles in its block: those whose main tile is its own.
inline const game::organiser::orders::Footprints& feet() {
  static const game::organiser::orders::Footprints f{[](const sim::world::World& w, std::int32_t x, std::int32_t y) {
    std::vector<Xy> out;
    const auto ctx = [&](std::int32_t px, std::int32_t py) -> Xy {
      const auto at = game::organiser::orders::tile_at(w, px, py);
      if (at && (at->t->kind == 3 || at->t->kind == 9) && at->t->a >= 0 && at->t->a <= 4 && at->t->b >= 0 &&
          at->t->b <= 4)
        return {5 * (px / 5) + at->t->a, 5 * (py / 5) + at->t->b};
      return {px, py};
    };
    const auto at = game::organiser::orders::tile_at(w, x, y);
    if (!at || at->t->kind < 1 || at->t->kind > 10) return out;
    const Xy main = ctx(x, y);
    for (std::int32_t py = 5 * (y / 5); py < 5 * (y / 5) + 5; ++py)
      for (std::int32_t px = 5 * (x / 5); px < 5 * (x / 5) + 5; ++px)
        if (Xy{px, py} != main && ctx(px, py) == main) out.emplace_back(px, py);
    out.push_back(main);
    return out;
  }};
  return f;
}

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
