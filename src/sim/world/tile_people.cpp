#include "sim/world/tile_people.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "base/text.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/block_grid.hpp"

namespace sim::world::tile_people {

namespace {

constexpr std::uint8_t GOAL_COMPOUND = 6;
constexpr std::uint8_t GOAL_RIDE = 10;
constexpr std::size_t GOAL_STAGE = 0x0C;  // the ride goal's stage byte

std::uint32_t u16_or(Tile t) {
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
    std::size_t n = 0;
    while (n < a->size() && (*a)[n] != EMPTY) ++n;
    return {a->data(), n};
  }
  return std::get<std::vector<ObjId>>(v_);
}

void TileList::push_front(ObjId id) {
  if (auto* a = std::get_if<Inline>(&v_)) {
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
    std::vector<ObjId> v(s.begin(), s.end());
    v_ = std::move(v);
  }
  return std::get<std::vector<ObjId>>(v_);
}

void TileList::remove_all(ObjId id) {
  if (auto* a = std::get_if<Inline>(&v_)) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < a->size() && (*a)[i] != EMPTY; ++i)
      if ((*a)[i] != id) (*a)[out++] = (*a)[i];
    for (; out < a->size(); ++out) (*a)[out] = EMPTY;
    return;
  }
  std::erase(std::get<std::vector<ObjId>>(v_), id);
}

// ---- TileLists ---------------------------------------------------------------

TileLists::TileLists(std::int32_t width_blocks, std::int32_t height_blocks)
    : width_tiles_(static_cast<std::int32_t>(std::clamp<std::int64_t>(tiles_across(std::int64_t{width_blocks}), 0, 0x7FFF))),
      height_tiles_(static_cast<std::int32_t>(std::clamp<std::int64_t>(tiles_across(std::int64_t{height_blocks}), 0, 0x7FFF))) {}

bool TileLists::is_dense(Tile t) const {
  return t.x >= 0 && t.y >= 0 && t.x < width_tiles_ && t.y < height_tiles_ && u16_or(t) <= DENSE_LIMIT;
}

std::optional<std::size_t> TileLists::dense_index(Tile t) const {
  if (u16_or(t) >> shift_ != 0) return std::nullopt;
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
    return i ? &dense_[*i].list() : nullptr;
  }
  if (far_.empty()) return nullptr;
  auto it = far_.find(t);
  return it == far_.end() ? nullptr : &it->second;
}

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
}

void TileLists::make_entry(Tile t) {
  if (!is_dense(t)) {
    far_.try_emplace(t);
    return;
  }
  if (u16_or(t) >> shift_ != 0) grow(t.x, t.y);
  std::size_t i = std::size_t{static_cast<std::uint16_t>(t.x)} | std::size_t{static_cast<std::uint16_t>(t.y)} << shift_;
  if (i >= dense_.size()) dense_.resize(((i >> shift_) + 1) << shift_);
}

void TileLists::push_front(Tile t, ObjId id) {
  make_entry(t);
  if (is_dense(t)) {
    dense_[*dense_index(t)].push_front(id);
    return;
  }
  auto& v = far_[t];
  v.insert(v.begin(), id);
}

void TileLists::remove_id(Tile t, ObjId id) {
  if (is_dense(t)) {
    if (auto i = dense_index(t)) dense_[*i].remove_all(id);
    return;
  }
  if (auto it = far_.find(t); it != far_.end()) std::erase(it->second, id);
}

void TileLists::drop_if_empty(Tile t) {
  if (is_dense(t)) {
    if (auto i = dense_index(t); i && dense_[*i].empty()) dense_[*i].reset();
    return;
  }
  if (auto it = far_.find(t); it != far_.end() && it->second.empty()) far_.erase(it);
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
  p.sync.all_dirty = true;
  return p;
}

bool TilePeople::join(ObjId id, std::int16_t x, std::int16_t y) {
  mark(id);
  Tile t{x, y};
  lists.make_entry(t);
  if (holds(lists.get(t), id)) {
    auto prev = listed_at.insert(id, t);
    if (prev && *prev != t) lists.remove_id(*prev, id);
    return false;
  }
  lists.push_front(t, id);
  join_stamp.insert(id, ++stamp);
  auto prev = listed_at.insert(id, t);
  if (prev && *prev != t) lists.remove_id(*prev, id);
  if (const Tile* s = off_pos.get(id); s && *s != t) {
    Tile stale = *s;
    std::erase_if(mirrors, [&](const Mirror& m) { return m.id == id; });
    mirrors.push_back(Mirror{stale, id, t});
  }
  refresh_mirrors();
  return true;
}

