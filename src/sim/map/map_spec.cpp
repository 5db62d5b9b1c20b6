// Maps written by hand: a short text of directives, one a line.
//
//   size W H            W by H blocks of building tiles (kind 10)
//   row Y T...          the 5 * W tiles of tile row Y: "#2A" a building of
//                       type 0x2A, "S1" a street of kind 1 with flags28 1
//                       (letters B 3, R 2, S 1, X 0), "B1F:12" with flags2c 0x12
//   own X Y OX OY       the tile's stored own position
//   anchor PX PY AX AY  part tile and its anchor (both kind 3)
//   junction X Y        the street tile becomes a junction
//   btype BX BY T       block type (hex)
//   band C B O          river band of column C: bits (hex), offset
//   door T D0 D1 D2 D3  door entry of building type T (-1: none)
//   q S B0 B1 B2 B3     pavement bytes of street kind S (hex)
//   # ...               comment
#include <array>
#include <charconv>
#include <limits>
#include <vector>

#include "base/text.hpp"
#include "formats/save/city.hpp"
#include "sim/map/junction_bits.hpp"
#include "sim/map/map_spec.hpp"

namespace sim::map {

namespace {

using Fail = std::unexpected<std::string>;

// Four bytes for each street kind, so 376 bytes cover kinds 0 to 93. In a q line kind 5D (93)
// fills bytes 372 to 375, while 5E would end at 380 and is refused.
constexpr std::size_t PAVEMENT_BYTES = 376;
// The band list has at least 40 entries even on a narrower map, so a band line for column 39 is
// accepted on a map 10 blocks wide.
constexpr std::size_t MIN_BANDS = 40;
constexpr world::map::Band NO_BAND{254, 0};
// Compared with W * H * 25: 819 by 819 blocks give 16769025 tiles and pass, 820 by 820 give
// 16810000 and fail.
constexpr std::int64_t MAX_TILES = std::int64_t{1} << 24;
constexpr std::uint64_t MAX_DOOR_TYPE = 65535;

bool space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The tokens are views into the line, not copies, and none of them is empty, so a caller may read
// a token's first character unchecked.
std::vector<std::string_view> tokens_of(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && space(line[i])) ++i;
    std::size_t start = i;
    while (i < line.size() && !space(line[i])) ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// The decimal number forms keep the wording of the text's original tooling.
std::string parse_error(std::string_view kind) {
  return base::cat("called `Result::unwrap()` on an `Err` value: ParseIntError { kind: ", kind, " }");
}

// Optional sign, decimal digits, within T's range; no sign for unsigned T.
template <class T>
std::expected<T, std::string> decimal(std::string_view s) {
  if (s.empty()) return Fail(parse_error("Empty"));
  bool negative = false;
  std::string_view digits = s;
  if (s[0] == '+' || s[0] == '-') {
    if (s.size() == 1) return Fail(parse_error("InvalidDigit"));
    if (s[0] == '-' && !std::numeric_limits<T>::is_signed) return Fail(parse_error("InvalidDigit"));
    negative = s[0] == '-';
    digits = s.substr(1);
  }
  // Accumulate in the magnitude range of T, checking each step.
  using Wide = unsigned long long;
  // A negative number may be one larger in magnitude: for an 8-bit T the limit is 128 after "-"
  // and 127 otherwise, so "-128" parses and "128" is PosOverflow.
  const Wide limit = negative ? Wide(std::numeric_limits<T>::max()) + 1 : Wide(std::numeric_limits<T>::max());
  Wide v = 0;
  bool over = false;
  for (char c : digits) {
    if (c < '0' || c > '9') return Fail(parse_error("InvalidDigit"));
    // After an overflow the loop goes on, only to look for bad characters: for an 8-bit T "999x"
    // reports InvalidDigit, "999" PosOverflow.
    if (!over) {
      Wide d = static_cast<Wide>(c - '0');
      // Tests v * 10 + d > limit without computing the product. With limit 127 and v 12, digit 7
      // gives (127 - 7) / 10 = 12 and passes; digit 8 gives 119 / 10 = 11 and overflows.
      if (v > (limit - d) / 10) over = true;
      else v = v * 10 + d;
    }
  }
  if (over) return Fail(parse_error(negative ? "NegOverflow" : "PosOverflow"));
  if (negative) return static_cast<T>(-static_cast<long long>(v));
  return static_cast<T>(v);
}

// Optional "+", then 1 to 8 hexadecimal digits.
std::expected<std::uint32_t, std::string> hex(std::string_view s) {
  // from_chars takes no "+", so it is cut off here. Eight digits are the most that fit 32 bits.
  std::string_view digits = !s.empty() && s[0] == '+' ? s.substr(1) : s;
  std::uint32_t v = 0;
  if (digits.empty() || digits.size() > 8) return Fail(base::cat("bad hex ", s));
  auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
  // from_chars stops quietly at the first character it can't use. The pointer test turns a partial
  // read such as "2G" or "0x2A" into an error.
  if (r.ec != std::errc{} || r.ptr != digits.data() + digits.size()) return Fail(base::cat("bad hex ", s));
  return v;
}

// Applies the directives to one map in the order they come. Size has to precede the lines that
// address tiles or blocks, as it sets the bounds they are checked against and replaces the tiles
// and blocks set so far. A failed line may leave the map half changed, so the builder is dropped
// after an error.
class Builder {
 public:
  Builder() {
    m_.pavement.assign(PAVEMENT_BYTES, 0);
    m_.bands.assign(MIN_BANDS, NO_BAND);
  }

