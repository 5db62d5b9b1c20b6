/*
 * Builds, for one player slot, the lists of target ids and the grids of target cells for each
 * verb, and answers questions about them. A build first computes a cache of facts over every map
 * cell, then runs the four rule parts against it, on the thread pool when more than one worker is
 * allowed, and merges their results before deriving the larger lots. The lookups of B try the
 * cache first and fall back to the world through Ctx, so the same rules work with or without a
 * cache. The cache has to be complete before a part starts, because the parts share it while they
 * run. The finished lists are kept in the organiser state and built again only when none are
 * stored there.
 */
#include "game/organiser/base/orders/targets.hpp"

#include <algorithm>
#include <exception>
#include <variant>

#include "base/fatal.hpp"
#include "base/pool.hpp"
#include "formats/save/city.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/money/footprints.hpp"
#include "game/organiser/orders/target_rules.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "sim/economy/building_remove.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/order_kind.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace game::organiser::orders {

namespace {

namespace city = formats::save::city;
using sim::world::gbit;
using sim::world::gset;
using sim::world::object::Class;

// Kind 0 falls outside the range, and B::kind returns 0 where there is no tile, so a missing tile
// is no building.
bool is_building_kind(std::int64_t k) { return k >= 1 && k <= 10; }

bool any_set(const BitGrid& g) {
  return std::any_of(g.data.begin(), g.data.end(), [](std::uint8_t b) { return b != 0; });
}

// Three of the tile bodies hold the same k3 record. The pointer leads into the body itself, so it
// is good only as long as the body is; other bodies give null.
const city::Kind3* k3_of(const city::TileBody& body) {
  if (const auto* k = std::get_if<city::body::Kind3>(&body)) return &k->k3;
  if (const auto* k = std::get_if<city::body::Kind5>(&body)) return &k->k3;
  if (const auto* k = std::get_if<city::body::Kind9>(&body)) return &k->k3;
  return nullptr;
}

// Whether controller c counts as the gang's and as a rival's.
std::pair<bool, bool> ours_rival_of(const B& b, std::optional<Id> c) {
  if (!c) return {false, false};
  const auto& o = b.world->obj(*c);
  switch (o.cls) {
    case Class::Gang: return {b.has_gang && *c == b.gang, !b.has_gang || *c != b.gang};
    case Class::Gangster:
    case Class::Hood:
    case Class::Lieutenant: {
      // A person counts for the gang that the link leads to. With gang 7, a link to 7 gives {true,
      // false} and a link to 9 gives {false, true}.
      const auto l = sim::world::person_links::gang_link(o);
      const std::optional<Id> g = l ? l->to() : std::nullopt;
      const bool ours = b.has_gang && g && *g == b.gang;
      // Without a linked gang the person is a rival's only if the player has a gang; when neither
      // side has one, both flags are false.
      const bool rival = g ? (!b.has_gang || *g != b.gang) : b.has_gang;
      return {ours, rival};
    }
    default: return {false, false};
  }
}

// Whether owner o protects the cell for the gang, and whether it is a rival's.
std::pair<bool, bool> protected_rival_of(const B& b, std::optional<Id> o) {
  if (!o) return {false, false};
  const auto n = gang_number(*b.world, *o);
  // The two flags use different tests: the first compares object ids, the second gang numbers. An
  // owner without a gang number therefore counts as a rival's.
  return {b.has_gang && *o == b.gang, !n || *n != b.number};
}

// One cell of the cache, computed without it: the controller and the
// owner are looked up once each.
void fill_cell(const B& b, Tiles& t, std::size_t i) {
  // Cells are stored row by row: with w = 100, index 250 is x 50, y 2.
  const auto x = static_cast<std::int32_t>(i % std::size_t(b.w)), y = static_cast<std::int32_t>(i / std::size_t(b.w));
  auto& c = t.cells[i];
  const std::uint8_t kind = b.kind(x, y);
  c[F_KIND] = kind;
  c[F_ANCHOR] = b.anchor(x, y);
  // kind goes through ctx->fwd while building reads the cell itself, so the two can disagree;
  // either one is enough to have the remaining facts filled in.
  const bool building = b.building(x, y);
  // Leaving here keeps the other facts at -1 and ctrl at 2, the values fill_cache put there;
  // controller() takes the 2 as not looked up and asks ctx.
  if (!is_building_kind(kind) && !building) return;
  c[F_KNOWN] = b.ctx->tile_known(x, y, b.number);
  c[F_GROUP] = b.ctx->group(x, y);
  const auto ctrl = b.ctx->controller(x, y);
  const auto [ours, rival] = building ? ours_rival_of(b, ctrl) : std::pair{false, false};
  const auto [prot, rival_owned] = building ? protected_rival_of(b, b.ctx->owner(x, y)) : std::pair{false, false};
  c[F_OURS] = ours;
  c[F_PROTECTED] = prot;
  c[F_RIVAL_CTRL] = rival;
  c[F_RIVAL_OWNED] = rival_owned;
  // The first number is the state: 1 means the id follows, 0 means looked up and none found. The
  // state is needed because 0 in the second place could also be an id.
  t.ctrl[i] = ctrl ? std::pair<std::uint32_t, std::uint32_t>{1, *ctrl} : std::pair<std::uint32_t, std::uint32_t>{0, 0};
  // Marks of other cells ask the footprint themselves.
  if (is_building_kind(kind) && c[F_ANCHOR]) t.foot[i] = b.footprint(x, y);
}

// Each person of the tile whose slot is not dead, as B::people lists them.
template <class F>
void each_person(const sim::world::World& w, std::int32_t x, std::int32_t y, F&& f) {
  // The tile index takes 16-bit coordinates. Without this check the casts would wrap, and x =
  // 65536 would list the people of column 0.
  if (x < -0x8000 || y < -0x8000 || x > 0x7FFF || y > 0x7FFF) return;
  for (const Id p : w.tile_people.at(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)))
    if (p < w.objects.size() && !w.is_dead(p)) f(p);
}

