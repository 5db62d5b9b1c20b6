/*
 * Fills the inner square of a block with businesses chosen from the economics table. businesses
 * gathers candidate rows that suit the block's value, thins out those the neighbours have, draws
 * up to eight picks and lays them around a ring of slots, after which filler covers the cells
 * still unused. The placing helpers share the used marks and the row per cell, and a business of
 * several cells gives its other parts the anchor cell. Every step works on one generator, so the
 * order of draws is part of the result. The row marks are copied from the layer at the start and
 * written back before businesses returns.
 */
#include "sim/city_gen/new_city/lots/business_blocks.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "sim/city_gen/new_city/lots/cells.hpp"
#include "sim/city_gen/new_city/lots/computations.hpp"
#include "sim/city_gen/new_city/lots/frame.hpp"
#include "sim/city_gen/new_city/lots/owners.hpp"
#include "sim/core/divergence.hpp"

namespace sim::city_gen::new_city::lots {

namespace {

constexpr std::size_t MAX_CANDIDATES = 256;
constexpr std::uint8_t ROW68 = 68;

// The candidate rows with their pass marks; the marks are a working copy
// of the layer's row marks and keep what lies past the list.
struct Candidates {
  std::vector<std::uint8_t> rows;
  std::array<std::uint8_t, 256> marks{};

  // Marks move down together with the rows to stay paired by position. The shift ends at the
  // list's old last place, so that entry and those behind it keep their values.
  void remove(std::size_t r) {
    const std::size_t n = rows.size();
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(r));
    for (std::size_t j = r; j + 1 < n; ++j) marks[j] = marks[j + 1];
  }
  // Adds the row; the pass's mark goes on its own position (pass 1) or on
  // the next one (passes 2 and 3).
  void add(std::uint8_t row, std::optional<std::uint8_t> own, std::optional<std::uint8_t> next) {
    const std::size_t n = rows.size();
    if (n >= MAX_CANDIDATES) {
      core::divergence::hit(NOTE_CANDIDATES);
      return;
    }
    // The own mark goes to the row being added, the next mark to the place after it. With three
    // rows listed, a row added with next = 1 takes position 3 with the mark already there and sets
    // position 4 to 1.
    if (own) marks[n] = *own;
    rows.push_back(row);
    if (next && n + 1 < MAX_CANDIDATES) marks[n + 1] = *next;
  }
};

bool landmark_row(std::uint32_t k) { return k == 31 || k == 67 || k == 102; }

// Slots run below zero when the step is -1, and % keeps the sign in C++. For s = -3 the sum is -3
// + 8 = 5, an odd slot.
bool even_slot(std::int64_t s) { return ((s % 8) + 8) % 8 % 2 == 0; }

// The three-cell rows and their wing looks (class 11); rows 15 and 95
// have a second wing look.
struct Wings {
  std::uint8_t row, first, second;
};
constexpr std::array<Wings, 14> WINGS = {{{4, 17, 0},
                                          {5, 18, 0},
                                          {15, 26, 27},
                                          {19, 19, 0},
                                          {26, 20, 0},
                                          {48, 4, 0},
                                          {71, 30, 0},
                                          {73, 21, 0},
                                          {79, 6, 0},
                                          {95, 28, 29},
                                          {96, 7, 0},
                                          {102, 0, 0},
                                          {103, 5, 0},
                                          {110, 9, 0}}};

const Wings* wings(std::uint8_t row) {
  for (const Wings& w : WINGS)
    if (w.row == row) return &w;
  return nullptr;
}

void take(Used& used, Bytes& rows, std::uint32_t cell, std::uint8_t row) {
  used[cell] = true;
  rows[cell] = row;
}

// The anchor is the middle cell of one side of the 3 x 3 square, and its look must exist first
// because the other parts are copied from it. Taking the anchor before the loop is what makes the
// loop skip it.
void row68_building(StreetTiles& st, Used& used, Bytes& rows, GameRng& rng) {
  pavement_ring(st, used, rng);
  static constexpr std::array<std::uint8_t, 4> ANCHORS = {11, 7, 13, 17};
  const std::uint8_t anchor = ANCHORS[rng.next() & 3];
  take(used, rows, anchor, ROW68);
  const auto mode = static_cast<std::uint8_t>(rng.next() & 1);
  const Look a = business(st, rng, ROW68, 2, mode);
  attach(st, anchor, a);
  for (std::uint8_t c : {6, 7, 8, 11, 12, 13, 16, 17, 18}) {
    if (used[c]) continue;
    take(used, rows, c, ROW68);
    const bool corner = c == 6 || c == 8 || c == 16 || c == 18;
    const Look l = corner ? look_copy(st, rng, 11, 5, 2, mode, &a) : look_copy(st, rng, 3, ROW68, 2, mode, &a);
    put(st, c, business_part(l.number, anchor));
  }
}

void filler(StreetTiles& st, Used& used, GameRng& rng) {
  bool square = false, shop = false;
  for (std::uint8_t c : INNER_CELLS) {
    if (used[c]) continue;
    used[c] = true;
    // The first free middle cell becomes the square; a later one falls through to the shop or a
    // plain building. Both look results are dropped, but the calls receive st and rng, so they
    // cannot be removed as if they had no effect.
    if (middle_line(c) && !square) {
      (void)look(st, rng, 13, 0);
      (void)look(st, rng, 12, 0);
      put(st, c, part(0, 0x133, 12, 0x132));
      square = true;
    } else if (!shop) {
      filler_shop(st, rng, c);
      shop = true;
    } else {
      const Look l = look(st, rng, 13, 0);
      put(st, c, part(0, l.number, 13, l.number));
    }
  }
}

}  // namespace

