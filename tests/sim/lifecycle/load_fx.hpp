#pragma once
// Loading saves in the world's tests.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "formats/save/save.hpp"
#include "sim/world/world.hpp"
#include "synth/save.hpp"
#include "sim/lifecycle/load.hpp"

namespace load_fx {

inline formats::save::Save save_of(const synth::SaveSpec& spec) {
  auto s = synth::make_save(spec);
  EXPECT_TRUE(s) << s.error().display();
  return s ? std::move(*s) : formats::save::Save{};
}

// The world of a save; a failed load fails the test.
inline sim::world::World load(formats::save::Save s, formats::tables::Tables t = {}) {
  auto w = sim::lifecycle::from_save(std::move(s), std::move(t));
  EXPECT_TRUE(w) << w.error().display();
  return w ? std::move(*w) : sim::world::World{};
}

// The load's error message, or "loaded".
inline std::string refusal(formats::save::Save s) {
  auto w = sim::lifecycle::from_save(std::move(s), {});
  return w ? std::string("loaded") : w.error().display();
}

}  // namespace load_fx
