#pragma once
// The World of a synthetic save, built as a load builds it; a save or load
// that fails stops the benchmark program with its message.
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "sim/lifecycle/load.hpp"
#include "sim/world/world.hpp"

namespace bench {

template <class SaveResult>
sim::world::World loaded_world(SaveResult save) {
  if (!save) {
    std::fprintf(stderr, "%s\n", save.error().display().c_str());
    std::abort();
  }
  auto w = sim::lifecycle::from_save(std::move(*save), {});
  if (!w) {
    std::fprintf(stderr, "%s\n", w.error().display().c_str());
    std::abort();
  }
  return std::move(*w);
}

}  // namespace bench
