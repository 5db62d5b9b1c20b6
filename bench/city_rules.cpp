// City rules on a 4-gang 40 x 32 synthetic world: the loader's draw count,
// and the lot tile array with the record choice for every inner empty lot
// of every block.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "sim/economy/block_lots.hpp"
#include "sim/lifecycle/load_draws.hpp"
#include "sim/support/save_world.hpp"
#include "sim/world/game_fields.hpp"
#include "synth/save.hpp"

namespace {

// Aborts when the save can't be made, so no benchmark here ever times an empty world.
sim::world::World city() {
  auto s = synth::make_save({4, 40, 32, true, 7});
  if (!s) std::abort();
  auto w = save_world::world_of_save(*s);
  // Block types whose lots draw their records.
  std::uint32_t i = 0;
  // The increment comes after the remainder is taken, so types cycle through 11 to 18: block 0
  // gets 11, block 7 gets 18 and block 8 gets 11 again.
  for (auto& b : w.game.city.blocks.iter_mut()) b.block_type = 11 + i++ % 8;
  return w;
}

void BM_LoaderDraws(benchmark::State& state) {
  const auto w = city();
  for (auto _ : state) benchmark::DoNotOptimize(sim::lifecycle::load_draws::loader_draws(w));
}
BENCHMARK(BM_LoaderDraws)->Unit(benchmark::kMicrosecond);

void BM_LotChoicesOfEveryBlock(benchmark::State& state) {
  const auto w = city();
  namespace gf = sim::world::game_fields;
  std::vector<sim::economy::lot_build::LotRecord> records;
  for (const auto& b : w.game.economy.businesses)
    records.push_back({static_cast<std::int32_t>(gf::business_capacity(b)), static_cast<std::int32_t>(gf::business_held(b)),
                       gf::business_size(b), gf::business_min_value(b), gf::business_max_value(b)});
  const auto classes = sim::economy::block_lots::econ_groups(w);
  // Seeded once and not reset between iterations, so later passes go on from wherever earlier
  // picks left it.
  sim::core::rng::GameRng rng{1};
  for (auto _ : state) {
    std::uint32_t chosen = 0;
    for (std::uint32_t block = 0; block < w.game.city.blocks.size(); ++block) {
      // Built once per block inside the timed loop, so its cost is part of the result; the nine
      // positions below share it.
      const auto tiles = sim::economy::block_lots::lot_tiles(w, block);
      const auto& b = w.game.city.blocks[block];
      // Coordinates 1 to 3 skip the block's outer ring, giving at most 9 picks a block, or 11,520
      // over 1,280 blocks.
      for (std::uint32_t x = 1; x <= 3; ++x)
        for (std::uint32_t y = 1; y <= 3; ++y)
          if (tiles[sim::economy::lot_build::lot_index(x, y)].kind == 1)
            chosen += sim::economy::lot_build::choose_record(tiles, x, y, b.block_type, b.land_value, classes, records, rng).has_value();
    }
    benchmark::DoNotOptimize(chosen);
  }
}
BENCHMARK(BM_LotChoicesOfEveryBlock)->Unit(benchmark::kMicrosecond);

}  // namespace
