/*
 * Reads, skips, writes and compares the city grid, and tracks changes to its blocks. A tile's body
 * has no tag of its own: kind, a and b in its header select it, through body_index, for reading
 * and skipping alike. Blocks pairs the grid with body kinds, per-block stamps and a change log,
 * which its mutating methods keep in step. Large grids are read in parallel: one thread skips
 * ahead to find where runs of blocks begin while others read them, and trouble there sends the
 * reader back to a plain pass in order. Skip and read code must therefore agree on sizes.
 */
#include "formats/save/city.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

#include "base/pool.hpp"
#include "base/text.hpp"
#include "formats/save/layout.hpp"
#include "formats/save/objects/custom.hpp"

namespace formats::save::city {

std::atomic<std::uint64_t> BLOCKS_ID{1};

// Reorders the 16 bits: 0 to 10 move up to 5 to 15, 11 to 13 go to 2 to 4, and 14 and 15 to 0 and
// 1. So 0x4801 (bits 0, 11 and 14) becomes 0x25 (bits 5, 2 and 0).
std::uint32_t unpack_bits30(std::uint16_t w) {
  return ((static_cast<std::uint32_t>(w) << 5) & 0xFFFFu) | ((w >> 9) & 0x1Cu) | (w >> 14);
}

// The inverse of unpack_bits30 for values up to 0xFFFF: 0x25 gives 0x4801 again. Higher bits are
// dropped.
std::uint16_t pack_bits30(std::uint32_t value) {
  return static_cast<std::uint16_t>(((value & 0x1Cu) << 9) | ((value >> 5) & 0x7FFu) | (value << 14));
}

namespace {

inline constexpr std::size_t BODIES = std::variant_size_v<TileBody>;
// One past the last valid index, so it equals no real body's index.
inline constexpr std::size_t NO_BODY = BODIES;

// The index in TileBody of the body that kind, a and b call for; NO_BODY for
// kinds 11 and above 13.
std::size_t body_index(std::uint8_t kind, std::int32_t a, std::int32_t b) {
  switch (kind) {
    case 0:
      // Only the low 16 bits of b decide: b = 0x10000 still gives Kind0.
      return (static_cast<std::uint32_t>(b) & 0xFFFFu) != 0 ? body_index_of<body::Kind0B>() : body_index_of<body::Kind0>();
    case 1: return body_index_of<body::Kind1>();
    case 2: return body_index_of<body::Kind2>();
    case 3: return body_index_of<body::Kind3>();
    case 4: return body_index_of<body::Kind4>();
    case 5: return body_index_of<body::Kind5>();
    case 6: return body_index_of<body::Kind6>();
    case 7: return body_index_of<body::Kind7>();
    case 8: return body_index_of<body::Kind8>();
    // Kind 9 shares the body of kind 3 unless the low half of a is 0xFFFF, as it is for a = -1.
    case 9: return (static_cast<std::uint32_t>(a) & 0xFFFFu) == 0xFFFFu ? body_index_of<body::Kind9>() : body_index_of<body::Kind3>();
    case 10: return body_index_of<body::Kind10>();
    case 12:
    case 13: return body_index_of<body::Plain>();
    default: return NO_BODY;
  }
}

template <std::size_t... I>
void emplace_at(TileBody& body, std::size_t i, std::index_sequence<I...>) {
  using Make = void (*)(TileBody&);
  // A variant's alternative is chosen at compile time, so this table holds one function per
  // alternative to pick by a run-time index. i must be below BODIES; NO_BODY would read past the
  // table.
  static constexpr Make MAKE[] = {[](TileBody& b) { b.emplace<I>(); }...};
  MAKE[i](body);
}

// Makes body the kind of body that kind, a and b call for; false for kinds
// 11 and above 13.
bool make_body(TileBody& body, std::uint8_t kind, std::int32_t a, std::int32_t b) {
  const std::size_t i = body_index(kind, a, b);
  // Returns before touching body, so the old one survives a refused kind.
  if (i == NO_BODY) return false;
  emplace_at(body, i, std::make_index_sequence<BODIES>{});
  return true;
}

// The stored size of each body in the narrow and the wide layout
// (objects::detail::VARIES for those holding a list).
template <std::size_t... I>
std::array<std::array<std::size_t, BODIES>, 2> body_sizes_of(std::index_sequence<I...>) {
  return {{{objects::detail::stored_size<std::variant_alternative_t<I, TileBody>>(false)...},
           {objects::detail::stored_size<std::variant_alternative_t<I, TileBody>>(true)...}}};
}
const std::array<std::size_t, BODIES>& body_sizes(bool wide) {
  // Worked out once, on first use; the language makes that first use sound even from several
  // threads.
  static const auto sizes = body_sizes_of(std::make_index_sequence<BODIES>{});
  return sizes[wide ? 1 : 0];
}

}  // namespace

std::optional<TileBody> body_for(std::uint8_t kind, std::int32_t a, std::int32_t b) {
  TileBody body;
  if (!make_body(body, kind, a, b)) return std::nullopt;
  return body;
}

bool header_fits(std::uint8_t kind, std::int32_t a, std::int32_t b, const TileBody& body) {
  // Compares the body type, not the kind, so a Kind3 body fits kind 3 as well as kind 9 with a =
  // 0. An unknown kind fits nothing.
  return body_index(kind, a, b) == body.index();
}

// ---- Blocks -------------------------------------------------------------------

Blocks::Blocks(std::vector<Block> blocks) : id_(next_id()) {
  blocks_.reserve(blocks.size());
  for (Block& b : blocks) blocks_.push_back(std::move(b));
  stamps_.assign(blocks_.size(), 0);
  bodies_ = body_kinds(std::span<const Block>(blocks_.data(), blocks_.size()));
}

Blocks::Blocks(base::BulkVec<Block> blocks, std::vector<std::uint8_t> bodies)
    : blocks_(std::move(blocks)), stamps_(blocks_.size(), 0), bodies_(std::move(bodies)), id_(next_id()) {
  // Only the length of the given list is checked. A caller must pass the kinds in block order, 25
  // to a block; a list of another length is thrown away and worked out from the blocks.
  if (bodies_.size() != blocks_.size() * TILES_PER_BLOCK)
    bodies_ = body_kinds(std::span<const Block>(blocks_.data(), blocks_.size()));
}

// A copy starts a history of its own: a fresh id, zero stamps and none of the source's log. The
// body kinds are derived from the copied blocks, so it does not matter whether the source's list
// was still valid.
Blocks::Blocks(const Blocks& o) : blocks_(o.blocks_), stamps_(blocks_.size(), 0), id_(next_id()) {
  bodies_ = body_kinds(std::span<const Block>(blocks_.data(), blocks_.size()));
}

Blocks& Blocks::operator=(const Blocks& o) {
  // Builds the copy first and then moves it in, so an exception while copying leaves this grid as
  // it was.
  if (this != &o) *this = Blocks(o);
  return *this;
}

Blocks::Blocks(Blocks&& o) noexcept
    : blocks_(std::move(o.blocks_)),
      stamps_(std::move(o.stamps_)),
      bodies_(std::move(o.bodies_)),
      bodies_valid_(o.bodies_valid_),
      log_(std::move(o.log_)),
      log_tiles_(std::move(o.log_tiles_)),
      log_base_(o.log_base_),
      generation_(o.generation_),
      id_(o.id_) {
  // The id and history have gone to the new object, so the source becomes an empty grid with a
  // fresh id; otherwise two grids would answer to the same one.
  o.blocks_.clear();
  o.stamps_.clear();
  o.bodies_.clear();
  o.bodies_valid_ = true;
  o.log_.clear();
  o.log_tiles_.clear();
  o.log_base_ = 0;
  o.generation_ = 0;
  o.id_ = next_id();
}

Blocks& Blocks::operator=(Blocks&& o) noexcept {
  // Without this test, assigning a grid to itself would clear it below.
  if (this != &o) {
    blocks_ = std::move(o.blocks_);
    stamps_ = std::move(o.stamps_);
    bodies_ = std::move(o.bodies_);
    bodies_valid_ = o.bodies_valid_;
    log_ = std::move(o.log_);
    log_tiles_ = std::move(o.log_tiles_);
    log_base_ = o.log_base_;
    generation_ = o.generation_;
    id_ = o.id_;
    o.blocks_.clear();
    o.stamps_.clear();
    o.bodies_.clear();
    o.bodies_valid_ = true;
    o.log_.clear();
    o.log_tiles_.clear();
    o.log_base_ = 0;
    o.generation_ = 0;
    o.id_ = next_id();
  }
  return *this;
}

void Blocks::push(Block b) {
  // Has to come before the move, which may empty b. While the list is invalid nothing is appended,
  // since the earlier blocks' entries could not be relied on.
  if (bodies_valid_) append_body_kinds(b, bodies_);
  blocks_.push_back(std::move(b));
  // Raised first, so the new block's stamp is higher than those given before it.
  ++generation_;
  stamps_.push_back(generation_);
  log_stamp(blocks_.size() - 1);
}

std::span<Block> Blocks::iter_mut() {
  // The caller can change bodies through the span, so the stored kinds stop counting as valid.
  drop_bodies();
  ++generation_;
  // Which blocks will be written is unknown here, so all of them count as changed, even if the
  // caller only looks.
  for (auto& s : stamps_) s = generation_;
  log_.clear();
  log_tiles_.clear();
  // The log restarts at this generation instead of taking an entry per block.
  log_base_ = generation_;
  return std::span<Block>(blocks_.data(), blocks_.size());
}

Block* Blocks::get_mut(std::size_t i) {
  // An index out of range changes neither generation nor log and ends in nullptr. A valid one
  // counts as a change at once, whether or not the caller writes through the pointer.
  if (i < stamps_.size()) {
    drop_bodies();
    ++generation_;
    stamps_[i] = generation_;
    log_stamp(i);
  }
  return i < blocks_.size() ? &blocks_[i] : nullptr;
}

Tile* Blocks::tile_mut(std::size_t i, std::size_t k) {
  if (i >= blocks_.size() || i >= stamps_.size() || k >= blocks_[i].tiles.size() || k >= TILES_PER_BLOCK)
    return nullptr;
  drop_bodies();
  ++generation_;
  stamps_[i] = generation_;
  // The mask names the one tile touched: k = 3 gives 8. The 25 tiles of a block fit in its 32
  // bits.
  log_stamp(i, std::uint32_t{1} << k);
  return &blocks_[i].tiles[k];
}

std::vector<Block> Blocks::into_vec() && {
  std::vector<Block> out = std::move(blocks_).into_vector();
  stamps_.clear();
  bodies_.clear();
  return out;
}

void Blocks::append_body_kinds(const Block& block, std::vector<std::uint8_t>& out) {
  const std::size_t at = out.size();
  out.resize(at + TILES_PER_BLOCK);
  put_body_kinds(block, out.data() + at);
}

// The fixed 25 entries per block put tile k of block i at i * 25 + k, which lets the parallel
// reader fill separate parts of one list at the same time.
void Blocks::put_body_kinds(const Block& block, std::uint8_t* out) {
  // Always 25: a block short of tiles counts the missing ones as plain ground.
  std::fill_n(out, TILES_PER_BLOCK, static_cast<std::uint8_t>(body_index_of<body::Kind0>()));
  // Tiles past the 25th get no entry.
  const std::size_t n = std::min(block.tiles.size(), TILES_PER_BLOCK);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(block.tiles[i].body.index());
}

std::vector<std::uint8_t> Blocks::body_kinds(std::span<const Block> blocks) {
  std::vector<std::uint8_t> out;
  out.reserve(blocks.size() * TILES_PER_BLOCK);
  for (const Block& b : blocks) append_body_kinds(b, out);
  return out;
}

std::optional<std::string> first_difference(const Blocks& a, const Blocks& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (auto d = objects::first_difference(a[i], b[i])) return objects::detail::join(base::cat("[", i, "]"), *d);
  // Lengths are compared only after the shared blocks agree, so a differing block is reported
  // first. Grids of 4 and 5 blocks that otherwise match give "[len 4 vs 5]".
  if (a.size() != b.size()) return base::cat("[len ", a.size(), " vs ", b.size(), "]");
  return std::nullopt;
}

std::optional<std::string> first_difference(const objects::Fixed<Tile, TILES_PER_BLOCK>& a,
                                            const objects::Fixed<Tile, TILES_PER_BLOCK>& b) {
  return objects::first_difference(a.v, b.v);
}

std::optional<std::string> body::first_difference(const TileBody& a, const TileBody& b) {
  // An empty path still means a difference: the bodies are of different types, so there is no
  // field inside to name.
  if (a.index() != b.index()) return std::string();
  return std::visit(
      [&](const auto& x) -> std::optional<std::string> {
        // The indices are equal here, so std::get finds the type it asks for and cannot throw.
        return objects::first_difference(x, std::get<std::decay_t<decltype(x)>>(b));
      },
      a);
}

// ---- readers ------------------------------------------------------------------

Result<Tile> tile(cur::Cur& c) { return objects::rd<Tile>(c); }
Result<Building> building(cur::Cur& c) { return objects::rd<Building>(c); }
Result<Kind2> kind2(cur::Cur& c) { return objects::rd<Kind2>(c); }
Result<Kind3> kind3(cur::Cur& c) { return objects::rd<Kind3>(c); }
Result<TileList> tile_list(cur::Cur& c) { return objects::rd<TileList>(c); }
Result<Block> block(cur::Cur& c) { return objects::rd<Block>(c); }
Result<objects::GangBytes> gang_bytes(cur::Cur& c) { return objects::rd<objects::GangBytes>(c); }
Result<CartEntry> arr(cur::Cur& c) { return objects::rd<CartEntry>(c); }
Result<CartAttack> cart(cur::Cur& c) { return objects::rd<CartAttack>(c); }
Result<Slot> slot(cur::Cur& c) { return objects::rd<Slot>(c); }

bool skip_block(objects::detail::Skipper& s) { return objects::detail::skip<Block>(s); }

Result<City> parse(std::span<const std::uint8_t> chunk, const Layout& layout) {
  return objects::chunks::whole<City>(chunk, "save chunk 2", 2, layout);
}

}  // namespace formats::save::city

