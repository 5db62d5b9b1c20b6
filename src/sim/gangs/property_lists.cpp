#include "sim/gangs/property_lists.hpp"

#include <algorithm>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/links.hpp"
#include "sim/world/tile_summary.hpp"
#include "sim/world/world.hpp"

namespace sim::gangs::property_lists {

namespace {

using world::object::Class;
using world::object::ObjId;
using Tile = world::GangTiles::Tile;

// Whether a gangster belongs to the gang through "+0x74" at place (0, 0, 0).
bool gangster_of(const world::World& w, ObjId gangster, ObjId gang) {
  return std::ranges::any_of(w.obj(gangster).links, [&](const world::object::Link& l) {
    return l.field == world::link_names::GANG && l.at == std::array<std::uint32_t, 3>{0, 0, 0} && l.target.to() == gang;
  });
}

std::uint32_t key_of(Tile t) { return std::uint32_t{t.x} << 16 | t.y; }

}  // namespace

namespace {

// A tile of the walk that some slot may list: its position, kind and
// controlling link, and its building's state.
struct Candidate {
  Tile pos;
  std::uint8_t kind = 0;
  bool free = false;
  std::uint8_t state = 0;
  ObjId controller;
  std::optional<ObjId> owner;
};

// The walk of the city's tiles, the same for every slot while the tiles and
// their links stay as they were: kept for the slots after the first.
struct Walk {
  std::uint64_t blocks = 0, generation = 0;
  std::uint32_t width = 0, height = 0;
  std::vector<world::TileLink> links;  // as they were walked
  std::vector<Candidate> tiles;

