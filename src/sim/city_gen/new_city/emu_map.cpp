/*
 * Turns the text into an EmuMap in one pass, cutting it into lines and each line into tokens,
 * whose first one picks the Reader method that handles it. The Reader carries the state between
 * lines: a size line lays out the cells and tiles, a block line sets the current block, and tile
 * lines are placed relative to that block. Positions are checked against the size read so far, so
 * the size line has to come before the blocks and tiles. The first line that fails ends the parse
 * with no result, so a half-filled map is never returned.
 */
#include "sim/city_gen/new_city/emu_map.hpp"

#include <limits>
#include <vector>

namespace sim::city_gen::new_city::emu_map {

namespace {

using Tokens = std::vector<std::string_view>;

// The newline is not in this set because parse has already cut the text at it.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// The tokens are views into the line, not copies, so they hold only as long as the text does. Runs
// of blanks give no empty tokens, and a blank line leaves `out` empty.
void split(std::string_view line, Tokens& out) {
  out.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && blank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !blank(line[i])) ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
}

// A decimal number with an optional sign ('-' only when `negative`),
// inside [lo, hi].
std::optional<std::int64_t> decimal(std::string_view t, bool negative, std::int64_t lo, std::int64_t hi) {
  bool minus = false;
  if (!t.empty() && (t[0] == '+' || (negative && t[0] == '-'))) {
    minus = t[0] == '-';
    t.remove_prefix(1);
  }
  // Catches an empty token as well as a lone sign.
  if (t.empty()) return std::nullopt;
  std::int64_t v = 0;
  for (const char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
    // One past `hi` is let through because the lowest signed value has that magnitude: for 32
    // bits, "-2147483648" reaches 2147483648 here and fits once negated. Without the minus the
    // range check below refuses it.
    if (v > hi + 1) return std::nullopt;  // past every range, and no overflow
  }
  if (minus) v = -v;
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

std::optional<std::int32_t> i32(std::string_view t) {
  const auto v = decimal(t, true, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  return v ? std::optional<std::int32_t>(static_cast<std::int32_t>(*v)) : std::nullopt;
}
std::optional<std::int16_t> i16(std::string_view t) {
  const auto v = decimal(t, true, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
  return v ? std::optional<std::int16_t>(static_cast<std::int16_t>(*v)) : std::nullopt;
}
std::optional<std::uint32_t> u32(std::string_view t) {
  const auto v = decimal(t, false, 0, std::numeric_limits<std::uint32_t>::max());
  return v ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*v)) : std::nullopt;
}
std::optional<std::uint16_t> u16(std::string_view t) {
  const auto v = decimal(t, false, 0, std::numeric_limits<std::uint16_t>::max());
  return v ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(*v)) : std::nullopt;
}
std::optional<std::uint8_t> u8(std::string_view t) {
  const auto v = decimal(t, false, 0, std::numeric_limits<std::uint8_t>::max());
  return v ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*v)) : std::nullopt;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// At most eight digits after an optional plus sign, so the value always fits 32 bits. A "0x"
// prefix is refused, since x is no digit.
std::optional<std::uint32_t> hex(std::string_view t) {
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  if (t.empty() || t.size() > 8) return std::nullopt;
  std::uint32_t v = 0;
  for (const char c : t) {
    const int d = hex_digit(c);
    if (d < 0) return std::nullopt;
    v = v << 4 | static_cast<std::uint32_t>(d);
  }
  return v;
}

// Two hexadecimal digits of the raw record at `at`.
std::optional<std::uint8_t> hex2(std::string_view raw, std::size_t at) {
  // The caller must have checked that `raw` reaches past at + 1; nothing is checked here.
  const int a = hex_digit(raw[at]), b = hex_digit(raw[at + 1]);
  if (a < 0 || b < 0) return std::nullopt;
  return static_cast<std::uint8_t>(a << 4 | b);
}

struct Reader {
  EmuMap out;
  // The block of the latest "B" line, as x and y in blocks; empty until one is read, which makes
  // an earlier tile line fail.
  std::optional<std::pair<std::int32_t, std::int32_t>> block;