// Clamps to 1 to 4 workers: 0 processors give 1, 16 give 4. The upper bound matches the four parts
// of a build.
std::size_t workers_for(std::size_t processors) { return std::min<std::size_t>(std::max<std::size_t>(processors, 1), 4); }

}  // namespace

std::pair<std::uint8_t, bool> Lots::max_size(const Lots& l) {
  // Tested from the largest size down, so the first grid with a set cell decides; 0 means that no
  // size is available.
  const std::uint8_t size = any_set(l.lots9) ? 9 : any_set(l.lots8) ? 8 : any_set(l.lots3) ? 3 : any_set(l.lots1) ? 1 : 0;
  return {size, any_set(l.centres)};
}

// ---- B ----

B B::make(const sim::world::World& world, const Ctx& ctx) {
  B b;
  b.world = &world;
  b.ctx = &ctx;
  b.has_gang = ctx.gang.has_value();
  // The id is 0 when there is no gang, so a comparison with gang means something only together
  // with has_gang.
  b.gang = ctx.gang.value_or(0);
  const Dims d = dims_of(world);
  b.w = d.w;
  b.h = d.h;
  b.number = ctx.local;
  b.marks = sim::plans::galloc(b.w, b.h);
  return b;
}

std::uint8_t B::kind(std::int32_t x, std::int32_t y) const {
  if (const auto v = fact(x, y, F_KIND)) return static_cast<std::uint8_t>(*v);
  const auto [fx, fy] = ctx->fwd(x, y);
  const auto at = tile_at(*world, fx, fy);
  return at ? at->t->kind : 0;
}

