#pragma once
// A set of object ids held as a bit set.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace sim::world::id_set {

class IdSet {
 public:
  // Adds the id; true when it was not a member.
  bool insert(std::uint32_t id) {
    std::size_t w = id / 64;
    if (w >= words_.size()) words_.resize(w + 1, 0);
    std::uint64_t bit = std::uint64_t{1} << (id % 64);
    if (words_[w] & bit) return false;
    words_[w] |= bit;
    ++count_;
    return true;
  }
  // Takes the id out; true when it was a member.
  bool erase(std::uint32_t id) {
    std::size_t w = id / 64;
    std::uint64_t bit = std::uint64_t{1} << (id % 64);
    if (w >= words_.size() || (words_[w] & bit) == 0) return false;
    words_[w] &= ~bit;
    --count_;
    return true;
  }
  bool contains(std::uint32_t id) const {
    std::size_t w = id / 64;
    return w < words_.size() && (words_[w] >> (id % 64) & 1) != 0;
  }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::span<const std::uint64_t> words() const { return words_; }

  // The members in ascending order.
  class iterator {
   public:
    using value_type = std::uint32_t;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::forward_iterator_tag;
    iterator() = default;
    iterator(const std::vector<std::uint64_t>* words, std::size_t w) : words_(words), w_(w) { settle(); }
    std::uint32_t operator*() const { return static_cast<std::uint32_t>(w_ * 64 + std::countr_zero(rest_)); }
    iterator& operator++() {
      rest_ &= rest_ - 1;
      if (rest_ == 0) {
        ++w_;
        settle();
      }
      return *this;
    }
    iterator operator++(int) {
      auto old = *this;
      ++*this;
      return old;
    }
    bool operator==(const iterator& o) const { return w_ == o.w_ && rest_ == o.rest_; }

   private:
    void settle() {
      while (w_ < words_->size() && (*words_)[w_] == 0) ++w_;
      rest_ = w_ < words_->size() ? (*words_)[w_] : 0;
    }
    const std::vector<std::uint64_t>* words_ = nullptr;
    std::size_t w_ = 0;
    std::uint64_t rest_ = 0;
  };
  iterator begin() const { return iterator(&words_, 0); }
  iterator end() const { return iterator(&words_, words_.size()); }

  // `{3, 64, 70}`
  std::string debug() const;

  // Equal members; trailing empty words left by erase do not count.
  bool operator==(const IdSet& o) const {
    if (count_ != o.count_) return false;
    std::size_t n = std::min(words_.size(), o.words_.size());
    for (std::size_t i = 0; i < n; ++i)
      if (words_[i] != o.words_[i]) return false;
    return true;  // equal counts: the longer side's rest is empty
  }

 private:
  std::vector<std::uint64_t> words_;
  std::size_t count_ = 0;
};

}  // namespace sim::world::id_set
