#pragma once
// Per-tile occupancy: the people lists of every tile (newest first), the
// bodies, the birds of flocks, order stamps of other drawables, and the
// bookkeeping that lets the tile sync re-check only what changed.
#include <algorithm>
#include <array>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "sim/core/env_switch.hpp"
#include "sim/world/id_set.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::world::tile_people {

using object::ObjId;

// A tile key: map tile coordinates, ordered by x, then y.
struct Tile {
  std::int16_t x = 0;
  std::int16_t y = 0;
  auto operator<=>(const Tile&) const = default;
};
// "Some((3, 4))" or "None".
std::string debug(const std::optional<Tile>& t);

struct TileHash {
  std::size_t operator()(const Tile& t) const {
    constexpr std::uint64_t K = 0x517CC1B727220A95ull;
    std::uint64_t h = std::uint64_t{static_cast<std::uint16_t>(t.x)} * K;
    h = (std::rotl(h, 5) ^ std::uint64_t{static_cast<std::uint16_t>(t.y)}) * K;
    return static_cast<std::size_t>(h);
  }
};

// The free slot of an inline list; never an object id.
inline constexpr ObjId EMPTY = 0xFFFFFFFFu;

// One tile's ids: up to four held in place, else a growable list.
class TileList {
 public:
  std::span<const ObjId> ids() const;
  bool empty() const {
    if (const auto* a = std::get_if<Inline>(&v_)) return (*a)[0] == EMPTY;
    return std::get<std::vector<ObjId>>(v_).empty();
  }
  bool inline_form() const { return v_.index() == 0; }
  // Inserts at the front; a full inline list turns into the list form.
  void push_front(ObjId id);
  // The list form, switching to it.
  std::vector<ObjId>& list();
  void remove_all(ObjId id);
  // Back to the empty inline form.
  void reset() { v_ = Inline{EMPTY, EMPTY, EMPTY, EMPTY}; }

 private:
  using Inline = std::array<ObjId, 4>;
  std::variant<Inline, std::vector<ObjId>> v_{Inline{EMPTY, EMPTY, EMPTY, EMPTY}};
};

// The people lists: dense rows for tiles of the city's map, a hash map for
// every other tile, so that no odd position can grow the rows.
class TileLists {
 public:
  static constexpr std::uint32_t DENSE_LIMIT = 4095;

  // No city: every tile is far.
  TileLists() = default;
  // Tiles of a city of that many blocks are dense.
  TileLists(std::int32_t width_blocks, std::int32_t height_blocks);

  // The tile's list; empty when it has no entry.
  std::span<const ObjId> get(Tile t) const;
  // Whether the tile's list is empty: get(t).empty() without the span.
  bool none_at(Tile t) const {
    if (!is_dense(t)) return get(t).empty();
    const auto x = static_cast<std::uint16_t>(t.x), y = static_cast<std::uint16_t>(t.y);
    if ((x | y) >> shift_ != 0) return true;
    const std::size_t i = std::size_t{x} | std::size_t{y} << shift_;
    // A clear bit answers from the bit words alone.
    if (i / 64 >= listed_.size() || (listed_[i / 64] >> (i % 64) & 1) == 0) return true;
    return i >= dense_.size() || dense_[i].empty();
  }
  // The tile's list in list form; null when it has no entry (none is made).
  std::vector<ObjId>* get_mut(Tile t);
  // Widens the dense rows so that (x, y) fits.
  void grow(std::int16_t x, std::int16_t y);
  // Removes every occurrence of the id, keeping the order of the rest.
  void remove_id(Tile t, ObjId id);
  // Every non-empty list, by tile key.
  std::vector<std::pair<Tile, std::span<const ObjId>>> sorted() const;

