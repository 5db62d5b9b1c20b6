/*
 * Keeps ordered lists of the people, bodies and birds on each map tile, with stamps for the order
 * in which things came. People stand in TileLists, a grid that grows on demand plus a map for the
 * remaining tiles, while listed_at records one tile for each id; join and leave update both.
 * off_pos, off_map and mirrors cover ids that stand in the list of another tile than their
 * recorded one, and body_links cover bodies still held in a people list. Birds have an index of
 * their own, chained by tile. Joins, birds, subs, effects and puffs draw on one rising stamp.
 */
#include "sim/world/tile_people.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "base/text.hpp"
#include "sim/world/id_search.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/block_grid.hpp"

namespace sim::world::tile_people {

namespace {

constexpr std::uint8_t GOAL_COMPOUND = 6;
constexpr std::uint8_t GOAL_RIDE = 10;
constexpr std::size_t GOAL_STAGE = 0x0C;  // the ride goal's stage byte

std::uint32_t u16_or(Tile t) {
  // The casts to 16 bits keep a negative coordinate from spreading its sign bit. The result has a
  // bit at or above a given shift exactly when x or y does: 5 and 9 give 13, so both fit in four
  // bits.
  return std::uint32_t{static_cast<std::uint16_t>(t.x)} | std::uint32_t{static_cast<std::uint16_t>(t.y)};
}

bool holds(std::span<const ObjId> ids, ObjId id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Cuts the list right behind the first occurrence of id and appends tail;
// false when the list does not hold id.
bool cut_behind(std::vector<ObjId>& list, ObjId id, std::span<const ObjId> tail) {
  auto it = std::find(list.begin(), list.end(), id);
  if (it == list.end()) return false;
  list.erase(it + 1, list.end());
  list.insert(list.end(), tail.begin(), tail.end());
  return true;
}

}  // namespace

std::string debug(const std::optional<Tile>& t) {
  return t ? base::cat("Some((", t->x, ", ", t->y, "))") : std::string("None");
}

// ---- TileList ----------------------------------------------------------------

std::span<const ObjId> TileList::ids() const {
  if (const auto* a = std::get_if<Inline>(&v_)) {
    // Ids are packed towards the front, so the first EMPTY ends the list. The span views this
    // storage and does not outlast a change of the list.
    std::size_t n = 0;
    while (n < a->size() && (*a)[n] != EMPTY) ++n;
    return {a->data(), n};
  }
  return std::get<std::vector<ObjId>>(v_);
}

void TileList::push_front(ObjId id) {
  if (auto* a = std::get_if<Inline>(&v_)) {
    // Slots fill from the front, so a free slot 3 means there is room. Otherwise the list becomes
    // a vector below, and removing ids does not turn it back.
    if ((*a)[3] == EMPTY) {
      for (std::size_t i = 3; i > 0; --i) (*a)[i] = (*a)[i - 1];
      (*a)[0] = id;
      return;
    }
  }
  auto& v = list();
  v.insert(v.begin(), id);
}

std::vector<ObjId>& TileList::list() {
  if (v_.index() == 0) {
    auto s = ids();
    // The ids are copied out before v_ is replaced, because the span points into the inline array
    // that the assignment destroys.
    std::vector<ObjId> v(s.begin(), s.end());
    v_ = std::move(v);
  }
  return std::get<std::vector<ObjId>>(v_);
}

void TileList::remove_all(ObjId id) {
  if (auto* a = std::get_if<Inline>(&v_)) {
    // Kept ids are packed forward and the rest blanked, since ids() would take an EMPTY between
    // two ids for the end of the list.
    std::size_t out = 0;
    for (std::size_t i = 0; i < a->size() && (*a)[i] != EMPTY; ++i)
      if ((*a)[i] != id) (*a)[out++] = (*a)[i];
    for (; out < a->size(); ++out) (*a)[out] = EMPTY;
    return;
  }
  id_search::erase(std::get<std::vector<ObjId>>(v_), id);
}

// ---- TileLists ---------------------------------------------------------------

TileLists::TileLists(std::int32_t width_blocks, std::int32_t height_blocks)
    : width_tiles_(static_cast<std::int32_t>(std::clamp<std::int64_t>(tiles_across(std::int64_t{width_blocks}), 0, 0x7FFF))),
      height_tiles_(static_cast<std::int32_t>(std::clamp<std::int64_t>(tiles_across(std::int64_t{height_blocks}), 0, 0x7FFF))) {}

std::optional<std::size_t> TileLists::dense_index(Tile t) const {
  if (u16_or(t) >> shift_ != 0) return std::nullopt;
  // Rows are 2^shift_ tiles wide: with a shift of 4, tile (3, 2) has index 3 | 2 << 4 = 35. Wider
  // coordinates are turned away above, because their high bits would run into another row.
  std::size_t i = std::size_t{static_cast<std::uint16_t>(t.x)} | std::size_t{static_cast<std::uint16_t>(t.y)} << shift_;
  if (i >= dense_.size()) return std::nullopt;
  return i;
}

std::span<const ObjId> TileLists::get(Tile t) const {
  if (is_dense(t)) {
    auto i = dense_index(t);
    return i ? dense_[*i].ids() : std::span<const ObjId>{};
  }
  if (far_.empty()) return {};
  auto it = far_.find(t);
  return it == far_.end() ? std::span<const ObjId>{} : std::span<const ObjId>(it->second);
}

std::vector<ObjId>* TileLists::get_mut(Tile t) {
  if (is_dense(t)) {
    auto i = dense_index(t);
    if (!i) return nullptr;
    // The caller may fill the vector, so the tile is marked in advance. The mark can therefore
    // stand over an empty list.
    mark_listed(*i);
    return &dense_[*i].list();
  }
  if (far_.empty()) return nullptr;
  auto it = far_.find(t);
  return it == far_.end() ? nullptr : &it->second;
}

// Widens the rows until both coordinates fit the shift; a large y widens them as well as a large
// x. Each list moves to its new index: from shift 4 to 5, tile (3, 2) goes from 35 to 3 | 2 << 5 =
// 67.
void TileLists::grow(std::int16_t x, std::int16_t y) {
  std::uint32_t u = u16_or({x, y});
  std::uint8_t s = shift_;
  while (u >> s != 0) ++s;
  if (s == shift_) return;
  std::size_t rows = dense_.size() >> shift_;
  std::vector<TileList> out(rows << s);
  std::size_t mask = (std::size_t{1} << shift_) - 1;
  for (std::size_t i = 0; i < dense_.size(); ++i) out[(i & mask) | (i >> shift_) << s] = std::move(dense_[i]);
  dense_ = std::move(out);
  shift_ = s;
  // The bits are numbered like dense_, so the old ones no longer match after the move and are set
  // anew from the lists.
  listed_.assign((dense_.size() + 63) / 64, 0);
  for (std::size_t i = 0; i < dense_.size(); ++i)
    if (!dense_[i].empty()) mark_listed(i);
}

void TileLists::make_entry(Tile t) {
  if (!dense_entry(t)) far_.try_emplace(t);
}

// Gives the tile's grid list, creating it when needed, or null for a tile outside the grid.
// Growing or resizing moves the lists, so pointers and spans taken from the grid earlier must not
// be used afterwards.
TileList* TileLists::dense_entry(Tile t) {
  if (!is_dense(t)) return nullptr;
  if (u16_or(t) >> shift_ != 0) grow(t.x, t.y);
  std::size_t i = std::size_t{static_cast<std::uint16_t>(t.x)} | std::size_t{static_cast<std::uint16_t>(t.y)} << shift_;
  // Grows by whole rows, because grow derives the row count from the size: index 35 with a shift
  // of 4 gives 3 rows, 48 entries.
  if (i >= dense_.size()) dense_.resize(((i >> shift_) + 1) << shift_);
  mark_listed(i);
  return &dense_[i];
}

void TileLists::push_front(Tile t, ObjId id) {
  make_entry(t);
  if (is_dense(t)) {
    // make_entry has just made room for the tile, so the index is present.
    const std::size_t i = *dense_index(t);
    dense_[i].push_front(id);
    mark_listed(i);
    return;
  }
  auto& v = far_[t];
  v.insert(v.begin(), id);
}

void TileLists::remove_id(Tile t, ObjId id) {
  if (is_dense(t)) {
    if (auto i = dense_index(t)) {
      dense_[*i].remove_all(id);
      unmark_if_empty(*i);
    }
    return;
  }
  // An emptied list stays in far_ until drop_if_empty erases it; get returns an empty span either
  // way.
  if (auto it = far_.find(t); it != far_.end()) id_search::erase(it->second, id);
}

void TileLists::drop_if_empty(Tile t) {
  if (is_dense(t)) {
    if (auto i = dense_index(t); i && dense_[*i].empty()) {
      dense_[*i].reset();
      unmark_if_empty(*i);
    }
    return;
  }
  if (auto it = far_.find(t); it != far_.end() && it->second.empty()) far_.erase(it);
}

// Checks one direction only: a list with ids must have its bit, but a bit over an empty list is
// allowed, as get_mut and dense_entry can leave one.
bool TileLists::listed_bits_hold() const {
  for (std::size_t i = 0; i < dense_.size(); ++i)
    if (!dense_[i].empty() && (i / 64 >= listed_.size() || (listed_[i / 64] >> (i % 64) & 1) == 0)) return false;
  return true;
}

bool TileLists::inline_form(Tile t) const {
  if (!is_dense(t)) return false;
  auto i = dense_index(t);
  return !i || dense_[*i].inline_form();
}

std::vector<std::pair<Tile, std::span<const ObjId>>> TileLists::sorted() const {
  std::vector<std::pair<Tile, std::span<const ObjId>>> out;
  std::size_t mask = (std::size_t{1} << shift_) - 1;
  for (std::size_t i = 0; i < dense_.size(); ++i) {
    auto ids = dense_[i].ids();
    if (!ids.empty())
      out.emplace_back(Tile{static_cast<std::int16_t>(i & mask), static_cast<std::int16_t>(i >> shift_)}, ids);
  }
  for (const auto& [t, ids] : far_)
    if (!ids.empty()) out.emplace_back(t, std::span<const ObjId>(ids));
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

// Compares contents by way of sorted, so a different shift, inline or vector form, and leftover
// empty entries do not make two objects unequal.
bool TileLists::operator==(const TileLists& o) const {
  auto a = sorted();
  auto b = o.sorted();
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& p, const auto& q) {
    return p.first == q.first && std::ranges::equal(p.second, q.second);
  });
}

// ---- TilePeople: people lists --------------------------------------------------

TilePeople TilePeople::fresh(std::int32_t width_blocks, std::int32_t height_blocks) {
  TilePeople p;
  p.lists = TileLists(width_blocks, height_blocks);
  // The bird index takes its size from the lists, whose constructor has already clamped it, so the
  // lists must be set first.
  p.birds = BirdIndex(p.lists.width_tiles(), p.lists.height_tiles());
  p.sync.all_dirty = true;
  return p;
}

namespace {

// join's work after its mark.
bool join_marked(TilePeople& p, ObjId id, Tile t) {
  bool added = false;
  if (TileList* l = p.lists.dense_entry(t)) {
    added = !holds(l->ids(), id);
    if (added) l->push_front(id);
  } else {
    p.lists.make_entry(t);
    added = !holds(p.lists.get(t), id);
    if (added) p.lists.push_front(t, id);
  }
  auto prev = p.listed_at.insert(id, t);
  // The former tile is cleared only if it differs from the new one; otherwise this would take out
  // the entry just found or added.
  if (prev && *prev != t) p.lists.remove_id(*prev, id);
  // An id that already stood in the list keeps its place and its join stamp.
  if (!added) return false;
  p.join_stamp.insert(id, ++p.stamp);
  if (const Tile* s = p.off_pos.get(id); s && *s != t) {
    Tile stale = *s;
    // One mirror is kept for an id: an older record would pair the stale tile with a tile the id
    // has since left.
    std::erase_if(p.mirrors, [&](const Mirror& m) { return m.id == id; });
    p.mirrors.push_back(Mirror{stale, id, t});
  }
  p.refresh_mirrors();
  return true;
}

}  // namespace

bool TilePeople::join(ObjId id, std::int16_t x, std::int16_t y) {
  mark(id);
  return join_marked(*this, id, Tile{x, y});
}

void TilePeople::leave(ObjId id) {
  mark(id);
  if (auto t = listed_at.take(id)) {
    lists.remove_id(*t, id);
    refresh_mirrors();
  }
}

void TilePeople::relist(ObjId id, std::optional<Tile> to) {
  leave(id);  // marks the id as join would
  if (to) join_marked(*this, id, *to);
}

void TilePeople::join_off_pos(ObjId id, Tile l, Tile o) {
  mark(id);
  leave(id);
  join(id, l.x, l.y);
  // join has just set listed_at to l, so this must follow it. The id now stands in the list of l
  // while being recorded at o, and a later leave looks in the list of o; off_pos is what still
  // names l.
  listed_at.insert(id, o);
  if (l != o) off_pos.insert(id, l);
}

// Gives each stale list the same ids behind m.id as the own list has. With id 7, own list 7, 3, 5
// and stale list 9, 7, 2, the stale list becomes 9, 7, 3, 5. A record whose id is gone from either
// list is dropped.
void TilePeople::recut_mirrors() {
  auto records = std::move(mirrors);
  mirrors.clear();
  std::vector<ObjId> tail;
  for (const auto& m : records) {
    auto own = lists.get(m.own);
    auto it = std::find(own.begin(), own.end(), m.id);
    if (it == own.end()) continue;
    tail.assign(it + 1, own.end());
    auto* stale = lists.get_mut(m.stale);
    if (!stale || !cut_behind(*stale, m.id, tail)) continue;
    mirrors.push_back(m);
  }
}

// Leaves the id standing in its tile's list and notes that tile in off_pos and the id in off_map,
// the two records sync_stale_rider works from. An id without a tile in listed_at is only marked.
void TilePeople::leave_stale_rider(ObjId id) {
  mark(id);
  if (const Tile* t = listed_at.get(id)) {
    Tile at = *t;
    off_map.insert(id);
    off_pos.insert(id, at);
  }
}

bool TilePeople::sync_stale_rider(ObjId id, std::optional<Tile> current) {
  const Tile* s = off_pos.get(id);
  if (!s) return false;
  Tile stale = *s;
  // Once the stale list no longer holds the id, the record has nothing to describe and is dropped.
  if (!holds(lists.get(stale), id)) {
    off_pos.take(id);
    return false;
  }
  if (!off_map.contains(id)) return false;
  // The list entry stays in both cases; only listed_at follows the current position, naming the
  // stale tile when the two agree and nothing otherwise.
  if (current == stale)
    listed_at.insert(id, stale);
  else
    listed_at.take(id);
  return true;
}

// ---- birds ---------------------------------------------------------------------

BirdIndex::BirdIndex(std::int32_t width_tiles, std::int32_t height_tiles) {
  // The range tests come before the product, so that only positive sizes are converted to size_t.
  // A size that fails returns without setting width_ and height_.
  if (width_tiles <= 0 || height_tiles <= 0 || width_tiles > 0x7FFF || height_tiles > 0x7FFF ||
      std::size_t(width_tiles) * std::size_t(height_tiles) > GRID_LIMIT)
    return;
  width_ = width_tiles;
  height_ = height_tiles;
}

std::uint64_t* BirdIndex::head(Tile t, bool make) {
  if (on_grid(t)) {
    // The grid is allocated whole when the first bird is placed on it; until then a lookup without
    // make gives null.
    if (grid_.empty()) {
      if (!make) return nullptr;
      grid_.assign(std::size_t(width_) * std::size_t(height_), NONE);
    }
    return &grid_[std::size_t(t.y) * std::size_t(width_) + std::size_t(t.x)];
  }
  if (make) return &far_.try_emplace(t, NONE).first->second;
  auto it = far_.find(t);
  return it == far_.end() ? nullptr : &it->second;
}

const std::uint64_t* BirdIndex::head(Tile t) const {
  if (on_grid(t)) return grid_.empty() ? nullptr : &grid_[std::size_t(t.y) * std::size_t(width_) + std::size_t(t.x)];
  auto it = far_.find(t);
  return it == far_.end() ? nullptr : &it->second;
}

void BirdIndex::unlink(std::uint64_t p, Tile t) {
  std::uint64_t* h = head(t, false);
  if (!h) return;
  // ref points at the link that leads to a bird, be it the head or another slot's next, so the
  // first bird of a chain needs no case of its own.
  std::uint64_t* ref = h;
  while (*ref != p && *ref != NONE) ref = &slot_in(*ref).next;
  if (*ref == p) *ref = std::exchange(slot_in(p).next, NONE);
  // A far tile's entry goes with its last bird. h points into that entry and is dead after the
  // erase.
  if (*h == NONE && !on_grid(t)) far_.erase(t);
}

void BirdIndex::link(std::uint64_t p, Tile t) {
  // Chains are kept in rising order of packed key, so at() lists a tile's birds by owner and then
  // by index, whatever order they came in.
  std::uint64_t* ref = head(t, true);
  while (*ref != NONE && *ref < p) ref = &slot_in(*ref).next;
  slot_in(p).next = *ref;
  *ref = p;
}

void BirdIndex::place(BirdKey k, Tile t, std::uint64_t stamp) {
  // Chains hold packed keys rather than pointers, so they stay valid when these resizes move the
  // slots.
  if (k.first >= owners_.size()) owners_.resize(std::size_t{k.first} + 1);
  auto& own = owners_[k.first];
  if (k.second >= own.size()) own.resize(std::size_t{k.second} + 1);
  const std::uint64_t p = pack(k);
  Slot& s = own[k.second];
  // Stamp 0 marks a slot without a bird, so the stamp passed in must not be 0; callers pass
  // ++stamp. A bird already placed is unlinked while the slot still names its old tile, and only a
  // new one raises the count.
  if (s.at.stamp != 0)
    unlink(p, s.at.tile);
  else
    ++count_;
  s.at = At{t, stamp};
  link(p, t);
}

void BirdIndex::remove(BirdKey k) {
  const std::uint64_t p = pack(k);
  const Slot* s = slot(p);
  if (!s || s->at.stamp == 0) return;
  unlink(p, s->at.tile);
  slot_in(p).at = At{};
  --count_;
}

std::vector<BirdKey> BirdIndex::at(Tile t) const {
  std::vector<BirdKey> out;
  const std::uint64_t* h = head(t);
  // A packed key holds the index in its low eight bits and the owner above them: 770 is owner 3,
  // index 2.
  for (std::uint64_t p = h ? *h : NONE; p != NONE; p = slot(p)->next)
    out.emplace_back(static_cast<std::uint32_t>(p >> 8), static_cast<std::uint8_t>(p & 0xFF));
  return out;
}

bool BirdIndex::operator==(const BirdIndex& o) const {
  if (count_ != o.count_) return false;
  const std::size_t n = std::max(owners_.size(), o.owners_.size());
  for (std::size_t i = 0; i < n; ++i) {
    // The slot tables do not shrink when birds go, so they may differ in length between equal
    // indexes; a missing slot compares as an empty one. The chains follow from the tiles and are
    // not compared.
    const std::size_t m = std::max(i < owners_.size() ? owners_[i].size() : 0, i < o.owners_.size() ? o.owners_[i].size() : 0);
    for (std::size_t j = 0; j < m; ++j) {
      const auto p = pack({static_cast<std::uint32_t>(i), static_cast<std::uint8_t>(j)});
      const Slot* a = slot(p);
      const Slot* b = o.slot(p);
      if ((a ? a->at : At{}) != (b ? b->at : At{})) return false;
    }
  }
  return true;
}

void TilePeople::bird_join(std::uint32_t owner, std::uint8_t index, std::int16_t x, std::int16_t y) {
  const Tile t{x, y};
  const BirdKey key{owner, index};
  // A bird already on the tile keeps its stamp here, whereas bird_move gives it a new one even on
  // the same tile.
  if (const auto* a = birds.find(key); a && a->tile == t) return;
  birds.place(key, t, ++stamp);
}

void TilePeople::bird_leave(std::uint32_t owner, std::uint8_t index) { birds.remove({owner, index}); }

void TilePeople::bird_move(std::uint32_t owner, std::uint8_t index, std::int16_t x, std::int16_t y) {
  birds.place({owner, index}, Tile{x, y}, ++stamp);
}

std::vector<BirdKey> TilePeople::birds_at(std::int16_t x, std::int16_t y) const { return birds.at(Tile{x, y}); }

bool TilePeople::quiet_at(std::int16_t x, std::int16_t y) const {
  const Tile t{x, y};
  if (!lists.none_at(t) || !birds.none_at(t)) return false;
  if (!bodies.empty() && bodies.contains(t)) return false;
  // A link counts for the tile where its body lies, not for the tile whose people list holds that
  // body.
  return std::none_of(body_links.begin(), body_links.end(), [&](const BodyLink& l) { return l.body_tile == t; });
}

// ---- order stamps --------------------------------------------------------------

void TilePeople::add_sub(std::int16_t x, std::int16_t y) {
  auto& v = subs[Tile{x, y}];
  // The newest stamp goes to the front, so index 0 of sub_stamp is the latest sub.
  v.insert(v.begin(), ++stamp);
}

std::optional<std::uint64_t> TilePeople::sub_stamp(std::int16_t x, std::int16_t y, std::size_t index,
                                                   std::size_t count) const {
  auto it = subs.find(Tile{x, y});
  if (it == subs.end()) return std::nullopt;
  const auto& v = it->second;
  // There may be fewer stamps than the count, but not more. Two stamps with a count of 3 answer
  // indexes 0 and 1 and give none for 2.
  if (v.size() > count || index >= v.size()) return std::nullopt;
  return v[index];
}

void TilePeople::add_effect() { effects.push_back(++stamp); }
void TilePeople::add_puff() { puffs.push_back(++stamp); }

namespace {
void retain(std::vector<std::uint64_t>& v, std::span<const bool> keep) {
  // Flags and stamps are paired by position, so when their counts differ no stamp can be matched
  // and all are dropped. Otherwise stamps 4, 7, 9 with flags true, false, true leave 4, 9.
  if (keep.size() != v.size()) {
    v.clear();
    return;
  }
  std::size_t out = 0;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (keep[i]) v[out++] = v[i];
  v.resize(out);
}
}  // namespace

void TilePeople::retain_effects(std::span<const bool> keep) { retain(effects, keep); }
void TilePeople::retain_puffs(std::span<const bool> keep) { retain(puffs, keep); }

// ---- bodies --------------------------------------------------------------------

bool TilePeople::add_body(ObjId id, std::int16_t x, std::int16_t y) {
  mark(id);
  Tile t{x, y};
  auto& list = bodies[t];
  if (holds(list, id)) return false;
  list.insert(list.begin(), id);
  body_tile.insert(id, t);
  return true;
}

std::span<const ObjId> TilePeople::bodies_at(std::int16_t x, std::int16_t y) const {
  auto it = bodies.find(Tile{x, y});
  return it == bodies.end() ? std::span<const ObjId>{} : std::span<const ObjId>(it->second);
}

void TilePeople::remove_body(ObjId id) {
  mark(id);
  const Tile* bt = body_tile.get(id);
  if (!bt) return;
  Tile t = *bt;
  // The order of the bodies before the removal decides below which of them lay behind which.
  std::vector<ObjId> old;
  if (auto it = bodies.find(t); it != bodies.end()) old = it->second;
  auto first_in_old = [&](ObjId o) { return std::find(old.begin(), old.end(), o); };

  std::vector<BodyLink> kept;
  kept.reserve(body_links.size());
  for (const auto& l : body_links) {
    if (l.body_tile != t) {
      kept.push_back(l);
      continue;
    }
    auto* p = lists.get_mut(l.list);
    if (l.body == id) {
      // The link of the removed body itself: the bodies hung behind it leave the people list, the
      // id stays in it, and the link is not kept.
      if (p) cut_behind(*p, id, {});
      continue;
    }
    auto o_at = first_in_old(l.body);
    auto id_at = first_in_old(id);
    // Another body's link: its tail can hold the id only if the id lay behind that body. Removing
    // 5 from bodies 8, 5, 3 turns the people list 4, 8, 5, 3 of body 8 into 4, 8, 3; an entry in
    // front of 8 would stay.
    if (p && o_at != old.end() && id_at != old.end() && id_at > o_at) {
      auto o_in_p = std::find(p->begin(), p->end(), l.body);
      if (o_in_p != p->end()) {
        auto id_in_p = std::find(o_in_p + 1, p->end(), id);
        if (id_in_p != p->end()) p->erase(id_in_p);
      }
    }
    kept.push_back(l);
  }
  body_links = std::move(kept);

  body_tile.take(id);
  if (auto it = bodies.find(t); it != bodies.end()) {
    std::erase(it->second, id);
    // quiet_at only asks whether the tile has an entry, so an empty list left here would keep the
    // tile from counting as quiet.
    if (it->second.empty()) bodies.erase(it);
  }
}

std::vector<ObjId> TilePeople::take_bodies(std::int16_t x, std::int16_t y) {
  Tile t{x, y};
  std::vector<ObjId> taken;
  if (auto it = bodies.find(t); it != bodies.end()) {
    taken = std::move(it->second);
    bodies.erase(it);
  }
  // The links go without cutting the people lists they name, unlike in remove_body.
  std::erase_if(body_links, [&](const BodyLink& l) { return l.body_tile == t; });
  for (ObjId id : taken) {
    body_tile.take(id);
    mark(id);
  }
  return taken;
}

void TilePeople::leave_listed(ObjId id) {
  // Searches all lists instead of relying on listed_at, which names one tile at most. The tiles
  // are gathered first because the spans from sorted view the very lists the removal changes.
  std::vector<Tile> found;
  for (const auto& [t, ids] : lists.sorted())
    if (holds(ids, id)) found.push_back(t);
  for (Tile t : found) {
    lists.remove_id(t, id);
    lists.drop_if_empty(t);
  }
}

void TilePeople::relink_stale(ObjId id, std::span<const ObjId> tail, std::int16_t bx, std::int16_t by) {
  std::optional<Tile> first;
  for (const auto& [t, ids] : lists.sorted())
    if (holds(ids, id)) {
      first = t;
      break;
    }
  if (!first) return;
  std::vector<ObjId> copy(tail.begin(), tail.end());  // the tail may be a view of a list
  // The list was just found to hold the id, so get_mut does not give null here.
  cut_behind(*lists.get_mut(*first), id, copy);
  body_links.push_back(BodyLink{*first, id, Tile{bx, by}});
}

bool TilePeople::same_lists(const TilePeople& o) const {
  // The stamp counter is compared too, so equal lists reached through a different number of
  // stamped events still differ; sync is left out.
  return lists == o.lists && listed_at == o.listed_at && bodies == o.bodies && body_tile == o.body_tile &&
         off_map == o.off_map && until_moved == o.until_moved && join_stamp == o.join_stamp && puffs == o.puffs &&
         subs == o.subs && body_links == o.body_links && off_pos == o.off_pos && mirrors == o.mirrors &&
         birds == o.birds && effects == o.effects && stamp == o.stamp;
}

void lay_body_lists(TilePeople& people, ObjId id, std::int16_t x, std::int16_t y, bool fix) {
  people.leave(id);
  if (fix) people.leave_listed(id);
  auto now = people.bodies_at(x, y);
  // Copied before add_body, which changes the list that now views and puts the id at its front;
  // the tail must hold only the bodies that lay there before.
  std::vector<ObjId> old(now.begin(), now.end());
  bool added = people.add_body(id, x, y);
  if (!fix && added) people.relink_stale(id, old, x, y);
}

bool riding(const World& world, ObjId id) {
  if (!world.obj(id).data.civilian()) return false;  // only classes 11 to 30 are people
  auto person = world::Person::load(world, id);
  if (!person || person->goals.empty()) return false;
  const auto* goal = &person->goals.front();
  // A compound goal is judged by its first sub-goal, one level deep.
  if (goal->kind() == GOAL_COMPOUND) {
    if (goal->sub.empty()) return false;
    goal = &goal->sub.front();
  }
  std::uint8_t stage = goal->raw[GOAL_STAGE];
  return goal->kind() == GOAL_RIDE && (stage == 2 || stage == 3);
}

}  // namespace sim::world::tile_people
