/*
 * Decodes two separate files, each in one forward pass over its own cursor: parse_locations for
 * the building data and parse_damage for the damage looks. Small readers for one element each take
 * the shared cursor and leave it just past what they read, so the order of the reads is the file
 * layout. Counts from the file size a reservation only after being capped by the bytes left, and
 * the first error ends the parse without a result.
 */
#include "formats/locations.hpp"

#include <algorithm>

namespace formats::locations {

using cur::Cur;

namespace {

Result<std::vector<std::uint16_t>> u8_counted_u16s(Cur& c) {
  TRY(auto n, c.u8());
  return c.u16s(n);
}

Result<std::vector<std::uint16_t>> u32_counted_u16s(Cur& c) {
  TRY(auto n, c.u32());
  return c.u16s(n);
}

Result<Location> location(Cur& c) {
  Location l;
  for (auto& g : l.grids) {
    TRY(g, grid(c));
  }
  TRY(l.kind, c.u8());
  return l;
}

Result<Sequence> sequence(Cur& c) {
  Sequence s;
  for (auto& list : s) {
    TRY(list, u8_counted_u16s(c));
  }
  return s;
}

Result<NamedRecord> record(Cur& c) {
  NamedRecord r;
  TRY(auto k, c.u8());
  TRY(auto choices, c.take(k));
  r.choices.assign(choices.begin(), choices.end());
  TRY(r.first, c.u16());
  TRY(auto sb, c.take(4));
  // The bytes are reinterpreted as signed, so 0xFF is stored as -1.
  for (std::size_t i = 0; i < 4; ++i) r.signed_bytes[i] = static_cast<std::int8_t>(sb[i]);
  TRY(r.word_a, c.u16());
  TRY(r.word_b, c.u16());
  TRY(r.byte_c, c.u8());
  return r;
}

}  // namespace

Result<Grid> grid(Cur& c) {
  Grid g;
  TRY(g.row_count, c.u32());
  TRY(g.col_count, c.u32());
  for (std::uint32_t r = 0; r < g.row_count; ++r) {
    // Even rows are one shorter than odd ones: col_count 5 gives rows of 4, 5, 4, 5 values.
    std::uint32_t n = g.col_count - 1u + (r % 2u);
    TRY(auto row, c.u32s(n));
    g.rows.push_back(std::move(row));
  }
  return g;
}

Result<LocationsDat> parse_locations(std::span<const std::uint8_t> bytes) {
  Cur c(bytes, "locations.dat");
  LocationsDat d;
  TRY(auto starts, c.u32());
  TRY(d.look_starts, c.u32s(starts));

  TRY(auto locations, c.u16());
  // Reserved only as far as the bytes left could hold: a location takes 33 bytes or more.
  d.locations.reserve(std::min<std::size_t>(locations, c.left() / 33));
  for (std::size_t i = 0; i < locations; ++i) {
    TRY(auto l, location(c));
    d.locations.push_back(std::move(l));
  }

  TRY(auto records, c.u16());
  // 12 is a record without choices: 1 count byte, 2 for first, 4 signed bytes, 2 + 2 for the words
  // and 1 for byte_c.
  d.records.reserve(std::min<std::size_t>(records, c.left() / 12));
  for (std::size_t i = 0; i < records; ++i) {
    TRY(auto r, record(c));
    d.records.push_back(std::move(r));
  }

  TRY(d.sequences, cur::u8_list(c, sequence));

  for (auto& table : d.damage_tables) {
    TRY(auto n, c.u32());
    // Nothing is reserved from this count; the table grows only by blocks that were really taken
    // from the input.
    for (std::uint32_t i = 0; i < n; ++i) {
      TRY(auto raw, c.take(32));
      Block b;
      std::copy(raw.begin(), raw.end(), b.begin());
      table.push_back(b);
    }
  }

  for (auto& w : d.tail_words) {
    TRY(w, c.u16());
  }
  for (auto& list : d.value_lists) {
    TRY(list, u32_counted_u16s(c));
  }
  TRY_VOID(c.done());
  return d;
}

namespace {

// Stored by column, not by element: one count, then all images, all dx, all dy, then the flag.
// With n = 2 that is 1 + 8 + 4 + 4 + 1 = 18 bytes.
Result<DamagePart> damage_part(Cur& c) {
  DamagePart p;
  TRY(auto n, c.u8());
  TRY(p.images, c.u32s(n));
  TRY(p.dx, c.u16s(n));
  TRY(p.dy, c.u16s(n));
  TRY(p.flag, c.u8());
  return p;
}

Result<DamageSprite> damage_sprite(Cur& c) {
  DamageSprite s;
  TRY(auto w, c.u16());
  TRY(auto h, c.u16());
  TRY(auto x, c.u16());
  TRY(auto y, c.u16());
  s.width = static_cast<std::int16_t>(w);
  s.height = static_cast<std::int16_t>(h);
  s.x_offset = static_cast<std::int16_t>(x);
  s.y_offset = static_cast<std::int16_t>(y);
  TRY(s.centre_width, c.u16());
  TRY(s.lift, c.u16());
  TRY(s.extra, c.u32());
  // Negative sizes are clamped before the cast, which would otherwise turn -1 into a huge unsigned
  // count. A sprite of -1 by 10 thus takes no pixel bytes, and the next one starts right after the
  // header.
  std::size_t n = static_cast<std::size_t>(std::max<int>(s.width, 0)) * static_cast<std::size_t>(std::max<int>(s.height, 0));
  TRY(auto px, c.take(n));
  s.pixels.assign(px.begin(), px.end());
  return s;
}

Result<std::vector<DamageSprite>> damage_group(Cur& c) { return cur::u8_list(c, damage_sprite); }

}  // namespace

Result<DamageDat> parse_damage(std::span<const std::uint8_t> bytes) {
  Cur c(bytes, "Damage.dat");
  DamageDat d;
  TRY(auto sets, c.u32());
  // A set takes at least 4 bytes.
  d.sets.reserve(std::min<std::size_t>(sets, c.left() / 4));
  for (std::uint32_t i = 0; i < sets; ++i) {
    DamageSet s;
    TRY(auto parts, c.u16());
    // A part with no images still takes 2 bytes, its count and its flag.
    s.parts.reserve(std::min<std::size_t>(parts, c.left() / 2));
    for (std::size_t p = 0; p < parts; ++p) {
      TRY(auto part, damage_part(c));
      s.parts.push_back(std::move(part));
    }
    TRY(auto value, c.u16());
    s.value = static_cast<std::int16_t>(value);
    d.sets.push_back(std::move(s));
  }
  TRY(d.groups, cur::u8_list(c, damage_group));
  TRY_VOID(c.done());
  return d;
}

}  // namespace formats::locations