namespace formats::save::objects {

namespace {

template <class T>
void write_record(const T& v, Out& out) {
  // Visits the fields directly instead of calling T's own Codec, so Codec<Building>::write can use
  // it on its masked copy.
  detail::WriteVisitor wv{out};
  T::tvn_fields(v, wv);
}
}  // namespace

// ---- TileBase -------------------------------------------------------------------

// The tile reads are the bulk of a city: they read through the cursor's
// checked steps, with no Result for each field.
Result<void> Codec<city::TileBase>::read(Cur& c, city::TileBase& v) {
  if (!c.next(v.own_kind)) return c.short_of(1);
  if (!c.next_pos(v.own_x.v) || !c.next_pos(v.own_y.v)) return c.short_of(c.pos_width());
  std::uint32_t count = 0;
  if (!c.next(v.overlay)) return c.short_of(1);
  if (!c.next(count)) return c.short_of(4);
  // Kept as stored, even when negative: FFFFFFFF reads as -1 with no subs, and write puts the same
  // count back.
  v.sub_count = static_cast<std::int32_t>(count);
  v.subs.clear();
  if (v.sub_count > 0) {
    TRY_VOID(read_elements(c, static_cast<std::size_t>(v.sub_count), v.subs));
  }
  std::uint8_t n = 0;
  if (!c.next(v.hot_spots) || !c.next(n)) return c.short_of(1);
  // n words come first, then n bytes, in two lists with one shared count. Clearing matters when v
  // is reused, as the words are appended.
  v.path_words.clear();
  for (std::size_t i = 0; i < n; ++i) {
    std::uint16_t w = 0;
    if (!c.next(w)) return c.short_of(2);
    v.path_words.push_back(w);
  }
  TRY(auto bytes, c.take(n));
  v.path_bytes.assign(bytes.begin(), bytes.end());
  if (!c.next(v.path_c) || !c.next(v.path_e) || !c.next(v.path_10)) return c.short_of(2);
  if (!c.next(v.path_12)) return c.short_of(1);
  return {};
}

bool Codec<city::TileBase>::skip(detail::Skipper& s) {
  std::uint32_t count = 0;
  // Kind, two coordinates and overlay: 4 bytes in the narrow layout, 6 in the wide one.
  if (!s.step(1 + 2 * (s.layout.wide ? 2 : 1) + 1) || !s.next(count)) return false;
  if (static_cast<std::int32_t>(count) > 0) {
    const std::size_t size = detail::stored_size<city::TileSub>(s.layout.wide);
    // Dividing what is left keeps count * size from overflowing before it is known to fit.
    if (count > s.left / size || !s.step(count * size)) return false;
  }
  std::uint8_t n = 0;
  // Each of the n path entries takes a word and a byte, and the four fields after them take 2 + 2
  // + 2 + 1 = 7. With n = 4 that is 19 bytes.
  return s.step(1) && s.next(n) && s.step(3 * std::size_t{n} + 7);
}

void Codec<city::TileBase>::write(const city::TileBase& v, Out& out) {
  write::put_u8(out, v.own_kind);
  write_to(v.own_x, out);
  write_to(v.own_y, out);
  write::put_u8(out, v.overlay);
  // The field is written, not subs.size(), so code that adds or removes subs must update sub_count
  // too, or the record will not read back.
  write::put_i32(out, v.sub_count);
  for (const auto& s : v.subs) write_to(s, out);
  write::put_u8(out, v.hot_spots);
  // This one byte counts both path lists, so path_bytes must be as long as path_words, and neither
  // longer than 255.
  write::put_u8(out, static_cast<std::uint8_t>(v.path_words.size()));
  for (auto w : v.path_words) write::put_u16(out, w);
  write::put_bytes(out, v.path_bytes);
  write::put_u16(out, v.path_c);
  write::put_u16(out, v.path_e);
  write::put_u16(out, v.path_10);
  write::put_u8(out, v.path_12);
}

void Codec<city::TileBase>::debug(const city::TileBase& v, std::string& out) { debug_fields(v, out); }

// ---- Building -------------------------------------------------------------------

Result<void> Codec<city::Building>::read(Cur& c, city::Building& v) { return detail::read_record(c, v); }

void Codec<city::Building>::write(const city::Building& v, Out& out) {
  // The mask is applied to a copy because v is const; bits outside BUILDING_LO_MASK stay in memory
  // but do not reach the file.
  city::Building masked = v;
  masked.bits_40_lo = static_cast<std::uint8_t>(masked.bits_40_lo & city::BUILDING_LO_MASK);
  write_record(masked, out);
}

void Codec<city::Building>::debug(const city::Building& v, std::string& out) { debug_fields(v, out); }

// ---- TileList, Bits30 --------------------------------------------------------------

Result<void> Codec<city::TileList>::read(Cur& c, city::TileList& v) {
  TRY(auto count, c.u32());
  const auto n = static_cast<std::int32_t>(count);
  v.items.clear();
  // A count of zero or less gives an empty list. Nothing is reserved, so a count too large for the
  // data fails once the bytes run out.
  for (std::int32_t i = 0; i < n; ++i) {
    TRY(auto kind, c.u8());
    if (kind == 12 || kind == 13)
      return invalid(base::cat(c.what(), ": tile list object of type ", kind, " (layout unknown)"));
    v.items.push_back(city::TileListItem{kind});
  }
  return {};
}

bool Codec<city::TileList>::skip(detail::Skipper& s) {
  std::uint32_t count = 0;
  if (!s.next(count)) return false;
  // An item is a single kind byte, so the count is also the size. Kinds are not looked at: 12 and
  // 13 pass here and are refused by the read that follows.
  return static_cast<std::int32_t>(count) <= 0 || s.step(count);
}

void Codec<city::TileList>::write(const city::TileList& v, Out& out) {
  write::put_u32(out, static_cast<std::uint32_t>(v.items.size()));
  for (const auto& i : v.items) write::put_u8(out, i.kind);
}

void Codec<city::TileList>::debug(const city::TileList& v, std::string& out) {
  out += "TileList { items: ";
  debug_list(v.items, out);
  out += " }";
}

Result<void> Codec<city::Bits30>::read(Cur& c, city::Bits30& v) {
  if (c.wide()) {
    TRY(v.v, c.u32());
  } else {
    TRY(auto w, c.u16());
    // Only the narrow layout stores the value in 16 reordered bits; the wide one has it plain in
    // 32.
    v.v = city::unpack_bits30(w);
  }
  return {};
}

void Codec<city::Bits30>::write(const city::Bits30& v, Out& out) {
  if (out.layout.wide) {
    write::put_u32(out, v.v);
  } else {
    // Bits above 15 do not survive the narrow layout.
    write::put_u16(out, city::pack_bits30(v.v));
  }
}

void Codec<city::Bits30>::debug(const city::Bits30& v, std::string& out) {
  detail::tuple_debug(out, "Bits30", [&] { out += base::cat(v.v); });
}

// ---- Tile ---------------------------------------------------------------------------

void Codec<city::TileBody>::write(const city::TileBody& v, Out& out) {
  // Writes no sign of which body it is. The tile's kind, a and b must call for this same type,
  // which header_fits checks.
  std::visit([&](const auto& b) { write_to(b, out); }, v);
}

void Codec<city::TileBody>::debug(const city::TileBody& v, std::string& out) {
  std::visit([&](const auto& b) { debug_to(b, out); }, v);
}

Result<void> Codec<city::Tile>::read(Cur& c, city::Tile& v) {
  if (!c.next(v.kind)) return c.short_of(1);
  if (!c.next(v.a) || !c.next(v.b)) return c.short_of(4);
  // The base lies between the header and the body, so it is read first although the header already
  // settles the body's type.
  TRY_VOID(read_into(c, v.base));
  // The offset two bytes before path_c, which lies 7 bytes before the end of the base.
  if (!city::make_body(v.body, v.kind, v.a, v.b))
    return invalid(base::cat(c.what(), ": tile kind ", v.kind, " at byte ", c.position() - 9));
  detail::ReadVisitor rv{c, std::nullopt};
  std::visit([&](auto& x) { rv("body", x); }, v.body);
  // Failures inside the body are collected in the visitor, not returned by the visit; without this
  // test a half-read body would pass as read.
  if (rv.err) return std::unexpected(std::move(*rv.err));
  return {};
}

bool Codec<city::Tile>::skip(detail::Skipper& s) {
  std::uint8_t kind = 0;
  std::int32_t a = 0, b = 0;
  // Must cover the same bytes as read, in the same order, since the parallel reader takes its run
  // starts from here.
  if (!s.next(kind) || !s.next(a) || !s.next(b) || !detail::skip<city::TileBase>(s)) return false;
  const std::size_t i = city::body_index(kind, a, b);
  if (i == city::NO_BODY) return false;
  // Bodies of a fixed size are passed in one step.
  if (const std::size_t n = city::body_sizes(s.layout.wide)[i]; n != detail::VARIES) return s.step(n);
  // This body is built only to turn the index back into a type for skip; its contents are not
  // used.
  city::TileBody body;
  city::emplace_at(body, i, std::make_index_sequence<city::BODIES>{});
  return std::visit([&](const auto& x) { return detail::skip<std::decay_t<decltype(x)>>(s); }, body);
}

void Codec<city::Tile>::write(const city::Tile& v, Out& out) {
  write::put_u8(out, v.kind);
  write::put_i32(out, v.a);
  write::put_i32(out, v.b);
  write_to(v.base, out);
  write_to(v.body, out);
}

void Codec<city::Tile>::debug(const city::Tile& v, std::string& out) { debug_fields(v, out); }

// ---- Blocks, CartAttack ---------------------------------------------------------------

void Codec<city::Blocks>::debug(const city::Blocks& v, std::string& out) {
  out += '[';
  bool first = true;
  for (const auto& b : v) {
    if (!first) out += ", ";
    first = false;
    debug_to(b, out);
  }
  out += ']';
}

Result<void> Codec<city::CartAttack>::read(Cur& c, city::CartAttack& v) {
  TRY(auto counts, c.u32());
  for (std::size_t k = 0; k < 4; ++k) {
    // The four list lengths share one word, lowest byte first: 0x00020103 means 3, 1, 2 and 0
    // entries.
    TRY_VOID(read_elements(c, (counts >> (8 * k)) & 0xFFu, v.lists[k]));
  }
  return {};
}

void Codec<city::CartAttack>::write(const city::CartAttack& v, Out& out) {
  // A length has one byte, so a list may hold at most 255 entries.
  for (const auto& l : v.lists) write::put_u8(out, static_cast<std::uint8_t>(l.size()));
  for (const auto& l : v.lists)
    for (const auto& e : l) write_to(e, out);
}

void Codec<city::CartAttack>::debug(const city::CartAttack& v, std::string& out) {
  out += "CartAttack { lists: [";
  for (std::size_t k = 0; k < 4; ++k) {
    if (k) out += ", ";
    debug_list(v.lists[k], out);
  }
  out += "] }";
}

// ---- City -------------------------------------------------------------------------------

namespace {

// Below this many blocks a grid is read in order on the calling thread.
constexpr std::uint64_t PARALLEL_BLOCKS = 256;

// Reads n blocks in runs on the worker pool: a large grid is mostly fresh
// memory to fill. The first participant finds where each run begins by
// skipping the blocks, and the others read each run as soon as its start is
// known. Nothing when the bytes do not split into runs or a run does not read
// whole; the caller then reads the blocks in order, which reports the same
// error it always did.
std::optional<city::Blocks> read_blocks_in_runs(Cur& c, std::uint64_t count) {
  // The calling thread takes part besides the workers.
  const std::size_t threads = base::pool::workers() + 1;
  if (count < PARALLEL_BLOCKS || threads < 2 || c.position() > c.size()) return std::nullopt;
  const auto n = static_cast<std::size_t>(count);
  // Aims at eight runs per thread, so that a slow run holds up little, but not below 16 blocks
  // each. 1000 blocks on 4 threads give 32 runs of 32, the last with 8.
  const std::size_t per = std::max<std::size_t>(16, (n + threads * 8 - 1) / (threads * 8));
  const std::size_t runs = (n + per - 1) / per;
  const std::uint8_t* const start = c.data().data();

  std::vector<std::size_t> at(runs + 1);   // where each run begins, then the end
  std::vector<std::size_t> ends(runs, 0);  // where each run's read ended
  std::vector<std::size_t> made(runs, 0);  // blocks each run constructed
  std::atomic<std::size_t> found{0};       // runs whose start is in `at`
  std::atomic<bool> scanning{false}, failed{false};
  std::atomic<std::size_t> next{0};
  std::exception_ptr thrown;
  std::atomic<bool> threw{false};

  // City's size check has already held n to a 25th of the data size, so this list is no larger
  // than the data.
  std::vector<std::uint8_t> bodies(n * city::TILES_PER_BLOCK);
  base::BulkVec<city::Block> blocks;
  // Raw room: blocks are constructed in place by whichever thread reads them, so up to take_made
  // this function has to destroy them itself.
  city::Block* const room = blocks.room(n);

  auto scan = [&] {
    detail::Skipper s{start + c.position(), c.left(), c.layout()};
    for (std::size_t k = 0; k < runs; ++k) {
      at[k] = static_cast<std::size_t>(s.p - start);
      // The release store publishes at[k]; a reader that sees the new count with its acquire load
      // also sees the position.
      found.store(k + 1, std::memory_order_release);
      for (std::size_t i = k * per; i < std::min(n, (k + 1) * per); ++i) {
        if (!city::skip_block(s)) {
          failed.store(true);
          return;
        }
      }
    }
    at[runs] = static_cast<std::size_t>(s.p - start);
    found.store(runs + 1, std::memory_order_release);
  };
  auto read_run = [&](std::size_t k) {
    // Each run has a cursor of its own; c stays where it was, so the caller can start over after a
    // failure.
    Cur rc(c.data(), c.what(), c.layout());
    rc.set_position(at[k]);
    for (std::size_t i = k * per; i < std::min(n, (k + 1) * per); ++i) {
      city::Block* b = new (room + i) city::Block();
      // Counted after construction but before the read, so a block whose read fails is still
      // destroyed later.
      ++made[k];
      if (!read_into(rc, *b) || failed.load(std::memory_order_relaxed)) return false;
      city::Blocks::put_body_kinds(*b, bodies.data() + i * city::TILES_PER_BLOCK);
    }
    ends[k] = rc.position();
    return true;
  };

  base::pool::run(threads, threads, [&](std::size_t, std::size_t) {
    try {
      // The exchange lets exactly one participant scan; when done, it joins the others in reading.
      if (!scanning.exchange(true)) scan();
      for (;;) {
        // Hands each run to one participant only.
        const std::size_t k = next.fetch_add(1);
        if (k >= runs) return;
        // The scan runs on another participant, so this wait ends.
        while (found.load(std::memory_order_acquire) <= k) {
          // A scan that stopped early never publishes this run, so without this test the wait
          // would not end.
          if (failed.load(std::memory_order_relaxed)) return;
          std::this_thread::yield();
        }
        if (failed.load(std::memory_order_relaxed) || !read_run(k)) {
          failed.store(true);
          return;
        }
      }
    } catch (...) {
      // The exchange keeps the first exception and leaves thrown with a single writer; it is
      // rethrown on the calling thread after the cleanup.
      if (!threw.exchange(true)) thrown = std::current_exception();
      failed.store(true);
    }
  });

  bool whole = !failed.load();
  // A run must end exactly where the scan placed the next one. A mismatch means skip and read
  // disagreed, so the result is dropped.
  for (std::size_t k = 0; whole && k < runs; ++k) whole = ends[k] == at[k + 1];
  if (!whole) {
    // Only the first made[k] places of a run hold blocks; the rest is raw memory and must not be
    // destroyed.
    for (std::size_t k = 0; k < runs; ++k) std::destroy(room + k * per, room + k * per + made[k]);
    if (thrown) std::rethrow_exception(thrown);
    return std::nullopt;
  }
  blocks.take_made(n);
  // Moves the caller's cursor past the grid, where the cart attacks begin.
  c.set_position(at[runs]);
  return city::Blocks(std::move(blocks), std::move(bodies));
}

}  // namespace

Result<void> Codec<city::City>::read(Cur& c, city::City& v) {
  TRY(v.stored_random, c.u32());
  TRY(v.v_04, c.u32());
  TRY(v.width, c.u32());
  TRY(v.height, c.u32());
  TRY(v.river_word, c.u32());
  TRY(v.v_14, c.u32());
  TRY(v.b_18, c.u8());
  TRY(v.b_19, c.u8());
  TRY(v.v_1a, c.u32());
  TRY(v.v_1e, c.u32());
  TRY_VOID(read_into(c, v.gangs_22));
  TRY(v.v_26, c.u32());
  TRY(v.v_2a, c.u32());
  TRY(v.v_2e, c.u32());
  TRY(v.v_32, c.u32());
  TRY_VOID(read_into(c, v.gangs_36));
  for (auto* f : {&v.avenue0_column, &v.avenue0_row, &v.avenue1_column, &v.avenue1_row, &v.avenue2_column,
                  &v.avenue2_row, &v.avenue3_column, &v.avenue3_row}) {
    TRY(*f, c.u32());
  }
  // The narrow layout has no pairs, so old ones must not linger in a reused v.
  v.pairs.clear();
  if (c.wide()) TRY_VOID(read_into(c, v.pairs));
  TRY_VOID(read_into(c, v.rec6s));
  std::size_t slots = city::NARROW_SLOTS;
  if (c.wide()) {
    TRY(slots, c.count32());
  }
  TRY_VOID(read_elements(c, slots, v.slots));

  // Multiplied in 64 bits: 65536 x 65536 would come out as 0 in 32 bits and slip past the check
  // below.
  const std::uint64_t n = static_cast<std::uint64_t>(v.width) * v.height;
  if (n > c.size() / 25) return invalid(base::cat(c.what(), ": ", v.width, "x", v.height, " blocks"));
  // Later code sizes its maps from the sides.
  if (!c.wide() && (v.width > city::STANDARD_WIDTH || v.height > city::STANDARD_HEIGHT))
    return invalid(base::cat(c.what(), ": ", v.width, "x", v.height, " blocks is larger than ",
                             city::STANDARD_WIDTH, "x", city::STANDARD_HEIGHT, " in the standard layout"));
  if (auto grid = read_blocks_in_runs(c, n)) {
    v.blocks = std::move(*grid);
  } else {
    // Room for the blocks up front (a block holds its tiles, so moving it is
    // dear), but only for as many as the bytes left can hold: a stored tile
    // takes at least 26 bytes, far more than the 1 per tile the check above
    // allows.
    base::BulkVec<city::Block> blocks;
    // The 26 bytes are 9 of header and 17 of narrow base without subs or path. A block thus needs
    // 650 bytes, and 65000 bytes left reserve at most 100 blocks.
    blocks.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(n, c.left() / (26 * city::TILES_PER_BLOCK))));
    std::vector<std::uint8_t> bodies;  // collected while each block is at hand
    bodies.reserve(blocks.capacity() * city::TILES_PER_BLOCK);
    for (std::uint64_t i = 0; i < n; ++i) {
      // Added first and then filled in place, which avoids moving a full block.
      blocks.emplace_back();
      TRY_VOID(read_into(c, blocks.back()));
      city::Blocks::append_body_kinds(blocks.back(), bodies);
    }
    v.blocks = city::Blocks(std::move(blocks), std::move(bodies));
  }
  TRY_VOID(read_into(c, v.cart_attacks));
  return {};
}

