#include "sim/law/patrol/arrest/custody.hpp"

namespace sim::law::patrol::arrest {

std::optional<std::size_t> lowest_state_named(std::span<const std::pair<std::uint32_t, bool>> entries) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].second) continue;
    if (!best || (entries[i].first & 0x1F) < (entries[*best].first & 0x1F)) best = i;
  }
  return best;
}

}  // namespace sim::law::patrol::arrest
