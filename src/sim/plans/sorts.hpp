#pragma once
// The members of the random-pivot sort family, each an instance of the one
// core (sim::core::rand_sort) with its element type and its comparison,
// called as cmp(context, pivot, element), or cmp(context, generator, pivot,
// element) where the comparison draws (its draws fall between the pivot
// draws in visiting order).
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "sim/core/rand_sort.hpp"

namespace sim::plans {

using Indexes = std::vector<std::size_t>;

namespace detail {
template <class T, class Ctx, class Cmp>
auto bind(const Ctx& ctx, Cmp& cmp) {
  if constexpr (std::is_invocable_v<Cmp&, const Ctx&, core::rng::GameRng&, const T&, const T&>)
    return [&](core::rng::GameRng& r, const T& p, const T& e) { return cmp(ctx, r, p, e); };
  else
    return [&](const T& p, const T& e) { return cmp(ctx, p, e); };
}
}  // namespace detail

// The entry step over a whole list.
template <class T, class Ctx, class Cmp>
void sort_with(std::vector<T>& list, core::rng::GameRng& rng, const Ctx& ctx, Cmp&& cmp) {
  core::rand_sort::sort(list, rng, detail::bind<T>(ctx, cmp));
}
// The recursive step on its own (nothing for fewer than two elements).
template <class T, class Ctx, class Cmp>
void sub_with(std::vector<T>& group, core::rng::GameRng& rng, const Ctx& ctx, Cmp&& cmp) {
  auto c = detail::bind<T>(ctx, cmp);
  if (group.size() >= 2) core::rand_sort::sub(group, rng, c);
}

// Plans, jobs and the goal dispatch's entries, by index.
template <class Ctx, class Cmp>
void rand_sort(Indexes& list, core::rng::GameRng& rng, const Ctx& ctx, Cmp&& cmp) {
  sort_with(list, rng, ctx, cmp);
}
template <class Ctx, class Cmp>
void sort_sub(Indexes& group, core::rng::GameRng& rng, const Ctx& ctx, Cmp&& cmp) {
  sub_with(group, rng, ctx, cmp);
}
// Job orders whose comparison draws.
template <class Ctx, class Cmp>
void rand_sort_rng(Indexes& list, core::rng::GameRng& rng, const Ctx& ctx, Cmp&& cmp) {
  sort_with(list, rng, ctx, cmp);
}
template <class Ctx, class Cmp>
void rand_sort_rng_sub(Indexes& group, core::rng::GameRng& rng, const Ctx& ctx, Cmp&& cmp) {
  sub_with(group, rng, ctx, cmp);
}
// The partition of both steps: the three groups of `elements` against `pivot`.
template <class Ctx, class Cmp>
core::rand_sort::Groups<std::size_t> rand_sort_rng_part(std::span<const std::size_t> elements, std::size_t pivot,
                                                        core::rng::GameRng& rng, const Ctx& ctx, Cmp&& cmp) {
  auto c = detail::bind<std::size_t>(ctx, cmp);
  return core::rand_sort::part<std::size_t>(elements, pivot, c, rng);
}
template <class Ctx, class Cmp>
void list_sort_4ba140(Indexes& list, core::rng::GameRng& rng, const Ctx& ctx, Cmp&& cmp) {
  sort_with(list, rng, ctx, cmp);
}
template <class Ctx, class Cmp>
void sort_sub_4ba140(Indexes& group, core::rng::GameRng& rng, const Ctx& ctx, Cmp&& cmp) {
  sub_with(group, rng, ctx, cmp);
}

// A weapon hand-out entry.
struct ArmEntry {
  std::int32_t a = 0;
  std::int32_t b = 0;
  bool operator==(const ArmEntry&) const = default;
};

// Weapon hand-out entries and bytes (assault targets).
template <class T, class Ctx, class Cmp>
void arm_sort(std::vector<T>& list, core::rng::GameRng& rng, const Ctx& ctx, Cmp&& cmp) {
  sort_with(list, rng, ctx, cmp);
}
template <class T, class Ctx, class Cmp>
void list_sort(std::vector<T>& group, core::rng::GameRng& rng, const Ctx& ctx, Cmp&& cmp) {
  sub_with(group, rng, ctx, cmp);
}

// Places for a new headquarters, each with the index of its record in the
// caller's table of ranks: descending by kind, and within kinds 1 and 4 by
// rank (an index past the table ranks 0).
template <class Place>
std::int32_t place_compare(std::span<const std::uint8_t> ranks, const std::pair<Place, std::uint8_t>& pivot,
                           const std::pair<Place, std::uint8_t>& e) {
  const std::uint8_t kp = pivot.first.kind, ke = e.first.kind;
  if (ke != kp) return ke > kp ? 1 : -1;
  if (ke != 1 && ke != 4) return 0;
  auto rank = [&](std::uint8_t i) { return i < ranks.size() ? ranks[i] : std::uint8_t{0}; };
  const std::uint8_t rp = rank(pivot.second), re = rank(e.second);
  return re > rp ? 1 : re < rp ? -1 : 0;
}
// The recursive step only: the new-headquarters handler carries out the entry step itself.
template <class Place>
void list_sort_places(std::vector<std::pair<Place, std::uint8_t>>& group, core::rng::GameRng& rng,
                      std::span<const std::uint8_t> ranks) {
  sub_with(group, rng, ranks, [](std::span<const std::uint8_t> r, const auto& p, const auto& e) {
    return place_compare<Place>(r, p, e);
  });
}

}  // namespace sim::plans
