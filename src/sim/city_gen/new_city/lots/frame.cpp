/*
 * Lays the edge of a block and supplies the parts and owner records that the lot builders share.
 * Cells are numbered 0 to 24 in a 5 by 5 square, and tables indexed by the low four mask bits say
 * what goes on which cell. lot_tiles makes its block the current one; business, attach and
 * centre_building then work on that block. business leaves its owner without a cell until attach
 * supplies one, so the two belong together in that order.
 */
#include "sim/city_gen/new_city/lots/frame.hpp"

#include <initializer_list>
#include <utility>
#include <vector>

#include "base/fatal.hpp"
#include "sim/city_gen/new_city/lots/cells.hpp"
#include "sim/city_gen/new_city/lots/owners.hpp"

namespace sim::city_gen::new_city::lots {

namespace {

using Pairs = std::vector<std::pair<std::uint8_t, std::uint8_t>>;

// Border pieces (cell, piece) by the side bits.
const std::array<Pairs, 16>& border_lists() {
  // Bit 1 stands for cells 0 to 20 in steps of 5, bit 2 for cells 0 to 4, bit 4 for cells 4 to 24
  // in steps of 5, bit 8 for cells 20 to 24. Where two chosen sides meet, the shared cell appears
  // once with a piece of its own: mask 3 gives cell 0 piece 5, not 3 and 1. The order of the pairs
  // is the order in which rng is used, so sorting a list can change the city.
  static const std::array<Pairs, 16> t = {{
      {},
      {{0, 3}, {5, 3}, {10, 3}, {15, 3}, {20, 3}},
      {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}},
      {{5, 3}, {1, 1}, {10, 3}, {2, 1}, {15, 3}, {3, 1}, {20, 3}, {4, 1}, {0, 5}},
      {{4, 2}, {9, 2}, {14, 2}, {19, 2}, {24, 2}},
      {{0, 3}, {4, 2}, {5, 3}, {9, 2}, {10, 3}, {14, 2}, {15, 3}, {19, 2}, {20, 3}, {24, 2}},
      {{9, 2}, {0, 1}, {14, 2}, {1, 1}, {19, 2}, {2, 1}, {24, 2}, {3, 1}, {4, 6}},
      {{5, 3}, {9, 2}, {1, 1}, {10, 3}, {14, 2}, {2, 1}, {15, 3}, {19, 2}, {3, 1}, {20, 3}, {24, 2}, {0, 5}, {4, 6}},
      {{20, 0}, {21, 0}, {22, 0}, {23, 0}, {24, 0}},
      {{0, 3}, {21, 0}, {5, 3}, {22, 0}, {10, 3}, {23, 0}, {15, 3}, {24, 0}, {20, 4}},
      {{0, 1}, {20, 0}, {1, 1}, {21, 0}, {2, 1}, {22, 0}, {3, 1}, {23, 0}, {4, 1}, {24, 0}},
      {{1, 1}, {21, 0}, {5, 3}, {2, 1}, {22, 0}, {10, 3}, {3, 1}, {23, 0}, {15, 3}, {4, 1}, {24, 0}, {0, 5}, {20, 4}},
      {{20, 0}, {4, 2}, {21, 0}, {9, 2}, {22, 0}, {14, 2}, {23, 0}, {19, 2}, {24, 7}},
      {{0, 3}, {4, 2}, {5, 3}, {9, 2}, {21, 0}, {10, 3}, {14, 2}, {22, 0}, {15, 3}, {19, 2}, {23, 0}, {20, 4}, {24, 7}},
      {{0, 1}, {20, 0}, {1, 1}, {21, 0}, {9, 2}, {2, 1}, {22, 0}, {14, 2}, {3, 1}, {23, 0}, {19, 2}, {4, 6}, {24, 7}},
      {{5, 3}, {9, 2}, {1, 1}, {21, 0}, {10, 3}, {14, 2}, {2, 1}, {22, 0}, {15, 3}, {19, 2}, {3, 1}, {23, 0}, {0, 5},
       {20, 4}, {4, 6}, {24, 7}},
  }};
  return t;
}

// Lot-edge kinds (cell, kind) by the side bits, without gaps.
const std::array<Pairs, 16>& edge_lists() {
  // Same index as the border lists, one cell further in. Where two edges meet, the lines stop at
  // the shared cell: mask 3 puts kind 60 on cell 6 and leaves cells 1 and 5 out.
  static const std::array<Pairs, 16> t = {{
      {},
      {{1, 56}, {6, 56}, {11, 56}, {16, 56}, {21, 56}},
      {{5, 59}, {6, 59}, {7, 59}, {8, 59}, {9, 59}},
      {{11, 56}, {7, 59}, {16, 56}, {8, 59}, {21, 56}, {9, 59}, {6, 60}},
      {{3, 58}, {8, 58}, {13, 58}, {18, 58}, {23, 58}},
      {{1, 56}, {3, 58}, {6, 56}, {8, 58}, {11, 56}, {13, 58}, {16, 56}, {18, 58}, {21, 56}, {23, 58}},
      {{13, 58}, {7, 59}, {18, 58}, {6, 59}, {23, 58}, {5, 59}, {8, 63}},
      {{11, 56}, {13, 58}, {16, 56}, {18, 58}, {21, 56}, {23, 58}, {6, 60}, {7, 59}, {8, 63}},
      {{15, 57}, {16, 57}, {17, 57}, {18, 57}, {19, 57}},
      {{1, 56}, {19, 57}, {6, 56}, {18, 57}, {11, 56}, {17, 57}, {16, 61}},
      {{5, 59}, {15, 57}, {6, 59}, {16, 57}, {7, 59}, {17, 57}, {8, 59}, {18, 57}, {9, 59}, {19, 57}},
      {{7, 59}, {17, 57}, {8, 59}, {18, 57}, {9, 59}, {19, 57}, {6, 60}, {11, 56}, {16, 61}},
      {{15, 57}, {3, 58}, {16, 57}, {8, 58}, {17, 57}, {13, 58}, {18, 62}},
      {{1, 56}, {3, 58}, {6, 56}, {8, 58}, {11, 56}, {13, 58}, {16, 61}, {17, 57}, {18, 62}},
      {{5, 59}, {15, 57}, {6, 59}, {16, 57}, {7, 59}, {17, 57}, {8, 63}, {13, 58}, {18, 62}},
      {{6, 60}, {11, 56}, {16, 61}, {17, 57}, {18, 62}, {13, 58}, {8, 63}, {7, 59}},
  }};
  return t;
}

// The same lists with the middle cells 7, 11, 13 and 17 left open.
const std::array<Pairs, 16>& gap_lists() {
  // Derived once from the full lists, so a change there carries over. For mask 15 just the corners
  // 6, 16, 18 and 8 remain.
  static const std::array<Pairs, 16> t = [] {
    std::array<Pairs, 16> out = edge_lists();
    for (auto& l : out)
      std::erase_if(l, [](const auto& p) { return p.first == 7 || p.first == 11 || p.first == 13 || p.first == 17; });
    return out;
  }();
  return t;
}

// A corner piece with its mask bit, its cell, and the three lot-edge cells around it as (cell,
// kind).
struct Corner {
  std::uint32_t bit;
  std::uint8_t cell, piece;
  std::array<std::pair<std::uint8_t, std::uint8_t>, 3> edge;
};
constexpr std::array<Corner, 4> CORNERS = {{
    {0x10, 0, 17, {{{6, 64}, {5, 59}, {1, 56}}}},
    {0x20, 4, 18, {{{8, 67}, {9, 59}, {3, 58}}}},
    {0x40, 24, 19, {{{18, 66}, {19, 57}, {23, 58}}}},
    {0x80, 20, 16, {{{16, 65}, {15, 57}, {21, 56}}}},
}};

constexpr std::array<std::uint8_t, 8> SLOTS = {6, 11, 16, 17, 18, 13, 8, 7};

}  // namespace

