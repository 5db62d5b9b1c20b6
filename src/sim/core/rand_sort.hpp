#pragma once
// The random-pivot quicksort over lists: one pivot draw per step, three
// groups each holding its elements in the reverse of the order they were
// met, the first group's whole recursion before the last group's. Every
// sort of this kind in the simulation is an instance of this one core.
//
// The comparison is called as cmp(pivot, e), or cmp(rng, pivot, e) when it
// draws itself, and answers an i32: positive puts e into the first group,
// zero into the middle group, negative into the last. With
// cmp(p, e) = key(p) - key(e) the list ends in ascending key order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "sim/core/rng.hpp"

namespace sim::core::rand_sort {

template <class T>
struct Groups {
  std::vector<T> first;
  std::vector<T> middle;
  std::vector<T> last;
};

namespace detail {

template <class T, class Cmp>
std::int32_t compare(Cmp& cmp, rng::GameRng& rng, const T& pivot, const T& e) {
  if constexpr (std::is_invocable_v<Cmp&, rng::GameRng&, const T&, const T&>)
    return static_cast<std::int32_t>(cmp(rng, pivot, e));
  else
    return static_cast<std::int32_t>(cmp(pivot, e));
}

template <class T>
void join(std::vector<T>& out, Groups<T>& g) {
  out.clear();
  out.reserve(g.first.size() + g.middle.size() + g.last.size());
  for (auto* part : {&g.first, &g.middle, &g.last})
    for (auto& e : *part) out.push_back(std::move(e));
}

// The pivot's position: one draw modulo n.
inline std::size_t pick(rng::GameRng& rng, std::size_t n) {
  return static_cast<std::size_t>(rng.below(static_cast<std::int32_t>(n)));
}

}  // namespace detail

// Visits the elements in order and puts each into its group; each group
// holds its elements in the reverse of the visiting order. Draws only
// through a comparison that draws.
template <class T, class Cmp>
Groups<T> part(std::span<const T> elements, const T& pivot, Cmp& cmp, rng::GameRng& rng) {
  Groups<T> g;
  for (const T& e : elements) {
    const std::int32_t r = detail::compare(cmp, rng, pivot, e);
    (r > 0 ? g.first : r == 0 ? g.middle : g.last).push_back(e);
  }
  std::reverse(g.first.begin(), g.first.end());
  std::reverse(g.middle.begin(), g.middle.end());
  std::reverse(g.last.begin(), g.last.end());
  return g;
}

// The recursive step on a group of at least two elements: the drawn pivot
// leaves the group, and goes to the front of the first group when that is
// the smaller one, else to the front of the last group. Depth first (a
// step's draw, its first group's steps, then its last group's) on a stack
// of its own, so that long runs of ties need no call depth.
template <class T, class Cmp>
void sub(std::vector<T>& group, rng::GameRng& rng, Cmp& cmp) {
  struct Step {
    std::vector<T>* out;
    Groups<T> g;
    int stage = 0;
  };
  std::deque<Step> steps;  // references stay valid as steps are added
  auto open = [&](std::vector<T>& from) {
    const std::size_t i = detail::pick(rng, from.size());
    T pivot = std::move(from[i]);
    from.erase(from.begin() + static_cast<std::ptrdiff_t>(i));
    Groups<T> g = part<T>(std::span<const T>(from), pivot, cmp, rng);
    from.clear();
    auto& side = g.first.size() < g.last.size() ? g.first : g.last;
    side.insert(side.begin(), std::move(pivot));
    steps.push_back(Step{&from, std::move(g), 0});
  };
  open(group);
  while (!steps.empty()) {
    Step& s = steps.back();
    if (s.stage == 0) {
      s.stage = 1;
      if (s.g.first.size() >= 2) {
        open(s.g.first);
        continue;
      }
    }
    if (s.stage == 1) {
      s.stage = 2;
      if (s.g.last.size() >= 2) {
        open(s.g.last);
        continue;
      }
    }
    detail::join(*s.out, s.g);
    steps.pop_back();
  }
}

// The entry step: the drawn pivot stays in the list and meets itself.
// Lists of 0 or 1 element are left as they are, without a draw.
template <class T, class Cmp>
void sort(std::vector<T>& list, rng::GameRng& rng, Cmp&& cmp) {
  if (list.size() <= 1) return;
  const std::size_t i = detail::pick(rng, list.size());
  const T pivot = list[i];
  Groups<T> g = part<T>(std::span<const T>(list), pivot, cmp, rng);
  if (g.first.size() >= 2) sub(g.first, rng, cmp);
  if (g.last.size() >= 2) sub(g.last, rng, cmp);
  detail::join(list, g);
}

// The sign of the 32-bit wrapping difference a - b.
constexpr std::int32_t sign_of_difference(std::int32_t a, std::int32_t b) {
  const auto d = static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
  return (d > 0) - (d < 0);
}

}  // namespace sim::core::rand_sort