bool B::anchor(std::int32_t x, std::int32_t y) const {
  if (const auto v = fact(x, y, F_ANCHOR)) return *v != 0;
  // The bounds are checked before the block arithmetic, which casts to unsigned. Blocks count row
  // by row: with blocks_w = 20, block row 2 and block column 3 give 43.
  if (x < 0 || y < 0 || x >= w || y >= h) return false;
  const Dims d = dims_of(*world);
  const std::uint64_t block = std::uint64_t(sim::world::block_of(y)) * d.blocks_w + std::uint64_t(sim::world::block_of(x));
  if (block >= world->game.city.blocks.size()) return false;
  return sim::economy::building_remove::is_anchor(*world, ctx->place, static_cast<std::uint32_t>(block),
                                                  static_cast<std::uint32_t>(sim::world::tile_in_block(x, y)));
}

bool B::known(std::int32_t x, std::int32_t y) const {
  if (const auto v = fact(x, y, F_KNOWN)) return *v != 0;
  return ctx->tile_known(x, y, number);
}

std::uint8_t B::group(std::int32_t x, std::int32_t y) const {
  if (const auto v = fact(x, y, F_GROUP)) return static_cast<std::uint8_t>(*v);
  return ctx->group(x, y);
}

std::optional<Id> B::controller(std::int32_t x, std::int32_t y) const {
  // State 0 answers at once that there is no controller; only state 2 goes on to the lookup in
  // ctx.
  if (const auto i = cached(x, y); i && tiles->ctrl[*i].first != 2) {
    if (tiles->ctrl[*i].first == 1) return existing(*world, tiles->ctrl[*i].second);
    return std::nullopt;
  }
  return ctx->controller(x, y);
}

bool B::building(std::int32_t x, std::int32_t y) const {
  const auto at = tile_at(*world, x, y);
  return at && is_building_kind(at->t->kind);
}

std::pair<bool, bool> B::ours_rival(std::int32_t x, std::int32_t y) const {
  if (!building(x, y)) return {false, false};
  return ours_rival_of(*this, controller(x, y));
}

bool B::ours(std::int32_t x, std::int32_t y) const {
  if (const auto v = fact(x, y, F_OURS)) return *v != 0;
  return ours_rival(x, y).first;
}

bool B::is_protected(std::int32_t x, std::int32_t y) const {
  if (const auto v = fact(x, y, F_PROTECTED)) return *v != 0;
  if (!building(x, y) || !has_gang) return false;
  return protected_rival_of(*this, ctx->owner(x, y)).first;
}

bool B::rival_ctrl(std::int32_t x, std::int32_t y) const {
  if (const auto v = fact(x, y, F_RIVAL_CTRL)) return *v != 0;
  return ours_rival(x, y).second;
}

bool B::rival_owned(std::int32_t x, std::int32_t y) const {
  // has_gang is not tested here, unlike in is_protected: a player without a gang can still face
  // buildings owned by rivals.
  if (const auto v = fact(x, y, F_RIVAL_OWNED)) return *v != 0;
  if (!building(x, y)) return false;
  return protected_rival_of(*this, ctx->owner(x, y)).second;
}

std::uint8_t B::nib_a0(std::int32_t x, std::int32_t y) const {
  if (number > 3) return 0;
  const auto [fx, fy] = ctx->fwd(x, y);
  const auto at = tile_at(*world, fx, fy);
  const auto* b = at ? sim::economy::buildings::building_of(at->t->body) : nullptr;
  // Each gang number from 0 to 3 has four bits: number 2 shifts by 8, so 0xA00 gives 10.
  return b ? static_cast<std::uint8_t>(b->bits_40_hi >> (4 * number) & 15) : 0;
}

std::uint8_t B::btype(std::int32_t x, std::int32_t y) const {
  const auto [fx, fy] = ctx->fwd(x, y);
  const auto at = tile_at(*world, fx, fy);
  const auto* k = at ? k3_of(at->t->body) : nullptr;
  return k ? k->business : 0;
}

std::vector<Xy> B::footprint(std::int32_t x, std::int32_t y) const { return money::building_vt70(*world, x, y); }

