/*
 * Picks building tiles outward from a gang's headquarters, up to a limit worked out from the order
 * budget, and has them cut into orders. extort_node drives this: extort_tiles marks the tiles,
 * then the block order code splits the marked grid. Candidates come from a per-thread cache of one
 * byte grid and up to 16 ring-ordered lists, which refresh must bring up to date before ring_of
 * hands one out. ring_list, follow_kinds and the territory ring functions have to agree on one
 * tile order, because a patched list stands in for a rebuilt one.
 */
#include "sim/ai/extort.hpp"

#include <algorithm>
#include <tuple>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/save/city.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/ai/block_orders.hpp"
#include "sim/ai/gang_ai_recruit.hpp"
#include "sim/ai/link_table.hpp"
#include "sim/ai/recruit.hpp"
#include "sim/core/rng.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/territory.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::extort {

namespace city = formats::save::city;
using world::object::Class;
using world::object::ObjId;

namespace {

constexpr std::uint8_t EXTORT = 18;

std::optional<RingCache>& cell() {
  // A cache: the same answer as computing anew, only faster.
  thread_local std::optional<RingCache> c;
  return c;
}

// QZ_RING_VERIFY: the kept kinds against the map read tile by tile, and
// each kept list against the ring walk over those tiles.
void verify_rings(const RingCache& c, const world::map::Map& map) {
  // The test for kinds 3 and 9 is repeated in refresh and in kind_members; all three must change
  // together or the kept bytes no longer match the map.
  const auto member = [&](std::int32_t x, std::int32_t y) {
    const auto k = map.kind_at(x, y);
    return k && (*k == 3 || *k == 9);
  };
  for (std::int32_t y = 0; y < c.height; ++y)
    for (std::int32_t x = 0; x < c.width; ++x)
      if ((c.kinds[static_cast<std::size_t>(x + std::int64_t{c.width} * y)] == 1) != member(x, y))
        base::fatal(base::cat("internal error: extort ring cache: kinds differ at ", x, ",", y));
  for (const RingList& r : c.rings) {
    std::vector<std::array<std::uint16_t, 2>> want;
    map::territory::ring_walk(r.cx, r.cy, c.width, c.height, [&](std::int32_t x, std::int32_t y) {
      if (x >= 0 && y >= 0 && x < c.width && y < c.height && member(x, y))
        want.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)});
      return true;
    });
    // Order is compared as well as membership, since extort_tiles takes tiles from the front of
    // the list until its limit is reached.
    if (r.tiles != want) base::fatal("internal error: extort ring cache: a ring list differs");
  }
}

// Brings the cache up to the city's block list and map size.
void refresh(RingCache*& out, std::optional<RingCache>& c, const world::World& w, const world::map::Map& map,
             std::int32_t tw, std::int32_t th) {
  const auto& blocks = w.game.city.blocks;
  // With no cache yet, stamps that do not follow this block list, or another map size, everything
  // is rebuilt. The ring lists then start empty and ring_of makes them again on demand.
  if (!c || !c->stamps.follows(blocks) || c->width != tw || c->height != th) {
    c = RingCache{tw, th, {}, kind_members(map, tw, th), {}};
    c->stamps.take(blocks);
  } else {
    // A tile's kind changes only with its block's stamp: the stamped
    // blocks' tiles are read again.
    const auto cw = static_cast<std::size_t>(std::max(w.city_width(), 0));
    std::vector<KindChange> changed;
    c->stamps.catch_up(blocks, [&](std::size_t j) {
      // The block index is split into column and row by dividing by the city width, so a width of
      // zero has to leave first.
      if (cw == 0) return;
      const auto x0 = static_cast<std::int64_t>(world::tiles_across(j % cw));
      const auto y0 = static_cast<std::int64_t>(world::tiles_across(j / cw));
      for (std::int64_t y = y0; y < y0 + world::BLOCK_SIDE && y < th; ++y)
        for (std::int64_t x = x0; x < x0 + world::BLOCK_SIDE && x < tw; ++x) {
          const auto i = map.index(x, y);
          const std::uint8_t k = i ? map.tiles[*i].kind : 0;
          const std::uint8_t member = k == 3 || k == 9 ? 1 : 0;
          std::uint8_t& kept = c->kinds[static_cast<std::size_t>(x + std::int64_t{tw} * y)];
          // Only real flips are recorded, and the kept byte is updated at once, so a tile enters
          // the list once. follow_kinds relies on that.
          if (kept != member) {
            kept = member;
            changed.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), member == 1});
          }
        }
    });
    // The kinds grid has already moved on and these flips will not be reported again, so each kept
    // list must take them now, not just the one about to be used.
    for (RingList& r : c->rings) follow_kinds(r, changed);
  }
  if (ring_verify::V.on()) [[unlikely]]
    verify_rings(*c, map);
  out = &*c;
}

