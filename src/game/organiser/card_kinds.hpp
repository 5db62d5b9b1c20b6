#pragma once
// The card kind that shows a queued job or order of a job type: the lawyer's
// job cards (25 to 30) and the orders pages' order cards (1 to 24); 0 for a
// type no card shows. One table for every page that opens a card from a job.
#include <array>
#include <cstdint>

namespace game::organiser {

inline constexpr std::array<std::uint8_t, 44> CLASS_OF_TYPE = {
    12, 8, 3, 0, 0, 5, 1, 4, 7, 2, 0,
    0, 10, 0, 9, 11, 0, 13, 15, 14, 17, 16,
    0, 23, 19, 21, 22, 18, 20, 0, 12, 6, 0,
    0, 0, 0, 24, 0, 26, 27, 28, 25, 30, 29};

inline std::uint8_t card_kind_of(std::uint8_t job_type) {
  return job_type < CLASS_OF_TYPE.size() ? CLASS_OF_TYPE[job_type] : 0;
}

}  // namespace game::organiser
