#pragma once
// The police's business records: how many officers a guarded or patrolled
// building wants, for how many more weeks, and who is posted there; the
// weekly update of one record from its building's entry.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace sim::core::rng {
struct GameRng;
}

namespace sim::law::patrol::business {

inline constexpr std::uint8_t GUARD_ORDER = 1;
inline constexpr std::uint8_t PATROL_ORDER = 14;
inline constexpr std::int32_t RAISED_WEEKS = 8;

// One guarded building of the week: its record row, tile, base demand and
// cap, whether trouble is near and whether it raises its whole row.
struct Entry {
  std::uint64_t row = 0;
  std::int16_t x = 0, y = 0;
  std::uint8_t base = 0, cap = 0;
  bool trouble = false;
  bool all_records = false;
  bool operator==(const Entry&) const = default;
};

template <class T>
struct Record {
  std::vector<T> assigned;
  std::int32_t wanted = 0;
  std::int32_t weeks = 0;
  std::int16_t x = 0, y = 0;
  std::uint8_t order = 0;
  bool operator==(const Record&) const = default;
};

// An officer taken from the pool for the tile (x, y), or one given back.
template <class T>
struct Change {
  bool released = false;
  std::int16_t x = 0, y = 0;
  T id{};
  bool operator==(const Change&) const = default;
};

// The entry's record (made when missing) takes its demand for the week and
// posts officers from the front of the pool or gives the surplus back to
// its end, writing each change down. An empty pool raises `exhausted`,
// after which only records wanting nobody give officers back.
template <class T>
void week(bool patrols, const Entry& e, std::vector<Record<T>>& row, std::vector<T>& pool, bool& exhausted,
          std::vector<Change<T>>& changes) {
  const std::uint8_t kind = patrols ? PATROL_ORDER : GUARD_ORDER;
  auto it = std::find_if(row.begin(), row.end(),
                         [&](const Record<T>& r) { return r.order == kind && r.x == e.x && r.y == e.y; });
  if (it == row.end()) {
    row.push_back(Record<T>{{}, e.base, RAISED_WEEKS, e.x, e.y, kind});
    it = row.end() - 1;
  }
  const std::size_t at = static_cast<std::size_t>(it - row.begin());
  const auto raise = [&](Record<T>& r) {
    r.wanted = std::min<std::int32_t>(r.wanted + 2, e.cap);
    r.weeks = RAISED_WEEKS;
  };
  if (e.trouble && !e.all_records) {
    raise(row[at]);
  } else if (e.trouble) {
    for (auto& r : row) raise(r);
  } else if (--row[at].weeks <= 0) {
    row[at].wanted = e.base;
  }
  Record<T>& r = row[at];
  const auto give_back = [&](T id) {
    pool.push_back(id);
    changes.push_back({true, 0, 0, id});
  };
  if (r.wanted == 0) {
    std::vector<T> all = std::move(r.assigned);
    r.assigned.clear();
    if (!patrols && !all.empty()) std::rotate(all.begin(), all.begin() + 1, all.end());
    for (const T& id : all) give_back(id);
    return;
  }
  if (static_cast<std::int64_t>(r.assigned.size()) == r.wanted || exhausted) return;
  const std::size_t keep = patrols ? 0 : 1;
  for (;;) {
    const auto have = static_cast<std::int64_t>(r.assigned.size());
    if (have == r.wanted) return;
    if (have < r.wanted) {
      if (pool.empty()) {
        exhausted = true;
        return;
      }
      const T id = pool.front();
      pool.erase(pool.begin());
      r.assigned.push_back(id);
      changes.push_back({false, e.x, e.y, id});
      continue;
    }
    if (r.assigned.size() <= keep) return;
    const T id = r.assigned[keep];
    r.assigned.erase(r.assigned.begin() + static_cast<std::ptrdiff_t>(keep));
    give_back(id);
  }
}

// A police check of a business's goods (nothing calls it).
struct CheckedBusiness {
  std::uint16_t a0 = 0, a1 = 0, a2 = 0;
  std::uint8_t p = 0;
  bool f0 = false, f1 = false, f2 = false;

  std::int32_t goods() const { return (f0 ? a0 : 0) + (f1 ? a1 : 0) + (f2 ? a2 : 0); }
  // One draw.
  bool hit(core::rng::GameRng& rng) const;
};

}  // namespace sim::law::patrol::business
