/*
 * Keeps values in a raw aligned byte array beside a count of the live ones. Slots below size_ hold
 * constructed objects and the rest are bare bytes, so growth builds with placement new at
 * end_ptr() and removal destroys through shrink(). Growth by count or by appending passes room()
 * first, which throws before the new element is built. With no heap block to hand over, moving a
 * list moves its elements one by one.
 */
#pragma once
// A list of at most N values held inside the object itself, with the part of
// the std::vector interface that fixed-length lists of records use. A list of
// records that holds them, kept in a std::vector, is one allocation for all
// of them. Growing past N throws std::length_error.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace base {

template <class T, std::size_t N>
class InlineVec {
  // The upper bound lets size_ hold any permitted count in 32 bits.
  static_assert(N > 0 && N <= UINT32_MAX);

 public:
  using value_type = T;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = T&;
  using const_reference = const T&;
  using pointer = T*;
  using const_pointer = const T*;
  using iterator = T*;
  using const_iterator = const T*;

  InlineVec() = default;
  explicit InlineVec(std::size_t n) { resize(n); }
  InlineVec(std::size_t n, const T& value) { assign(n, value); }
  InlineVec(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
  // The constraint keeps InlineVec<int, 4>(3, 7) on the count constructor, giving three sevens.
  template <std::input_iterator It>
  InlineVec(It first, It last) {
    assign(first, last);
  }
  InlineVec(const InlineVec& o) { assign(o.begin(), o.end()); }
  // The source keeps its size: its moved-from elements stay alive until it is changed or
  // destroyed.
  InlineVec(InlineVec&& o) noexcept(std::is_nothrow_move_constructible_v<T>) {
    for (T& x : o) new (end_ptr()) T(std::move(x)), ++size_;
  }
  InlineVec& operator=(const InlineVec& o) {
    if (this != &o) copy_from(o.begin(), o.size());
    return *this;
  }
  InlineVec& operator=(InlineVec&& o) noexcept(std::is_nothrow_move_assignable_v<T> &&
                                               std::is_nothrow_move_constructible_v<T>) {
    if (this != &o) {
      // Slots live in both lists are assigned, then the surplus is destroyed or the missing ones
      // are built. Going from 2 to 5 values assigns two and constructs three; from 5 to 2 assigns
      // two and destroys three.
      const std::size_t common = std::min<std::size_t>(size_, o.size_);
      std::move(o.begin(), o.begin() + common, begin());
      shrink(common);
      for (std::size_t i = common; i < o.size_; ++i) new (end_ptr()) T(std::move(o[i])), ++size_;
    }
    return *this;
  }
  InlineVec& operator=(std::initializer_list<T> values) {
    assign(values.begin(), values.end());
    return *this;
  }
  ~InlineVec() { shrink(0); }

  T* data() { return std::launder(reinterpret_cast<T*>(store_)); }
  const T* data() const { return std::launder(reinterpret_cast<const T*>(store_)); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  static constexpr std::size_t capacity() { return N; }
  static constexpr std::size_t max_size() { return N; }

  T& operator[](std::size_t i) { return data()[i]; }
  const T& operator[](std::size_t i) const { return data()[i]; }
  T& at(std::size_t i) {
    if (i >= size_) throw std::out_of_range("InlineVec::at");
    return data()[i];
  }
  const T& at(std::size_t i) const {
    if (i >= size_) throw std::out_of_range("InlineVec::at");
    return data()[i];
  }
  T& front() { return data()[0]; }
  const T& front() const { return data()[0]; }
  T& back() { return data()[size_ - 1]; }
  const T& back() const { return data()[size_ - 1]; }

  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  const T* cbegin() const { return begin(); }
  const T* cend() const { return end(); }

  // Storage is fixed, so this only checks that n fits.
  void reserve(std::size_t n) const { room(n); }
  void clear() { shrink(0); }
  void resize(std::size_t n) {
    // Checked first, so a refused size leaves the list as it was. After that, either shrink or the
    // loop has work, never both.
    room(n);
    shrink(n);
    while (size_ < n) new (end_ptr()) T(), ++size_;
  }
  void resize(std::size_t n, const T& value) {
    room(n);
    shrink(n);
    while (size_ < n) new (end_ptr()) T(value), ++size_;
  }
  void push_back(const T& v) { emplace_back(v); }
  void push_back(T&& v) { emplace_back(std::move(v)); }
  template <class... A>
  T& emplace_back(A&&... args) {
    // Widened before adding, so the sum cannot wrap at 32 bits.
    room(std::size_t{size_} + 1);
    T* at = new (end_ptr()) T(std::forward<A>(args)...);
    ++size_;
    return *at;
  }
  void pop_back() { shrink(size_ - 1); }
  void assign(std::size_t n, const T& value) {
    room(n);
    clear();
    resize(n, value);
  }
  template <std::input_iterator It>
  void assign(It first, It last) {
    // The old values go first, so the range must not point into this list. A source longer than N
    // throws with its first N values already stored.
    clear();
    for (; first != last; ++first) emplace_back(*first);
  }
  T* erase(const T* first, const T* last) {
    T* from = begin() + (first - begin());
    // Closes the gap by moving the tail down, then destroys the leftovers: erasing b and c from a
    // b c d moves d to index 1 and shrinks to 2.
    T* rest = std::move(begin() + (last - begin()), end(), from);
    shrink(static_cast<std::size_t>(rest - begin()));
    return from;
  }
  T* erase(const T* at) { return erase(at, at + 1); }

  std::vector<T> to_vector() const { return std::vector<T>(begin(), end()); }

  friend bool operator==(const InlineVec& a, const InlineVec& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
  friend bool operator==(const InlineVec& a, const std::vector<T>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  // No launder here, since no T lives in that slot yet.
  T* end_ptr() { return reinterpret_cast<T*>(store_) + size_; }
  static void room(std::size_t n) {
    if (n > N) throw std::length_error("InlineVec: more values than its room");
  }
  // Destroys from the back; does nothing when n is not below size_.
  void shrink(std::size_t n) {
    while (size_ > n) std::destroy_at(data() + --size_);
  }
  void copy_from(const T* src, std::size_t n) {
    const std::size_t common = std::min<std::size_t>(size_, n);
    std::copy(src, src + common, begin());
    shrink(common);
    // size_ rises only after each construction, so a throwing copy leaves just finished elements
    // counted.
    for (std::size_t i = common; i < n; ++i) new (end_ptr()) T(src[i]), ++size_;
  }

  std::uint32_t size_ = 0;
  alignas(T) unsigned char store_[N * sizeof(T)];
};

}  // namespace base