  // Makes the tile's entry when it has none.
  void make_entry(Tile t);
  // Inserts at the front of the tile's list, making the entry.
  void push_front(Tile t, ObjId id);
  // Drops an emptied list: a far entry goes, a dense one turns inline.
  void drop_if_empty(Tile t);
  // Whether the tile has its list in the dense rows.
  bool is_dense(Tile t) const {
    return t.x >= 0 && t.y >= 0 && t.x < width_tiles_ && t.y < height_tiles_ &&
           (static_cast<std::uint32_t>(t.x) | static_cast<std::uint32_t>(t.y)) <= DENSE_LIMIT;
  }
  // Calls f(x) for every dense tile (x, y), x0 <= x < x1, whose list is not
  // empty, in rising x: one pass over the row's entries.
  template <class F>
  void each_listed_in_row(std::int32_t y, std::int32_t x0, std::int32_t x1, F&& f) const {
    if (y < 0 || y >= height_tiles_ || y > static_cast<std::int32_t>(DENSE_LIMIT) || (y >> shift_) != 0) return;
    x0 = std::max(x0, 0);
    x1 = std::min({x1, width_tiles_, static_cast<std::int32_t>(DENSE_LIMIT) + 1, std::int32_t{1} << shift_});
    const std::size_t row = static_cast<std::size_t>(y) << shift_;
    if (x0 >= x1 || row >= dense_.size()) return;
    const std::size_t begin = row + static_cast<std::size_t>(x0);
    const std::size_t end = std::min(dense_.size(), row + static_cast<std::size_t>(x1));
    // Only the tiles of set bits can be listed: the others are passed over
    // a word at a time.
    for (std::size_t w = begin / 64; w < listed_.size() && w * 64 < end; ++w) {
      std::uint64_t bits = listed_[w];
      if (w == begin / 64) bits &= ~std::uint64_t{0} << (begin % 64);
      if (end - w * 64 < 64) bits &= (std::uint64_t{1} << (end - w * 64)) - 1;
      for (; bits != 0; bits &= bits - 1) {
        const std::size_t i = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
        if (!dense_[i].empty()) f(static_cast<std::int32_t>(i - row));
      }
    }
  }
  // Whether every non-empty dense list has its bit set.
  bool listed_bits_hold() const;
  // The dense tile's list, making its entry; null for a far tile.
  TileList* dense_entry(Tile t);
  // Whether the dense tile's list still has the inline form.
  bool inline_form(Tile t) const;

  std::uint8_t shift() const { return shift_; }
  std::int32_t width_tiles() const { return width_tiles_; }
  std::int32_t height_tiles() const { return height_tiles_; }
  std::size_t dense_size() const { return dense_.size(); }
  std::size_t far_size() const { return far_.size(); }

  // Equal when the non-empty lists are.
  bool operator==(const TileLists& o) const;

 private:
  std::optional<std::size_t> dense_index(Tile t) const;
  // Sets the bit of dense entry i, which may be written.
  void mark_listed(std::size_t i) {
    if (i / 64 >= listed_.size()) listed_.resize(i / 64 + 1, 0);
    listed_[i / 64] |= std::uint64_t{1} << (i % 64);
  }
  // Clears the bit of dense entry i when its list is empty.
  void unmark_if_empty(std::size_t i) {
    if (dense_[i].empty() && i / 64 < listed_.size()) listed_[i / 64] &= ~(std::uint64_t{1} << (i % 64));
  }

  std::vector<TileList> dense_;
  // A bit per dense entry, set for every entry that is not empty (and for
  // entries handed out for writing until they are seen empty again).
  std::vector<std::uint64_t> listed_;
  std::unordered_map<Tile, std::vector<ObjId>, TileHash> far_;
  std::uint8_t shift_ = 8;
  std::int32_t width_tiles_ = 0;
  std::int32_t height_tiles_ = 0;
};

// Values by object id; reading beyond the end gives none.
template <class K>
class IdMap {
 public:
  const K* get(ObjId id) const { return id < v_.size() && v_[id] ? &*v_[id] : nullptr; }
  std::optional<K> at(ObjId id) const { return id < v_.size() ? v_[id] : std::nullopt; }
  bool has(ObjId id) const { return get(id) != nullptr; }
  // Stores the value; gives the previous one.
  std::optional<K> insert(ObjId id, K value) {
    if (id >= v_.size()) v_.resize(std::size_t{id} + 1);
    return std::exchange(v_[id], std::optional<K>(std::move(value)));
  }
  // Clears the entry; gives the previous value.
  std::optional<K> take(ObjId id) {
    if (id >= v_.size()) return std::nullopt;
    return std::exchange(v_[id], std::nullopt);
  }
  // The occupied entries in id order.
  template <class F>
  void each(F&& f) const {
    for (std::size_t i = 0; i < v_.size(); ++i)
      if (v_[i]) f(static_cast<ObjId>(i), *v_[i]);
  }
  std::size_t extent() const { return v_.size(); }
  // Trailing empty entries do not count.
  bool operator==(const IdMap& o) const {
    std::size_t n = std::max(v_.size(), o.v_.size());
    for (std::size_t i = 0; i < n; ++i)
      if (at(static_cast<ObjId>(i)) != o.at(static_cast<ObjId>(i))) return false;
    return true;
  }

 private:
  std::vector<std::optional<K>> v_;
};

// A bit per object id in 64-bit words (bit id % 64 of word id / 64).
struct IdBits {
  std::vector<std::uint64_t> words;
  void set(ObjId id) {
    std::size_t w = id / 64;
    if (w >= words.size()) words.resize(w + 1, 0);
    words[w] |= std::uint64_t{1} << (id % 64);
  }
  void reset(ObjId id) {
    std::size_t w = id / 64;
    if (w < words.size()) words[w] &= ~(std::uint64_t{1} << (id % 64));
  }
  bool test(ObjId id) const {
    std::size_t w = id / 64;
    return w < words.size() && (words[w] >> (id % 64) & 1) != 0;
  }
};

