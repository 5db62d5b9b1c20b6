/*
 * Spreads one attack on a tile over the building it belongs to. A map position is first turned
 * into a block and a tile, then the tile's class decides the path: a part leads back to its main
 * tile, a main tile of certain kinds also hits its parts, and a grouped tile also hits its group.
 * Each tile reached goes to building_attacked with the same kind and attacker.
 */
#include "sim/combat/building_attack/attacked_at.hpp"

#include <algorithm>
#include <numeric>
#include <variant>

#include "sim/combat/building_attack/controller_slot.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/tile_class.hpp"
#include "sim/world/world.hpp"

namespace sim::combat::building_attack {

namespace {

namespace city = formats::save::city;

const city::Tile* tile_at(const world::World& w, std::uint32_t block, std::uint32_t tile) {
  const auto* b = w.game.city.blocks.get(block);
  return b && tile < b->tiles.size() ? &b->tiles[tile] : nullptr;
}

void note(people::PeopleRun& run, const char* text) {
  if (run.stubs) run.stubs->hit(text);
}

// The block holding the tile's own map position; none off the block grid.
std::optional<std::uint32_t> own_block(const world::World& w, const city::Tile& t) {
  // The stored coordinates are read as signed 16-bit values, so a high value becomes negative and
  // is left to the map test.
  const std::int32_t x = static_cast<std::int16_t>(t.base.own_x.v), y = static_cast<std::int16_t>(t.base.own_y.v);
  if (!w.on_map(x, y)) return std::nullopt;
  const auto b = static_cast<std::uint32_t>(world::block_index(x, y, w.city_width()));
  if (!w.game.city.blocks.get(b)) return std::nullopt;
  return b;
}

const std::uint8_t* group_of(const city::Tile& t) {
  const auto* k8 = std::get_if<city::body::Kind8>(&t.body);
  return k8 ? &k8->business : nullptr;
}

}  // namespace

std::vector<std::uint32_t> block_slot_order(const world::World& w, std::uint32_t block) {
  const auto* b = w.game.city.blocks.get(block);
  if (!b) return {};
  std::vector<std::uint32_t> order(b->tiles.size());
  std::iota(order.begin(), order.end(), 0u);
  // Sorts by column, then row, in blocks five tiles wide: 25 tiles come out as 0, 5, 10, 15, 20,
  // 1, 6 and so on. This is also the order in which parts and group tiles are hit.
  std::stable_sort(order.begin(), order.end(), [](std::uint32_t a, std::uint32_t c) {
    return std::pair{a % 5, a / 5} < std::pair{c % 5, c / 5};
  });
  return order;
}

void attacked_at(world::World& w, people::PeopleRun& run, std::uint32_t block, std::uint32_t tile, std::uint8_t kind,
                 bool has_attacker, std::uint32_t attacker) {
  auto hit = [&](std::uint32_t b, std::uint32_t t) {
    building_attacked(w, run, b, t, kind, has_attacker, attacker);
  };
  // Only the part case goes round again, with block and tile moved to the main tile; every other
  // case returns.
  for (int step = 0;; ++step) {
    const auto* t = tile_at(w, block, tile);
    if (!t) return;
    const world::TileClass c = world::tile_class(w, block, tile);
    switch (c.cls) {
      case 0: hit(block, tile); return;
      case 1: {
        hit(block, tile);
        if (c.kind != 3 && c.kind != 9) return;
        const auto ob = own_block(w, *t);
        if (!ob) return;
        for (std::uint32_t k : block_slot_order(w, *ob)) {
          // Parts are looked for only in the block of the main tile's own map position, and must
          // point back to exactly this main tile, so parts of neighbouring buildings are passed
          // over.
          const auto pc = world::tile_class(w, *ob, k);
          if (pc.cls == 2 && pc.main_block == block && pc.main_tile == tile) hit(*ob, k);
        }
        return;
      }
      case 2:
        // A saved city may hold part pointers that lead back to an earlier tile.
        if (step == MAX_PART_STEPS) {
          note(run, NOTE_LONG_CHAIN);
          return;
        }
        block = c.main_block;
        tile = c.main_tile;
        continue;
      case 3: {
        hit(block, tile);
        const auto ob = own_block(w, *t);
        if (!ob) return;
        const std::uint8_t* group = group_of(*t);
        for (std::uint32_t k : block_slot_order(w, *ob)) {
          // The struck tile was already hit above, so it is skipped here to avoid a second hit.
          if (*ob == block && k == tile) continue;
          const auto* o = tile_at(w, *ob, k);
          if (!o || o->kind != 8) continue;
          const std::uint8_t* og = group_of(*o);
          // With a group byte, only tiles holding the same byte match; without one, only kind-8
          // tiles that also lack it do.
          if (group ? og && *og == *group : !og) hit(*ob, k);
        }
        return;
      }
      default: note(run, NOTE_NO_BUILDING); return;
    }
  }
}

void attacked(world::World& w, people::PeopleRun& run, std::int16_t x, std::int16_t y, std::uint8_t kind,
              bool has_attacker, std::uint32_t attacker) {
  // Tested before the casts, because a negative index would turn into a huge unsigned one.
  if (!w.on_map(x, y)) return;
  const auto block = static_cast<std::uint32_t>(world::block_index(x, y, w.city_width()));
  const auto tile = static_cast<std::uint32_t>(world::tile_in_block(x, y));
  if (!tile_at(w, block, tile)) return;
  attacked_at(w, run, block, tile, kind, has_attacker, attacker);
}

}  // namespace sim::combat::building_attack
