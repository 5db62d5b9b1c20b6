#include "sim/economy/goods_ledger.hpp"

#include "base/text.hpp"
#include "sim/world/world.hpp"

namespace sim::economy::goods_ledger {

std::uint32_t get(const world::GangSlot& slot, std::size_t i) { return i < slot.stats.size() ? slot.stats[i] : 0; }

void put(world::GangSlot& slot, std::size_t i, std::uint32_t value, std::vector<std::string>& notes) {
  if (i < slot.stats.size()) {
    slot.stats[i] = value;
    return;
  }
  notes.push_back(base::cat("goods: ledger of ", slot.stats.size(), " counters"));
}

bool illegal_flag(const world::World& w, std::size_t type, std::size_t k) {
  const auto& illegal = w.game.economy.illegal;
  return type < illegal.size() && k < illegal[type].raw_23.size() && illegal[type].raw_23[k] != 0;
}

bool legal_flag(const world::World& w, std::size_t type, std::size_t k) {
  const auto& legal = w.game.economy.businesses;
  return type < legal.size() && k < legal[type].raw_41.size() && legal[type].raw_41[k] != 0;
}

}  // namespace sim::economy::goods_ledger