// The kind-7 list and the owner list get the same block and cell, so the shop and its owner can be
// matched. Without an economics table only the counter step is left out.
void filler_shop(StreetTiles& st, GameRng& rng, std::uint32_t cell) {
  const Look l = look(st, rng, 7, 0);
  put(st, cell, part(0x800, 0x10, 7, l.number));
  st.kind7_tiles.push_back({st.current_block, static_cast<std::uint8_t>(cell)});
  owner_actor_init(st, rng);
  st.owner_lots.push_back({st.current_block, static_cast<std::int32_t>(cell)});
  if (st.econ) raise_counter(st, st.econ->group_first[5]);
}

// The mode comes from the caller, whereas the three-cell and eight-slot forms draw it themselves.
void single(StreetTiles& st, Used& used, Bytes& rows, GameRng& rng, std::int64_t s, std::uint8_t row,
            std::uint8_t mode) {
  const std::uint8_t cell = slot_cell(s);
  take(used, rows, cell, row);
  const Look a = business(st, rng, row, 2, mode);
  attach(st, cell, a);
}

// A passed-over slot counts as placed. With s = 1, step = 1 and placed = 4, a size-3 pick moves to
// s = 2 and placed = 5 and returns false; the retry then takes slots 2, 3 and 4 and ends at 8. The
// retry always starts on an even slot with at most five placed, so one pick is never put off
// twice.
bool ring_pick(StreetTiles& st, Used& used, Bytes& rows, GameRng& rng, std::int64_t& s, std::int32_t step,
               std::uint8_t row, std::uint8_t size, std::uint8_t mode, std::uint32_t& placed) {
  if (size == 1) {
    single(st, used, rows, rng, s, row, mode);
    ++placed;
    s += step;
  } else if (size == 3) {
    if (!even_slot(s)) {
      if (placed <= 4) {
        s += step;
        ++placed;
        return false;
      }
    } else if (placed < 6) {
      shop3(st, used, rows, rng, s, step, row);
      placed += 3;
      s += 3 * step;
    }
  }
  return true;
}

// Covers the whole ring, so it needs all eight slots free. The offsets leave out 1, which is the
// anchor and has to get its look before the others copy it.
void eight_slot(StreetTiles& st, Used& used, Bytes& rows, GameRng& rng, std::int64_t s, std::int32_t step,
                std::uint8_t row) {
  const std::uint8_t anchor = slot_cell(s + step);
  take(used, rows, anchor, row);
  const auto mode = static_cast<std::uint8_t>(rng.next() & 1);
  const Look a = business(st, rng, row, 2, mode);
  attach(st, anchor, a);
  for (std::int64_t j : {0, 2, 3, 4, 5, 6, 7}) {
    const std::uint8_t c = slot_cell(s + j * step);
    take(used, rows, c, row);
    const Look l = look_copy(st, rng, 3, row, 2, mode, &a);
    put(st, c, business_part(l.number, anchor));
  }
}

void shop3(StreetTiles& st, Used& used, Bytes& rows, GameRng& rng, std::int64_t s, std::int32_t step,
           std::uint8_t row) {
  const auto w = wings(row);
  // Leaves before any draw or mark, so a row without wings changes neither the generator nor the
  // cells.
  if (!w) return;
  const std::uint8_t c0 = slot_cell(s), c1 = slot_cell(s + step), c2 = slot_cell(s + 2 * step);
  for (std::uint8_t c : {c0, c1, c2}) take(used, rows, c, row);
  const auto mode = static_cast<std::uint8_t>(rng.next() & 1);
  // These two rows have their anchor at the end instead of the middle, and each wing has its own
  // look: row 15 puts the business on c0, look 27 on c1 and look 26 on c2.
  if (row == 15 || row == 95) {
    const Look a = business(st, rng, row, 2, mode);
    attach(st, c0, a);
    const Look l1 = generate(st, rng, 11, w->second, 2, mode);
    put(st, c1, business_part(l1.number, c0));
    const Look l2 = generate(st, rng, 11, w->first, 2, mode);
    put(st, c2, business_part(l2.number, c0));
    return;
  }
  const Look a = business(st, rng, row, 2, mode);
  attach(st, c1, a);
  for (std::uint8_t c : {c0, c2}) {
    const Look l = look_copy(st, rng, 11, w->first, 2, mode, &a);
    put(st, c, business_part(l.number, c1));
  }
}