void Codec<city::City>::write(const city::City& v, Out& out) {
  for (auto x : {v.stored_random, v.v_04, v.width, v.height, v.river_word, v.v_14}) write::put_u32(out, x);
  write::put_u8(out, v.b_18);
  write::put_u8(out, v.b_19);
  write::put_u32(out, v.v_1a);
  write::put_u32(out, v.v_1e);
  write_to(v.gangs_22, out);
  for (auto x : {v.v_26, v.v_2a, v.v_2e, v.v_32}) write::put_u32(out, x);
  write_to(v.gangs_36, out);
  for (auto x : {v.avenue0_column, v.avenue0_row, v.avenue1_column, v.avenue1_row, v.avenue2_column, v.avenue2_row,
                 v.avenue3_column, v.avenue3_row})
    write::put_u32(out, x);
  // Pairs and the slot count exist only in the wide layout. A narrow city must hold exactly
  // NARROW_SLOTS slots, as the reader assumes that number.
  if (out.layout.wide) write_to(v.pairs, out);
  write_to(v.rec6s, out);
  if (out.layout.wide) write::put_u32(out, static_cast<std::uint32_t>(v.slots.size()));
  for (const auto& s : v.slots) write_to(s, out);
  // No block count is stored; the reader takes width * height, so the grid must have that many
  // blocks.
  for (const auto& b : v.blocks) write_to(b, out);
  write_to(v.cart_attacks, out);
}

void Codec<city::City>::debug(const city::City& v, std::string& out) { debug_fields(v, out); }

}  // namespace formats::save::objects

namespace formats::save::write_chunks {

void tile(objects::Out& out, const city::Tile& t) { objects::wr(t, out); }

std::vector<std::uint8_t> tile_record(const city::Tile& t, const Layout& layout) {
  auto bytes = objects::to_bytes(t, layout);
  // Drops the header, 1 byte of kind and 4 each of a and b, leaving the base and the body.
  bytes.erase(bytes.begin(), bytes.begin() + 9);
  return bytes;
}

void building(objects::Out& out, const city::Building& b) { objects::wr(b, out); }
void kind2(objects::Out& out, const city::Kind2& k) { objects::wr(k, out); }
void kind3(objects::Out& out, const city::Kind3& k) { objects::wr(k, out); }
void city(objects::Out& out, const city::City& c) { objects::wr(c, out); }
std::vector<std::uint8_t> city(const city::City& c, const Layout& layout) { return objects::to_bytes(c, layout); }

}  // namespace formats::save::write_chunks
