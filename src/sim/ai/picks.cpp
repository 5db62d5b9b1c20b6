/*
 * Answers small questions about a gang slot or a tile straight from the world, and books the
 * serial of a block order that produced no job. The queries change nothing and keep no state, so
 * their order does not matter. A missing gang object is fatal in blocks(), whereas
 * business_group() answers 0 when it finds no block, tile or business.
 */
#include "sim/ai/picks.hpp"

#include <bit>
#include <variant>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::picks {

namespace {
using world::object::Class;
namespace body = formats::save::city::body;
}  // namespace

std::uint32_t blocks(const world::World& w, std::uint32_t slot) {
  const auto* g = slot < w.gang_slots.size() && w.gang_slots[slot].gang < w.objects.size()
                      ? w.obj(w.gang_slots[slot].gang).data.get<Class::Gang>()
                      : nullptr;
  if (!g) base::fatal("internal error: entered unreachable code: gang slot holds a gang");
  std::uint32_t n = 0;
  // Counts whole bytes, so a set bit counts wherever it lies in the data, without regard to the
  // grid's width: bytes 0x81 and 0x01 give 3.
  for (const std::uint8_t b : g->grid_b.data) n += static_cast<std::uint32_t>(std::popcount(b));
  return n;
}

std::uint8_t business_group(const world::World& w, std::int32_t x, std::int32_t y) {
  const auto sx = static_cast<std::int16_t>(x), sy = static_cast<std::int16_t>(y);
  const std::int64_t block = std::int64_t{world::block_of(sy)} * w.city_width() + world::block_of(sx);
  if (block < 0 || static_cast<std::uint64_t>(block) >= w.game.city.blocks.size()) return 0;
  const std::int32_t tile = world::tile_in_block(sx, sy);
  const auto* b = w.game.city.blocks.get(static_cast<std::size_t>(block));
  if (!b || tile < 0 || static_cast<std::size_t>(tile) >= b->tiles.size()) return 0;
  const auto& body_ = b->tiles[static_cast<std::size_t>(tile)].body;
  std::uint8_t index = 0;
  if (const auto* k3 = std::get_if<body::Kind3>(&body_))
    index = k3->k3.business;
  else if (const auto* k9 = std::get_if<body::Kind9>(&body_))
    index = k9->k3.business;
  else
    return 0;
  // The body's byte is only an index into this list; the answer is that entry's income_column, and
  // an index past the end gives 0.
  const auto& list = w.game.economy.businesses;
  return index < list.size() ? list[index].income_column : 0;
}

std::vector<std::pair<std::int16_t, std::int16_t>> legal_business_tiles(const world::World& w, std::uint32_t slot) {
  std::vector<std::pair<std::int16_t, std::int16_t>> out;
  // at() throws for a slot past the list, unlike the fatal stop in blocks().
  for (const auto& t : w.gang_slots.at(slot).tiles.tiles_1dc)
    out.emplace_back(static_cast<std::int16_t>(t.x), static_cast<std::int16_t>(t.y));
  return out;
}

void record_empty_block_order_serial(std::vector<jobs::SerialRecord>& records, std::uint16_t serial,
                                     std::uint32_t count) {
  // Zero leaves the records alone. A count other than 2 stops the program before anything is
  // written.
  if (count == 0) return;
  if (count != 2)
    base::fatal(base::cat("internal error: entered unreachable code: empty block order consumes two serials, got ",
                          count));
  if (records.empty()) base::fatal("block orders run inside a goal-node handler");
  records.back().serials.push_back(serial);
}

}  // namespace sim::ai::picks