struct SyncDirty {
  IdBits marked;    // objects that need a sync check
  IdBits relisted;  // objects whose listing changed since their last sync
  std::vector<std::uint64_t> keys;  // the sync key of the last full sync; 0 none
  bool all_dirty = false;           // every object needs a sync; no bits recorded

  std::uint64_t key(ObjId id) const { return id < keys.size() ? keys[id] : 0; }
};

// A stale people list that runs on into a body list: the list's tile holds
// the body and continues behind it with the body list of body_tile.
struct BodyLink {
  Tile list;
  ObjId body = 0;
  Tile body_tile;
  bool operator==(const BodyLink&) const = default;
};

// A person listed on `stale` while standing on `own`: the stale list keeps
// a copy of what follows the person in the own list.
struct Mirror {
  Tile stale;
  ObjId id = 0;
  Tile own;
  bool operator==(const Mirror&) const = default;
};

// A bird of a flock: its owner's id and its number in the flock.
using BirdKey = std::pair<std::uint32_t, std::uint8_t>;

// The birds of the flocks: each one's tile and order stamp by key, and each
// tile's birds in key order, linked through the birds from a head per tile
// (a grid over the city, a map for other tiles).
class BirdIndex {
 public:
  struct At {
    Tile tile;
    std::uint64_t stamp = 0;  // 0: not placed
    bool operator==(const At&) const = default;
  };

  // No grid: every tile is far.
  BirdIndex() = default;
  // Tiles inside width x height have their heads in a grid, unless it would
  // be too large.
  BirdIndex(std::int32_t width_tiles, std::int32_t height_tiles);

  const At* find(BirdKey k) const {
    const Slot* s = slot(pack(k));
    return s && s->at.stamp != 0 ? &s->at : nullptr;
  }
  // Puts the bird on the tile with the stamp, off its old tile.
  void place(BirdKey k, Tile t, std::uint64_t stamp);
  void remove(BirdKey k);
  // The tile's birds in key order.
  std::vector<BirdKey> at(Tile t) const;
  // Whether no bird is on the tile: at(t).empty() without the list.
  bool none_at(Tile t) const {
    const std::uint64_t* h = head(t);
    return !h || *h == NONE;
  }
  std::size_t size() const { return count_; }
  std::size_t far_tiles() const { return far_.size(); }
  // Every placed bird in key order: f(key, at).
  template <class F>
  void each(F&& f) const {
    for (std::size_t o = 0; o < owners_.size(); ++o)
      for (std::size_t i = 0; i < owners_[o].size(); ++i)
        if (owners_[o][i].at.stamp != 0)
          f(BirdKey{static_cast<std::uint32_t>(o), static_cast<std::uint8_t>(i)}, owners_[o][i].at);
  }
  // The same birds on the same tiles with the same stamps.
  bool operator==(const BirdIndex& o) const;

 private:
  static constexpr std::uint64_t NONE = ~std::uint64_t{0};
  static constexpr std::size_t GRID_LIMIT = std::size_t{1} << 20;  // tiles
  struct Slot {
    At at;
    std::uint64_t next = NONE;  // the next bird of the tile
  };
  static std::uint64_t pack(BirdKey k) { return std::uint64_t{k.first} << 8 | k.second; }
  const Slot* slot(std::uint64_t p) const {
    const std::uint64_t o = p >> 8;
    if (o >= owners_.size() || (p & 0xFF) >= owners_[o].size()) return nullptr;
    return &owners_[o][p & 0xFF];
  }
  Slot& slot_in(std::uint64_t p) { return owners_[p >> 8][p & 0xFF]; }
  bool on_grid(Tile t) const { return t.x >= 0 && t.y >= 0 && t.x < width_ && t.y < height_; }
  // The tile's head; null for a far tile without one unless `make`.
  std::uint64_t* head(Tile t, bool make);
  const std::uint64_t* head(Tile t) const;
  void unlink(std::uint64_t p, Tile t);
  void link(std::uint64_t p, Tile t);

  std::vector<std::vector<Slot>> owners_;
  std::vector<std::uint64_t> grid_;  // made with the first bird on it
  std::map<Tile, std::uint64_t> far_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::size_t count_ = 0;
};

struct TilePeople {
  TileLists lists;
  IdMap<Tile> listed_at;  // the tile whose list counts as holding the id
  std::map<Tile, std::vector<ObjId>> bodies;  // newest first
  IdMap<Tile> body_tile;
  id_set::IdSet off_map;  // taken off the lists by a caller
  std::map<ObjId, Tile> until_moved;
  IdMap<std::uint64_t> join_stamp;
  std::vector<std::uint64_t> puffs;  // one per smoke puff of the world
  std::map<Tile, std::vector<std::uint64_t>> subs;  // rubble stamps, newest first
  std::vector<BodyLink> body_links;
  IdMap<Tile> off_pos;  // listed away from its own position, or a stale rider's boarding tile
  std::vector<Mirror> mirrors;
  BirdIndex birds;
  std::vector<std::uint64_t> effects;  // one per map effect of the world
  SyncDirty sync;
  std::uint64_t stamp = 0;  // raised before each use: the first stamp is 1