// The cell itself is marked whatever its kind; a building kind adds its whole footprint. The
// cached footprint is used where there is one, which spares the walk over the world.
void B::mark(std::int32_t x, std::int32_t y) {
  gset(marks, x, y);
  if (!is_building_kind(kind(x, y))) return;
  if (const auto i = cached(x, y); i && tiles->foot[*i]) {
    for (const auto& [fx, fy] : *tiles->foot[*i]) gset(marks, fx, fy);
    return;
  }
  for (const auto& [fx, fy] : footprint(x, y)) gset(marks, fx, fy);
}

std::vector<Id> B::people(std::int32_t x, std::int32_t y) const {
  std::vector<Id> out;
  each_person(*world, x, y, [&](Id p) { out.push_back(p); });
  return out;
}

bool B::link_test(Id p) const {
  const auto l = sim::world::person_links::gang_link(world->obj(p));
  const std::optional<Id> g = l ? l->to() : std::nullopt;
  // The same rule as the rival flag for people in ours_rival_of: a linked person passes unless the
  // link leads to the player's gang, an unlinked one only if the player has a gang.
  return g ? !(has_gang && *g == gang) : has_gang;
}

// Collects ids in targets and cells in marks. A return inside the lambda only ends the current
// person, and the walk goes on with the next.
void B::people_attack(std::int32_t x, std::int32_t y) {
  each_person(*world, x, y, [&](Id p) {
    const auto& o = world->obj(p);
    const auto cls = static_cast<std::uint8_t>(o.cls);
    bool attackable = false;
    // These two classes become targets without marking a cell.
    if (cls == 12 || cls == 13) {
      targets.insert(p);
      return;
    }
    if ((cls >= 14 && cls <= 17) || cls == 19 || (cls >= 26 && cls <= 29)) {
      attackable = true;
    } else if (cls == 11 || cls == 30) {
      attackable = number <= 3 && (ctx->witness(p) || ctx->squealer(p));
    } else if (cls >= 20 && cls <= 25) {
      const std::uint32_t f = ctx->f84(p);
      // For numbers 0 to 3 the knowledge is a bit of f84 starting at bit 8, so number 2 reads bit
      // 10; higher numbers have to ask hood_knows.
      const bool knows = number > 3 ? sim::map::gang_bits::hood_knows(*world, p, number) : (f >> (8 + number) & 1) != 0;
      // The low five bits are compared with the player's number, and a match rules the person out
      // even when known.
      attackable = knows && (f & 31) != number && link_test(p);
    } else {
      return;
    }
    if (!attackable) return;
    targets.insert(p);
    // The id is already in targets, so the tests below decide only about the marks: a person off
    // an anchor, or on an unknown anchor of kind 2, is a target without a marked cell.
    if (anchor(x, y)) {
      if (kind(x, y) == 2 && !known(x, y)) return;
      mark(x, y);
    }
  });
}

std::vector<Xy> B::all() const {
  std::vector<Xy> out;
  // Negative sizes are raised to 0 first, since as std::size_t they would ask for a huge
  // reservation.
  out.reserve(static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)));
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) out.emplace_back(x, y);
  return out;
}

// Runs column by column, unlike all(): from (4, 7) it gives (4, 7), (4, 8), (4, 9), then (5, 7).
// Nothing is clipped to the map.
std::array<Xy, 9> B::inner(std::int32_t x0, std::int32_t y0) const {
  std::array<Xy, 9> out{};
  std::size_t k = 0;
  for (std::int32_t x = x0; x <= x0 + 2; ++x)
    for (std::int32_t y = y0; y <= y0 + 2; ++y) out[k++] = {x, y};
  return out;
}

// ---- the build ----

