#pragma once
// Small street plans for the plan steps' tests, driven against the
// recording lot layer.
#include <cstdint>

#include "sim/city_gen/new_city/plan/frame.hpp"
#include "synth/plan_layer.hpp"

namespace plan_fx {

namespace plan = sim::city_gen::new_city::plan;
using plan::CityPlan;
using plan::GameRng;
using synth::plan_layer::Op;
using synth::plan_layer::RecordingLayer;

// The generator `n` draws after `seed`.
inline GameRng after(std::uint32_t seed, std::uint64_t n) {
  GameRng r{seed};
  for (std::uint64_t i = 0; i < n; ++i) r.next();
  return r;
}

// A fresh plan of the size; its creation's draws are not the test's.
inline CityPlan blank(std::int32_t w = 40, std::int32_t h = 32) {
  GameRng scratch{0};
  return *plan::create_blocks(w, h, scratch);
}

// Every block of the plan of kind k.
inline void fill(CityPlan& p, std::uint32_t k) {
  for (auto& b : p.blocks) b.kind = k;
}

// A seed state whose first draw gives `value` under `test`.
template <class Test>
std::uint32_t state_where(const Test& test) {
  for (std::uint32_t s = 1;; ++s) {
    GameRng r{s};
    if (test(r)) return s;
  }
}

}  // namespace plan_fx
