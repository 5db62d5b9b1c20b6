/*
 * Carries out single requests on the street tiles: placing furniture, reserving the train's owner
 * entries, setting pavement under a double lot and routing keyed requests to the lot routines. The
 * results land in tables of one shared StreetTiles, mostly by block and cell. Some draws are taken
 * even for pieces that are then not placed, so adding, dropping or reordering one shifts what
 * later draws from the same generator produce.
 */
#include "sim/city_gen/new_city/lots/calls.hpp"

#include <array>
#include <initializer_list>

#include "sim/city_gen/new_city/lots/industry.hpp"
#include "sim/city_gen/new_city/lots/municipal.hpp"
#include "sim/city_gen/new_city/plan/frame.hpp"
#include "sim/core/divergence.hpp"
#include "sim/world/block_grid.hpp"

namespace sim::city_gen::new_city::lots {

namespace {

constexpr std::uint32_t FURNITURE_ID = 0x80000000u;
constexpr std::uint32_t DOCKS = 124;
// Fine units of a fence segment (four tiles) and of a tile.
constexpr std::int32_t SEGMENT = 384, TILE = 96;

Furn furn(std::uint32_t id, std::int32_t kind, std::uint8_t variant, std::uint32_t dx, std::uint32_t dy) {
  return Furn{static_cast<std::int32_t>(id), static_cast<std::uint16_t>(kind), variant, static_cast<std::uint8_t>(dx),
              static_cast<std::uint8_t>(dy)};
}

void add_owner_entries(StreetTiles& st) {
  for (int i = 0; i < 5; ++i) st.owner_lots.push_back({-1, -1});
}

// The record is given the list's size before the five entries are added, so it gets the index of
// the first of them. Without a record two draws are thrown away, which still moves the generator
// on.
void train_again(StreetTiles& st, GameRng& rng) {
  if (st.train_rec) {
    train::reenter(*st.train_rec, rng, static_cast<std::uint32_t>(st.owner_lots.size()));
  } else {
    (void)rng.next();
    (void)rng.next();
  }
  add_owner_entries(st);
}

// For r from 0 to 9 the values 0 to 2, 3 to 5 and 6 to 8 share the kinds equally; a 9 also yields
// 23, but park_furniture places nothing for it.
std::uint32_t furniture_kind(std::uint32_t r) { return r < 3 ? 21 : r < 6 ? 22 : 23; }

}  // namespace

std::optional<BlockCell> cell_of_tile(const StreetTiles& st, std::int64_t x, std::int64_t y) {
  if (x < 0 || y < 0 || x >= world::tiles_across(std::int64_t{st.cols}) || y >= std::int64_t{st.rows()} * 5) return std::nullopt;
  // Cells run along y first: place 2 across and 3 down in the block is 5 * 2 + 3 = cell 13.
  return BlockCell{static_cast<std::uint32_t>(world::block_index(x, y, st.cols)), static_cast<std::uint8_t>(5 * world::in_block(x) + world::in_block(y))};
}

// Both count and the span's length are checked, as they come in separately and args is indexed
// directly. SEED is accepted with no work and no draw.
bool builder(StreetTiles& st, GameRng& rng, std::uint32_t key, std::span<const std::int32_t> args,
             std::uint32_t count) {
  switch (key) {
    case plan::routine::TRAIN: train_again(st, rng); return true;
    case plan::routine::SEED: return true;
    case plan::routine::PAIR_BLOCK:
      if (count != 2 || args.size() < 2) return false;
      park_furniture(st, rng, args[0], args[1]);
      return true;
    case plan::routine::DOCKS: {
      if (count != 3 || args.size() < 3 || !st.econ) return false;
      const std::uint32_t block = st.block_at(args[0], args[1]);
      st.current_block = block;
      Used used = st.used[block];
      Bytes rows = st.business_rows[block];
      industrial(st, used, rows, rng, static_cast<std::uint8_t>(args[2]));
      st.used[block] = used;
      st.business_rows[block] = rows;
      return true;
    }
    case plan::routine::INNER: {
      if (count != 3 || args.size() < 3 || !st.econ) return false;
      const std::uint32_t block = st.block_at(args[0], args[1]);
      st.current_block = block;
      Used used = st.used[block];
      // A refusal returns before the copy is stored, so the block's used marks stay as they were,
      // though current_block has already moved.
      if (!municipal(st, used, rng, static_cast<std::uint32_t>(args[2]))) return false;
      st.used[block] = used;
      return true;
    }
    default: return false;
  }
}

void make_train(StreetTiles& st, GameRng& rng, std::int32_t present, std::int32_t row) {
  st.train_rec = train::ctor(rng, present, row, static_cast<std::uint32_t>(st.owner_lots.size()));
  add_owner_entries(st);
}

void park_furniture(StreetTiles& st, GameRng& rng, std::int32_t x, std::int32_t y) {
  const std::size_t b = st.block_at(x, y);
  const std::uint32_t mask = st.green_mask[b];
  for (std::uint32_t u = 0; u < 5; ++u) {
    // One pair of draws serves the five cells of this x: r1 settles the kind of both pieces at x
    // offset 16, r2 of both at 64.
    const std::uint32_t r1 = rng.next() % 10, r2 = rng.next() % 10;
    const std::uint32_t a = furniture_kind(r1), bk = furniture_kind(r2);
    for (std::uint32_t v = 0; v < 5; ++v) {
      const std::uint32_t c = 5 * u + v;
      if (!(mask >> c & 1)) continue;
      struct Test {
        std::uint32_t group, kind, dx, dy;
      };
      for (const Test& t : {Test{r1, a, 16, 16}, Test{r2, bk, 64, 16}, Test{r1, a, 16, 64}, Test{r2, bk, 64, 64}}) {
        // Drawn for each of the four spots even when the group is 9. The id draw follows only for
        // a piece that is placed, which is 3 times in 4 for the other groups.
        const std::uint32_t d = rng.next();
        if (t.group < 9 && (d & 3) != 0) {
          const std::uint32_t g = rng.next();
          st.furniture[b][c].push_back(furn(g, static_cast<std::int32_t>(t.kind), 3, t.dx, t.dy));
        }
      }
    }
  }
}

void decorate_lot(StreetTiles& st, GameRng& rng, std::int32_t x, std::int32_t y, std::int32_t percent,
                  std::uint32_t code) {
  struct Rect {
    std::uint32_t x0, x1, y0, y1;
  };
  static constexpr std::array<Rect, 9> RECTS = {{{3, 4, 0, 4}, {0, 4, 0, 4}, {0, 1, 3, 4}, {3, 4, 3, 4}, {0, 4, 0, 1},
                                                 {0, 1, 0, 1}, {3, 4, 0, 1}, {0, 1, 0, 4}, {0, 4, 3, 4}}};
  // Other codes leave before any draw. The bounds in RECTS are inclusive: code 25 covers x 3 to 4
  // and y 0 to 4, ten cells.
  if (code < 25 || code > 33) return;
  const Rect& r = RECTS[code - 25];
  const std::size_t b = st.block_at(x, y);
  for (std::uint32_t v = r.y0; v <= r.y1; ++v)
    for (std::uint32_t u = r.x0; u <= r.x1; ++u) {
      const std::int32_t q = static_cast<std::int32_t>(rng.next() % 100);
      if (q >= percent) continue;
      const std::uint32_t g = rng.next(), h = rng.next(), l = rng.next();
      st.furniture[b][5 * u + v].push_back(
          furn(FURNITURE_ID, static_cast<std::int32_t>(38 + l % 3), 1, 32 + h % 33, 32 + g % 33));
    }
}

// Each line follows the middle tiles of the area's border blocks. A segment spans the four tiles
// between one block's middle and the next, so w blocks give w - 1 segments.
void fence_lines(StreetTiles& st, GameRng& rng, std::int32_t bx, std::int32_t by, std::int32_t w, std::int32_t h) {
  struct Line {
    bool along_x;
    std::int64_t fixed;
    std::int64_t first;  // the line's first block along it
    std::int32_t segments;
    std::uint32_t across;
    std::uint32_t id;
  };
  const std::array<Line, 4> lines = {{
      {true, world::block_start(std::int64_t{by}) + 2, bx, w - 1, 3, 0x0301},
      {true, 5 * (std::int64_t{by} + h) - 3, bx, w - 1, 92, 0x0103},
      {false, world::block_start(std::int64_t{bx}) + 2, by, h - 1, 3, 0x0002},
      {false, 5 * (std::int64_t{bx} + w) - 3, by, h - 1, 92, 0x0200},
  }};
  for (const Line& line : lines)
    for (std::int32_t j = 0; j < line.segments; ++j) {
      const std::uint32_t t = rng.next() & 3;
      if (t == 0) continue;
      // A draw of 1 or 2 gives two posts, 3 gives three. Steps of 192 put them at 96 and 288, the
      // starts of the segment's tiles 1 and 3; steps of 128 put them at 64, 192 and 320, the last
      // being tile 3 at offset 32.
      const std::int32_t m = t == 3 ? 3 : 2, step = SEGMENT / m;
      const std::int64_t start = 5 * (line.first + j) + 3;
      for (std::int32_t k = 0; k < m; ++k) {
        const std::int32_t f = step / 2 + k * step;
        const std::int64_t run = start + f / TILE;
        const std::int64_t tx = line.along_x ? run : line.fixed, ty = line.along_x ? line.fixed : run;
        const auto at = cell_of_tile(st, tx, ty);
        if (!at || !st.kinds[at->block][at->cell]) continue;
        const std::uint32_t along = static_cast<std::uint32_t>(f % TILE);
        st.furniture[at->block][at->cell].push_back(furn(FURNITURE_ID | line.id, 5, 3, line.along_x ? along : line.across,
                                                         line.along_x ? line.across : along));
      }
    }
}

// Going down, the first block gives x 1 to 3 with y 1 to 4 and the second y 0 to 3, so the strip
// is unbroken over the shared edge. Cells without a ground kind are left alone. When the next
// block is off the grid, the first is already done.
void close_streets(StreetTiles& st, std::int32_t x, std::int32_t y, bool across) {
  auto close = [&](std::size_t b, std::initializer_list<std::uint8_t> cells) {
    for (std::uint8_t c : cells)
      if (st.kinds[b][c]) st.pavement[b][c] = 0;
  };
  const std::size_t first = st.block_at(x, y);
  if (!across) close(first, {6, 7, 8, 9, 11, 12, 13, 14, 16, 17, 18, 19});
  else close(first, {6, 7, 8, 11, 12, 13, 16, 17, 18, 21, 22, 23});
  const std::int64_t nx = across ? std::int64_t{x} + 1 : x, ny = across ? y : std::int64_t{y} + 1;
  if (nx >= st.cols || ny >= st.rows()) {
    core::divergence::hit(NOTE_CLOSE_EDGE);
    return;
  }
  const std::size_t second = st.block_at(static_cast<std::int32_t>(nx), static_cast<std::int32_t>(ny));
  if (!across) close(second, {5, 6, 7, 8, 10, 11, 12, 13, 15, 16, 17, 18});
  else close(second, {1, 2, 3, 6, 7, 8, 11, 12, 13, 16, 17, 18});
}

// With both needs at 0, even a supply of 0 fails the room test, as 0 + 64 exceeds 0. The flag is
// set even without the economics view.
void remove_docks(StreetTiles& st) {
  st.no_docks_set = true;
  if (!st.econ) return;
  if (st.econ->recs.size() > DOCKS) {
    st.econ->recs[DOCKS].need = 0;
    st.econ->recs[DOCKS].need_alt = 0;
  }
  if (st.econ->supply.size() > DOCKS) st.econ->supply[DOCKS] = 0;
}

}  // namespace sim::city_gen::new_city::lots
