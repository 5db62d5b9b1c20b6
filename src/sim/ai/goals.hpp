#pragma once
// The small decisions of the computer gangs' goal handlers, as plain
// functions of their inputs: each makes exactly its own draws.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace sim::world {
struct World;
}
namespace sim::core::rng {
struct GameRng;
}

namespace sim::ai::goals {

using core::rng::GameRng;

struct VehicleChoice {
  bool first = false;
  bool second = false;
  std::int32_t price = 0;
  bool operator==(const VehicleChoice&) const = default;
};
// p1 is not read.
VehicleChoice buy_vehicle(std::int32_t a, std::int32_t p0, std::int32_t p1, std::int32_t p2, GameRng& rng);

// The five weapon stocks and five prices, in the order the caller keeps them.
using Stocks = std::array<std::int32_t, 5>;
using Prices = std::array<std::int32_t, 5>;
struct WeaponBuy {
  std::uint8_t outcome = 0;  // 0 nothing, 1 bought, 2 not enough money
  std::optional<std::int32_t> cost;  // of a shortfall
  bool operator==(const WeaponBuy&) const = default;
};
WeaponBuy buy_weapons(Stocks& stocks, std::int32_t wanted, std::int32_t& money, std::int32_t& money2,
                      const Prices& prices, bool fix);

bool hq_compromised(std::uint8_t a, std::uint8_t b, std::uint8_t c, GameRng& rng);

std::optional<std::uint32_t> take_over_target(std::uint32_t own, std::span<const std::uint8_t> a,
                                              std::span<const std::uint8_t> b, std::span<const std::uint8_t> c,
                                              std::uint32_t n);

// One strategy byte, two for target type 4.
std::vector<std::uint8_t> attack_strategies(std::uint8_t level, std::uint8_t target, GameRng& rng, bool fix);

// Gang g's two bits of a tile's bits byte (slots 0 to 3) or of the wide
// table's entry (4 to 7).
std::uint8_t tile_gang_bits_at(const world::World& world, std::int32_t x, std::int32_t y, std::uint8_t bits,
                               std::uint32_t gang, bool shift);

struct SearchBudget {
  std::uint32_t count = 0;
  std::uint32_t remainder = 0;
  bool operator==(const SearchBudget&) const = default;
};
SearchBudget info_search_budget(std::uint32_t a, std::uint32_t b);
std::pair<std::int32_t, std::int32_t> info_search_centre(std::int32_t x, std::int32_t y, GameRng& rng);
std::pair<std::int32_t, std::int32_t> info_search_centre_in(std::int32_t width, std::int32_t height, std::int32_t x,
                                                            std::int32_t y, GameRng& rng);

bool recruit_known_runs(std::int32_t a, std::uint8_t b, GameRng& rng);

// n / 2 distinct indices of m items in draw order; none when they run out
// (the indices so far with the switch on).
std::optional<std::vector<std::uint32_t>> rob_business_picks(std::uint32_t items, std::int32_t n, GameRng& rng,
                                                            bool fix);

std::optional<std::vector<std::uint8_t>> gain_money_attempts(std::uint32_t level, std::int32_t limit,
                                                             std::int32_t value,
                                                             std::span<const std::uint8_t> present);

bool officials_wants_police_chief(std::span<const std::int32_t> values, std::uint32_t own, std::uint8_t level);

// The names of the goal kinds.
struct GoalNames {
  static std::span<const std::string> all();
  static const std::string& of(std::uint8_t kind);
};

}  // namespace sim::ai::goals
