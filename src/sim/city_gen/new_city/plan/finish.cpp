/*
 * Gives the finished grid its last touches in two passes. The first walks the tram avenues and
 * rewrites the tiles where they meet their neighbour blocks; the second goes through the blocks
 * row by row, places furniture by those tiles and may choose a new look for one tile. Both hand
 * their results to sinks. The variants without furniture or tile reports pass sinks that keep
 * nothing but run the same code, so their draws stay the same. The order of draws is part of the
 * result, which is why some are made and not used.
 */
#include "sim/city_gen/new_city/plan/finish.hpp"

#include <algorithm>
#include <string>

#include "base/fatal.hpp"
#include "sim/city_gen/new_city/plan/callbacks.hpp"
#include "sim/city_gen/new_city/plan/step_helpers.hpp"

namespace sim::city_gen::new_city::plan::finish {

using namespace step_helpers;

namespace {

// The grid's blocks and the three moves of a tile change.
struct Pass {
  // The members are references, so a Pass must not outlive the call that made it.
  GameRng& rng;
  Grid& grid;
  const LookSink& look;
  const TileSink& report;

  // Blocks are numbered row by row: (3, 2) on a grid 40 wide is 83. Bad positions and short lists
  // stop the program instead of reading out of range.
  std::uint32_t index(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= grid.width || y >= grid.height)
      base::fatal("finishing passes: block " + std::to_string(x) + "," + std::to_string(y) + " off the grid");
    const auto i = static_cast<std::uint32_t>(x + y * grid.width);
    if (i >= grid.kinds.size() || i >= grid.tiles.size()) base::fatal("finishing passes: grid shorter than its size");
    return i;
  }
  std::uint32_t kind(std::uint32_t b) const { return grid.kinds[b]; }
  // The 25 tiles of a block are numbered column by column: tile = column * 5 + row. An empty entry
  // is a tile without value.
  std::optional<std::uint8_t>& tile(std::uint32_t b, std::uint8_t t) { return grid.tiles[b][t]; }