  std::expected<void, std::string> line(std::string_view text) {
    line_ = text;
    toks_ = tokens_of(text);
    next_ = 0;
    if (toks_.empty()) return {};
    std::string_view d = toks_[0];
    next_ = 1;
    // "#" opens a comment only as the line's first token; further on in a row line it marks a
    // building.
    if (d[0] == '#') return {};
    if (d == "size") return size();
    if (d == "row") return row();
    if (d == "own") return own();
    if (d == "anchor") return anchor();
    if (d == "junction") return junction();
    if (d == "btype") return btype();
    if (d == "band") return band();
    if (d == "door") return door();
    if (d == "q") return pavement();
    return Fail(base::cat("bad map line ", line_));
  }

  // Callable only on an expiring builder, because it moves the map out and leaves nothing useful
  // behind.
  world::map::Map take() && { return std::move(m_); }

 private:
  std::expected<std::string_view, std::string> token() {
    // Each call consumes one token, so the order of the TRY lines in a directive is the order of
    // its arguments. Tokens left over are not looked at; row alone counts them.
    if (next_ >= toks_.size()) return Fail(base::cat("missing token in map line ", line_));
    return toks_[next_++];
  }
  template <class T>
  std::expected<T, std::string> dec() {
    auto t = token();
    if (!t) return Fail(t.error());
    return decimal<T>(*t);
  }
  std::expected<std::uint32_t, std::string> hex_token() {
    auto t = token();
    if (!t) return Fail(t.error());
    return hex(*t);
  }

  // The tile's kind-copy entry follows the tile while the copy is valid.
  void follow_kinds(world::map::Tile& t) {
    // The index is the distance from the start of the tile list, so t must refer to an element of
    // m_.tiles and not to a copy.
    auto i = static_cast<std::size_t>(&t - m_.tiles.data());
    if (m_.kinds.entries.size() == m_.tiles.size()) m_.kinds.entries[i] = world::map::KindEntry{t.kind, t.street_kind};
  }
  // Null for a position the map lookup doesn't find, so callers test the result. Casting const
  // away is legal because m_ itself is not const.
  world::map::Tile* at(std::int32_t x, std::int32_t y) { return const_cast<world::map::Tile*>(m_.tile(x, y)); }

  std::expected<void, std::string> size() {
    TRY(auto w, dec<std::int32_t>());
    TRY(auto h, dec<std::int32_t>());
    if (w < 0 || h < 0 || std::int64_t{w} * h * 25 > MAX_TILES) return Fail(base::cat("size ", w, " ", h, " out of range"));
    m_.width = w;
    m_.height = h;
    const std::size_t blocks = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    m_.blocks.assign(blocks, world::map::BlockCell{});
    world::map::Tile building;
    building.kind = 10;
    // Every tile starts as a building of kind 10, so a text needs rows only where the map differs
    // from that.
    m_.tiles.assign(blocks * 25, building);
    // The list only grows, which keeps bands given before the size line. A width of 50 adds
    // entries 40 to 49 as NO_BAND.
    if (m_.bands.size() < static_cast<std::size_t>(w)) m_.bands.resize(static_cast<std::size_t>(w), NO_BAND);
    return {};
  }

