/*
 * Decides each week whether the game is over, and turns a game's figures into a score.
 * game_end_week gathers a snapshot with end_inputs and hands it to check_game_end_with, whose
 * tests run in a fixed order, the first match giving the result. The bonus of an ended game can go
 * into the player's record, and the code is returned; code 0 passes the decision on to
 * hold_city::week_end. The score side is separate: hof_score_with counts steps in the threshold
 * tables.
 */
#include "sim/week/game_end.hpp"

#include <algorithm>

#include "sim/core/arith.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/player_pointer.hpp"
#include "sim/week/access.hpp"
#include "sim/week/hold_city.hpp"
#include "sim/week/power.hpp"
#include "sim/world/world.hpp"

namespace sim::week::game_end {

namespace {

Thresholds closed_form(std::int32_t (*f)(std::int32_t)) {
  Thresholds t{};
  // Entry k - 1 holds f(k); the size table thus begins 10, 11, 13, 16 and ends at 200.
  for (std::int32_t k = 1; k <= 20; ++k) t[static_cast<std::size_t>(k - 1)] = f(k);
  return t;
}

}  // namespace

const Thresholds BLOCK_THRESHOLDS = {10,  17,  30,  50,  76,  109, 148, 194,  246,  305,
                                     370, 442, 520, 605, 696, 794, 898, 1009, 1126, 1250};
const Thresholds SIZE_THRESHOLDS = closed_form([](std::int32_t k) { return 10 + k * (k - 1) / 2; });
const Thresholds INCOME_THRESHOLDS = closed_form([](std::int32_t k) { return 2000 + 100 * k * (k - 1); });

Thresholds money_thresholds(bool g5) {
  Thresholds t = closed_form([](std::int32_t k) { return 10'000 * (1 + k * (k - 1) / 2); });
  if (!g5) t[15] = 121'000;
  return t;
}

// Counts entries from the front up to the first one above value: 60 blocks pass 10, 17, 30 and 50
// and give 4. The result runs from 0 to 20.
std::int32_t hof_step(const Thresholds& table, std::int32_t value) {
  std::int32_t n = 0;
  while (n < 20 && table[static_cast<std::size_t>(n)] <= value) ++n;
  return n;
}

std::int32_t hof_score_with(const HofInputs& in, bool g5) {
  std::int64_t score = hof_step(BLOCK_THRESHOLDS, in.blocks) + hof_step(SIZE_THRESHOLDS, in.size);
  if (in.net_worth >= 10'000) score += hof_step(money_thresholds(g5), in.net_worth);
  score += hof_step(INCOME_THRESHOLDS, in.income);
  // The bonus counts only from ending code 2 on. A bonus of 1 adds nothing, and a bonus of 0 costs
  // 5 points if there was no objective.
  if (in.ending_code >= 2) {
    if (in.bonus != 0) {
      if (in.bonus >= 2) score += in.bonus;
    } else if (in.no_objective) {
      score -= 5;
    }
  }
  // The four tables give at most 80, so a bonus of 20 can just reach the upper limit; the lower
  // one catches the loss of 5 points.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(score, 0, 100));
}

std::int32_t objective_score(const HistoryRow& r) {
  if (r.net_worth < 20'000'000) return r.net_worth;
  // From 20,000,000 on, the score no longer follows net worth: 3 blocks and 5 members give
  // 300,000,000. Products past 32 bits wrap.
  return core::arith::wrap_mul(core::arith::wrap_mul(r.blocks, r.members), 20'000'000);
}

EndResult check_game_end_with(const EndInputs& in, std::uint32_t& rand, bool g4) {
  // `ended` marks the game as finished and carries a bonus; `going` returns a code with ended 0,
  // for which the caller stores no bonus.
  const auto ended = [](std::int32_t bonus, std::uint8_t code) { return EndResult{1, bonus, code}; };
  const auto going = [](std::uint8_t code) { return EndResult{0, 0, code}; };
  const std::size_t g = in.gangs.size();
  if (g == 0) return ended(20, 2);
  const std::uint32_t me = in.me;
  const auto rivals = [&](auto&& pred) {
    for (std::uint32_t j = 0; j < g; ++j)
      if (j != me && pred(j)) return true;
    return false;
  };
  std::uint32_t living = 0;
  // A rival counts if either side has a stance set towards the other, and adds its alive figure,
  // or 0 where none is given.
  for (std::uint32_t j = 0; j < g; ++j)
    if (j != me && (in.gangs[j].stance_set[me] || in.gangs[me].stance_set[j]))
      living += j < in.alive.size() ? in.alive[j] : 0;
  if (living == 0) return ended(20, 2);

  std::optional<GangState> player;
  // Any source but 2 takes the player's state from separate fields. Source 2 takes it from the
  // gang list; without a valid index `player` stays empty and the tests on it are skipped.
  if (in.source != 2) {
    player = GangState{{}, in.player_weeks, in.player_cash, in.player_boss, in.player_won_election, in.player_out};
  } else if (in.player && *in.player < g) {
    player = in.gangs[*in.player];
  }
  if (in.objective == 0 && player) {
    if (player->won_election) return ended(10, 3);
    if (player->lawyer_weeks > 2) return ended(1, 4);
  }
  const auto row = [&](std::uint32_t j) { return j < in.history.size() ? in.history[j] : HistoryRow{}; };
  const std::int32_t my_score = objective_score(row(me));
  const bool objective_week = static_cast<std::int64_t>(in.week) == in.objective_week;
  if (in.objective == 1 && row(me).blocks >= in.target_blocks) return ended(20, 6);
  // A rival with an equal score blocks this win, while code 15 below needs a strictly higher one,
  // so a tie gives 0.
  if (in.objective == 3 && objective_week && !rivals([&](std::uint32_t j) { return objective_score(row(j)) >= my_score; }))
    return ended(20, 7);
  if (in.objective == 2 && row(me).net_worth >= in.target_net_worth) return ended(20, 5);
  if (player) {
    if (player->boss_state_set) return going(8);
    if (player->cash <= 0) return going(9);
    if (player->out_of_game) {
      // One step of a linear congruential generator on the caller's word, taken only on this path;
      // bit 16 then picks code 11 for 0 and 10 for 1.
      rand = rand * 214013u + 2531011u;
      return going((rand >> 16 & 1) == 0 ? 11 : 10);
    }
  }
  if (in.objective == 0) {
    bool flagged = false;
    if (g4 || g != 4) {
      flagged = rivals([&](std::uint32_t j) { return in.gangs[j].won_election; });
    } else {
      static constexpr std::uint32_t TABLE[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 2}, {1, 2, 3}};
      for (std::uint32_t j : TABLE[std::min<std::uint32_t>(me, 3)]) flagged = flagged || in.gangs[j].won_election;
    }
    if (flagged) return going(12);
  }
  if (in.objective == 1 && rivals([&](std::uint32_t j) { return row(j).blocks >= in.target_blocks; }))
    return going(14);
  if (in.objective == 3 && objective_week)
    return going(rivals([&](std::uint32_t j) { return objective_score(row(j)) > my_score; }) ? 15 : 0);
  if (in.objective == 2)
    return going(rivals([&](std::uint32_t j) { return row(j).net_worth >= in.target_net_worth; }) ? 13 : 0);
  return going(0);
}

EndInputs end_inputs(const world::World& w, std::uint8_t player_slot) {
  EndInputs in;
  const std::size_t g = w.gang_bytes();
  // Kept below g, since check_game_end_with indexes the gangs with it unchecked.
  in.me = std::min<std::uint32_t>(player_slot, static_cast<std::uint32_t>(g - 1));
  in.player = in.me;
  for (std::uint32_t s = 0; s < g; ++s) {
    in.alive.push_back(s < w.week_state.alive.size() ? w.week_state.alive[s] : 0);
    const auto& d = gang_data(w, s);
    GangState st;
    for (std::size_t j = 0; j < 8; ++j) st.stance_set[j] = d.stance[j] != 0;
    st.lawyer_weeks = static_cast<std::int32_t>(d.lawyer_weeks);
    st.cash = static_cast<std::int32_t>(d.cash);
    st.boss_state_set = world::life_state(d) != 0;
    st.won_election = d.won_election != 0;
    st.out_of_game = d.out_of_game != 0;
    in.gangs.push_back(st);
    const auto r = last_history_row(w, s);
    in.history.push_back({r[0], r[1], r[2]});
  }
  in.source = 2;
  if (w.player_pointer.mode == 1) {
    // The player record as the pointer reads it: offsets from its base byte.
    const auto& g = gang_data(w, player_slot);
    const std::uint32_t b = w.player_pointer.offset;
    // A byte that cannot be read counts as 0; `word` joins four of them, low byte first.
    const auto byte = [&](std::uint32_t at) { return world::player_pointer::read_byte(g, at).value_or(0); };
    const auto word = [&](std::uint32_t at) {
      std::uint32_t v = 0;
      for (std::uint32_t k = 0; k < 4; ++k) v |= std::uint32_t{byte(at + k)} << (8 * k);
      return static_cast<std::int32_t>(v);
    };
    in.player_boss = (byte(b - 9) & 0x38) != 0;
    in.player_won_election = byte(b + 0x49C) != 0;
    in.player_out = byte(b + 0x49D) != 0;
    in.player_weeks = word(b + 0x4B8);
    in.player_cash = word(b + 0x4E4);
    // Makes check_game_end_with use the player fields just read instead of the gang list entry.
    in.source = 0;
  }
  // Kinds above 3 become 4, which matches no objective test.
  in.objective = std::min<std::uint8_t>(w.objective_kind, 4);
  // The objective's goals as the launch setup keeps them: blocks, net worth
  // and the week of the best standing.
  in.target_blocks = static_cast<std::int32_t>(w.game.settings.territory_goal);
  in.target_net_worth = static_cast<std::int32_t>(w.game.settings.v_08);
  in.objective_week = static_cast<std::int32_t>(w.game.settings.power_goal);
  in.week = w.week;
  return in;
}

std::uint8_t game_end_week(world::World& w, std::uint8_t player_slot, bool g4) {
  // w.crt_word goes in by reference, so a draw made there carries over to later weeks.
  const EndResult r = check_game_end_with(end_inputs(w, player_slot), w.crt_word, g4);
  if (r.ended != 0 && w.player_pointer.mode == 1) {
    auto& g = gang_data_mut(w, player_slot);
    const std::uint32_t at = w.player_pointer.offset + 0x4B4u;
    for (std::uint32_t k = 0; k < 4; ++k)
      world::player_pointer::write_byte(g, at + k, static_cast<std::uint8_t>(static_cast<std::uint32_t>(r.bonus) >> (8 * k)));
  }
  if (r.code != 0) return r.code;
  // Reached only with code 0, so a code found above takes precedence over the hold_city result.
  return hold_city::week_end(w, w.player_gang);
}

}  // namespace sim::week::game_end
