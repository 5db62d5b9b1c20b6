// The plan check of one lieutenant with 20 plans, three of them area orders
// on full-map tile grids (200 by 160), with the order-time cache cold (every
// area's bytes new) and warm (the tours kept from the check before); and
// keeping the 10 cells of a 200 by 160 grid nearest a point.
// Goals: cold below 2 ms, warm below 0.3 ms, keeping below 1 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "sim/plans/areas.hpp"
#include "sim/plans/checks.hpp"
#include "sim/plans/expand.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/plans/plans_fx.hpp"
#include "sim/plans/store.hpp"

namespace {

using namespace sim::plans;
using formats::save::objects::GridBytes;
using plans_fx::ObjId;
using plans_fx::World;

// The inner tiles of the blocks from (bx, by), `n` blocks to the east.
std::vector<Cell> inner_tiles(std::int32_t bx, std::int32_t by, std::int32_t n) {
  std::vector<Cell> out;
  for (std::int32_t b = 0; b < n; ++b)
    for (std::int32_t y = 1; y <= 3; ++y)
      for (std::int32_t x = 1; x <= 3; ++x) out.emplace_back(5 * (bx + b) + x, 5 * by + y);
  return out;
}

struct Bench {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids, 40, 32);
  std::uint16_t serial = 0;

  Bench() {
    // Short orders, so that the greedy slot filling places them all; area
    // tours cost their visits only.
    for (auto& row : w.tables.crime_types) row.value1 = 200;
    for (std::uint8_t k : {15, 18, 19}) w.tables.crime_types[k].value1 = 0;
    w.obj_mut(ids.gang).data.get<plans_fx::Class::Gang>()->cash = 100000;
    for (std::uint32_t i = 0; i < 14; ++i)
      w.add_object(plans_fx::Class::Hood,
                   plans_fx::ObjData(plans_fx::hood_at(1000 + i, static_cast<std::int16_t>(8 + i % 4), 8)),
                   plans_fx::Owner{ids.lt_a, "hoods_a"});
    const std::uint8_t areas[] = {18, 15, 19};
    for (std::int32_t a = 0; a < 3; ++a) {
      store::OrderCard c = plans_fx::card(areas[a]);
      c.area = tile_area(inner_tiles(2 * a, 2, 2));
      store::add_plan(w, ids.lt_a, c, serial);
    }
    const std::uint8_t kinds[] = {2, 8, 10, 21, 27, 28, 31, 6};
    for (std::int32_t i = 0; i < 17; ++i) {
      store::OrderCard c = plans_fx::card(kinds[i % 8], static_cast<std::int16_t>(2 + 7 * i % 40),
                                          static_cast<std::int16_t>(3 + 5 * i % 30));
      c.flags = static_cast<std::uint16_t>((i % 2 ? sim::world::order_flags::PRIORITY : 0) | (i % 3 ? 0 : sim::world::order_flags::WAIT));
      c.money = 100;
      if (i % 5 == 0) c.group_object = ids.hoods[i % 2];
      store::add_plan(w, ids.lt_a, c, serial);
    }
  }

  // New bytes (equal ones) for every plan's area, so that no tour is kept for them.
  void fresh_areas() {
    for (auto& p : store::t1f_mut(w, ids.lt_a).plans_a)
      p.head.grid_28.data = GridBytes(std::vector<std::uint8_t>(p.head.grid_28.data.begin(), p.head.grid_28.data.end()));
  }
  std::int32_t check() { return check_code(checks::run_check(w, ids.gang, ids.lt_a, serial).result); }
};

// Checks run one after another on one world; the plans stay as they are
// filed (a check rewrites their schedule values, targets and slots only).
void BM_RunCheckCold(benchmark::State& state) {
  Bench b;
  std::int32_t code = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.fresh_areas();
    state.ResumeTiming();
    code = b.check();
    benchmark::DoNotOptimize(code);
  }
  state.counters["code"] = code;
}

void BM_RunCheckWarm(benchmark::State& state) {
  Bench b;
  std::int32_t code = b.check();
  for (auto _ : state) {
    code = b.check();
    benchmark::DoNotOptimize(code);
  }
  state.counters["code"] = code;
}

void BM_KeepNear(benchmark::State& state) {
  BitGrid full = galloc(TILES_W, TILES_H);
  std::mt19937 rng(7);
  while (gcount(full) < 5000)
    sim::world::gset(full, static_cast<std::int32_t>(rng() % TILES_W), static_cast<std::int32_t>(rng() % TILES_H));
  for (auto _ : state) {
    BitGrid g = full;
    gkeep_near(g, 10, 100, 80);
    benchmark::DoNotOptimize(g.data.bytes().data());
  }
}

BENCHMARK(BM_RunCheckCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunCheckWarm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeepNear)->Unit(benchmark::kMicrosecond);

}  // namespace