// The second modulo brings negative slots into range: -1 becomes 7 and gives cell 7, while 9
// becomes 1 and gives cell 11.
std::uint8_t slot_cell(std::int64_t s) { return SLOTS[static_cast<std::size_t>(((s % 8) + 8) % 8)]; }

bool middle_line(std::uint32_t c) { return c == 7 || c == 11 || c == 12 || c == 13 || c == 17; }

BuildTile part(std::uint32_t bits38, std::uint32_t bits40, std::uint8_t kind, std::uint16_t look_number,
               std::optional<std::uint8_t> anchor) {
  BuildTile p;
  p.bits38 = bits38;
  p.bits40 = bits40;
  p.kind = kind;
  p.building_type = look_number;
  p.anchor = anchor;
  return p;
}

BuildTile business_part(std::uint16_t look_number, std::optional<std::uint8_t> anchor) {
  return part(0x800, 0, 3, look_number, anchor);
}

Econ& economics(StreetTiles& st) {
  if (!st.econ) base::fatal("economics");
  return *st.econ;
}

std::uint8_t rank_of(const StreetTiles& st, std::uint32_t row) {
  return st.econ && row < st.econ->recs.size() ? st.econ->recs[row].rank : 0;
}

// Works on a copy of the used cells and stores it at the end. Sides, lot edges, corner pieces and
// corner edges follow in that order, and each step hands on the same rng, so reordering them can
// shift later draws.
void lot_tiles(StreetTiles& st, GameRng& rng, std::int32_t x, std::int32_t y, std::uint32_t mask, bool gaps) {
  const std::uint32_t block = st.block_at(x, y);
  const std::size_t b = st.at(block);
  st.current_block = block;
  Used used = st.used[b];
  for (const auto& [c, p] : border_lists()[mask & 15])
    if (!used[c]) new_tile(st, used, rng, c, p);
  // Unlike the other steps, this one ignores the used flags: an edge cell is claimed and given its
  // kind even if it was taken before.
  for (const auto& [c, k] : (gaps ? gap_lists() : edge_lists())[mask & 15]) {
    used[c] = true;
    set_kind_of(st, block, c, k);
    kind(st, rng, k);
  }
  for (const Corner& k : CORNERS)
    if ((mask & k.bit) && !used[k.cell]) new_tile(st, used, rng, k.cell, k.piece);
  // Fills in just what the edge lists left free. Mask 0x10 alone has no sides, so after piece 17
  // on cell 0, kinds 64, 59 and 56 go to cells 6, 5 and 1 where those are unused.
  for (const Corner& k : CORNERS) {
    if (!(mask & k.bit)) continue;
    for (const auto& [c, kd] : k.edge)
      if (!used[c]) new_tile(st, used, rng, c, kd);
  }
  st.used[b] = used;
}

