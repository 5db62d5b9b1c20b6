/*
 * Translates map tiles into saved tile and block records, then gives the saved tiles their looks.
 * Block conversion goes through fill_block, which finds each tile's place on the map and calls
 * fill_saved to copy the common fields and pick a body by tile kind. fill_looks is a separate,
 * later pass: it reads the building type that fill_saved stored in path_c, so the blocks must be
 * in the city before it runs. Records are filled on top of default ones, and whatever is not
 * written keeps its default.
 */
#include "sim/city_gen/new_city/save_city.hpp"

#include <algorithm>
#include <string>

#include "base/fatal.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/assets.hpp"
#include "sim/world/block_grid.hpp"

namespace sim::city_gen::new_city::save_city {

namespace {

namespace city = formats::save::city;
namespace body = formats::save::city::body;

// Regroups the packed map words into the saved building's fields. The low 15 bits of bits38 split
// into 3, 11 and 1 bits: 0x400D gives a = 5, b = 1 and c = 1.
city::Building building(const world::map::Tile& t) {
  city::Building b;
  const std::uint32_t j = t.bits38, k = t.bits40, lo = k & 0xFF;
  b.bits_40_hi = static_cast<std::uint16_t>((k >> 8) & 0xFFFF);
  b.bits_38_b = static_cast<std::uint16_t>((j >> 3) & 0x7FF);
  b.bits_38_c = static_cast<std::uint16_t>((j >> 14) & 1);
  b.bits_28 = t.flags28;
  b.bits_38_a = static_cast<std::uint8_t>(j & 7);
  b.attack_marks = t.attack_marks;
  // Bits 2 to 5 stay put while the outer four move: 6 to 0, 7 to 1, 1 to 6 and 0 to 7, so 0x41
  // becomes 0x81. The mapping is not its own inverse; a reader has to move the bits back the other
  // way.
  b.bits_40_lo = static_cast<std::uint8_t>((lo & 0x3C) | (lo >> 6 & 1) | (lo >> 7 & 1) << 1 | (lo >> 1 & 1) << 6 |
                                           (lo & 1) << 7);
  return b;
}

// The map holds none of these values except what leads to the lot byte, so the rest are the same
// constants for each tile.
city::Kind3 k3(std::uint8_t lot) {
  city::Kind3 r;
  r.w_58[1] = 1;
  r.trend = 8;
  r.b_51 = 1;
  r.income_factor = 100;
  r.business = lot;
  return r;
}

city::Kind2 k2(const world::map::Tile& t) {
  city::Kind2 r;
  // The signed pair is stored as its 16-bit pattern, so -1 is saved as 65535.
  r.rec_56.a = static_cast<std::uint16_t>(t.main.first);
  r.rec_56.b = static_cast<std::uint16_t>(t.main.second);
  return r;
}

// Writes the saved form of the map tile into s, a default tile.
void fill_saved(city::Tile& s, const world::map::Tile& t, std::uint16_t x, std::uint16_t y,
                std::optional<std::uint8_t> lot_kind) {
  s.kind = t.kind;
  s.base.own_x = x;
  s.base.own_y = y;
  s.base.path_c = t.building_type;
  s.base.own_kind = t.kind;
  s.base.overlay = t.overlay;
  s.base.hot_spots = t.hot_spots;
  std::uint8_t lot = lot_kind.value_or(0);
  if (t.kind == 3 || t.kind == 9) {
    // The anchor is saved relative to the block corner of the stored coordinates, and it forces
    // the lot byte to 128 whatever the caller gave. Without an anchor both offsets are -1 and the
    // caller's byte counts, with 170 (kind 9) or 0 (kind 3) as fallback.
    if (t.anchor) {
      s.a = std::int32_t{t.anchor->first} - world::block_corner(x);
      s.b = std::int32_t{t.anchor->second} - world::block_corner(y);
      lot = 128;
    } else {
      s.a = s.b = -1;
      lot = lot_kind.value_or(t.kind == 9 ? 170 : 0);
    }
  }
  switch (t.kind) {
    case 0:
      // Bit 0x10 of flags2c selects the larger street body, which also keeps the low 19 bits of
      // bits30. Setting s.b to 1 goes with that body; the plain one leaves it at its default.
      if (t.flags2c & 0x10) {
        body::Kind0B b;
        b.bits_30.v = t.bits30 & 0x7FFFF;
        b.street_kind = t.street_kind;
        b.b_28 = t.flags28;
        b.bits_2c = {static_cast<std::uint8_t>(t.flags2c), static_cast<std::uint8_t>(t.flags2c >> 8), 0};
        s.body = b;
        s.b = 1;
      } else {
        body::Kind0 b;
        b.street_kind = t.street_kind;
        b.b_28 = t.flags28;
        b.bits_2c = {static_cast<std::uint8_t>(t.flags2c), static_cast<std::uint8_t>(t.flags2c >> 8), 0};
        s.body = b;
      }
      break;
    case 1: s.body = body::Kind1{building(t)}; break;
    case 2: s.body = body::Kind2{building(t), k2(t)}; break;
    case 3: s.body = body::Kind3{building(t), k3(lot)}; break;
    case 4: s.body = body::Kind4{building(t), k2(t), {}}; break;
    case 5: s.body = body::Kind5{building(t), k3(lot), {}}; break;
    case 6: s.body = body::Kind6{building(t), {}, 0, {}}; break;
    case 7: {
      body::Kind7 b{building(t), {}};
      b.v_44[0] = t.sub44;
      s.body = b;
      break;
    }
    case 8: s.body = body::Kind8{building(t), t.sub44}; break;
    case 9:
      // s.a is -1 for a tile without an anchor, which takes the Kind9 body. Otherwise the body is
      // Kind3, although s.kind still says 9.
      if (s.a != -1) s.body = body::Kind3{building(t), k3(lot)};
      else s.body = body::Kind9{building(t), k3(lot), 0};
      break;
    case 10: s.body = body::Kind10{building(t)}; break;
    default: s.body = body::Plain{}; break;
  }
}

// Writes block i of the map into `block`, a default block.
void fill_block(city::Block& block, const world::map::Map& map, std::size_t i, const LotKind& lot_kind,
                const Mark& mark) {
  const std::int64_t width = map.width;
  // A map of width 0 is read as block column and row 0, which avoids dividing by zero.
  const std::int64_t bx = width > 0 ? static_cast<std::int64_t>(i) % width : 0;
  const std::int64_t by = width > 0 ? static_cast<std::int64_t>(i) / width : 0;
  for (std::size_t t = 0; t < city::TILES_PER_BLOCK; ++t) {
    const auto x = static_cast<std::int32_t>(world::block_start(bx) + static_cast<std::int64_t>(t % 5));
    const auto y = static_cast<std::int32_t>(world::block_start(by) + static_cast<std::int64_t>(t / 5));
    const auto index = map.index(x, y);
    if (!index) base::fatal("saved city: tile " + std::to_string(x) + "," + std::to_string(y) + " off the map");
    auto stored = std::pair{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)};
    // own_xy can give a tile other stored coordinates than its position. These go into the record
    // and set the base for the anchor offsets, while lot_kind and mark are still asked about the
    // real position.
    if (!map.own_xy.empty())
      if (const auto it = map.own_xy.find(*index); it != map.own_xy.end()) stored = it->second;
    city::Tile& s = block.tiles[t];
    fill_saved(s, map.tiles[*index], stored.first, stored.second, lot_kind(x, y));
    // A mark takes effect on kind-7 bodies and is ignored on the others. Slot 0 of v_44 keeps the
    // map's sub44.
    if (mark(x, y))
      if (auto* k7 = std::get_if<body::Kind7>(&s.body)) k7->v_44[1] = 999;
  }
  block.block_type = map.blocks[i].block_type;
  block.land_value = map.blocks[i].land_value;
  for (std::size_t g = 0; g < 4; ++g) block.protection[g] = 2;
}

}  // namespace

