#include "sim/law/patrol/alloc.hpp"

#include <algorithm>

#include "sim/core/divergence.hpp"
#include "sim/core/rng.hpp"

namespace sim::law::patrol::alloc {

namespace {

constexpr std::int32_t CELL = 4;
constexpr std::int32_t NO_FLAG_WEIGHT = 128;

}  // namespace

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

}  // namespace sim::law::patrol::alloc
