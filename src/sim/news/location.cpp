/*
 * Turns a tile into words in two stages: world data is gathered into a LocInput, then location
 * picks a sentence by the block's type and the tile's place inside the block, with Streets
 * supplying the names. One name that cannot be found makes the whole phrase none. The case
 * functions work on single Latin-1 bytes, so UTF-8 text goes through low_bytes first and back
 * through latin1 afterwards. LocInput holds views, so the world and the type list must outlive it.
 */
#include "sim/news/location.hpp"

#include <algorithm>
#include <initializer_list>

#include "formats/tables/exe.hpp"
#include "formats/utf8.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::news {

namespace {

using Name = std::optional<std::string>;

// News texts of the phrases.
constexpr std::uint8_t RAIL_CORNER = 144, RAIL_SIDE = 145, RAIL_CROSS = 146, RAIL_INSIDE = 147;
constexpr std::uint8_t EDGE_CORNER = 148, BETWEEN = 149, MEETS = 150;
constexpr std::uint8_t RIVER_CORNER = 151, RIVER_SIDE = 152, RIVER_CROSS = 153, RIVER_INSIDE = 154;
constexpr std::uint8_t BEND_CORNER = 155, BEND_INSIDE = 156;
constexpr std::uint8_t RAIL_BRIDGE_END = 157, RAIL_BRIDGE = 158, BRIDGE_END = 159, BRIDGE = 160;
constexpr std::uint8_t PARK = 161, MIDDLE = 162, CORNER = 163;
constexpr std::uint8_t RIVER_NAME = 210, RAIL_NAME = 211, NORTH_WEST = 212;

const formats::tables::exe::ExeTexts& texts_of(const LocInput& in) {
  static const formats::tables::exe::ExeTexts DEFAULTS = formats::tables::exe::ExeTexts::defaults();
  // A table without its templates (a bare world's) reads as the built-in one.
  return in.texts && in.texts->templates.size() >= formats::tables::exe::TEMPLATE_COUNT ? *in.texts : DEFAULTS;
}

// The street index space: row streets, column streets, then the compass,
// railway and river words.
struct Streets {
  // Both references borrow, so a Streets must not outlive its LocInput or that input's texts.
  const LocInput& in;
  const formats::tables::exe::ExeTexts& texts;
  std::int64_t rows = 33, cols = 41;

  explicit Streets(const LocInput& i) : in(i), texts(texts_of(i)) {
    const std::int64_t w = std::max(0, i.size[0]), h = std::max(0, i.size[1]);
    // A grid has one more street than blocks each way, so 33 and 41 cover 32 rows and 40 columns.
    // A city past either limit sets both counts from its own size: 50 by 20 blocks gives 21 rows
    // and 51 columns.
    if (w > 40 || h > 32) {
      rows = h + 1;
      cols = w + 1;
    }
  }
  // The ranges run on into each other: with the default counts 0 to 32 are row streets, 33 to 73
  // column streets and 74 to 79 the six words. So h(33) asks for the first column street and v(41)
  // gives text 212 rather than none.
  Name index(std::int64_t i) const {
    if (i < 0) return std::nullopt;
    if (i < rows) {
      if (static_cast<std::uint64_t>(i) >= in.row_street_names.size()) return std::nullopt;
      return cut_name(in.row_street_names[i].bytes);
    }
    if (i < rows + cols) {
      const std::uint64_t c = static_cast<std::uint64_t>(i - rows);
      if (c >= in.column_street_names.size()) return std::nullopt;
      return cut_name(in.column_street_names[c].bytes);
    }
    static constexpr std::array<std::uint8_t, 6> WORDS{212, 213, 214, 215, RAIL_NAME, RIVER_NAME};
    const std::int64_t k = i - rows - cols;
    if (k >= 6) return std::nullopt;
    return texts.templates[WORDS[k]];
  }
  Name h(std::int64_t r) const { return index(r); }
  // Without the check v(-1) would be index 32, a row street.
  Name v(std::int64_t c) const { return c < 0 ? std::nullopt : index(rows + c); }
  Name word(std::uint8_t n) const { return texts.templates[n]; }
  // Text n filled with the names, or none when one is missing.
  Name fill(std::uint8_t n, std::initializer_list<Name> names) const {
    std::vector<std::string> args;
    for (const auto& a : names) {
      if (!a) return std::nullopt;
      args.push_back(*a);
    }
    return texts.fmt(n, args);
  }
};

// Places in a block run from 0 to 4, and 0 and 4 lie on its bounding streets.
bool edge(std::int64_t p) { return p == 0 || p == 4; }
bool inner(std::int64_t p) { return p >= 1 && p <= 3; }

}  // namespace

