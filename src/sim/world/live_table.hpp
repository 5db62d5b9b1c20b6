#pragma once
// The people's goal cache: decoded goal lists kept between ticks instead of
// being written into the person records at once.
#include <cstdint>
#include <span>
#include <vector>

#include "sim/world/goal.hpp"
#include "sim/world/object.hpp"

namespace sim::world {

struct LiveSlot {
  goals::GoalList goals;
  std::uint64_t stamp = 0;  // store epoch << 32 | the slot's write counter
  std::uint8_t live = 0;    // the list is pending: the record's steps are stale
  bool operator==(const LiveSlot&) const = default;
};

struct LiveStats {
  std::uint64_t live_stores = 0;
  std::uint64_t other_stores = 0;
  std::uint64_t flush_one = 0;
  std::uint64_t flush_one_changed = 0;
  std::uint64_t flush_all = 0;
  std::uint64_t flush_all_changed = 0;
  bool operator==(const LiveStats&) const = default;
};

struct LiveTable {
  std::vector<LiveSlot> slots;  // by ObjId
  std::size_t live = 0;         // slots whose live flag is set
  LiveStats stats;

  bool pending(std::size_t slot) const { return slot < slots.size() && slots[slot].live != 0; }

  // Writes slot i's pending goals into objects[i] and clears its flag
  // (nothing when it is not pending).
  void flush_one(std::size_t i, std::span<object::Object> objects);
  // Writes every pending slot inside `objects` and clears every flag.
  void flush_all(std::span<object::Object> objects);
  // Writes every pending slot into another copy of the objects; the flags stay.
  void flush_into(std::span<object::Object> objects) const;
};

}  // namespace sim::world
