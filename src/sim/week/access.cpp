/*
 * Turns gang slots into the gang records behind them and gathers small lists from the world for
 * the weekly phases. A lookup goes from slot to object id to object, and a slot past the list or
 * an object that is no gang stops the program instead of yielding null. The lists are built as
 * copies, so later changes to the world do not show in them.
 */
#include "sim/week/access.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::week {

namespace gf = world::game_fields;

namespace {

world::ObjId slot_gang(const world::World& w, std::uint32_t slot) {
  if (slot >= w.gang_slots.size())
    base::fatal(base::cat("gang slot ", slot, " out of range (", w.gang_slots.size(), ")"));
  return w.gang_slots[slot].gang;
}

[[noreturn]] void not_a_gang() { base::fatal("internal error: entered unreachable code: gang slot holds a gang"); }

}  // namespace

const formats::save::objects::person::Gang& gang_data(const world::World& w, std::uint32_t slot) {
  const auto& o = w.obj(slot_gang(w, slot));
  const auto* gang = o.data.get<world::object::Class::Gang>();
  // The class tag and the stored data must both say gang before the reference is handed out.
  if (o.cls != world::object::Class::Gang || !gang) not_a_gang();
  return *gang;
}

formats::save::objects::person::Gang& gang_data_mut(world::World& w, std::uint32_t slot) {
  auto& o = w.obj_mut(slot_gang(w, slot));
  auto* gang = o.data.get<world::object::Class::Gang>();
  if (o.cls != world::object::Class::Gang || !gang) not_a_gang();
  return *gang;
}

// gang_data is called for its checks alone: a slot without a gang stops here, before the link map
// is fetched.
economy::net_worth::NetWorthParts net_worth(world::World& w, std::uint32_t slot) {
  (void)gang_data(w, slot);
  return economy::net_worth::gang_net_worth(w, slot, *w.tile_links.link_map());
}

std::vector<bool> block_flags(const world::World& w, std::uint32_t slot) {
  // With 4 slots, slot 5 reads presence entry 1; with 5 slots it reads entry 5.
  const std::uint32_t bit = slot & (w.gang_slots.size() < 5 ? 3u : 7u);
  const auto& blocks = w.game.city.blocks;
  std::vector<bool> out(blocks.size());
  for (std::size_t i = 0; i < blocks.size(); ++i) out[i] = blocks[i].presence.v[bit] != 0;
  return out;
}

std::uint8_t tile_count(const formats::save::city::Block& block) {
  return static_cast<std::uint8_t>(std::min<std::size_t>(block.tiles.size(), formats::save::city::TILES_PER_BLOCK));
}

TilePositions tile_positions(const world::World& w) {
  TilePositions t;
  t.per_row = std::max<std::uint32_t>(w.game.city.width, 1);
  t.counts.reserve(w.game.city.blocks.size());
  for (const auto& b : w.game.city.blocks)
    t.counts.push_back(tile_count(b));
  return t;
}

std::vector<formats::save::objects::GangBytes> stance_rows(const world::World& w) {
  std::vector<formats::save::objects::GangBytes> rows;
  for (std::uint32_t s = 0; s < w.gang_bytes(); ++s) rows.push_back(gang_data(w, s).stance);
  return rows;
}

std::vector<economy::lot_build::LotRecord> plot_records(const world::World& w) {
  std::vector<economy::lot_build::LotRecord> out;
  out.reserve(w.game.economy.businesses.size());
  for (const auto& b : w.game.economy.businesses) out.push_back(plot_record(b));
  return out;
}

std::array<std::uint32_t, 3> three_picks(std::span<const std::uint32_t> values, std::array<std::size_t, 3> at) {
  std::array<std::uint32_t, 3> out{};
  for (std::size_t k = 0; k < 3; ++k) {
    // Each index is tested before its read; the same index may come more than once.
    if (at[k] >= values.size()) base::fatal(base::cat("internal error: pick ", at[k], " of ", values.size()));
    out[k] = values[at[k]];
  }
  return out;
}

}  // namespace sim::week
