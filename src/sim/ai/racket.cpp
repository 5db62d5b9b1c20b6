/*
 * Scans a gang's territory for the businesses it protects, weighs each owner's hostility against
 * fear and turns the result into orders. racket_upkeep holds the rules and sees the map only
 * through callbacks; racket_upkeep_world builds those callbacks from the world, runs it and writes
 * the results back. The scan sorts positions into unhappy and content, then yields either one area
 * to intimidate or a list of single strikes. All draws come from one generator passed by
 * reference, so their number and order affect every later draw. Marks are cleared and orders
 * pushed only after the scan has ended and the map snapshot is released.
 */
#include "sim/ai/racket.hpp"

#include <algorithm>
#include <tuple>
#include <vector>

#include "formats/save/city.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/ai/block_orders.hpp"
#include "sim/ai/places_near.hpp"
#include "sim/ai/gang_ai_recruit.hpp"
#include "sim/ai/gang_intel.hpp"
#include "sim/ai/handlers.hpp"
#include "sim/ai/picks.hpp"
#include "sim/map/gang_bits/tiles.hpp"
#include "sim/map/territory.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::racket {

namespace city = formats::save::city;
using world::object::Class;
using world::object::ObjId;

namespace {

constexpr std::uint8_t INTIMIDATE = 19, ARSON = 28, BOMB = 25;

// The set cells of the grid (within its size and its bytes), each as its
// rank column by column: x * height + y.
std::vector<std::uint64_t> column_ranks(const BitGrid& g) {
  // Bits are stored row by row, so bit i is column i % w, row i / w. On a grid 4 wide and 3 high,
  // bit 6 is x = 2, y = 1 and gets rank 2 * 3 + 1 = 7.
  std::vector<std::uint64_t> out;
  const std::int64_t w = world::width_of(g), h = world::height_of(g);
  if (w <= 0 || h <= 0) return out;
  const auto cells = static_cast<std::uint64_t>(w * h);
  for (const std::size_t i : map::territory::set_bits(g)) {
    // Stopping at the first bit past the last cell relies on set_bits giving indices in rising
    // order.
    if (i >= cells) break;
    out.push_back(i % static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) + i / static_cast<std::uint64_t>(w));
  }
  return out;
}

std::uint32_t cells_set(const BitGrid& g) { return static_cast<std::uint32_t>(column_ranks(g).size()); }

// Works for whichever body type the tile holds: those with a building member yield a pointer into
// the tile itself, the others null, so callers must test the result.
city::Building* building_of(city::TileBody& body) {
  return std::visit([](auto& b) -> city::Building* {
    if constexpr (requires { b.building; }) return &b.building;
    else return nullptr;
  }, body);
}

// The range test has to come before is_dead, since a saved reference may be absent or lie past the
// object table.
bool living(const world::World& w, std::optional<ObjId> id) { return id && *id < w.objects.size() && !w.is_dead(*id); }

}  // namespace

std::optional<Xy> grid_random_cell(const BitGrid& grid, core::rng::GameRng& rng) {
  std::vector<std::uint64_t> ranks = column_ranks(grid);
  const auto n = static_cast<std::uint32_t>(ranks.size());
  // An empty grid returns before the draw, so it leaves the generator untouched.
  if (n == 0) return std::nullopt;
  const std::uint32_t skip = rng.next() % n;
  // Puts the cell that a column-by-column count would reach after skipping `skip` cells at that
  // index, without sorting the rest. Dividing its rank by the height gives x back, and the
  // remainder gives y.
  std::ranges::nth_element(ranks, ranks.begin() + skip);
  const auto h = static_cast<std::uint64_t>(world::height_of(grid));
  return Xy{static_cast<std::int32_t>(ranks[skip] / h), static_cast<std::int32_t>(ranks[skip] % h)};
}

std::int32_t snap_uncontrolled(world::Pos& pos, const SpotFn& spot, const ControllerFn& controller,
                               core::rng::GameRng& rng) {
  // Each try starts again from the centre; otherwise the spot would drift away and the radius
  // would no longer bound its distance.
  const world::Pos centre = pos;
  for (std::int32_t t = 1; t <= SPOT_TRIES; ++t) {
    world::Pos p = centre;
    // The radius grows by one every five tries: 1 for tries 1 to 4, 2 for tries 5 to 9, and 201 at
    // try 1000.
    spot(p, t / 5 + 1, rng);
    // A spot off the map has no controller value and is rejected, just like one held by a gang.
    if (const auto c = controller(p.x, p.y); c && *c == 15) {
      pos = p;
      return t;
    }
  }
  pos = centre;
  return SPOT_TRIES;
}

