#pragma once
// Buffers a hot routine keeps between its calls instead of allocating them
// again: one per depth of nesting and thread, so a nested call (the routine
// reached again from inside itself) takes a buffer of its own.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>

namespace base {

template <class T>
class Scratch {
 public:
  Scratch() {
    Stack& s = stack();
    if (s.items.size() <= s.depth) s.items.emplace_back();
    item_ = &s.items[s.depth++];
  }
  ~Scratch() { --stack().depth; }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  // The buffer as the last call at this depth left it.
  T& operator*() const { return *item_; }
  T* operator->() const { return item_; }

 private:
  struct Stack {
    std::deque<T> items;  // a deque keeps the items in place as it grows
    std::size_t depth = 0;
  };
  static Stack& stack() {
    thread_local Stack s;
    return s;
  }
  T* item_;
};

// An array of flags whose storage is kept for the next call: a bool array,
// not std::vector<bool>, so that it can be seen as a span of bools.
class Flags {
 public:
  // n flags, all false.
  bool* take(std::size_t n) {
    if (n > size_) {
      data_ = std::make_unique<bool[]>(n);
      size_ = n;
    }
    std::fill_n(data_.get(), n, false);
    return data_.get();
  }

 private:
  std::unique_ptr<bool[]> data_;
  std::size_t size_ = 0;
};

}  // namespace base
