/*
 * Decides how many officers patrol each cell of the city, then moves officers between the free
 * list and the cells until the counts fit. allocate_with takes the total from patrol_total, has
 * cells split it by score, and walks the grid once per gang column and once more for cells without
 * a flag, with Run doing the moves. One generator serves the leftover units, the sorts and the
 * start searches, so changing the order of these steps changes later draws. The officer table and
 * ctx.positions share one index and grow together.
 */
#include "sim/law/patrol/alloc.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "formats/save/objects/field_types.hpp"
#include "sim/core/divergence.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/core/rng.hpp"
#include "sim/law/patrol/points.hpp"
#include "sim/law/police_week/squad_record.hpp"
#include "sim/law/police_week/sweep.hpp"

namespace sim::law::patrol::alloc {

namespace {

constexpr std::int32_t CELL = 4;
constexpr std::int32_t NO_FLAG_WEIGHT = 128;

}  // namespace

// The cap of 100 comes before the scaling, so a scaled total can exceed it. A total of 80, pairs
// summing to 40 and a divisor of 355 give a factor of 10 + 355 = 365 and a result of 80 * 365 /
// 355 = 82.
std::int32_t patrol_total(const Input& in) {
  std::int32_t t = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{in.base} + in.extra, 100));
  if (!in.scale) return t;
  if (in.divisor == 0) {
    core::divergence::hit(NOTE_UNSCALED);
    return t;
  }
  std::int32_t sum = 0;
  for (const auto& [p, m] : in.pairs) sum += std::int32_t{p} - std::int32_t{m};
  const std::int64_t factor = (sum >> 2) + 355;
  return static_cast<std::int32_t>(std::int64_t{t} * factor / in.divisor);
}

// Blocks past the last full group of four belong to no cell: a width of 42 gives 10 columns. A
// flagged block weighs the mean of its flags' weights, so 200 and 100 give 150.
Grid cells(const Input& in, std::int32_t total, core::rng::GameRng& rng) {
  const std::int32_t columns = std::max(in.width, 0) / CELL, rows = std::max(in.height, 0) / CELL;
  if (columns == 0 || rows == 0) return {};
  const std::size_t n = std::min<std::uint32_t>(in.kinds, 8);
  Grid grid(static_cast<std::size_t>(columns), std::vector<Cell>(static_cast<std::size_t>(rows)));
  std::int64_t scores = 0;
  for (std::int32_t j = 0; j < columns; ++j)
    for (std::int32_t k = 0; k < rows; ++k) {
      Cell& c = grid[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)];
      std::int64_t sa = 0, sb = 0, sp = 0;
      for (std::int32_t y = CELL * k; y < CELL * k + CELL; ++y)
        for (std::int32_t x = CELL * j; x < CELL * j + CELL; ++x) {
          // A block list shorter than the map reads as unflagged blocks with zero values instead
          // of running past its end.
          const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(in.width) * static_cast<std::size_t>(y);
          const BlockInfo b = i < in.blocks.size() ? in.blocks[i] : BlockInfo{};
          std::int32_t weight = 0, set = 0;
          for (std::size_t f = 0; f < n; ++f)
            if (b.flags[f]) {
              weight += in.weights[f];
              ++set;
              c.present[f] = 1;
            }
          sa += b.a;
          sb += b.b;
          sp += set ? weight / set : NO_FLAG_WEIGHT;
        }
      c.score = static_cast<std::int32_t>(sa / 16 + sb / 16 + sp / 16);
      scores += c.score;
    }
  // Shares round down: a total of 10 over scores of 100 and 200 gives 3 and 6, and one unit is
  // left for the draws. When every score is 0 the whole total is drawn.
  std::int64_t rest = total;
  if (scores != 0)
    for (auto& column : grid)
      for (auto& c : column) {
        c.wanted = static_cast<std::int32_t>(std::int64_t{total} * c.score / scores);
        rest -= c.wanted;
      }
  for (; rest >= 1; --rest) {
    const std::uint32_t d1 = rng.next();
    const std::uint32_t d2 = rng.next();
    ++grid[d1 % static_cast<std::uint32_t>(columns)][d2 % static_cast<std::uint32_t>(rows)].wanted;
  }
  return grid;
}

namespace {

// The area grid of the map's size with the cell's blocks set.
formats::save::objects::BitGrid cell_area(const Context& ctx, std::int32_t j, std::int32_t k) {
  return police_week::block_area(ctx.area_w, ctx.area_h, CELL * j, CELL * k, CELL * j + CELL, CELL * k + CELL);
}

using Index = std::uint32_t;

struct Run {
  Patrols<Index>& patrols;
  core::rng::GameRng& rng;
  Context& ctx;
  std::vector<world::object::ObjId>& table;
  AllocResult<Index>& out;

