#pragma once
// How long one plan takes in week units from a start spot: a walk or drive
// to its target, or a tour over the blocks of its area, the tours kept in a
// per-thread cache keyed by the identity of the area's bytes.
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/core/env_switch.hpp"
#include "sim/plans/model.hpp"

namespace sim::plans {

// Recomputes every kept tour time and stops when it differs.
inline constinit core::EnvCell AREA_VERIFY{"QZ_AREA_VERIFY", core::EnvRule::SetNotZero};

// Tours that stopped because the ring search found no cell while cells remained.
inline constexpr std::string_view NOTE_AREA_TOUR = "area tour: ring search found no cell while cells remain";
inline constexpr std::string_view NOTE_BLOCK_TOUR = "block tour: ring search found no cell while cells remain";

struct AreaKey {
  std::int32_t bx = 0, by = 0;  // start block
  std::int32_t w = 0, h = 0;    // search window
  std::int32_t area_w = 0, area_h = 0;
  std::int32_t base = 0;
  std::uint8_t kind = 0;
  std::uint8_t car = 0;
  bool operator==(const AreaKey&) const = default;
};

// Tour times by (area bytes, key); an entry holds its bytes, so a buffer
// it names is never reused by another grid while the entry lives.
class AreaTimes {
 public:
  static constexpr std::size_t FULL = 256;
  static constexpr std::size_t DROP = 128;

  std::optional<std::int32_t> get(const formats::save::objects::GridBytes& bytes, const AreaKey& key) const;
  // Drops the oldest 128 entries first when 256 are held.
  void put(const formats::save::objects::GridBytes& bytes, const AreaKey& key, std::int32_t time);
  // Drops the entries of these bytes, so that a grid about to change need
  // not copy them.
  void forget(const formats::save::objects::GridBytes& bytes);
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    formats::save::objects::GridBytes bytes;
    AreaKey key;
    std::int32_t time = 0;
  };
  std::vector<Entry> entries_;
};

// This thread's cache; the simulation thread's only.
AreaTimes& area_times();

// The window area tours walk in: 40 by 32 blocks on a city no larger, else the city.
std::pair<std::int32_t, std::int32_t> tour_window(const world::map::Map& map);

// The plan's time from `start` (tiles only); car is 0 or 1. Kind 17 takes
// its head spot as its target. Kind 0 gives 12000, or -1 beyond the week.
std::int32_t order_time(Plan& plan, const Pos& start, std::uint8_t car, const Env& env);
// The same without the cache.
std::int32_t order_time_walk(Plan& plan, const Pos& start, std::uint8_t car, const Env& env, std::int32_t base,
                             std::int32_t bx, std::int32_t by);

}  // namespace sim::plans
