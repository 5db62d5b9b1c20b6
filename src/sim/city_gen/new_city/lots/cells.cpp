/*
 * Changes single cells in the per-block tables that hold ground kind, pavement, building part,
 * overlay and looks. Ground goes through set_kind_of, which notes the cell in last_set, and then
 * kind, which draws a look and stores it there. Buildings go the other way: the look is drawn
 * first and remembered, and put finds it again by the part's look number. Most operations take the
 * block from current_block, so that must be set before they are called.
 */
#include "sim/city_gen/new_city/lots/cells.hpp"

#include <algorithm>
#include <string>

#include "base/fatal.hpp"

namespace sim::city_gen::new_city::lots {

namespace {

// put can match a part only with a look among the latest 64; an older one leaves the cell without
// a tile look.
constexpr std::size_t RECENT_LOOKS = 64;

std::size_t cur(const StreetTiles& st) { return st.at(st.current_block); }

}  // namespace

std::size_t cell_at(std::uint32_t cell) {
  if (cell >= CELLS) base::fatal("lot layer: cell " + std::to_string(cell) + " outside the block");
  return cell;
}

std::uint8_t stored_kind(std::uint32_t code) {
  switch (code) {
    case 33: return 1;
    case 34: return 2;
    case 35: return 3;
    case 36: return 0;
    default: return static_cast<std::uint8_t>(code);
  }
}

// Takes stored kinds, so codes 33 to 36 arrive as 1, 2, 3 and 0 and give class 3; kind 41 falls to
// the default 1.
std::uint8_t pavement_class(std::uint8_t k) {
  if (k < 20) return 3;
  switch (k) {
    case 37:
    case 38: return 11;
    case 40: return 15;
    case 54: return 3;
    case 55: return 5;
    case 84: return 17;
    default: return 1;
  }
}

void set_kind_of(StreetTiles& st, std::uint32_t block, std::uint32_t cell, std::uint32_t code) {
  const std::size_t b = st.at(block), c = cell_at(cell);
  st.kinds[b][c] = stored_kind(code);
  st.pavement[b][c].reset();
  st.buildings[b][c].reset();
  // The raw code is used here, so 33 and 1 are stored as the same kind but keep different street
  // looks.
  st.street_looks[b][c] = static_cast<std::uint16_t>(st.ground_base() + code);
  st.tile_looks[b][c].reset();
  st.last_set = BlockCell{block, static_cast<std::uint8_t>(cell)};
}

Look generate(StreetTiles& st, GameRng& rng, std::uint32_t cls, std::int32_t kind, std::uint32_t count,
              std::uint8_t mode) {
  Look out;
  if (nb::look_generate(*st.views, out, cls, kind, count, mode, rng)) remember(st, out);
  return out;
}

Look look(StreetTiles& st, GameRng& rng, std::uint32_t cls, std::int32_t kind) {
  return generate(st, rng, cls, kind, 2, 2);
}

void kind(StreetTiles& st, GameRng& rng, std::uint32_t code) {
  Look l = generate(st, rng, 0, static_cast<std::int32_t>(code), 2, 2);
  // Taking last_set empties it, so a second call after one set_kind_of still draws, but its look
  // reaches no cell.
  if (const auto last = std::exchange(st.last_set, std::nullopt))
    st.tile_looks[st.at(last->block)][cell_at(last->cell)] = std::move(l);
}

Look look_copy(StreetTiles& st, GameRng& rng, std::uint32_t cls, std::int32_t kind, std::uint32_t count,
               std::uint8_t mode, const Look* source) {
  if (!source || source->words.size() < std::size_t{count} + 2) return generate(st, rng, cls, kind, count, mode);
  const auto& a = st.views->assets;
  // The draws run mode (only for 2), two colours, option, then perhaps an extra word. A number
  // outside the records returns an empty look that is not remembered.
  if (mode == 2) mode = static_cast<std::uint8_t>(rng.next() & 1);
  std::int64_t number = kind;
  if (cls < a.look_starts.size()) number += a.look_starts[cls];
  if (number < 0 || number >= static_cast<std::int64_t>(a.look_records.size())) return Look{};
  Look out;
  out.number = static_cast<std::uint16_t>(number);
  out.colour_1 = nb::colour(a.values_a, rng.next());
  out.colour_2 = nb::colour(a.values_b, rng.next());
  const auto& record = a.look_records[static_cast<std::size_t>(number)];
  if (record.choices.empty()) {
    out.words = {record.first};
    out.steps = {0};
    remember(st, out);
    return out;
  }
  const std::uint8_t option = record.choices[rng.next() % record.choices.size()];
  const world::LookSequence* seq = option < a.look_sequences.size() ? &a.look_sequences[option] : nullptr;
  out.words.push_back(record.first);
  for (std::uint32_t i = 1; i <= count; ++i) out.words.push_back(source->words[i]);
  for (std::uint32_t i = 0; i < count + 2; ++i) out.steps.push_back(static_cast<std::uint8_t>(2 * i));
  // The extra frame goes before the closing word. With count 2 the steps are 0, 2, 4, 6 and the
  // extra adds 2 * 5 - 3 = 7, giving five words and five steps.
  if (mode == 1 && seq && !seq->lists[1].empty()) {
    const auto& alt = seq->lists[1];
    if (source->words.size() == std::size_t{count} + 3)
      out.words.push_back(source->words[count + 1]);
    else
      out.words.push_back(alt[static_cast<std::size_t>(rng.below(static_cast<std::int32_t>(alt.size())))]);
    out.steps.push_back(static_cast<std::uint8_t>(2 * (count + 3) - 3));
  }
  out.words.push_back(source->words.back());
  remember(st, out);
  return out;
}

void remember(StreetTiles& st, const Look& look) {
  if (st.recent_looks.size() >= RECENT_LOOKS) st.recent_looks.pop_front();
  st.recent_looks.push_back(look);
}

void put(StreetTiles& st, std::uint32_t cell, const BuildTile& part) {
  const std::size_t b = cur(st), c = cell_at(cell);
  // Any earlier entry of this cell in kind7_tiles is struck off here, so a caller that wants the
  // new part listed must add it after put.
  std::erase(st.kind7_tiles, BlockCell{st.current_block, static_cast<std::uint8_t>(cell)});
  st.overlay[b][c].reset();
  st.kinds[b][c].reset();
  st.pavement[b][c].reset();
  st.buildings[b][c] = part;
  const auto it = std::find_if(st.recent_looks.rbegin(), st.recent_looks.rend(),
                               [&](const Look& l) { return l.number == part.building_type; });
  if (it == st.recent_looks.rend()) st.tile_looks[b][c].reset();
  else st.tile_looks[b][c] = *it;
}

// The number goes to the standing part if there is one, else to the street look, so a relook meant
// for a building has to follow its put.
void relook(StreetTiles& st, std::uint32_t cell, const Look& look) {
  const std::size_t b = cur(st), c = cell_at(cell);
  if (auto& part = st.buildings[b][c]) part->building_type = look.number;
  else if (auto& s = st.street_looks[b][c]) s = look.number;
  st.tile_looks[b][c] = look;
}

void pave(StreetTiles& st, std::uint32_t cell) {
  const std::size_t b = cur(st), c = cell_at(cell);
  if (const auto k = st.kinds[b][c]) st.pavement[b][c] = pavement_class(*k);
}

void set_overlay(StreetTiles& st, std::uint32_t cell, std::uint8_t value) { st.overlay[cur(st)][cell_at(cell)] = value; }

// Unlike piece, this also clears the cell's furniture and overlay, so an overlay has to be set
// after it.
void new_tile(StreetTiles& st, Used& used, GameRng& rng, std::uint32_t cell, std::uint32_t code) {
  const std::size_t b = cur(st), c = cell_at(cell);
  used[c] = true;
  st.furniture[b][c].clear();
  st.overlay[b][c].reset();
  set_kind_of(st, st.current_block, cell, code);
  kind(st, rng, code);
}

void piece(StreetTiles& st, GameRng& rng, std::uint32_t cell, std::uint32_t code) {
  set_kind_of(st, st.current_block, cell, code);
  kind(st, rng, code);
}

// Sides are laid in the order low y, high x, high y, low x. A corner already used gets a corner
// piece and shortens the side being laid: for sides 9 the low y side takes cell 20, so the high x
// side puts code 4 there and lays 21 to 24.
void ring(StreetTiles& st, Used& used, GameRng& rng, std::uint32_t sides) {
  if (sides & 1)
    for (std::uint32_t c : {0u, 5u, 10u, 15u, 20u}) new_tile(st, used, rng, c, 35);
  if (sides & 8) {
    std::uint32_t start = 20;
    if (used[20]) {
      piece(st, rng, 20, 4);
      start = 21;
    }
    for (std::uint32_t c = start; c <= 24; ++c) new_tile(st, used, rng, c, 36);
  }
  if (sides & 4) {
    std::int32_t start = 24;
    if (used[24]) {
      piece(st, rng, 24, 7);
      start = 19;
    }
    // The counter is signed because the last step goes from 4 to -1; an unsigned one would wrap to
    // a large value and pass the test.
    for (std::int32_t c = start; c >= 4; c -= 5) new_tile(st, used, rng, static_cast<std::uint32_t>(c), 34);
  }
  if (sides & 2) {
    std::uint32_t start = 0, end = 4;
    if (used[0]) {
      piece(st, rng, 0, 5);
      start = 1;
    }
    if (used[4]) {
      piece(st, rng, 4, 6);
      end = 3;
    }
    for (std::uint32_t c = start; c <= end; ++c) new_tile(st, used, rng, c, 33);
  }
  if ((sides & 0x10) && !used[0]) new_tile(st, used, rng, 0, 17);
  if ((sides & 0x80) && !used[20]) new_tile(st, used, rng, 20, 16);
  if ((sides & 0x40) && !used[24]) new_tile(st, used, rng, 24, 19);
  if ((sides & 0x20) && !used[4]) new_tile(st, used, rng, 4, 18);
}

void pavement_ring(StreetTiles& st, Used& used, GameRng& rng) {
  auto free_tile = [&](std::uint32_t c, std::uint32_t code) {
    if (!used[c]) new_tile(st, used, rng, c, code);
  };
  // Each round lays one cell on all four sides, 5, 9, 1 and 21 first, and the corners come last.
  // Used cells cost no draw.
  for (std::uint32_t k = 0; k < 3; ++k) {
    free_tile(5 + 5 * k, 3);
    free_tile(9 + 5 * k, 2);
    free_tile(1 + k, 1);
    free_tile(21 + k, 0);
  }
  free_tile(0, 5);
  free_tile(20, 4);
  free_tile(4, 6);
  free_tile(24, 7);
}

void kind_at(StreetTiles& st, GameRng& rng) { piece(st, rng, 12, 39); }

void put_kind7(StreetTiles& st, std::uint16_t look_number) {
  BuildTile part;
  part.bits38 = 0x800;
  part.bits40 = 0x10;
  part.building_type = look_number;
  part.kind = 7;
  part.sub44 = 2;
  put(st, 7, part);
  // Listed after put, which would otherwise remove the entry.
  st.kind7_tiles.push_back({st.current_block, 7});
}

void rail_crossing_pieces(StreetTiles& st, std::uint32_t cell) {
  auto& list = st.furniture[cur(st)][cell_at(cell)];
  list.push_back(Furn{static_cast<std::int32_t>(0x80000000u | 256u), 24, 3, 0, 95});
  list.push_back(Furn{static_cast<std::int32_t>(0x80000000u | 1u), 24, 3, 95, 95});
}

void raise_supply(StreetTiles& st, std::uint64_t row, std::int32_t by) {
  if (!st.econ || row >= st.econ->recs.size()) return;
  raise_counter(st, row, by);
}

void raise_counter(StreetTiles& st, std::uint64_t row, std::int32_t by) {
  if (!st.econ || row >= st.econ->supply.size()) return;
  auto& s = st.econ->supply[static_cast<std::size_t>(row)];
  // Added as unsigned so that an overflow wraps instead of being undefined.
  s = static_cast<std::int32_t>(static_cast<std::uint32_t>(s) + static_cast<std::uint32_t>(by));
}

}  // namespace sim::city_gen::new_city::lots
