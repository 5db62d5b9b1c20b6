/*
 * Lays municipal buildings and landmark businesses over the inner square of the current block.
 * municipal() selects a form by number, while municipal13() and landmark() are entered directly.
 * The forms lay the pavement ring, draw an anchor cell and a mode, generate the anchor's look and
 * then fill the remaining cells, many with copies of that look. Municipal parts carry the building
 * number and count towards a supply row; landmark parts carry the anchor's cell instead. The draws
 * come from one shared generator, so their order is part of the result.
 */
#include "sim/city_gen/new_city/lots/municipal.hpp"

#include <array>
#include <optional>

#include "sim/city_gen/new_city/lots/cells.hpp"
#include "sim/city_gen/new_city/lots/frame.hpp"

namespace sim::city_gen::new_city::lots {

namespace {

BuildTile municipal_part(std::uint8_t number, std::uint16_t look_number) {
  BuildTile p = part(0x800, 0, 8, look_number);
  p.flags28 = 0x0F;
  p.sub44 = number;
  return p;
}

// The row of municipal building n, when the view holds its record and counter.
std::optional<std::uint64_t> municipal_row(const StreetTiles& st, std::uint32_t n) {
  if (!st.econ) return std::nullopt;
  // Group slot 6 holds the municipal rows, with n as the offset. The sum is made in 64 bits so
  // that it cannot wrap round and pass the bounds test below.
  const std::uint64_t k = std::uint64_t{st.econ->group_first[6]} + n;
  if (k >= st.econ->recs.size() || k >= st.econ->supply.size()) return std::nullopt;
  return k;
}

void raise_municipal(StreetTiles& st, std::uint32_t n) {
  // Without a row this does nothing, so the forms that call it are built even when there is no
  // economics view.
  if (const auto k = municipal_row(st, n)) raise_counter(st, *k);
}

// Marks the cell, then puts the municipal part with the look.
void build(StreetTiles& st, Used& used, std::uint32_t cell, std::uint8_t number, const Look& l) {
  used[cell] = true;
  put(st, cell, municipal_part(number, l.number));
}

std::int32_t step_of(std::uint32_t d) { return d % 2 ? 1 : -1; }

bool generic(StreetTiles& st, Used& used, GameRng& rng, std::uint8_t n, std::int32_t corner) {
  const auto k = municipal_row(st, n);
  if (!k) return false;
  auto& supply = st.econ->supply[*k];
  // A full row returns before any draw or mark. With need 128 and a counter starting at 0, two
  // buildings are placed and the third call stops here.
  if (supply >= st.econ->recs[*k].need) return true;
  // The addition is done unsigned because signed overflow would be undefined.
  supply = static_cast<std::int32_t>(static_cast<std::uint32_t>(supply) + 64u);
  pavement_ring(st, used, rng);
  const std::int32_t s0 = static_cast<std::int32_t>(rng.next() & 6);
  const std::int32_t step = step_of(rng.next());
  const auto mode = static_cast<std::uint8_t>(rng.next() & 1);
  // s0 is even, so the anchor slot s0 + 1 is odd and gets the building's own look, not a corner
  // one.
  const std::uint8_t anchor = slot_cell(s0 + 1);
  used[anchor] = true;
  const Look a = generate(st, rng, 8, n, 2, mode);
  put(st, anchor, municipal_part(n, a.number));
  build(st, used, 12, n, look_copy(st, rng, 8, n, 2, mode, &a));
  for (std::int32_t i = 0; i < 7; ++i) {
    // Starts one step beyond the anchor and visits the other seven slots. With s0 = 0 and step =
    // -1 these are 0, -1 down to -6.
    const std::int64_t slot = s0 + step + 1 + std::int64_t{i} * step;
    // Brings a negative slot into 0 to 7 before testing it: -3 becomes 5, which is odd.
    const bool even = ((slot % 8) + 8) % 8 % 2 == 0;
    const std::uint8_t c = slot_cell(slot);
    used[c] = true;
    const Look l = even ? look_copy(st, rng, 11, corner, 2, mode, &a) : look_copy(st, rng, 8, n, 2, mode, &a);
    put(st, c, municipal_part(n, l.number));
  }
  return true;
}

void form4(StreetTiles& st, Used& used, GameRng& rng) {
  pavement_ring(st, used, rng);
  const std::uint8_t anchor = rng.next() % 2 ? 17 : 7;
  used[anchor] = true;
  const auto mode = static_cast<std::uint8_t>(rng.next() & 1);
  const Look a = generate(st, rng, 8, 4, 2, mode);
  put(st, anchor, municipal_part(4, a.number));
  for (std::uint8_t c : {6, 7, 8, 11, 12, 13, 16, 17, 18}) {
    // Skips the anchor, whose part would otherwise be replaced, and any other cell already marked
    // on entry.
    if (used[c]) continue;
    // These three cells form the middle line along the x axis; the anchor, 7 or 17, is one of its
    // ends.
    const bool middle = c == 7 || c == 12 || c == 17;
    build(st, used, c, 4, middle ? look_copy(st, rng, 8, 4, 2, mode, &a) : look_copy(st, rng, 11, 3, 2, mode, &a));
  }
  raise_municipal(st, 4);
}

void form5(StreetTiles& st, Used& used, GameRng& rng) {
  pavement_ring(st, used, rng);
  static constexpr std::array<std::uint8_t, 4> ANCHORS = {11, 7, 13, 17};
  const std::uint8_t anchor = ANCHORS[rng.next() & 3];
  used[anchor] = true;
  const auto mode = static_cast<std::uint8_t>(rng.next() & 1);
  const Look a = generate(st, rng, 8, 5, 2, mode);
  put(st, anchor, municipal_part(5, a.number));
  build(st, used, 12, 5, look_copy(st, rng, 8, 5, 2, mode, &a));
  // Each corner is paired with one side cell, so the four pairs cover the ring once. With anchor
  // 7, the pair 16, 7 builds just 16, because its side is already taken.
  static constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 4> PAIRS = {{{6, 11}, {8, 13}, {16, 7}, {18, 17}}};
  for (const auto& [corner, side] : PAIRS) {
    if (used[corner]) continue;
    build(st, used, corner, 5, look_copy(st, rng, 11, 14, 2, mode, &a));
    if (!used[side]) build(st, used, side, 5, look_copy(st, rng, 8, 5, 2, mode, &a));
  }
  raise_municipal(st, 5);
}

}  // namespace

bool municipal(StreetTiles& st, Used& used, GameRng& rng, std::uint32_t number) {
  // The corner look kind of each generic number; -1: a form of its own.
  static constexpr std::array<std::int32_t, 14> CORNER = {10, 16, 31, 15, -1, -1, 32, 11, -1, 33, -1, 8, 34, 35};
  if (number > 13) return false;
  switch (number) {
    case 4: form4(st, used, rng); return true;
    case 5: form5(st, used, rng); return true;
    case 8: municipal8(st, used, rng); return true;
    // Reports success without building, drawing or counting anything.
    case 10: return true;
    default: return generic(st, used, rng, static_cast<std::uint8_t>(number), CORNER[number]);
  }
}

void municipal8(StreetTiles& st, Used& used, GameRng& rng) {
  pavement_ring(st, used, rng);
  std::int64_t s = rng.next() & 6;
  const std::int32_t step = step_of(rng.next());
  const auto mode = static_cast<std::uint8_t>(rng.next() & 1);
  const std::uint8_t anchor = slot_cell(s);
  used[anchor] = true;
  const Look a = generate(st, rng, 8, 8, 2, mode);
  put(st, anchor, municipal_part(8, a.number));
  for (int i = 0; i < 7; ++i) {
    // Moving before use leaves the anchor slot alone. From s = 4 with step -1 the slots run 3, 2
    // down to -3.
    s += step;
    const std::uint8_t c = slot_cell(s);
    used[c] = true;
    Look l;
    // The first and last steps are the anchor's two neighbours on the ring; the three cells after
    // the first are class 6, the next two kind 23.
    if (i == 0 || i == 6) l = look_copy(st, rng, 11, 25, 2, mode, &a);
    else if (i <= 3) l = generate(st, rng, 6, 0, 2, 2);
    else l = generate(st, rng, 11, 23, 2, mode);
    put(st, c, municipal_part(8, l.number));
  }
  build(st, used, 12, 8, look_copy(st, rng, 11, 25, 2, mode, &a));
  raise_municipal(st, 8);
}

void municipal13(StreetTiles& st, Used& used, GameRng& rng) {
  pavement_ring(st, used, rng);
  const std::int32_t c = static_cast<std::int32_t>(rng.next() & 6);
  const bool odd = rng.next() % 2;
  const std::int32_t step = odd ? 1 : -1;
  // This is the slot the loop below reaches at i = 2, which is why that step is skipped there.
  const std::int32_t anchor_slot = odd ? c + 2 : c - 2;
  struct Kinds {
    std::int32_t centre;
    std::array<std::int32_t, 3> squares;
  };
  // Each entry uses kinds 76 to 79 exactly once, over the centre and the last three ring cells. An
  // even direction draw with c = 4 picks EVEN[2]: centre 78, then 79, 76, 77 on slots -1, -2, -3.
  static constexpr std::array<Kinds, 4> ODD = {{{78, {77, 76, 79}}, {77, {76, 79, 78}}, {76, {79, 78, 77}}, {79, {78, 77, 76}}}};
  static constexpr std::array<Kinds, 4> EVEN = {{{76, {77, 78, 79}}, {79, {76, 77, 78}}, {78, {79, 76, 77}}, {77, {78, 79, 76}}}};
  const Kinds& k = (odd ? ODD : EVEN)[static_cast<std::size_t>(c / 2)];
  const auto mode = static_cast<std::uint8_t>(rng.next() & 1);
  const std::uint8_t anchor = slot_cell(anchor_slot);
  used[anchor] = true;
  const Look a = generate(st, rng, 8, 13, 1, mode);
  put(st, anchor, municipal_part(13, a.number));
  for (std::int32_t i = 0; i < 8; ++i) {
    const std::uint8_t cell = slot_cell(std::int64_t{c} + std::int64_t{i} * step);
    used[cell] = true;
    if (i == 2) continue;
    const Look l = i < 5 ? look_copy(st, rng, 11, 25, 1, mode, &a)
                         : generate(st, rng, 0, k.squares[static_cast<std::size_t>(i - 5)], 1, mode);
    put(st, cell, municipal_part(13, l.number));
  }
  build(st, used, 12, 13, generate(st, rng, 0, k.centre, 1, mode));
  raise_municipal(st, 13);
}

void landmark(StreetTiles& st, Used& used, Bytes& rows, GameRng& rng, std::uint8_t row, std::uint8_t corner) {
  pavement_ring(st, used, rng);
  static constexpr std::array<std::uint8_t, 4> ANCHORS = {11, 7, 13, 17};
  const std::uint8_t anchor = ANCHORS[rng.next() & 3];
  used[anchor] = true;
  rows[anchor] = row;
  const auto mode = static_cast<std::uint8_t>(rng.next() & 1);
  const Look a = business(st, rng, row, 2, mode);
  attach(st, anchor, a);
  for (std::uint8_t c : {6, 7, 8, 11, 12, 13, 16, 17, 18}) {
    if (used[c]) continue;
    used[c] = true;
    rows[c] = row;
    // The four side cells and the centre share the row's own class-3 look; the anchor is one of
    // the sides and is skipped above.
    const bool corner_cell = c == 6 || c == 8 || c == 16 || c == 18;
    const Look l = corner_cell ? look_copy(st, rng, 11, corner, 2, mode, &a) : look_copy(st, rng, 3, row, 2, mode, &a);
    put(st, c, business_part(l.number, anchor));
  }
}

}  // namespace sim::city_gen::new_city::lots
