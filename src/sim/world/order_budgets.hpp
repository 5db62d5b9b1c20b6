#pragma once
// The area budgets of the computer gangs' order types, worked out once for
// an order type, city size and crime value and then kept: a later city
// with the same key takes the first one's budget although its map differs.
// The game keeps one list for the whole process and hands it from each
// world to the next; every copy of a world shares its list.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace sim::world {

// The key of a kept budget: order type, size in blocks and tiles, crime value.
struct BudgetKey {
  std::uint8_t type = 0;
  std::uint32_t bw = 0, bh = 0;
  std::uint32_t tw = 0, th = 0;
  std::int32_t crime = 0;
  bool operator==(const BudgetKey&) const = default;
};
struct Budget {
  BudgetKey key;
  std::int32_t budget = 0;
};

// Only ever appended to; the first entry of a key answers.
struct OrderBudgets {
  std::vector<Budget> kept;

  std::optional<std::int32_t> find(const BudgetKey& key) const {
    for (const Budget& b : kept)
      if (b.key == key) return b.budget;
    return std::nullopt;
  }
  void add(const BudgetKey& key, std::int32_t budget) { kept.push_back({key, budget}); }
};

using SharedBudgets = std::shared_ptr<OrderBudgets>;

}  // namespace sim::world