  // Both sinks are called even for a tile without value, which then stays empty. The look sink
  // receives the generator, so leaving out that call could shift the draws that follow.
  void change(std::uint32_t b, std::uint8_t t, std::uint8_t to) {
    look(rng, to);
    report(b, t);
    if (tile(b, t)) tile(b, t) = to;
  }
  // The fixed tiles of an avenue on the plan's edge.
  void edge(std::uint32_t b, const std::array<std::uint8_t, 5>& at, const std::array<std::uint8_t, 5>& to) {
    for (std::size_t i = 0; i < 5; ++i) change(b, at[i], to[i]);
  }
  // A change of a neighbour's tile by a table of (from kinds, neighbour
  // becomes, B becomes); a neighbour tile without value is skipped.
  struct Row {
    std::uint8_t a, b;
    std::optional<std::uint8_t> neighbour;  // none: the neighbour stays
    std::uint8_t own;
  };
  // The first row that matches wins, and the neighbour's tile is changed before the avenue's own.
  // With WEST, a neighbour tile 4 becomes 11 and the own tile 12. When no row matches, both stay
  // as they are.
  template <std::size_t N>
  void join(std::uint32_t nb, std::uint8_t nt, std::uint32_t own, std::uint8_t ot, const std::array<Row, N>& rows) {
    const auto v = tile(nb, nt);
    if (!v) return;
    for (const Row& r : rows) {
      if (*v != r.a && *v != r.b) continue;
      if (r.neighbour) change(nb, nt, *r.neighbour);
      change(own, ot, r.own);
      return;
    }
  }
};

// In these tables the first two numbers are the neighbour's tile values that match, the third its
// new value and the last the avenue's own.
constexpr std::array<Pass::Row, 3> WEST{{{0, 8, 20, 8}, {4, 12, 11, 12}, {7, 15, 10, 15}}};
constexpr std::array<Pass::Row, 3> EAST{{{1, 9, 20, 9}, {5, 13, 11, 13}, {6, 14, 10, 14}}};
// Unlike the column tables, these two accept a neighbour tile that is already 20, a value the
// column pass writes. It is kept, and just the avenue's tile changes.
constexpr std::array<Pass::Row, 4> NORTH{{{2, 10, 20, 10}, {20, 20, std::nullopt, 10}, {6, 14, 9, 14}, {7, 15, 8, 15}}};
constexpr std::array<Pass::Row, 4> SOUTH{{{3, 11, 20, 11}, {20, 20, std::nullopt, 11}, {4, 12, 8, 12}, {5, 13, 9, 13}}};

// Tile numbers along the four sides of a block, in the order in which the edge values below are
// applied.
constexpr std::array<std::uint8_t, 5> WEST_COL{0, 1, 2, 3, 4}, EAST_COL{20, 21, 22, 23, 24};
constexpr std::array<std::uint8_t, 5> NORTH_ROW{0, 5, 10, 15, 20}, SOUTH_ROW{4, 9, 14, 19, 24};
constexpr std::array<std::uint8_t, 5> WEST_EDGE{12, 8, 8, 8, 15}, EAST_EDGE{13, 9, 9, 9, 14};
constexpr std::array<std::uint8_t, 5> NORTH_EDGE{14, 10, 10, 10, 15}, SOUTH_EDGE{13, 11, 11, 11, 12};

// Handles one block of an avenue column, first its west side, then its east side. Kinds other than
// avenue, crossing and bridge are left alone.
void vertical(Pass& p, std::int32_t X, std::int32_t y) {
  const std::int32_t w = p.grid.width;
  const std::uint32_t b = p.index(X, y);
  const std::uint32_t k = p.kind(b);
  if (k == kind::AVENUE_V || k == kind::CROSSING) {
    if (X > 0) {
      const std::uint32_t nb = p.index(X - 1, y);
      // The neighbour's last column (tiles 20..24) meets the own first column (0..4), row by row.
      for (std::uint8_t i = 0; i < 5; ++i) p.join(nb, static_cast<std::uint8_t>(20 + i), b, i, WEST);
    } else {
      p.edge(b, WEST_COL, WEST_EDGE);
    }
    if (X < w - 1) {
      const std::uint32_t nb = p.index(X + 1, y);
      for (std::uint8_t i = 0; i < 5; ++i) p.join(nb, i, b, static_cast<std::uint8_t>(20 + i), EAST);
    } else {
      p.edge(b, EAST_COL, EAST_EDGE);
    }
  } else if (k == kind::BRIDGE) {
    if (X > 0) {
      // A bridge sets its three middle side tiles whatever lies beside it; the neighbour's kind
      // decides just the corners.
      for (std::uint8_t t : {1, 2, 3}) p.change(b, t, 8);
      const std::uint32_t nb = p.index(X - 1, y);
      switch (p.kind(nb)) {
        case kind::RIVER: case kind::RAIL_BRIDGE:
          p.change(b, 0, 12), p.change(b, 4, 15);
          break;
        case kind::TURN_DOWN_END:
          // Where the river turns, the neighbour's corner tiles change along with the bridge's
          // own. Each change reaches the look sink, so the order of these calls is part of the
          // result.
          p.change(nb, 20, 20), p.change(b, 0, 8), p.change(nb, 24, 10), p.change(b, 4, 15);
          break;
        case kind::TURN_UP_END:
          p.change(nb, 20, 11), p.change(b, 0, 12), p.change(nb, 24, 20), p.change(b, 4, 8);
          break;
        default: break;
      }
    } else {
      p.edge(b, WEST_COL, WEST_EDGE);
    }
    if (X < w - 1) {
      for (std::uint8_t t : {21, 22, 23}) p.change(b, t, 9);
      const std::uint32_t nb = p.index(X + 1, y);
      switch (p.kind(nb)) {
        case kind::RIVER: case kind::RAIL_BRIDGE:
          p.change(b, 20, 13), p.change(b, 24, 14);
          break;
        case kind::TURN_DOWN:
          p.change(nb, 0, 11), p.change(b, 20, 13), p.change(nb, 4, 20), p.change(b, 24, 9);
          break;
        case kind::TURN_UP:
          p.change(nb, 0, 20), p.change(b, 20, 9), p.change(nb, 4, 10), p.change(b, 24, 14);
          break;
        default: break;
      }
    } else {
      p.edge(b, EAST_COL, EAST_EDGE);
    }
  }
}

void horizontal(Pass& p, std::int32_t x, std::int32_t Y) {
  const std::uint32_t b = p.index(x, Y);
  const std::uint32_t k = p.kind(b);
  // Bridges are left out here, as their sides were set by the column pass.
  if (k != kind::AVENUE_H && k != kind::CROSSING && k != kind::RAIL_CROSSING) return;
  if (Y > 0) {
    const std::uint32_t nb = p.index(x, Y - 1);
    // The neighbour's bottom row (tiles 4, 9, 14, 19, 24) meets the own top row (0, 5, 10, 15,
    // 20): i = 2 joins tile 14 to tile 10.
    for (std::uint8_t i = 0; i < 5; ++i)
      p.join(nb, static_cast<std::uint8_t>(5 * i + 4), b, static_cast<std::uint8_t>(5 * i), NORTH);
  } else {
    p.edge(b, NORTH_ROW, NORTH_EDGE);
  }
  if (Y < p.grid.height - 1) {
    const std::uint32_t nb = p.index(x, Y + 1);
    for (std::uint8_t i = 0; i < 5; ++i)
      p.join(nb, static_cast<std::uint8_t>(5 * i), b, static_cast<std::uint8_t>(5 * i + 4), SOUTH);
  } else {
    p.edge(b, SOUTH_ROW, SOUTH_EDGE);
  }
}

bool river_block(std::uint32_t k) { return k >= 19 && k <= 24; }
bool avenue_block(std::uint32_t k) { return k >= 34 && k <= 37; }

struct RiverSides {
  bool north = false, south = false, east = false, west = false;
};

// A column outside the list reads as row 0 with step 0. The wide index lets the caller add or
// subtract one without overflow.
RiverColumn column_of(std::span<const RiverColumn> river, std::int64_t x) {
  if (x < 0 || static_cast<std::uint64_t>(x) >= river.size()) return {0, 0, 0};
  return river[static_cast<std::size_t>(x)];
}

// The step may be negative, so the ends are sorted first: row 15 with step -2 covers rows 13..15.
bool within(const RiverColumn& c, std::int32_t y) {
  const std::int32_t a = c.row, b = c.row + c.step;
  return y >= std::min(a, b) && y <= std::max(a, b);
}

// Tells on which sides of a block that is not itself river the river passes.
RiverSides sides_of(std::span<const RiverColumn> river, std::int32_t x, std::int32_t y, std::int32_t width) {
  RiverSides s;
  const RiverColumn c = column_of(river, x);
  const std::int32_t r = c.row, rs = c.row + c.step;
  s.north = r == y - 1;
  s.south = r == y + 1;
  // The far end of the run counts just when the near end touches neither side. With row 10 and
  // step 3, block row 14 fails on 10 and finds the river to its north at 13.
  if (!s.north && !s.south) {
    s.north = rs == y - 1;
    s.south = rs == y + 1;
  }
  s.east = x < width - 1 && within(column_of(river, std::int64_t{x} + 1), y);
  s.west = x > 0 && within(column_of(river, std::int64_t{x} - 1), y);
  return s;
}

// One block's furniture.
struct Extras {
  GameRng& rng;
  std::uint32_t k;
  std::uint8_t v;
  const Tiles& tiles;
  const BlockFurnSink& put;
  bool river = false;
  RiverSides sides;
  // Kind of the side pieces, 4 or 30, settled by one draw for the whole block.
  std::uint16_t side_kind = 4;
  // Set by the first post piece, so that scan places at most one in a block and edge_post is not
  // tried after it.
  bool post = false;

