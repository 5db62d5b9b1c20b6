#pragma once
// A growable array of large records that can be made and freed on several
// threads at once: a grid of tens of megabytes is written to fresh memory when
// it is read and visited again when it is freed, and both are bound by memory
// and page faults rather than by work, so they go faster in parallel runs.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/huge_pages.hpp"
#include "base/pool.hpp"

namespace base {

template <class T>
class BulkVec {
 public:
  // Values of at least this many bytes in all are freed on the worker pool.
  static constexpr std::size_t PARALLEL_BYTES = std::size_t(4) << 20;

  BulkVec() = default;
  BulkVec(const BulkVec& o) {
    reserve(o.size_);
    for (const T& x : o) push_back(x);
  }
  BulkVec(BulkVec&& o) noexcept
      : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)), cap_(std::exchange(o.cap_, 0)) {}
  BulkVec& operator=(const BulkVec& o) {
    if (this != &o) *this = BulkVec(o);
    return *this;
  }
  BulkVec& operator=(BulkVec&& o) noexcept {
    if (this != &o) {
      release();
      data_ = std::exchange(o.data_, nullptr);
      size_ = std::exchange(o.size_, 0);
      cap_ = std::exchange(o.cap_, 0);
    }
    return *this;
  }
  ~BulkVec() { release(); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::size_t capacity() const { return cap_; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  T& back() { return data_[size_ - 1]; }

  void reserve(std::size_t n) {
    if (n <= cap_) return;
    if (n > std::size_t(-1) / sizeof(T)) throw std::length_error("BulkVec: too many values");
    T* fresh = static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{alignof(T)}));
    prefer_huge_pages(fresh, n * sizeof(T));
    for (std::size_t i = 0; i < size_; ++i) {
      new (fresh + i) T(std::move(data_[i]));
      data_[i].~T();
    }
    if (data_) ::operator delete(data_, std::align_val_t{alignof(T)});
    data_ = fresh;
    cap_ = n;
  }
  template <class... A>
  T& emplace_back(A&&... args) {
    if (size_ == cap_) {
      T v(std::forward<A>(args)...);  // args may name a value of this list
      reserve(std::max<std::size_t>(4, 2 * cap_));
      new (data_ + size_) T(std::move(v));
    } else {
      new (data_ + size_) T(std::forward<A>(args)...);
    }
    return data_[size_++];
  }
  void push_back(const T& v) { emplace_back(v); }
  void push_back(T&& v) { emplace_back(std::move(v)); }
  void clear() {
    destroy(data_, data_ + size_);
    size_ = 0;
  }

  std::vector<T> into_vector() && {
    std::vector<T> out;
    out.reserve(size_);
    for (T& x : *this) out.push_back(std::move(x));
    release();
    return out;
  }

  // Room for n values to be constructed in place, by the caller and on any
  // thread; the list is emptied first. take_made(n) then makes them its own.
  T* room(std::size_t n) {
    clear();
    reserve(n);
    return data_;
  }
  // The caller has constructed values [0, n) at room(n).
  void take_made(std::size_t n) { size_ = n; }

  // Destroys [first, last), on the worker pool when that is large.
  static void destroy(T* first, T* last) {
    if constexpr (!std::is_trivially_destructible_v<T>) {
      const std::size_t n = static_cast<std::size_t>(last - first);
      if (n * sizeof(T) < PARALLEL_BYTES) {
        std::destroy(first, last);
        return;
      }
      constexpr std::size_t RUN = 64;
      pool::run((n + RUN - 1) / RUN, pool::workers() + 1, [&](std::size_t, std::size_t k) {
        std::destroy(first + k * RUN, first + std::min(n, (k + 1) * RUN));
      });
    }
  }

 private:
  void release() {
    clear();
    if (data_) ::operator delete(data_, std::align_val_t{alignof(T)});
    data_ = nullptr;
    cap_ = 0;
  }

  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t cap_ = 0;
};

}  // namespace base
