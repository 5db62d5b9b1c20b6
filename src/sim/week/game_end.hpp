#pragma once
// The end-of-game check of the weekly turn, the hall-of-fame table's
// insertion rule and the score a gang's figures earn.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sim::world {
struct World;
}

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
inline std::int32_t hof_score(const HofInputs& in) { return hof_score_with(in, false); }

using Thresholds = std::array<std::int32_t, 20>;
// The thresholds before the first one above the value (20 when none is).
std::int32_t hof_step(const Thresholds& table, std::int32_t value);
// The money thresholds; `g5` writes the sixteenth with its missing zero.
Thresholds money_thresholds(bool g5);
extern const Thresholds BLOCK_THRESHOLDS, SIZE_THRESHOLDS, INCOME_THRESHOLDS;

// What the check reads of a gang.
struct GangState {
  std::array<bool, 8> stance_set{};  // a stance toward slot j
  std::int32_t lawyer_weeks = 0;
  std::int32_t cash = 0;
  bool boss_state_set = false;
  bool won_election = false;
  bool out_of_game = false;
};

// The newest stored week's first three figures of a gang.
struct HistoryRow {
  std::int32_t net_worth = 0;
  std::int32_t blocks = 0;
  std::int32_t members = 0;
};

// net_worth below 20,000,000, else blocks x members x 20,000,000 wrapped.
std::int32_t objective_score(const HistoryRow& r);

struct EndInputs {
  std::optional<std::uint32_t> player;
  std::uint32_t me = 0;
  std::vector<std::uint8_t> alive;
  std::vector<GangState> gangs;
  std::vector<HistoryRow> history;
  std::uint8_t source = 2;  // 0: the player's figures below come from the player record
  std::int32_t player_weeks = 0, player_cash = 0;
  bool player_boss = false, player_won_election = false, player_out = false;
  std::uint8_t objective = 0;
  std::int32_t target_blocks = 0, target_net_worth = 0, objective_week = 0;
  std::uint32_t week = 0;
};

struct EndResult {
  std::uint32_t ended = 0;
  std::int32_t bonus = 0;
  std::uint8_t code = 0;
  bool operator==(const EndResult&) const = default;
};

// Whether the player's game is over, and what to warn of; draws on `rand`
// (the C run-time word) for codes 10 and 11 only. `g4` corrects the
// four-gang table of rivals.
EndResult check_game_end_with(const EndInputs& in, std::uint32_t& rand, bool g4);
inline EndResult check_game_end(const EndInputs& in, std::uint32_t& rand) { return check_game_end_with(in, rand, false); }

// The check's inputs gathered from the world for the player's slot.
EndInputs end_inputs(const world::World& w, std::uint8_t player_slot);
// The week end's check on the world's figures and its rand word, then Hold
// the City when the check has nothing to say; the ending code.
std::uint8_t game_end_week(world::World& w, std::uint8_t player_slot, bool g4);

}  // namespace sim::week::game_end