  bool size(const Tokens& t) {
    if (t.size() < 3) return false;
    const auto w = i32(t[1]), h = i32(t[2]);
    if (!w || !h || *w < 0 || *h < 0 || *w > MAX_WIDTH || *h > MAX_HEIGHT) return false;
    world::map::Map& m = out.map;
    m.width = *w;
    m.height = *h;
    // The limits above bound the allocation: at most 80 * 64 = 5120 blocks, or 128000 tiles at 25
    // a block. A new size also resets the cells and tiles read before it.
    const auto blocks = static_cast<std::size_t>(*w) * static_cast<std::size_t>(*h);
    m.blocks.assign(blocks, world::map::BlockCell{});
    m.tiles.assign(blocks * 25, world::map::Tile{});
    // Misplaced tiles stay across a new size, but only those of a tile the
    // new list still has.
    std::erase_if(m.own_xy, [&](const auto& e) { return e.first >= m.tiles.size(); });
    return true;
  }

  // Each token after the keyword is a hexadecimal number, a slash and a decimal one, so "1F/3"
  // adds the band 31, 3. Bands add up over several river lines.
  bool river(const Tokens& t) {
    for (std::size_t i = 1; i < t.size(); ++i) {
      const std::size_t slash = t[i].find('/');
      if (slash == std::string_view::npos) return false;
      const auto x = hex(t[i].substr(0, slash));
      const auto y = i32(t[i].substr(slash + 1));
      if (!x || !y) return false;
      // Only the low byte of the second number is kept, read as signed: 200 becomes -56.
      out.map.bands.push_back({*x, static_cast<std::int8_t>(static_cast<std::uint8_t>(*y & 0xFF))});
    }
    return true;
  }

  // Only the fourth token is read; the two before it must be present but may hold anything. A
  // later line replaces the value.
  bool river_row(const Tokens& t) {
    if (t.size() < 4) return false;
    const auto r = i32(t[3]);
    if (!r) return false;
    out.river_row = *r;
    return true;
  }

  bool block_line(const Tokens& t) {
    if (t.size() < 4) return false;
    const auto bx = i32(t[1]), by = i32(t[2]);
    if (!bx || !by) return false;
    const world::map::Map& m = out.map;
    if (*bx < 0 || *by < 0 || *bx >= m.width || *by >= m.height) return false;
    // Set before the null check, so that tile lines after a "null" block still have a block to
    // belong to.
    block = std::pair{*bx, *by};
    if (t[3] == "null") return true;
    if (t.size() < 5) return false;
    const auto v = hex(t[3]);
    const auto n = u8(t[4]);
    if (!v || !n) return false;
    // Cells lie row by row: in a map 10 blocks wide, block 3, 2 is cell 23.
    out.map.blocks[static_cast<std::size_t>(*by) * static_cast<std::size_t>(m.width) + static_cast<std::size_t>(*bx)] =
        {*v, *n};
    return true;
  }