  std::optional<std::uint8_t> at(std::int32_t col, std::int32_t row) const {
    return tiles[static_cast<std::size_t>(col * 5 + row)];
  }
  void furn(std::uint8_t t, std::int32_t value, std::uint16_t kind, std::uint8_t cls, std::int32_t across,
            std::int32_t down) {
    put(t, Furn{value, kind, cls, static_cast<std::uint8_t>(across), static_cast<std::uint8_t>(down)});
  }

  // A pair of posts from (x0, y0); dir +1 south/east, -1 north/west.
  void pair(std::uint8_t t, std::int32_t x0, std::int32_t y0, bool vertical, std::int32_t dir) {
    // A higher v gives fewer pairs. At v = 0 one draw in five stops here; from v = 204 on, v / 51
    // is at least 4 and no pair gets through.
    if (draw(rng) % 5 <= v / 51) return;
    const std::int32_t i = draw(rng);
    // The remainder is the number of posts: none, one or two.
    if (i % 3 == 0) return;
    // The second position lies 10..12 away from the first, along one axis.
    const std::int32_t u = draw(rng) % 3 + 10;
    const std::int32_t x1 = vertical ? x0 : x0 + dir * u, y1 = vertical ? y0 + dir * u : y0;
    const bool plain = !(k == 4 || (k >= 6 && k <= 14));
    auto kind_of = [&](std::int32_t kd) -> std::uint16_t { return (kd % 2 == 0 && !plain) ? 27 : 26; };
    // These three draws are made in this order. An odd pp swaps the positions, so a single post
    // then stands at the far one.
    const std::int32_t pp = draw(rng), kd = draw(rng), w = draw(rng);
    const bool second = (pp & 1) != 0;
    furn(t, w, kind_of(kd), 3, second ? x1 : x0, second ? y1 : y0);
    if (i % 3 == 2) {
      // The value is not used, but the draw moves the generator on, and without it all later draws
      // would change.
      draw(rng);
      const std::int32_t kd2 = draw(rng), w2 = draw(rng);
      furn(t, w2, kind_of(kd2), 3, second ? x0 : x1, second ? y0 : y1);
    }
  }
  // A pair whose two draws A and B are made first, even in a river block.
  template <class F>
  void posts(F&& start) {
    const std::int32_t a = draw(rng), b = draw(rng);
    // The starts get offsets of 0..3, which put a post at 6..9 from one side or at 87..90.
    if (!river) start(a & 3, b & 3);
  }

