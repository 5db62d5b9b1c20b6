#pragma once
// How an attacking squad shares out its targets.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sim/world/goal.hpp"

namespace sim::combat::attack {

inline constexpr std::size_t MAX_TARGETS = 10;

// The target index of each of n members over t targets: the first takes 1
// when there are several, each next one the next, wrapping to 0.
std::vector<std::size_t> distribute(std::size_t t, std::size_t n);
// The indices of the first ten set flags.
std::vector<std::size_t> select_targets(std::span<const bool> flags);
// A weapon goal at target + 1, aimed from the spot when one is given.
world::goals::Goal shoot_goal(std::uint32_t target_plus_one, const std::optional<world::goals::Pos>& spot);

}  // namespace sim::combat::attack
