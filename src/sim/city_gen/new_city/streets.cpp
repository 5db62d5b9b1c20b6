/*
 * Turns name lists into pools and fills a city's street names from them. A new city goes through
 * assign, which draws from the game generator; a city whose size changes goes through extend,
 * which keeps existing names and shuffles unused ones from a seed alone. Names are handled as raw
 * bytes, and saved ones may end in a zero byte that pool names lack.
 */
#include "sim/city_gen/new_city/streets.hpp"

#include <algorithm>

namespace sim::city_gen::new_city::streets {

namespace {

bool blank(std::uint8_t b) { return b == ' ' || b == '\t' || b == '\n' || b == '\f' || b == '\r'; }

// An empty pick, as from an empty pool, leaves the old names in place.
void put(std::vector<formats::save::objects::chunks::Str8>& list, std::vector<Name> names) {
  if (names.empty()) return;
  list.clear();
  for (auto& n : names) list.push_back({std::move(n)});
}

}  // namespace

Pool parse_pool(std::span<const std::uint8_t> bytes) {
  Pool out;
  std::size_t start = 0;
  // Runs one step past the end so that a last line without a newline is still taken.
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    if (i < bytes.size() && bytes[i] != '\n') continue;
    std::size_t a = start, b = i;
    while (a < b && blank(bytes[a])) ++a;
    // Cut after the left trim but before the right one, so a cut that lands just after a space
    // leaves no trailing blank.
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
    // Redraws until an unused name turns up, which must end while one is left. Once all are used,
    // repeats are allowed: five picks from three names give three different ones, then any two.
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
  // There is one more street than blocks. The x names are drawn first, and swapping the lines
  // would change both lists.
  put(names.x_names, pick(std::size_t{cols} + 1, vertical, rng));
  put(names.y_names, pick(std::size_t{rows} + 1, horizontal, rng));
}

void copy_avenue_names(formats::save::misc::StreetNames& names,
                       std::span<const std::pair<std::uint32_t, std::uint32_t>> avenues) {
  auto copy = [](auto& list, std::uint32_t a) {
    // An avenue at 3 gives its name to entry 4 as well; one at the last entry or beyond is
    // skipped.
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

namespace {
std::string_view view_of(std::span<const std::uint8_t> b) {
  return {reinterpret_cast<const char*>(b.data()), b.size()};
}
}  // namespace

NameSet used_names(const Names& list) {
  NameSet out;
  // Cut at the zero byte so that a saved name matches the same name in the pool.
  for (const auto& n : list) out.insert(view_of(bare(n.bytes)));
  return out;
}

// The spans point into the pool, which must stay unchanged while they are in use.
std::vector<std::span<const std::uint8_t>> candidates(const Pool& pool, const NameSet& used) {
  std::vector<std::span<const std::uint8_t>> out;
  for (const Name& n : pool)
    if (!used.contains(view_of(n))) out.emplace_back(n);
  return out;
}

void dedupe(std::vector<std::span<const std::uint8_t>>& names) {
  NameSet seen;
  std::erase_if(names, [&](std::span<const std::uint8_t> n) { return !seen.insert(view_of(n)).second; });
}

void grow(Names& list, std::size_t n, const Pool& pool, std::uint32_t seed) {
  if (list.size() >= n) {
    list.resize(n);
    return;
  }
  // The first entry decides for the whole list whether added names get a closing zero.
  const bool zero = !list.empty() && !list.front().bytes.empty() && list.front().bytes.back() == 0;
  auto made = [&](std::span<const std::uint8_t> bytes) {
    formats::save::objects::chunks::Str8 s;
    // With its zero byte the name still fits the saved one-byte length.
    const std::size_t keep = std::min(bytes.size(), zero ? MAX_NAME - 1 : MAX_NAME);
    s.bytes.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
    if (zero) s.bytes.push_back(0);
    return s;
  };
  auto names = candidates(pool, used_names(list));
  dedupe(names);
  const std::size_t g = names.size();
  if (g >= 2) {
    // A state of 0 would stay 0 through the shifts, so the low bit is forced on; seeds 6 and 7
    // therefore shuffle alike.
    std::uint32_t s = seed | 1;
    for (std::size_t k = g; k >= 2; --k) {
      s ^= s << 13;
      s ^= s >> 17;
      s ^= s << 5;
      const std::size_t j = s < k ? s : s % k;
      std::swap(names[k - 1], names[j]);
    }
  }
  if (g > 0) {
    for (std::size_t i = 0; list.size() < n; ++i) list.push_back(made(names[i % g]));
  } else if (!list.empty()) {
    // The old length is fixed first, so A, B grows to A, B, A, B.
    const std::size_t t = list.size();
    for (std::size_t i = 0; list.size() < n; ++i) {
      auto copy = list[i % t];
      list.push_back(std::move(copy));
    }
  } else {
    list.resize(n);
  }
}

void extend(formats::save::misc::StreetNames& names, std::uint32_t cols, std::uint32_t rows, const Pool& vertical,
            const Pool& horizontal, std::uint32_t seed) {
  grow(names.x_names, std::size_t{cols} + 1, vertical, seed);
  // Swapping the seed's halves usually gives the second list a different shuffle: 0x00010002
  // becomes 0x00020001.
  grow(names.y_names, std::size_t{rows} + 1, horizontal, (seed << 16) | (seed >> 16));
}

}  // namespace sim::city_gen::new_city::streets
