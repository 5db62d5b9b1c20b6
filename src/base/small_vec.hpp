/*
 * One block of storage holds either the values or the address of a heap block, and a capacity_ of
 * zero means the values are inside. Element access goes through data(), which makes that choice on
 * each call, so pointers and iterators go stale when the list outgrows its capacity. Growth ends
 * in reserve, while release and take free a block or hand it on.
 */
#pragma once
// A list of trivially copyable values with room for N of them inside the
// object: it allocates only when it grows past N. It offers the part of the
// std::vector interface that lists of small records use, and compares equal
// to a std::vector holding the same values.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace base {

namespace detail {
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool LEAK_CHECKED = true;
#elif defined(__has_feature)
inline constexpr bool LEAK_CHECKED = __has_feature(address_sanitizer) || __has_feature(leak_sanitizer);
#else
inline constexpr bool LEAK_CHECKED = false;
#endif
}  // namespace detail

template <class T, std::size_t N>
class SmallVec {
  // Trivial copying lets reserve, erase and take move values as raw bytes, and lets clear and
  // pop_back drop them without running destructors.
  static_assert(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>,
                "SmallVec holds plain values");
  static_assert(N > 0);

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

  SmallVec() = default;
  SmallVec(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
  explicit SmallVec(std::size_t n, const T& value = T{}) { assign(n, value); }
  // The constraint keeps SmallVec<int, 4>(3, 7) away from this template: int is no iterator, so
  // the call makes three sevens.
  template <std::input_iterator It>
  SmallVec(It first, It last) {
    assign(first, last);
  }
  SmallVec(const std::vector<T>& v) { assign(v.begin(), v.end()); }

  SmallVec(const SmallVec& o) { assign(o.begin(), o.end()); }
  SmallVec(SmallVec&& o) noexcept { take(o); }
  SmallVec& operator=(const SmallVec& o) {
    if (this != &o) assign(o.begin(), o.end());
    return *this;
  }
  SmallVec& operator=(SmallVec&& o) noexcept {
    // Moving a list onto itself would free its own block. Otherwise the old block goes first,
    // because take overwrites the bytes holding its address.
    if (this != &o) {
      release();
      take(o);
    }
    return *this;
  }
  SmallVec& operator=(std::initializer_list<T> values) {
    assign(values.begin(), values.end());
    return *this;
  }
  ~SmallVec() { release(); }

  T* data() { return capacity_ != 0 ? heap() : inline_data(); }
  const T* data() const { return capacity_ != 0 ? heap() : inline_data(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::size_t capacity() const { return capacity_ != 0 ? capacity_ : N; }
  static constexpr std::size_t inline_capacity() { return N; }

  T& operator[](std::size_t i) { return data()[i]; }
  const T& operator[](std::size_t i) const { return data()[i]; }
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

  // Allocation comes before any change, so a throw leaves the list as it was. The values are
  // copied out before set_heap, which writes the address over the bytes of the inline values.
  void reserve(std::size_t n) {
    if (n <= capacity()) return;
    if (n > UINT32_MAX) throw std::length_error("SmallVec: too many values");
    T* fresh = static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{alignof(T)}));
    if (size_ != 0) std::memcpy(static_cast<void*>(fresh), data(), size_ * sizeof(T));
    release();
    set_heap(fresh);
    capacity_ = static_cast<std::uint32_t>(n);
  }
  void clear() { size_ = 0; }
  void resize(std::size_t n, const T& value = T{}) {
    reserve(n);
    // Growing from 2 to 5 fills places 2 to 4; shrinking from 5 to 2 fills nothing and keeps the
    // storage.
    std::fill(data() + std::min<std::size_t>(n, size_), data() + n, value);
    size_ = static_cast<std::uint32_t>(n);
  }
  void push_back(const T& v) {
    if (size_ == capacity()) {
      const T copy = v;  // v may live in this list
      // With N = 4 the fifth value moves the list to a heap block for 8.
      reserve(std::max<std::size_t>(std::size_t{size_} + 1, 2 * capacity()));
      data()[size_++] = copy;
      return;
    }
    data()[size_++] = v;
  }
  template <class... A>
  T& emplace_back(A&&... args) {
    push_back(T{std::forward<A>(args)...});
    return back();
  }
  void pop_back() { --size_; }
  void assign(std::size_t n, const T& value) {
    clear();
    resize(n, value);
  }
  template <std::input_iterator It>
  void assign(It first, It last) {
    clear();
    append(first, last);
  }
  // Appends at the end (the only place lists of records grow).
  template <std::input_iterator It>
  T* insert(const T* at, It first, It last) {
    // Kept as an index, because append may move the values and leave `at` dangling.
    const std::size_t from = static_cast<std::size_t>(at - begin());
    if (from == size_) {
      append(first, last);
    } else {
      // The tail is set aside, the list cut at `from` and both parts appended: {3, 4} put at index
      // 2 of 1, 2, 5 gives 1, 2, 3, 4, 5.
      std::vector<T> rest(begin() + from, end());
      size_ = static_cast<std::uint32_t>(from);
      append(first, last);
      append(rest.begin(), rest.end());
    }
    return begin() + from;
  }
  T* erase(const T* first, const T* last) {
    const std::size_t from = static_cast<std::size_t>(first - begin());
    const std::size_t n = static_cast<std::size_t>(last - first);
    // The ranges may overlap, hence memmove. Erasing places 1 and 2 of 6 values moves the last 3
    // down to place 1.
    std::memmove(static_cast<void*>(data() + from), data() + from + n, (size_ - from - n) * sizeof(T));
    size_ = static_cast<std::uint32_t>(size_ - n);
    return begin() + from;
  }
  T* erase(const T* at) { return erase(at, at + 1); }

  std::vector<T> to_vector() const { return std::vector<T>(begin(), end()); }

  friend bool operator==(const SmallVec& a, const SmallVec& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }
  friend bool operator==(const SmallVec& a, const std::vector<T>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  T* inline_data() { return std::launder(reinterpret_cast<T*>(inline_)); }
  const T* inline_data() const { return std::launder(reinterpret_cast<const T*>(inline_)); }

  template <class It>
  void append(It first, It last) {
    // Iterators that can be walked twice are measured first, so the list grows at most once.
    // Adding 10 values to 3 with room for 4 reserves 13; adding 2 reserves 8.
    if constexpr (std::forward_iterator<It>) {
      const auto n = static_cast<std::size_t>(std::distance(first, last));
      if (size_ + n > capacity()) reserve(std::max<std::size_t>(size_ + n, 2 * capacity()));
      std::copy(first, last, data() + size_);
      size_ = static_cast<std::uint32_t>(size_ + n);
    } else {
      for (; first != last; ++first) push_back(*first);
    }
  }
  // size_ is left alone because reserve still needs it. The alignment has to match the one given
  // to operator new.
  void release() {
    if (capacity_ != 0) ::operator delete(heap(), std::align_val_t{alignof(T)});
    capacity_ = 0;
  }
  // Expects this list to own no heap block, whose address would be lost. A block changes hands
  // whole, but inline values are copied, so pointers into `o` do not follow them. `o` ends up
  // empty.
  void take(SmallVec& o) {
    if (o.capacity_ != 0) {
      set_heap(o.heap());
      capacity_ = o.capacity_;
      o.capacity_ = 0;
    } else {
      std::memcpy(inline_, o.inline_, o.size_ * sizeof(T));
    }
    size_ = o.size_;
    o.size_ = 0;
  }

  // The heap block's address is kept as bytes, so that the list is aligned
  // no more than its values and its counts and packs tightly into records.
  // The leak checker finds only addresses stored at their own alignment, so
  // builds that check for leaks align the address and give up the packing.
  T* heap() const {
    T* p;
    std::memcpy(&p, heap_, sizeof p);
    return p;
  }
  void set_heap(T* p) { std::memcpy(heap_, &p, sizeof p); }

  static constexpr std::size_t HEAP_ALIGN = detail::LEAK_CHECKED ? std::max(alignof(T), alignof(T*)) : alignof(T);
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;  // of the heap block; 0 while the values are inside
  // On a 64-bit platform three 4-byte values make an object of 4 + 4 + 12 = 20 bytes; aligned for
  // the leak checker it takes 24.
  union alignas(HEAP_ALIGN) {
    unsigned char heap_[sizeof(T*)];
    unsigned char inline_[N * sizeof(T)];
  };
};

}  // namespace base
