/*
 * Calls base::not_built with the step's name, leaving engine, carriages and generator untouched.
 */
#include "sim/tick/train/train.hpp"

#include "base/fatal.hpp"

namespace sim::tick::train {

std::uint8_t train_move(Engine&, std::array<Carriage, 4>&, const Context&, rng::GameRng&) {
  base::not_built("sim::tick::train::train_move");
}

}  // namespace sim::tick::train