void TilePeople::leave(ObjId id) {
  mark(id);
  if (auto t = listed_at.take(id)) {
    lists.remove_id(*t, id);
    refresh_mirrors();
  }
}

void TilePeople::join_off_pos(ObjId id, Tile l, Tile o) {
  mark(id);
  leave(id);
  join(id, l.x, l.y);
  listed_at.insert(id, o);
  if (l != o) off_pos.insert(id, l);
}

void TilePeople::refresh_mirrors() {
  if (mirrors.empty()) return;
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
  if (!holds(lists.get(stale), id)) {
    off_pos.take(id);
    return false;
  }
  if (!off_map.contains(id)) return false;
  if (current == stale)
    listed_at.insert(id, stale);
  else
    listed_at.take(id);
  return true;
}

// ---- birds ---------------------------------------------------------------------

namespace {

// Nodes of the two bird maps taken out when a bird leaves or a tile empties,
// kept (per thread) for the next bird or tile instead of freed: a bird
// flying from tile to tile, or off the map and back, allocates nothing. The
// maps hold the same entries as without them.
template <class Map>
class SpareNodes {
 public:
  // Every node is kept: they are never more than the birds, or the tiles
  // the birds stood on at once.
  void keep(typename Map::node_type n) {
    if (nodes_.capacity() < FEW) nodes_.reserve(FEW);
    nodes_.push_back(std::move(n));
  }
  std::size_t count() const { return nodes_.size(); }
  // Makes `n` nodes more, each value set by `set`, and keeps them, with
  // room for `room` kept nodes.
  template <class F>
  void stock(std::size_t n, std::size_t room, F&& set) {
    nodes_.reserve(std::max({nodes_.size() + n, room, FEW}));
    Map made;
    for (; n > 0; --n) {
      set(made.try_emplace(typename Map::key_type{}).first->second);
      nodes_.push_back(made.extract(made.begin()));
    }
  }
  // Inserts the key, through a kept node when there is one, and hands its
  // value (a kept node's as it was left) to `set`.
  template <class F>
  typename Map::iterator insert(Map& m, const typename Map::key_type& key, F&& set) {
    typename Map::iterator it;
    if (nodes_.empty()) {
      it = m.try_emplace(key).first;
    } else {
      typename Map::node_type n = std::move(nodes_.back());
      nodes_.pop_back();
      n.key() = key;
      it = m.insert(std::move(n)).position;
    }
    set(it->second);
    return it;
  }

 private:
  static constexpr std::size_t FEW = 256;
  std::vector<typename Map::node_type> nodes_;
};

using BirdMap = std::map<BirdKey, std::pair<Tile, std::uint64_t>>;
using BirdTiles = std::map<Tile, std::vector<BirdKey>>;
// Spare map nodes reused to save allocations; they hold no values.
thread_local SpareNodes<BirdMap> spare_birds;
thread_local SpareNodes<BirdTiles> spare_tiles;

constexpr std::size_t TILE_BIRDS = 8;

// `birds` is the number of birds: the tiles can take no more nodes than
// that, so the first tile found without a kept node stocks the nodes the
// other tiles may still take, once, instead of one now and then.
void index_add(BirdTiles& index, Tile t, BirdKey key, std::size_t birds) {
  auto it = index.find(t);
  if (it == index.end()) {
    if (spare_tiles.count() == 0 && birds > index.size())
      spare_tiles.stock(birds - index.size(), birds, [](std::vector<BirdKey>& keys) { keys.reserve(TILE_BIRDS); });
    // A kept node's list is empty and keeps its storage.
    it = spare_tiles.insert(index, t, [](std::vector<BirdKey>& keys) { keys.reserve(TILE_BIRDS); });
  }
  auto& keys = it->second;
  keys.insert(std::lower_bound(keys.begin(), keys.end(), key), key);
}

void index_drop(BirdTiles& index, Tile t, BirdKey key) {
  auto it = index.find(t);
  if (it == index.end()) return;
  auto& keys = it->second;
  if (auto k = std::lower_bound(keys.begin(), keys.end(), key); k != keys.end() && *k == key) keys.erase(k);
  if (keys.empty()) spare_tiles.keep(index.extract(it));
}

}  // namespace