  void river_piece(std::uint8_t t, std::int32_t value, std::int32_t across, std::int32_t down) {
    // Made for its effect on the generator alone.
    draw(rng);
    furn(t, value, 28, 2, across, down);
  }
  // Takes tile values 8..11, which index the tables as 0..3: value 9 gives value 0 at 72, 48.
  // Other tile values would read outside them.
  void side_piece(std::uint8_t t, std::uint8_t c) {
    static constexpr std::int32_t VALUE[4] = {2, 0, 1, 3}, ACROSS[4] = {24, 72, 48, 48}, DOWN[4] = {48, 48, 24, 72};
    const std::size_t i = static_cast<std::size_t>(c - 8);
    furn(t, VALUE[i], side_kind, 1, ACROSS[i], DOWN[i]);
  }
  void gate_piece(std::uint8_t t, std::uint8_t c) {
    static constexpr std::int32_t VALUE[4] = {0, 2, 3, 1}, ACROSS[4] = {24, 72, 48, 48}, DOWN[4] = {48, 48, 24, 72};
    const std::size_t i = static_cast<std::size_t>(c - 8);
    furn(t, VALUE[i], 37, 3, ACROSS[i], DOWN[i]);
  }
  void post_piece(std::uint8_t t, std::uint8_t c) {
    // Later calls in the same block do nothing and draw nothing.
    if (post) return;
    post = true;
    static constexpr std::int32_t VALUE[4] = {3, 1, 2, 0}, ACROSS[4] = {24, 72, 48, 48}, DOWN[4] = {48, 48, 24, 72};
    const std::size_t i = static_cast<std::size_t>(c - 8);
    furn(t, VALUE[i], 3, 3, ACROSS[i], DOWN[i]);
  }
  void corner_piece(std::uint8_t t, std::uint8_t c) {
    static constexpr std::int32_t VALUE[4] = {3, 0, 1, 2}, ACROSS[4] = {36, 60, 60, 36}, DOWN[4] = {60, 60, 36, 36};
    // Tile values 4..7 and 12..15 share the four corners: 14 & 7 is 6, so index 2, at 60, 36.
    const std::size_t i = static_cast<std::size_t>((c & 7) - 4);
    std::uint16_t kind = 0;
    std::int32_t value = VALUE[i];
    // The kind moves with v in bands of 51, from 29 through 0 to 28, with mixed bands between
    // them. The number of draws depends on the band, so its limits also affect what follows.
    if (v <= 50) {
      kind = 29;
    } else if (v <= 101) {
      kind = (draw(rng) & 1) ? 29 : 0;
    } else if (v <= 152) {
      kind = 0;
    } else if (v <= 203) {
      if (draw(rng) & 1) {
        kind = 0;
      } else {
        value = draw(rng);
        kind = 28;
      }
    } else {
      value = draw(rng);
      kind = 28;
    }
    draw(rng);
    furn(t, value, kind, 2, ACROSS[i], DOWN[i]);
  }
  // Chooses the piece in the middle of a side. The choice of pieces opens up when both end tiles
  // of that side have the fitting corner values, such as 12 and 15 for a side of 8.
  void middle(std::uint8_t t, std::uint8_t c, std::int32_t col, std::int32_t row) {
    auto is = [&](std::optional<std::uint8_t> tv, std::uint8_t want) { return tv && *tv == want; };
    bool matched = false;
    switch (c) {
      case 8: matched = is(at(col, 0), 12) && is(at(col, 4), 15); break;
      case 9: matched = is(at(col, 0), 13) && is(at(col, 4), 14); break;
      case 10: matched = is(at(0, row), 14) && is(at(4, row), 15); break;
      default: matched = is(at(0, row), 13) && is(at(4, row), 12); break;
    }
    if (!matched) {
      // Without the matching corners, a side next to the river gets a river piece and another side
      // the plain side piece.
      const bool on_side = c == 8 ? sides.west : c == 9 ? sides.east : c == 10 ? sides.north : sides.south;
      static constexpr std::int32_t VALUE[4] = {1, 1, 0, 0}, ACROSS[4] = {36, 60, 48, 48}, DOWN[4] = {48, 48, 36, 60};
      const std::size_t i = static_cast<std::size_t>(c - 8);
      if (on_side)
        river_piece(t, VALUE[i], ACROSS[i], DOWN[i]);
      else
        side_piece(t, c);
      return;
    }
    const std::int32_t d = draw(rng);
    // The share of the first mix grows with v: 128 / 51 is 2, so two draws in five take it. That
    // mix is half gate, a quarter post and a quarter side piece.
    if (d % 5 < v / 51) {
      const std::int32_t e = draw(rng) & 3;
      if (e <= 1)
        gate_piece(t, c);
      else if (e == 2)
        post_piece(t, c);
      else
        side_piece(t, c);
    } else {
      // In the second mix 0 places nothing, 1 a gate, 2..4 a post and 5..7 a side piece. A post
      // asked for after the first one also leaves the spot empty.
      const std::int32_t e = draw(rng) & 7;
      if (e == 1)
        gate_piece(t, c);
      else if (e >= 2 && e <= 4)
        post_piece(t, c);
      else if (e >= 5)
        side_piece(t, c);
    }
  }