std::uint32_t businesses(StreetTiles& st, Used& used, Bytes& rows, GameRng& rng, std::int32_t x, std::int32_t y,
                         std::uint8_t value) {
  // Both draws come before any other use of the generator. The mask 6 yields slot 0, 2, 4 or 6, so
  // the ring starts on an even slot, from which a three-cell business can be laid at once.
  const std::uint32_t d0 = rng.next(), d1 = rng.next();
  std::int64_t s = d0 & 6;
  const std::int32_t step = d1 % 2 ? 1 : -1;
  pavement_ring(st, used, rng);
  const Econ& e = economics(st);
  const auto offered = group_rows(e, 0);
  Candidates cand;
  cand.marks = st.row_marks;
  // Every early exit goes through here, so the marks are stored and the block still gets its inner
  // buildings.
  auto give_up = [&] {
    st.row_marks = cand.marks;
    inner_buildings(st, used, rng);
    return 0u;
  };
  if (offered.empty()) return give_up();
  for (std::uint32_t k : offered)
    if (admitted(e, k) && in_band(e.recs[k], value) && !landmark_row(k))
      cand.add(static_cast<std::uint8_t>(k), std::uint8_t{0}, std::nullopt);
  // With fewer than eight rows the band is opened upward, then downward if still short: at value
  // 50, a row with band 70 to 90 enters here and one with 10 to 40 in the next pass. Nothing
  // checks for rows already listed, so a row can appear twice and be picked twice.
  if (cand.rows.size() < 8)
    for (std::uint32_t k : offered)
      if (admitted(e, k) && value <= e.recs[k].band_high && !landmark_row(k))
        cand.add(static_cast<std::uint8_t>(k), std::nullopt, std::uint8_t{1});
  if (cand.rows.size() < 8)
    for (std::uint32_t k : offered)
      if (admitted(e, k) && e.recs[k].band_low <= value && !landmark_row(k))
        cand.add(static_cast<std::uint8_t>(k), std::nullopt, std::uint8_t{2});
  if (cand.rows.empty()) return give_up();

  // Rows that neighbour_rows reports are dropped only while more than eight remain, so this step
  // cannot leave too few for a full ring.
  if (cand.rows.size() > 8)
    neighbour_rows(st, x, y, [&](std::uint8_t r) {
      const auto it = std::find(cand.rows.begin(), cand.rows.end(), r);
      if (it == cand.rows.end()) return true;
      cand.remove(static_cast<std::size_t>(it - cand.rows.begin()));
      return cand.rows.size() > 8;
    });

  std::vector<std::pair<std::uint8_t, std::uint8_t>> picks;
  // Draws without putting back, one draw per pick. The mark is saved with the row because remove
  // shifts the marks.
  do {
    const std::size_t r = rng.next() % cand.rows.size();
    picks.emplace_back(cand.rows[r], cand.marks[r]);
    cand.remove(r);
  } while (picks.size() < 8 && !cand.rows.empty());

  auto rank = [&](std::uint8_t k) { return rank_of(st, k); };
  // A pick of higher rank moves forward only if its mark is also lower: rank 1 with mark 2 swaps
  // with a later rank 3 with mark 0, but equal marks keep the drawn order. Order matters because a
  // size-8 pick fits only while nothing is placed.
  for (std::size_t i = 0; i < picks.size(); ++i)
    for (std::size_t j = i + 1; j < picks.size(); ++j)
      if (rank(picks[i].first) < rank(picks[j].first) && picks[j].second < picks[i].second)
        std::swap(picks[i], picks[j]);
  st.row_marks = cand.marks;

  std::uint32_t placed = 0;
  // The rank serves as the size in slots. p stays put when ring_pick returns false, so the same
  // pick is tried on the next slot.
  for (std::size_t p = 0; p < picks.size() && placed < 8;) {
    const std::uint8_t k = picks[p].first;
    const std::uint8_t size = rank(k);
    if (!ring_pick(st, used, rows, rng, s, step, k, size, 2, placed)) continue;
    // A size-8 pick fills the ring and ends the block; once anything is placed it is skipped and
    // the next pick follows.
    if (size == 8 && placed == 0) {
      if (k == ROW68) {
        row68_building(st, used, rows, rng);
        filler(st, used, rng);
        return 1;
      }
      eight_slot(st, used, rows, rng, s, step, k);
      filler(st, used, rng);
      return 0;
    }
    ++p;
  }
  filler(st, used, rng);
  return 0;
}

}  // namespace sim::city_gen::new_city::lots
