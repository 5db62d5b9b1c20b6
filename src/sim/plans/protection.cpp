#include "sim/plans/protection.hpp"

#include "base/fatal.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::plans::protection {

using world::object::Class;
using world::object::ObjId;
namespace city = formats::save::city;
namespace gf = world::game_fields;

namespace {

// The gang above the object, none when the owner chain ends first.
std::optional<ObjId> gang_above(const world::World& w, ObjId id) {
  for (std::size_t steps = 0; steps <= w.objects.size(); ++steps) {
    const auto& o = w.obj(id);
    if (o.cls == Class::Gang) return id;
    if (!o.owner || o.owner->id >= w.objects.size()) return std::nullopt;
    id = o.owner->id;
  }
  return std::nullopt;  // an owner loop
}

// The business part of a building body.
city::Kind3* business_of(city::TileBody& body) {
  return std::visit([](auto& b) -> city::Kind3* {
    if constexpr (requires { b.k3; }) return &b.k3;
    else return nullptr;
  }, body);
}

}  // namespace

void adjust_protection(world::World& w, ObjId holder, const formats::save::objects::BitGrid& area, std::int16_t rate) {
  const auto gang = gang_above(w, holder);
  if (!gang) return;
  const auto* g = w.obj(*gang).data.get<Class::Gang>();
  if (!g) base::fatal("not a gang object");
  const std::uint8_t gi = g->gang_index;
  std::size_t cap = std::min<std::size_t>(w.gang_slots.size(), 8);
  if (cap == 0 || cap == 1 || cap == 4) cap = 4;
  const std::uint32_t width = w.game.city.width, height = w.game.city.height;
  const auto& types = w.tables.economics.businesses;
  for (std::uint32_t x = 0; x < width; ++x)
    for (std::uint32_t y = 0; y < height; ++y) {
      if (!world::gbit(area, x, y)) continue;
      const std::size_t b = std::size_t{y} * width + x;
      if (!w.game.city.blocks.get(b)) continue;
      if (gi < cap) w.game.city.blocks.get_mut(b)->protection[gi] = static_cast<std::uint8_t>(rate);
      for (std::uint32_t tx = 1; tx <= 3; ++tx)
        for (std::uint32_t ty = 0; ty <= 3; ++ty) {
          const city::Block& block = w.game.city.blocks[b];
          std::size_t t = ty * 5 + tx;
          const city::Tile& here = block.tiles[t];
          if ((here.kind == 3 || here.kind == 9) && here.a >= 0 && here.a < 5 && here.b >= 0 && here.b < 5)
            t = static_cast<std::size_t>(here.b * 5 + here.a);
          const city::Tile& tile = block.tiles[t];
          if (tile.base.b_7 != 3 && tile.base.b_7 != 9) continue;
          const world::TileLink* link = w.tile_links.find(b, t);
          if (!link) continue;
          const auto owner = link->controller.to();
          if (!owner || *owner >= w.objects.size()) continue;
          const auto* e = w.obj(*owner).data.entity();
          if (!e || e->kind != 15 || link->owner.to() != gang) continue;
          auto* k3 = business_of(w.game.city.blocks.get_mut(b)->tiles[t].body);
          if (!k3) continue;
          const std::uint8_t k = gf::tile_business(*k3);
          const std::int64_t base = k < types.size() ? gf::base_protection(types[k]) : 0;
          gf::tile_protection(*k3) = static_cast<std::uint16_t>(static_cast<std::int16_t>(base * rate * 50 / 100));
        }
    }
}

}  // namespace sim::plans::protection