std::string cut_name(std::span<const std::uint8_t> bytes) {
  const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  return std::string(bytes.begin(), end);
}

LocInput LocInput::of(const world::World& w, std::span<const std::uint32_t> types) {
  LocInput in;
  in.block_types = types;
  in.row_street_names = w.game.street_names.y_names;
  in.column_street_names = w.game.street_names.x_names;
  const auto avenues = world::game_fields::avenue_pairs(w.game);
  for (std::size_t i = 0; i < 4; ++i) in.tram_rows[i] = static_cast<std::int32_t>(avenues[i].second);
  const auto& places = w.game.city.rec6s;
  // Slots beyond the stored places keep -65536, which no row can equal.
  for (std::size_t i = 0; i < 4 && i < places.size(); ++i)
    in.place_rows[i] = static_cast<std::int16_t>(places[i].b);
  in.size = {w.city_width(), w.city_height()};
  in.texts = &w.tables.exe_texts;
  return in;
}

std::vector<std::uint32_t> block_types(const world::World& w) {
  std::vector<std::uint32_t> out;
  out.reserve(w.game.city.blocks.size());
  for (const auto& b : w.game.city.blocks) out.push_back(b.block_type);
  return out;
}

std::optional<std::string> location(const LocInput& in, std::int64_t x, std::int64_t y) {
  const std::int64_t width = in.size[0], height = in.size[1];
  // Taking the minimum first turns the -1 of a city without tiles into 0. A tile outside the city
  // gets the phrase of the nearest border tile.
  x = std::max<std::int64_t>(0, std::min(x, world::tiles_across(width) - 1));
  y = std::max<std::int64_t>(0, std::min(y, world::tiles_across(height) - 1));
  if (x < 0 || y < 0) return std::nullopt;
  const std::int64_t col = world::block_of(x), row = world::block_of(y), px = world::in_block(x), py = world::in_block(y);
  const std::int64_t block = col + row * width;
  if (block < 0 || static_cast<std::uint64_t>(block) >= in.block_types.size()) return std::nullopt;
  const std::uint32_t t = in.block_types[block];
  const Streets s(in);
  // An edge tile names the street it stands on, and place 4 belongs to the far one, col + 1 or row
  // + 1.
  const std::int64_t c2 = px == 4 ? col + 1 : col, r2 = py == 4 ? row + 1 : row;
  const Name river = s.word(RIVER_NAME), rail = s.word(RAIL_NAME);
  const bool corner = edge(px) && edge(py);

  switch (t) {
    case 19:
    case 20:
      // With py 1 to 3, type 19 is inside the river for every px, while type 20 becomes a crossing
      // at px 0 or 4. The two returns after these therefore only see py 0 or 4.
      if (t == 19 && inner(py)) return s.fill(RIVER_INSIDE, {river, s.h(row), s.h(row + 1)});
      if (t == 20 && inner(py))
        return inner(px) ? s.fill(RIVER_INSIDE, {river, s.v(col), s.v(col + 1)}) : s.fill(RIVER_CROSS, {river, s.v(c2)});
      if (inner(px)) return s.fill(RIVER_SIDE, {s.h(r2), s.v(col), s.v(col + 1), river});
      return s.fill(RIVER_CORNER, {s.h(r2), s.v(c2), river});
    case 21:
    case 22:
    case 23:
    case 24: {
      if (corner) {
        const bool anti = (px == 0) != (py == 0);  // places (0,4) and (4,0)
        // The river meets two opposite corners of a bend: (0,4) and (4,0) for types 21 and 23,
        // (0,0) and (4,4) for 22 and 24. Tile (0,4) thus gets the bend phrase in type 21 and the
        // plain river corner in type 22.
        const bool water = (t == 21 || t == 23) ? anti : !anti;
        return s.fill(water ? BEND_CORNER : RIVER_CORNER, {s.v(c2), s.h(r2), river});
      }
      if (inner(px) && inner(py))
        return s.fill(BEND_INSIDE, {river, s.h(row), s.v(col), s.h(row + 1), s.v(col + 1)});
      // Corners and inside tiles have returned by now, so exactly one coordinate is 0 or 4 and
      // testing one at a time is enough.
      if (t <= 22) {
        if (py == 0) return s.fill(RIVER_SIDE, {s.h(row), s.v(col), s.v(col + 1), river});
        if (px == 0) return s.fill(RIVER_CROSS, {river, s.v(col)});
        if (py == 4) return s.fill(RIVER_CROSS, {river, s.h(row + 1)});
        return s.fill(RIVER_SIDE, {s.v(col + 1), s.h(row), s.h(row + 1), river});
      }
      if (px == 0) return s.fill(RIVER_SIDE, {s.v(col), s.h(row), s.h(row + 1), river});
      if (px == 4) return s.fill(RIVER_CROSS, {river, s.v(col + 1)});
      // Only py 0 or 4 with an inner px is left. Type 23 runs beside the river at py 4 and crosses
      // it at py 0; type 24 is the reverse.
      const bool side = (t == 23) == (py == 4);
      if (side) return s.fill(RIVER_SIDE, {s.h(py == 4 ? row + 1 : row), s.v(col), s.v(col + 1), river});
      return s.fill(RIVER_CROSS, {river, s.h(py == 4 ? row + 1 : row)});
    }
    case 34:
      // Only px counts here: the phrase names the block's upper row street whatever py is.
      if (inner(px)) return s.fill(BETWEEN, {s.h(row), s.v(col), s.v(col + 1)});
      return s.fill(EDGE_CORNER, {s.h(row), s.v(c2)});
    case 35:
      // On a tram or place row the whole block is described as the meeting of the two streets, so
      // this test must come before those on py.
      if (std::find(in.tram_rows.begin(), in.tram_rows.end(), row) != in.tram_rows.end() ||
          std::find(in.place_rows.begin(), in.place_rows.end(), row) != in.place_rows.end())
        return s.fill(MEETS, {s.v(col), s.h(row)});
      if (inner(py)) return s.fill(BETWEEN, {s.v(col), s.h(row), s.h(row + 1)});
      return s.fill(EDGE_CORNER, {s.v(col), s.h(r2)});
    case 37:
      if (inner(py)) return s.fill(BRIDGE, {s.v(col)});
      return s.fill(BRIDGE_END, {s.v(col), s.h(r2)});
    case 39:
      if (inner(px) && inner(py)) return s.fill(RAIL_INSIDE, {rail, s.h(row), s.h(row + 1)});
      if (inner(px)) return s.fill(RAIL_CROSS, {rail, s.h(r2)});
      if (inner(py)) return s.fill(RAIL_SIDE, {s.v(c2), s.h(row), s.h(row + 1), rail});
      return s.fill(RAIL_CORNER, {s.v(c2), s.h(r2), rail});
    case 40:
      if (inner(py)) return s.fill(RAIL_BRIDGE, {rail});
      return s.fill(RAIL_BRIDGE_END, {rail, s.h(r2)});
    default: break;
  }
  if ((t >= 25 && t <= 33) || (t >= 62 && t <= 67)) {
    // The quarter number adds 2 for the lower half and 1 for the right half, and a block exactly
    // at the half counts as upper or left. In a 40 by 32 city, column 21 and row 10 give 1, so
    // text 213.
    const std::uint8_t q = static_cast<std::uint8_t>((row > height / 2 ? 2 : 0) + (col > width / 2 ? 1 : 0));
    return s.fill(PARK, {s.word(NORTH_WEST + q), s.h(row), s.v(col), s.h(row + 1), s.v(col + 1)});
  }
  // Places 3 and 4 are nearer the far street, and place 2 keeps the near one: px 3 with py 1 names
  // v(col + 1) and h(row).
  const std::int64_t a = px >= 3 ? col + 1 : col, b = py >= 3 ? row + 1 : row;
  const Name v = s.v(a), h = s.h(b);
  if (px == 2 && py == 2) return s.fill(MIDDLE, {v, h, s.v(col + 1), s.h(b + 1)});
  // The looked-up name is only a condition here: the phrase is dropped when the street after the
  // named one has no name.
  if (px == 2) return s.h(b + 1) ? s.fill(BETWEEN, {h, v, s.v(col + 1)}) : std::nullopt;
  if (py == 2) return s.v(a + 1) ? s.fill(BETWEEN, {v, h, s.h(b + 1)}) : std::nullopt;
  return s.v(a + 1) ? s.fill(CORNER, {v, h}) : std::nullopt;
}