void TilePeople::bird_join(std::uint32_t owner, std::uint8_t index, std::int16_t x, std::int16_t y) {
  Tile t{x, y};
  BirdKey key{owner, index};
  auto it = birds.find(key);
  if (it != birds.end() && it->second.first == t) return;
  std::optional<Tile> old;
  if (it != birds.end()) old = it->second.first;
  if (it != birds.end())
    it->second = {t, ++stamp};
  else
    spare_birds.insert(birds, key, [&](std::pair<Tile, std::uint64_t>& v) { v = {t, ++stamp}; });
  if (old) index_drop(bird_tiles, *old, key);
  index_add(bird_tiles, t, key, birds.size());
}

void TilePeople::bird_leave(std::uint32_t owner, std::uint8_t index) {
  auto it = birds.find({owner, index});
  if (it == birds.end()) return;
  index_drop(bird_tiles, it->second.first, it->first);
  spare_birds.keep(birds.extract(it));
}

void TilePeople::bird_move(std::uint32_t owner, std::uint8_t index, std::int16_t x, std::int16_t y) {
  auto it = birds.find({owner, index});
  if (it == birds.end()) {
    bird_join(owner, index, x, y);
    return;
  }
  const Tile t{x, y};
  index_drop(bird_tiles, it->second.first, it->first);
  it->second = {t, ++stamp};
  index_add(bird_tiles, t, it->first, birds.size());
}

std::vector<BirdKey> TilePeople::birds_at(std::int16_t x, std::int16_t y) const {
  auto it = bird_tiles.find(Tile{x, y});
  return it == bird_tiles.end() ? std::vector<BirdKey>{} : it->second;
}

// ---- order stamps --------------------------------------------------------------

void TilePeople::add_sub(std::int16_t x, std::int16_t y) {
  auto& v = subs[Tile{x, y}];
  v.insert(v.begin(), ++stamp);
}

std::optional<std::uint64_t> TilePeople::sub_stamp(std::int16_t x, std::int16_t y, std::size_t index,
                                                   std::size_t count) const {
  auto it = subs.find(Tile{x, y});
  if (it == subs.end()) return std::nullopt;
  const auto& v = it->second;
  if (v.size() > count || index >= v.size()) return std::nullopt;
  return v[index];
}

void TilePeople::add_effect() { effects.push_back(++stamp); }
void TilePeople::add_puff() { puffs.push_back(++stamp); }

namespace {
void retain(std::vector<std::uint64_t>& v, std::span<const bool> keep) {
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
      if (p) cut_behind(*p, id, {});
      continue;
    }
    auto o_at = first_in_old(l.body);
    auto id_at = first_in_old(id);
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
  std::erase_if(body_links, [&](const BodyLink& l) { return l.body_tile == t; });
  for (ObjId id : taken) {
    body_tile.take(id);
    mark(id);
  }
  return taken;
}

void TilePeople::leave_listed(ObjId id) {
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
  cut_behind(*lists.get_mut(*first), id, copy);
  body_links.push_back(BodyLink{*first, id, Tile{bx, by}});
}

bool TilePeople::same_lists(const TilePeople& o) const {
  return lists == o.lists && listed_at == o.listed_at && bodies == o.bodies && body_tile == o.body_tile &&
         off_map == o.off_map && until_moved == o.until_moved && join_stamp == o.join_stamp && puffs == o.puffs &&
         subs == o.subs && body_links == o.body_links && off_pos == o.off_pos && mirrors == o.mirrors &&
         birds == o.birds && bird_tiles == o.bird_tiles && effects == o.effects && stamp == o.stamp;
}

void lay_body_lists(TilePeople& people, ObjId id, std::int16_t x, std::int16_t y, bool fix) {
  people.leave(id);
  if (fix) people.leave_listed(id);
  auto now = people.bodies_at(x, y);
  std::vector<ObjId> old(now.begin(), now.end());
  bool added = people.add_body(id, x, y);
  if (!fix && added) people.relink_stale(id, old, x, y);
}

bool riding(const World& world, ObjId id) {
  if (!world.obj(id).data.civilian()) return false;  // only classes 11 to 30 are people
  auto person = world::Person::load(world, id);
  if (!person || person->goals.empty()) return false;
  const auto* goal = &person->goals.front();
  if (goal->kind() == GOAL_COMPOUND) {
    if (goal->sub.empty()) return false;
    goal = &goal->sub.front();
  }
  std::uint8_t stage = goal->raw[GOAL_STAGE];
  return goal->kind() == GOAL_RIDE && (stage == 2 || stage == 3);
}

}  // namespace sim::world::tile_people
