#pragma once
// Gang mergers.
#include <cstdint>

#include "sim/core/switch.hpp"

namespace sim::gangs::gang_merger {

// How merger questions are answered in this run.
inline constexpr std::uint8_t ANSWER_NO = 0;
inline constexpr std::uint8_t ANSWER_YES = 1;
inline constexpr std::uint8_t ANSWER_ASK = 2;

inline core::Switch AUTO_ANSWER{ANSWER_ASK};
inline void set_auto_answer(std::uint8_t answer) { AUTO_ANSWER.set_value(answer); }
inline std::uint8_t auto_answer() { return AUTO_ANSWER.value(); }

}  // namespace sim::gangs::gang_merger
