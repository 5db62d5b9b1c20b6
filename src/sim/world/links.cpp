/*
 * Stores tile links and game links as plain lists and answers lookups through indexes built on
 * first use. Tile lookups go through a find index from block and tile to list places, while
 * link_map and names_2c serve views derived from the links' references. Writers must drop or patch
 * whatever their change makes stale: reference changes drop the derived views, appends also extend
 * the find index, and handing out the whole list discards everything. The link map has a second,
 * kept copy, which is patched from the touched keys where possible. Game links follow the same
 * pattern with one index of junction slots, whose stored positions must follow every insertion and
 * removal.
 */
#include "sim/world/links.hpp"

#include <algorithm>

#include "base/debug_form.hpp"
#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/world/block_grid.hpp"

namespace sim::world {

using object::Link;
using object::ObjId;
using object::Ref;

namespace {

// The tile fills the low 8 bits, so no two pairs share a key: block 3, tile 5 gives 773. link_map
// takes the key apart again with the same shift and mask.
std::uint64_t key_of(std::uint32_t block, std::uint8_t tile) { return std::uint64_t{block} << 8 | tile; }

// QZ_LINK_MAP_VERIFY: a find's answer against a walk of the list.
void verify_find(const std::vector<TileLink>& links, std::size_t block, std::size_t tile, const TileLink* got,
                 bool last) {
  const TileLink* want = nullptr;
  // For the last link each match replaces the one before; for the first, only the earliest is
  // kept.
  for (const TileLink& l : links)
    if (l.block == block && l.tile == tile && (last || !want)) want = &l;
  if (got != want)
    base::fatal(base::cat("QZ_LINK_MAP_VERIFY: the find index gives another ", last ? "last" : "first",
                          " link of block ", block, " tile ", tile, " than the list"));
}

// QZ_LINK_MAP_VERIFY: a map against the list walked from its end, where the
// first link met of each key is its last; a key of no link makes the sizes
// differ.
void verify_map(const fast_hash::LinkMap& map, const std::vector<TileLink>& links) {
  std::unordered_set<std::uint64_t> seen;
  for (auto l = links.rbegin(); l != links.rend(); ++l) {
    if (!seen.insert(key_of(l->block, l->tile)).second) continue;
    const auto m = map.find({l->block, l->tile});
    if (m == map.end() || !(m->second.first == l->controller) || !(m->second.second == l->owner))
      base::fatal(base::cat("QZ_LINK_MAP_VERIFY: the kept link map differs from the list at block ", l->block,
                            " tile ", int{l->tile}));
  }
  if (map.size() != seen.size())
    base::fatal(base::cat("QZ_LINK_MAP_VERIFY: the kept link map holds ", map.size(), " tiles, the list ",
                          seen.size()));
}

// A later link overwrites an earlier one of the same block and tile, so the last one wins and the
// map comes out smaller than the list.
std::shared_ptr<fast_hash::LinkMap> build_link_map(const std::vector<TileLink>& links) {
  auto map = std::make_shared<fast_hash::LinkMap>();
  map->reserve(links.size());
  for (const auto& l : links) (*map)[{l.block, l.tile}] = {l.controller, l.owner};
  return map;
}
}  // namespace

namespace fast_hash {
std::shared_ptr<const LinkMap> link_map(const std::vector<TileLink>& links) { return build_link_map(links); }
}  // namespace fast_hash

// ---- tile links ------------------------------------------------------------

namespace {
// The find index's table place for a key of the first `blocks` blocks; none
// for a key its hash table holds.
std::optional<std::size_t> dense_slot(std::uint32_t block, std::uint8_t tile, std::size_t blocks) {
  // The tile bound matters as much as the block bound: a larger tile would land on a place
  // belonging to the next block.
  if (block >= blocks || tile >= BLOCK_TILES) return std::nullopt;
  return std::size_t{block} * BLOCK_TILES + tile;
}
}  // namespace

// Places must be added in ascending order, since the first one of a key becomes its answer and
// later ones queue up in `more`. Places 4, 9 and 12 of one key store 5 in the dense table (place +
// 1, with 0 for none) and 9, 12 in `more`.
void TileLinks::FindIndex::add(std::uint32_t block, std::uint8_t tile, std::size_t place) {
  bool first = false;
  if (const auto i = dense_slot(block, tile, DENSE_BLOCKS); i && place < 0xFFFFFFFFu) {
    if (*i >= dense.size()) dense.resize(*i + 1, 0);
    first = dense[*i] == 0;
    if (first) dense[*i] = static_cast<std::uint32_t>(place + 1);
  } else {
    first = rest.try_emplace(key_of(block, tile), place).second;
  }
  if (!first) more[key_of(block, tile)].push_back(place);
}

std::optional<std::size_t> TileLinks::FindIndex::find(std::uint32_t block, std::uint8_t tile) const {
  if (const auto i = dense_slot(block, tile, DENSE_BLOCKS)) {
    if (*i < dense.size() && dense[*i] != 0) return dense[*i] - 1;
    // A key within the dense range can still sit in `rest` if its place was too large for a 32-bit
    // entry, so the hash table is skipped only when empty.
    if (rest.empty()) return std::nullopt;
  }
  const auto it = rest.find(key_of(block, tile));
  return it == rest.end() ? std::nullopt : std::optional<std::size_t>(it->second);
}

namespace {
// Out of line, so that the index's getter stays small enough to inline into
// every find.
template <class Index>
[[gnu::noinline]] Index build_index(const std::vector<TileLink>& links) {
  Index index;
  // A first pass finds the highest dense place in use, so the table is allocated once and not
  // regrown by the adds.
  std::size_t top = 0;
  for (const auto& l : links)
    if (const auto i = dense_slot(l.block, l.tile, Index::DENSE_BLOCKS)) top = std::max(top, *i + 1);
  index.dense.assign(top, 0);
  for (std::size_t i = 0; i < links.size(); ++i) index.add(links[i].block, links[i].tile, i);
  return index;
}
}  // namespace

const TileLinks::FindIndex& TileLinks::find_index() const {
  return find_.get([this] { return build_index<FindIndex>(links_); });
}

const TileLink* TileLinks::find(std::size_t block, std::size_t tile) const {
  // The bounds are tested before the narrowing casts; otherwise tile 256 would become tile 0 and
  // return another tile's link.
  if (block > 0xFFFFFFFFu || tile > 255) return nullptr;
  const auto at = find_index().find(static_cast<std::uint32_t>(block), static_cast<std::uint8_t>(tile));
  const TileLink* l = at ? &links_[*at] : nullptr;
  if (LINK_MAP_VERIFY.on()) [[unlikely]]
    verify_find(links_, block, tile, l, false);
  return l;
}

const TileLink* TileLinks::find_last(std::size_t block, std::size_t tile) const {
  if (block > 0xFFFFFFFFu || tile > 255) return nullptr;
  const auto b = static_cast<std::uint32_t>(block);
  const auto t = static_cast<std::uint8_t>(tile);
  const FindIndex& index = find_index();
  const auto first = index.find(b, t);
  const TileLink* l = first ? &links_[*first] : nullptr;
  // `more` holds only second and later places, in list order, so its back is the last link.
  // Without an entry there, the first link is also the last.
  if (first && !index.more.empty())
    if (const auto it = index.more.find(key_of(b, t)); it != index.more.end() && !it->second.empty())
      l = &links_[it->second.back()];
  if (LINK_MAP_VERIFY.on()) [[unlikely]]
    verify_find(links_, block, tile, l, true);
  return l;
}

// The caller may change the controller and owner through the pointer, so the derived views are
// dropped and the key is noted beforehand. The block and tile must stay as they are, because the
// find index is kept. With several links on a tile this gives the first.
TileLink* TileLinks::find_mut(std::size_t block, std::size_t tile) {
  drop_shared();
  TileLink* l = const_cast<TileLink*>(find(block, tile));
  if (l) touch(key_of(l->block, l->tile));
  return l;
}

void TileLinks::clear_refs(std::size_t block, std::size_t tile) {
  if (block > 0xFFFFFFFFu || tile > 255) return;
  const auto b = static_cast<std::uint32_t>(block);
  const auto t = static_cast<std::uint8_t>(tile);
  const FindIndex& index = find_index();
  const auto first = index.find(b, t);
  // Returning before drop_shared keeps the derived views when the tile has no link and nothing
  // changes.
  if (!first) return;
  drop_shared();
  touch(key_of(b, t));
  const auto clear = [](TileLink& l) {
    l.controller = Ref();
    l.owner = Ref();
  };
  // Every link of the tile is cleared, the first here and the others through `more`. The links
  // stay in the list, so the find index remains valid.
  clear(links_[*first]);
  if (index.more.empty()) return;
  if (const auto it = index.more.find(key_of(b, t)); it != index.more.end())
    for (const std::size_t i : it->second) clear(links_[i]);
}

void TileLinks::touch(std::uint64_t key) { kept_.touched.insert(key); }

std::shared_ptr<const fast_hash::LinkMap> TileLinks::link_map() const {
  return map_.get([this]() -> std::shared_ptr<const fast_hash::LinkMap> {
    Kept& k = kept_;
    // The keys touched since the last map are written again; a link is
    // changed through find_mut before the next map is asked for, so the
    // map then holds every key and the touched keys start afresh. Writing
    // them again is cheaper than building afresh, which allocates every
    // node again.
    if (k.map && k.unique && k.map.use_count() == 1) {
      // The map is written in place only when nobody else holds it, since an earlier caller may
      // still be reading it. `unique` matters because find gives a key's first link while a full
      // build keeps the last.
      for (const std::uint64_t key : k.touched)
        if (const TileLink* l = find(key >> 8, key & 0xFF)) (*k.map)[{l->block, l->tile}] = {l->controller, l->owner};
    } else {
      k.map = build_link_map(links_);
      // Equal sizes mean that no two links share a key; 10 links giving 9 entries leave this
      // false, and the next map is built in full.
      k.unique = k.map->size() == links_.size();
    }
    k.touched.clear();
    if (LINK_MAP_VERIFY.on()) verify_map(*k.map, links_);
    return k.map;
  });
}

// Tells whether some tile link has this object as its controller; owners are not considered. The
// set is collected once and serves until drop_shared.
bool TileLinks::names_2c(ObjId id) const {
  return controllers_
      .get([this] {
        id_set::IdSet set;
        for (const auto& l : links_)
          if (auto c = l.controller.to()) set.insert(*c);
        return set;
      })
      .contains(id);
}

void TileLinks::push_link(TileLink link) {
  drop_shared();
  if (kept_.map && kept_.map->contains({link.block, link.tile})) kept_.unique = false;
  touch(key_of(link.block, link.tile));
  // The size before the append is the new link's place, so this must come before push_back. An
  // index not yet built needs nothing, as its first use will read the whole list.
  if (auto* index = find_.built()) index->add(link.block, link.tile, links_.size());
  links_.push_back(std::move(link));
}

// The caller can change keys, order and length, so nothing derived from the list can be kept. Do
// not hold the reference across a lookup: that builds the index again, and later writes through
// the reference would not drop it.
std::vector<TileLink>& TileLinks::links_mut() {
  find_.reset();
  drop_shared();
  kept_.map.reset();
  kept_.touched.clear();
  return links_;
}

// Drops only what depends on the controller and owner. The find index stays, as does the kept map,
// which link_map can patch once this has released its share of it.
void TileLinks::drop_shared() {
  map_.reset();
  controllers_.reset();
}

// ---- game links ------------------------------------------------------------

std::optional<std::uint8_t> GameLinks::slot_of(const Link& l) {
  // Only a link whose second and third places are zero counts as a junction slot, the same shape
  // that junction_set appends.
  if (l.at[1] != 0 || l.at[2] != 0) return std::nullopt;
  if (l.field == JUNCTION_SLOTS[0]) return 0;
  if (l.field == JUNCTION_SLOTS[1]) return 1;
  return std::nullopt;
}

const GameLinks::JunctionIndex& GameLinks::junction_index() const {
  return junctions_.get([this] {
    JunctionIndex index;
    for (std::size_t i = 0; i < links_.size(); ++i) {
      auto slot = slot_of(links_[i]);
      if (!slot) continue;
      auto& e = index.try_emplace(links_[i].at[0], std::array<std::uint32_t, 2>{NONE, NONE}).first->second;
      // The first link of a junction and slot wins. If places 2 and 6 both hold slot 1 of junction
      // 40, its entry is {NONE, 2}.
      if (e[*slot] == NONE) e[*slot] = static_cast<std::uint32_t>(i);
    }
    return index;
  });
}

std::optional<std::uint32_t> GameLinks::junction_pos(std::uint8_t slot, std::uint32_t junction) const {
  const auto& index = junction_index();
  std::optional<std::uint32_t> found;
  if (auto it = index.find(junction); it != index.end() && it->second[slot & 1] != NONE)
    found = it->second[slot & 1];
  if (glinks_verify()) {
    std::optional<std::uint32_t> scan;
    for (std::size_t i = 0; i < links_.size(); ++i)
      if (slot_of(links_[i]) == (slot & 1) && links_[i].at[0] == junction) {
        scan = static_cast<std::uint32_t>(i);
        break;
      }
    if (scan != found)
      base::fatal(base::cat("QZ_GLINKS_VERIFY: junction ", junction, " ", JUNCTION_SLOTS[slot & 1], ": index ",
                            base::debug_opt(found), ", list ", base::debug_opt(scan)));
  }
  return found;
}

// An empty answer covers two cases: the junction has no such link, or the link is there but names
// no object.
std::optional<ObjId> GameLinks::junction_get(std::uint8_t slot, std::uint32_t junction) const {
  auto pos = junction_pos(slot, junction);
  if (!pos) return std::nullopt;
  return links_[*pos].target.to();
}

void GameLinks::junction_set(std::uint8_t slot, std::uint32_t junction, std::optional<ObjId> target) {
  slot &= 1;
  if (auto pos = junction_pos(slot, junction)) {
    // Clearing a target leaves the link in the list with a null reference, so no position in the
    // index moves.
    links_[*pos].target = target ? Ref(object::To{*target}) : Ref(object::Null{});
    return;
  }
  if (!target) return;
  // The index exists now: junction_pos built it.
  auto* index = junctions_.built();
  auto& e = index->try_emplace(junction, std::array<std::uint32_t, 2>{NONE, NONE}).first->second;
  // The position is taken before the append: with 12 links in the list, the new one is at 12.
  e[slot] = static_cast<std::uint32_t>(links_.size());
  links_.push_back(Link{JUNCTION_SLOTS[slot], {junction, 0, 0}, object::To{*target}});
}

void GameLinks::push(Link link) {
  if (auto* index = junctions_.built()) {
    if (auto slot = slot_of(link)) {
      auto& e = index->try_emplace(link.at[0], std::array<std::uint32_t, 2>{NONE, NONE}).first->second;
      // An earlier link for the same slot keeps its entry, as it would in a fresh build.
      if (e[*slot] == NONE) e[*slot] = static_cast<std::uint32_t>(links_.size());
    }
  }
  links_.push_back(std::move(link));
}

Link GameLinks::remove(std::size_t pos) {
  if (pos >= links_.size())
    base::fatal(base::cat("removal index (is ", pos, ") should be < len (is ", links_.size(), ")"));
  Link out = std::move(links_[pos]);
  links_.erase(links_.begin() + static_cast<std::ptrdiff_t>(pos));
  if (auto* index = junctions_.built()) {
    if (slot_of(out)) {
      // Removing a junction link can bring forward a later link of the same slot, which the index
      // does not record, so it is rebuilt on next use.
      junctions_.reset();
    } else {
      for (auto& [id, e] : *index)
        for (auto& p : e)
          if (p != NONE && p > pos) --p;
    }
  }
  return out;
}

// The index is dropped beforehand because edits through the reference go unseen; a junction lookup
// made while still editing would build it too early.
std::vector<Link>& GameLinks::links_mut() {
  junctions_.reset();
  return links_;
}

}  // namespace sim::world
