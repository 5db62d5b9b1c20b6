#pragma once
// A double-ended queue that allocates nothing while it is empty.
//
// std::deque allocates its map and a first block even when empty, on every
// construction, copy and move. A list that is mostly empty and copied often
// (a goal's nested list) pays for that on each copy. This keeps the deque
// behind a pointer made on the first insert; once made it is a std::deque
// with the same element, reference and iterator rules. While the pointer is
// empty the iterators are those of one shared empty deque, so begin() ==
// end() and nothing can be written through them. The deque, its map and its
// blocks come from kept blocks (base/kept_alloc.hpp), so that a list that
// is emptied and filled again over and over stops allocating.
#include <algorithm>
#include <compare>
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>

#include "base/kept_alloc.hpp"

namespace base {

template <class T>
class LazyDeque {
 public:
  using Deque = std::deque<T, KeptAlloc<T>>;
  using value_type = T;
  using allocator_type = typename Deque::allocator_type;
  using size_type = typename Deque::size_type;
  using difference_type = typename Deque::difference_type;
  using reference = T&;
  using const_reference = const T&;
  using pointer = T*;
  using const_pointer = const T*;
  using iterator = typename Deque::iterator;
  using const_iterator = typename Deque::const_iterator;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  LazyDeque() noexcept = default;
  explicit LazyDeque(size_type n) {
    if (n) d_ = make(n);
  }
  LazyDeque(size_type n, const T& v) {
    if (n) d_ = make(n, v);
  }
  template <std::input_iterator It>
  LazyDeque(It first, It last) {
    if (first != last) d_ = make(first, last);
  }
  LazyDeque(std::initializer_list<T> il) {
    if (il.size()) d_ = make(il);
  }
  LazyDeque(const LazyDeque& o) {
    if (!o.empty()) d_ = make(*o.d_);
  }
  LazyDeque(LazyDeque&& o) noexcept = default;
  ~LazyDeque() = default;

  LazyDeque& operator=(const LazyDeque& o) {
    if (this == &o) return *this;
    if (o.empty()) {
      if (d_) d_->clear();
    } else if (d_) {
      *d_ = *o.d_;
    } else {
      d_ = make(*o.d_);
    }
    return *this;
  }
  LazyDeque& operator=(LazyDeque&& o) noexcept = default;
  LazyDeque& operator=(std::initializer_list<T> il) {
    assign(il);
    return *this;
  }

  void assign(size_type n, const T& v) {
    if (n == 0) return clear();
    made().assign(n, v);
  }
  template <std::input_iterator It>
  void assign(It first, It last) {
    if (first == last) return clear();
    made().assign(first, last);
  }
  void assign(std::initializer_list<T> il) { assign(il.begin(), il.end()); }

  allocator_type get_allocator() const { return allocator_type(); }

  reference at(size_type i) { return made().at(i); }
  const_reference at(size_type i) const { return view().at(i); }
  reference operator[](size_type i) { return (*d_)[i]; }
  const_reference operator[](size_type i) const { return (*d_)[i]; }
  reference front() { return d_->front(); }
  const_reference front() const { return d_->front(); }
  reference back() { return d_->back(); }
  const_reference back() const { return d_->back(); }

  iterator begin() noexcept { return d_ ? d_->begin() : none().begin(); }
  const_iterator begin() const noexcept { return d_ ? d_->cbegin() : none().cbegin(); }
  const_iterator cbegin() const noexcept { return begin(); }
  iterator end() noexcept { return d_ ? d_->end() : none().end(); }
  const_iterator end() const noexcept { return d_ ? d_->cend() : none().cend(); }
  const_iterator cend() const noexcept { return end(); }
  reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
  const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
  const_reverse_iterator crbegin() const noexcept { return rbegin(); }
  reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
  const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }
  const_reverse_iterator crend() const noexcept { return rend(); }

  [[nodiscard]] bool empty() const noexcept { return !d_ || d_->empty(); }
  size_type size() const noexcept { return d_ ? d_->size() : 0; }
  size_type max_size() const noexcept { return view().max_size(); }
  void shrink_to_fit() {
    if (d_ && d_->empty()) d_.reset();
    else if (d_) d_->shrink_to_fit();
  }