  OfficerPos& pos(Index i) {
    if (i >= ctx.positions.size()) base::fatal("patrol officer without a position");
    return ctx.positions[i];
  }

  // Takes the last officer, who has the highest key after an ascending sort. His copied position
  // is found under the new index only while positions and table are equally long.
  void release(std::vector<Officer<Index>>& list) {
    Officer<Index> o = list.back();
    list.pop_back();
    out.released.push_back(o.id);
    if (o.id >= table.size()) base::fatal("patrol officer outside the officer table");
    const auto fresh = static_cast<Index>(table.size());
    table.push_back(table[o.id]);
    const OfficerPos copy = pos(o.id);
    ctx.positions.push_back(copy);
    o.id = fresh;
    patrols.free.push_back(o);
    out.events.push_back({true, fresh, 0, 0});
  }

  // Takes the first free officer, who has the lowest key after a sort. He is posted even when no
  // start is found, and then keeps his old position.
  void post(std::vector<Officer<Index>>& list, std::int32_t j, std::int32_t k) {
    const Officer<Index> o = patrols.free.front();
    patrols.free.erase(patrols.free.begin());
    if (o.id >= table.size()) base::fatal("patrol officer outside the officer table");
    OfficerPos& at = pos(o.id);
    (void)police_week::copy_draws(ctx.map, rng, at.pos);
    core::draw_probe::mark(PROBE_START, table[o.id], rng.state);
    ctx.states.push_back(rng.state);
    const auto start = point::start_pos(ctx.map, rng, cell_area(ctx, j, k), START_TRIES, &ctx.business);
    OfficerPos& now = pos(o.id);
    if (!start) ++ctx.no_start;
    else if (!now.fixed) now.pos = *start;
    ctx.starts.push_back(start);
    out.assigned.push_back({o.id, j, k});
    out.events.push_back({false, o.id, j, k});
    list.push_back(o);
  }
};

}  // namespace

AllocResult<std::uint32_t> allocate_with(const Input& in, Patrols<std::uint32_t>& patrols, core::rng::GameRng& rng,
                                         bool revisit_guard, Context& ctx, std::vector<world::object::ObjId>& table) {
  AllocResult<Index> out;
  out.total = patrol_total(in);
  out.grid = cells(in, out.total, rng);
  const std::size_t columns = out.grid.size(), rows = columns ? out.grid[0].size() : 0;
  if (patrols.cells.size() < columns) patrols.cells.resize(columns);
  for (auto& column : patrols.cells)
    if (column.size() < rows) column.resize(rows);
  std::vector<std::vector<bool>> visited(columns, std::vector<bool>(rows, false));
  const std::size_t g = std::min<std::uint32_t>(in.kinds, 8);
  Run run{patrols, rng, ctx, table, out};
  for (std::size_t h = 0; h <= g; ++h)
    for (std::size_t j = 0; j < columns; ++j)
      for (std::size_t k = 0; k < rows; ++k) {
        Cell& cell = out.grid[j][k];
        const bool any = std::any_of(cell.present.begin(), cell.present.end(), [](std::uint8_t f) { return f != 0; });
        if (h < g ? cell.present[h] != 1 : any) continue;
        // A cell flagged for two gangs comes up in two passes. Its wanted count is 0 once handled,
        // so without the guard the second pass releases every officer the first one left there.
        if (revisit_guard && visited[j][k]) continue;
        visited[j][k] = true;
        const std::int32_t wanted = cell.wanted;
        auto& list = patrols.cells[j][k];
        if (h < g) {
          out.wanted_sums[h] += wanted;
          // The sort runs even when the cell already has its number, so its draws are part of the
          // sequence either way.
          if (patrols.free.size() > 1) {
            const FreeSort rec{static_cast<std::uint32_t>(h), rng.state, rng.drawn};
            patrols.free = sort_top(rng, std::move(patrols.free), h);
            out.sorts.push_back({rec.kind, rec.state, rng.drawn - rec.draws});
          }
          if (list.size() > 1) list = sort_top(rng, std::move(list), h);
        }
        while (static_cast<std::int64_t>(list.size()) > wanted) run.release(list);
        while (static_cast<std::int64_t>(list.size()) < wanted && !patrols.free.empty())
          run.post(list, static_cast<std::int32_t>(j), static_cast<std::int32_t>(k));
        cell.wanted = 0;
      }
  return out;
}

}  // namespace sim::law::patrol::alloc