  void scan() {
    // Runs along the rows although the tiles are stored by column. The order fixes the sequence of
    // draws and which middle spot gets the block's one post.
    for (std::int32_t row = 0; row < 5; ++row)
      for (std::int32_t col = 0; col < 5; ++col) {
        const auto tv = at(col, row);
        if (!tv) continue;
        const std::uint8_t c = *tv;
        const auto t = static_cast<std::uint8_t>(col * 5 + row);
        if (c == 0 || c == 1) {
          const bool west = c == 0;
          // Rows 1 and 3 start their pairs near the outer ends and head for the middle, 6 + b
          // going down and 90 - b going up.
          if (row == 1 || row == 3)
            posts([&](std::int32_t a, std::int32_t b) {
              pair(t, west ? 6 + a : 90 - a, row == 1 ? 6 + b : 90 - b, true, row == 1 ? 1 : -1);
            });
          else if (row == 2 && river)
            river_piece(t, west ? 2 : 0, west ? 36 : 60, 48);
        } else if (c == 2 || c == 3) {
          const bool north = c == 2;
          if (col == 1 || col == 3)
            posts([&](std::int32_t a, std::int32_t b) {
              pair(t, col == 1 ? 6 + a : 90 - a, north ? 6 + b : 90 - b, false, col == 1 ? 1 : -1);
            });
          else if (col == 2 && river)
            river_piece(t, north ? 3 : 1, 48, north ? 36 : 60);
        } else if (c == 20) {
          // On tile 20 the pairs stand on the opposite side of the tile: column 0 uses 90 - a
          // where a west tile 0 uses 6 + a.
          if (col == 0 || col == 4) {
            if (row == 1 || row == 3)
              posts([&](std::int32_t a, std::int32_t b) {
                pair(t, col == 0 ? 90 - a : 6 + a, row == 1 ? 6 + b : 90 - b, true, row == 1 ? 1 : -1);
              });
            else if (row == 2 && river)
              furn(t, col == 0 ? 0 : 2, 37, 3, col == 0 ? 84 : 12, 48);
          } else if (row == 0 || row == 4) {
            if (col == 1 || col == 3)
              posts([&](std::int32_t a, std::int32_t b) {
                pair(t, col == 1 ? 6 + a : 90 - a, row == 0 ? 90 - b : 6 + b, false, col == 1 ? 1 : -1);
              });
            else if (col == 2 && river)
              furn(t, row == 0 ? 3 : 1, 37, 3, 48, row == 0 ? 84 : 12);
          }
        } else if ((c >= 4 && c <= 7) || (c >= 12 && c <= 15)) {
          corner_piece(t, c);
        } else if (c == 8 || c == 9) {
          // The end tiles of a side get a side piece in avenue blocks alone; elsewhere they stay
          // empty. Row 2 is left to middle.
          if (row == 1 || row == 3 || ((row == 0 || row == 4) && avenue_block(k)))
            side_piece(t, c);
          else if (row == 2)
            middle(t, c, col, row);
        } else if (c == 10 || c == 11) {
          if (col == 1 || col == 3 || ((col == 0 || col == 4) && avenue_block(k)))
            side_piece(t, c);
          else if (col == 2)
            middle(t, c, col, row);
        }
      }
  }