Look business(StreetTiles& st, GameRng& rng, std::uint32_t row, std::uint32_t count, std::uint8_t mode) {
  raise_counter(st, row);
  // The owner's number is its coming index in owner_lots, so it must be read before the push_back
  // below.
  const auto owner = static_cast<std::uint32_t>(st.owner_lots.size());
  Look look;
  OwnerSetup setup;
  if (st.owner_init) {
    // The look, the owner person and the set-up's two draws in one.
    world::assets::PersonKit kit;
    // The faces are lent to the kit and moved back after the set-up; st.faces must not be read in
    // between, and leaving early would lose them.
    kit.face_slots = std::move(st.faces);
    const auto& s = st.owner_init->settings;
    kit.consts_d = {s[0], s[1], s[2], s[3]};
    kit.const_e = s[4];
    kit.next_id = owner;
    nb::BusinessSetup out;
    nb::business_setup(out, static_cast<std::int32_t>(row), count, mode, false, 0, *st.views, 0, look, kit, rng);
    st.faces = std::move(kit.face_slots);
    if (!look.words.empty()) remember(st, look);
    st.owner_inits[owner] = out.actor;
    setup = {0, 0, out.share, out.second};
  } else {
    look = generate(st, rng, 3, static_cast<std::int32_t>(row), count, mode);
    owner_actor_init(st, rng);
    const std::uint32_t d1 = rng.next(), d2 = rng.next();
    // Ranges are 10 to 90 and 80 to 120: d1 = 100 gives 10 + 19 = 29, d2 = 100 gives 80 + 18 = 98.
    setup = {0, 0, static_cast<std::uint8_t>(10 + d1 % 81), static_cast<std::uint8_t>(80 + d2 % 41)};
  }
  st.owner_setups[owner] = setup;
  // Cell -1 marks an owner still waiting for attach.
  st.owner_lots.push_back({st.current_block, -1});
  return look;
}

void attach(StreetTiles& st, std::uint32_t cell, const Look& look) {
  put(st, cell, business_part(look.number));
  if (!st.owner_lots.empty()) {
    // Just the newest owner can match, and only on this block while its cell is -1, so a second
    // attach adds a part without moving the owner.
    auto& last = st.owner_lots.back();
    if (last.block == std::int64_t{st.current_block} && last.cell == -1) last.cell = static_cast<std::int32_t>(cell);
  }
}

void centre_building(StreetTiles& st, GameRng& rng) {
  const Look l = look(st, rng, 13, 0);
  BuildTile p = part(0x800, 0x10, 1, l.number);
  p.flags28 = 0x10;
  put(st, 12, p);
}

// Visits the cells in INNER_CELLS order without 12 and claims them whatever their state. The looks
// are dropped, yet the calls still receive st and rng, so they can't be left out as idle.
void inner_buildings(StreetTiles& st, Used& used, GameRng& rng) {
  for (std::uint32_t c : {6u, 11u, 16u, 7u, 17u, 8u, 13u, 18u}) {
    used[c] = true;
    (void)look(st, rng, 13, 0);
  }
}

}  // namespace sim::city_gen::new_city::lots