void racket_upkeep(RacketOut& out, const BitGrid& blocks, std::int32_t w, std::int32_t h, std::uint8_t temper,
                   std::uint8_t answer, const FactsFn& facts, const ControllerFn& controller, core::rng::GameRng& rng,
                   const SpotFn& spot) {
  const bool large = w >= 41 || h >= 33;
  BitGrid grid = plans::galloc(large ? 5 * w : plans::TILES_W, large ? 5 * h : plans::TILES_H);
  // A higher temper tolerates more: 10 gives a threshold of 170. From 39 on it is at least 257,
  // above the greatest possible mood of 255, so no owner counts as unhappy.
  const std::int32_t threshold = 3 * std::int32_t{temper} + 140;
  for (std::int32_t g = 0; g < h; ++g)
    for (std::int32_t i = 0; i < w; ++i) {
      if (!world::gbit(blocks, i, g)) continue;
      // Only the inner three by three tiles of the five by five block are read.
      for (std::int32_t y = 5 * g + 1; y <= 5 * g + 3; ++y)
        for (std::int32_t x = 5 * i + 1; x <= 5 * i + 3; ++x) {
          const auto f = facts(x, y);
          if (!f || f->kind < 1 || f->kind > 11) continue;
          if ((f->kind == city::tile_kind::LEGAL || f->kind == city::tile_kind::HOUSES) && f->blocked) continue;
          // A building over several tiles is counted once, at its anchor tile. It must also have a
          // living actor as owner and belong to this gang.
          if (f->owner != 15 || !f->own || f->ax != x || f->ay != y) continue;
          // The shift rounds down: hostility 50 and fear 51 give 127, while 200 and 51 give 128 +
          // 74 = 202.
          const std::int32_t mood = 128 + ((std::int32_t{f->hostility} - std::int32_t{f->fear}) >> 1);
          if (mood > threshold) {
            ++out.count;
            world::gset(grid, x, y);
            out.unhappy.emplace_back(x, y);
          } else {
            out.content.emplace_back(x, y);
          }
        }
    }
  if (out.count == 0) return;
  if (answer == 0) {
    if (cells_set(grid) > 0) out.area = std::move(grid);
    return;
  }
  // Any other answer orders nothing, though the count and both lists stay filled for the caller.
  if (answer > 2) return;
  const std::uint8_t crime = answer == 1 ? ARSON : BOMB;
  // Each strike clears the 11 by 11 square around its cell, so unhappy businesses within five
  // tiles of it share that strike. The drawn cell is cleared too, which makes the loop end.
  while (const auto cell = grid_random_cell(grid, rng)) {
    const auto [cx, cy] = *cell;
    for (std::int32_t x = cx - 5; x <= cx + 5; ++x)
      for (std::int32_t y = cy - 5; y <= cy + 5; ++y) world::gclear(grid, x, y);
    world::Pos p = world::Pos::at(cx, cy, 48, 48);
    out.tries += snap_uncontrolled(p, spot, controller, rng);
    out.strikes.push_back({crime, p});
  }
}

