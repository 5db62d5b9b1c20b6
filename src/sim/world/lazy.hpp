#pragma once
// A value built at its first use from a shared (read-only) view, safely when
// several reader threads ask at once, and dropped by the owner's writes.
#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

namespace sim::world {

template <class T>
class Lazy {
 public:
  Lazy() = default;
  // A copy starts empty: it is rebuilt from the copied data on first use.
  Lazy(const Lazy&) {}
  Lazy& operator=(const Lazy&) {
    reset();
    return *this;
  }

  // The value, built with `build()` when absent.
  template <class F>
  const T& get(F&& build) const {
    if (!ready_.load(std::memory_order_acquire)) {
      std::lock_guard lock(m_);
      if (!ready_.load(std::memory_order_relaxed)) {
        v_.emplace(std::forward<F>(build)());
        ready_.store(true, std::memory_order_release);
      }
    }
    return *v_;
  }
  // The value for change by the owner, when built; null otherwise.
  T* built() { return ready_.load(std::memory_order_relaxed) ? &*v_ : nullptr; }
  bool has_value() const { return ready_.load(std::memory_order_acquire); }
  void reset() {
    ready_.store(false, std::memory_order_relaxed);
    v_.reset();
  }

 private:
  mutable std::mutex m_;
  mutable std::atomic<bool> ready_{false};
  mutable std::optional<T> v_;
};

}  // namespace sim::world
