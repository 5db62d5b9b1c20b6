/*
 * Lets the capacity of each business in record classes 0, 1, 3 and 7 wander by about one percent.
 * economy_week_drift copies the records out of the world, rolls for each and writes them back.
 * Each record takes one draw from the world's generator, so the order of classes and records
 * shapes all later draws.
 */
#include "sim/economy/drift.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::economy {

void weekly_capacity_drift(CapacityDrift& r, core::rng::GameRng& rng) {
  const std::int32_t sum = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(r.capacity_a) + static_cast<std::uint32_t>(r.capacity_b));
  // One percent of the mean of the two values, rounded up: 450 and 400 give 425, then 524 / 100 =
  // 5.
  const std::int32_t step = ((sum >> 1) + 99) / 100;
  const std::uint32_t d = rng.next();
  // The draw gives 0 to 100, so with trend 10 the roll runs from -40 to 60. The byte is read back
  // as signed below.
  r.step = static_cast<std::uint8_t>(d % 101 + static_cast<std::uint8_t>(r.trend) - 50);
  const auto roll = static_cast<std::int8_t>(r.step);
  // Rolls reinforce themselves: a negative one raises capacity and lowers the trend, making
  // another negative roll likelier. Zero changes neither.
  if (roll < 0) {
    r.capacity = static_cast<std::int32_t>(static_cast<std::uint32_t>(r.capacity) + static_cast<std::uint32_t>(step));
    r.trend = static_cast<std::int8_t>(r.trend - 1);
  } else if (roll > 0) {
    r.capacity = static_cast<std::int32_t>(static_cast<std::uint32_t>(r.capacity) - static_cast<std::uint32_t>(step));
    r.trend = static_cast<std::int8_t>(r.trend + 1);
  }
}

void weekly_drift_all(std::span<CapacityDrift> records, const ClassList& first, const ClassList& count,
                      core::rng::GameRng& rng) {
  for (std::size_t c : {0u, 1u, 3u, 7u}) {
    for (std::int32_t i = 0; i < count[c]; ++i) {
      const std::int64_t at = std::int64_t{first[c]} + i;
      if (at < 0 || static_cast<std::uint64_t>(at) >= records.size())
        base::fatal(base::cat("internal error: drift record ", at, " of ", records.size()));
      weekly_capacity_drift(records[static_cast<std::size_t>(at)], rng);
    }
  }
}

}  // namespace sim::economy

namespace sim::economy {

using namespace world;

namespace gf = game_fields;

// Record i must stay business i, as the class ranges and the write-back go by index.
std::vector<economy::CapacityDrift> capacity_drift_records(const World& w) {
  std::vector<economy::CapacityDrift> out;
  out.reserve(w.game.economy.businesses.size());
  for (const auto& b : w.game.economy.businesses) {
    const std::uint16_t state = gf::business_drift_word(b);
    out.push_back({static_cast<std::int32_t>(gf::business_capacity(b)),
                   static_cast<std::int32_t>(gf::business_capacity_a(b)),
                   static_cast<std::int32_t>(gf::business_capacity_b(b)), static_cast<std::int8_t>(state & 0xFF),
                   static_cast<std::uint8_t>(state >> 8)});
  }
  return out;
}

void set_capacity_drift_records(World& w, std::span<const economy::CapacityDrift> records) {
  auto& list = w.game.economy.businesses;
  const std::size_t n = std::min(records.size(), list.size());
  for (std::size_t i = 0; i < n; ++i) {
    gf::business_capacity(list[i]) = static_cast<std::uint32_t>(records[i].capacity);
    // The byte cast stops a negative trend from filling the high byte: trend -2 with step 7 packs
    // to 0x07FE.
    gf::business_drift_word(list[i]) =
        static_cast<std::uint16_t>(static_cast<std::uint8_t>(records[i].trend) | records[i].step << 8);
  }
}

void economy_week_drift(World& w) {
  economy::ClassList first{}, count{};
  for (std::size_t c = 0; c < 8; ++c) {
    first[c] = gf::class_first(w.game.economy, c);
    count[c] = gf::class_count(w.game.economy, c);
  }
  auto records = sim::economy::capacity_drift_records(w);
  weekly_drift_all(records, first, count, w.rng);
  sim::economy::set_capacity_drift_records(w, records);
}

}  // namespace sim::economy
