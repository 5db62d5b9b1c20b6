/*
 * Corrects the lane counters held in the saved city's street tiles against the trams, trucks and
 * cars in the object store. Both repairs first gather, by tile, what the vehicles' slots say, then
 * walk the city once and write back only tiles that differ. trim_lane_counts() recounts quadrant
 * by quadrant and lowers what is too high; clear_orphan_lanes() merely asks whether a slot names
 * the tile at all.
 */
#include "sim/vehicles/vehicle_leave/trims.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>

#include "formats/save/city.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"

namespace sim::vehicles::vehicle_leave {

namespace {

namespace city = formats::save::city;
using world::object::Class;
using TileKey = std::pair<std::int32_t, std::int32_t>;
// The saved counters' nibbles: byte 1 low, byte 1 high, byte 2 low, byte 2
// high hold the quadrants 4, 1, 2 and 8.
constexpr std::array<std::uint8_t, 4> NIBBLE_QUADRANT = {4, 1, 2, 8};

bool lane_class(Class c) { return c >= Class::Tram && c <= Class::Car; }

// The street bytes of a saved tile, none for other tiles.
const std::array<std::uint8_t, 3>* street_bytes(const city::Tile& t) {
  if (const auto* k = std::get_if<city::body::Kind0>(&t.body)) return &k->bits_2c;
  if (const auto* k = std::get_if<city::body::Kind0B>(&t.body)) return &k->bits_2c;
  return nullptr;
}
std::array<std::uint8_t, 3>* street_bytes(city::Tile& t) {
  return const_cast<std::array<std::uint8_t, 3>*>(street_bytes(std::as_const(t)));
}

// Null for a position off the map, an absent block or a tile beyond the block's list, so callers
// can pass raw slot coordinates.
const city::Tile* saved_tile(const formats::save::game::GameState& g, std::int32_t x, std::int32_t y) {
  const std::int64_t w = g.city.width, h = g.city.height;
  if (x < 0 || y < 0 || x >= world::tiles_across(w) || y >= world::tiles_across(h)) return nullptr;
  const auto* b = g.city.blocks.get(static_cast<std::size_t>(world::block_index(x, y, w)));
  if (!b) return nullptr;
  const std::size_t t = static_cast<std::size_t>(world::tile_in_block(x, y));
  return t < b->tiles.size() ? &b->tiles[t] : nullptr;
}

std::int32_t coord(std::uint16_t v) { return v == 0xFFFF ? -1 : static_cast<std::int16_t>(v); }

// Calls f(x, y, tile) for every saved tile of the city, for change.
template <class F>
void each_tile_mut(formats::save::game::GameState& g, F&& f) {
  const std::size_t w = g.city.width;
  if (w == 0) return;
  std::size_t bi = 0;
  for (auto& b : g.city.blocks.iter_mut()) {
    // Block 7 of a city 3 blocks wide with tile 13 gives x = 1 * 5 + 3 = 8 and y = 2 * 5 + 2 = 12.
    for (std::size_t t = 0; t < b.tiles.size(); ++t)
      f(static_cast<std::int32_t>(bi % w * 5 + t % 5), static_cast<std::int32_t>(bi / w * 5 + t / 5), b.tiles[t]);
    ++bi;
  }
}

}  // namespace

std::size_t trim_lane_counts(world::World& w) {
  std::map<TileKey, std::array<std::uint32_t, 4>> counts;
  for (std::size_t i = 0; i < w.objects.size(); ++i) {
    const auto& o = w.objects[i];
    if (!lane_class(o.data.cls()) || !o.data.entity()) continue;
    const auto* v = o.data.vehicle();
    if (!v || v->tiles.size() == 0) continue;
    // A vehicle whose front waypoint has kind 2, on a street tile with bit 7 of byte 0 set, adds
    // nothing to the counts.
    if (!v->waypoints.empty() && v->waypoints.front().head.kind == 2) {
      const auto* under = saved_tile(w.game, v->base.pos.x, v->base.pos.y);
      const auto* bytes = under ? street_bytes(*under) : nullptr;
      if (bytes && ((*bytes)[0] & 0x80)) continue;
    }
    if (coord(v->tiles[0].x) == -1) continue;
    // Slot 0 counts even at depth 0; further slots count only up to depth, and an empty one ends
    // the walk early.
    const std::size_t end = std::min<std::size_t>(std::max<std::size_t>(v->depth, 1), v->tiles.size());
    for (std::size_t k = 0; k < end; ++k) {
      const auto& e = v->tiles[k];
      const std::int32_t x = coord(e.x), y = coord(e.y);
      if (x == -1) break;
      const auto* t = saved_tile(w.game, x, y);
      if (!t || !street_bytes(*t)) continue;
      auto& c = counts[{x, y}];
      for (std::size_t n = 0; n < 4; ++n)
        if (e.bits[0] & NIBBLE_QUADRANT[n]) ++c[n];
    }
  }
  std::size_t changed = 0;
  each_tile_mut(w.game, [&](std::int32_t x, std::int32_t y, city::Tile& t) {
    auto* bytes = street_bytes(t);
    if (!bytes) return;
    const auto it = counts.find({x, y});
    std::array<std::uint8_t, 3> now = *bytes;
    for (std::size_t n = 0; n < 4; ++n) {
      std::uint8_t& b = now[1 + n / 2];
      const unsigned shift = n % 2 ? 4 : 0;
      const std::uint32_t have = (b >> shift) & 15;
      // A nibble holds at most 15, and a tile without an entry wants 0. Counters are only lowered:
      // 3 held and 1 wanted gives 1, 3 held and 5 wanted stays 3.
      const std::uint32_t want = std::min<std::uint32_t>(it == counts.end() ? 0 : it->second[n], 15);
      if (want < have) b = static_cast<std::uint8_t>((b & ~(15u << shift)) | want << shift);
    }
    if (now != *bytes) {
      *bytes = now;
      ++changed;
    }
  });
  return changed;
}

std::size_t clear_orphan_lanes(world::World& w) {
  std::set<TileKey> named;
  for (std::size_t i = 0; i < w.objects.size(); ++i) {
    const auto& o = w.objects[i];
    if (!lane_class(o.data.cls())) continue;
    const auto* v = o.data.vehicle();
    if (!v) continue;
    // Slots past depth name their tile too, so this spares counters that the recount would lower.
    for (const auto& e : v->tiles)
      if (coord(e.x) != -1) named.insert({coord(e.x), coord(e.y)});
  }
  std::size_t changed = 0;
  each_tile_mut(w.game, [&](std::int32_t x, std::int32_t y, city::Tile& t) {
    auto* bytes = street_bytes(t);
    // Byte 0 holds no counters and is left alone.
    if (!bytes || ((*bytes)[1] == 0 && (*bytes)[2] == 0) || named.contains({x, y})) return;
    (*bytes)[1] = (*bytes)[2] = 0;
    ++changed;
  });
  return changed;
}

}  // namespace sim::vehicles::vehicle_leave
