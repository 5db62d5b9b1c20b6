/*
 * Fills the inner square of a block with one industrial business, or with class-6 lots when no row
 * can be used. industry() picks the row and hands it to industrial(), which passes RADIO on to
 * radio(). Both layouts place an anchor part first, go round the other inner cells and end at
 * centre cell 12; the later parts carry the anchor's cell and may copy its look. The calls share
 * one GameRng, so adding, dropping or moving a draw changes what is generated after it.
 */
#include "sim/city_gen/new_city/lots/industry.hpp"

#include <algorithm>
#include <array>

#include "sim/city_gen/new_city/lots/cells.hpp"
#include "sim/city_gen/new_city/lots/computations.hpp"
#include "sim/city_gen/new_city/lots/frame.hpp"

namespace sim::city_gen::new_city::lots {

namespace {

constexpr std::uint8_t RADIO = 142;
constexpr std::uint8_t YARD = 139;

// One ring cell's look: class, kind (-1: the row), count, a drawn mode
// (else the layout's), and the anchor's look as source (else none).
struct RingLook {
  std::uint8_t cls;
  std::int16_t kind;
  std::uint8_t count;
  bool drawn;
  bool from_anchor;
};
constexpr RingLook L(std::uint8_t c, std::int16_t k, std::uint8_t n, bool drawn, bool anchor) {
  return {c, k, n, drawn, anchor};
}
constexpr std::int16_t ROW = -1;

// By ring slot m + 1 .. m + 7 (rows) and pattern g = 0, 2, 3, 4, 5 (columns).
constexpr std::array<std::array<RingLook, 5>, 7> RING = {{
    {L(11, 24, 2, true, false), L(11, 25, 3, false, true), L(11, 25, 2, false, true), L(11, 25, 3, false, true),
     L(11, 25, 3, false, true)},
    {L(3, ROW, 2, false, true), L(11, 23, 3, false, false), L(11, 23, 2, false, false), L(11, 23, 3, false, false),
     L(11, 25, 3, false, true)},
    {L(11, 25, 2, false, true), L(11, 25, 3, false, true), L(11, 23, 2, false, false), L(11, 24, 2, true, false),
     L(11, 25, 3, false, true)},
    {L(11, 23, 2, false, false), L(11, 23, 3, false, false), L(6, 0, 2, true, false), L(11, 23, 3, false, false),
     L(11, 25, 3, false, true)},
    {L(11, 24, 2, true, false), L(11, 24, 2, true, false), L(6, 0, 2, true, false), L(11, 25, 3, false, true),
     L(11, 25, 3, false, true)},
    {L(11, 23, 2, false, false), L(6, 0, 2, true, false), L(6, 0, 2, true, false), L(3, ROW, 3, false, true),
     L(3, ROW, 3, false, true)},
    {L(11, 25, 2, false, true), L(11, 24, 2, true, false), L(11, 25, 2, false, true), L(11, 24, 2, true, false),
     L(11, 24, 2, true, false)},
}};

// Pattern 1 has no column, so patterns from 2 up shift down by one: 2 gives 1 and 5 gives 4. The
// test for 0 keeps 0 - 1 from wrapping to a huge index.
std::size_t pattern_column(std::uint32_t g) { return g == 0 ? 0 : g - 1; }

void take(Used& used, Bytes& rows, std::uint32_t cell, std::uint8_t row) {
  used[cell] = true;
  rows[cell] = row;
}

}  // namespace

std::uint32_t industry(StreetTiles& st, Used& used, Bytes& rows, GameRng& rng, std::int32_t x, std::int32_t y,
                       std::uint8_t value) {
  (void)rng.next();
  (void)rng.next();
  pavement_ring(st, used, rng);
  (void)economics(st);
  auto candidates = industry_rows(st, value, false);
  // The second attempt, with the flag set, is made only when the first yields no row.
  if (candidates.empty()) candidates = industry_rows(st, value, true);
  if (candidates.empty()) {
    kind6_tiles(st, used, rng);
    return 1;
  }
  neighbour_rows(st, x, y, [&](std::uint8_t r) {
    // A row that is not among the candidates must be passed over, because erasing end() is
    // undefined.
    if (const auto it = std::find(candidates.begin(), candidates.end(), r); it != candidates.end())
      candidates.erase(it);
    return true;
  });
  // Rows did pass the economics test here and only the neighbours ruled them out, hence 0 although
  // the lots are the same as above. The test also keeps the modulo below from dividing by zero.
  if (candidates.empty()) {
    kind6_tiles(st, used, rng);
    return 0;
  }
  const std::uint32_t d = rng.next();
  industrial(st, used, rows, rng, candidates[d % candidates.size()]);
  return 0;
}

void industrial(StreetTiles& st, Used& used, Bytes& rows, GameRng& rng, std::uint8_t e) {
  if (e == RADIO) {
    radio(st, used, rows, rng);
    return;
  }
  pavement_ring(st, used, rng);
  (void)rng.next();
  (void)rng.next();
  const std::uint32_t f = rng.next();
  const auto mode = static_cast<std::uint8_t>(rng.next() & 1);
  std::uint32_t g = 0;
  // Redraws until the pattern is not 1, so the number of draws taken varies from block to block.
  do g = rng.next() % 6;
  while (g == 1);
  const std::uint32_t c = g == 2 || g == 4 || g == 5 ? 3 : 2;
  // The anchor slot is 0, 2, 4 or 6. With bit 4 of f set and g = 3, m is 4 + 2 = 6, and the ring
  // loop below asks slot_cell for slots 7 to 13, relying on it to wrap past 7.
  const std::int64_t m = 4 * ((f & 4) ? 1 : 0) + ((g == 2 || g == 3 || e == YARD) ? 2 : 0);
  const std::uint8_t anchor = slot_cell(m);
  take(used, rows, anchor, e);
  // The anchor's look must exist before the other cells, since their copies take it as source.
  const Look a = business(st, rng, e, c, mode);
  attach(st, anchor, a);
  if (e == YARD) {
    // YARD makes m 2 or 6. The first list leaves out cell 16 and the second cell 8; both end at
    // the centre, so this branch returns without the common centre step.
    static constexpr std::array<std::array<std::uint8_t, 8>, 2> CELLS_BY = {{{17, 18, 13, 8, 7, 6, 11, 12},
                                                                            {7, 6, 11, 16, 17, 18, 13, 12}}};
    const auto& cells = CELLS_BY[(f & 4) ? 1 : 0];
    for (std::size_t i = 0; i < cells.size(); ++i) {
      take(used, rows, cells[i], e);
      // Positions 3 to 5 are cells 8, 7, 6 or 16, 17, 18, one whole side of the inner square.
      const bool plain = i >= 3 && i <= 5;
      const Look l = plain ? generate(st, rng, 6, 0, 2, 2) : look_copy(st, rng, 11, 25, c, mode, &a);
      put(st, cells[i], business_part(l.number, anchor));
    }
    return;
  }
  // Rows outside 117 to 149 still get their ring parts, but with look number 0 and no look_copy
  // call.
  const bool looks = e >= 117 && e <= 149;
  for (std::int64_t k = 1; k <= 7; ++k) {
    const std::uint8_t cell = slot_cell(m + k);
    take(used, rows, cell, e);
    std::uint16_t number = 0;
    if (looks) {
      // RING is indexed by distance from the anchor, not by slot, so the pattern turns with m.
      const RingLook& r = RING[static_cast<std::size_t>(k - 1)][pattern_column(g)];
      const std::int32_t kind = r.kind == ROW ? e : r.kind;
      number = look_copy(st, rng, r.cls, kind, r.count, r.drawn ? 2 : mode, r.from_anchor ? &a : nullptr).number;
    }
    put(st, cell, business_part(number, anchor));
  }
  take(used, rows, 12, e);
  const Look centre = g == 3 ? look_copy(st, rng, 11, 25, c, mode, &a) : generate(st, rng, 13, 0, 2, 2);
  put(st, 12, business_part(centre.number, anchor));
}

void radio(StreetTiles& st, Used& used, Bytes& rows, GameRng& rng) {
  pavement_ring(st, used, rng);
  // The mask gives an even start slot, 0, 2, 4 or 6, and h the direction. With s = 2 and h = -1
  // the loop visits slots 1 down to -5, so slot_cell has to take negative slots too.
  const std::int64_t s = rng.next() & 6;
  const std::int64_t h = rng.next() % 2 ? 1 : -1;
  const auto mode = static_cast<std::uint8_t>(rng.next() & 1);
  const std::uint8_t anchor = slot_cell(s);
  take(used, rows, anchor, RADIO);
  const Look a = business(st, rng, RADIO, 2, mode);
  attach(st, anchor, a);
  for (std::int64_t k = 1; k <= 7; ++k) {
    const std::uint8_t cell = slot_cell(s + k * h);
    take(used, rows, cell, RADIO);
    Look l;
    if (k == 3) l = look_copy(st, rng, 11, 22, 3, mode, &a);
    else if (k == 7) l = generate(st, rng, 11, 24, 2, 2);
    else l = look_copy(st, rng, 11, 25, 2, mode, &a);
    put(st, cell, business_part(l.number, anchor));
  }
  take(used, rows, 12, RADIO);
  const Look centre = generate(st, rng, 13, 0, 2, 2);
  put(st, 12, business_part(centre.number, anchor));
}

void kind6_tiles(StreetTiles& st, Used& used, GameRng& rng) {
  // Slot 3 holds the table's group 4, because with_economics swaps the two. Without the view the
  // row falls back to 0.
  const std::uint64_t row = st.econ ? st.econ->group_first[3] : 0;
  for (std::uint8_t c : INNER_CELLS) {
    used[c] = true;
    const Look l = generate(st, rng, 6, 0, 2, 2);
    put(st, c, part(0x800, 0x10, 6, l.number));
    raise_supply(st, row);
  }
  // One adjustment of -512 for the block as a whole, on top of the raise made for each lot above.
  raise_supply(st, row, -512);
}

}  // namespace sim::city_gen::new_city::lots