// The reference points into the cache's vector and lasts only until the next call that adds or
// drops a list. The list dropped at the limit is the one made first, even if it was used recently.
const RingList& ring_of(RingCache& c, std::int32_t cx, std::int32_t cy) {
  for (const RingList& r : c.rings)
    if (r.cx == cx && r.cy == cy) return r;
  if (c.rings.size() >= MAX_RINGS) c.rings.erase(c.rings.begin());
  c.rings.push_back(ring_list(c.kinds, c.width, c.height, cx, cy));
  return c.rings.back();
}

// Gives the tile that stands for (x, y) when orders are cut. A LEGAL or HOUSES tile whose a is not
// -1 yields (-1, -1), a Kind8 body yields its business's anchor, and other tiles, or ones without
// a saved cell, stand for themselves.
std::pair<std::int32_t, std::int32_t> extort_anchor(const world::World& w, const world::map::Map& map, std::int32_t x, std::int32_t y) {
  const auto c = map::tile_virtuals::saved_cell(w, x, y);
  if (!c) return {x, y};
  const city::Tile& t = *c->tile;
  if ((t.kind == city::tile_kind::LEGAL || t.kind == city::tile_kind::HOUSES) && t.a != -1) return {-1, -1};
  if (const auto* k8 = std::get_if<city::body::Kind8>(&t.body)) return map::path::kind8_anchor(map, x, y, k8->business);
  return {x, y};
}

}  // namespace

std::optional<RingCache>& rings() { return cell(); }

// Moving out of an optional leaves it engaged with a moved-from value, so the reset is needed for
// refresh to see no cache and rebuild.
RingsReset::RingsReset() : saved_(std::move(cell())) { cell().reset(); }
RingsReset::~RingsReset() { cell() = std::move(saved_); }

// The products are unsigned so that overflow wraps in a defined way, and the shift is signed. A
// budget of 10 gives 5898240, shifted 180, result 540. A budget of 3641 wraps to -65534 after the
// shift and gives -196602, a limit at which extort_tiles takes nothing.
std::int32_t extort_limit(std::int32_t budget) {
  const std::uint32_t scaled = static_cast<std::uint32_t>(budget) * 65536u * 9u;
  return static_cast<std::int32_t>(3u * static_cast<std::uint32_t>(static_cast<std::int32_t>(scaled) >> 15));
}

std::vector<std::uint8_t> kind_members(const world::map::Map& map, std::int32_t width, std::int32_t height) {
  const std::int64_t w = std::max(width, 0), h = std::max(height, 0);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w * h), 0);
  for (std::int64_t y = 0; y < h; ++y)
    for (std::int64_t x = 0; x < w; ++x) {
      const auto k = map.kind_at(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
      out[static_cast<std::size_t>(x + w * y)] = k && (*k == 3 || *k == 9) ? 1 : 0;
    }
  return out;
}

// Merges the changes into the list in one pass, both sides sorted by ring key. With tiles at keys
// 1, 4, 6, removing 4 and adding 5 copies 1, skips 4, appends 5 and then copies the tail 6.
void follow_kinds(RingList& ring, std::span<const KindChange> changes) {
  if (changes.empty()) return;
  using Tile = std::array<std::uint16_t, 2>;
  const auto key = [&](std::uint16_t x, std::uint16_t y) { return map::territory::ring_key(ring.cx, ring.cy, x, y); };
  std::vector<std::pair<std::uint64_t, const KindChange*>> order;
  order.reserve(changes.size());
  for (const KindChange& c : changes) order.emplace_back(key(c.x, c.y), &c);
  std::ranges::sort(order, {}, &std::pair<std::uint64_t, const KindChange*>::first);
  std::vector<Tile> out;
  out.reserve(ring.tiles.size() + changes.size());
  auto from = ring.tiles.cbegin();
  for (const auto& [k, c] : order) {
    // The search starts at from, not at the beginning; this works because the changes are sorted,
    // so no later key can lie before it.
    const auto at = std::lower_bound(from, ring.tiles.cend(), k,
                                     [&](const Tile& t, std::uint64_t v) { return key(t[0], t[1]) < v; });
    out.insert(out.end(), from, at);
    from = at;
    // A tile already listed is skipped here and appended again below if it is a member, so an
    // addition never makes a duplicate. Removing an unlisted tile does nothing.
    const bool listed = at != ring.tiles.cend() && (*at)[0] == c->x && (*at)[1] == c->y;
    if (listed) ++from;
    if (c->member) out.push_back({c->x, c->y});
  }
  out.insert(out.end(), from, ring.tiles.cend());
  ring.tiles = std::move(out);
}

