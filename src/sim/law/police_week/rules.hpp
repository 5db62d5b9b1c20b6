#pragma once
// Rules the weekly police and FBI drivers share.
#include <cstdint>

namespace sim::law::police_week {

// What a gang's illegal income `g` adds to its FBI suspicion against its
// legal income `b` at level `k` (0 to 2): (g / t - c) * 2, cut toward zero
// to 0..255, with c = 9.88 + 0.12 * max(s, 1) (one double expression) when
// the gang has an accountant of intelligence `n`, else 10. `special` is the
// per-gang scale of the computer gangs. 0 for a negative income.
std::uint8_t fbi_suspicion_increase(std::int32_t b, std::int32_t g, std::uint8_t k, bool has_accountant,
                                    std::uint8_t n, bool special);

}  // namespace sim::law::police_week