std::vector<std::int32_t> cache_rows(std::int32_t h, std::size_t processors) {
  std::vector<std::int32_t> rows;
  if (h <= 0) return rows;
  const auto t = static_cast<std::int32_t>(workers_for(processors));
  if (t < 2) return {h};
  // Rounded up, so the first chunk is never smaller than a later one: h = 10 with 4 workers gives
  // 3, 3, 3, 1. Rounding can also leave fewer chunks than workers: h = 5 gives 2, 2, 1.
  const std::int32_t per = (h + t - 1) / t;
  for (std::int32_t left = h; left > 0; left -= per) rows.push_back(std::min(per, left));
  return rows;
}

Tiles fill_cache(const sim::world::World& w, const Ctx& ctx, std::size_t processors) {
  const B plain = B::make(w, ctx);
  const std::size_t n = static_cast<std::size_t>(plain.w) * static_cast<std::size_t>(plain.h);
  Tiles t;
  // The starting values mean not computed; fill_cell overwrites them only where it has an answer.
  t.cells.assign(n, {-1, -1, -1, -1, -1, -1, -1, -1});
  t.ctrl.assign(n, {2, 0});
  t.foot.assign(n, std::nullopt);
  if (n == 0) return t;
  const std::vector<std::int32_t> rows = cache_rows(plain.h, processors);
  if (rows.size() < 2 || workers_for(processors) < 2) {
    for (std::size_t i = 0; i < n; ++i) fill_cell(plain, t, i);
  } else {
    // Every chunk but the last has rows[0] rows, so its start is a plain product. With w = 100 and
    // rows 3, 3, 3, 1, chunk 3 starts at 900 and is cut off at n = 1000.
    const std::size_t chunk = static_cast<std::size_t>(plain.w) * static_cast<std::size_t>(rows[0]);
    // Each chunk writes its own whole rows of the three vectors.
    const auto job = [&](std::size_t, std::size_t c) {
      const std::size_t end = std::min(n, (c + 1) * chunk);
      for (std::size_t i = c * chunk; i < end; ++i) fill_cell(plain, t, i);
    };
    bool ok = false;
    try {
      ok = base::pool::run(rows.size(), rows.size(), job);
    } catch (const std::exception&) {
      ok = false;
    }
    if (!ok) base::fatal("a target list cache worker");
  }
  // Done after the workers have finished, on one thread, so bcells is in row order however the
  // chunks were timed.
  for (std::size_t i = 0; i < n; ++i)
    if (t.ctrl[i].first != 2)
      t.bcells.emplace_back(static_cast<std::int32_t>(i % std::size_t(plain.w)),
                            static_cast<std::int32_t>(i / std::size_t(plain.w)));
  return t;
}