std::int32_t racket_upkeep_world(handlers::WorldHandlers& ctx, goal_tree::GoalNode& node) {
  world::World& w = ctx.world;
  // Set before any order is made, because the orders below carry this value as their tag.
  node.job_tag = 2;
  const auto& g = ctx.gang();
  const std::uint32_t slot = g.gang_index;
  const ObjId own = ctx.gang_object();
  const auto links = w.tile_links.link_map();
  const std::int32_t cw = std::max(w.city_width(), 0), ch = std::max(w.city_height(), 0);
  const auto link_at = [&](const map::tile_virtuals::SavedCell& c) {
    const auto it = links->find({static_cast<std::uint32_t>(c.block), static_cast<std::uint8_t>(c.cell)});
    return it == links->end() ? nullptr : &it->second;
  };
  const FactsFn facts = [&](std::int32_t x, std::int32_t y) -> std::optional<Facts> {
    const auto c = map::tile_virtuals::saved_cell(w, x, y);
    if (!c) return std::nullopt;
    Facts f;
    std::tie(f.ax, f.ay) = gang_intel::tile_anchor_world(w, x, y);
    f.kind = c->tile->kind;
    f.blocked = (f.kind == city::tile_kind::LEGAL || f.kind == city::tile_kind::HOUSES) && c->tile->a != -1;
    if (const auto* l = link_at(*c)) {
      const auto owner = l->first.to();
      if (owner && *owner < w.objects.size()) {
        const bool actor = world::object::is_actor(w.obj(*owner).cls) && !w.is_dead(*owner);
        // Only 15 passes the owner test in racket_upkeep, so a dead actor or another kind of
        // object is neither unhappy nor content.
        f.owner = actor ? 15 : 255;
        if (const auto* a = w.obj(*owner).data.actor(); a && slot < 8) {
          f.hostility = a->hostility[slot];
          f.fear = a->fear[slot];
        }
      }
      f.own = living(w, l->second.to()) && *l->second.to() == own;
    }
    return f;
  };
  const ControllerFn controller = [&](std::int32_t x, std::int32_t y) -> std::optional<std::uint8_t> {
    const auto c = map::tile_virtuals::saved_cell(w, x, y);
    if (!c) return std::nullopt;
    const auto* l = link_at(*c);
    // Tiles without a link or outside kinds 1 to 10 count as uncontrolled, as do those whose
    // controller is dead or not one of the four gang classes below.
    if (!l || c->tile->kind < 1 || c->tile->kind > 10) return std::uint8_t{15};
    const auto who = l->first.to();
    if (!living(w, who)) return std::uint8_t{15};
    switch (w.obj(*who).cls) {
      case Class::Gangster: case Class::Hood: case Class::Gang: case Class::Lieutenant:
        return places_near::controller_gang(w, l->first);
      default: return std::uint8_t{15};
    }
  };
  RacketOut out;
  {
    // Let go before the blocks below are written: a snapshot still held
    // then would make the next request copy the whole map.
    const auto map = w.place_map_shared();
    gang_ai_recruit::Streets streets(*map);
    const SpotFn spot = [&](world::Pos& p, std::int32_t r, core::rng::GameRng& rng) {
      (void)places_near::pos_random_near(
          rng, streets, [&](std::int32_t x, std::int32_t y) { return places_near::world_anchor(w, *map, x, y); },
          p, r);
    };
    // Draws are made on a copy that is stored back after the scan. A callback drawing from w.rng
    // directly would have its draws overwritten.
    core::rng::GameRng rng = w.rng;
    racket_upkeep(out, g.grid_b, cw, ch, g.personality[0], g.personality[6], facts, controller, rng, spot);
    w.rng = rng;
  }
  for (const auto& [x, y] : out.content) {
    const auto c = map::tile_virtuals::saved_cell(w, x, y);
    if (!c) continue;
    auto* block = w.game.city.blocks.get_mut(c->block);
    if (slot < 4) {
      // Gangs 0 to 3 each own four bits of this field: slot 2 keeps 0xF0FF and clears bits 8 to
      // 11. Higher slots are kept elsewhere, hence the other branch.
      if (auto* b = building_of(block->tiles[c->cell].body))
        b->bits_40_hi = static_cast<std::uint16_t>(b->bits_40_hi & ~(0xFu << (4 * slot)));
    } else {
      map::gang_bits::set_tile_nibble(w, static_cast<std::uint32_t>(c->block),
                                                                       static_cast<std::uint32_t>(c->cell), slot, 0);
    }
  }
  const auto tag = static_cast<std::int8_t>(node.job_tag);
  if (out.area) {
    const auto orders = block_orders::block_orders_world(w, ctx.slot, INTIMIDATE, *out.area);
    for (const BitGrid& a : orders.areas) {
      jobs::AiOrder o;
      o.area = a;
      o.node = node.serial;
      o.bonus = tag;
      o.crime = INTIMIDATE;
      o.men = 1;
      // No single position applies here; the area says where the order goes.
      o.pos = world::Pos::at(-1, -1, 48, 48);
      (void)ctx.push_block_order(std::move(o));
    }
    // The serial must be recorded before the next line advances it by the extra orders.
    picks::record_empty_block_order_serial(ctx.records, w.order_serial, orders.extra);
    w.order_serial = static_cast<std::uint16_t>(w.order_serial + orders.extra);
  }
  for (const Strike& s : out.strikes) {
    const std::size_t j = ctx.new_order(node.serial, tag, s.crime);
    ctx.jobs[j].pos = s.spot;
  }
  // Counts unhappy businesses, not orders: several may share one strike, and an answer above 2
  // gives none.
  return out.count;
}

}  // namespace sim::ai::racket
