// The world's object store and id sets against the standard hash containers,
// and the game generator's draw with the trace closed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "sim/core/rng.hpp"
#include "sim/world/id_set.hpp"
#include "sim/world/object_store.hpp"

namespace {

using sim::world::id_set::IdSet;
using sim::world::object::Class;
using sim::world::object::ObjData;
using sim::world::object::Object;
using sim::world::object_store::ObjectStore;

constexpr std::uint32_t OBJECTS = 5000;
constexpr std::uint32_t IDS = 100000;

// The sprite carries the slot number, which gives the read benchmarks a value to add up; 5000
// slots fit its 16 bits.
Object plain(std::uint32_t i) {
  Object o = sim::world::object::make(ObjData(sim::world::object::rec::Entity{}));
  o.data.entity()->sprite = static_cast<std::uint16_t>(i);
  return o;
}

std::vector<Object> objects() {
  std::vector<Object> v;
  v.reserve(OBJECTS);
  for (std::uint32_t i = 0; i < OBJECTS; ++i) v.push_back(plain(i));
  return v;
}

// Slots in a scattered order, as the tick reaches them.
std::vector<std::uint32_t> order(std::uint32_t n) {
  // A permutation of 0 to n - 1, so each id comes up exactly once. The fixed seed gives the same
  // order on every call with the same n, and both containers of a pair are therefore walked alike.
  std::vector<std::uint32_t> v(n);
  for (std::uint32_t i = 0; i < n; ++i) v[i] = i;
  std::shuffle(v.begin(), v.end(), std::mt19937(11));
  return v;
}

// The source objects are built once and stay intact, since each push gets a const reference. The
// store's own growth and destruction fall inside the timed loop.
void BM_StorePush(benchmark::State& state) {
  auto src = objects();
  for (auto _ : state) {
    ObjectStore s;
    for (const auto& o : src) s.push(o);
    benchmark::DoNotOptimize(s.size());
  }
  state.SetItemsProcessed(state.iterations() * OBJECTS);
}

// Keys are the positions in the source, matching the store's slot numbers. Nothing is reserved, so
// the map's rehashing is part of the time.
void BM_MapPush(benchmark::State& state) {
  auto src = objects();
  for (auto _ : state) {
    std::unordered_map<std::uint32_t, Object> m;
    for (std::uint32_t i = 0; i < OBJECTS; ++i) m.emplace(i, src[i]);
    benchmark::DoNotOptimize(m.size());
  }
  state.SetItemsProcessed(state.iterations() * OBJECTS);
}

void BM_StoreAtMut(benchmark::State& state) {
  ObjectStore s(objects());
  auto ids = order(OBJECTS);
  for (auto _ : state) {
    // Flipping one bit is a real write that leaves no drift: after two passes each kind is back at
    // its first value.
    for (auto i : ids) s.at_mut(i).data.entity()->kind ^= 1;
    s.t1f_indices();  // keeps the touched list from overflowing
  }
  state.SetItemsProcessed(state.iterations() * OBJECTS);
}

// The result of find is used without a check against end(), which holds because the keys 0 to 4999
// are all inserted and order() yields no others. The same goes for BM_MapGet.
void BM_MapAtMut(benchmark::State& state) {
  std::unordered_map<std::uint32_t, Object> m;
  auto src = objects();
  for (std::uint32_t i = 0; i < OBJECTS; ++i) m.emplace(i, src[i]);
  auto ids = order(OBJECTS);
  for (auto _ : state)
    for (auto i : ids) m.find(i)->second.data.entity()->kind ^= 1;
  state.SetItemsProcessed(state.iterations() * OBJECTS);
}

void BM_StoreGet(benchmark::State& state) {
  ObjectStore s(objects());
  auto ids = order(OBJECTS);
  for (auto _ : state) {
    // The sum makes every read count towards a result. It comes to 12,497,500 for sprites 0 to
    // 4999, well within 32 bits.
    std::uint32_t sum = 0;
    for (auto i : ids) sum += s[i].data.entity()->sprite;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * OBJECTS);
}

void BM_MapGet(benchmark::State& state) {
  std::unordered_map<std::uint32_t, Object> m;
  auto src = objects();
  for (std::uint32_t i = 0; i < OBJECTS; ++i) m.emplace(i, src[i]);
  auto ids = order(OBJECTS);
  for (auto _ : state) {
    std::uint32_t sum = 0;
    for (auto i : ids) sum += m.find(i)->second.data.entity()->sprite;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * OBJECTS);
}

// Removal never frees a slot: it marks the id in the world's dead set.
void BM_StoreRemove(benchmark::State& state) {
  auto ids = order(OBJECTS);
  for (auto _ : state) {
    // A new set each pass, so its growth from empty is timed along with the marking.
    IdSet dead;
    for (auto i : ids) dead.insert(i);
    benchmark::DoNotOptimize(dead.size());
  }
  state.SetItemsProcessed(state.iterations() * OBJECTS);
}

void BM_MapRemove(benchmark::State& state) {
  std::unordered_map<std::uint32_t, Object> src;
  auto objs = objects();
  for (std::uint32_t i = 0; i < OBJECTS; ++i) src.emplace(i, objs[i]);
  auto ids = order(OBJECTS);
  for (auto _ : state) {
    state.PauseTiming();
    // Erasing empties the map, so each pass needs a new copy, made with the clock stopped. The
    // copy is destroyed with the clock running, but by then it holds no elements.
    auto m = src;
    state.ResumeTiming();
    for (auto i : ids) m.erase(i);
    benchmark::DoNotOptimize(m.size());
  }
  state.SetItemsProcessed(state.iterations() * OBJECTS);
}

// The id sets against std::unordered_set: the same operations on both.
template <class Set>
void BM_Insert(benchmark::State& state) {
  // The set is built and destroyed within each pass, so allocation counts for both kinds of set.
  auto ids = order(IDS);
  for (auto _ : state) {
    Set s;
    for (auto i : ids) s.insert(i);
    benchmark::DoNotOptimize(s.size());
  }
  state.SetItemsProcessed(state.iterations() * IDS);
}

// Every other id is a member.
template <class Set>
Set halves() {
  // Members are 0, 2, 4 up to 99,998, which makes 50,000 of them.
  Set s;
  for (std::uint32_t i = 0; i < IDS; i += 2) s.insert(i);
  return s;
}

// Asks for every id in scattered order.
template <class Set>
void BM_Test(benchmark::State& state) {
  Set s = halves<Set>();
  auto ids = order(IDS);
  for (auto _ : state) {
    // Counts the hits: half of the 100,000 questions succeed, so n ends at 50,000 for either set.
    std::uint32_t n = 0;
    for (auto i : ids) n += s.contains(i);
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * IDS);
}

template <class Set>
void BM_Iterate(benchmark::State& state) {
  Set s = halves<Set>();
  for (auto _ : state) {
    // The sum does not depend on the order of the walk, so both sets reach 2,499,950,000 although
    // an unordered_set promises no order.
    std::uint64_t sum = 0;
    for (auto i : s) sum += i;
    benchmark::DoNotOptimize(sum);
  }
  // Only the 50,000 members are visited, hence half of IDS.
  state.SetItemsProcessed(state.iterations() * IDS / 2);
}

void BM_GameRngNext(benchmark::State& state) {
  // The generator lives outside the loop, so each pass carries on from where the last one stopped.
  // The unsigned sum may wrap, which is harmless, as it only keeps the draws from being dropped.
  sim::core::rng::GameRng r{1};
  for (auto _ : state) {
    std::uint32_t sum = 0;
    for (int i = 0; i < 1000; ++i) sum += r.next();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}

BENCHMARK(BM_StorePush);
BENCHMARK(BM_MapPush);
BENCHMARK(BM_StoreAtMut);
BENCHMARK(BM_MapAtMut);
BENCHMARK(BM_StoreGet);
BENCHMARK(BM_MapGet);
BENCHMARK(BM_StoreRemove);
BENCHMARK(BM_MapRemove);
using StdSet = std::unordered_set<std::uint32_t>;
BENCHMARK(BM_Insert<IdSet>);
BENCHMARK(BM_Insert<StdSet>);
BENCHMARK(BM_Test<IdSet>);
BENCHMARK(BM_Test<StdSet>);
BENCHMARK(BM_Iterate<IdSet>);
BENCHMARK(BM_Iterate<StdSet>);
BENCHMARK(BM_GameRngNext);

}  // namespace
