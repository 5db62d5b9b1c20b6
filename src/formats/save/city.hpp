#pragma once
// Chunk 2: the city header, junction slots, the grid of blocks with their
// 25 tiles each, and the cart-attack records.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "base/bulk_vec.hpp"
#include "base/small_vec.hpp"
#include "formats/cur.hpp"
#include "formats/error.hpp"
#include "formats/save/objects/field_types.hpp"
#include "formats/save/report.hpp"

namespace formats::save::city {

using objects::Coord;
using report::Rec6;

// ---- tiles ------------------------------------------------------------------

// Stored like the 13-byte entity head.
struct TileSub {
  std::uint8_t heading = 0;
  std::uint8_t back_heading = 0;
  std::uint8_t frame = 0;
  std::uint16_t sprite = 0;
  std::uint8_t action = 0;
  std::uint8_t kind = 0;
  Rec6 pos;
  TVN_FIELDS(TileSub, TVN_AS(b_e, heading), TVN_AS(b_10, back_heading), TVN_AS(b_f, frame), TVN_AS(w_c, sprite), TVN_AS(b_11, action), kind, pos)
};

// The lists of a tile keep room for their common lengths inside the tile, so
// that reading a city allocates nothing for them: a tile holds at most two
// sub-objects and a short path (the hand-made and synthetic saves hold at most
// two sub-objects, one in seven of the standard city's tiles holds two, at
// most two path steps and no list entries), so two sub-objects, four path
// steps and eight list entries fit. (Room for fewer path steps or entries
// would not make the tile smaller.)
inline constexpr std::size_t INLINE_SUBS = 2;
inline constexpr std::size_t INLINE_PATH = 4;
inline constexpr std::size_t INLINE_ITEMS = 8;

// The part every tile has. `subs` has no count of its own: `sub_count` is it.
struct TileBase {
  std::uint8_t own_kind = 0;
  Coord own_x;
  Coord own_y;
  std::uint8_t overlay = 0;
  std::int32_t sub_count = 0;
  base::SmallVec<TileSub, INLINE_SUBS> subs;
  std::uint8_t hot_spots = 0;
  base::SmallVec<std::uint16_t, INLINE_PATH> path_words;  // same length as path_bytes, at most 255
  base::SmallVec<std::uint8_t, INLINE_PATH> path_bytes;
  std::uint16_t path_c = 0;
  std::uint16_t path_e = 0;
  std::uint16_t path_10 = 0;
  std::uint8_t path_12 = 0;
  TVN_FIELDS(TileBase, TVN_AS(b_7, own_kind), TVN_AS(b_4, own_x), TVN_AS(b_5, own_y), TVN_AS(b_6, overlay), sub_count, subs, TVN_AS(b_8, hot_spots), path_words, path_bytes, path_c, path_e, path_10,
             path_12)
};

// Bits 2 to 5 of `bits_40_lo` are always written as 0.
struct Building {
  std::uint8_t bits_28 = 0;
  std::uint8_t pause = 0;       // the pause counter
  std::uint8_t works_weeks = 0;  // weeks of works left
  std::uint16_t bits_40_hi = 0;
  std::uint8_t bits_38_a = 0;
  std::uint16_t bits_38_b = 0;
  std::uint16_t bits_38_c = 0;
  std::uint8_t attack_marks = 0;  // two bits per gang slot 0 to 3
  std::uint8_t bits_40_lo = 0;
  TVN_FIELDS(Building, bits_28, TVN_AS(b_34, pause), TVN_AS(b_35, works_weeks), bits_40_hi, bits_38_a, bits_38_b,
             bits_38_c, TVN_AS(b_3c, attack_marks), bits_40_lo)
};

inline constexpr std::uint8_t BUILDING_LO_MASK = 0xC3;

struct Kind2 {
  std::uint8_t business = 0;   // the business type
  std::uint8_t suspicion = 0;
  std::uint16_t w_46 = 0;
  std::uint32_t v_48 = 0;
  std::uint32_t business_value = 0;
  std::uint32_t v_50 = 0;
  Rec6 rec_56;
  std::uint8_t income_factor = 0;
  std::uint8_t trend = 0;
  std::uint16_t w_5e = 0;
  std::uint8_t content_variant = 0;
  objects::Fixed<std::uint16_t, 7> w_62;
  std::uint32_t works_cost = 0;  // what the works left cost, paid over their weeks
  TVN_FIELDS(Kind2, TVN_AS(b_54, business), TVN_AS(b_44, suspicion), w_46, v_48, TVN_AS(v_4c, business_value), v_50,
             rec_56, TVN_AS(b_5c, income_factor), TVN_AS(b_5d, trend), w_5e, TVN_AS(b_60, content_variant), w_62,
             TVN_AS(v_70, works_cost))
};

struct Kind3 {
  std::uint8_t business = 0;  // the business type, from the first record of its class
  std::uint16_t protection_fee = 0;
  std::uint16_t fee_arrears = 0;
  std::uint8_t trend = 0;
  std::uint8_t b_51 = 0;
  std::uint16_t net = 0;  // the last week's takings less costs (signed)
  std::uint8_t share = 0;  // percent of the price the business starts with in cash
  objects::Fixed<std::uint16_t, 4> w_58;
  std::uint8_t income_factor = 0;
  std::uint32_t cash = 0;
  objects::Fixed<std::uint16_t, 3> stocks;
  std::uint32_t works_cost = 0;  // what the works left cost, paid over their weeks
  TVN_FIELDS(Kind3, TVN_AS(b_44, business), TVN_AS(w_4e, protection_fee), TVN_AS(w_54, fee_arrears),
             TVN_AS(b_50, trend), b_51, TVN_AS(w_56, net), TVN_AS(b_52, share), w_58, TVN_AS(b_4c, income_factor),
             TVN_AS(v_48, cash), TVN_AS(w_64, stocks), TVN_AS(v_60, works_cost))
};

struct TileListItem {
  std::uint8_t kind = 0;
  TVN_FIELDS(TileListItem, kind)
};

// A tile's object list: i32 count (0 or below: empty), one byte per entry.
struct TileList {
  base::SmallVec<TileListItem, INLINE_ITEMS> items;
  bool operator==(const TileList&) const = default;
};

// u32 in the wide layout; a packed u16 of the low 16 bits otherwise.
struct Bits30 {
  std::uint32_t v = 0;
  bool operator==(const Bits30&) const = default;
};

std::uint32_t unpack_bits30(std::uint16_t w);
std::uint16_t pack_bits30(std::uint32_t value);

namespace body {
struct Kind0 {
  std::uint8_t street_kind = 0;
  std::uint8_t b_28 = 0;
  std::array<std::uint8_t, 3> bits_2c{};
  TVN_FIELDS(Kind0, TVN_AS(b_29, street_kind), b_28, bits_2c)
};
struct Kind0B {
  std::uint8_t street_kind = 0;
  std::uint8_t b_28 = 0;
  std::array<std::uint8_t, 3> bits_2c{};
  Bits30 bits_30;
  TVN_FIELDS(Kind0B, TVN_AS(b_29, street_kind), b_28, bits_2c, bits_30)
};
struct Kind1 {
  Building building;
  TVN_FIELDS(Kind1, building)
};
struct Kind2 {
  Building building;
  city::Kind2 k2;
  TVN_FIELDS(Kind2, building, k2)
};
struct Kind3 {
  Building building;
  city::Kind3 k3;
  TVN_FIELDS(Kind3, building, k3)
};
struct Kind4 {
  Building building;
  city::Kind2 k2;
  std::array<std::uint8_t, 3> b_78{};
  TVN_FIELDS(Kind4, building, k2, b_78)
};
struct Kind5 {
  Building building;
  city::Kind3 k3;
  TileList items;
  TVN_FIELDS(Kind5, building, k3, items)
};
struct Kind6 {
  Building building;
  objects::Fixed<std::uint16_t, 3> stocks;  // goods kinds 0, 1 and 2
  std::uint32_t works_cost = 0;
  TileList items;
  TVN_FIELDS(Kind6, building, TVN_AS(w_64, stocks), TVN_AS(v_6c, works_cost), items)
};
struct Kind7 {
  Building building;
  objects::Fixed<std::uint32_t, 3> v_44;
  TVN_FIELDS(Kind7, building, v_44)
};
struct Kind8 {
  Building building;
  std::uint8_t business = 0;
  TVN_FIELDS(Kind8, building, TVN_AS(b_44, business))
};
struct Kind9 {
  Building building;
  city::Kind3 k3;
  std::uint32_t v_6c = 0;
  TVN_FIELDS(Kind9, building, k3, v_6c)
};
struct Kind10 {
  Building building;
  TVN_FIELDS(Kind10, building)
};
struct Plain {
  bool operator==(const Plain&) const = default;
};
}  // namespace body

using TileBody = std::variant<body::Kind0, body::Kind0B, body::Kind1, body::Kind2, body::Kind3, body::Kind4,
                              body::Kind5, body::Kind6, body::Kind7, body::Kind8, body::Kind9, body::Kind10,
                              body::Plain>;

// The index of body type T in TileBody.
template <class T, std::size_t I = 0>
constexpr std::size_t body_index_of() {
  if constexpr (std::is_same_v<std::variant_alternative_t<I, TileBody>, T>) {
    return I;
  } else {
    return body_index_of<T, I + 1>();
  }
}

// The body a tile's kind, a and b call for; nothing for kinds 11 and above 13.
std::optional<TileBody> body_for(std::uint8_t kind, std::int32_t a, std::int32_t b);
// Whether kind, a and b call for a body of the kind `body` holds, so that
// the tile reads back as it is written.
bool header_fits(std::uint8_t kind, std::int32_t a, std::int32_t b, const TileBody& body);

// A tile's kind, which chooses its body (body_for). Kinds 1 to 10 carry a
// building record; 12 and 13 are plain tiles without a body.
namespace tile_kind {
inline constexpr std::uint8_t STREET = 0;
inline constexpr std::uint8_t EMPTY_LOT = 1;
inline constexpr std::uint8_t ILLEGAL = 2;       // an illegal business or a gang's base
inline constexpr std::uint8_t LEGAL = 3;         // a legal business; a part tile when `a` names its main tile
inline constexpr std::uint8_t ILLEGAL_WIDE = 4;  // an illegal business whose body has three more bytes
inline constexpr std::uint8_t LEGAL_LISTED = 5;  // the main tile of a legal business with an object list
inline constexpr std::uint8_t STORE = 6;         // the block-filling building with its stocks
inline constexpr std::uint8_t FAMILY = 7;        // a tile of a kind-7 family, its business number in `v_44`
inline constexpr std::uint8_t GROUP = 8;         // a tile of a group that shares its business byte
inline constexpr std::uint8_t HOUSES = 9;        // houses; a part tile when `a` names its main tile
inline constexpr std::uint8_t BUILDING_ONLY = 10;  // a building record and nothing else
}  // namespace tile_kind

struct Tile {
  std::uint8_t kind = 0;  // tile_kind
  std::int32_t a = 0;
  std::int32_t b = 0;
  TileBase base;
  TileBody body;
  TVN_FIELDS(Tile, kind, a, b, base, body)
};

}  // namespace formats::save::city

