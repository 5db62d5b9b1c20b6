/*
 * Fills a block with one fixed business row, then with random others that the surrounding blocks
 * do not hold, and gives leftover inner cells a square and a shop. Candidates are filtered, drawn
 * without repeats, sorted by rank and handed one at a time to ring_pick; filler then marks the
 * inner cells still free as used. When no candidate remains, inner_buildings takes over instead.
 */
#include "sim/city_gen/new_city/lots/corner_shops.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "sim/city_gen/new_city/lots/business_blocks.hpp"
#include "sim/city_gen/new_city/lots/cells.hpp"
#include "sim/city_gen/new_city/lots/computations.hpp"
#include "sim/city_gen/new_city/lots/frame.hpp"

namespace sim::city_gen::new_city::lots {

namespace {

constexpr std::uint8_t CORNER_ROW = 102;

void square(StreetTiles& st, GameRng& rng, std::uint32_t cell) {
  const Look l1 = look(st, rng, 13, 0);
  const Look l2 = look(st, rng, 12, 0);
  // The 16-bit number is sign-extended before it goes in, so 0x8000 becomes 0xFFFF8000.
  const auto widened = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(l1.number)));
  put(st, cell, part(0, widened, 12, l2.number));
}

// Either outcome of the first draw sets a flag, so that draw is made at most once. Later cells
// that get neither a square nor a shop still draw a look, which is thrown away but moves the
// generator on.
void filler(StreetTiles& st, Used& used, GameRng& rng) {
  bool has_square = false, has_shop = false;
  for (std::uint8_t c : INNER_CELLS) {
    if (used[c]) continue;
    used[c] = true;
    if (!has_square && !has_shop) {
      const std::uint32_t d = rng.next();
      if (d % 2 == 0 && middle_line(c)) {
        square(st, rng, c);
        has_square = true;
      } else {
        filler_shop(st, rng, c);
        has_shop = true;
      }
    } else if (!has_square) {
      if (middle_line(c)) {
        square(st, rng, c);
        has_square = true;
      } else {
        (void)look(st, rng, 13, 0);
      }
    } else if (!has_shop) {
      filler_shop(st, rng, c);
      has_shop = true;
    } else {
      (void)look(st, rng, 13, 0);
    }
  }
}

}  // namespace

void corner_shops(StreetTiles& st, Used& used, Bytes& rows, GameRng& rng, std::int32_t x, std::int32_t y,
                  std::uint8_t value) {
  // These draws and the pavement ring come before the candidate tests, so they are spent even when
  // the block falls back to inner_buildings. s starts at 0, 2, 4 or 6.
  const std::uint32_t d0 = rng.next(), d1 = rng.next();
  std::int64_t s = d0 & 6;
  const std::int32_t step = d1 % 2 ? 1 : -1;
  pavement_ring(st, used, rng);
  (void)economics(st);
  auto candidates = corner_shop_rows(st, value);
  if (candidates.empty()) {
    inner_buildings(st, used, rng);
    return;
  }
  neighbour_rows(st, x, y, [&](std::uint8_t r) {
    if (const auto it = std::find(candidates.begin(), candidates.end(), r); it != candidates.end())
      candidates.erase(it);
    return true;
  });
  if (candidates.empty()) {
    inner_buildings(st, used, rng);
    return;
  }
  std::vector<std::uint8_t> picks = {CORNER_ROW};
  do {
    const std::size_t r = rng.next() % candidates.size();
    picks.push_back(candidates[r]);
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(r));
  } while (picks.size() < 8 && !candidates.empty());
  auto rank = [&](std::uint8_t k) { return rank_of(st, k); };
  // Starts at 1 to keep row 102 first; the rest go by falling rank.
  for (std::size_t i = 1; i < picks.size(); ++i)
    for (std::size_t j = i + 1; j < picks.size(); ++j)
      if (rank(picks[i]) < rank(picks[j])) std::swap(picks[i], picks[j]);
  const auto mode = static_cast<std::uint8_t>(std::max<std::size_t>(std::min<std::size_t>(picks.size() - 1, 255), 1));

  std::uint32_t placed = 0;
  for (std::size_t p = 0; p < picks.size() && placed < 8;) {
    const std::uint8_t k = picks[p];
    const std::uint8_t size = rank(k);
    // On false the same pick is tried again, as p moves on only after success. A business of size
    // 8 with nothing placed yet ends the loop by setting placed to 8.
    if (!ring_pick(st, used, rows, rng, s, step, k, size, mode, placed)) continue;
    if (size == 8 && placed == 0) {
      eight_slot(st, used, rows, rng, s, step, k);
      placed = 8;
    }
    ++p;
  }
  filler(st, used, rng);
}

}  // namespace sim::city_gen::new_city::lots
