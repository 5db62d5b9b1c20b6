// The fight counts around a point with 500 people in range: 1,000 calls of
// gang_strength_near and of other_officers_near, goal under 20 ms each.
// The map is a flat in-memory grid, so the time is the counting rule's.
// Looking around: 400 gang members of four gangs on a 40 x 40 street city
// over 1,000 ticks, each looking every 32 ticks as the people tick has
// them do, goal under 0.4 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "sim/combat/fight_counts.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/people/people_run.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using sim::combat::fight_counts::Ent;

struct FlatGrid : sim::combat::fight_counts::CountWorld {
  static constexpr std::int32_t SIDE = 64;
  std::vector<std::vector<Ent>> tiles = std::vector<std::vector<Ent>>(SIDE * SIDE);

  bool sees(const Ent& e) override { return (e.slot & 3) != 0; }
  std::span<const Ent> tile_ents(std::int32_t x, std::int32_t y) override {
    if (x < 0 || y < 0 || x >= SIDE || y >= SIDE) return {};
    return tiles[static_cast<std::size_t>(y * SIDE + x)];
  }
  std::optional<std::uint8_t> tile_kind(std::int32_t x, std::int32_t y) override {
    if (x < 0 || y < 0 || x >= SIDE || y >= SIDE) return std::nullopt;
    return 0;
  }
};

// 500 people on the 21 x 21 tiles around (32, 32): gang members of gangs 0
// to 3, or officers of two squads (none of them seeing, so every one is
// tested).
FlatGrid crowd(bool officers) {
  FlatGrid g;
  for (std::uint32_t k = 0; k < 500; ++k) {
    Ent e;
    e.slot = officers ? k * 4 : k;
    const auto x = static_cast<std::int32_t>(22 + k % 21), y = static_cast<std::int32_t>(22 + k / 21 % 21);
    if (officers) {
      e.type_code = k % 2 ? 0x11 : 0x13;
      e.has_boss = 1;
      e.boss = 9000 + k % 2;
    } else {
      e.type_code = 0x1D;
      e.hood_flags = k % 4;
    }
    g.tiles[static_cast<std::size_t>(y * FlatGrid::SIDE + x)].push_back(e);
  }
  return g;
}

template <class F>
void calls(benchmark::State& state, FlatGrid g, F f) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t sum = 0;
    for (int i = 0; i < 1000; ++i) sum += f(g, i);
    benchmark::DoNotOptimize(sum);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetLabel("1,000 calls, goal under 20 ms");
}

void BM_GangStrengthNear(benchmark::State& state) {
  calls(state, crowd(false), [](FlatGrid& g, int i) {
    return sim::combat::fight_counts::gang_strength_near(g, 32, 32, static_cast<std::uint8_t>(i % 4));
  });
}

void BM_OtherOfficersNear(benchmark::State& state) {
  sim::combat::fight_counts::Asker asker;
  asker.linked.has_boss = 0;
  asker.linked.type_code = 0x12;
  asker.linked.slot = 1;
  calls(state, crowd(true), [asker](FlatGrid& g, int i) {
    return std::uint64_t{sim::combat::fight_counts::other_officers_near(g, 32, 32, true, static_cast<std::uint8_t>(i % 8),
                                                                        asker)};
  });
}

void BM_PruneAndLook(benchmark::State& state) {
  using sim::world::object::Class;
  using sim::world::object::ObjId;
  // The sightings go to the gangs' message logs; the lookers belong to no
  // gang object, so they file no report.
  for (auto _ : state) {
    state.PauseTiming();
    sim::world::World w = city_fx::city_of(8, 8);
    for (std::size_t g = 0; g < 4; ++g) {
      const ObjId id = w.add_object(Class::Gang, world_fx::blank(Class::Gang));
      w.gang_slots.push_back({});
      w.gang_slots.back().gang = id;
    }
    std::vector<ObjId> members;
    for (std::uint32_t k = 0; k < 400; ++k) {
      const auto x = static_cast<std::int16_t>(k * 7 % 40), y = static_cast<std::int16_t>(k * 13 % 40);
      auto o = world_fx::person(Class::Hood, x, y);
      o.data.entity()->kind = 0x1D;
      auto* h = o.data.get<Class::Hood>();
      const std::uint32_t gang = k % 4;
      h->base.flags = gang | (0xFu & ~(1u << gang)) << 8;  // known to the other gangs
      h->base.intelligence = 40;
      h->base.turf_slot = static_cast<std::uint8_t>(gang);
      const ObjId id = w.add_object(Class::Hood, o.data);
      w.tile_people.join(id, x, y);
      members.push_back(id);
    }
    sim::world::map::Map map = sim::world::map::Map::from_world(w);
    sim::people::PeopleRun run;
    run.tables.map = &map;
    std::vector<sim::world::Person> people;
    for (ObjId id : members) people.push_back(*sim::world::Person::load(w, id));
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (std::uint32_t tick = 0; tick < 1000; ++tick)
      for (std::size_t k = 0; k < people.size(); ++k)
        if ((tick + k) % 32 == 0) sim::people::hood_goals::prune_and_look(people[k], w, run);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetLabel("400 members, 1,000 ticks, goal under 0.4 s");
}

BENCHMARK(BM_GangStrengthNear)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtherOfficersNear)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PruneAndLook)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
