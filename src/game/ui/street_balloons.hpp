#pragma once
// The views' millisecond clock: time since its first call plus a skew that
// scripted runs advance.
#include <atomic>
#include <cstdint>

namespace game::ui::street_balloons {

inline std::atomic<std::uint64_t> SKEW{0};
std::uint64_t now_ms();

}  // namespace game::ui::street_balloons