  // Tries to add one post on an edge tile outside the corners, giving up after 1000 tries.
  void edge_post() {
    for (int tries = 0; tries < 1000; ++tries) {
      const std::int32_t d = draw(rng), e = draw(rng);
      std::int32_t r = 0;
      // Repeats until the value is 1..3, which keeps the post off the corners. The number of draws
      // is therefore not fixed.
      while ((r = draw(rng) & 3) == 0) {
      }
      const std::int32_t side = 4 * (e & 1);
      // An even d picks the top or bottom row, an odd d the first or last column: d = 4, r = 2 and
      // side = 4 give column 2, row 4.
      const std::int32_t col = (d % 2 == 0) ? r : side, row = (d % 2 == 0) ? side : r;
      const auto tv = at(col, row);
      // A tile without value or with 20 costs a try. A tile with another value ends the search,
      // even if no post fits it.
      if (!tv || *tv == 20) continue;
      static constexpr std::int32_t ACROSS[4] = {36, 60, 48, 48}, DOWN[4] = {48, 48, 36, 60}, VALUE[4] = {3, 1, 2, 0};
      const std::uint8_t c = *tv;
      if (c <= 3 || (c >= 8 && c <= 11)) {
        // Values 0..3 and 8..11 name the same four sides, so the low two bits are enough.
        const std::size_t i = c & 3;
        furn(static_cast<std::uint8_t>(col * 5 + row), VALUE[i], 3, 3, ACROSS[i], DOWN[i]);
      }
      return;
    }
  }
};

}  // namespace

// The columns come before the rows: horizontal reads tiles that vertical may have changed, so
// swapping the loops would give other joins.
void rekind_at(GameRng& rng, Grid& grid, std::span<const std::int32_t> avenue_cols,
               std::span<const std::int32_t> avenue_rows, const LookSink& look, const TileSink& tile) {
  Pass p{rng, grid, look, tile};
  for (const std::int32_t X : avenue_cols)
    for (std::int32_t y = 0; y < grid.height; ++y) vertical(p, X, y);
  for (const std::int32_t Y : avenue_rows)
    for (std::int32_t x = 0; x < grid.width; ++x) horizontal(p, x, Y);
}