  bool fits(const world::World& w) const {
    const auto& b = w.game.city.blocks;
    return blocks == b.id() && generation == b.generation() && width == w.game.city.width &&
           height == w.game.city.height && links == w.tile_links.links();
  }
};

// Kinds 2, 6 and 7, and the main tiles of kinds 3 and 9.
bool listed_kind(std::uint8_t kind, bool part) {
  const bool multi = kind == 3 || kind == 9;
  return kind == 2 || kind == 6 || kind == 7 || (multi && !part);
}
bool listed_kind(world::tile_summary::Entry e) { return listed_kind(e.kind, e.part()); }

// The walk's test of one tile: its candidate, if some slot may list it.
// The tile's last link is the one that counts; the links' index is read in
// block order, as the walk goes, where a hash of them would be read at random.
std::optional<Candidate> candidate(const formats::save::city::Tile& tile, const world::TileLinks& links,
                                   std::size_t block, std::size_t cell, std::uint32_t x, std::uint32_t y) {
  if (!listed_kind(tile.kind, tile.a != -1)) return std::nullopt;
  const world::TileLink* link = links.find_last(block, cell);
  if (!link) return std::nullopt;
  const auto c = link->controller.to();
  const auto* b = economy::buildings::building_of(tile.body);
  if (!c || !b) return std::nullopt;
  return Candidate{Tile{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)}, tile.kind,
                   (b->bits_38_b & 0x80) == 0 && b->pause == 0, static_cast<std::uint8_t>(b->bits_38_a & 7), *c,
                   link->owner.to()};
}

void start_walk(const world::World& w, Walk& out) {
  const auto& blocks = w.game.city.blocks;
  out.blocks = blocks.id();
  out.generation = blocks.generation();
  out.width = w.game.city.width;
  out.height = w.game.city.height;
  out.links = w.tile_links.links();
  out.tiles.clear();
}

// The plain walk: column by column over the tile grid (200 x 160 tiles
// for a city no larger than the standard one), each column from row 0.
void walk_columns(const world::World& w, Walk& out) {
  start_walk(w, out);
  const auto& links = w.tile_links;
  if (links.size() == 0) return;
  const std::uint32_t bw = w.game.city.width, bh = w.game.city.height;
  const std::uint32_t cols = bw <= 40 && bh <= 32 ? 200 : 5 * bw, rows = bw <= 40 && bh <= 32 ? 160 : 5 * bh;
  for (std::uint32_t x = 0; x < cols; ++x)
    for (std::uint32_t y = 0; y < rows; ++y) {
      const auto cell = map::tile_virtuals::saved_cell(w, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
      if (!cell) continue;
      if (auto c = candidate(*cell->tile, links, cell->block, cell->cell, x, y)) out.tiles.push_back(*c);
    }
}

// The same walk read block by block, as the blocks lie in memory, then put
// in column order: every tile of the grid lies in exactly one block, so the
// order is that of the plain walk. Cities too wide for the tile positions
// take the plain walk.
void walk(const world::World& w, Walk& out) {
  constexpr std::uint32_t WIDEST = 4096;
  const std::uint32_t bw = w.game.city.width, bh = w.game.city.height;
  if (bw == 0 || bh == 0 || bw > WIDEST || bh > WIDEST) return walk_columns(w, out);
  start_walk(w, out);
  const auto& links = w.tile_links;
  if (links.size() == 0) return;
  const auto& blocks = w.game.city.blocks;
  const std::size_t count = std::min<std::size_t>(blocks.size(), std::size_t{bw} * bh);
  const auto summary = world::tile_summary::of(blocks);
  for (std::size_t j = 0; j < count; ++j) {
    const auto* b = blocks.get(j);
    if (!b) continue;
    const auto bx = static_cast<std::uint32_t>(j % bw), by = static_cast<std::uint32_t>(j / bw);
    const std::size_t cells = std::min<std::size_t>(b->tiles.size(), 25);
    const auto* e = summary.data() + j * formats::save::city::TILES_PER_BLOCK;
    for (std::size_t k = 0; k < cells; ++k) {
      if (!listed_kind(e[k])) continue;
      const auto x = static_cast<std::uint32_t>(world::block_start(bx) + k % 5), y = static_cast<std::uint32_t>(world::block_start(by) + k / 5);
      if (auto c = candidate(b->tiles[k], links, j, k, x, y)) out.tiles.push_back(*c);
    }
  }
  std::ranges::sort(out.tiles, [](const Candidate& a, const Candidate& b) {
    return std::pair{a.pos.x, a.pos.y} < std::pair{b.pos.x, b.pos.y};
  });
}

}  // namespace

namespace {

// The walk for the world: the one kept from the last rebuild while the
// tiles and their links stay as they were (a cache: the same answer as
// walking anew, only faster).
const Walk& kept_walk(const world::World& w) {
  thread_local Walk kept;
  if (!kept.fits(w)) walk(w, kept);
  if (PROPERTY_WALK_VERIFY.on()) {
    Walk fresh;
    walk_columns(w, fresh);
    const auto same = [](const Candidate& a, const Candidate& b) {
      return a.pos.x == b.pos.x && a.pos.y == b.pos.y && a.kind == b.kind && a.free == b.free &&
             a.state == b.state && a.controller == b.controller && a.owner == b.owner;
    };
    if (!std::ranges::equal(kept.tiles, fresh.tiles, same))
      base::fatal("QZ_PROPERTY_WALK_VERIFY: the kept tile walk differs from one walked afresh");
  }
  return kept;
}

// Whether a gang-held tile may be listed at all, and whether a tile of
// another holder may join its owner's list 3.
bool held_listed(const Candidate& t) { return t.free && t.state != 3; }
bool owned_listed(const Candidate& t) { return (t.kind == 3 || t.kind == 9) && t.free && t.state == 0; }

void add_held(world::GangTiles& lists, std::uint8_t kind, Tile pos) {
  switch (kind) {
    case 2: lists.tiles_1fc.push_back(pos); break;
    case 6: lists.tiles_23c.push_back(pos); break;
    case 7: lists.tiles_25c.push_back(pos); break;
    default: lists.tiles_1dc.push_back(pos); break;
  }
}

// The tiles of list 3 not in it yet, in order; how many were added.
std::uint32_t grow_21c(world::GangTiles& lists, std::span<const Tile> owned) {
  if (owned.empty()) return 0;
  // The walk meets each tile once, so only the kept list can hold it already.
  std::unordered_set<std::uint32_t> kept_21c;
  kept_21c.reserve(lists.tiles_21c.size());
  for (const Tile t : lists.tiles_21c) kept_21c.insert(key_of(t));
  std::uint32_t added = 0;
  for (const Tile t : owned)
    if (!kept_21c.contains(key_of(t))) {
      lists.tiles_21c.push_back(t);
      ++added;
    }
  return added;
}

// One slot's lists read straight from the whole walk: what the sorted
// tiles must give (QZ_PROPERTY_WALK_VERIFY).
world::GangTiles walked_lists(const world::World& w, const Walk& walk, ObjId g, const world::GangTiles& before) {
  world::GangTiles lists;
  lists.tiles_21c = before.tiles_21c;
  std::vector<Tile> owned;
  for (const Candidate& t : walk.tiles) {
    const Class cls = w.obj(t.controller).cls;
    if (cls == Class::Gang || cls == Class::Gangster) {
      const bool ours = cls == Class::Gang ? t.controller == g : gangster_of(w, t.controller, g);
      if (ours && held_listed(t)) add_held(lists, t.kind, t.pos);
    } else if (owned_listed(t) && t.owner == g) {
      owned.push_back(t.pos);
    }
  }
  (void)grow_21c(lists, owned);
  return lists;
}

}  // namespace

// One gang's tiles in walk order: those it holds (through itself or one of
// its gangsters), with their kinds, and those it owns for list 3.
struct SlotPass::Sorted {
  struct Gang {
    std::vector<std::pair<Tile, std::uint8_t>> held;
    std::vector<Tile> owned;
  };
  std::unordered_map<ObjId, Gang> gangs;
};

SlotPass::SlotPass(const world::World& w) : sorted_(std::make_unique<Sorted>()) {
  const Walk& kept = kept_walk(w);
  auto& gangs = sorted_->gangs;
  std::vector<ObjId> of_gangster;
  for (const Candidate& t : kept.tiles) {
    const Class cls = w.obj(t.controller).cls;
    if (cls == Class::Gang) {
      if (held_listed(t)) gangs[t.controller].held.emplace_back(t.pos, t.kind);
    } else if (cls == Class::Gangster) {
      if (!held_listed(t)) continue;
      // Every gang the gangster belongs to, once each.
      of_gangster.clear();
      for (const world::object::Link& l : w.obj(t.controller).links)
        if (l.field == world::link_names::GANG && l.at == std::array<std::uint32_t, 3>{0, 0, 0})
          if (const auto to = l.target.to(); to && std::ranges::find(of_gangster, *to) == of_gangster.end())
            of_gangster.push_back(*to);
      for (const ObjId g : of_gangster) gangs[g].held.emplace_back(t.pos, t.kind);
    } else if (owned_listed(t) && t.owner) {
      gangs[*t.owner].owned.push_back(t.pos);
    }
  }
}

SlotPass::~SlotPass() = default;
SlotPass::SlotPass(SlotPass&&) noexcept = default;
SlotPass& SlotPass::operator=(SlotPass&&) noexcept = default;

RebuildCounts SlotPass::rebuild(world::World& w, std::uint32_t slot) const {
  if (slot >= w.gang_slots.size()) return {};
  const ObjId g = w.gang_slots[slot].gang;
  world::GangTiles lists;
  lists.tiles_21c = w.gang_slots[slot].tiles.tiles_21c;
  std::uint32_t added = 0;
  if (const auto it = sorted_->gangs.find(g); it != sorted_->gangs.end()) {
    for (const auto& [pos, kind] : it->second.held) add_held(lists, kind, pos);
    added = grow_21c(lists, it->second.owned);
  }
  if (PROPERTY_WALK_VERIFY.on() && !(lists == walked_lists(w, kept_walk(w), g, w.gang_slots[slot].tiles)))
    base::fatal(base::cat("QZ_PROPERTY_WALK_VERIFY: the tiles sorted out for slot ", slot,
                          " give other lists than the walk"));
  const RebuildCounts counts{static_cast<std::uint32_t>(lists.tiles_1dc.size()),
                             static_cast<std::uint32_t>(lists.tiles_1fc.size()), added,
                             static_cast<std::uint32_t>(lists.tiles_23c.size()),
                             static_cast<std::uint32_t>(lists.tiles_25c.size())};
  w.gang_slots[slot].tiles = std::move(lists);
  return counts;
}

RebuildCounts rebuild_property_lists(world::World& w, std::uint32_t slot) {
  if (slot >= w.gang_slots.size()) return {};
  return SlotPass(w).rebuild(w, slot);
}

}  // namespace sim::gangs::property_lists
