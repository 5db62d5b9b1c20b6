/*
 * Counts milliseconds on a steady clock, so changes to the system time do not move it, and adds
 * SKEW.
 */
#include "game/ui/street_balloons.hpp"

#include <chrono>

namespace game::ui::street_balloons {

std::uint64_t now_ms() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  const auto ms = duration_cast<milliseconds>(steady_clock::now() - start).count();
  return std::uint64_t(ms) + SKEW.load();
}

}  // namespace game::ui::street_balloons