// Places the furniture of one block and returns the tile and new look of one tile with value 54,
// or nothing. The tile itself is not changed here.
std::optional<std::pair<std::uint8_t, std::int32_t>> block_extras_with(
    GameRng& rng, std::uint32_t k, std::uint8_t v, std::int32_t x, std::int32_t y, Tiles tiles,
    std::span<const RiverColumn> river, std::int32_t width, const LookSink& look, const BlockFurnSink& furniture) {
  Extras e{rng, k, v, tiles, furniture, false, {}, 4, false};
  // Drawn for each block, even one whose kind gets no furniture.
  e.side_kind = (draw(rng) & 1) ? 30 : 4;
  e.river = river_block(k);
  if (!e.river) e.sides = sides_of(river, x, y, width);
  const bool plain = (k >= 25 && k <= 33) || (k >= 62 && k <= 67) || k == kind::BRIDGE || k == kind::STATION;
  if (!plain) {
    e.scan();
    // The draw comes last in the condition, so it is made just when the other tests pass. Three in
    // four such blocks then try for an edge post.
    if (!avenue_block(k) && !e.river && !e.post && (draw(rng) & 3) != 0) e.edge_post();
  }
  // Without a tile 54 the search below could go on for ever on a block whose tiles all have
  // values.
  if (std::none_of(tiles.begin(), tiles.end(), [](const auto& t) { return t && *t == 54; })) return std::nullopt;
  // A bridge takes part in the draw before it is turned away, so the test for it must stay second.
  if (draw(rng) % 2 == 0 || k == kind::BRIDGE) return std::nullopt;
  std::int32_t col = 0, row = 0;
  for (;;) {
    col = draw(rng) % 5;
    row = draw(rng) % 5;
    const auto tv = tiles[static_cast<std::size_t>(col * 5 + row)];
    // Hitting a tile without value ends the search with no result, even though a tile 54 exists.
    if (!tv) return std::nullopt;
    if (*tv == 54) break;
  }
  // q runs from 5 at v = 0 to 24 at v = 255, so the last case grows from one in five to 20 in 24.
  // The results lie in 48..52: the first two cases give 48..50, the next two 50..52 and the last
  // 51 or 52.
  const std::int32_t w = draw(rng), q = v / 13 + 5;
  std::int32_t L = 0;
  switch (w % q) {
    case 0: L = 49 - (draw(rng) & 1); break;
    case 1: L = (draw(rng) % 2 == 0) ? 50 : 49 - (draw(rng) & 1); break;
    case 2: L = (draw(rng) % 2 == 0) ? 50 : 52 - (draw(rng) & 1); break;
    case 3: L = (draw(rng) & 3) == 0 ? 50 : 52 - (draw(rng) & 1); break;
    default: L = 52 - (draw(rng) & 1); break;
  }
  look(rng, L);
  return std::pair{static_cast<std::uint8_t>(col * 5 + row), L};
}

std::vector<FinishLook> finish_with(GameRng& rng, Grid& grid, std::span<const std::int32_t> avenue_cols,
                                    std::span<const std::int32_t> avenue_rows, std::span<const RiverColumn> river,
                                    const LookSink& look, const FurnSink& furniture, const TileSink& tile) {
  // Must come first, because the furniture is placed by the tiles as the avenues leave them.
  rekind_at(rng, grid, avenue_cols, avenue_rows, look, tile);
  // The size is clamped at zero before the conversion, since a negative one would become a huge
  // count.
  const std::size_t n = static_cast<std::size_t>(std::max(grid.width, 0)) * static_cast<std::size_t>(std::max(grid.height, 0));
  if (grid.kinds.size() < n || grid.looks.size() < n || grid.tiles.size() < n)
    base::fatal("finishing passes: grid shorter than its size");
  std::vector<FinishLook> out;
  for (std::int32_t y = 0; y < grid.height; ++y)
    for (std::int32_t x = 0; x < grid.width; ++x) {
      const auto b = static_cast<std::uint32_t>(x + y * grid.width);
      // Adds the block number that the furniture sink of a single block lacks. It is used within
      // this round of the loop, so holding b by reference is enough.
      const BlockFurnSink sink = [&](std::uint8_t t, const Furn& f) { furniture(b, t, f); };
      if (const auto extra = block_extras_with(rng, grid.kinds[b], grid.looks[b], x, y, grid.tiles[b], river,
                                               grid.width, look, sink))
        out.push_back({b, extra->first, extra->second});
    }
  return out;
}

std::vector<FinishLook> finish(GameRng& rng, Grid& grid, std::span<const std::int32_t> avenue_cols,
                               std::span<const std::int32_t> avenue_rows, std::span<const RiverColumn> river,
                               const LookSink& look) {
  return finish_with(rng, grid, avenue_cols, avenue_rows, river, look, ignore_furniture, ignore_tile);
}

void rekind(GameRng& rng, Grid& grid, std::span<const std::int32_t> avenue_cols,
            std::span<const std::int32_t> avenue_rows, const LookSink& look) {
  rekind_at(rng, grid, avenue_cols, avenue_rows, look, ignore_tile);
}

std::optional<std::pair<std::uint8_t, std::int32_t>> block_extras(GameRng& rng, std::uint32_t k, std::uint8_t v,
                                                                  std::int32_t x, std::int32_t y, Tiles tiles,
                                                                  std::span<const RiverColumn> river,
                                                                  std::int32_t width, const LookSink& look) {
  return block_extras_with(rng, k, v, x, y, tiles, river, width, look, ignore_block_furniture);
}

}  // namespace sim::city_gen::new_city::plan::finish
