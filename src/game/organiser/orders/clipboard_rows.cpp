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

namespace {

// Bytes 1 to 15 of the templates of order kinds 0 to 22 and 24; 165 and
// 166 stand for the masks of the other gangs' colour lists.
constexpr std::array<std::array<std::uint8_t, 15>, 24> TEMPLATES = {{
    {{0, 0, 0, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255}},
    {{0, 0, 0, 0, 0, 0, 255, 0, 4, 4, 4, 0, 0, 0, 0}},
    {{0, 0, 0, 0, 0, 0, 255, 0, 249, 249, 249, 0, 0, 0, 0}},
    {{255, 255, 255, 165, 10, 255, 14, 6, 255, 255, 255, 255, 255, 255, 255}},
    {{0, 0, 0, 0, 8, 0, 255, 0, 255, 255, 255, 0, 255, 255, 255}},
    {{255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
    {{0, 0, 0, 0, 0, 0, 255, 0, 6, 6, 6, 0, 2, 2, 2}},
    {{255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
    {{0, 0, 0, 0, 0, 0, 255, 0, 2, 2, 2, 0, 2, 2, 0}},
    {{0, 0, 0, 0, 0, 0, 255, 0, 6, 6, 6, 0, 2, 2, 2}},
    {{255, 255, 255, 165, 10, 255, 255, 6, 255, 255, 255, 255, 255, 255, 0}},
    {{255, 255, 255, 165, 10, 255, 255, 6, 255, 255, 255, 255, 255, 255, 0}},
    {{0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0}},
    {{0, 0, 0, 0, 2, 1, 13, 6, 255, 255, 255, 0, 255, 0, 0}},
    {{255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0}},
    {{0, 0, 0, 166, 0, 0, 0, 0, 255, 255, 0, 255, 0, 0, 0}},
    {{0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0}},
    {{0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0}},
    {{255, 255, 255, 165, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0}},
    {{0, 0, 0, 165, 255, 0, 255, 0, 255, 255, 255, 0, 255, 255, 0}},
    {{255, 255, 255, 165, 10, 255, 255, 6, 255, 255, 255, 255, 255, 255, 255}},
    {{0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 0, 255}},
    {{0, 0, 0, 0, 0, 0, 255, 0, 4, 4, 4, 0, 0, 0, 0}},
    {{0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0}},
}};

}  // namespace

std::optional<std::array<std::uint8_t, 16>> card_template(const sim::world::World& w, std::uint8_t local,
                                                          std::uint8_t kind) {
  std::size_t row;
  if (kind <= 22)
    row = kind;
  else if (kind == 24)
    row = 23;
  else
    return std::nullopt;
  const bool wide = w.gang_bytes() > 4;
  const std::uint8_t c =
      wide ? w.gang_colours[w.gang_slot_index(local)] & 7 : w.gang_colours[local & 3] & 3;
  std::uint8_t r = 0;
  for (std::uint8_t j = 0; j < 4; ++j)
    if (j != c) r = static_cast<std::uint8_t>(r | (4u << j));
  std::array<std::uint8_t, 16> out{};
  for (std::size_t i = 0; i < 15; ++i) {
    const std::uint8_t b = TEMPLATES[row][i];
    out[1 + i] = b == 165 ? static_cast<std::uint8_t>(r + 3) : b == 166 ? static_cast<std::uint8_t>(r + 0x40) : b;
  }
  return out;
}

}  // namespace game::organiser::orders
