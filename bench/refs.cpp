// Reading chunk 12 of a large Fan city: 120 x 90 blocks with about 10,000
// present junction slots, tile references on a fifth of the tiles, a filled
// object set and 16 markers' people ids found by the length search.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <optional>
#include <vector>

#include "formats/save/layout.hpp"
#include "formats/save/refs.hpp"
#include "formats/save/refs_fixtures.hpp"
#include "formats/save/save.hpp"
#include "formats/save/write_chunks/refs_w.hpp"
#include "synth/save.hpp"

namespace {

namespace refs = formats::save::refs;
namespace city = formats::save::city;

// The chunk bytes are encoded from the very members beside them, so chunk and input() describe one
// city. Change a member after construction and the parser is given a description that no longer
// fits the bytes.
struct FanCity {
  std::vector<city::Block> blocks;
  std::vector<std::optional<city::Slot>> slots;
  std::vector<formats::save::report::Entry> entries;
  formats::save::objects::chunks::Objects objects = fx::refs::full_objects(false, 4);
  fx::Bytes chunk;

  FanCity() {
    constexpr std::size_t W = 120, H = 90;
    // One block serves as the pattern for the whole city. Its five bodies sit on 5 of the block's
    // 25 tiles, which gives the fifth of tiles with references, and they are of five different
    // kinds.
    city::Block b = fx::refs::block({{0, city::body::Kind1{}}, {6, city::body::Kind2{}}, {12, city::body::Kind5{}},
                                     {18, city::body::Kind7{}}, {24, city::body::Kind9{}}});
    blocks.assign(W * H, b);
    // The slot grid is one wider and one higher than the blocks: 121 x 91 = 11,011 slots. Those
    // whose index ends in 9 are absent, 1,101 of them, which leaves 9,910 present.
    for (std::size_t i = 0; i < (W + 1) * (H + 1); ++i)
      slots.push_back(i % 10 == 9 ? std::nullopt : std::optional<city::Slot>(city::Slot{}));
    for (std::uint32_t k : {0u, 1u, 3u, 9u, 19u, 20u}) entries.push_back(fx::refs::entry(k));
    // This must come before the generator runs: lists() takes the objects and tail() takes this
    // size.
    objects.chunk5.t7219.resize(400);
    fx::refs::Gen g;
    // Set before anything is written, since the benchmarks below read the chunk with a wide
    // layout.
    g.wide = true;
    g.lists(blocks, objects, entries);
    // Sixteen ids, 5000 to 5015, between the lists and the tail. No field of input() carries this
    // count, so the parser has to work it out, and the read benchmark checks that it got 16.
    for (std::uint32_t i = 0; i < 16; ++i) g.b.u32(5000 + i);
    g.tail(objects.chunk5.t7219.size(), slots, 4 + 8);
    chunk = g.b.b;
  }

  refs::RefsInput input() const {
    refs::RefsInput in;
    in.blocks = blocks;
    in.slots = slots;
    in.value_pairs = 8;
    in.report = entries;
    in.marker_entries = 3;
    return in;
  }
};

const FanCity& fan_city() {
  // Built on the first call and then shared. Both benchmarks call this ahead of their timed loops,
  // so making the city is not measured.
  static const FanCity c;
  return c;
}

void BM_ReadFanCity(benchmark::State& state) {
  const auto& c = fan_city();
  const auto wide = formats::save::Layout::of(4, true);
  auto in = c.input();
  for (auto _ : state) {
    auto r = refs::parse_with_markers(c.chunk, in, c.objects, wide);
    if (!r || r->second.size() != 16) state.SkipWithError("chunk did not read");
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.chunk.size()));
  state.counters["slots"] = static_cast<double>(c.slots.size());
}
BENCHMARK(BM_ReadFanCity)->Unit(benchmark::kMillisecond);

void BM_WriteFanCity(benchmark::State& state) {
  const auto& c = fan_city();
  const auto wide = formats::save::Layout::of(4, true);
  // Parsed once outside the timing, because the writer needs both halves of the result: the
  // references and the markers.
  auto r = refs::parse_with_markers(c.chunk, c.input(), c.objects, wide);
  if (!r) {
    state.SkipWithError("chunk did not read");
    return;
  }
  for (auto _ : state) {
    // A fresh writer per pass, so bytes do not pile up from one pass to the next; growing its
    // buffer is part of the measured time.
    formats::save::write_chunks::W w(wide);
    formats::save::write_chunks::refs_w::R::all(w, r->first, c.entries, r->second);
    benchmark::DoNotOptimize(w.bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.chunk.size()));
}
BENCHMARK(BM_WriteFanCity)->Unit(benchmark::kMillisecond);


// Chunk 12 of the synthetic 8-gang 100 x 100-block save, read alone over the
// parsed city and objects (most of it is the tiles' references).
struct LargeSave {
  formats::save::Save save;
  std::span<const std::uint8_t> chunk;

  LargeSave() {
    auto file = synth::save_bytes({8, 100, 100, true, 9});
    // A failure to make the file is passed on as a parse result, so the one check below covers
    // both steps.
    auto s = file ? formats::save::parse(*file) : formats::Result<formats::save::Save>(std::unexpected(file.error()));
    if (!s) {
      std::fprintf(stderr, "%s\n", s.error().display().c_str());
      std::abort();
    }
    save = std::move(*s);
    // A span owns no bytes, so it is taken from the member after the move and not from the local
    // result, which dies with the constructor.
    chunk = *save.chunk(12);
  }
};

void BM_ReadLargeSaveRefs(benchmark::State& state) {
  // Static because the library may call this function several times while it settles the iteration
  // count; the large save is made and parsed just once.
  static const LargeSave l;
  const auto layout = formats::save::Layout::of(8, true);
  auto in = refs::RefsInput::of(l.save.game);
  for (auto _ : state) {
    auto r = refs::parse_with_markers(l.chunk, in, l.save.objects, layout);
    if (!r) state.SkipWithError(r.error().display().c_str());
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * l.chunk.size()));
  // Taken from the full parse in the constructor, not from the timed results.
  state.counters["tiles"] = static_cast<double>(l.save.refs.tiles.size());
}
BENCHMARK(BM_ReadLargeSaveRefs)->Unit(benchmark::kMillisecond);

}  // namespace
