// The world's per-tick tile sync and its identifier index.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "sim/world/world.hpp"

namespace {

using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjData;
using sim::world::object::ObjId;
using sim::world::object::Object;
namespace rec = sim::world::object::rec;

constexpr std::uint32_t PEOPLE = 2000;
constexpr std::uint32_t OBJECTS = 5000;
constexpr std::int16_t SIDE = 200;  // a 40 x 32 block city is 200 x 160 tiles

// The position goes straight into the record before the object is made, so a person starts on its
// tile without a sync. gid is the game id, which is separate from the slot the object later takes
// in the store.
Object person(std::uint32_t gid, std::int16_t x, std::int16_t y) {
  rec::Civilian c;
  c.base.base.game_id = gid;
  c.base.base.base.pos.x = x;
  c.base.base.base.pos.y = y;
  return sim::world::object::make(ObjData(std::move(c)));
}

// 40 x 32 blocks at five tiles a side give the 200 x 160 tiles that BM_SyncAllTiles draws its
// positions from; change the two together.
World city() {
  World w;
  w.game.city.width = 40;
  w.game.city.height = 32;
  return w;
}

// 2000 listed people; each tick a tenth of them steps onto a neighbouring
// tile through obj_mut, then the tick's sync runs.
void BM_SyncAllTiles(benchmark::State& state) {
  World w = city();
  std::mt19937 rng(5);
  std::vector<Object> v;
  for (std::uint32_t i = 0; i < PEOPLE; ++i)
    v.push_back(person(i + 1, static_cast<std::int16_t>(rng() % SIDE), static_cast<std::int16_t>(rng() % 160)));
  w.objects = sim::world::object_store::ObjectStore(std::move(v));
  // The list takes slot numbers, not game ids: slot 0 holds game id 1, slot 1999 game id 2000.
  w.build_tile_people_in([] {
    std::vector<ObjId> ids(PEOPLE);
    for (ObjId i = 0; i < PEOPLE; ++i) ids[i] = i;
    return ids;
  }());
  // One sync ahead of the loop, so the first timed tick does not pay for the setup.
  w.sync_all_tiles();
  std::vector<ObjId> movers(PEOPLE / 10);
  for (auto _ : state) {
    state.PauseTiming();
    // Drawn with the clock stopped. The same person can come up twice and then moves two tiles in
    // that tick.
    for (auto& m : movers) m = static_cast<ObjId>(rng() % PEOPLE);
    state.ResumeTiming();
    for (ObjId id : movers) {
      auto& pos = w.obj_mut(id).data.entity()->pos;
      // Wraps at the edge to stay inside the city: x 199 goes to 0.
      pos.x = static_cast<std::int16_t>((pos.x + 1) % SIDE);
    }
    w.sync_all_tiles();
  }
  // Counts the listed people, not the 200 movers.
  state.SetItemsProcessed(state.iterations() * PEOPLE);
}

// A world of 5000 objects in its lists: residents, hoods and the graveyard,
// with a tenth of them crime events.
World indexed() {
  World w = city();
  std::vector<Object> v;
  for (std::uint32_t i = 0; i < OBJECTS; ++i) {
    // Slots 9, 19, 29 and so on become events with ids 10, 20, 30. A person's id is never a
    // multiple of ten, so the two kinds share no number.
    if (i % 10 == 9) {
      rec::CrimeEvent e;
      e.event_id = i + 1;
      v.push_back(sim::world::object::make(ObjData(std::move(e))));
    } else {
      v.push_back(person(i % 3000 + 1, 0, 0));  // ids repeat: first wins
    }
  }
  w.objects = sim::world::object_store::ObjectStore(std::move(v));
  // Only people are listed, spread over three rows by slot. Slots 0 and 3000 both carry id 1 and
  // both land in row 0, the earlier one ahead.
  for (ObjId i = 0; i < OBJECTS; ++i)
    if (i % 10 != 9) w.lists.rows[i % 3 == 0 ? 0 : i % 3 == 1 ? 4 : 11].push_back(i);
  w.reindex();
  return w;
}

void BM_Reindex(benchmark::State& state) {
  World w = indexed();
  for (auto _ : state) {
    w.reindex();
    benchmark::DoNotOptimize(w.index.by_id.table.data());
  }
  state.SetItemsProcessed(state.iterations() * OBJECTS);
}

std::vector<std::uint32_t> probes() {
  std::vector<std::uint32_t> v(1024);
  std::mt19937 rng(9);
  // Ids 1 to 3200, while people's ids end at 2999, so some probes find no person. The fixed seed
  // gives each lookup benchmark the same ids.
  for (auto& p : v) p = rng() % 3200 + 1;
  return v;
}

void BM_Lookup(benchmark::State& state) {
  World w = indexed();
  auto ids = probes();
  for (auto _ : state)
    for (auto id : ids) benchmark::DoNotOptimize(w.lookup(id));
  state.SetItemsProcessed(state.iterations() * ids.size());
}

void BM_UnorderedMapLookup(benchmark::State& state) {
  World w = indexed();
  // Filled from the index's own answers, so both lookups give the same results; ids without an
  // object are left out.
  std::unordered_map<std::uint32_t, ObjId> map;
  for (std::uint32_t id = 0; id < w.index.by_id.table.size(); ++id)
    if (auto s = w.lookup(id)) map.emplace(id, *s);
  auto ids = probes();
  for (auto _ : state)
    for (auto id : ids) {
      auto it = map.find(id);
      benchmark::DoNotOptimize(it);
    }
  state.SetItemsProcessed(state.iterations() * ids.size());
}

// A dirty index walks the whole search order per call.
void BM_LookupLiveDirty(benchmark::State& state) {
  World w = indexed();
  w.index.dirty = true;
  auto ids = probes();
  std::size_t i = 0;
  // One lookup an iteration against 1024 in BM_Lookup, so compare the items per second, not the
  // times.
  for (auto _ : state) benchmark::DoNotOptimize(w.lookup_live(ids[i++ % ids.size()]));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_SyncAllTiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reindex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lookup);
BENCHMARK(BM_UnorderedMapLookup);
BENCHMARK(BM_LookupLiveDirty)->Unit(benchmark::kMicrosecond);

}  // namespace
