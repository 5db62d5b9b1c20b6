// The area search of a collect order from the corner of the 80 x 64-block
// city to the one business left in the opposite corner block: goal under
// 50 us a search. Rings that miss the area are passed over unbuilt.
#include <benchmark/benchmark.h>

#include <vector>

#include "sim/map/path/street_city.hpp"
#include "sim/orders/business/order_business.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::world::object;
constexpr std::int32_t W = 80, H = 64;

struct Corner {
  sim::world::map::Map map = street_fx::street_city({W, H, -1, {}});
  sim::world::World w = world_fx::world_of({world_fx::person(Class::Gangster, 0, 0), world_fx::obj(Class::Gang),
                                            world_fx::person(Class::Civilian, 0, 0)});
  sim::world::Person p;
  Corner() {
    w.game.city = city_fx::city_of(W, H, 10, formats::save::city::body::Kind10{}).game.city;
    for (std::int32_t y = 0; y < 5 * H; ++y)
      for (std::int32_t x = 0; x < 5 * W; ++x) {
        const bool inner = x % 5 != 0 && x % 5 != 4 && y % 5 != 0 && y % 5 != 4;
        city_fx::tile(w, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)).base.own_kind = inner ? 3 : 0;
      }
    w.obj_mut(0).links.push_back(world_fx::link("+0x74", To{1}));
    w.obj_mut(2).data.entity()->kind = 15;
    w.tile_links.push_link({static_cast<std::uint32_t>(W * H - 1), 18, To{2}, To{1}});  // tile (398, 318)
    p = *sim::world::Person::load(w, 0);
    p.pos = {0, 0, 48, 48};
    auto& h = p.head.emplace();
    std::vector<std::uint8_t> bits(W * H / 8, 0);
    bits.back() = 0x01;  // the last block
    h.grid_28 = {W, H, formats::save::objects::GridBytes(bits)};
  }
};

void BM_PickTileFromTheCorner(benchmark::State& state) {
  Corner c;
  for (auto _ : state) {
    const auto at = sim::orders::business::pick_tile(c.w, c.map, c.p, 7);
    if (at.x != 398 || at.y != 318) state.SkipWithError("the business was not found");
    benchmark::DoNotOptimize(at);
  }
}
BENCHMARK(BM_PickTileFromTheCorner)->Unit(benchmark::kMicrosecond);

}  // namespace
