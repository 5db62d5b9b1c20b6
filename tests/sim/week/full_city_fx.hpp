#pragma once
// The full synthetic 40 x 32 city, loaded.
#include <gtest/gtest.h>

#include <utility>

#include "sim/lifecycle/load.hpp"
#include "sim/world/world.hpp"
#include "synth/cities.hpp"

namespace full_city_fx {

inline sim::world::World full_city() {
  auto save = synth::make_city({synth::CityLevel::Full, synth::CitySize::S40x32});
  EXPECT_TRUE(save.has_value());
  auto w = sim::lifecycle::from_save(std::move(*save), {});
  EXPECT_TRUE(w.has_value());
  return std::move(*w);
}

}  // namespace full_city_fx