  void clear() noexcept {
    if (d_) d_->clear();
  }

  iterator insert(const_iterator pos, const T& v) { return made_at(pos, [&](Deque& d, auto at) { return d.insert(at, v); }); }
  iterator insert(const_iterator pos, T&& v) {
    return made_at(pos, [&](Deque& d, auto at) { return d.insert(at, std::move(v)); });
  }
  iterator insert(const_iterator pos, size_type n, const T& v) {
    return made_at(pos, [&](Deque& d, auto at) { return d.insert(at, n, v); });
  }
  template <std::input_iterator It>
  iterator insert(const_iterator pos, It first, It last) {
    return made_at(pos, [&](Deque& d, auto at) { return d.insert(at, first, last); });
  }
  iterator insert(const_iterator pos, std::initializer_list<T> il) { return insert(pos, il.begin(), il.end()); }
  template <class... A>
  iterator emplace(const_iterator pos, A&&... a) {
    return made_at(pos, [&](Deque& d, auto at) { return d.emplace(at, std::forward<A>(a)...); });
  }

  iterator erase(const_iterator pos) { return d_->erase(pos); }
  iterator erase(const_iterator first, const_iterator last) {
    if (!d_) return end();
    return d_->erase(first, last);
  }

  void push_back(const T& v) { made().push_back(v); }
  void push_back(T&& v) { made().push_back(std::move(v)); }
  template <class... A>
  reference emplace_back(A&&... a) {
    return made().emplace_back(std::forward<A>(a)...);
  }
  void pop_back() { d_->pop_back(); }
  void push_front(const T& v) { made().push_front(v); }
  void push_front(T&& v) { made().push_front(std::move(v)); }
  template <class... A>
  reference emplace_front(A&&... a) {
    return made().emplace_front(std::forward<A>(a)...);
  }
  void pop_front() { d_->pop_front(); }

  void resize(size_type n) {
    if (n == 0) return clear();
    made().resize(n);
  }
  void resize(size_type n, const T& v) {
    if (n == 0) return clear();
    made().resize(n, v);
  }
  void swap(LazyDeque& o) noexcept { d_.swap(o.d_); }
  friend void swap(LazyDeque& a, LazyDeque& b) noexcept { a.swap(b); }

  friend bool operator==(const LazyDeque& a, const LazyDeque& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }
  friend auto operator<=>(const LazyDeque& a, const LazyDeque& b)
    requires std::three_way_comparable<T>
  {
    return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
  }

  template <class U>
  friend size_type erase(LazyDeque& c, const U& v) {
    if (!c.d_) return 0;
    return std::erase(*c.d_, v);
  }
  template <class Pred>
  friend size_type erase_if(LazyDeque& c, Pred pred) {
    if (!c.d_) return 0;
    return std::erase_if(*c.d_, pred);
  }

 private:
  // Out of line: the guard of the shared empty deque would keep begin()
  // and end() from being inlined.
  [[gnu::noinline]] static Deque& none() {
    static Deque empty;
    return empty;
  }
  const Deque& view() const { return d_ ? *d_ : none(); }
  Deque& made() {
    if (!d_) d_ = make();
    return *d_;
  }
  // Runs an insert at pos; on an unmade list pos is its begin (== end),
  // which is the new deque's begin.
  template <class F>
  iterator made_at(const_iterator pos, F f) {
    if (d_) return f(*d_, pos);
    Deque& d = made();
    return f(d, d.cbegin());
  }

  struct Drop {
    void operator()(Deque* d) const noexcept {
      d->~Deque();
      kept::give(d, sizeof(Deque), alignof(Deque));
    }
  };
  template <class... A>
  static std::unique_ptr<Deque, Drop> make(A&&... a) {
    void* at = kept::take(sizeof(Deque), alignof(Deque));
    try {
      return std::unique_ptr<Deque, Drop>(::new (at) Deque(std::forward<A>(a)...));
    } catch (...) {
      kept::give(at, sizeof(Deque), alignof(Deque));
      throw;
    }
  }

  std::unique_ptr<Deque, Drop> d_;
};

}  // namespace base
