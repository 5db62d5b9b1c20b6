#pragma once
// The larger frame of "--view-size".
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace game::shell::hires {

// "WxH" (any letter case, blanks around either side) larger than 1024 by
// 768 on either side, clamped to 640..7680 by 480..4320.
std::optional<std::pair<std::int32_t, std::int32_t>> parse(std::string_view text);

// Both sides of "WxH" read as signed decimals, each trimmed; the text is
// trimmed and split at its first "x" (any case).
std::optional<std::pair<std::int32_t, std::int32_t>> size_pair(std::string_view text);

}  // namespace game::shell::hires
