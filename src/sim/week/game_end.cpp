#include "sim/week/game_end.hpp"

#include "base/fatal.hpp"

namespace sim::week::game_end {

std::int32_t hof_score_with(const HofInputs&, bool) { base::not_built("sim::week::game_end::hof_score_with"); }

}  // namespace sim::week::game_end