// Needs lots1 and centres filled in. Sets lots3, lots8 and lots9 and thins out centres; own is the
// grid that merge passes for verb 23.
void derive_lots(Lots& lots, const BitGrid& own) {
  const BitGrid& l = lots.lots1;
  const auto w = static_cast<std::int32_t>(l.w), h = static_cast<std::int32_t>(l.h);
  BitGrid z1 = sim::plans::galloc(w, h), z2 = z1, z3 = z1;
  // The copies share their bytes until written: each write unshares its own.
  z2.data = formats::save::objects::GridBytes(z1.data.bytes());
  z3.data = formats::save::objects::GridBytes(z1.data.bytes());
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) {
      // A full side of three along the top or bottom of the ring around a block centre, such as
      // (1, 1), (2, 1), (3, 1). Fixing the middle to column 2 keeps a run across two blocks from
      // counting.
      if ((sim::world::in_block(y) == 1 || sim::world::in_block(y) == 3) && sim::world::in_block(x) == 2 && gbit(l, x - 1, y) && gbit(l, x, y) && gbit(l, x + 1, y))
        for (std::int32_t d = -1; d <= 1; ++d) gset(z1, x + d, y);
      if (sim::world::in_block(y) == 2 && (sim::world::in_block(x) == 1 || sim::world::in_block(x) == 3) && gbit(l, x, y - 1) && gbit(l, x, y) && gbit(l, x, y + 1))
        for (std::int32_t d = -1; d <= 1; ++d) gset(z1, x, y + d);
    }
  static constexpr std::array<Xy, 8> RING = {Xy{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  if (w >= 3 && h >= 3)
    for (std::int32_t y = 2; y < h; y += 5)
      for (std::int32_t x = 2; x < w; x += 5) {
        // The centres lie at 2, 7, 12 and so on. A corner is in z1 only if a full side ends there,
        // so all four together stand for the ring.
        if (gbit(z1, x - 1, y - 1) && gbit(z1, x + 1, y - 1) && gbit(z1, x - 1, y + 1) && gbit(z1, x + 1, y + 1)) {
          for (const auto& [dx, dy] : RING) gset(z2, x + dx, y + dy);
          if (gbit(lots.centres, x, y)) {
            for (const auto& [dx, dy] : RING) gset(z3, x + dx, y + dy);
            gset(z3, x, y);
          }
        }
        // A centre with no cell of own around it is dropped. This comes after the lots9 test
        // above, which reads the centre before it may be cleared.
        if (gbit(lots.centres, x, y) &&
            std::none_of(RING.begin(), RING.end(), [&](const Xy& d) { return gbit(own, x + d.first, y + d.second); }))
          sim::world::gclear(lots.centres, x, y);
      }
  lots.lots3 = std::move(z1);
  lots.lots8 = std::move(z2);
  lots.lots9 = std::move(z3);
}

TargetLists merge(std::vector<Part> parts, std::int32_t w, std::int32_t h) {
  TargetLists t;
  // Every verb starts with an empty grid of the map's size, so a verb that no part delivers can
  // still be read.
  for (auto& g : t.grids) g = sim::plans::galloc(w, h);
  bool have_lots = false;
  for (auto& p : parts) {
    for (auto& e : p.entries) {
      if (e.verb >= VERBS) continue;
      t.lists[e.verb] = std::move(e.ids);
      t.grids[e.verb] = std::move(e.grid);
    }
    if (p.lots && !have_lots) {
      have_lots = true;
      t.lots.centres = std::move(p.lots->first);
      t.lots.lots1 = std::move(p.lots->second);
    }
  }
  if (!have_lots) {
    t.lots.centres = sim::plans::galloc(w, h);
    t.lots.lots1 = sim::plans::galloc(w, h);
  }
  // Has to follow the loop, which delivers both the lots and grid 23.
  derive_lots(t.lots, t.grids[23]);
  return t;
}

TargetLists TargetLists::build(const sim::world::World& w, std::uint32_t slot) {
  return build_with(w, slot, std::max<std::size_t>(base::pool::hardware_threads(), 1));
}

TargetLists TargetLists::build_with(const sim::world::World& w, std::uint32_t slot, std::size_t processors) {
  const Ctx ctx = Ctx::make(w, slot);
  const Tiles tiles = fill_cache(w, ctx, processors);
  const Dims d = dims_of(w);
  std::vector<Part> parts(4);
  if (workers_for(processors) < 2) {
    for (std::uint8_t p = 0; p < 4; ++p) parts[p] = build_part(w, ctx, &tiles, p);
  } else {
    const auto job = [&](std::size_t, std::size_t p) {
      // Each job writes only its own slot of a vector sized beforehand, so merge sees the parts in
      // order 0 to 3 whichever finishes first.
      parts[p] = build_part(w, ctx, &tiles, static_cast<std::uint8_t>(p));
    };
    bool ok = false;
    try {
      ok = base::pool::run(4, 4, job);
    } catch (const std::exception&) {
      ok = false;
    }
    if (!ok) base::fatal("a target list part");
  }
  return merge(std::move(parts), d.w, d.h);
}

std::array<std::uint8_t, 32> TargetLists::verb_states() const {
  std::array<std::uint8_t, 32> s{};
  // 0 means there is something to aim at, 2 means there is nothing; a set cell or a listed id is
  // enough.
  const auto state = [&](std::size_t v) -> std::uint8_t { return any_set(grids[v]) || !lists[v].empty() ? 0 : 2; };
  const bool big = any_set(lots.lots1) || any_set(lots.centres) || any_set(lots.lots9) || any_set(lots.lots8);
  for (const sim::world::OrderKindRow& r : sim::world::ORDER_KIND_ROWS) {
    if (r.group == sim::world::NO_BUTTON) continue;
    // Eight states per group: group 1, row 3 is entry 11. Entries without a button keep their 0.
    std::uint8_t& v = s[8u * r.group + r.row];
    switch (r.gate) {
      case sim::world::VerbGate::Always: break;
      case sim::world::VerbGate::Targets: v = state(r.gate_list); break;
      case sim::world::VerbGate::Grid: v = any_set(grids[r.gate_list]) ? 0 : 2; break;
      case sim::world::VerbGate::Lots: v = big ? 0 : any_set(lots.lots3) ? 0 : 2; break;
    }
  }
  return s;
}

// ---- small operations ----

std::vector<Xy> cells(const BitGrid& g) {
  std::vector<Xy> out;
  const auto w = static_cast<std::int32_t>(g.w), h = static_cast<std::int32_t>(g.h);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x)
      if (gbit(g, x, y)) out.emplace_back(x, y);
  return out;
}

