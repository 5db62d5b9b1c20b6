/*
 * Keeps the Hold the City counters: how many weeks in a row each of eight slots has held at least
 * 60 percent of the tallied items. week_end updates them from counts and reports a win or a loss,
 * and the record functions save and restore them with the two switches.
 */
#include "sim/week/hold_city.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "sim/week/tallies.hpp"
#include "sim/world/world.hpp"

namespace sim::week::hold_city {

std::array<std::uint64_t, 9> counts(const world::World& w) {
  std::array<std::uint64_t, 9> c{};
  for (const auto& item : tally_items(w)) {
    // Items without an owner below 8 still enter the total in c[8], which lowers every share.
    if (item.second && *item.second < 8) ++c[*item.second];
    ++c[8];
  }
  return c;
}

std::uint8_t week_end(world::World& w, std::uint32_t me) {
  auto& h = w.hold_city;
  if (!h.win && !h.loss) return 0;
  const auto c = counts(w);
  const std::size_t g = std::min<std::size_t>(w.gang_slots.size(), 8);
  // With no items, 0 >= 0 would let every living gang hold the city.
  if (c[8] == 0) {
    h.weeks.fill(0);
  } else {
    for (std::size_t k = 0; k < 8; ++k) {
      // Whole-number comparison: 3 of 5 gives 300 >= 300 and holds.
      const bool holds = k < g && w.week_state.alive[k] != 0 && 100 * c[k] >= 60 * c[8];
      // Capped at 255 so a long hold cannot wrap to 0.
      h.weeks[k] = holds ? static_cast<std::uint8_t>(std::min(h.weeks[k] + 1, 255)) : 0;
    }
  }
  // Reached in the fourth week in a row; the player's win is tested before any rival's.
  if (me < 8 && h.win && h.weeks[me] > 3) return PLAYER_HOLDS;
  if (h.loss)
    for (std::size_t k = 0; k < g; ++k)
      if (k != me && h.weeks[k] > 3) return RIVAL_HOLDS;
  return 0;
}

std::optional<std::vector<std::uint8_t>> fan_records(const world::World& w) {
  const auto& h = w.hold_city;
  if (!h.win && !h.loss) return std::nullopt;
  // Length 10 covers the switches, the count and eight counters.
  std::vector<std::uint8_t> r = {TAG, 10, 0, 0, 0, static_cast<std::uint8_t>((h.win ? 1 : 0) | (h.loss ? 2 : 0)), 8};
  r.insert(r.end(), h.weeks.begin(), h.weeks.end());
  return r;
}

std::expected<void, std::string> load_fan_records(world::World& w, std::span<const std::uint8_t> records) {
  const std::uint64_t size = records.size();
  if (size <= 4) return {};
  std::optional<world::HoldCity> found;
  for (std::uint64_t t = 0; t + 5 <= size;) {
    const std::uint64_t m = std::uint64_t{records[t + 1]} | std::uint64_t{records[t + 2]} << 8 |
                            std::uint64_t{records[t + 3]} << 16 | std::uint64_t{records[t + 4]} << 24;
    const std::uint64_t end = t + 5 + m;
    if (end > size) break;
    if (records[t] == TAG) {
      // The upper limit, with the check on n, keeps the copy within eight counters.
      if (m < 2 || m > 10)
        return std::unexpected(base::cat("Hold the City record at byte ", t, ": ", m, " bytes, 2 to 10 expected"));
      const auto payload = records.subspan(static_cast<std::size_t>(t + 5), static_cast<std::size_t>(m));
      const std::size_t n = payload[1];
      if (n > m - 2)
        return std::unexpected(base::cat("Hold the City record at byte ", t, ": ", n, " counters in ", m - 2,
                                          " bytes"));
      world::HoldCity h;
      h.win = (payload[0] & 1) != 0;
      h.loss = (payload[0] & 2) != 0;
      std::copy_n(payload.begin() + 2, n, h.weeks.begin());
      // The last record wins, and the world changes only after the whole walk succeeds.
      found = h;
    }
    t = end;
  }
  if (found) w.hold_city = *found;
  return {};
}

}  // namespace sim::week::hold_city
