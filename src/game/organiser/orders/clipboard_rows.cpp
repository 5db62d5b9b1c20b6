#include "game/organiser/orders/clipboard_rows.hpp"

#include <numeric>

#include "base/fatal.hpp"

namespace game::organiser::orders {

namespace {

std::vector<std::uint32_t> run(std::uint32_t from, std::uint32_t to) {
  std::vector<std::uint32_t> v(to - from + 1);
  std::iota(v.begin(), v.end(), from);
  return v;
}

std::vector<std::uint32_t> joined(std::vector<std::uint32_t> a, std::initializer_list<std::uint32_t> more) {
  a.insert(a.end(), more);
  return a;
}

}  // namespace

std::vector<std::uint32_t> subs_of(std::uint8_t m, std::size_t t, bool wide) {
  std::vector<std::uint32_t> v;
  std::optional<std::uint32_t> ext;
  switch (m) {
    case 0: {
      static const std::array<std::vector<std::uint32_t>, 8> T = {
          run(0, 6), run(7, 9), run(10, 10), run(11, 17), run(18, 21), run(22, 22), run(23, 26), run(27, 29)};
      if (t < T.size()) v = T[t];
      if (t == 3) ext = 115;
      break;
    }
    case 1: {
      static const std::array<std::vector<std::uint32_t>, 7> T = {
          joined(run(60, 65), {102, 103}), joined(run(66, 71), {104, 105}), joined(run(72, 77), {106, 107}),
          run(78, 83), joined(run(84, 89), {108}), joined(run(90, 95), {109}), joined(run(96, 101), {110})};
      if (t < T.size()) {
        v = T[t];
        ext = static_cast<std::uint32_t>(123 + 4 * t);
      }
      break;
    }
    case 2:
      if (t < 2) v = {static_cast<std::uint32_t>(30 + t)};
      break;
    case 3: {
      static const std::array<std::vector<std::uint32_t>, 7> T = {run(32, 37), run(38, 40), run(41, 47), run(48, 51),
                                                                  run(52, 52), run(53, 56), run(57, 59)};
      if (t < T.size()) v = T[t];
      if (t == 2) ext = 119;
      break;
    }
    default:
      break;
  }
  if (wide && ext)
    for (std::uint32_t k = 0; k < 4; ++k) v.push_back(*ext + k);
  return v;
}

Modes build(const session::Session&, const Raw&, std::optional<std::uint8_t>) {
  base::not_built("game::organiser::clipboard::build");
}
Modes build_card(const sim::world::World&, const Raw&, const std::set<Id>&, const CardData&, const Ctx&) {
  base::not_built("game::organiser::clipboard::build_card");
}

namespace {

// Whether `key` starts with `typed`, bytes past the key's end read as 0;
// the sign of the first difference otherwise.
int compare(std::string_view typed, std::string_view key) {
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const auto a = static_cast<std::uint8_t>(typed[i]);
    const auto b = i < key.size() ? static_cast<std::uint8_t>(key[i]) : std::uint8_t{0};
    if (a != b) return a > b ? 1 : -1;
  }
  return 0;
}

}  // namespace

std::pair<bool, std::size_t> find_typed_to(std::span<const std::string> keys, std::string_view typed, bool fixed) {
  if (keys.empty()) return {false, 0};
  std::int64_t lo = 0, hi = static_cast<std::int64_t>(keys.size()) - 1, mid = 0;
  while (lo <= hi) {
    mid = lo + ((hi - lo) >> 1);
    const int c = compare(typed, keys[static_cast<std::size_t>(mid)]);
    if (c == 0) {
      const std::int64_t floor = fixed ? 1 : 2;
      std::int64_t r = mid;
      while (r >= floor && compare(typed, keys[static_cast<std::size_t>(r - 1)]) == 0) --r;
      return {true, static_cast<std::size_t>(r)};
    }
    if (c > 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return {false, static_cast<std::size_t>(mid)};
}

}  // namespace game::organiser::orders