// Visits the centre, then for each distance r the four straight arms, the offsets between arm and
// corner, and the four corners. The order of the take calls decides which of two equally distant
// tiles is extorted first.
RingList ring_list(const std::vector<std::uint8_t>& kinds, std::int32_t width, std::int32_t height, std::int32_t cx,
                   std::int32_t cy) {
  RingList out{cx, cy, {}};
  const std::int64_t w = std::max(width, 0), h = std::max(height, 0);
  if (w == 0 || h == 0) return out;
  const auto take = [&](std::int64_t x, std::int64_t y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const auto i = static_cast<std::size_t>(x + w * y);
    if (i < kinds.size() && kinds[i] == 1)
      out.tiles.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)});
  };
  take(cx, cy);
  // Widened to 64 bits so that adding or subtracting r cannot overflow for a centre far off the
  // grid.
  const std::int64_t x0 = cx, y0 = cy;
  for (std::int64_t r = 1; y0 + r < h || x0 + r < w || y0 - r >= 0 || x0 - r >= 0; ++r) {
    take(x0, y0 + r);
    take(x0, y0 - r);
    take(x0 + r, y0);
    take(x0 - r, y0);
    // Only the offsets k at which one of the eight positions can lie on the
    // grid are visited, in ascending order: a centre far off the grid does
    // not scan its empty rings.
    const bool rows = (y0 + r >= 0 && y0 + r < h) || (y0 - r >= 0 && y0 - r < h);
    const bool cols = (x0 + r >= 0 && x0 + r < w) || (x0 - r >= 0 && x0 - r < w);
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
    const auto add = [&](std::int64_t lo, std::int64_t hi) {
      // Offset 0 is an arm and offset r a corner, both taken separately, so spans are cut to 1
      // through r - 1. For x0 = 100, w = 10, r = 95 the first row span vanishes and the second
      // becomes 91 to 94.
      lo = std::max<std::int64_t>(lo, 1);
      hi = std::min<std::int64_t>(hi, r - 1);
      if (lo <= hi) spans.emplace_back(lo, hi);
    };
    if (rows) {
      add(-x0, w - 1 - x0);
      add(x0 - w + 1, x0);
    }
    if (cols) {
      add(-y0, h - 1 - y0);
      add(y0 - h + 1, y0);
    }
    std::ranges::sort(spans);
    // The spans may overlap, and next keeps an offset from being visited twice: after 1 to 3, the
    // span 1 to 6 goes on at 4.
    std::int64_t next = 1;
    for (const auto& [lo, hi] : spans)
      for (std::int64_t k = std::max(lo, next); k <= hi; ++k) {
        take(x0 + k, y0 + r);
        take(x0 + k, y0 - r);
        take(x0 - k, y0 + r);
        take(x0 - k, y0 - r);
        take(x0 + r, y0 + k);
        take(x0 + r, y0 - k);
        take(x0 - r, y0 + k);
        take(x0 - r, y0 - k);
        next = k + 1;
      }
    take(x0 + r, y0 + r);
    take(x0 + r, y0 - r);
    take(x0 - r, y0 + r);
    take(x0 - r, y0 - r);
  }
  return out;
}

// Accepts a gang itself or a gangster, hood or lieutenant, whose gang is looked up. The index is
// returned even when the flag is false because it lies beyond the gang columns, so callers must
// test the flag first.
std::pair<bool, std::uint8_t> gang_ix(const world::World& w, const world::object::Ref& ref) {
  const auto id = ref.to();
  if (!id || *id >= w.objects.size()) return {false, 0};
  std::optional<ObjId> gang;
  switch (w.obj(*id).cls) {
    case Class::Gang: gang = *id; break;
    case Class::Gangster: case Class::Hood: case Class::Lieutenant: gang = map::tile_controller::gang_of(w, *id); break;
    default: return {false, 0};
  }
  if (!gang) return {false, 0};
  const auto* g = w.obj(*gang).data.get<Class::Gang>();
  if (!g) base::fatal("not a gang object");
  return {g->gang_index < w.gang_bytes(), g->gang_index};
}

