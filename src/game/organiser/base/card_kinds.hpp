#pragma once
// The card kind that shows a queued job or order of a job type: the lawyer's
// job cards (25 to 30) and the orders pages' order cards (1 to 24); 0 for a
// type no card shows. One table for every page that opens a card from a job.
#include <array>
#include <cstddef>
#include <cstdint>

#include "sim/world/order_kind.hpp"

namespace game::organiser {

// The cards of the staff's jobs, types 32 to 43.
inline constexpr std::array<std::uint8_t, 12> STAFF_CARDS = {0, 0, 0, 0, 24, 0, 26, 27, 28, 25, 30, 29};

// The orders' cards from their kinds' rows, then the staff's.
inline constexpr std::array<std::uint8_t, 44> CLASS_OF_TYPE = [] {
  std::array<std::uint8_t, 44> out{};
  for (const sim::world::OrderKindRow& r : sim::world::ORDER_KIND_ROWS) out[static_cast<std::size_t>(r.kind)] = r.card;
  for (std::size_t i = 0; i < STAFF_CARDS.size(); ++i) out[sim::world::ORDER_KIND_COUNT + i] = STAFF_CARDS[i];
  return out;
}();

// The job type whose crime-table row describes each card kind 1 to 30 (0:
// none): the lowest type the card shows.
inline constexpr std::array<std::uint8_t, 31> TYPE_OF_CLASS = [] {
  std::array<std::uint8_t, 31> out{};
  for (std::size_t t = CLASS_OF_TYPE.size(); t-- > 0;)
    if (CLASS_OF_TYPE[t] != 0) out[CLASS_OF_TYPE[t]] = static_cast<std::uint8_t>(t);
  return out;
}();

inline std::uint8_t card_kind_of(std::uint8_t job_type) {
  return job_type < CLASS_OF_TYPE.size() ? CLASS_OF_TYPE[job_type] : 0;
}

}  // namespace game::organiser