  TilePeople() = default;
  // Empty lists for a city of that size, all_dirty set (the rebuild's start).
  static TilePeople fresh(std::int32_t width_blocks, std::int32_t height_blocks);

  // The marking rule: nothing while all_dirty is set.
  void mark(ObjId id) {
    if (sync.all_dirty) return;
    sync.marked.set(id);
    sync.relisted.set(id);
  }

  // ---- people lists ----
  std::span<const ObjId> at(std::int16_t x, std::int16_t y) const { return lists.get({x, y}); }
  bool none_at(std::int16_t x, std::int16_t y) const { return lists.none_at({x, y}); }
  std::vector<std::pair<Tile, std::span<const ObjId>>> tiles() const { return lists.sorted(); }
  // Lists the id at the front of the tile's list; true when newly inserted.
  bool join(ObjId id, std::int16_t x, std::int16_t y);
  // Takes the id off its listed tile.
  void leave(ObjId id);
  // Lists the id on list tile l while it counts as standing on o.
  void join_off_pos(ObjId id, Tile l, Tile o);
  void refresh_mirrors() {
    if (!mirrors.empty()) recut_mirrors();
  }
  void recut_mirrors();
  // leave, then join the tile when there is one.
  void relist(ObjId id, std::optional<Tile> to);
  void leave_stale_rider(ObjId id);
  bool sync_stale_rider(ObjId id, std::optional<Tile> current);

  // ---- birds ----
  void bird_join(std::uint32_t owner, std::uint8_t index, std::int16_t x, std::int16_t y);
  void bird_leave(std::uint32_t owner, std::uint8_t index);
  // bird_leave, then bird_join on the tile, in one look-up.
  void bird_move(std::uint32_t owner, std::uint8_t index, std::int16_t x, std::int16_t y);
  std::vector<BirdKey> birds_at(std::int16_t x, std::int16_t y) const;

  // Whether the tile holds nothing to clear: no listed people, no body list
  // nor a stale list running on into one, no birds.
  bool quiet_at(std::int16_t x, std::int16_t y) const;

  // ---- order stamps of other drawables ----
  void add_sub(std::int16_t x, std::int16_t y);
  std::optional<std::uint64_t> sub_stamp(std::int16_t x, std::int16_t y, std::size_t index, std::size_t count) const;
  void add_effect();
  void add_puff();
  void retain_effects(std::span<const bool> keep);
  void retain_puffs(std::span<const bool> keep);

  // ---- bodies ----
  bool add_body(ObjId id, std::int16_t x, std::int16_t y);
  std::span<const ObjId> bodies_at(std::int16_t x, std::int16_t y) const;
  void remove_body(ObjId id);
  std::vector<ObjId> take_bodies(std::int16_t x, std::int16_t y);
  void leave_listed(ObjId id);
  void relink_stale(ObjId id, std::span<const ObjId> tail, std::int16_t bx, std::int16_t by);

  // Everything but the sync bookkeeping.
  bool same_lists(const TilePeople& o) const;
};

// Whether the person's current goal is riding in a vehicle, past getting in.
bool riding(const World& world, ObjId id);

// The list work of a death: off its tile, into the tile's body list, and
// with fix off a stale list that still holds the person runs on into the
// bodies already there.
void lay_body_lists(TilePeople& people, ObjId id, std::int16_t x, std::int16_t y, bool fix);

// QZ_SYNC_VERIFY: after each full tile sync, a second pass that takes no
// object as settled by its kept key must change nothing.
inline constinit core::EnvCell SYNC_VERIFY{"QZ_SYNC_VERIFY", core::EnvRule::ExactlyOne};
// QZ_SYNCKEY_VERIFY: a sync skipped by its key must leave the listing right.
inline constinit core::EnvCell SYNCKEY_VERIFY{"QZ_SYNCKEY_VERIFY", core::EnvRule::SetNotZero};
// QZ_STORESYNC_VERIFY: the same for the person store's skipped sync.
inline constinit core::EnvCell STORESYNC_VERIFY{"QZ_STORESYNC_VERIFY", core::EnvRule::SetNotZero};
inline bool sync_verify() { return SYNC_VERIFY.on(); }
inline bool synckey_verify() { return SYNCKEY_VERIFY.on(); }
inline bool storesync_verify() { return STORESYNC_VERIFY.on(); }

}  // namespace sim::world::tile_people
