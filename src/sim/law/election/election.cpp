/*
 * Steps the compact race record through its weeks and does the vote arithmetic. week_step asks
 * winner for the leader in week 6, from the shares stored in the record, and the step after that
 * clears everything. The free functions touch no record and work only on the numbers passed in.
 */
#include "sim/law/election/election.hpp"

#include <algorithm>

#include "sim/core/arith.hpp"

namespace sim::law::election {

using core::arith::div_or_zero;
using core::arith::wrap_add;
using core::arith::wrap_mul;

std::pair<bool, std::uint8_t> Election::is_candidate(std::uint8_t g) const {
  for (std::uint8_t k = 0; k < 3; ++k)
    if (entries[k].present && entries[k].gang == g) return {true, static_cast<std::uint8_t>(k + 3)};
  return {entries[3].present && entries[3].gang == g, 6};
}

// Adds up the present fields themselves, so they have to hold 0 or 1.
std::uint32_t Election::recount() {
  const std::uint32_t civics = civic[0].present + civic[1].present;
  std::uint32_t n = civics;
  for (const auto& e : entries) n += e.present;
  count = static_cast<std::uint8_t>(n);
  return civics;
}

void Election::withdraw(std::uint8_t g) {
  if (count < 3) return;
  // The count includes two civic places ahead of the gang entries: a count of 5 means entries 0 to
  // 2 and makes this 2.
  const std::size_t last = count - 3u;
  for (std::size_t k = 0; k <= last && k < entries.size(); ++k) {
    if (!entries[k].present || entries[k].gang != g) continue;
    for (std::size_t j = k; j < last && j + 1 < entries.size(); ++j) entries[j] = entries[j + 1];
    if (last < entries.size()) entries[last].present = 0;
    --count;
    return;
  }
}

std::pair<std::uint8_t, std::optional<std::uint8_t>> Election::week_step() {
  if (week == 0) return {0, std::nullopt};
  std::uint8_t w = week;
  // A set flag is used up in place of a week, so the week first advances on the following step.
  if (flag_bit) {
    flag_bit = 0;
  } else {
    week = static_cast<std::uint8_t>(week + 1);
    w = week;
  }
  if (w < 6) return {0, std::nullopt};
  if (w > 6) {
    *this = Election{};
    return {2, std::nullopt};
  }
  if (count == 0) return {0, std::nullopt};
  const auto [won, leader] = winner(shares, count);
  return {won ? 1 : 0, leader};
}

std::pair<bool, std::uint8_t> winner(const Shares& s, std::uint8_t n) {
  if (n == 0) return {false, 0};
  if (n == 1) return {s[0] > 0, 1};
  // Only a strictly larger share takes the lead, so equal shares go to the earlier place.
  std::int32_t best = std::max(s[0], 0);
  std::uint8_t leader = 1;
  for (std::size_t k = 1; k < n && k < s.size(); ++k)
    if (s[k] > best) {
      best = s[k];
      leader = static_cast<std::uint8_t>(k + 1);
    }
  return {s[0] > 0 || leader > 1, leader};
}

Shares to_percent(const Shares& s, std::int32_t total) {
  Shares p{};
  std::int32_t sum = 0;
  for (std::size_t k = 0; k < s.size(); ++k) {
    p[k] = div_or_zero(wrap_mul(s[k], 100), total, NOTE_NO_VOTES);
    sum = wrap_add(sum, p[k]);
  }
  // Three shares of 1 in a total of 3 give 33 each, and the first becomes 34. With a total of 0
  // the first receives all 100.
  if (sum < 100) p[0] = wrap_add(p[0], 100 - sum);
  return p;
}

std::pair<std::int32_t, std::int32_t> civilian_votes(std::int32_t total, std::int32_t b, std::int32_t c) {
  const std::int32_t t = std::max(total, 500);
  const std::int32_t d = wrap_add(wrap_add(b >> 2, c >> 2), 2);
  // With total 300, b 100 and c 200, t is 500 and d is 77, so first is 500 * 51 / 77 = 331 and the
  // second gets 169.
  const std::int32_t first = div_or_zero(wrap_mul(t, wrap_add(c >> 2, 1)), d, NOTE_NO_VOTES);
  return {first, wrap_add(t, -first)};
}

std::pair<std::int32_t, std::int32_t> two_candidate_shares(std::int32_t neutral, const std::array<std::int32_t, 8>& n,
                                                           const std::array<std::uint8_t, 8>& q) {
  std::int32_t sum = neutral;
  for (const auto v : n) sum = wrap_add(sum, v);
  if (sum == 0) return {0, 100};
  // An odd neutral count is rounded up before halving. Neutral 10 and one gang of 10 with q 64
  // give 1280 + 1920 = 3200 over 5120, which is 62 percent.
  std::int32_t num = wrap_mul(wrap_add(neutral, neutral & 1), 128);
  for (std::size_t k = 0; k < n.size(); ++k) num = wrap_add(num, wrap_mul(n[k], 256 - q[k]));
  const std::int32_t p = div_or_zero(wrap_mul(num, 100), wrap_mul(sum, 256), NOTE_NO_VOTES);
  return {p, wrap_add(100, -p)};
}

}  // namespace sim::law::election
