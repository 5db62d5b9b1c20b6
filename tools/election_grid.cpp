// Counts the mayoral vote shares of one hand-made city of blocks read from
// standard input and prints the six shares and each gang's own count, for a check against a model of
// its own (tests/e2e/election_grid.py). With a folder argument it also writes
// the vote grids there as PBM pictures.
//
// Input, one record a line:
//   size COLS ROWS
//   types T...            block types of the count, row by row
//   filter T...           block types of the vote filter, row by row
//   pair COL ROW          an avenue crossing
//   block COL ROW F...    every tile of a block
//   tile X Y F...         one tile (after its block)
//   grid BITS             one gang slot's held blocks, '0'/'1' row by row
//   weights W...  atta A...  attb B...  gangs S...
// where F is: kind gang_link ctrl_type ctrl_slot ctrl_number anchored
// at_anchor, then 8 hostility and 8 fear bytes.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sim/law/election_shares.hpp"

namespace {

namespace es = sim::law::election_shares;
namespace vf = sim::law::vote_filter;

class GridMap final : public es::ElectionMap {
 public:
  std::int32_t cols = 0, rows = 0;
  std::vector<std::uint32_t> types;
  std::map<std::pair<std::int32_t, std::int32_t>, es::ElectionTile> tiles;

  std::pair<std::int32_t, std::int32_t> size() const override { return {cols, rows}; }
  std::uint32_t block_type(std::int32_t col, std::int32_t row) const override {
    const auto i = static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(col);
    return col >= 0 && row >= 0 && col < cols && i < types.size() ? types[i] : 0;
  }
  es::ElectionTile tile(std::int32_t x, std::int32_t y) const override {
    const auto it = tiles.find({x, y});
    return it == tiles.end() ? es::ElectionTile{} : it->second;
  }
};

bool read_tile(std::istringstream& in, es::ElectionTile& t) {
  int v[23];
  for (int& x : v)
    if (!(in >> x) || x < 0 || x > 255) return false;
  t.kind = static_cast<std::uint8_t>(v[0]);
  t.gang_link = static_cast<std::uint8_t>(v[1]);
  t.ctrl_type = static_cast<std::uint8_t>(v[2]);
  t.ctrl_slot = static_cast<std::uint8_t>(v[3]);
  t.ctrl_number = static_cast<std::uint8_t>(v[4]);
  t.anchored = static_cast<std::uint8_t>(v[5]);
  t.at_anchor = static_cast<std::uint8_t>(v[6]);
  for (int k = 0; k < 8; ++k) {
    t.hostility[k] = static_cast<std::uint8_t>(v[7 + k]);
    t.fear[k] = static_cast<std::uint8_t>(v[15 + k]);
  }
  return true;
}

template <class T>
std::vector<T> read_all(std::istringstream& in) {
  std::vector<T> out;
  long long v = 0;
  while (in >> v) out.push_back(static_cast<T>(v));
  return out;
}

bool write_pbm(const std::string& path, const vf::BlockGrid& g) {
  std::ofstream out(path, std::ios::binary);
  out << "P1\n" << g.w << ' ' << g.h << '\n';
  for (std::uint32_t r = 0; r < g.h; ++r) {
    for (std::uint32_t c = 0; c < g.w; ++c) out << (g.get(c, r) ? '1' : '0') << (c + 1 < g.w ? " " : "");
    out << '\n';
  }
  return static_cast<bool>(out);
}

int fail(int line, const std::string& what) {
  std::fprintf(stderr, "election_grid: line %d: %s\n", line, what.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  GridMap m;
  vf::FilterMap f;
  es::SharesInput in;
  std::string text;
  int line = 0;
  while (std::getline(std::cin, text)) {
    ++line;
    std::istringstream s(text);
    std::string key;
    if (!(s >> key)) continue;
    if (key == "size") {
      if (!(s >> m.cols >> m.rows) || m.cols <= 0 || m.rows <= 0 || m.cols > 64 || m.rows > 64)
        return fail(line, "a size of 1 to 64 blocks each way");
      f.width = static_cast<std::uint32_t>(m.cols);
      f.height = static_cast<std::uint32_t>(m.rows);
    } else if (key == "types") {
      m.types = read_all<std::uint32_t>(s);
    } else if (key == "filter") {
      f.block_types = read_all<std::uint32_t>(s);
    } else if (key == "pair") {
      std::uint32_t x = 0, y = 0;
      if (!(s >> x >> y)) return fail(line, "pair needs a column and a row");
      f.pairs.emplace_back(x, y);
    } else if (key == "block" || key == "tile") {
      std::int32_t x = 0, y = 0;
      es::ElectionTile t;
      if (!(s >> x >> y) || !read_tile(s, t)) return fail(line, key + " needs a place and 23 bytes");
      if (key == "tile") {
        m.tiles[{x, y}] = t;
      } else {
        for (std::int32_t ty = 5 * y; ty < 5 * y + 5; ++ty)
          for (std::int32_t tx = 5 * x; tx < 5 * x + 5; ++tx) m.tiles[{tx, ty}] = t;
      }
    } else if (key == "grid") {
      std::string bits;
      s >> bits;
      if (bits.size() != static_cast<std::size_t>(m.cols) * static_cast<std::size_t>(m.rows))
        return fail(line, "a grid needs one bit a block");
      vf::BlockGrid g{static_cast<std::uint32_t>(m.cols), static_cast<std::uint32_t>(m.rows),
                      std::vector<std::uint8_t>((bits.size() + 7) / 8)};
      for (std::size_t i = 0; i < bits.size(); ++i)
        g.set(static_cast<std::int64_t>(i % static_cast<std::size_t>(m.cols)),
              static_cast<std::int64_t>(i / static_cast<std::size_t>(m.cols)), bits[i] == '1');
      in.grids.push_back(std::move(g));
    } else if (key == "weights") {
      in.weights = read_all<std::int32_t>(s);
    } else if (key == "atta") {
      in.attitude_a = read_all<std::uint8_t>(s);
    } else if (key == "attb") {
      in.attitude_b = read_all<std::uint8_t>(s);
    } else if (key == "gangs") {
      in.gangs = read_all<std::uint8_t>(s);
    } else {
      return fail(line, "unknown record " + key);
    }
  }
  if (m.cols == 0) return fail(line, "no size");
  const auto shares = es::gang_election_shares(m, f, in, false);
  for (std::size_t k = 0; k < shares.size(); ++k) std::printf("%s%d", k ? " " : "", shares[k]);
  std::printf("\n");
  // Each gang's own count on the blocks it holds, before any are bought.
  for (std::size_t k = 0; k < in.gangs.size(); ++k) {
    const std::uint8_t g = in.gangs[k];
    vf::BlockGrid held = g < in.grids.size() ? in.grids[g] : vf::BlockGrid{};
    std::printf("%s%d", k ? " " : "", es::gang_votes(m, g, held, false));
  }
  std::printf("\n");
  if (argc > 1) {
    const std::string dir = argv[1];
    vf::BlockGrid open{static_cast<std::uint32_t>(m.cols), static_cast<std::uint32_t>(m.rows),
                       std::vector<std::uint8_t>((static_cast<std::size_t>(m.cols) * m.rows + 7) / 8)};
    es::free_blocks(m, open);
    bool ok = write_pbm(dir + "/open.pbm", open);
    for (std::size_t g = 0; g < in.grids.size(); ++g)
      ok = write_pbm(dir + "/gang" + std::to_string(g) + ".pbm", in.grids[g]) && ok;
    if (!ok) return fail(line, "cannot write the grids to " + dir);
  }
  return 0;
}
