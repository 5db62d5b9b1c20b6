/*
 * Counts gang slots per place and sorts a block's 25 tiles into buildings and open tiles. The
 * functions share no state: each works on the values passed in and returns a fresh result.
 */
#include "sim/week/city_week.hpp"

#include "base/fatal.hpp"
#include "base/text.hpp"

namespace sim::week::city_week {

Tally tally(std::size_t n, std::size_t g, std::vector<TallyItem> items) {
  Tally t;
  t.first_rows.assign(n + EXTRA_PLACES, Counts{});
  t.second_rows.assign(n + EXTRA_PLACES, Counts{});
  for (const TallyItem& it : items) {
    if (it.place < 0 || static_cast<std::size_t>(it.place) >= n + EXTRA_PLACES)
      base::fatal(base::cat("internal error: tally place ", it.place, " of ", n, " + 15"));
    const auto p = static_cast<std::size_t>(it.place);
    const auto count = [&](std::optional<std::uint8_t> slot, std::vector<Counts>& rows, std::array<std::int32_t, 8>& totals) {
      // An empty slot, or one at or past g, is skipped quietly, while a bad place stops the
      // program; the test against 8 keeps the index inside a Counts row.
      if (!slot || *slot >= g || *slot >= 8) return;
      ++rows[p][*slot];
      ++totals[*slot];
    };
    count(it.first, t.first_rows, t.first_totals);
    count(it.second, t.second_rows, t.second_totals);
  }
  return t;
}

std::uint32_t count_buildings(const Cells& cells) {
  std::uint32_t n = 0;
  for (const Cell& c : cells)
    if ((c.kind == 3 || c.kind == 9) && !c.taken) ++n;
  return n;
}

std::array<bool, 25> open_tiles(const Cells& cells, bool centre_allowed) {
  std::array<bool, 25> open{};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const Cell& c = cells[i];
    // Tile 12 is row 2, column 2 of the 5 by 5 block, its centre.
    if (c.kind == 1) open[i] = i != 12 || centre_allowed;
    else if (c.kind == 2) open[i] = true;
    else if (c.kind == 3 || c.kind == 9) open[i] = !c.taken;
  }
  return open;
}

}  // namespace sim::week::city_week
