/*
 * Holds the objects by slot and records writes to them, so that lists derived from them can be
 * mended instead of rebuilt. Single writes raise a slot's counter and note the slot as touched,
 * while bulk access changes the epoch instead. The lieutenant list consumes those notes when it is
 * asked for. Goals may wait in the cache, so copying, comparing and printing work on records with
 * the goals written in.
 */
#include "sim/world/object_store.hpp"

#include <algorithm>

#include "base/debug_form.hpp"
#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/world/id_table.hpp"

namespace sim::world::object_store {

namespace {
std::vector<std::uint32_t> t1f_walk(const std::vector<Object>& v) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i].data.cls() == object::Class::Lieutenant) out.push_back(static_cast<std::uint32_t>(i));
  return out;
}
}  // namespace

ObjectStore::ObjectStore() : ObjectStore(std::vector<Object>{}) {}

ObjectStore::ObjectStore(std::vector<Object> objects)
    : v_(std::move(objects)), writes_(v_.size(), 0), epoch_(take_epoch()) {}

ObjectStore::~ObjectStore() = default;

ObjectStore::ObjectStore(const ObjectStore& o)
    : v_(o.flushed_copy()), writes_(o.writes_), epoch_(take_epoch()) {}

ObjectStore& ObjectStore::operator=(const ObjectStore& o) {
  // The temporary takes a new epoch and is moved in, so stamps taken from the old content do not
  // match; self-assignment keeps the epoch.
  if (this != &o) *this = ObjectStore(o);
  return *this;
}

std::vector<Object> ObjectStore::flushed_copy() const {
  std::vector<Object> copy = v_;
  goal_cache_.flush_into(copy);
  return copy;
}

void ObjectStore::out_of_range(std::size_t i, std::size_t size) {
  base::fatal(base::cat("object ", i, " out of range (", size, ")"));
}

void ObjectStore::grow_writes(std::size_t i) { writes_.resize(std::max(v_.size(), i + 1), 0); }

void ObjectStore::grow_touched(std::size_t i) { touched_.push_back(static_cast<std::uint32_t>(i)); }

void ObjectStore::check(std::size_t i) const {
  if (i >= v_.size()) [[unlikely]]
    out_of_range(i, v_.size());
}

ObjId ObjectStore::push(Object o) {
  auto id = static_cast<ObjId>(v_.size());
  v_.push_back(std::move(o));
  // Counted after the append, so that the counters grow to cover the new slot.
  count_write(id);
  return id;
}

Object* ObjectStore::get_mut(std::size_t i) { return i < v_.size() ? &at_mut(i) : nullptr; }

std::pair<Object&, Object&> ObjectStore::pair_mut(std::size_t a, std::size_t b) {
  if (!(a != b && a < v_.size() && b < v_.size()))
    base::fatal("assertion failed: a != b && a < self.v.len() && b < self.v.len()");
  goal_cache_.flush_one(a, v_);
  goal_cache_.flush_one(b, v_);
  count_write(a);
  count_write(b);
  return {v_[a], v_[b]};
}

void ObjectStore::flush_all() { goal_cache_.flush_all(v_); }

std::span<Object> ObjectStore::all_mut() {
  flush_all();
  // The epoch is the high half of every stamp, so this one change outdates them all without
  // raising each counter.
  epoch_ = take_epoch();
  all_touched_ = true;
  return v_;
}

std::vector<Object> ObjectStore::into_vec() && {
  flush_all();
  return std::move(v_);
}

void ObjectStore::set_write_count(std::size_t i, std::uint32_t n) {
  if (writes_.size() <= i) writes_.resize(std::max(v_.size(), i + 1), 0);
  // With n = 4294967295, the slot's next counted write wraps to 0 and takes a new epoch.
  writes_[i] = n;
}

const std::vector<std::uint32_t>& ObjectStore::t1f_indices() {
  // The touched list is enough only within one epoch and below its limit; otherwise every slot is
  // walked.
  if (t1f_epoch_ != epoch_ || all_touched_) {
    auto fresh = t1f_walk(v_);
    if (fresh != t1f_) {
      t1f_ = std::move(fresh);
      t1f_version_ = take_t1f_version();
    }
    t1f_epoch_ = epoch_;
  } else {
    // A slot may be listed twice; the second time its presence already matches and it is skipped.
    // With {2, 5, 9} and slot 7 now a lieutenant, the search stops at 9 and the insert gives {2,
    // 5, 7, 9}, still ascending as the next search needs.
    for (std::uint32_t i : touched_) {
      auto at = std::lower_bound(t1f_.begin(), t1f_.end(), i);
      bool present = at != t1f_.end() && *at == i;
      bool is_t1f = i < v_.size() && v_[i].data.cls() == object::Class::Lieutenant;
      if (is_t1f == present) continue;
      if (is_t1f) t1f_.insert(at, i);
      else t1f_.erase(at);
      t1f_version_ = take_t1f_version();
    }
  }
  // Touched slots are used up here, so touched() afterwards shows only later writes.
  touched_.clear();
  all_touched_ = false;
  if (idx_verify()) {
    auto full = t1f_walk(v_);
    if (full != t1f_)
      base::fatal(base::cat("assertion `left == right` failed: t1f_indices differs from the full walk\n  left: ",
                            base::debug_list(t1f_), "\n right: ", base::debug_list(full)));
  }
  return t1f_;
}

bool ObjectStore::operator==(const ObjectStore& o) const {
  // Only the objects count for equality, not counters or epochs; with no live goals on either side
  // the copies are spared.
  if (goal_cache_.live == 0 && o.goal_cache_.live == 0) return v_ == o.v_;
  return flushed_copy() == o.flushed_copy();
}

std::string ObjectStore::debug() const {
  std::string out = "[";
  auto objects = flushed_copy();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (i) out += ", ";
    out += object::debug(objects[i]);
  }
  out += ']';
  return out;
}

}  // namespace sim::world::object_store