city::Tile to_saved(const world::map::Tile& t, std::uint16_t x, std::uint16_t y, std::optional<std::uint8_t> lot_kind) {
  city::Tile s;
  fill_saved(s, t, x, y, lot_kind);
  return s;
}

std::vector<city::Block> to_saved_blocks_with(const world::map::Map& map, const LotKind& lot_kind, const Mark& mark) {
  std::vector<city::Block> out(map.blocks.size());
  for (std::size_t i = 0; i < out.size(); ++i) fill_block(out[i], map, i, lot_kind, mark);
  return out;
}

city::Blocks saved_blocks(const world::map::Map& map, const LotKind& lot_kind, const Mark& mark) {
  base::BulkVec<city::Block> out;
  out.reserve(map.blocks.size());
  // Blocks are filled in place in reserved storage, so none is copied or moved while the list
  // grows.
  for (std::size_t i = 0; i < map.blocks.size(); ++i) fill_block(out.emplace_back(), map, i, lot_kind, mark);
  return city::Blocks(std::move(out), {});
}

std::vector<city::Block> to_saved_blocks(const world::map::Map& map, const LotKind& lot_kind) {
  return to_saved_blocks_with(map, lot_kind, [](std::int32_t, std::int32_t) { return false; });
}

void fill_looks(formats::save::city::City& city, const world::assets::AssetViews& views,
                std::span<const HqLook> hq_looks,
                std::span<const std::array<std::optional<economy::new_business::Look>, 25>> tile_looks,
                std::uint32_t seed) {
  namespace nb = economy::new_business;
  // A generator of its own keeps these draws from shifting the caller's stream, and the same seed
  // and inputs give the same looks.
  core::rng::GameRng rng{seed ^ 0x5EED100Cu};
  const auto& starts = views.assets.look_starts;
  const std::uint32_t wide = std::max<std::uint32_t>(city.width, 1);
  auto blocks = city.blocks.iter_mut();
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const auto bx = static_cast<std::int32_t>(b % wide), by = static_cast<std::int32_t>(b / wide);
    for (std::size_t t = 0; t < blocks[b].tiles.size(); ++t) {
      auto& base = blocks[b].tiles[t].base;
      // Tiles that already have look words are kept, so a second run leaves them unchanged.
      if (!base.path_words.empty()) continue;
      const std::int32_t x = world::block_start(bx) + static_cast<std::int32_t>(t % 5), y = world::block_start(by) + static_cast<std::int32_t>(t / 5);
      std::optional<nb::Look> chosen;
      if (b < tile_looks.size() && t < 25) {
        // The lot looks are stored by column and the tiles by row: tile 7 is column 2, row 1, so
        // its look is entry 2 * 5 + 1 = 11.
        const auto& lot = tile_looks[b][(t % 5) * 5 + t / 5];
        if (lot && lot->number == base.path_c) chosen = lot;
      }
      const auto hq = std::find_if(hq_looks.begin(), hq_looks.end(), [&](const HqLook& h) { return h.x == x && h.y == y; });
      // A headquarters look replaces a matching lot look, without comparing its number to the
      // building type.
      if (hq != hq_looks.end()) chosen = hq->look;
      if (!chosen) {
        std::optional<std::size_t> group;
        // Takes the last group that starts at or below the building type, which relies on
        // ascending starts. With starts 0, 10, 25 and type 12 that is group 1, and the look number
        // is 12 - 10 = 2.
        for (std::size_t g = 0; g < starts.size(); ++g)
          if (starts[g] <= base.path_c) group = g;
        nb::Look look;
        if (group && nb::look_generate(views, look, static_cast<std::uint32_t>(*group),
                                       static_cast<std::int32_t>(base.path_c - starts[*group]), 2, 2, rng))
          chosen = std::move(look);
      }
      // No group or a failed generation leaves the tile without a look.
      if (!chosen) continue;
      base.path_words = chosen->words;
      base.path_bytes = chosen->steps;
      base.path_e = chosen->colour_1;
      base.path_10 = chosen->colour_2;
    }
  }
}

}  // namespace sim::city_gen::new_city::save_city