// A block keeps its 25 tiles inside it, so the grid's blocks are one
// allocation for all their tiles.
namespace formats::save::objects {
template <>
inline constexpr bool FIXED_INLINE<city::Tile> = true;
}  // namespace formats::save::objects

namespace formats::save::city {

// ---- blocks -------------------------------------------------------------------

inline constexpr std::size_t TILES_PER_BLOCK = 25;

struct Block {
  std::uint8_t land_value = 0;
  std::uint8_t b_69 = 0;
  std::uint8_t b_6e = 0;
  std::uint8_t b_6f = 0;
  std::uint32_t block_type = 0;
  objects::GangBytes presence;  // per gang: 2 held and owned, 1 present
  std::uint8_t density = 0;     // the plan variant the street view draws by
  objects::GangBytes protection;  // per gang its protection level (0 to 6), the plan view's colour
  objects::Fixed<Tile, TILES_PER_BLOCK> tiles;
  TVN_FIELDS(Block, TVN_AS(b_68, land_value), b_69, b_6e, b_6f, TVN_AS(v_64, block_type), TVN_AS(v_6a, presence),
             TVN_AS(b_78, density), TVN_AS(v_79, protection), tiles)
};

// Identity of the next Blocks value made; starts at 1.
extern std::atomic<std::uint64_t> BLOCKS_ID;

// The live city grid. Every mutable access stamps the blocks it may change,
// so caches built from the grid rebuild only those; every new value (also a
// copy) takes a fresh id.
//
// Until the first mutable access the grid also keeps the body kind of every
// tile (the index of its TileBody, 25 a block in block order), so that
// readers of the freshly loaded city need not visit the tile records.
class Blocks {
 public:
  Blocks() : id_(next_id()) {}
  explicit Blocks(std::vector<Block> blocks);
  // With the body kinds the reader collected (recomputed when they do not
  // match the blocks' count).
  Blocks(base::BulkVec<Block> blocks, std::vector<std::uint8_t> bodies);
  static Blocks from(std::vector<Block> blocks) { return Blocks(std::move(blocks)); }
  template <class It>
  static Blocks from_iter(It first, It last) {
    return Blocks(std::vector<Block>(first, last));
  }

