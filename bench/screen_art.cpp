// Drawing-surface throughput: sprite blits, a street-sized frame of tiles
// and sprites, the UI layer's enlargement onto a full-HD frame, wrapping a
// long paragraph, and the organiser's record warm-up on a 16 MB executable.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/gfx/frame.hpp"
#include "game/gfx/text.hpp"
#include "game/org_rec/holders.hpp"
#include "synth/art.hpp"
#include "synth/org_records.hpp"
#include "synth/pe.hpp"

namespace {

using game::gfx::Colours;
using game::gfx::Frame;

Colours colours() {
  Colours c{};
  // Spreads the 256 indices over distinct colours: index 0 is black and index 2 is 0x020406.
  for (std::uint32_t i = 0; i < 256; ++i) c[i] = i * 0x010203u;
  return c;
}

// A figure as sprites hold them: an opaque ellipse on a transparent square,
// with a few transparent holes inside.
formats::spr::Sprite sprite(int side, std::uint32_t seed) {
  // Seeded by the caller, so a given side and seed make the same holes and colours in each run.
  std::mt19937 rng(seed);
  formats::spr::Sprite s;
  s.width = s.height = static_cast<std::uint16_t>(side);
  // Offsets from the drawing point to the top left corner: side 32 gives -16 and -32, which puts
  // the point at the bottom centre, as at a figure's feet.
  s.x_offset = static_cast<std::int16_t>(-side / 2);
  s.y_offset = static_cast<std::int16_t>(-side);
  const double r = side / 2.0;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // The 0.5 measures from pixel centres. The ellipse has the full height but 0.7 of the width:
      // for side 32 its half axes are 16 and 11.2.
      const double dx = (x + 0.5 - r) / (r * 0.7), dy = (y + 0.5 - r) / r;
      // The random draw is made only inside the ellipse, where about one pixel in 16 becomes a
      // hole. Changing the order of these tests would shift all later draws and so the whole
      // picture.
      const bool inside = dx * dx + dy * dy <= 1.0 && rng() % 16 != 0;
      // Index 0 is the transparent one, so opaque pixels take 1 to 255.
      s.pixels.push_back(inside ? static_cast<std::uint8_t>(1 + rng() % 255) : 0);
    }
  return s;
}

void BM_SpriteBlit(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const Colours c = colours();
  const auto s = sprite(side, 1);
  Frame f(640, 480);
  int i = 0;
  for (auto _ : state) {
    // Points run over x 40 to 599 and y 80 to 459. Even a sprite of 64 then covers x 8 to 631 at
    // most and starts no higher than y 16, so it lies wholly in the frame and cutting at the edges
    // is not measured.
    f.sprite(c, s, 40 + (i * 37) % 560, 80 + (i * 53) % 380);
    ++i;
  }
  benchmark::DoNotOptimize(f.pixels.data());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpriteBlit)->Arg(32)->Arg(64);

// A street-sized frame: 20 x 15 keyed tiles of 32 and 250 sprites of 32 to 60.
void BM_StreetFrame(benchmark::State& state) {
  const Colours c = colours();
  // Pixels whose column and row add up to less than 12 are transparent, 78 of the 1,024. The rest
  // take 1 to 251, never 0.
  std::vector<std::uint8_t> tile(32 * 32);
  // Opaque but for a transparent corner, as the map's edge tiles are.
  for (std::size_t i = 0; i < tile.size(); ++i) tile[i] = static_cast<std::uint8_t>(i % 32 + i / 32 < 12 ? 0 : i % 251 + 1);
  std::vector<formats::spr::Sprite> sprites;
  // Eight sides, 32, 36 and so on to 60, each with its own seed.
  for (int k = 0; k < 8; ++k) sprites.push_back(sprite(32 + 4 * k, static_cast<std::uint32_t>(k)));
  Frame f(640, 480);
  for (auto _ : state) {
    // 20 x 15 tiles of 32 cover the 640 x 480 frame exactly. They go first, since the sprites are
    // drawn over them.
    for (int ty = 0; ty < 15; ++ty)
      for (int tx = 0; tx < 20; ++tx) f.tile_keyed(c, tile, 32, tx * 32, ty * 32);
    // Here x runs from -30 to 669 and y from 0 to 539, so some sprites cross the frame's edges or
    // miss it, unlike in the single blit above.
    for (int k = 0; k < 250; ++k) f.sprite(c, sprites[static_cast<std::size_t>(k % 8)], (k * 97) % 700 - 30, (k * 61) % 540);
    benchmark::DoNotOptimize(f.pixels.data());
  }
  // 300 tiles and 250 sprites per frame.
  state.SetItemsProcessed(state.iterations() * 550);
}
BENCHMARK(BM_StreetFrame)->Unit(benchmark::kMicrosecond);

void BM_BlitScaled(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  // Both factors divide the window evenly, 960 x 540 for 2 and 640 x 360 for 3, so the enlarged
  // layer fills it.
  Frame layer = Frame::ui(1920 / k, 1080 / k);
  layer.fill(0, 0, layer.width, layer.height, 0x336699);
  Frame window(1920, 1080);
  for (auto _ : state) {
    window.blit_scaled(layer, k);
    benchmark::DoNotOptimize(window.pixels.data());
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t{1920} * 1080 * 4);
}
BENCHMARK(BM_BlitScaled)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_FlowSp(benchmark::State& state) {
  const auto font = synth::art::text_font();
  std::string text;
  std::mt19937 rng(3);
  // Words of 1 to 9 letters, with about one gap in 40 a line break. The text ends at the first
  // whole word past the limit, so it can run a few characters over.
  while (text.size() < 20000) {
    const int n = 1 + static_cast<int>(rng() % 9);
    for (int i = 0; i < n; ++i) text.push_back(static_cast<char>('a' + rng() % 26));
    text += rng() % 40 == 0 ? "\n" : " ";
  }
  for (auto _ : state) benchmark::DoNotOptimize(game::gfx::flow_sp(font, text, 300));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_FlowSp)->Unit(benchmark::kMicrosecond);

void BM_WarmUp(benchmark::State& state) {
  synth::PeImage img = synth::PeImage::make(16'000'000, {{".text", 0x1000, 0x1000, 0x1000},
                                                         {".rdata", 0x39A000, 0x24000, 0x2000},
                                                         {".data", 0x3BE000, 0xE00000, 0x26000}});
  // The records must be in the image before its bytes are copied below.
  synth::org_records::write(img);
  // Shared, so the callback hands out a pointer and the 16 MB are not copied in each pass.
  const auto bytes = std::make_shared<const base::ByteBuf>(img.bytes.begin(), img.bytes.end());
  for (auto _ : state) {
    // New in each pass, so warm_up() starts from an empty object and not from one already filled.
    game::org_rec::Holders h([&] { return bytes; });
    h.warm_up();
    benchmark::DoNotOptimize(h.lt_card());
  }
}
BENCHMARK(BM_WarmUp)->Unit(benchmark::kMillisecond);

}  // namespace
