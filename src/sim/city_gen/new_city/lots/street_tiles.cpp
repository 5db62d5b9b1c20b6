/*
 * Builds the lot layer's empty state, guards access to its block tables and reads the finished
 * state out for later steps. create() sizes the tables, and with_economics() and with_owner_init()
 * take the state by value and return it with optional data added. The read-outs return separate
 * values and leave the state as it was, except take_faces(), which empties its list.
 */
#include "sim/city_gen/new_city/lots/street_tiles.hpp"

#include <string>

#include "base/fatal.hpp"
#include "sim/core/divergence.hpp"

namespace sim::city_gen::new_city::lots {

StreetTiles StreetTiles::create(const world::assets::AssetViews& views, std::int32_t cols, std::int32_t rows) {
  StreetTiles st;
  st.views = &views;
  st.cols = static_cast<std::uint32_t>(cols);
  const std::int64_t n = std::int64_t{cols} * rows;
  // The product as the played game's signed 32-bit number.
  const auto n32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(n));
  // A product that turns negative in 32 bits gives no blocks: 65536 by 32768 is 2^31, which
  // becomes a negative number.
  st.block_count = n32 < 1 ? 0 : static_cast<std::uint32_t>(n32);
  const std::size_t b = st.block_count;
  // The per-block tables share one length, so an index checked by at() fits them all. A new table
  // of this kind has to be sized here too.
  st.used.assign(b, Used{});
  st.business_rows.assign(b, Bytes{});
  st.green_mask.assign(b, 0);
  st.kinds.assign(b, Bytes{});
  st.pavement.assign(b, Bytes{});
  st.buildings.assign(b, {});
  st.street_looks.assign(b, {});
  st.furniture.assign(b, {});
  st.tile_looks.assign(b, {});
  st.overlay.assign(b, Bytes{});
  return st;
}

std::size_t StreetTiles::at(std::uint64_t block) const {
  if (block >= block_count)
    base::fatal("lot layer: block " + std::to_string(block) + " outside the " + std::to_string(block_count) +
                " blocks");
  return static_cast<std::size_t>(block);
}

std::uint32_t StreetTiles::block_at(std::int64_t x, std::int64_t y) const {
  // Compared as signed 64-bit values, so a negative coordinate is caught instead of turning into a
  // large unsigned one.
  if (x < 0 || y < 0 || x >= std::int64_t{cols} || y >= std::int64_t{rows()})
    base::fatal("lot layer: block " + std::to_string(x) + "," + std::to_string(y) + " off the grid");
  return static_cast<std::uint32_t>(y * cols + x);
}

std::uint16_t StreetTiles::ground_base() const {
  const auto& starts = views->assets.look_starts;
  return starts.empty() ? 0 : static_cast<std::uint16_t>(starts[0]);
}

StreetTiles with_economics(StreetTiles st, const formats::tables::economics::Economics& table) {
  Econ e;
  e.recs.reserve(table.businesses.size());
  for (const auto& b : table.businesses) e.recs.push_back({b.t3, b.t5, b.t8, b.t9, b.t17});
  // One counter per record, in the same order, so a row number indexes both lists.
  e.supply.assign(table.businesses.size(), 0);
  for (const auto& g : table.groups) {
    if (g.id < 0 || g.id > 7) {
      core::divergence::hit(NOTE_GROUP_ID);
      continue;
    }
    // Group ids 3 and 4 trade places, so readers of group_first must use the slot, not the table's
    // id. A skipped group leaves its slot at first row 0 and count 0.
    const std::size_t slot = g.id == 3 ? 4 : g.id == 4 ? 3 : static_cast<std::size_t>(g.id);
    e.group_first[slot] = static_cast<std::uint32_t>(g.first);
    e.group_count[slot] = g.count;
  }
  st.econ = std::move(e);
  return st;
}

StreetTiles with_owner_init(StreetTiles st, const OwnerInitArgs& args, std::vector<world::FaceSlot> faces) {
  st.owner_init = args;
  st.faces = std::move(faces);
  return st;
}

TilePos tile_of(std::uint32_t cols, std::int64_t block, std::int64_t cell) {
  // A zero width would divide by zero. With 10 columns, block 23 and cell 17 give x = 5 * 3 + 3 =
  // 18 and y = 5 * 2 + 2 = 12.
  const std::int64_t w = cols == 0 ? 1 : cols;
  return {static_cast<std::int32_t>(5 * (block % w) + cell / 5), static_cast<std::int32_t>(5 * (block / w) + cell % 5)};
}

std::vector<PerCell<std::optional<Look>>> tile_looks(const StreetTiles& st) { return st.tile_looks; }
std::map<std::uint32_t, OwnerSetup> owner_setups(const StreetTiles& st) { return st.owner_setups; }
std::map<std::uint32_t, nb::ActorInit> owner_inits(const StreetTiles& st) { return st.owner_inits; }
std::vector<world::FaceSlot> take_faces(StreetTiles& st) { return std::exchange(st.faces, {}); }

std::map<std::uint32_t, TilePos> owner_positions(const StreetTiles& st) {
  std::map<std::uint32_t, TilePos> out;
  for (const auto& [owner, cell] : st.owner_spots) {
    if (owner >= st.owner_lots.size()) continue;
    // Takes the cell from the spot, not from the lot: add_actor38 stores 18 in the one and 6 in
    // the other. A later spot of the same owner replaces an earlier one.
    out[owner] = tile_of(st.cols, st.owner_lots[owner].block, cell);
  }
  return out;
}

std::vector<std::optional<TilePos>> owner_tiles(const StreetTiles& st) {
  std::vector<std::optional<TilePos>> out;
  out.reserve(st.owner_lots.size());
  for (const auto& l : st.owner_lots) {
    // An empty entry is kept so that positions in the result still match owner indexes.
    if (l.cell == -1) out.emplace_back();
    else out.emplace_back(tile_of(st.cols, l.block, l.cell));
  }
  return out;
}

std::vector<TilePos> kind7_constructed(const StreetTiles& st) {
  std::vector<TilePos> out;
  out.reserve(st.kind7_tiles.size());
  for (const auto& p : st.kind7_tiles) out.push_back(tile_of(st.cols, p.block, p.cell));
  return out;
}

std::optional<std::vector<std::int32_t>> supply(const StreetTiles& st) {
  if (!st.econ) return std::nullopt;
  // Works on a copy, so repeated calls do not count the houses twice. Three houses add 3 * 64 =
  // 192 to their row, and a row outside the list is skipped.
  auto out = st.econ->supply;
  auto add = [&](std::uint32_t row, std::uint32_t count) {
    if (row < out.size()) out[row] = static_cast<std::int32_t>(static_cast<std::uint32_t>(out[row]) + count * 64u);
  };
  add(st.econ->group_first[7], st.house_count);
  add(st.econ->group_first[4], st.small_lot_count);
  return out;
}

std::vector<PerCell<std::vector<Furn>>> furniture(const StreetTiles& st) {
  // Clears the copy alone; a kind of 0 still counts as present, because the test asks whether a
  // value is set.
  auto out = st.furniture;
  for (std::size_t b = 0; b < out.size() && b < st.kinds.size(); ++b)
    for (std::size_t c = 0; c < CELLS; ++c)
      if (!st.kinds[b][c]) out[b][c].clear();
  return out;
}

std::optional<NewTrain> new_train(const StreetTiles& st) { return st.train_rec; }

}  // namespace sim::city_gen::new_city::lots
