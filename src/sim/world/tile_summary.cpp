/*
 * Condenses city tiles into small fixed-size entries, held in flat arrays where tile k of block j
 * sits at j * TILES_PER_BLOCK + k. A refresh compares the blocks' stamps with those it kept: it
 * re-reads the reported tiles when the stamps still follow the same blocks, and rebuilds
 * everything otherwise. Between refreshes a single tile write can be noted directly, and the next
 * refresh then skips that block. The entry, own and noted arrays are sized together by the full
 * rebuild, so the other paths rely on one having run.
 */
#include "sim/world/tile_summary.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <variant>

#include "base/fatal.hpp"
#include "base/text.hpp"

namespace sim::world::tile_summary {

namespace city = formats::save::city;

namespace {

// Detected by member name at compile time, so a body type that gains a building member is picked
// up without a list to maintain.
template <class B>
constexpr bool holds_building = requires(B b) { b.building; };

// Per body index: whether that body holds a building record.
template <std::size_t... I>
constexpr std::array<bool, sizeof...(I)> building_bodies(std::index_sequence<I...>) {
  return {holds_building<std::variant_alternative_t<I, city::TileBody>>...};
}
constexpr auto BUILDING_BODIES = building_bodies(std::make_index_sequence<std::variant_size_v<city::TileBody>>{});

// Bits 6 to 9 of v land in the low four bits: 0x0140 gives 5. Any bit outside WEEK_BITS is lost in
// the entry, so it raises OUTSIDE_WEEK instead.
std::uint8_t flags_of(std::uint16_t v) {
  return static_cast<std::uint8_t>(((v >> 6) & 0x0F) | ((v & ~Entry::WEEK_BITS) != 0 ? Entry::OUTSIDE_WEEK : 0));
}

// The flags and number of body B, set into e.
template <class B>
void put_body(const B& b, Entry& e) {
  if constexpr (holds_building<B>) e.flags = flags_of(b.building.bits_38_b);
  if constexpr (std::is_same_v<B, city::body::Kind9>) {
    // Houses take a fixed place: their number is not copied.
  } else if constexpr (requires { b.k3.business; }) {
    e.number = b.k3.business;
  } else if constexpr (requires { b.k2.business; }) {
    e.number = b.k2.business;
  } else if constexpr (std::is_same_v<B, city::body::Kind8>) {
    e.number = b.business;
  } else if constexpr (std::is_same_v<B, city::body::Kind7>) {
    // A number above 255 does not fit the byte: 300 sets WIDE_NUMBER and leaves number as it was,
    // while 200 is stored. The flag is or-ed in after the assignment to flags above, which would
    // otherwise wipe it.
    if (b.v_44[0] > 0xFF) e.flags |= Entry::WIDE_NUMBER;
    else e.number = static_cast<std::uint8_t>(b.v_44[0]);
  }
}

// put_body for the alternative the body holds, by a run of index tests
// (std::visit calls through a table).
template <std::size_t... I>
void put_body_at(const city::TileBody& body, Entry& e, std::index_sequence<I...>) {
  // The fold stops at the first matching index. A valueless body matches none, and e stays as it
  // came.
  const std::size_t at = body.index();
  (void)((at == I ? (put_body(*std::get_if<I>(&body), e), true) : false) || ...);
}

}  // namespace

Entry entry_of(const city::Tile& t) {
  const std::size_t body = t.body.index();
  // The size test also keeps variant_npos, the index of a valueless body, from reading past the
  // table.
  const bool building = body < BUILDING_BODIES.size() && BUILDING_BODIES[body];
  Entry e;
  e.kind = t.kind;
  e.bits = static_cast<std::uint8_t>((body & Entry::BODY) | (t.a != -1 ? Entry::PART : 0) |
                                     (t.base.hot_spots != 0 ? Entry::HOT : 0) | (building ? Entry::BUILDING : 0));
  put_body_at(t.body, e, std::make_index_sequence<std::variant_size_v<city::TileBody>>{});
  return e;
}

void Summary::put_block(const city::Block& b, std::size_t j) {
  Entry* out = entries_.data() + j * city::TILES_PER_BLOCK;
  Own* owns = owns_.data() + j * city::TILES_PER_BLOCK;
  // A tile list longer than a block is cut here, so it cannot spill into the entries of block j +
  // 1.
  const std::size_t n = std::min(b.tiles.size(), city::TILES_PER_BLOCK);
  for (std::size_t k = 0; k < n; ++k) {
    out[k] = entry_of(b.tiles[k]);
    owns[k] = own_of(b.tiles[k]);
  }
  // Slots without a tile are reset, or they would keep what an earlier, longer list left there.
  std::fill(out + n, out + city::TILES_PER_BLOCK, Entry{});
  std::fill(owns + n, owns + city::TILES_PER_BLOCK, Own{});
}

void Summary::put_tiles(const city::Block& b, std::size_t j, std::uint32_t tiles) {
  if (tiles == city::Blocks::ALL_TILES) return put_block(b, j);
  Entry* out = entries_.data() + j * city::TILES_PER_BLOCK;
  Own* owns = owns_.data() + j * city::TILES_PER_BLOCK;
  const std::size_t n = std::min(b.tiles.size(), city::TILES_PER_BLOCK);
  for (std::size_t k = 0; k < n; ++k) {
    // Bit k stands for tile k: a mask of 0b101 re-reads tiles 0 and 2.
    if (!(tiles >> k & 1)) continue;
    out[k] = entry_of(b.tiles[k]);
    owns[k] = own_of(b.tiles[k]);
  }
}

void Summary::peek_kinds(const Blocks& blocks, std::size_t j,
                         std::array<KindPart, city::TILES_PER_BLOCK>& out) const {
  // Reads the kept entries when they are current for this block, else the tiles themselves.
  // Nothing is updated, so it works on a summary that lags behind.
  if (kept_block(blocks, j)) {
    const Entry* e = entries_.data() + j * city::TILES_PER_BLOCK;
    for (std::size_t k = 0; k < city::TILES_PER_BLOCK; ++k) out[k] = {e[k].kind, e[k].part()};
    return;
  }
  const auto& tiles = blocks[j].tiles;
  for (std::size_t k = 0; k < city::TILES_PER_BLOCK; ++k)
    out[k] = k < tiles.size() ? KindPart{tiles[k].kind, tiles[k].a != -1} : KindPart{};
}

// Accepts the write only if the block's entries were current just before it, by the last refresh
// or the last note. Successive writes therefore chain: with a kept stamp of 5, a write to 6 is
// noted, and the next one passes 6 as stamp_before. After a write that went unnoted the chain is
// broken, and the block waits for refresh.
void Summary::note_write(const Blocks& blocks, std::size_t j, std::size_t k, std::uint64_t stamp_before) {
  if (!stamps_.follows(blocks) || j >= blocks.size() || k >= city::TILES_PER_BLOCK ||
      entries_.size() != blocks.size() * city::TILES_PER_BLOCK || noted_.size() != blocks.size() ||
      (stamps_.stamps()[j] != stamp_before && noted_[j] != stamp_before))
    return;
  const auto& tiles = blocks[j].tiles;
  entries_[j * city::TILES_PER_BLOCK + k] = k < tiles.size() ? entry_of(tiles[k]) : Entry{};
  owns_[j * city::TILES_PER_BLOCK + k] = k < tiles.size() ? own_of(tiles[k]) : Own{};
  noted_[j] = blocks.stamps()[j];
}

void Summary::refresh(const Blocks& blocks) {
  if (stamps_.follows(blocks) && entries_.size() == blocks.size() * city::TILES_PER_BLOCK &&
      noted_.size() == blocks.size()) {
    stamps_.catch_up_tiles(blocks, [&](std::size_t j, std::uint32_t tiles) {
      // Noting a write leaves stamps_ alone, so a noted block can still be reported here. It is
      // skipped if no write followed the last note.
      if (blocks.stamps()[j] != noted_[j]) put_tiles(blocks[j], j, tiles);
    });
    return;
  }
  entries_.assign(blocks.size() * city::TILES_PER_BLOCK, Entry{});
  owns_.assign(blocks.size() * city::TILES_PER_BLOCK, Own{});
  for (std::size_t j = 0; j < blocks.size(); ++j) put_block(blocks[j], j);
  stamps_.take(blocks);
  noted_.assign(blocks.size(), 0);
}

void Summary::verify(const Blocks& blocks) {
  // Compares once per id and generation, so repeated calls on unchanged blocks cost nothing. The
  // entries must have been refreshed first, or a pending change counts as a mismatch.
  if (verified_id_ == blocks.id() && verified_generation_ == blocks.generation()) return;
  verified_id_ = blocks.id();
  verified_generation_ = blocks.generation();
  for (std::size_t j = 0; j < blocks.size(); ++j) {
    const auto& tiles = blocks[j].tiles;
    for (std::size_t k = 0; k < city::TILES_PER_BLOCK; ++k) {
      const Entry fresh = k < tiles.size() ? entry_of(tiles[k]) : Entry{};
      const Own own = k < tiles.size() ? own_of(tiles[k]) : Own{};
      if (entries_[j * city::TILES_PER_BLOCK + k] != fresh || owns_[j * city::TILES_PER_BLOCK + k] != own)
        base::fatal(base::cat("QZ_TILESUM_VERIFY: the kept summary of block ", j, " tile ", k,
                              " differs from the tile"));
    }
  }
}

// Each thread has its own summary, which lasts between calls and has to be refreshed on that
// thread.
Summary& kept() {
  thread_local Summary s;
  return s;
}

}  // namespace sim::world::tile_summary
