#pragma once
// Small template worlds and person records for the placers of a new city.
#include <cstdint>
#include <utility>
#include <vector>

#include "sim/city_gen/new_city/populate.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/world.hpp"

namespace populate_fx {

namespace o = formats::save::objects;
namespace rec = sim::world::object::rec;
using sim::world::object::Class;
using sim::world::object::ObjId;

// A prototype civilian whose fields the placers must overwrite or keep
// hold marks.
inline rec::Civilian civilian(std::uint8_t kind = 16, std::size_t bits = 13) {
  rec::Civilian c;
  auto& a = c.base.base;
  a.bits_24.v.assign(bits, 9);
  a.base.kind = kind;
  a.base.back_heading = 5;
  a.base.action = 6;
  a.message_kind = 3;
  a.bits_24b = 3;
  a.hostility[6] = 44;
  c.base.anim = 8;
  c.base.look = 9;
  c.base.route = formats::save::objects::person::Route{};
  c.base.route->head.hire_kind = 99;
  c.seen_by_gang[2] = 5;
  c.street_kind = 77;
  c.variant = 2;
  c.bits_64[0] = 12;
  return c;
}

// A w x h city of street tiles with the saved layout's 13-byte body bits.
inline sim::world::World city(std::uint32_t w = 4, std::uint32_t h = 4) {
  auto world = city_fx::city_of(w, h);
  world.record_shift = 1;
  world.saved_layout = true;
  return world;
}

// Makes the tile at (x, y) an unlinked business tile of kind 3.
inline void business(sim::world::World& w, std::uint32_t x, std::uint32_t y) {
  auto& t = city_fx::tile(w, x, y);
  t.kind = 3;
  t.a = -1;
  t.b = -1;
}

inline std::size_t block_of(const sim::world::World& w, std::int32_t x, std::int32_t y) {
  return static_cast<std::size_t>(y / 5) * w.game.city.width + static_cast<std::size_t>(x / 5);
}
inline std::size_t tile_of(std::int32_t x, std::int32_t y) { return static_cast<std::size_t>(x % 5 + 5 * (y % 5)); }

// Adds a tile link without controller for (x, y).
inline void tile_link(sim::world::World& w, std::int32_t x, std::int32_t y) {
  w.tile_links.push_link(sim::world::TileLink{static_cast<std::uint32_t>(block_of(w, x, y)),
                                              static_cast<std::uint8_t>(tile_of(x, y)), {}, {}});
}

inline std::optional<ObjId> controller(const sim::world::World& w, std::int32_t x, std::int32_t y) {
  const auto* l = w.tile_links.find(block_of(w, x, y), tile_of(x, y));
  return l ? l->controller.to() : std::nullopt;
}

}  // namespace populate_fx
