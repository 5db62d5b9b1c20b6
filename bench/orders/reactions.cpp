// A squad leader's reactions in a crowded district: 300 gangsters of two
// gangs and 80 police squad leaders on a 20 x 20-tile street, 1,000 calls of
// fight_gang and fight_officers over the world's counts. The leader's wait
// order keeps every call from changing the world, so each one counts the
// whole district again. Goal under 30 ms for the 1,000 calls.
#include <benchmark/benchmark.h>

#include "sim/combat/support/gang_street.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/world/order_flags.hpp"

namespace {

namespace go = sim::orders::gangster_orders;
using gang_street::SQUAD;
using gang_street::Class;
using gang_street::ObjId;
using gang_street::Person;

struct District : gang_street::GangStreet {
  std::vector<ObjId> gangsters, officers;
  District() {
    for (int i = 0; i < 300; ++i)
      gangsters.push_back(person(Class::Gangster, SQUAD, static_cast<std::int16_t>(i % 20),
                                 static_cast<std::int16_t>(i / 20 % 20), i % 2 ? 1u : 2u));
    for (int i = 0; i < 80; ++i)
      officers.push_back(person(Class::PoliceSquad, 0x12, static_cast<std::int16_t>(i * 7 % 20),
                                static_cast<std::int16_t>(i * 3 % 20), 0));
  }
};

void BM_ReactionsInACrowd(benchmark::State& state) {
  District d;
  Person leader = d.load(d.gangsters[0]);
  leader.head = formats::save::objects::person::RouteHead{};
  sim::world::order_flags::set(*leader.head, sim::world::order_flags::WAIT);
  for (auto _ : state) {
    for (int i = 0; i < 500; ++i) {
      go::fight_gang(leader, d.w, d.run, d.gangsters[1 + i % 299], 0, 0);
      go::fight_officers(leader, d.w, d.run, d.officers[i % 80]);
    }
    benchmark::DoNotOptimize(leader);
  }
}
BENCHMARK(BM_ReactionsInACrowd)->Unit(benchmark::kMillisecond);

}  // namespace
