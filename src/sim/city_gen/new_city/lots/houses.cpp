/*
 * Fills residential blocks in one of two ways. houses gives the inner square to a single owner,
 * whose anchor cell the surrounding parts refer to, and works through the caller's used cells.
 * small_lots instead walks three lines of a fixed pattern and sets parts and ground without
 * looking at used cells. Both act on st.current_block, which must be set beforehand.
 */
#include "sim/city_gen/new_city/lots/houses.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "sim/city_gen/new_city/lots/cells.hpp"
#include "sim/city_gen/new_city/lots/frame.hpp"
#include "sim/city_gen/new_city/lots/owners.hpp"

namespace sim::city_gen::new_city::lots {

namespace {

// One entry of a small-lot line: 0 building (kind w), 1 ground (kind w),
// 2 yard on the entry before, 3 building of the pattern's drawn kind.
struct Entry {
  // For action 2 the value is not read.
  std::uint8_t action, value;
};
using Line = std::vector<Entry>;

const std::array<std::array<Line, 3>, 8>& patterns() {
  static const std::array<std::array<Line, 3>, 8> t = {{
      {{{{0, 2}, {1, 56}, {1, 60}}, {{0, 1}, {1, 59}, {2, 0}, {1, 59}}, {{0, 1}, {1, 59}, {2, 0}, {1, 63}}}},
      {{{{0, 0}, {1, 56}, {1, 60}}, {{0, 0}, {1, 59}, {2, 0}, {1, 59}, {2, 0}}, {{0, 0}, {1, 58}, {1, 63}}}},
      {{{{0, 1}, {1, 56}, {1, 60}}, {{0, 1}, {1, 59}, {2, 0}, {1, 59}, {2, 0}}, {{0, 1}, {1, 58}, {1, 63}}}},
      {{{{0, 2}, {1, 59}, {2, 0}, {1, 60}}, {{0, 2}, {1, 59}, {2, 0}, {1, 59}}, {{0, 2}, {1, 58}, {1, 63}}}},
      {{{{0, 1}, {1, 56}, {1, 61}}, {{0, 1}, {1, 59}, {2, 0}, {1, 59}, {2, 0}}, {{1, 63}, {1, 58}, {1, 62}}}},
      {{{{1, 61}, {1, 56}, {1, 60}}, {{0, 0}, {1, 59}, {2, 0}, {1, 59}}, {{0, 0}, {1, 59}, {2, 0}, {1, 63}}}},
      {{{{3, 0}, {1, 60}, {1, 61}}, {{3, 0}, {1, 59}, {2, 0}, {1, 59}, {2, 0}}, {{3, 0}, {1, 63}, {1, 62}}}},
      {{{{1, 60}, {1, 56}, {1, 61}}, {{0, 2}, {1, 59}, {2, 0}, {1, 57}}, {{0, 2}, {1, 59}, {2, 0}, {1, 62}}}},
  }};
  return t;
}

std::array<std::uint32_t, 3> offsets(std::uint32_t pattern) {
  if (pattern == 4 || pattern == 7) return {1, 2, 3};
  if (pattern == 6) return {2, 1, 3};
  return {3, 2, 1};
}

}  // namespace

std::uint32_t houses(StreetTiles& st, Used& used, GameRng& rng) {
  pavement_ring(st, used, rng);
  // Drawn here to keep its place in the random sequence, though it only decides the return value
  // at the end: 7 % 3 = 1 returns 1.
  const std::uint32_t d0 = rng.next();
  if (!used[12]) {
    const Look centre = look(st, rng, 13, 0);
    used[12] = true;
    BuildTile p = part(0x800, 0x10, 1, centre.number);
    p.flags28 = 0x10;
    put(st, 12, p);
  }
  const std::uint8_t anchor = rng.next() % 2 ? 17 : 7;
  const Look house = look(st, rng, 9, static_cast<std::int32_t>(rng.next() & 3));
  ++st.house_count;
  const auto owner = static_cast<std::uint32_t>(st.owner_lots.size());
  owner_actor_init(st, rng);
  st.owner_lots.push_back({st.current_block, anchor});
  st.owner_spots.emplace_back(owner, 18);
  // The draws are not in field order: d4 gives 0 to 50, d3 gives 10 to 90 and d5 gives 80 to 120.
  const std::uint32_t d3 = rng.next(), d4 = rng.next(), d5 = rng.next();
  st.owner_setups[owner] = {1, static_cast<std::uint8_t>(d4 % 51), static_cast<std::uint8_t>(10 + d3 % 81),
                            static_cast<std::uint8_t>(80 + d5 % 41)};
  used[anchor] = true;
  put(st, anchor, part(0x800, 0, 9, house.number));
  // Cell 12 and the anchor are used by now, so at most seven cells remain; each gets its own look
  // and a part tied to the anchor.
  for (std::uint8_t c : INNER_CELLS) {
    if (used[c]) continue;
    used[c] = true;
    const Look l = look(st, rng, 9, static_cast<std::int32_t>(rng.next() & 3));
    put(st, c, business_part(l.number, anchor));
  }
  switch (d0 % 3) {
    case 0: return 2;
    case 1: return 1;
    default: return 3;
  }
}

void small_lots(StreetTiles& st, GameRng& rng, std::uint32_t pattern) {
  ++st.small_lot_count;
  std::uint32_t k = 0;
  // Only pattern 6 makes this draw, one kind shared by its three lines.
  if (pattern == 6) k = rng.next() % 3;
  const auto u = offsets(pattern);
  const auto& lines = patterns()[pattern & 7];
  for (std::uint32_t v = 1; v <= 3; ++v) {
    std::uint32_t n = 0;
    std::uint32_t previous = 5 * u[0] + v;
    for (const Entry& e : lines[v - 1]) {
      const std::uint32_t cell = 5 * u[std::min<std::uint32_t>(n, 2)] + v;
      switch (e.action) {
        case 0:
        case 3: {
          const Look l = look(st, rng, 10, e.action == 3 ? static_cast<std::int32_t>(k) : e.value);
          put(st, cell, part(0x800, 0, 10, l.number));
          break;
        }
        case 1:
          set_kind_of(st, st.current_block, cell, e.value);
          kind(st, rng, e.value);
          break;
        default:
          st.street_looks[st.at(st.current_block)][cell_at(previous)] =
              static_cast<std::uint16_t>(st.ground_base() + 41);
          st.last_set = BlockCell{st.current_block, static_cast<std::uint8_t>(previous)};
          kind(st, rng, 41);
          // A yard takes no cell of its own, so previous and n stay as they are.
          continue;
      }
      previous = cell;
      ++n;
    }
  }
}

std::vector<Bytes> street_b28(const StreetTiles& st) { return st.pavement; }

}  // namespace sim::city_gen::new_city::lots
