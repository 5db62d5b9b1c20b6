#pragma once
// The table of all objects of a world, with the bookkeeping that lets other
// code notice what changed: a write counter per slot, the touched list, the
// store's epoch, the lieutenant (T1F) slot list and the people's goal cache.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "sim/core/env_switch.hpp"
#include "sim/world/live_table.hpp"
#include "sim/world/object.hpp"

namespace sim::world::object_store {

using object::ObjId;
using object::Object;

// Every store and every copy of one takes a distinct epoch from here.
inline std::atomic<std::uint32_t> NEXT_EPOCH{1};
inline std::uint32_t take_epoch() { return NEXT_EPOCH.fetch_add(1, std::memory_order_seq_cst); }
// Every new content of a store's T1F list, in any store, takes a distinct
// version from here (0 is no version).
inline std::atomic<std::uint64_t> NEXT_T1F_VERSION{1};
inline std::uint64_t take_t1f_version() { return NEXT_T1F_VERSION.fetch_add(1, std::memory_order_relaxed); }

inline constexpr std::size_t TOUCHED_LIMIT = 8192;

class ObjectStore {
 public:
  ObjectStore();
  ObjectStore(std::vector<Object> objects);
  // A copy holds the source's pending goals written into its records, the
  // source's write counters, fresh bookkeeping and a new epoch.
  ObjectStore(const ObjectStore& o);
  ObjectStore& operator=(const ObjectStore& o);
  ObjectStore(ObjectStore&&) noexcept = default;
  ObjectStore& operator=(ObjectStore&&) noexcept = default;
  ~ObjectStore();

  // ---- shared access: the records as stored, no flush, no bookkeeping ----
  std::size_t size() const { return v_.size(); }
  bool empty() const { return v_.empty(); }
  const Object& operator[](std::size_t i) const { return v_[i]; }
  const Object* get(std::size_t i) const { return i < v_.size() ? &v_[i] : nullptr; }
  auto begin() const { return v_.cbegin(); }
  auto end() const { return v_.cend(); }
  std::span<const Object> all() const { return v_; }

  // ---- write access ----
  // Appends the object as the next slot and touches it (no goal flush).
  ObjId push(Object o);
  // One slot for change: flushes its pending goals, counts the write.
  // An index beyond the store stops the program. Inline, with touch: the
  // ticks ask for thousands of slots each.
  Object& at_mut(std::size_t i) {
    if (i >= v_.size()) [[unlikely]]
      out_of_range(i, v_.size());
    if (goal_cache_.pending(i)) [[unlikely]]
      goal_cache_.flush_one(i, v_);
    bump(i);
    return v_[i];
  }
  // As at_mut; null, with no bookkeeping, beyond the store.
  Object* get_mut(std::size_t i);
  // Two different slots for change, a's flush and write first.
  std::pair<Object&, Object&> pair_mut(std::size_t a, std::size_t b);
  // Every slot for change: flushes all goals, takes a new epoch and marks
  // every slot touched; the write counters stay.
  std::span<Object> all_mut();
  std::span<Object> iter_mut() { return all_mut(); }
  // Writes every pending goal list back; the bookkeeping stays.
  void flush_all();
  std::vector<Object> into_vec() &&;

  // Counts a write of slot i as a write access does and hands the record
  // out without the goal flush (the people code's own store path, which
  // keeps the slot's goals pending). An index beyond the store stops the
  // program.
  Object& touch(std::size_t i) {
    if (i >= v_.size()) [[unlikely]]
      out_of_range(i, v_.size());
    bump(i);
    return v_[i];
  }