  std::expected<void, std::string> row() {
    TRY(auto y, dec<std::int32_t>());
    const std::size_t found = toks_.size() - next_;
    const std::size_t wanted = static_cast<std::size_t>(m_.width) * 5;
    // The count is checked before any tile changes: a map 2 blocks wide needs exactly 10 tokens
    // after Y.
    if (found != wanted) return Fail(base::cat("row ", y, ": ", found, " tokens (expected ", wanted, ")"));
    for (std::size_t x = 0; x < found; ++x) {
      std::string_view tok = toks_[next_ + x];
      world::map::Tile* t = at(static_cast<std::int32_t>(x), y);
      if (!t) return Fail(base::cat("row ", y, " on the map"));
      if (tok[0] == '#') {
        std::uint32_t type = 0;
        // A bare "#" is a building of type 0, whereas a street letter without digits fails in hex.
        if (tok.size() > 1) {
          TRY(auto v, hex(tok.substr(1)));
          type = v;
        }
        t->kind = 10;
        t->building_type = static_cast<std::uint16_t>(type);
      } else {
        std::string_view head = tok;
        std::uint32_t flags = 0;
        // "B1F:12" splits into head "B1F" and flags 0x12; the letter then gives flags28 3 and the
        // digits street kind 0x1F. Without a colon the flags are 0, which also clears flags set on
        // the tile by an earlier line.
        if (auto colon = tok.find(':'); colon != std::string_view::npos) {
          TRY(auto v, hex(tok.substr(colon + 1)));
          flags = v;
          head = tok.substr(0, colon);
        }
        std::uint8_t f28;
        // The head is empty when a token starts with a colon; the zero character sends it to the
        // error case instead of reading past the end.
        switch (head.empty() ? '\0' : head[0]) {
          case 'B': f28 = 3; break;
          case 'R': f28 = 2; break;
          case 'S': f28 = 1; break;
          case 'X': f28 = 0; break;
          default: return Fail(base::cat("bad tile token ", tok));
        }
        TRY(auto kind, hex(head.substr(1)));
        t->kind = 0;
        t->flags28 = f28;
        t->street_kind = static_cast<std::uint8_t>(kind);
        t->flags2c = flags;
      }
      // Must come after the fields are set, as it copies kind and street kind from the tile.
      follow_kinds(*t);
    }
    return {};
  }

  std::expected<void, std::string> own() {
    TRY(auto x, dec<std::int32_t>());
    TRY(auto y, dec<std::int32_t>());
    TRY(auto ox, dec<std::int32_t>());
    TRY(auto oy, dec<std::int32_t>());
    // A tile that names itself needs no override, so its entry is erased rather than stored. Path
    // code takes a missing entry to mean the tile's own position.
    if (ox == x && oy == y) {
      if (auto r = m_.index(x, y)) m_.own_xy.erase(*r);
    } else {
      m_.set_own_xy(x, y, static_cast<std::uint16_t>(ox), static_cast<std::uint16_t>(oy));
    }
    return {};
  }

  std::expected<void, std::string> anchor() {
    TRY(auto px, dec<std::int32_t>());
    TRY(auto py, dec<std::int32_t>());
    TRY(auto ax, dec<std::int32_t>());
    TRY(auto ay, dec<std::int32_t>());
    // Both tiles are looked up before either is written, so a bad position changes nothing.
    world::map::Tile* a = at(ax, ay);
    if (!a) return Fail(std::string("anchor on the map"));
    world::map::Tile* p = at(px, py);
    if (!p) return Fail(std::string("part on the map"));
    a->kind = 3;
    follow_kinds(*a);
    p->kind = 3;
    p->anchor = world::map::TilePos{static_cast<std::uint16_t>(ax), static_cast<std::uint16_t>(ay)};
    follow_kinds(*p);
    return {};
  }

