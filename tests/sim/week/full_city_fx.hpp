#pragma once
// The full synthetic 40 x 32 city, loaded; also with the synthetic
// installation's tables and assets.
#include <gtest/gtest.h>

#include <utility>

#include "sim/lifecycle/load.hpp"
#include "sim/world/world.hpp"
#include "support/synth_assets.hpp"
#include "support/synth_install.hpp"
#include "synth/cities.hpp"

namespace full_city_fx {

inline sim::world::World full_city(synth::CitySize size = synth::CitySize::S40x32,
                                   formats::tables::Tables tables = {},
                                   synth::CityLevel level = synth::CityLevel::Full) {
  auto save = synth::make_city({level, size});
  EXPECT_TRUE(save.has_value());
  auto w = sim::lifecycle::from_save(std::move(*save), std::move(tables));
  EXPECT_TRUE(w.has_value());
  return std::move(*w);
}

// The full city with the tables and assets of one installation shared by
// the process's tests.
inline sim::world::World full_city_installed(synth::CitySize size = synth::CitySize::S40x32,
                                             synth::CityLevel level = synth::CityLevel::Full) {
  static const test_support::SuiteInstall* install = new test_support::SuiteInstall;
  test_support::ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
  test_support::ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};
  const auto game = formats::GameDir::from_root(install->path());
  auto tables = test_support::ok_or_fail(formats::tables::Tables::load(game), "tables");
  return sim::lifecycle::with_assets(full_city(size, std::move(tables), level), test_support::game_assets(game));
}

}  // namespace full_city_fx
