// Composing the layered street pictures of 2,000 people, one frame each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "formats/people.hpp"

namespace {

using formats::people::PeopleSprites;

// A table of the shape of the played game's: 25 slots with a handful of
// variants each, a few hundred looks, animations of 8 directions.
PeopleSprites make_table() {
  PeopleSprites ps;
  constexpr std::size_t kVariants = 6, kPerVariant = 40;
  std::uint32_t next = 0;
  // `next` runs on across the slots, so no two variants share sprites: the first slot gets bases
  // 0, 40, ... 200 and the second starts at 240. Its final value is the sprite count, which keeps
  // base + offset in range for offsets below kPerVariant.
  for (auto& base : ps.bases)
    for (std::size_t v = 0; v < kVariants; ++v, next += kPerVariant) base.push_back(next);
  ps.sprites.resize(next);
  for (auto& s : ps.sprites) {
    s.width = 12;
    s.height = 30;
    s.pixels.assign(12 * 30, 1);
  }
  std::uint32_t seed = 1;
  // The comma operator steps the seed, then returns 15 of its upper bits; the fixed start gives
  // every run the same table.
  auto rnd = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  ps.looks.resize(400);
  for (auto& l : ps.looks)
    for (auto& v : l) v = static_cast<std::uint8_t>(rnd() % (kVariants + 1));  // some variants missing
  ps.anims.resize(30);
  for (auto& a : ps.anims) {
    a.directions.resize(8);
    for (auto& d : a.directions) {
      d.resize(8);
      for (auto& f : d) {
        f.parts.resize(12);
        for (auto& p : f.parts) p = {static_cast<std::uint16_t>(rnd() % kPerVariant), static_cast<std::uint8_t>(rnd() % 26)};
      }
    }
  }
  return ps;
}

struct Person {
  std::size_t look, anim, dir, frame;
};

void BM_ComposePeople(benchmark::State& state) {
  const PeopleSprites ps = make_table();
  std::vector<Person> people;
  std::uint32_t seed = 7;
  // The shift drops the low bits, whose short cycles would show in `% 8`.
  auto rnd = [&seed] { return seed = seed * 22695477u + 1u, seed >> 8; };
  // The moduli equal the sizes make_table gives looks, anims, directions and frames; change them
  // together.
  for (int i = 0; i < 2000; ++i) people.push_back({rnd() % 400, rnd() % 30, rnd() % 8, rnd() % 8});
  std::size_t drawn = 0;
  for (auto _ : state) {
    for (const Person& p : people) {
      auto sprites = ps.compose(p.look, p.anim, p.dir, p.frame);
      drawn += sprites.size();
      benchmark::DoNotOptimize(sprites.data());
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2000);
  // `drawn` adds up over all passes, so the division gives sprites per pass: 60,000 after 3 passes
  // reports 20,000.
  state.counters["sprites_per_frame"] = benchmark::Counter(static_cast<double>(drawn) / state.iterations());
}
BENCHMARK(BM_ComposePeople);

}  // namespace
