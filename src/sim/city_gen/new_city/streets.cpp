#include "sim/city_gen/new_city/streets.hpp"

#include <algorithm>

namespace sim::city_gen::new_city::streets {

namespace {

bool blank(std::uint8_t b) { return b == ' ' || b == '\t' || b == '\n' || b == '\f' || b == '\r'; }

void put(std::vector<formats::save::objects::chunks::Str8>& list, std::vector<Name> names) {
  if (names.empty()) return;
  list.clear();
  for (auto& n : names) list.push_back({std::move(n)});
}

}  // namespace

Pool parse_pool(std::span<const std::uint8_t> bytes) {
  Pool out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    if (i < bytes.size() && bytes[i] != '\n') continue;
    std::size_t a = start, b = i;
    while (a < b && blank(bytes[a])) ++a;
    b = std::min(b, a + MAX_NAME);
    while (b > a && blank(bytes[b - 1])) --b;
    if (b > a) out.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(a),
                                bytes.begin() + static_cast<std::ptrdiff_t>(b));
    start = i + 1;
  }
  return out;
}

std::vector<Name> pick(std::size_t n, const Pool& pool, core::rng::GameRng& rng) {
  std::vector<Name> out;
  const std::size_t m = pool.size();
  if (m == 0) return out;
  std::vector<bool> taken(m, false);
  std::size_t used = 0;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t k = rng.next() % m;
    if (used < m) {
      while (taken[k]) k = rng.next() % m;
      taken[k] = true;
      ++used;
    }
    out.push_back(pool[k]);
  }
  return out;
}

void assign(formats::save::misc::StreetNames& names, std::uint32_t cols, std::uint32_t rows, core::rng::GameRng& rng,
            const Pool& vertical, const Pool& horizontal) {
  put(names.x_names, pick(std::size_t{cols} + 1, vertical, rng));
  put(names.y_names, pick(std::size_t{rows} + 1, horizontal, rng));
}

void copy_avenue_names(formats::save::misc::StreetNames& names,
                       std::span<const std::pair<std::uint32_t, std::uint32_t>> avenues) {
  auto copy = [](auto& list, std::uint32_t a) {
    if (std::size_t{a} + 1 < list.size()) list[std::size_t{a} + 1] = list[a];
  };
  for (const auto& [col, row] : avenues) {
    copy(names.x_names, col);
    copy(names.y_names, row);
  }
}

std::span<const std::uint8_t> bare(std::span<const std::uint8_t> name) {
  const auto end = std::find(name.begin(), name.end(), std::uint8_t{0});
  return name.first(static_cast<std::size_t>(end - name.begin()));
}

}  // namespace sim::city_gen::new_city::streets
