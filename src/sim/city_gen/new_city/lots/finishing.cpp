/*
 * Runs the plan's finishing passes over a copy of the ground kinds, then merges the outcome into
 * the lot layer. finish_city builds the grid and hands finish_with three callbacks: looks and
 * marks collect in a FinishPass, while furniture goes straight into st. fold_back starts once the
 * passes have ended and pairs looks with cells by position alone, so the order in which they were
 * collected must be kept.
 */
#include "sim/city_gen/new_city/lots/finishing.hpp"

#include <string>
#include <utility>

#include "base/fatal.hpp"
#include "sim/city_gen/new_city/lots/computations.hpp"

namespace sim::city_gen::new_city::lots {

std::vector<plan::FinishLook> finish_city(StreetTiles& st, GameRng& rng, const plan::CityPlan& plan) {
  if (plan.blocks.size() != st.block_count)
    base::fatal("lot layer: " + std::to_string(st.block_count) + " blocks for a plan of " +
                std::to_string(plan.blocks.size()));
  plan::finish::Grid grid;
  grid.kinds = plan_kinds(plan);
  grid.looks = plan_looks(plan);
  grid.tiles = st.kinds;
  grid.width = plan.width;
  grid.height = plan.height;
  FinishPass pass;
  const plan::finish::LookSink look = [&](GameRng& r, std::int32_t code) {
    Look l;
    (void)nb::look_generate(*st.views, l, 0, code, 2, 2, r);
    pass.looks.push_back(std::move(l));
  };
  const plan::finish::FurnSink furniture = [&](std::uint32_t b, std::uint8_t c, const Furn& f) {
    st.furniture[st.at(b)][c].push_back(f);
  };
  const plan::finish::TileSink mark = [&](std::uint32_t b, std::uint8_t c) { pass.marks.push_back({b, c}); };
  pass.pieces = plan::finish::finish_with(rng, grid, plan.avenue_cols, plan.avenue_rows, plan.river, look, furniture,
                                          mark);
  pass.kinds = std::move(grid.tiles);
  fold_back(st, pass);
  return pass.pieces;
}

void fold_back(StreetTiles& st, const FinishPass& pass) {
  // An index past the looks drawn gives no look, which clears the cell's entry instead of reading
  // out of range.
  auto look_at = [&](std::size_t i) { return i < pass.looks.size() ? std::optional<Look>(pass.looks[i]) : std::nullopt; };
  for (std::size_t i = 0; i < pass.marks.size(); ++i)
    st.tile_looks[st.at(pass.marks[i].block)][pass.marks[i].cell] = look_at(i);
  // With 3 marks, piece 0 takes look 3.
  for (std::size_t k = 0; k < pass.pieces.size(); ++k)
    st.tile_looks[st.at(pass.pieces[k].block)][pass.pieces[k].tile] = look_at(pass.marks.size() + k);
  const std::uint16_t base = st.ground_base();
  // Compares against the old kinds, so it must run before st.kinds is replaced below. A cell that
  // lost its kind drops its pavement but keeps its street look.
  for (std::size_t b = 0; b < st.kinds.size() && b < pass.kinds.size(); ++b)
    for (std::size_t c = 0; c < CELLS; ++c) {
      const auto& now = pass.kinds[b][c];
      if (st.kinds[b][c] == now) continue;
      st.pavement[b][c].reset();
      if (now) st.street_looks[b][c] = static_cast<std::uint16_t>(base + *now);
    }
  st.kinds = pass.kinds;
  // Comes last so that a piece's street look wins over the one set from its cell's kind.
  for (const auto& p : pass.pieces)
    st.street_looks[st.at(p.block)][p.tile] = static_cast<std::uint16_t>(base + static_cast<std::uint32_t>(p.kind));
}

}  // namespace sim::city_gen::new_city::lots
