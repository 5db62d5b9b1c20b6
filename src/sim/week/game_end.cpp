#include "sim/game_end.hpp"

#include "base/fatal.hpp"

namespace sim::game_end {

std::int32_t hof_score_with(const HofInputs&, bool) { base::not_built("sim::game_end::hof_score_with"); }

}  // namespace sim::game_end
