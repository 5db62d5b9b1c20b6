#pragma once
// Week options for tests that run a week end alone.
#include "sim/world/week_options.hpp"

namespace week_options_fx {

// A week end alone: no processing steps, the organiser not opened.
inline sim::world::WeekOptions quiet() {
  sim::world::WeekOptions o;
  o.run_steps = false;
  o.organiser_open = false;
  return o;
}

}  // namespace week_options_fx