// 0xD7 and 0xF7 are the multiplication and division signs, not letters. 0xDF and 0xFF are left out
// of the small letters because Latin-1 has no capital 32 below them.
bool is_capital(std::uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7); }
bool is_small(std::uint8_t b) { return (b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7); }

void title_case(std::string& bytes) {
  if (bytes.empty()) return;
  const auto cap = [&](std::size_t i) { return is_capital(static_cast<std::uint8_t>(bytes[i])); };
  // f tells whether the current word has already had its capital. It starts true unless the text
  // opens with two capitals, so "The MAIN St" becomes "the Main St", while "MAIN ST" becomes "Main
  // St".
  bool f = !(bytes.size() >= 2 && cap(0) && cap(1));
  for (char& ch : bytes) {
    const auto b = static_cast<std::uint8_t>(ch);
    if (b == ' ' || b == ',' || b == '-' || b == '.') {
      f = false;
    } else if (is_capital(b)) {
      // Setting bit 0x20 makes a Latin-1 capital small, 0xC9 to 0xE9. On UTF-8 it would damage
      // lead bytes such as 0xC3, so the text must be Latin-1 here.
      if (f) ch = static_cast<char>(b | 0x20);
      f = true;
    }
  }
}

void upper(std::string& bytes) {
  for (char& ch : bytes)
    if (is_small(static_cast<std::uint8_t>(ch))) ch = static_cast<char>(static_cast<std::uint8_t>(ch) - 32);
}

std::string latin1(std::string_view bytes) {
  return formats::utf8::from_latin1(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace sim::news

namespace sim::news {

std::string low_bytes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<std::uint8_t>(s[i]);
    std::uint32_t cp = c;
    std::size_t n = 1;
    if (c >= 0xF0) cp = c & 0x07, n = 4;
    else if (c >= 0xE0) cp = c & 0x0F, n = 3;
    else if (c >= 0xC0) cp = c & 0x1F, n = 2;
    // A sequence cut off by the end of the text is taken as one plain byte, which keeps the loop
    // below from reading past the end.
    if (i + n > s.size()) n = 1, cp = c;
    // Each further byte adds six bits: C3 A9 starts as 3 and becomes 0xE9. A code above 0xFF then
    // loses its high bits, so U+2019 leaves 0x19.
    for (std::size_t k = 1; k < n; ++k) cp = cp << 6 | (static_cast<std::uint8_t>(s[i + k]) & 0x3F);
    out.push_back(static_cast<char>(cp & 0xFF));
    i += n;
  }
  return out;
}

std::string upper_text(std::string_view text) {
  std::string b = low_bytes(text);
  upper(b);
  return latin1(b);
}

}  // namespace sim::news
