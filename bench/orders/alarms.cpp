// The alarms of 200 squads finishing their orders in one tick on the
// 40 x 32-block city: each raises the 121 tile alarms of the square around
// its leader (kind 20, both modes, delivered at once) through
// alarm_tile_mode and kind_20_world. Goal under 3 ms for the lot.
#include <benchmark/benchmark.h>

#include <vector>

#include "sim/map/path/street_city.hpp"
#include "sim/orders/squad/squad_enter.hpp"
#include "sim/people/people_run.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::world::object;
constexpr std::int32_t W = 40, H = 32, SQUADS = 200;

struct City {
  sim::world::map::Map map = street_fx::street_city({W, H, -1, {}});
  sim::world::World w;
  sim::people::PeopleRun run;
  std::vector<sim::world::Pos> leaders;
  City() {
    std::vector<Object> objects;
    for (std::int32_t i = 0; i < SQUADS; ++i) {
      // Spread over the city: every block column, rows stepped by 5.
      const auto x = static_cast<std::int16_t>((i * 37) % (5 * W));
      const auto y = static_cast<std::int16_t>((i * 53) % (5 * H));
      objects.push_back(world_fx::person(Class::Gangster, x, y));
      leaders.push_back(sim::world::Pos::at(x, y, 48, 48));
    }
    w = world_fx::world_of(std::move(objects));
    w.game.city = city_fx::city_of(W, H, 10, formats::save::city::body::Kind10{}).game.city;
    for (std::int32_t y = 0; y < 5 * H; ++y)
      for (std::int32_t x = 0; x < 5 * W; ++x) {
        const bool inner = x % 5 != 0 && x % 5 != 4 && y % 5 != 0 && y % 5 != 4;
        city_fx::tile(w, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)).base.own_kind = inner ? 10 : 0;
      }
    run.tables.map = &map;
  }
};

void BM_OrderEndAlarms200Squads(benchmark::State& state) {
  City c;
  for (auto _ : state) {
    for (std::int32_t i = 0; i < SQUADS; ++i) {
      const auto& at = c.leaders[static_cast<std::size_t>(i)];
      for (std::int32_t dx = -5; dx <= 5; ++dx)
        for (std::int32_t dy = -5; dy <= 5; ++dy)
          sim::orders::squad::alarm_tile_mode(c.w, c.run, static_cast<ObjId>(i),
                                                    static_cast<std::int16_t>(at.x + dx),
                                                    static_cast<std::int16_t>(at.y + dy), 20, 3, true);
    }
    benchmark::ClobberMemory();
  }
  state.counters["alarms"] = SQUADS * 121;
  state.SetLabel("goal < 3 ms");
}
BENCHMARK(BM_OrderEndAlarms200Squads)->Unit(benchmark::kMillisecond);

}  // namespace
