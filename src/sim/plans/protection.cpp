/*
 * Sets a gang's protection rate on city blocks and recalculates what the businesses there pay.
 * Both entry points first resolve the holder to its gang with setter_of, then pass one block after
 * another to set_block, which stores the rate and walks the block's tiles. An area is first turned
 * into a sorted list of block coordinates inside the city. If no gang is found above the holder,
 * nothing is written.
 */
#include "sim/plans/protection.hpp"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/fatal.hpp"
#include "sim/map/territory.hpp"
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
  // A chain without repeats has at most as many links as there are objects, so running out of
  // steps means the owners form a loop.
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
  // Which body types have a k3 part is settled at compile time; the others give null, which the
  // caller has to test for.
  return std::visit([](auto& b) -> city::Kind3* {
    if constexpr (requires { b.k3; }) return &b.k3;
    else return nullptr;
  }, body);
}

}  // namespace

namespace {

// What a rate change needs of the gang above the holder.
struct Setter {
  ObjId gang;
  std::uint8_t index;
  std::size_t cap;
};

std::optional<Setter> setter_of(const world::World& w, ObjId holder) {
  const auto gang = gang_above(w, holder);
  if (!gang) return std::nullopt;
  const auto* g = w.obj(*gang).data.get<Class::Gang>();
  if (!g) base::fatal("not a gang object");
  std::size_t cap = std::min<std::size_t>(w.gang_slots.size(), 8);
  // Counts of 0 and 1 are raised to 4, so with a single gang slot the indexes 0 to 3 still pass
  // the test in set_block.
  if (cap == 0 || cap == 1 || cap == 4) cap = 4;
  return Setter{*gang, g->gang_index, cap};
}

void set_block(world::World& w, const Setter& s, std::size_t b, std::int16_t rate) {
  if (!w.game.city.blocks.get(b)) return;
  const auto& types = w.tables.economics.businesses;
  // An index at or past the cap skips only this write; the payments below are still set.
  if (s.index < s.cap) w.game.city.blocks.get_mut(b)->protection[s.index] = static_cast<std::uint8_t>(rate);
  for (std::uint32_t tx = 1; tx <= 3; ++tx)
    for (std::uint32_t ty = 0; ty <= 3; ++ty) {
      const city::Block& block = w.game.city.blocks[b];
      std::size_t t = ty * 5 + tx;
      const city::Tile& here = block.tiles[t];
      // A tile of kind 3 or 9 can name another tile of the same block, which is then used in its
      // place: a = 2 and b = 1 lead to tile 7.
      if ((here.kind == 3 || here.kind == 9) && here.a >= 0 && here.a < 5 && here.b >= 0 && here.b < 5)
        t = static_cast<std::size_t>(here.b * 5 + here.a);
      const city::Tile& tile = block.tiles[t];
      if (tile.base.own_kind != 3 && tile.base.own_kind != 9) continue;
      const world::TileLink* link = w.tile_links.find(b, t);
      if (!link) continue;
      const auto owner = link->controller.to();
      if (!owner || *owner >= w.objects.size()) continue;
      const auto* e = w.obj(*owner).data.entity();
      if (!e || e->kind != 15 || link->owner.to() != s.gang) continue;
      auto* k3 = business_of(w.game.city.blocks.get_mut(b)->tiles[t].body);
      if (!k3) continue;
      const std::uint8_t k = gf::tile_business(*k3);
      const std::int64_t base = k < types.size() ? gf::base_protection(types[k]) : 0;
      // Worked out from the base and not from the old payment, so reaching a tile twice gives the
      // same value. A base of 40 at rate 3 gives 60; a business type past the table has base 0 and
      // pays nothing.
      gf::tile_protection(*k3) = static_cast<std::uint16_t>(static_cast<std::int16_t>(base * rate * 50 / 100));
    }
}

}  // namespace

// The area's set cells on the city, x outer and y inner.
void adjust_protection(world::World& w, ObjId holder, const formats::save::objects::BitGrid& area, std::int16_t rate) {
  const auto s = setter_of(w, holder);
  if (!s) return;
  const std::uint64_t width = w.game.city.width, height = w.game.city.height;
  const std::int64_t aw = world::width_of(area), ah = world::height_of(area);
  if (aw <= 0 || ah <= 0) return;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> cells;
  for (const std::size_t i : map::territory::set_bits(area)) {
    const std::uint64_t x = i % static_cast<std::uint64_t>(aw), y = i / static_cast<std::uint64_t>(aw);
    // Stopping here relies on the set bits coming in rising order.
    if (y >= static_cast<std::uint64_t>(ah)) break;
    if (x < width && y < height) cells.emplace_back(x, y);
  }
  // Pairs compare by x first, which gives the order with x outer and y inner.
  std::sort(cells.begin(), cells.end());
  for (const auto& [x, y] : cells) set_block(w, *s, static_cast<std::size_t>(y * width + x), rate);
}

void adjust_protection_block(world::World& w, ObjId holder, std::uint32_t bx, std::uint32_t by, std::int16_t rate) {
  const auto s = setter_of(w, holder);
  // Both coordinates are tested before they are combined, since a bx past the width would
  // otherwise land in a later row.
  if (!s || bx >= w.game.city.width || by >= w.game.city.height) return;
  set_block(w, *s, std::size_t{by} * w.game.city.width + bx, rate);
}

}  // namespace sim::plans::protection
