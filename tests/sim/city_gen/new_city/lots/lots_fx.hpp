#pragma once
// Small lot layers for the lot layer's tests: look tables in which every
// look of class c and kind k is look number 100 c + k with no variant items
// (three draws with a drawn mode, two without), a short economics table,
// and the generator arithmetic of draw counts.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "formats/tables/economics.hpp"
#include "sim/city_gen/new_city/lots/street_tiles.hpp"
#include "sim/world/assets.hpp"

namespace lots_fx {

namespace lots = sim::city_gen::new_city::lots;
using lots::GameRng;
using lots::StreetTiles;

// The generator `n` draws after `seed`.
inline GameRng after(std::uint32_t seed, std::uint64_t n) {
  GameRng r{seed};
  for (std::uint64_t i = 0; i < n; ++i) r.next();
  return r;
}

// Draws of one look of the fixture's tables: the mode draw, two colours.
inline constexpr std::uint64_t LOOK = 3;

inline sim::world::assets::GameAssets plain_assets(std::uint32_t classes = 14) {
  sim::world::assets::GameAssets a;
  for (std::uint32_t c = 0; c < classes; ++c) a.look_starts.push_back(100 * c);
  a.look_records.resize(100 * classes);
  for (std::size_t i = 0; i < a.look_records.size(); ++i) a.look_records[i].first = static_cast<std::uint16_t>(i);
  a.values_a = {0, 11, 12};
  a.values_b = {0, 21, 22};
  return a;
}

// Owns the look tables and their views; not movable (the views refer to it).
struct Tables {
  sim::world::assets::GameAssets assets;
  sim::world::assets::AssetViews views;
  explicit Tables(sim::world::assets::GameAssets a = plain_assets()) : assets(std::move(a)), views(assets.views()) {}
  Tables(const Tables&) = delete;
  Tables& operator=(const Tables&) = delete;
  StreetTiles tiles(std::int32_t cols, std::int32_t rows) const { return StreetTiles::create(views, cols, rows); }
};

// An economics row: need, need_alt, band low and high, lot size.
struct Row {
  std::int32_t need = 0, need_alt = 0;
  std::uint8_t low = 0, high = 255, rank = 1;
};
inline formats::tables::economics::Business business(const Row& r) {
  formats::tables::economics::Business b;
  b.t3 = r.need;
  b.t5 = r.need_alt;
  b.t8 = r.low;
  b.t9 = r.high;
  b.t17 = r.rank;
  return b;
}

// A table of `rows` rows (all `fill`), groups (first, id, count) as given.
inline formats::tables::economics::Economics economics(
    std::size_t rows, std::initializer_list<formats::tables::economics::BusinessGroup> groups, const Row& fill = {}) {
  formats::tables::economics::Economics e;
  e.businesses.assign(rows, business(fill));
  e.groups.assign(groups.begin(), groups.end());
  e.total = static_cast<std::int32_t>(rows);
  return e;
}

// The cells of a block that hold a ground kind, a part, neither.
inline std::vector<std::uint32_t> kind_cells(const StreetTiles& st, std::uint32_t block) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t c = 0; c < lots::CELLS; ++c)
    if (st.kinds[block][c]) out.push_back(c);
  return out;
}
inline std::vector<std::uint32_t> part_cells(const StreetTiles& st, std::uint32_t block) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t c = 0; c < lots::CELLS; ++c)
    if (st.buildings[block][c]) out.push_back(c);
  return out;
}
inline std::vector<std::uint32_t> used_cells(const lots::Used& used) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t c = 0; c < lots::CELLS; ++c)
    if (used[c]) out.push_back(c);
  return out;
}

}  // namespace lots_fx

namespace lots_fx {

// The value of draw n (counted from 0) after `seed`.
inline std::uint32_t draw_at(std::uint32_t seed, std::uint64_t n) {
  GameRng r = after(seed, n);
  return r.next();
}

// The first seed from 1 on whose draw n satisfies `test`.
template <class Test>
std::uint32_t seed_where(std::uint64_t n, const Test& test) {
  for (std::uint32_t s = 1;; ++s)
    if (test(draw_at(s, n))) return s;
}

// Draws of the pavement ring on a block whose border is free.
inline constexpr std::uint64_t RING = 16 * LOOK;

}  // namespace lots_fx
