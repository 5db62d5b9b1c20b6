#pragma once
// The hall-of-fame table's insertion rule and the score a gang's figures
// earn.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace sim::week::game_end {

// One place of the eleven: a record with its score (compared signed) and
// its game key (compared for equality only).
template <class R>
struct HofEntry {
  R record{};
  std::int32_t score = 0;
  std::uint32_t key = 0;
};

inline constexpr std::size_t HOF_PLACES = 11;

template <class R>
using HofPlaces = std::array<HofEntry<R>, HOF_PLACES>;

// Puts `add` at the rank its score earns, first taking out the same game's
// earlier record from places 0 to 9. `fill(old, add)` gives the place
// written at the rank from the place that stood there before the shift.
// None when every place scores more or holds the same key (nothing
// changes).
template <class R, class Fill>
std::optional<std::size_t> hof_insert_with(HofPlaces<R>& t, const HofEntry<R>& add, Fill fill) {
  bool admitted = false;
  for (const auto& p : t)
    if (p.key != add.key && p.score <= add.score) admitted = true;
  if (!admitted) return std::nullopt;
  for (std::size_t b = 0; b + 1 < HOF_PLACES; ++b) {
    if (t[b].key != add.key) continue;
    for (std::size_t j = b; j + 1 < HOF_PLACES; ++j) t[j] = t[j + 1];
    break;
  }
  std::size_t r = 0;
  while (r < HOF_PLACES && t[r].score > add.score) ++r;
  if (r == HOF_PLACES) return std::nullopt;
  HofEntry<R> old = t[r];
  for (std::size_t j = HOF_PLACES - 1; j > r; --j) t[j] = t[j - 1];
  t[r] = fill(old, add);
  return r;
}

// What the score is made of; the first four already include the gang's
// record values.
struct HofInputs {
  std::int32_t blocks = 0;
  std::int32_t size = 0;
  std::int32_t net_worth = 0;
  std::int32_t income = 0;
  std::int32_t bonus = 0;
  std::uint8_t ending_code = 0;
  bool no_objective = false;
};

// The hall-of-fame score, 0 to 100; `g5` corrects the money band's
// threshold.
std::int32_t hof_score_with(const HofInputs& in, bool g5);

}  // namespace sim::week::game_end
