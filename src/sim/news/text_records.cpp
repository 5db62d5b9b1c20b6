/*
 * Finds the business row behind a building tile and keeps its texts in the world under the tile's
 * position. econ_strings looks the tile up through tile_at and picks the table row by tile kind,
 * returning borrowed views. add_text_record copies those into a record of its own, so it has to
 * run while the tile still holds the building.
 */
#include "sim/news/text_records.hpp"

#include <algorithm>
#include <string>
#include <variant>

#include "sim/news/ctx.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::news {

namespace city = formats::save::city;
namespace eco = formats::tables::economics;

namespace {

// The result holds views into the row, so it must not outlive the table.
template <class Row>
EconStrings strings_of(const Row& r) {
  return EconStrings{r.name, {r.text1, r.text2, r.text3, r.text4, r.text5}};
}

std::optional<EconStrings> legal_row(const world::World& w, std::int64_t n) {
  const auto& rows = w.tables.economics.businesses;
  if (n < 0 || static_cast<std::uint64_t>(n) >= rows.size()) return std::nullopt;
  return strings_of(rows[static_cast<std::size_t>(n)]);
}

std::int64_t first_of(const world::World& w, std::size_t record_class) {
  return world::game_fields::record_class_first(w.game.economy, record_class);
}

}  // namespace

std::optional<TileAt> tile_at(const world::World& w, std::int64_t x, std::int64_t y, bool to_anchor) {
  if (!w.on_map(x, y)) return std::nullopt;
  TileAt at;
  // Blocks are numbered row by row: in a city eight blocks wide, block row 2 and column 3 give
  // block 19.
  at.block = static_cast<std::size_t>(w.city_width()) * static_cast<std::size_t>(world::block_of(y)) + static_cast<std::size_t>(world::block_of(x));
  at.cell = static_cast<std::size_t>(world::tile_in_block(x, y));
  const auto* b = w.game.city.blocks.get(at.block);
  if (!b || at.cell >= b->tiles.size()) return std::nullopt;
  const auto& t = b->tiles[at.cell];
  // The fields a and b give the anchor's column and row within the block: a = 2 and b = 3 lead to
  // cell 17. Values outside 0 to 4 leave the tile at its own cell.
  if (to_anchor && (t.kind == 9 || t.kind == 3) && t.a >= 0 && t.a <= 4 && t.b >= 0 && t.b <= 4 &&
      static_cast<std::size_t>(t.a + 5 * t.b) < b->tiles.size())
    at.cell = static_cast<std::size_t>(t.a + 5 * t.b);
  // Taken after the move, so that the cell and the pointer name the same tile. The pointer borrows
  // from the city's blocks.
  at.tile = &b->tiles[at.cell];
  return at;
}

std::optional<EconStrings> econ_strings(const world::World& w, std::int32_t x, std::int32_t y) {
  if (x > 0xFFFF || y > 0xFFFF) return std::nullopt;
  const auto at = tile_at(w, x, y, true);
  if (!at) return std::nullopt;
  const city::Tile* t = at->tile;
  switch (t->kind) {
    case 2: {
      const auto* k = std::get_if<city::body::Kind2>(&t->body);
      const auto& rows = w.tables.illegal_businesses;
      if (!k || k->k2.business >= rows.size()) return std::nullopt;
      return strings_of(rows[k->k2.business]);
    }
    case 3: {
      const auto* k = std::get_if<city::body::Kind3>(&t->body);
      if (!k) return std::nullopt;
      return legal_row(w, k->k3.business);
    }
    case 7: {
      const auto* k = std::get_if<city::body::Kind7>(&t->body);
      if (!k) return std::nullopt;
      // The stored value counts from the first row of its record class: first row 30 and value 2
      // give row 32. Kinds 6 and 9 below use the first row itself.
      return legal_row(w, first_of(w, 5) + k->v_44[0]);
    }
    case 8: {
      const auto* k = std::get_if<city::body::Kind8>(&t->body);
      if (!k) return std::nullopt;
      return legal_row(w, first_of(w, 6) + k->business);
    }
    case 6: return legal_row(w, first_of(w, 3));
    case 9: return legal_row(w, first_of(w, 7));
    default: return std::nullopt;
  }
}

void add_text_record(world::World& w, std::int32_t x, std::int32_t y) {
  namespace ch = formats::save::objects::chunks;
  // Without a row the record is still stored, with UNKNOWN in all six texts.
  const auto e = econ_strings(w, x, y);
  auto str8 = [](std::string_view s) {
    ch::Str8 out;
    out.bytes.assign(s.begin(), s.end());
    // The closing zero is part of the stored bytes, so even an empty text has one byte.
    out.bytes.push_back(0);
    return out;
  };
  ch::TextRecord r;
  r.place_texts[0] = str8(e ? std::string(e->name) : std::string(UNKNOWN));
  for (std::size_t i = 0; i < 5; ++i) r.place_texts[i + 1] = str8(e ? e->phrases[i] : UNKNOWN);
  // x fills the high half and y the low: x 3, y 5 gives 0x00030005. The mask keeps a negative y
  // from spilling into x.
  r.place_key = static_cast<std::uint32_t>(x) << 16 | (static_cast<std::uint32_t>(y) & 0xFFFF);
  auto& list = w.chunk_values.texts;
  // Any older record with this key is removed first, which keeps one record per tile.
  std::erase_if(list, [&](const ch::TextRecord& t) { return t.place_key == r.place_key; });
  list.push_back(std::move(r));
}

}  // namespace sim::news
