// Prints the lot layer's and the new city map's answers for an independent
// check of them.
//
//   lot_check --junctions W H COLS -- ROWS   for every tile of a city of W
//                                            by H blocks, row by row: "x y
//                                            place index kind" (kind "-"
//                                            for none)
//   lot_check --cells W H                    for every (block, cell) of a
//                                            plan W blocks wide, H high:
//                                            "block cell x y", and the block
//                                            and cell the tile gives back
//   lot_check --fences SEED BX BY W H        the fence posts of the area on a
//                                            40 by 32 grid with ground
//                                            everywhere, tile by tile in block
//                                            and cell order: "x y dx dy id",
//                                            then "draws N"
#include <charconv>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "sim/city_gen/new_city/lots/calls.hpp"
#include "sim/city_gen/new_city/lots/street_tiles.hpp"
#include "sim/city_gen/new_city/world_map.hpp"
#include "sim/map/junction_bits.hpp"
#include "sim/world/assets.hpp"

namespace {

namespace lots = sim::city_gen::new_city::lots;
namespace wm = sim::city_gen::new_city::world_map;

int usage() {
  std::cerr << "usage: lot_check --junctions W H COLS -- ROWS | --cells W H | --fences SEED BX BY W H\n";
  return 2;
}

template <class T>
bool number(std::string_view s, T& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc{} && end == s.data() + s.size();
}

bool holds(const std::vector<std::int32_t>& v, std::int32_t x) {
  for (auto e : v)
    if (e == x) return true;
  return false;
}

int junctions(int argc, char** argv) {
  std::uint32_t w = 0, h = 0;
  if (argc < 4 || !number(argv[2], w) || !number(argv[3], h) || w > 200 || h > 200) return usage();
  std::vector<std::int32_t> cols, rows;
  bool second = false;
  for (int i = 4; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--") {
      second = true;
      continue;
    }
    std::int32_t v = 0;
    if (!number(argv[i], v)) return usage();
    (second ? rows : cols).push_back(v);
  }
  const auto w5 = static_cast<std::int32_t>(w * 5), h5 = static_cast<std::int32_t>(h * 5);
  std::string out;
  for (std::int32_t y = 0; y < h5; ++y)
    for (std::int32_t x = 0; x < w5; ++x) {
      const std::uint32_t bits = sim::map::junction_bits::junction_bits_in(w, h, x, y, cols, rows);
      const auto j = wm::junction_object(x, y, bits, holds(cols, x / 5), holds(rows, y / 5), w5, h5);
      const bool none = j == wm::Junction{};
      out += std::to_string(x) + ' ' + std::to_string(y) + ' ' + std::to_string(bits & 31) + ' ' +
             std::to_string(bits >> 5) + ' ' + (none ? std::string("-") : std::to_string(j.kind)) + '\n';
    }
  std::cout << out;
  return 0;
}

int cells(int argc, char** argv) {
  std::int32_t w = 0, h = 0;
  if (argc != 4 || !number(argv[2], w) || !number(argv[3], h) || w < 1 || h < 1 || w > 200 || h > 200) return usage();
  sim::world::assets::GameAssets assets;
  const auto views = assets.views();
  const auto st = lots::StreetTiles::create(views, w, h);
  std::string out;
  for (std::uint32_t b = 0; b < st.block_count; ++b)
    for (std::uint32_t c = 0; c < lots::CELLS; ++c) {
      const auto [x, y] = lots::tile_of(st.cols, b, c);
      const auto back = lots::cell_of_tile(st, x, y);
      out += std::to_string(b) + ' ' + std::to_string(c) + ' ' + std::to_string(x) + ' ' + std::to_string(y) + ' ' +
             std::to_string(back->block) + ' ' + std::to_string(back->cell) + '\n';
    }
  std::cout << out;
  return 0;
}

int fences(int argc, char** argv) {
  std::uint32_t seed = 0;
  std::int32_t bx = 0, by = 0, w = 0, h = 0;
  if (argc != 7 || !number(argv[2], seed) || !number(argv[3], bx) || !number(argv[4], by) || !number(argv[5], w) ||
      !number(argv[6], h) || bx < 0 || by < 0 || w < 1 || h < 1 || bx + w > 40 || by + h > 32)
    return usage();
  sim::world::assets::GameAssets assets;
  const auto views = assets.views();
  auto st = lots::StreetTiles::create(views, 40, 32);
  for (auto& b : st.kinds) b.fill(std::uint8_t{41});
  struct Post {
    std::int32_t x, y;
    lots::Furn f;
  };
  lots::GameRng rng{seed};
  lots::fence_lines(st, rng, bx, by, w, h);
  std::vector<Post> posts;
  for (std::uint32_t b = 0; b < st.block_count; ++b)
    for (std::uint32_t c = 0; c < lots::CELLS; ++c)
      for (const auto& f : st.furniture[b][c]) {
        const auto [x, y] = lots::tile_of(st.cols, b, c);
        posts.push_back({x, y, f});
      }
  std::string out;
  for (const auto& p : posts)
    out += std::to_string(p.x) + ' ' + std::to_string(p.y) + ' ' + std::to_string(p.f.across) + ' ' +
           std::to_string(p.f.down) + ' ' + std::to_string(static_cast<std::uint32_t>(p.f.value)) + '\n';
  out += "draws " + std::to_string(rng.drawn) + '\n';
  std::cout << out;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (first == "--junctions") return junctions(argc, argv);
  if (first == "--cells") return cells(argc, argv);
  if (first == "--fences") return fences(argc, argv);
  return usage();
}
