// The street view on the full 80 x 64 city with the synthetic street art:
// a warm 1024 x 768 frame at 1:1 on the worker bands (goal < 4 ms; one
// thread < 12 ms), at 2:1 with a warm upscale cache (< 6 ms) and its first,
// cold frame (< 150 ms), at 1:4 (< 30 ms); the item walk and sort of a
// 4095-item frame (< 0.5 ms), gathering 10,000 objects (< 1 ms) and a pick
// (< 20 us).
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "base/fixed.hpp"
#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/views/street/gather.hpp"
#include "game/views/street/items.hpp"
#include "game/views/street/street.hpp"
#include "game/views/street/zoom.hpp"
#include "loaded_world.hpp"
#include "synth_art.hpp"
#include "support/scoped.hpp"
#include "synth/cities.hpp"
#include "synth/install.hpp"

namespace {

namespace vs = game::views::street;

struct Setup {
  test_support::TempDir dir;
  formats::GameDir game;
  game::gfx::Art art;
  sim::world::World world;

  Setup() {
    bench::synth_art(dir.path(), game, art);
    world = bench::loaded_world(synth::make_city({synth::CityLevel::Full, synth::CitySize::S80x64}));
  }
};

Setup& setup() {
  static Setup s;
  return s;
}

vs::Street street(std::int32_t level, std::optional<std::size_t> threads) {
  Setup& s = setup();
  auto st = vs::Street::make(s.game, s.world, 1024, 768);
  if (!st) std::abort();
  st->view.centre_on(187 * 96, 22 * 96, s.world);
  st->zoom_at(level, s.art.colours, 1024, 768, 512, 384, s.world);
  st->canvas.threads = threads;
  st->copy_threads = threads;
  if (st->canvas.zoom) st->canvas.zoom->threads = threads;
  return std::move(*st);
}

void frames(benchmark::State& state, std::int32_t level, std::optional<std::size_t> threads) {
  Setup& s = setup();
  vs::Street st = street(level, threads);
  game::gfx::Frame f(1024, 768);
  st.render(f, s.art, s.world);  // warm: the upscale cache is filled
  for (auto _ : state) st.render(f, s.art, s.world);
  benchmark::DoNotOptimize(f.pixels.data());
}

void BM_StreetFrameLevel4Bands(benchmark::State& state) { frames(state, 4, std::nullopt); }
void BM_StreetFrameLevel4OneThread(benchmark::State& state) { frames(state, 4, 1); }
void BM_StreetFrameLevel8Warm(benchmark::State& state) { frames(state, 8, std::nullopt); }
void BM_StreetFrameLevel1(benchmark::State& state) { frames(state, 1, std::nullopt); }
BENCHMARK(BM_StreetFrameLevel4Bands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreetFrameLevel4OneThread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreetFrameLevel8Warm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreetFrameLevel1)->Unit(benchmark::kMillisecond);

// The CPU time of the whole process (the workers' included) for a warm
// 1920 x 1080 frame at 1:1, one thread and then the worker bands: on a busy
// machine the bands' waiting shows here; goal: the bands take at most 10 %
// more CPU than one thread.
double& one_thread_cpu_ms() {
  static double ms = 0;
  return ms;
}

void cpu_frames(benchmark::State& state, std::optional<std::size_t> threads) {
  Setup& s = setup();
  auto made = vs::Street::make(s.game, s.world, 1920, 1080);
  if (!made) std::abort();
  vs::Street st = std::move(*made);
  st.view.centre_on(187 * 96, 22 * 96, s.world);
  st.zoom_at(4, s.art.colours, 1920, 1080, 960, 540, s.world);
  st.canvas.threads = threads;
  st.copy_threads = threads;
  game::gfx::Frame f(1920, 1080);
  st.render(f, s.art, s.world);
  const auto cpu = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  };
  const double start = cpu();
  for (auto _ : state) st.render(f, s.art, s.world);
  const double per_frame = (cpu() - start) / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(f.pixels.data());
  state.counters["process_cpu_ms"] = per_frame;
  if (threads == std::size_t{1}) {
    one_thread_cpu_ms() = per_frame;
  } else if (one_thread_cpu_ms() > 0) {
    state.SetLabel(base::cat("CPU x", base::fixed(per_frame / one_thread_cpu_ms(), 2),
                             " of one thread; goal at most x1.10"));
  }
}