std::unordered_map<std::int64_t, Id> target_table(const sim::world::World& w, std::span<const Id> ids,
                                                  const BitGrid& grid) {
  std::unordered_map<std::int64_t, Id> out;
  for (const Id id : ids) {
    if (id >= w.objects.size() || w.is_dead(id)) continue;
    const auto* e = w.obj(id).data.entity();
    if (!e) continue;
    const std::int32_t x = e->pos.x, y = e->pos.y;
    if (!gbit(grid, x, y)) continue;
    // An id's own cell is overwritten, while footprint cells keep their first id. If 5 and then 8
    // stand on the same cell, that cell gives 8 and the rest of the footprint still gives 5.
    out[cell_key(x, y)] = id;
    for (const auto& [fx, fy] : money::building_vt70(w, x, y)) out.try_emplace(cell_key(fx, fy), id);
  }
  return out;
}

bool tile_ours(const sim::world::World& w, std::uint32_t slot, std::int32_t x, std::int32_t y) {
  const Dims d = dims_of(w);
  if (x < 0 || y < 0 || x >= d.w || y >= d.h) return false;
  // This makes a whole Ctx for a single answer and uses no tile cache.
  const Ctx ctx = Ctx::make(w, slot);
  return B::make(w, ctx).ours(x, y);
}

std::optional<std::pair<std::int16_t, std::int16_t>> obj_pos(const sim::world::World& w, Id id) {
  // The range check comes first, because the id indexes the object table in the calls that follow.
  if (id >= w.objects.size() || w.is_dead(id)) return std::nullopt;
  const auto* e = w.obj(id).data.entity();
  if (!e) return std::nullopt;
  return std::pair{e->pos.x, e->pos.y};
}

std::pair<std::int32_t, std::int32_t> tile_dims(const sim::world::World& w) {
  const Dims d = dims_of(w);
  return {d.w, d.h};
}

BitGrid tile_grid(const sim::world::World& w) {
  const Dims d = dims_of(w);
  return sim::plans::galloc(d.w, d.h);
}

std::shared_ptr<const TargetLists> targets_for(State& st, session::Session& s) {
  // Stored lists are returned without comparing them with the world, so they stay as built until
  // st.targets is emptied. The shared pointer keeps a caller's lists alive after that.
  if (!st.targets) {
    const std::uint32_t slot = st.player_slot.value_or(compose::player_slot(s.world));
    st.targets = std::make_shared<const TargetLists>(TargetLists::build(s.world, slot));
  }
  return st.targets;
}

}  // namespace game::organiser::orders