RingPick extort_tiles(world::World& w, std::uint32_t slot, BitGrid& claimed) {
  w.order_serial = static_cast<std::uint16_t>(w.order_serial + 1);
  const auto map = w.place_map_shared();
  const auto crime = block_orders::crime_values(w);
  const std::int32_t budget = recruit::order_budget(*w.order_budgets, *map, crime, EXTORT);
  const world::Pos hq = block_orders::hq_pos(w, slot);
  const auto [bw, bh] = block_orders::rule_blocks(w);
  RingPick pick;
  pick.chosen = plans::galloc(5 * bw, 5 * bh);
  const std::int32_t limit = extort_limit(budget);
  // Draws are made on a copy that is written back after the loop. A return added in between would
  // lose them and let the same numbers be drawn again.
  core::rng::GameRng rng = w.rng;
  const auto links = link_table::table_of(w);
  gang_ai_recruit::Streets streets(*map);
  const auto g = static_cast<std::uint8_t>(slot);
  const gang_ai_recruit::TileTest test = [&](std::int32_t x, std::int32_t y) {
    return gang_ai_recruit::tile_of_gang(w, *links, x, y, g);
  };
  const std::int32_t cw = std::max(w.city_width(), 0), ch = std::max(w.city_height(), 0);
  RingCache* cache = nullptr;
  refresh(cache, cell(), w, *map, 5 * cw, 5 * ch);
  const RingList& ring = ring_of(*cache, hq.x, hq.y);
  for (const auto& [ux, uy] : ring.tiles) {
    if (pick.taken >= limit) break;
    const std::int32_t x = ux, y = uy;
    // The ring covers the whole city while the chosen grid covers the rule blocks, so a tile can
    // fall outside the grid. This and the next tests come before the random generator is used, so
    // tiles they reject cost no draws.
    if (!world::cell_index(pick.chosen, x, y) || world::gbit(pick.chosen, x, y)) continue;
    if (world::gbit(claimed, x, y)) continue;
    const auto c = map::tile_virtuals::saved_cell(w, x, y);
    if (!c) continue;
    if ((c->tile->kind != city::tile_kind::LEGAL && c->tile->kind != city::tile_kind::HOUSES) || c->tile->a != -1) continue;
    world::object::Ref ctrl, owner;
    if (const auto* l = links->find(static_cast<std::uint32_t>(c->block), static_cast<std::uint8_t>(c->cell)))
      std::tie(ctrl, owner) = *l;
    const auto by_ctrl = gang_ix(w, ctrl);
    const auto by_owner = gang_ix(w, owner);
    // The middle tile of a block has its own search; the other tiles are tested as buildings that
    // can be entered.
    const bool reached = world::in_block(x) == 2 && world::in_block(y) == 2 ? gang_ai_recruit::centre_search(rng, streets, test, x, y)
                                                  : map::behaviour::building_enterable(rng, streets, x, y);
    if (!reached) continue;
    // Tested after the reach check on purpose of order: that check may draw, so moving this line
    // up would change the random sequence for the tiles that follow.
    if (by_ctrl.first || (by_owner.first && by_owner.second == slot)) continue;
    world::gset(pick.chosen, x, y);
    // The claimed grid belongs to the caller and outlives this pick, so a later call given the
    // same grid passes over these tiles.
    world::gset(claimed, x, y);
    ++pick.taken;
  }
  w.rng = rng;
  return pick;
}

ExtortOrders extort_node(world::World& w, std::uint32_t slot, BitGrid& claimed) {
  ExtortOrders out;
  out.pick = extort_tiles(w, slot, claimed);
  // With nothing taken no orders are made and serials stays 0, but extort_tiles has already
  // advanced the order serial by one.
  if (out.pick.taken == 0) return out;
  const auto map = w.place_map_shared();
  const auto crime = block_orders::crime_values(w);
  const world::Pos hq = block_orders::hq_pos(w, slot);
  const auto [bw, bh] = block_orders::rule_blocks(w);
  // The cutting gets a copy, so pick.chosen still holds the whole pick for the caller.
  BitGrid grid = out.pick.chosen;
  auto orders = block_orders::block_orders_counted(
      bw, bh, grid, hq.x, hq.y, [&](std::int32_t x, std::int32_t y) { return extort_anchor(w, *map, x, y); },
      [&](const BitGrid& area) { return block_orders::area_time(*map, crime, EXTORT, area, hq); });
  out.orders = std::move(orders.areas);
  out.serials = orders.extra;
  return out;
}

}  // namespace sim::ai::extort