  std::expected<void, std::string> junction() {
    TRY(auto x, dec<std::int32_t>());
    TRY(auto y, dec<std::int32_t>());
    world::map::Tile* t = at(x, y);
    if (!t) return Fail(std::string("junction on the map"));
    // Tiles start as buildings, so the row that lays the street has to come before the junction
    // line. A later row over the same tile overwrites flags2c and loses the 0x10 set below.
    if (t->kind != formats::save::city::tile_kind::STREET) return Fail(base::cat("junction (", x, ", ", y, ") on a street tile (kind ", t->kind, ")"));
    static constexpr std::array<std::int32_t, 4> NONE{-1, -1, -1, -1};
    auto [w, h] = m_.size_in_blocks();
    // find_stop_spiral rejects a stop whose flags2c has this bit, yet accepts it on the partner
    // lane.
    t->flags2c |= 0x10;
    // Both arrays are all -1, so bits30 here depends only on the map size and the position.
    t->bits30 = junction_bits::junction_bits_in(w, h, x, y, NONE, NONE);
    follow_kinds(*t);
    return {};
  }

  std::expected<void, std::string> btype() {
    TRY(auto bx, dec<std::int32_t>());
    TRY(auto by, dec<std::int32_t>());
    TRY(auto type, hex_token());
    const std::int64_t i = std::int64_t{by} * m_.width + bx;
    if (i < 0 || static_cast<std::uint64_t>(i) >= m_.blocks.size())
      return Fail(base::cat("btype ", bx, " ", by, " off the map"));
    m_.blocks[static_cast<std::size_t>(i)].block_type = type;
    return {};
  }

  std::expected<void, std::string> band() {
    TRY(auto c, dec<std::uint64_t>());
    TRY(auto bits, hex_token());
    TRY(auto offset, dec<std::int8_t>());
    // Checked against the list, not the map width; see MIN_BANDS.
    if (c >= m_.bands.size()) return Fail(base::cat("band ", c, " out of range"));
    m_.bands[static_cast<std::size_t>(c)] = world::map::Band{bits, offset};
    return {};
  }

  std::expected<void, std::string> door() {
    TRY(auto type, dec<std::uint64_t>());
    std::array<std::uint8_t, 4> sides{};
    // The entries follow the side order of the path code: x - 1, y + 1, y - 1, x + 1. -1 is stored
    // as 255, which that code reads as no door; another value is the door's offset along its side.
    for (auto& s : sides) {
      TRY(auto v, dec<std::int8_t>());
      s = static_cast<std::uint8_t>(v);
    }
    if (type > MAX_DOOR_TYPE) return Fail(base::cat("door ", type, " out of range"));
    // Skipped types are filled with no doors: "door 5 ..." on an empty table also creates entries
    // 0 to 4. The limit of 65535 keeps the index within the 16 bits of a tile's building type.
    if (m_.doors.size() <= type) m_.doors.resize(static_cast<std::size_t>(type) + 1, {255, 255, 255, 255});
    m_.doors[static_cast<std::size_t>(type)] = sides;
    return {};
  }

  std::expected<void, std::string> pavement() {
    TRY(auto kind, hex_token());
    std::array<std::uint8_t, 4> bytes{};
    for (auto& b : bytes) {
      TRY(auto v, hex_token());
      b = static_cast<std::uint8_t>(v);
    }
    // Computed in 64 bits, since a kind such as 40000000 times 4 would wrap to 0 in 32 bits and
    // pass the range test.
    const std::uint64_t first = std::uint64_t{kind} * 4;
    if (first + 4 > m_.pavement.size()) return Fail(base::cat("q ", base::hex(kind), " out of range"));
    for (std::size_t q = 0; q < 4; ++q) m_.pavement[static_cast<std::size_t>(first + q)] = bytes[q];
    return {};
  }

  world::map::Map m_;
  // This view and the tokens point into the caller's text and are replaced on each call of line.
  std::string_view line_;
  std::vector<std::string_view> toks_;
  // Index of the next unread token; row reads the rest of the line from here without moving it.
  std::size_t next_ = 0;
};

}  // namespace

std::expected<world::map::Map, std::string> from_spec(std::string_view text) {
  Builder b;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // tokens_of would skip the "\r" anyway; removing it keeps it out of messages that quote the
    // line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (auto r = b.line(line); !r) return std::unexpected(std::move(r.error()));
    // Steps over the newline. After a last line without one, start passes the end of the text and
    // the loop stops.
    start = end + 1;
  }
  return std::move(b).take();
}

}  // namespace sim::map