  // Counted writes of many slots in a row (the building actors' tick) with
  // the store's lists read once: each touch counts as touch(i) does. Valid
  // while nothing else writes to the store; make a new one after any other
  // write.
  class TouchRun {
   public:
    explicit TouchRun(ObjectStore& s)
        : s_(&s),
          v_(s.v_.data()),
          writes_(s.writes_.data()),
          slots_(s.goal_cache_.slots.data()),
          n_(std::min(s.v_.size(), s.writes_.size())),
          slot_n_(s.goal_cache_.slots.size()),
          full_(s.touched_.size() >= TOUCHED_LIMIT) {}
    // Slot i's record with its write counted; null, with nothing counted,
    // for a slot at_mut has more to do for (beyond the store or its
    // counters, or with pending goals).
    Object* touch(std::size_t i) {
      if (i >= n_ || (i < slot_n_ && slots_[i].live != 0)) [[unlikely]]
        return nullptr;
      const std::uint32_t n = ++writes_[i];
      if (full_) {
        s_->all_touched_ = true;
      } else {
        s_->list_touched(i);
        full_ = s_->touched_.size() >= TOUCHED_LIMIT;
      }
      if (n == 0) [[unlikely]]
        s_->epoch_ = take_epoch();
      return &v_[i];
    }
    // The record of a slot inside the store, unchanged and uncounted.
    const Object* get(std::size_t i) const { return i < n_ ? &v_[i] : nullptr; }

   private:
    ObjectStore* s_;
    Object* v_;
    std::uint32_t* writes_;
    const world::LiveSlot* slots_;
    std::size_t n_;
    std::size_t slot_n_;
    bool full_;
  };

  // The ascending slots whose data is T1F, brought up to date.
  const std::vector<std::uint32_t>& t1f_indices();

  // ---- bookkeeping ----
  std::uint32_t epoch() const { return epoch_; }
  std::uint32_t write_count(std::size_t i) const { return i < writes_.size() ? writes_[i] : 0; }
  std::span<const std::uint32_t> writes() const { return writes_; }
  std::span<const std::uint32_t> touched() const { return touched_; }
  bool all_touched() const { return all_touched_; }
  std::uint32_t t1f_epoch() const { return t1f_epoch_; }
  // The version of the list t1f_indices last gave: it changes whenever the
  // list's content does, and no two contents (of any store) share one.
  std::uint64_t t1f_version() const { return t1f_version_; }
  // The goal stamp of slot i: epoch << 32 | write counter.
  std::uint64_t stamp(std::size_t i) const { return std::uint64_t{epoch_} << 32 | write_count(i); }
  world::LiveTable& goal_cache() { return goal_cache_; }
  const world::LiveTable& goal_cache() const { return goal_cache_; }
  // Sets a write counter directly (tests of the counter's wrap).
  void set_write_count(std::size_t i, std::uint32_t n);

  // Equal object lists once each side's pending goals are written into copies.
  bool operator==(const ObjectStore& o) const;
  // The objects, pending goals written into a copy first.
  std::string debug() const;

 private:
  std::vector<Object> flushed_copy() const;
  void count_write(std::size_t i) { bump(i); }
  void check(std::size_t i) const;
  [[noreturn, gnu::noinline, gnu::cold]] static void out_of_range(std::size_t i, std::size_t size);
  // The growing appends, out of the write accesses' way.
  [[gnu::noinline]] void grow_writes(std::size_t i);
  [[gnu::noinline]] void grow_touched(std::size_t i);
  // The write counter of slot i raised and the slot listed as touched; a
  // counter that wraps to 0 takes a new epoch.
  void bump(std::size_t i) {
    if (writes_.size() <= i) [[unlikely]]
      grow_writes(i);
    const std::uint32_t n = ++writes_[i];
    if (touched_.size() >= TOUCHED_LIMIT) {
      all_touched_ = true;
    } else {
      list_touched(i);
    }
    if (n == 0) [[unlikely]]
      epoch_ = take_epoch();
  }
  // Slot i appended to the touched list, below its limit.
  void list_touched(std::size_t i) {
    if (touched_.size() == touched_.capacity()) [[unlikely]]
      grow_touched(i);
    else
      touched_.push_back(static_cast<std::uint32_t>(i));
  }

  std::vector<Object> v_;
  std::vector<std::uint32_t> writes_;
  world::LiveTable goal_cache_;
  std::vector<std::uint32_t> touched_;
  std::vector<std::uint32_t> t1f_;
  std::uint32_t epoch_ = 0;
  std::uint32_t t1f_epoch_ = 0;
  std::uint64_t t1f_version_ = take_t1f_version();
  bool all_touched_ = true;
};

}  // namespace sim::world::object_store