  Blocks(const Blocks& o);
  Blocks& operator=(const Blocks& o);
  // A move hands the id over; the emptied source becomes a new grid.
  Blocks(Blocks&& o) noexcept;
  Blocks& operator=(Blocks&& o) noexcept;

  void push(Block b);
  // Stamps every block, then gives them all mutably.
  std::span<Block> iter_mut();
  // Stamps one block; nothing when the index is out of range.
  Block* get_mut(std::size_t i);
  // Stamps block i as a write of its tile k alone, so that caches may read
  // only that tile again; nothing when either index is out of range. The
  // caller writes no other tile and no field of the block through it.
  Tile* tile_mut(std::size_t i, std::size_t k);

  std::size_t size() const { return blocks_.size(); }
  bool empty() const { return blocks_.empty(); }
  const Block& operator[](std::size_t i) const { return blocks_[i]; }
  const Block* get(std::size_t i) const { return i < blocks_.size() ? &blocks_[i] : nullptr; }
  const Block* begin() const { return blocks_.begin(); }
  const Block* end() const { return blocks_.end(); }

  std::uint64_t id() const { return id_; }
  std::uint64_t generation() const { return generation_; }
  const std::vector<std::uint64_t>& stamps() const { return stamps_; }
  // The blocks stamped after generation g, one entry a stamp in stamp order
  // (a block may repeat); none when those stamps are no longer all listed,
  // and then every stamp must be compared.
  std::optional<std::span<const std::uint32_t>> stamped_since(std::uint64_t g) const {
    if (g < log_base_ || g > generation_) return std::nullopt;
    const auto from = static_cast<std::size_t>(g - log_base_);
    return std::span<const std::uint32_t>(log_.data() + from, log_.size() - from);
  }
  // Beside stamped_since(g), entry for entry: the tiles each stamp may have
  // changed, bit k for tile k (ALL_TILES for the whole block).
  std::optional<std::span<const std::uint32_t>> stamped_tiles_since(std::uint64_t g) const {
    if (g < log_base_ || g > generation_) return std::nullopt;
    const auto from = static_cast<std::size_t>(g - log_base_);
    return std::span<const std::uint32_t>(log_tiles_.data() + from, log_tiles_.size() - from);
  }
  static constexpr std::uint32_t ALL_TILES = (std::uint32_t{1} << TILES_PER_BLOCK) - 1;
  // Stamps the list holds before it starts afresh: a week's lot builds write
  // some ten thousand tiles between two readers of the map.
  static constexpr std::size_t STAMP_LOG = 32768;

