/*
 * Collects the drawables of one frame, for the whole map or a tile rectangle. objects_where first
 * gathers people, birds, stamped effects, puffs and stamped sub records into a Work under sort
 * keys, then stores them tile by tile. Bodies, objects on no tile list, unstamped sub records and
 * unstamped effects follow in that order, and the seen flags keep the pass over unlisted objects
 * from repeating what was handled before. The sub_offsets cache gives a rectangle the running sub
 * record numbers without counting the whole map again.
 */
#include "game/views/street/gather.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "base/fatal.hpp"
#include "formats/save/city.hpp"
#include "sim/people/birds.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"

namespace game::views::street {

using sim::world::object::Class;

namespace sub_offsets {

namespace {
struct Holder {
  std::optional<Cache> cache;
  bool borrowed = false;
};
Holder& holder() {
  // A cache: the same answer as computing anew, only faster.
  thread_local Holder h;
  return h;
}

// Adds up in 64 bits so that the limit is applied to the true total and not to a wrapped one.
std::uint32_t block_subs(const formats::save::city::Block& b) {
  std::uint64_t n = 0;
  for (const auto& t : b.tiles) n += t.base.subs.size();
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(n, 0xFFFFFFFFu));
}
}  // namespace

// Recounts all blocks when there is no cache, the stamps don't follow these blocks or the block
// count differs; otherwise only the blocks that catch_up reports. The result is a reference into
// this thread's cache, which a later call may overwrite. The borrowed flag covers the update alone
// and stops the program if it is entered again meanwhile.
const Cache& updated(const formats::save::city::Blocks& blocks) {
  Holder& h = holder();
  if (h.borrowed) base::fatal("street sub-record cache already borrowed");
  h.borrowed = true;
  bool changed = false;
  if (!h.cache || !h.cache->stamps.follows(blocks) || h.cache->counts.size() != blocks.size()) {
    Cache c;
    c.stamps.take(blocks);
    c.counts.reserve(blocks.size());
    for (const auto& b : blocks) c.counts.push_back(block_subs(b));
    h.cache = std::move(c);
    changed = true;
  } else {
    Cache& c = *h.cache;
    c.stamps.catch_up(blocks, [&](std::size_t i) {
      const std::uint32_t n = block_subs(blocks[i]);
      if (n != c.counts[i]) changed = true;
      c.counts[i] = n;
    });
  }
  Cache& c = *h.cache;
  // prefix[b] is the number of sub records before block b, with the total as one extra entry:
  // counts 2, 0, 3 give 0, 2, 2, 5. Changed blocks whose counts stay equal need no rebuild.
  if (changed || c.prefix.size() != c.counts.size() + 1) {
    c.prefix.assign(1, 0);
    std::uint32_t sum = 0;
    for (std::uint32_t n : c.counts) c.prefix.push_back(sum += n);
  }
  h.borrowed = false;
  return c;
}

// Returns the cache as it stands, without bringing it up to date; it is empty until updated has
// run on this thread.
const std::optional<Cache>& current() { return holder().cache; }

}  // namespace sub_offsets

Objects objects_by_tile(const sim::world::World& w) {
  return objects_where(w, sim::world::tiles_across(w.city_width()), sim::world::tiles_across(w.city_height()), Filter::every());
}

Objects objects_in_rect(const sim::world::World& w, std::int32_t width, std::int32_t height, std::int32_t x0,
                        std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  return objects_where(w, width, height, Filter::rect(x0, y0, x1, y1));
}

namespace {

using TileOrder = std::pair<std::int16_t, std::int16_t>;

// seen is indexed by object id. per_tile is an ordered map, so tiles are stored by x and then y.
// stamped_subs remembers which sub records had a stamp, for placing unstamped effects at the end,
// and loose_subs holds back those without one.
struct Work {
  std::vector<std::uint8_t> seen;
  std::map<TileOrder, std::vector<std::pair<std::uint64_t, Drawable>>> per_tile;
  std::set<std::tuple<std::int16_t, std::int16_t, std::uint16_t>> stamped_subs;
  std::vector<std::pair<TileKey, Drawable>> loose_subs;

