#pragma once
// The weekly drift of the legal businesses' capacities.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "sim/core/rng.hpp"

namespace sim::economy {

// The drift state of one legal business, copied out of its economy record
// and written back after the drift.
struct CapacityDrift {
  std::int32_t capacity = 0;
  std::int32_t capacity_a = 0;  // read only: with capacity_b it sets the step
  std::int32_t capacity_b = 0;
  std::int8_t trend = 0;
  std::uint8_t step = 0;  // the last roll
  bool operator==(const CapacityDrift&) const = default;
};

// The record classes of the economy: first record and record count of each.
using ClassList = std::array<std::int32_t, 8>;

// Moves one record's capacity by its step, up or down by a roll against
// its trend; one draw.
void weekly_capacity_drift(CapacityDrift& record, core::rng::GameRng& rng);
// Drifts the records of classes 0, 1, 3 and 7, one draw each.
void weekly_drift_all(std::span<CapacityDrift> records, const ClassList& first, const ClassList& count,
                      core::rng::GameRng& rng);
}  // namespace sim::economy

namespace sim::world {
struct World;
}  // namespace sim::world

namespace sim::economy {

std::vector<economy::CapacityDrift> capacity_drift_records(const world::World& w);
// Writes capacity and drift state of the first records back.
void set_capacity_drift_records(world::World& w, std::span<const economy::CapacityDrift> records);
void economy_week_drift(world::World& w);

}  // namespace sim::economy