  bool tile_line(const Tokens& t) {
    if (!block || t.size() < 4) return false;
    const auto tx = i32(t[1]), ty = i32(t[2]);
    if (!tx || !ty) return false;
    // A null tile keeps its default value, and its position is not checked against the map.
    if (t[3] == "null") return true;
    world::map::Map& m = out.map;
    // Tile offsets become map positions at five tiles a block side: block 2, 1 with offsets 3, 4
    // gives x 13, y 9.
    const std::int64_t x = 5 * std::int64_t{block->first} + *tx, y = 5 * std::int64_t{block->second} + *ty;
    // Needed even though the block was checked on its own line, since the offsets may be any
    // number and a later size line may have shrunk the map.
    if (x < 0 || y < 0 || x >= 5 * std::int64_t{m.width} || y >= 5 * std::int64_t{m.height}) return false;
    if (t.size() < 11) return false;
    world::map::Tile tile;
    const auto kind = u32(t[4]), overlay = u32(t[5]), hot_spots = u32(t[6]), type = u32(t[7]), f28 = u32(t[9]);
    if (!kind || !overlay || !hot_spots || !type || !f28) return false;
    // The tokens are read as 32-bit numbers and cut to the member's width, so a larger value loses
    // its high bits instead of failing the line.
    tile.kind = static_cast<std::uint8_t>(*kind);
    tile.overlay = static_cast<std::uint8_t>(*overlay);
    tile.hot_spots = static_cast<std::uint8_t>(*hot_spots);
    tile.building_type = static_cast<std::uint16_t>(*type);
    tile.flags28 = static_cast<std::uint8_t>(*f28);
    // For kinds other than 0, a line of fewer than 17 tokens is accepted and leaves the members of
    // that branch at their defaults.
    const bool full = t.size() >= 17;
    if (tile.kind == 0) {
      if (t.size() < 12) return false;
      const auto street = u32(t[10]);
      const auto f2c = hex(t[11]);
      if (!street || !f2c) return false;
      tile.street_kind = static_cast<std::uint8_t>(*street);
      tile.flags2c = *f2c;
      // Optional: both a missing token and one that is not hexadecimal give 0.
      tile.bits30 = t.size() > 17 ? hex(t[17]).value_or(0) : 0;
    } else if (full) {
      const auto b38 = hex(t[12]);
      const auto b3c = u32(t[13]);
      const auto b40 = hex(t[14]);
      if (!b38 || !b3c || !b40) return false;
      tile.bits38 = *b38;
      tile.attack_marks = static_cast<std::uint8_t>(*b3c);
      tile.bits40 = *b40;
      if (tile.kind == 2 || tile.kind == 4) {
        const auto a = i16(t[15]), b = i16(t[16]);
        if (!a || !b) return false;
        tile.main = {*a, *b};
      }
    }
    // Tiles lie row by row over the whole map, not block by block: x 13, y 9 in a map 10 blocks
    // wide is 9 * 50 + 13 = 463.
    const auto index = static_cast<std::uint32_t>(y * 5 * m.width + x);
    // The raw record spells each byte as two digits, so digits 8 to 11 are bytes 4 and 5; the
    // length check keeps hex2 inside the token.
    if (t.size() >= 19 && t[18].size() >= 12) {
      const std::string_view raw = t[18];
      const auto nx = hex2(raw, 8), ny = hex2(raw, 10);
      if (!nx || !ny) return false;
      if (*nx != static_cast<std::uint16_t>(x) || *ny != static_cast<std::uint16_t>(y)) m.own_xy[index] = {*nx, *ny};
      // Digits 136 and 137 are byte 68, or 0x44, hence the minimum of 138 digits.
      if ((tile.kind == 7 || tile.kind == 8) && raw.size() >= 138) {
        const auto sub = hex2(raw, 136);
        if (!sub) return false;
        tile.sub44 = *sub;
      }
    }
    const std::string_view last = t.back();
    // The anchor is found by its prefix in the last token, whatever the token count. "a=12,7"
    // gives 12, 7; without a comma it is ignored, but a bad number fails the line.
    if (last.starts_with("a=")) {
      const std::size_t comma = last.find(',');
      if (comma != std::string_view::npos) {
        const auto ax = u16(last.substr(2, comma - 2)), ay = u16(last.substr(comma + 1));
        if (!ax || !ay) return false;
        tile.anchor = world::map::TilePos{*ax, *ay};
      }
    }
    m.tiles[index] = tile;
    return true;
  }

  bool line(std::string_view text, Tokens& t) {
    split(text, t);
    if (t.empty()) return true;
    const std::string_view k = t[0];
    if (k == "size") return size(t);
    if (k == "river") return river(t);
    if (k == "river_row") return river_row(t);
    if (k == "B") return block_line(t);
    if (k == "T") return tile_line(t);
    // Unknown keywords are skipped, not treated as errors.
    return true;
  }
};

}  // namespace

std::optional<EmuMap> parse(std::string_view text) {
  Reader r;
  Tokens tokens;
  std::size_t start = 0;
  // The bound includes text.size(), so a text ending in a newline yields one last empty line,
  // which is accepted.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!r.line(line, tokens)) return std::nullopt;
    start = end + 1;
  }
  // Height is not tested: a size of 5 by 0 passes and gives a map without tiles.
  if (r.out.map.width == 0) return std::nullopt;
  return std::move(r.out);
}

}  // namespace sim::city_gen::new_city::emu_map
