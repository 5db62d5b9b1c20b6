/*
 * Turns one block's plan type, code and value into tiles, buildings and supply. apply checks type
 * and code with set_type_result, makes the block current, works on copies of its used marks and
 * business rows, and picks a branch by type; done stores the copies and reports success. Road,
 * rail and open-ground types are tested before the group that needs both an ordinary block and the
 * economics view. The helpers lay ground through piece or new_tile and buildings through look and
 * put, so their order fixes the draw order.
 */
#include "sim/city_gen/new_city/lots/dispatch.hpp"

#include <array>
#include <initializer_list>
#include <string>
#include <utility>

#include "base/fatal.hpp"
#include "sim/city_gen/new_city/lots/business_blocks.hpp"
#include "sim/city_gen/new_city/lots/cells.hpp"
#include "sim/city_gen/new_city/lots/corner_shops.hpp"
#include "sim/city_gen/new_city/lots/frame.hpp"
#include "sim/city_gen/new_city/lots/houses.hpp"
#include "sim/city_gen/new_city/lots/industry.hpp"
#include "sim/city_gen/new_city/lots/municipal.hpp"
#include "sim/core/divergence.hpp"

namespace sim::city_gen::new_city::lots {

namespace {

constexpr std::uint32_t ORDINARY = 58;
constexpr std::uint32_t OPEN_GROUND = 41;

using CellCodes = std::initializer_list<std::pair<std::uint8_t, std::uint8_t>>;

void pieces(StreetTiles& st, GameRng& rng, CellCodes list) {
  for (const auto& [c, k] : list) piece(st, rng, c, k);
}
void pieces_on(StreetTiles& st, GameRng& rng, std::uint32_t block, CellCodes list) {
  for (const auto& [c, k] : list) {
    set_kind_of(st, block, c, k);
    kind(st, rng, k);
  }
}
void tiles(StreetTiles& st, Used& used, GameRng& rng, CellCodes list) {
  for (const auto& [c, k] : list) new_tile(st, used, rng, c, k);
}

// Each bit set in green_mask is a cell where park_furniture may place pieces; cells already used
// are left out.
void fill(StreetTiles& st, Used& used, GameRng& rng, std::size_t b) {
  for (std::uint32_t c = 0; c < CELLS; ++c) {
    if (used[c]) continue;
    used[c] = true;
    st.furniture[b][c].clear();
    st.green_mask[b] |= 1u << c;
    piece(st, rng, c, OPEN_GROUND);
  }
}

// The three middle cells are taken whatever stood there, so their business rows and open-ground
// bits go too; otherwise park_furniture could still place pieces on the building cells.
void three_buildings(StreetTiles& st, Used& used, Bytes& rows, GameRng& rng, std::size_t b) {
  for (std::uint32_t c : {7u, 12u, 17u}) {
    used[c] = true;
    rows[c].reset();
    st.kinds[b][c].reset();
    st.pavement[b][c].reset();
    st.green_mask[b] &= ~(1u << c);
  }
  auto shop = [&](std::uint32_t cell, std::uint32_t cls, std::uint32_t bits40) {
    const Look l = look(st, rng, cls, 1);
    BuildTile p = part(0x800, bits40, 7, l.number);
    p.sub44 = 1;
    put(st, cell, p);
  };
  shop(7, 11, 0);
  shop(12, 11, 0);
  shop(17, 7, 0x10);
  st.kind7_tiles.push_back({st.current_block, 17});
  if (st.econ) raise_supply(st, std::uint64_t{st.econ->group_first[5]} + 1);
}

// One diagonal type: the side mask for ring, the five cells from corner to corner, the codes of
// the three middle ones, and the code pairs laid on either side of them.
struct Diagonal {
  std::uint32_t sides;
  std::array<std::uint8_t, 5> cells;
  std::array<std::uint8_t, 3> codes;
  std::array<std::pair<std::uint8_t, std::uint8_t>, 3> pairs;
};

// t must be 21 to 24, as it indexes D. For t 21 the pairs are cells (1, 19), (6, 18) and (11, 17)
// at i 1, then (2, 14) and (7, 13), then (3, 9), which fills both triangles beside the diagonal
// 20, 16, 12, 8, 4.
void diagonal(StreetTiles& st, Used& used, GameRng& rng, std::int32_t t) {
  static constexpr std::array<Diagonal, 4> D = {{
      {41, {20, 16, 12, 8, 4}, {78, 84, 72}, {{{70, 69}, {84, 84}, {71, 68}}}},
      {28, {0, 6, 12, 18, 24}, {75, 84, 77}, {{{70, 68}, {84, 84}, {71, 69}}}},
      {134, {20, 16, 12, 8, 4}, {74, 84, 76}, {{{71, 68}, {84, 84}, {70, 69}}}},
      {67, {0, 6, 12, 18, 24}, {79, 84, 73}, {{{70, 68}, {84, 84}, {71, 69}}}},
  }};
  const Diagonal& d = D[static_cast<std::size_t>(t - 21)];
  ring(st, used, rng, d.sides);
  for (std::int32_t i = 0; i < 5; ++i) {
    const std::uint8_t cell = d.cells[static_cast<std::size_t>(i)];
    used[cell] = true;
    if (i >= 1 && i <= 3) piece(st, rng, cell, d.codes[static_cast<std::size_t>(i - 1)]);
    if (i == 4 && t == 23) piece(st, rng, cell, 6);
    if (i < 1 || i > 3) continue;
    const auto [p, q] = d.pairs[static_cast<std::size_t>(i - 1)];
    auto pair = [&](std::int32_t a, std::int32_t b) {
      new_tile(st, used, rng, static_cast<std::uint32_t>(a), p);
      new_tile(st, used, rng, static_cast<std::uint32_t>(b), q);
    };
    switch (t) {
      case 21:
        for (std::int32_t a = 0; a <= 3 - i; ++a) pair(i + 5 * a, 24 - 5 * i - a);
        break;
      case 22:
        for (std::int32_t a = 0; a <= i - 1; ++a) pair(i + 5 * a, 5 * i + a);
        break;
      case 23:
        for (std::int32_t a = 0; a <= 3 - i; ++a) pair(24 - i - 5 * a, 5 * i + a);
        break;
      default:
        for (std::int32_t a = i + 1; a <= 4; ++a) pair(i + 5 * a, 5 * i + a);
        break;
    }
  }
  // These cells were laid by pair in the loop and are laid again with other codes, so both sets of
  // draws count.
  if (t == 22) pieces(st, rng, {{5, 82}, {1, 80}});
  if (t == 24) pieces(st, rng, {{23, 83}, {19, 81}});
}

// Lays five strips through the block, the middle one of code 37 or 38. piece has already used up
// last_set, so the extra kind calls store no look on a cell; dropping them would still shift later
// draws.
void road_crossing(StreetTiles& st, Used& used, GameRng& rng, std::int32_t x, bool across, std::uint32_t code) {
  for (std::uint32_t k = 0; k < 5; ++k) {
    if (across) {
      piece(st, rng, 5 * k, 3);
      kind(st, rng, 22);
      piece(st, rng, 5 * k + 1, 54);
      piece(st, rng, 5 * k + 2, 37);
      piece(st, rng, 5 * k + 3, 54);
      piece(st, rng, 5 * k + 4, 2);
      kind(st, rng, 21);
    } else {
      piece(st, rng, k, 1);
      kind(st, rng, 24);
      piece(st, rng, 5 + k, 54);
      piece(st, rng, 10 + k, 38);
      piece(st, rng, 15 + k, 54);
      piece(st, rng, 20 + k, 0);
      kind(st, rng, 23);
    }
  }
  // Pavement comes after the pieces, since laying a piece resets it. Only the ends of the three
  // middle strips get it: class 11 for 37 and 38, class 3 for 54.
  for (std::uint32_t c : across ? std::array<std::uint32_t, 6>{1, 21, 2, 22, 3, 23}
                                : std::array<std::uint32_t, 6>{5, 9, 10, 14, 15, 19})
    pave(st, c);
  if (code == ORDINARY) {
    pieces(st, rng, {{0, 5}, {4, 6}, {20, 4}, {24, 7}});
    for (std::uint32_t k : across ? std::array<std::uint32_t, 4>{28, 27, 26, 25}
                                  : std::array<std::uint32_t, 4>{30, 32, 29, 31})
      kind(st, rng, k);
  } else {
    const std::uint32_t block = st.current_block;
    // The facing edge cells of the blocks before and after this one change too; at x 0 or 39 that
    // side is left out.
    if (x != 0) pieces_on(st, rng, block - 1, {{21, 87}, {22, 85}, {23, 89}});
    if (x != 39) {
      if (block + 1 < st.block_count) pieces_on(st, rng, block + 1, {{1, 88}, {2, 86}, {3, 90}});
      else core::divergence::hit(NOTE_CROSSING_EDGE);
    }
  }
  used.fill(true);
}

// Pavement, building parts, looks and furniture are not touched here.
void clear_block(StreetTiles& st, Used& used, Bytes& rows, std::size_t b) {
  st.kinds[b] = Bytes{};
  st.overlay[b] = Bytes{};
  used = Used{};
  rows = Bytes{};
  st.green_mask[b] = 0;
}

void rail_yard(StreetTiles& st, Used& used, Bytes& rows, GameRng& rng, std::size_t b) {
  clear_block(st, used, rows, b);
  pavement_ring(st, used, rng);
  tiles(st, used, rng, {{6, 20}, {7, 20}, {8, 20}});
  auto station = [&](std::uint32_t cell) {
    used[cell] = true;
    const Look l = look(st, rng, 8, 10);
    BuildTile p = part(0x800, 0, 8, l.number);
    p.flags28 = 15;
    p.sub44 = 10;
    put(st, cell, p);
  };
  station(11);
  // The part from station must already stand here, so that the new number goes to the building.
  relook(st, 11, look(st, rng, 11, 12));
  station(12);
  station(13);
  relook(st, 13, look(st, rng, 11, 13));
  tiles(st, used, rng, {{16, 20}, {17, 20}, {18, 20}});
  if (st.econ) raise_supply(st, std::uint64_t{st.econ->group_first[6]} + 10);
  set_overlay(st, 10, 1);
  set_overlay(st, 14, 1);
  // The whole border is relaid with piece, not new_tile, which would clear the overlay just set on
  // cells 10 and 14.
  pieces(st, rng, {{0, 13}, {5, 11}, {10, 11}, {15, 11}, {20, 12}, {1, 9}, {21, 8}, {2, 9}, {22, 8}, {3, 9}, {23, 8},
                   {4, 14}, {9, 10}, {14, 10}, {19, 10}, {24, 15}});
}

// Code 38 returns with nothing laid. Codes other than 20, 34 and 38 get houses first; then cells
// 11 and 13 take new looks, with overlay 1 on 10, 12 and 14 and 0 between them.
void rail_block(StreetTiles& st, Used& used, GameRng& rng, std::uint32_t code) {
  if (code == 20 || code == 34) {
    for (std::uint32_t c = 10; c <= 14; ++c) set_overlay(st, c, 1);
    if (code == 34) {
      rail_crossing_pieces(st, 10);
      rail_crossing_pieces(st, 13);
    }
    return;
  }
  if (code == 38) return;
  (void)houses(st, used, rng);
  set_overlay(st, 10, 1);
  relook(st, 11, look(st, rng, 12, 0));
  set_overlay(st, 12, 1);
  set_overlay(st, 11, 0);
  relook(st, 13, look(st, rng, 12, 0));
  set_overlay(st, 13, 0);
  set_overlay(st, 14, 1);
}

// Cell 7 goes first and alone gets bit 0x10 and a place in kind7_tiles. The loop skips it as used
// and fills the other free inner cells with parts that have neither.
void kind7_lot(StreetTiles& st, Used& used, GameRng& rng) {
  pavement_ring(st, used, rng);
  used[7] = true;
  put_kind7(st, look(st, rng, 7, 2).number);
  for (std::uint8_t c : {6, 7, 8, 11, 12, 13, 16, 17, 18}) {
    if (used[c]) continue;
    used[c] = true;
    const Look m = look(st, rng, 7, 2);
    BuildTile p = part(0x800, 0, 7, m.number);
    p.sub44 = 2;
    put(st, c, p);
  }
  if (st.econ) raise_supply(st, std::uint64_t{st.econ->group_first[5]} + 2);
}

std::optional<std::uint32_t> municipal_number(std::int32_t t) {
  switch (t) {
    case 42: return 0;
    case 43: return 5;
    case 44: return 7;
    case 45: return 2;
    case 46: return 4;
    case 47: return 12;
    case 48: return 6;
    case 51: return 1;
    case 52: return 9;
    case 54: return 3;
    case 57: return 11;
    default: return std::nullopt;
  }
}

}  // namespace

// A false result leaves the stored used marks and business rows alone, except where apply calls
// itself, which stores a cleared block first. current_block and drawn_kind may have changed by
// then.
bool apply(StreetTiles& st, GameRng& rng, std::int32_t x, std::int32_t y, std::int32_t t, std::uint32_t c,
           std::uint8_t v) {
  if (!plan::set_type_result(c, static_cast<std::uint32_t>(t)).first) return false;
  const std::uint32_t block = st.block_at(x, y);
  const std::size_t b = st.at(block);
  st.current_block = block;
  st.drawn_kind.reset();
  Used used = st.used[b];
  Bytes rows = st.business_rows[b];
  const bool ordinary = c == ORDINARY, econ = st.econ.has_value();
  auto done = [&] {
    st.used[b] = used;
    st.business_rows[b] = rows;
    return true;
  };

  if (t >= 0 && t <= 3) {
    if (!ordinary) return false;
    // From 67 up the block gets small lots and drawn kind 0; below that, houses decides the kind.
    if (v >= 67) {
      pavement_ring(st, used, rng);
      const std::uint32_t r = rng.next();
      small_lots(st, rng, r & 7);
      st.drawn_kind = 0;
      used.fill(true);
    } else {
      st.drawn_kind = houses(st, used, rng);
    }
    return done();
  }
  if (t == 5 || (t >= 68 && t <= 70)) {
    three_buildings(st, used, rows, rng, b);
    return done();
  }
  if (t >= 19 && t <= 24) {
    if (t == 19) {
      // 10 is 2 + 8, the sides at low and high x. The tiles then fill the 15 cells between them,
      // with 84 on the middle line.
      ring(st, used, rng, 10);
      tiles(st, used, rng, {{5, 68}, {10, 84}, {15, 69}, {6, 68}, {11, 84}, {16, 69}, {7, 68}, {12, 84}, {17, 69},
                            {8, 68}, {13, 84}, {18, 69}, {9, 68}, {14, 84}, {19, 69}});
    } else if (t == 20) {
      ring(st, used, rng, 5);
      tiles(st, used, rng, {{1, 70}, {2, 84}, {3, 71}, {6, 70}, {7, 84}, {8, 71}, {11, 70}, {12, 84}, {13, 71},
                            {16, 70}, {17, 84}, {18, 71}, {21, 70}, {22, 84}, {23, 71}});
    } else {
      diagonal(st, used, rng, t);
    }
    return done();
  }
  if ((t >= 25 && t <= 33) || (t >= 62 && t <= 67)) {
    if (!ordinary) return false;
    fill(st, used, rng, b);
    return done();
  }
  if (t == 34 || t == 35) {
    const bool across = t == 34;
    if (across && c == 35) {
      pieces(st, rng, {{2, 37}, {7, 37}, {12, 37}, {17, 37}, {22, 37}, {1, 54}, {21, 54}, {3, 54}, {23, 54}});
      // The crossing point, cell 12, is laid a second time as code 39, and pavement is set only at
      // the two ends of the line of 37.
      kind_at(st, rng);
      pave(st, 2);
      pave(st, 22);
      return done();
    }
    if (!across && c == 34) {
      pieces(st, rng, {{10, 38}, {11, 38}, {12, 38}, {13, 38}, {14, 38}, {5, 54}, {9, 54}, {15, 54}, {19, 54}});
      kind_at(st, rng);
      pave(st, 10);
      pave(st, 14);
      return done();
    }
    if (ordinary || (!across && c == 20)) {
      road_crossing(st, used, rng, x, across, c);
      return done();
    }
    if (across && c == 39) {
      clear_block(st, used, rows, b);
      // The cleared state is stored first because the inner call reads it from st and stores its
      // own result; calling done again afterwards would overwrite that with stale copies.
      done();
      const bool handled = apply(st, rng, x, y, 34, ORDINARY, v);
      st.current_block = block;
      for (std::uint32_t cell = 10; cell <= 14; ++cell) set_overlay(st, cell, 1);
      rail_crossing_pieces(st, 10);
      rail_crossing_pieces(st, 13);
      return handled;
    }
    return false;
  }
  if (t == 38) {
    rail_yard(st, used, rows, rng, b);
    return done();
  }
  if (t == 39) {
    rail_block(st, used, rng, c);
    return done();
  }
  // Everything below needs an ordinary block and the economics view.
  if (!ordinary || !econ) return false;
  switch (t) {
    case 4: radio(st, used, rows, rng); return done();
    case 6: municipal8(st, used, rng); return done();
    case 7: industrial(st, used, rows, rng, 139); return done();
    case 8: municipal13(st, used, rng); return done();
    case 9: industrial(st, used, rows, rng, 124); return done();
    case 11:
    case 12:
    case 13:
    case 14: {
      const std::uint32_t r = industry(st, used, rows, rng, x, y, v);
      // A nonzero result gives 10 without a draw; otherwise a draw gives t to t + 3, so 12 can
      // become 12 to 15.
      st.drawn_kind = r != 0 ? 10u : static_cast<std::uint32_t>(t) + (rng.next() & 3);
      return done();
    }
    case 15:
    case 17:
    case 18: {
      // The centre is marked before businesses runs, so that it sees the cell as taken.
      used[12] = true;
      centre_building(st, rng);
      const std::uint32_t r = businesses(st, used, rows, rng, x, y, v);
      if (r != 0) {
        st.drawn_kind = 55;
      } else {
        static constexpr std::array<std::uint32_t, 3> NEXT = {15, 17, 18};
        st.drawn_kind = NEXT[rng.next() % 3];
      }
      return done();
    }
    case 16:
      used[12] = true;
      centre_building(st, rng);
      corner_shops(st, used, rows, rng, x, y, v);
      return done();
    case 49:
    case 50:
      used[12] = true;
      centre_building(st, rng);
      if (t == 49) landmark(st, used, rows, rng, 31, 2);
      else landmark(st, used, rows, rng, 67, 0);
      return done();
    case 56: kind7_lot(st, used, rng); return done();
    default: break;
  }
  if (const auto n = municipal_number(t)) {
    // When municipal refuses, done is skipped and the copy of the used marks is dropped.
    if (municipal(st, used, rng, *n)) return done();
  }
  return false;
}

}  // namespace sim::city_gen::new_city::lots
