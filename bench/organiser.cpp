// The organiser's frame on full-40x32 at 800 x 600 on the synthetic
// installation: one frame of each page it composes, opened as "--organiser
// PAGE" opens it (goal under 2 ms each); making the organiser over the
// session with its first frame (goal under 20 ms); the hit test over the
// buttons a page registered (goal under 10 us).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "game/organiser/base/organiser.hpp"
#include "org_session.hpp"

namespace {

using game::organiser::Organiser;
using game::organiser::Page;

bench::OrgSession& session() {
  static bench::OrgSession s("full-40x32.sav");
  return s;
}

void page_frame(benchmark::State& state, const char* name) {
  auto& r = session();
  r.o = Organiser::make();
  r.o.page = Page::from_name(name);
  r.draw();  // the page's entry work
  for (auto _ : state) {
    r.draw();
    benchmark::DoNotOptimize(r.f.pixels.data());
  }
  state.counters["buttons"] = double(r.o.buttons.size());
}

// A fresh organiser on the lieutenants page and its first frame, as the O
// key opens it; the same without the frame beside it.
void BM_OrganiserMadeWithFirstFrame(benchmark::State& state) {
  auto& r = session();
  for (auto _ : state) {
    r.o = Organiser::make();
    r.draw();
    benchmark::DoNotOptimize(r.f.pixels.data());
  }
}

void BM_OrganiserMade(benchmark::State& state) {
  for (auto _ : state) {
    auto o = std::make_unique<Organiser>(Organiser::make());
    benchmark::DoNotOptimize(o.get());
  }
}

// Hit tests over the lieutenants page, last pushed first, at points spread
// over the frame (most miss every button and so look at all of them).
void BM_HitTest(benchmark::State& state) {
  auto& r = session();
  r.o = Organiser::make();
  r.draw();
  std::int32_t x = 0, y = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(r.o.hit(x, y));
    x = (x + 37) % 800;
    y = (y + 23) % 600;
  }
  state.counters["buttons"] = double(r.o.buttons.size());
}

}  // namespace

BENCHMARK_CAPTURE(page_frame, lieutenants, "lieutenants")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(page_frame, recruit, "recruit")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(page_frame, accountant, "accountant")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(page_frame, gangs, "gangs")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(page_frame, lawyer, "lawyer")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(page_frame, resources, "resources")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(page_frame, maps, "maps")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrganiserMadeWithFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrganiserMade)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);