  void mark(ObjId id) {
    // An id may lie beyond the object store, so the flags grow to fit; the pass that reads them
    // limits itself to the store's size.
    if (id >= seen.size()) seen.resize(std::size_t{id} + 1, 0);
    seen[id] = 1;
  }
  void push(std::int16_t x, std::int16_t y, std::uint64_t k, const Drawable& d) {
    per_tile[{x, y}].emplace_back(k, d);
  }
};

bool on(std::int64_t x, std::int64_t y, std::int32_t width, std::int32_t height) {
  return x >= 0 && y >= 0 && x < width && y < height;
}

// Calls f(x, y) for each tile of the filter's rectangle on the int16 grid,
// column by column.
template <class F>
void each_tile_of(const Filter& f, F&& fn) {
  // Clamping keeps the int16 casts exact. The counters are int32 because an int16 one could never
  // pass 32767 to end the loop.
  const std::int32_t xa = std::max(f.x0, -32768), xb = std::min(f.x1, 32767);
  const std::int32_t ya = std::max(f.y0, -32768), yb = std::min(f.y1, 32767);
  for (std::int32_t x = xa; x <= xb; ++x)
    for (std::int32_t y = ya; y <= yb; ++y) fn(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

}  // namespace

Objects objects_where(const sim::world::World& w, std::int32_t width, std::int32_t height, const Filter& f) {
  const auto& tp = w.tile_people;
  Work k;
  k.seen.assign(w.objects.size(), 0);

  // People on tiles.
  auto person = [&](std::int16_t x, std::int16_t y, ObjId id) {
    // Marked before any test, so that a listed person rejected here isn't tried again as an
    // unlisted object. A rectangle marks no one here, and the later pass searches the tile lists
    // instead.
    if (f.all) k.mark(id);
    if (!f.passes(x, y)) return;
    const auto d = object_drawable(w, width, height, id);
    if (!d) return;
    // Keys sort largest first, so a person without a join stamp goes behind the stamped entries of
    // the tile.
    std::uint64_t key = 0;
    if (tp.listed_at.has(id))
      if (const auto* s = tp.join_stamp.get(id)) key = *s;
    k.push(x, y, key, *d);
  };
  if (f.all) {
    for (const auto& [t, ids] : tp.tiles())
      for (ObjId id : ids) person(t.x, t.y, id);
  } else {
    each_tile_of(f, [&](std::int16_t x, std::int16_t y) {
      const auto ids = tp.at(x, y);
      for (std::size_t i = 0; i < ids.size(); ++i) person(x, y, ids[i]);
    });
  }

  // Birds, by tile and stamp: every bird, or the view's tiles in key order.
  {
    using sim::world::tile_people::BirdKey;
    using sim::world::tile_people::Tile;
    std::vector<std::tuple<Tile, std::uint64_t, BirdKey>> here;
    if (f.all) {
      tp.birds.each([&](BirdKey key, const sim::world::tile_people::BirdIndex::At& at) {
        here.emplace_back(at.tile, at.stamp, key);
      });
    } else {
      each_tile_of(f, [&](std::int16_t x, std::int16_t y) {
        const Tile t{x, y};
        for (const BirdKey& key : tp.birds.at(t))
          if (const auto* at = tp.birds.find(key)) here.emplace_back(t, at->stamp, key);
      });
    }
    // Orders by tile, stamp and key, so the result doesn't depend on which branch collected the
    // birds or in what order. This also settles ties in the stable sort later.
    std::sort(here.begin(), here.end());
    for (const auto& [t, stamp, key] : here) {
      const ObjId j = key.first;
      // An index entry is used only if it still leads to a junction with that many markers; others
      // are skipped.
      if (j >= w.objects.size() || w.obj(j).cls != Class::Junction) continue;
      const auto* rec = w.obj(j).data.get_if<sim::world::object::rec::Junction>();
      if (!rec) continue;
      const auto markers = sim::people::birds::markers(*rec);
      if (key.second >= markers.size()) continue;
      k.push(t.x, t.y, stamp, bird_drawable(j, key.second, *markers[key.second]));
    }
  }

  // Effects with their stamps.
  const auto& effects = w.markers.effects;
  // Stamps belong to effects by position, so they count only when both lists have the same length.
  // Otherwise all effects wait for the last step, and none is added twice.
  const bool stamped_effects = !effects.empty() && tp.effects.size() == effects.size();
  auto effect_here = [&](const sim::world::map_markers::Effect& e) {
    return on(e.pos.x, e.pos.y, width, height) && f.passes(e.pos.x, e.pos.y);
  };
  if (stamped_effects)
    for (std::size_t j = 0; j < effects.size(); ++j)
      if (effect_here(effects[j])) k.push(effects[j].pos.x, effects[j].pos.y, tp.effects[j], effect_drawable(j, effects[j]));

  // Smoke puffs.
  const auto& puffs = w.game.chunk19.type07s;
  for (std::size_t j = 0; j < puffs.size(); ++j) {
    const auto& e = puffs[j].base;
    if (!on(e.pos.x, e.pos.y, width, height) || !f.passes(e.pos.x, e.pos.y)) continue;
    // Unlike effects, puffs use as many stamps as there are. One past the end gets the largest key
    // and so comes to the front of its tile.
    const std::optional<std::uint64_t> stamp =
        j < tp.puffs.size() ? std::optional<std::uint64_t>(tp.puffs[j]) : std::nullopt;
    k.push(e.pos.x, e.pos.y, stamp.value_or(~std::uint64_t{0}), puff_drawable(j, e, stamp));
  }

  // Tile sub records.
  const auto& blocks = w.game.city.blocks;
  // At least 1, because the block index is divided by it below.
  const std::int64_t stride = w.city_width() > 0 ? w.city_width() : 1;
  // Block indices, each with the number of sub records in all blocks before it.
  std::vector<std::pair<std::size_t, std::uint32_t>> listed;
  if (f.all) {
    std::uint32_t first = 0;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      listed.emplace_back(b, first);
      for (const auto& t : blocks[b].tiles) first += static_cast<std::uint32_t>(t.base.subs.size());
    }
  } else {
    const std::int64_t rows = static_cast<std::int64_t>(blocks.size()) / stride;
    // Rounds down for negative values too, where plain division rounds towards zero. A rectangle
    // ending at x1 = -1 gives block column -1, below bx0 = 0, so nothing is listed; an empty block
    // list ends the same way through by1.
    auto floor_div = [](std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const std::int64_t bx0 = std::max<std::int64_t>(f.x0, 0) / 5;
    const std::int64_t bx1 = floor_div(std::min<std::int64_t>(f.x1, 5 * stride - 1), 5);
    const std::int64_t by0 = std::max<std::int64_t>(f.y0, 0) / 5;
    const std::int64_t by1 = floor_div(std::min<std::int64_t>(f.y1, 5 * rows - 1), 5);
    if (bx1 >= bx0 && by1 >= by0) {
      const auto& cache = sub_offsets::updated(blocks);
      for (std::int64_t by = by0; by <= by1; ++by)
        for (std::int64_t bx = bx0; bx <= bx1; ++bx) {
          const auto b = static_cast<std::size_t>(by * stride + bx);
          if (b < blocks.size() && b < cache.prefix.size()) listed.emplace_back(b, cache.prefix[b]);
        }
    }
  }
  for (const auto& [b, block_first] : listed) {
    const std::int64_t bx = static_cast<std::int64_t>(b) % stride, by = static_cast<std::int64_t>(b) / stride;
    std::uint32_t first = block_first;
    const auto& tiles = blocks[b].tiles;
    for (std::size_t t = 0; t < tiles.size(); ++t) {
      const auto& base = tiles[t].base;
      const auto s = base.subs.size();
      const std::uint32_t tile_first = first;
      // Advances before the tile can be skipped, since tiles outside the filter still take up
      // numbers. Otherwise uids would change with the rectangle.
      first += static_cast<std::uint32_t>(s);
      // A block's tiles run row by row, 5 to a row: t = 7 is column 2, row 1 of the block.
      const std::int64_t x = sim::world::block_start(bx) + static_cast<std::int64_t>(t % 5), y = sim::world::block_start(by) + static_cast<std::int64_t>(t / 5);
      if (s == 0 || !f.passes(x, y)) continue;
      const auto sx = static_cast<std::int16_t>(x), sy = static_cast<std::int16_t>(y);
      for (std::size_t c = 0; c < s; ++c) {
        // Numbers run backwards within the tile: with tile_first 10 and 3 records, c = 0, 1, 2 get
        // 12, 11, 10.
        const auto uid = static_cast<std::uint32_t>(tile_first + s - 1 - c);
        const Drawable d = sub_drawable(sx, sy, static_cast<std::int16_t>(base.own_x.v), static_cast<std::int16_t>(base.own_y.v),
                                        static_cast<std::uint16_t>(c), base.subs[c], uid);
        if (const auto stamp = tp.sub_stamp(sx, sy, c, s)) {
          k.stamped_subs.insert({sx, sy, static_cast<std::uint16_t>(c)});
          k.push(sx, sy, *stamp, d);
        } else {
          k.loose_subs.emplace_back(TileKey{sx, sy}, d);
        }
      }
    }
  }

  // The store: each tile's entries by key, largest first, equal keys in
  // visiting order.
  Objects out;
  for (auto& [t, list] : k.per_tile) {
    // Stability matters for equal keys, which keep the order of the passes above: people, birds,
    // effects, puffs, sub records. Keys 4, 9, 4 come out as 9, the first 4, the second 4.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [key, d] : list) out.add_at(t.first, t.second, d);
  }

  // Bodies, once per tile, in the order of the ids placed on tiles.
  for (ObjId id = 0; id < w.objects.size(); ++id) {
    const auto* placed = tp.listed_at.get(id);
    if (!placed) placed = tp.body_tile.get(id);
    if (!placed) continue;
    const TileKey key{placed->x, placed->y};
    // The entry made below doubles as the mark that this tile is done, even when no body on it can
    // be drawn.
    if (out.bodies.contains(key)) continue;
    const auto bodies = tp.bodies_at(placed->x, placed->y);
    if (!f.passes(placed->x, placed->y)) {
      // Bodies outside the rectangle are marked as well, so that the next pass can't add them as
      // unlisted objects by their own position.
      for (ObjId b : bodies) k.mark(b);
      continue;
    }
    auto& list = out.bodies[key];
    for (ObjId b : bodies) {
      k.mark(b);
      if (const auto d = object_drawable(w, width, height, b)) {
        // Bodies are reached through this list only; they don't enter by_tile as add_at would make
        // them.
        list.push_back(static_cast<std::uint32_t>(out.items.size()));
        out.items.push_back(*d);
      }
    }
  }

  // Objects on no tile list.
  std::optional<std::unordered_set<ObjId>> in_lists;
  // Flags may have grown past the store, and ids beyond it must not reach w.obj.
  const std::size_t n = std::min(w.objects.size(), k.seen.size());
  for (ObjId id = 0; id < n; ++id) {
    if (k.seen[id] || tp.until_moved.contains(id)) continue;
    const auto* e = w.obj(id).data.entity();
    if (!f.all) {
      if (!w.is_dead(id) && !(e && f.passes(e->pos.x, e->pos.y))) continue;
      // Looks first at the one tile where the object is recorded, which spares most listed people
      // the search through all tile lists below.
      if (const auto* placed = tp.listed_at.get(id)) {
        const auto ids = tp.at(placed->x, placed->y);
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
      }
    }
    const auto d = object_drawable(w, width, height, id);
    if (!d || d->kind == 15) continue;
    if (!f.all) {
      // The set of all listed ids is built at most once per call, and only when a drawable
      // candidate is left that the single tile check didn't settle.
      if (!in_lists) {
        in_lists.emplace();
        for (const auto& [t, ids] : tp.tiles()) in_lists->insert(ids.begin(), ids.end());
      }
      if (in_lists->contains(id)) continue;
    }
    out.add_at(d->x, d->y, *d);
  }

  // Added after the sorted and unlisted entries, so they stand behind both in the tile's list.
  for (const auto& [t, d] : k.loose_subs) out.add_at(t.x, t.y, d);

  // Effects whose stamps are out of step: after the tile's last stamped sub
  // record, or first.
  if (!effects.empty() && tp.effects.size() != effects.size())
    for (std::size_t j = 0; j < effects.size(); ++j) {
      const auto& e = effects[j];
      if (!effect_here(e)) continue;
      const auto index = static_cast<std::uint32_t>(out.items.size());
      out.items.push_back(effect_drawable(j, e));
      auto& list = out.by_tile[TileKey{e.pos.x, e.pos.y}];
      // Stays at the front if the backward search finds no stamped sub record. For a list of
      // person, stamped sub, loose sub the effect goes in at position 2. Each further effect is
      // inserted at the same place, so a later one stands before an earlier one.
      auto at = list.begin();
      for (auto it = list.end(); it != list.begin();) {
        --it;
        const Thing& th = out.items[*it].thing;
        if (th.tag == Thing::Tag::Sub && k.stamped_subs.contains({th.x, th.y, th.n})) {
          at = it + 1;
          break;
        }
      }
      list.insert(at, index);
    }
  return out;
}

}  // namespace game::views::street
