#pragma once
// The compact mayoral race record that the computer gangs plan on (gang
// candidates by gang slot) and the vote arithmetic the race shares with them.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace sim::law::election {

// Counted when a share division has no defined answer (0 is taken).
inline constexpr std::string_view NOTE_NO_VOTES = "election shares: no votes to divide";

using Shares = std::array<std::int32_t, 6>;

struct Civic {
  std::uint32_t present = 0;
  std::uint32_t object = 0;
  bool operator==(const Civic&) const = default;
};
struct Entry {
  std::uint8_t present = 0;
  std::uint8_t gang = 0;  // gang slot
  bool operator==(const Entry&) const = default;
};

// Places 1 and 2 are the civic ones, 3 to 6 the gang entries 0 to 3.
struct Election {
  std::array<Civic, 2> civic{};
  std::array<Entry, 4> entries{};
  Shares shares{};
  std::uint8_t flag_bit = 0;
  std::uint8_t week = 0;
  std::uint8_t count = 0;

  // The place of gang slot g: 3 to 5 for entries 0 to 2, else whether entry
  // 3 holds it with place 6.
  std::pair<bool, std::uint8_t> is_candidate(std::uint8_t g) const;
  // Counts the candidates; the civic ones are returned.
  std::uint32_t recount();
  void withdraw(std::uint8_t g);
  // (0, none) going on, (1 or 0, leader) in the deciding week, (2, none)
  // when the record was cleared.
  std::pair<std::uint8_t, std::optional<std::uint8_t>> week_step();
  bool operator==(const Election&) const = default;
};

// The leader among the first n places and whether it wins.
std::pair<bool, std::uint8_t> winner(const Shares& s, std::uint8_t n);
// Each share as a percentage of `total`; the first takes what the
// truncation lost. A total of 0 gives zeros and counts NOTE_NO_VOTES.
Shares to_percent(const Shares& s, std::int32_t total);
// The civilian vote of two official candidates.
std::pair<std::int32_t, std::int32_t> civilian_votes(std::int32_t total, std::int32_t b, std::int32_t c);
// Percentages of two candidates from each gang's count and the first
// candidate's attitude byte to it; the neutral count is split in halves.
std::pair<std::int32_t, std::int32_t> two_candidate_shares(std::int32_t neutral, const std::array<std::int32_t, 8>& n,
                                                           const std::array<std::uint8_t, 8>& q);

}  // namespace sim::law::election