  std::vector<Block> into_vec() &&;

  // The body kind of every tile while no mutable access has happened since
  // the grid was made; nothing afterwards.
  std::optional<std::span<const std::uint8_t>> tile_bodies() const {
    if (!bodies_valid_) return std::nullopt;
    return std::span<const std::uint8_t>(bodies_);
  }
  // The body kinds of blocks, 25 a block.
  static std::vector<std::uint8_t> body_kinds(std::span<const Block> blocks);
  static void append_body_kinds(const Block& block, std::vector<std::uint8_t>& out);
  // The same into out[0, 25).
  static void put_body_kinds(const Block& block, std::uint8_t* out);

  // Compares the blocks only.
  bool operator==(const Blocks& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

 private:
  static std::uint64_t next_id() { return BLOCKS_ID.fetch_add(1); }

  void drop_bodies() {
    bodies_valid_ = false;
    bodies_.clear();
  }

  // Lists the block of a new stamp (generation_ was just raised), or starts
  // the list afresh when it is long.
  void log_stamp(std::size_t block, std::uint32_t tiles = ALL_TILES) {
    if (log_.size() >= STAMP_LOG) {
      log_.clear();
      log_tiles_.clear();
      log_base_ = generation_;
    } else {
      log_.push_back(static_cast<std::uint32_t>(block));
      log_tiles_.push_back(tiles);
    }
  }

  base::BulkVec<Block> blocks_;
  std::vector<std::uint64_t> stamps_;
  std::vector<std::uint8_t> bodies_;
  bool bodies_valid_ = true;
  // log_[i] is the block stamped at generation log_base_ + 1 + i.
  std::vector<std::uint32_t> log_;
  std::vector<std::uint32_t> log_tiles_;  // the tiles of each entry of log_
  std::uint64_t log_base_ = 0;
  std::uint64_t generation_ = 0;
  std::uint64_t id_;
};

// ---- header lists -------------------------------------------------------------

struct Pair {
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  TVN_FIELDS(Pair, first, second)
};

// A junction slot at a block corner.
struct Slot {
  std::uint8_t kind = 0;
  Coord x;
  Coord y;
  std::uint8_t exits = 0;
  objects::Fixed<std::uint16_t, 4> words;
  TVN_FIELDS(Slot, TVN_AS(b_0, kind), x, y, TVN_AS(b_3, exits), words)
};

// Slots of every city of at most 40 x 32 blocks (41 x 33 corners).
inline constexpr std::size_t NARROW_SLOTS = 1353;
inline constexpr std::size_t REC6S = 37;
// Largest city of the standard layout.
inline constexpr std::uint32_t STANDARD_WIDTH = 40;
inline constexpr std::uint32_t STANDARD_HEIGHT = 32;

using CartEntry = std::array<std::uint8_t, 4>;

// One close-combat attack: four lists of at most 255 entries.
struct CartAttack {
  std::array<std::vector<CartEntry>, 4> lists;
  bool operator==(const CartAttack&) const = default;
};

struct City {
  std::uint32_t stored_random = 0;  // the generator's state after a load
  std::uint32_t v_04 = 0;
  std::uint32_t width = 0;   // blocks across
  std::uint32_t height = 0;  // blocks down
  std::uint32_t river_word = 0;     // first tile row of the river, last in the high half
  std::uint32_t v_14 = 0;
  std::uint8_t b_18 = 0;
  std::uint8_t b_19 = 0;
  std::uint32_t v_1a = 0;
  std::uint32_t v_1e = 0;
  objects::GangBytes gangs_22;
  std::uint32_t v_26 = 0;
  std::uint32_t v_2a = 0;
  std::uint32_t v_2e = 0;
  std::uint32_t v_32 = 0;
  objects::GangWords gangs_36;
  std::uint32_t avenue0_column = 0;  // the base avenues: block column, block row
  std::uint32_t avenue0_row = 0;
  std::uint32_t avenue1_column = 0;
  std::uint32_t avenue1_row = 0;
  std::uint32_t avenue2_column = 0;
  std::uint32_t avenue2_row = 0;
  std::uint32_t avenue3_column = 0;
  std::uint32_t avenue3_row = 0;
  std::vector<Pair> pairs;  // wide layout only
  objects::Fixed<Rec6, REC6S> rec6s;
  std::vector<std::optional<Slot>> slots;  // NARROW_SLOTS in the narrow layout
  Blocks blocks;                           // width x height, by rows
  std::vector<CartAttack> cart_attacks;
  TVN_FIELDS(City, TVN_AS(v_00, stored_random), v_04, width, height, TVN_AS(v_10, river_word), v_14, b_18,
             b_19, v_1a, v_1e, gangs_22, v_26, v_2a, v_2e, v_32,
             gangs_36, TVN_AS(v_46, avenue0_column), TVN_AS(v_4a, avenue0_row), TVN_AS(v_4e, avenue1_column),
             TVN_AS(v_52, avenue1_row), TVN_AS(v_56, avenue2_column), TVN_AS(v_5a, avenue2_row),
             TVN_AS(v_5e, avenue3_column), TVN_AS(v_62, avenue3_row), pairs, rec6s, slots, blocks, cart_attacks)
};

// The first differing field, naming the block index ("[3].tiles[7].a").
std::optional<std::string> first_difference(const Blocks& a, const Blocks& b);

std::optional<std::string> first_difference(const objects::Fixed<Tile, TILES_PER_BLOCK>& a,
                                            const objects::Fixed<Tile, TILES_PER_BLOCK>& b);

namespace body {
// The tile body's field path, or "" when the variants differ.
std::optional<std::string> first_difference(const TileBody& a, const TileBody& b);
}  // namespace body

// Readers on the chunk-2 cursor.
Result<Tile> tile(cur::Cur& c);
Result<Building> building(cur::Cur& c);
Result<Kind2> kind2(cur::Cur& c);
Result<Kind3> kind3(cur::Cur& c);
Result<TileList> tile_list(cur::Cur& c);
Result<Block> block(cur::Cur& c);

// Moves s past one stored block without reading it, to find where the
// blocks of a long grid begin; false when the block does not fit in the bytes
// left or holds a tile of unknown kind (reading it then tells why).
bool skip_block(objects::detail::Skipper& s);
Result<objects::GangBytes> gang_bytes(cur::Cur& c);
Result<CartEntry> arr(cur::Cur& c);
Result<CartAttack> cart(cur::Cur& c);
Result<Slot> slot(cur::Cur& c);

// Reads chunk 2; its layout is the same in the saved-game and scenario layouts.
Result<City> parse(std::span<const std::uint8_t> chunk, const Layout& layout);

}  // namespace formats::save::city

namespace formats::save::objects {

template <>
struct Codec<city::TileBase> {
  static Result<void> read(Cur& c, city::TileBase& v);
  static bool skip(detail::Skipper& s);
  static void write(const city::TileBase& v, Out& out);
  static void debug(const city::TileBase& v, std::string& out);
};

template <>
struct Codec<city::Building> {
  // Read by its field list alone; only its writing is its own.
  static constexpr bool PLAIN_RECORD = true;
  static Result<void> read(Cur& c, city::Building& v);
  static void write(const city::Building& v, Out& out);
  static void debug(const city::Building& v, std::string& out);
};

template <>
struct Codec<city::TileList> {
  static Result<void> read(Cur& c, city::TileList& v);
  static bool skip(detail::Skipper& s);
  static void write(const city::TileList& v, Out& out);
  static void debug(const city::TileList& v, std::string& out);
};

template <>
struct Codec<city::Bits30> {
  static Result<void> read(Cur& c, city::Bits30& v);
  static std::size_t stored_size(bool wide) { return wide ? 4 : 2; }
  static void read_fixed(detail::FixedReadVisitor& r, city::Bits30& v) {
    if (r.wide) {
      v.v = cur::load_le<std::uint32_t>(r.p);
      r.p += 4;
    } else {
      v.v = city::unpack_bits30(cur::load_le<std::uint16_t>(r.p));
      r.p += 2;
    }
  }
  static void write(const city::Bits30& v, Out& out);
  static void debug(const city::Bits30& v, std::string& out);
};

template <>
struct Codec<city::body::Plain> {
  static Result<void> read(Cur&, city::body::Plain&) { return {}; }
  static std::size_t stored_size(bool) { return 0; }
  static void write(const city::body::Plain&, Out&) {}
  static void debug(const city::body::Plain&, std::string& out) { out += "Plain"; }
};

template <>
struct Codec<city::TileBody> {
  static void write(const city::TileBody& v, Out& out);
  static void debug(const city::TileBody& v, std::string& out);
};

template <>
struct Codec<city::Tile> {
  static Result<void> read(Cur& c, city::Tile& v);
  static bool skip(detail::Skipper& s);
  static void write(const city::Tile& v, Out& out);
  static void debug(const city::Tile& v, std::string& out);
};

template <>
struct Codec<city::Blocks> {
  static void debug(const city::Blocks& v, std::string& out);
};

template <>
struct Codec<city::CartAttack> {
  static Result<void> read(Cur& c, city::CartAttack& v);
  static void write(const city::CartAttack& v, Out& out);
  static void debug(const city::CartAttack& v, std::string& out);
};

template <>
struct Codec<city::City> {
  static Result<void> read(Cur& c, city::City& v);
  static void write(const city::City& v, Out& out);
  static void debug(const city::City& v, std::string& out);
};

}  // namespace formats::save::objects

namespace formats::save::write_chunks {

void tile(objects::Out& out, const city::Tile& t);
// A tile's bytes without its first nine (kind, a, b).
std::vector<std::uint8_t> tile_record(const city::Tile& t, const Layout& layout);
void building(objects::Out& out, const city::Building& b);
void kind2(objects::Out& out, const city::Kind2& k);
void kind3(objects::Out& out, const city::Kind3& k);
void city(objects::Out& out, const city::City& c);
std::vector<std::uint8_t> city(const city::City& c, const Layout& layout);

}  // namespace formats::save::write_chunks
