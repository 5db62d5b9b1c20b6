#pragma once
// Gang mergers: a bankrupt computer gang taken over by the strongest gang
// that can pay its value, the offer to a human buyer, and the '$' record.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "sim/economy/net_worth.hpp"
#include "sim/gangs/books.hpp"

namespace sim::world {
struct World;
}

namespace sim::gangs::gang_merger {

// How merger questions are answered in this run (the world's rules).
inline constexpr std::uint8_t ANSWER_NO = 0;
inline constexpr std::uint8_t ANSWER_YES = 1;
inline constexpr std::uint8_t ANSWER_ASK = 2;

inline constexpr std::uint8_t TAG = '$';

// Outcome kinds of the weekly pass.
inline constexpr std::uint32_t NOT_CONSIDERED = 0;
inline constexpr std::uint32_t NONE_CAN_PAY = 1;
inline constexpr std::uint32_t MERGED = 2;
inline constexpr std::uint32_t DECLINED = 3;
inline constexpr std::uint32_t OFFERED = 4;

struct Outcome {
  std::uint32_t kind = NOT_CONSIDERED;
  std::uint32_t price = 0;
  std::optional<std::uint32_t> buyer;
  bool operator==(const Outcome&) const = default;
};

using Candidate = std::pair<std::uint32_t, books::Standing>;  // slot, standing

std::int32_t cash(const world::World& world, std::uint32_t slot);
bool bankrupt(const world::World& world, std::uint32_t slot);
bool must_go(const world::World& world, std::uint32_t slot);
std::vector<Candidate> candidates(const world::World& world, std::uint32_t victim);
std::vector<std::uint64_t> scores(std::span<const Candidate> candidates);
std::vector<std::uint32_t> rank(std::span<const Candidate> candidates);
std::optional<std::uint32_t> choose(std::span<const Candidate> candidates, std::int32_t price);
std::int32_t price_of(const economy::net_worth::NetWorthParts& parts);
std::int32_t price(const world::World& world, std::uint32_t slot);
bool ai_accepts(std::int32_t cash, std::int32_t price, std::int32_t wage_bill);
// People and properties, for the question box.
std::pair<std::uint32_t, std::uint32_t> preview(const world::World& world, std::uint32_t slot);

void absorb(world::World& world, std::uint32_t victim, std::uint32_t buyer, std::int32_t price);
Outcome week_end(world::World& world, std::uint32_t slot);
// Answers the pending offer; true when a merger was carried out.
bool resolve(world::World& world, bool accept);
// Answers a pending offer as the world's rules say; false when they ask.
bool auto_answer(world::World& world);

std::optional<std::vector<std::uint8_t>> fan_records(const world::World& world);
std::expected<void, std::string> load_fan_records(world::World& world, std::span<const std::uint8_t> area);

}  // namespace sim::gangs::gang_merger