void BM_StreetFrame1080pOneThreadCpu(benchmark::State& state) { cpu_frames(state, 1); }
void BM_StreetFrame1080pBandsCpu(benchmark::State& state) { cpu_frames(state, std::nullopt); }
BENCHMARK(BM_StreetFrame1080pOneThreadCpu)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_StreetFrame1080pBandsCpu)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The first frame at 2:1: every source enlarged.
void BM_StreetFrameLevel8Cold(benchmark::State& state) {
  Setup& s = setup();
  game::gfx::Frame f(1024, 768);
  for (auto _ : state) {
    state.PauseTiming();
    vs::Street st = street(8, std::nullopt);
    state.ResumeTiming();
    st.render(f, s.art, s.world);
  }
}
BENCHMARK(BM_StreetFrameLevel8Cold)->Unit(benchmark::kMillisecond)->Iterations(5);

// The walk and the sort of a frame held at the played game's 4095 items:
// the walk of a view large enough to fill them, ground tiles of equal keys
// in many pairs.
void BM_StreetCollectSort(benchmark::State& state) {
  Setup& s = setup();
  const vs::Street st = street(4, std::nullopt);
  const auto index = vs::TileIndex::make(s.world);
  const std::int32_t cols = 300, rows = 200;
  const auto r = vs::collect_rect(st.view.x, st.view.y - 1, cols, rows, false);
  const auto objects = vs::objects_in_rect(s.world, index.width, index.height, r.x0, r.y0, r.x1, r.y1);
  std::size_t n = 0;
  for (auto _ : state) {
    auto items = vs::collect(s.world, index, objects, st.view.x, st.view.y - 1, cols, rows, false, vs::ITEM_CAP);
    n = items.size();
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["items"] = double(n);
}
BENCHMARK(BM_StreetCollectSort)->Unit(benchmark::kMicrosecond);

// Gathering a rectangle of a city holding 10,000 objects: the full city's
// and civilians added on its streets.
const sim::world::World& crowded() {
  static const sim::world::World w = [] {
    sim::world::World c = setup().world;
    std::vector<sim::world::object::ObjId> civilians;
    for (sim::world::object::ObjId id = 0; id < c.objects.size(); ++id)
      if (c.obj(id).cls == sim::world::object::Class::Civilian) civilians.push_back(id);
    for (std::size_t i = 0; c.objects.size() < 10000 && !civilians.empty(); ++i) {
      auto data = c.obj(civilians[i % civilians.size()]).data;
      auto* e = data.entity();
      e->pos.x = static_cast<std::int16_t>(160 + i % 60), e->pos.y = static_cast<std::int16_t>(10 + (i / 60) % 40);
      const auto id = c.add_object(sim::world::object::Class::Civilian, std::move(data));
      c.tile_people.join(id, e->pos.x, e->pos.y);
    }
    return c;
  }();
  return w;
}

void BM_StreetObjectsWhere(benchmark::State& state) {
  const sim::world::World& w = crowded();
  const auto r = vs::collect_rect(18000, 500, 39, 29, false);
  std::size_t n = 0;
  for (auto _ : state) {
    auto o = vs::objects_in_rect(w, w.city_width() * 5, w.city_height() * 5, r.x0, r.y0, r.x1, r.y1);
    n = o.items.size();
    benchmark::DoNotOptimize(o.items.data());
  }
  state.counters["objects"] = double(w.objects.size());
  state.counters["drawables"] = double(n);
}
BENCHMARK(BM_StreetObjectsWhere)->Unit(benchmark::kMicrosecond);

void BM_StreetPick(benchmark::State& state) {
  Setup& s = setup();
  vs::Street st = street(4, std::nullopt);
  game::gfx::Frame f(1024, 768);
  st.render(f, s.art, s.world);
  std::int32_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(st.pick((i * 37) % 1024, (i * 53) % 768));
    benchmark::DoNotOptimize(st.person_at((i * 41) % 1024, (i * 29) % 768));
    ++i;
  }
}
BENCHMARK(BM_StreetPick)->Unit(benchmark::kMicrosecond);

}  // namespace
