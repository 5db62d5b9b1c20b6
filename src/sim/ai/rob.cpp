/*
 * Finds businesses a gang can rob outside its own territory and turns a random choice of them into
 * orders. rob_scan copies the gang's stances and the police chief's attitudes into plain values,
 * WorldRob answers questions about blocks and tiles, and the candidates template combines both
 * into a list of positions. rob_candidates_world_with adds a business group and gang bits to each
 * position, and rob_business sorts by group and picks. The random generator passes through these
 * steps in turn, each storing its state back in the world before the next one reads it.
 */
#include "sim/ai/rob.hpp"

#include <algorithm>

#include "formats/save/city.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/ai/block_orders.hpp"
#include "sim/ai/places_near.hpp"
#include "sim/ai/gang_ai_recruit.hpp"
#include "sim/ai/gang_intel.hpp"
#include "sim/ai/goals.hpp"
#include "sim/ai/picks.hpp"
#include "sim/economy/rules.hpp"
#include "sim/gangs/succession.hpp"
#include "sim/law/election_shares.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/people/hoods.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::rob {

namespace city = formats::save::city;
using world::object::Class;
using world::object::ObjId;

namespace {

constexpr std::uint8_t NO_GANG = 15;

// An index past the stance list, such as NO_GANG, is never hostile, so callers must handle
// uncontrolled tiles separately.
bool hostile(const RobScan& s, std::uint32_t i) { return i < s.stance.size() && (s.stance[i] == 3 || s.stance[i] == 4); }

}  // namespace

// ---- the world's view ----

namespace {

// The inner tiles of kind 3 on the city's map, kept for the block list's
// identity and generation (the map follows the blocks): the rob scans of a
// turn read them again and again, and the map's tiles, read block by block
// down the columns, missed the cache at nearly every tile of a large city.
const std::vector<std::uint16_t>& kind3_tiles(const world::World& w, const world::map::Map& map) {
  struct Kept {
    std::uint64_t id = 0, generation = 0;
    std::int32_t width = -1, height = -1;
    std::vector<std::uint16_t> bits;
  };
  // A cache: the same answer as computing anew, only faster.
  thread_local Kept kept;
  const auto& blocks = w.game.city.blocks;
  const std::int32_t cw = std::max(w.city_width(), 0), ch = std::max(w.city_height(), 0);
  // All four values must agree. The initial width of -1 can never match, so the first call on a
  // thread always builds the table.
  if (kept.id == blocks.id() && kept.generation == blocks.generation() && kept.width == cw && kept.height == ch)
    return kept.bits;
  kept = {blocks.id(), blocks.generation(), cw, ch, {}};
  // One entry per block with nine bits, one for each inner tile. Column 2, row 3 of a block is bit
  // 3 * 1 + 2 = 5, and kind3 must use the same formula.
  kept.bits.assign(static_cast<std::size_t>(cw) * static_cast<std::size_t>(ch), 0);
  for (std::int32_t by = 0; by < ch; ++by)
    for (std::int32_t dy = 1; dy <= 3; ++dy)
      for (std::int32_t bx = 0; bx < cw; ++bx)
        for (std::int32_t dx = 1; dx <= 3; ++dx)
          if (map.kind_at(world::block_start(bx) + dx, world::block_start(by) + dy) == std::optional<std::uint8_t>(3))
            kept.bits[static_cast<std::size_t>(by) * static_cast<std::size_t>(cw) + static_cast<std::size_t>(bx)] |=
                static_cast<std::uint16_t>(1u << (3 * (dx - 1) + (dy - 1)));
  // The reference points into the thread's cache. A later call for another block list on this
  // thread rewrites it, so a WorldRob must not be used past that point.
  return kept.bits;
}

}  // namespace

// The view keeps references to the world, links and map, which must outlive it, but it draws from
// its own copy of the generator. The caller has to fetch that copy with rng() afterwards.
WorldRob::WorldRob(const world::World& world, const world::fast_hash::LinkMap& links, const world::map::Map& map,
                   core::rng::GameRng rng, std::uint32_t slot)
    : w_(world), links_(links), map_(map), rng_(rng), slot_(slot), kind3_(&kind3_tiles(world, map)) {
  // Only living gangs get a territory pointer. The others stay null, so in_territory answers false
  // for them and their old blocks do not keep robbers out. The pointers lead into the gang
  // records, which must stay in place while the view is used.
  for (std::uint32_t i = 0; i < 8; ++i) {
    if (i >= w_.gang_bytes() || i >= w_.gang_slots.size() || w_.week_state.alive[i] == 0) continue;
    const ObjId id = w_.gang_slots[i].gang;
    if (id >= w_.objects.size()) continue;
    if (const auto* g = w_.obj(id).data.get<Class::Gang>()) territory_[i] = &g->grid_b;
  }
}

bool WorldRob::in_territory(std::uint32_t i, std::int32_t bx, std::int32_t by) {
  return i < 8 && territory_[i] && world::gbit(*territory_[i], bx, by);
}

std::array<std::uint8_t, 8> WorldRob::patrol(std::int32_t bx, std::int32_t by) {
  // Blocks outside the city report no patrols instead of reaching a wrong index.
  if (bx < 0 || by < 0 || bx >= w_.city_width() || by >= w_.city_height()) return {};
  const auto* b = w_.game.city.blocks.get(static_cast<std::size_t>(std::int64_t{by} * w_.city_width() + bx));
  if (!b) return {};
  return b->presence.v;
}

TileHead WorldRob::head(std::int32_t x, std::int32_t y, bool with_security) {
  const auto c = map::tile_virtuals::saved_cell(w_, x, y);
  if (!c) return {};
  const city::Tile& t = *c->tile;
  TileHead h;
  h.kind = t.kind;
  h.ax = x;
  h.ay = y;
  // A tile linked to another one takes its anchor from the link bytes. If these cannot be read,
  // the anchor becomes -1, -1, which matches no tile, so the candidate search drops it.
  if ((t.kind == city::tile_kind::LEGAL || t.kind == city::tile_kind::HOUSES) && t.a != -1) {
    if (const auto a = gang_intel::linked_anchor_bytes(w_, x, y)) {
      h.ax = static_cast<std::int16_t>(a->first);
      h.ay = static_cast<std::int16_t>(a->second);
    } else {
      h.ax = h.ay = -1;
    }
  }
  h.owner = NO_GANG;
  const auto it = links_.find({static_cast<std::uint32_t>(c->block), static_cast<std::uint8_t>(c->cell)});
  // Uses the first reference of the link, the controller. Tiles of other kinds or without a link
  // stay with NO_GANG.
  if (t.kind >= 1 && t.kind <= 10 && it != links_.end())
    h.owner = places_near::controller_gang(w_, it->second.first);
  if (with_security) h.security = security(x, y);
  return h;
}

TileHead WorldRob::tile(std::int32_t x, std::int32_t y) { return head(x, y, true); }

// x and y must be an inner tile of block bx, by, since the shift below assumes offsets 1 to 3.
// Blocks outside the table are looked up on the map.
bool WorldRob::kind3(std::int32_t bx, std::int32_t by, std::int32_t x, std::int32_t y) const {
  const std::int32_t cw = std::max(w_.city_width(), 0);
  const std::size_t b = static_cast<std::size_t>(by) * static_cast<std::size_t>(cw) + static_cast<std::size_t>(bx);
  if (bx < 0 || by < 0 || bx >= cw || b >= kind3_->size()) return map_.kind_at(x, y) == std::optional<std::uint8_t>(3);
  return ((*kind3_)[b] >> (3 * (x - world::block_start(bx) - 1) + (y - world::block_start(by) - 1)) & 1) != 0;
}

// Reads the map's kind first and goes to the saved tile only for LEGAL ones. For other kinds only
// the kind field is meaningful. Security is left out here because the search asks for it later,
// for the few tiles that pass the other tests.
TileHead WorldRob::tile_head(std::int32_t x, std::int32_t y) {
  const auto kept = map_.kind_at(x, y);
  if (!kept) return {};
  if (*kept != city::tile_kind::LEGAL) return TileHead{0, 0, *kept, 0, 0};
  const auto c = map::tile_virtuals::saved_cell(w_, x, y);
  if (!c) return {};
  if (c->tile->kind != city::tile_kind::LEGAL) return TileHead{0, 0, c->tile->kind, 0, 0};
  return head(x, y, false);
}

std::uint8_t WorldRob::security(std::int32_t x, std::int32_t y) {
  const auto c = map::tile_virtuals::saved_cell(w_, x, y);
  if (!c) return 0;
  // The guard is taken from the owner's gang slot if the owner reference resolves. Only otherwise
  // does the controller count, and then only as a person of kind 28 to 31.
  std::uint8_t guard = NO_GANG;
  if (const auto it = links_.find({static_cast<std::uint32_t>(c->block), static_cast<std::uint8_t>(c->cell)});
      it != links_.end()) {
    const auto& [controller_ref, owner_ref] = it->second;
    if (const auto owner = owner_ref.to(); owner && *owner < w_.objects.size()) {
      guard = 0;
      for (std::size_t i = 0; i < w_.gang_slots.size(); ++i)
        if (w_.gang_slots[i].gang == *owner) {
          guard = static_cast<std::uint8_t>(i);
          break;
        }
    } else if (const auto e = controller_ref.to(); e && *e < w_.objects.size()) {
      const auto* ent = w_.obj(*e).data.entity();
      const auto* hb = w_.obj(*e).data.part<formats::save::objects::person::HoodBase>();
      // The low five bits of the flags hold the number used as guard: flags of 0x43 give 3.
      if (ent && ent->kind >= 28 && ent->kind <= 31 && hb) guard = static_cast<std::uint8_t>(hb->flags & 0x1F);
    }
  }
  std::vector<std::pair<std::uint8_t, std::uint8_t>> entries;
  for (const ObjId id : w_.tile_people.at(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y))) {
    if (id >= w_.objects.size()) continue;
    const auto* ent = w_.obj(id).data.entity();
    if (!ent) continue;
    const auto* hb = w_.obj(id).data.part<formats::save::objects::person::HoodBase>();
    // People without a HoodBase part are still listed, with flags of 0, so the rule sees everyone
    // on the tile who has an entity.
    entries.emplace_back(ent->kind, hb ? static_cast<std::uint8_t>(hb->flags & 0xFF) : 0);
  }
  return economy::rules::security(guard, entries);
}

// May draw from the view's generator, so the number and order of calls are part of the result.
bool WorldRob::street(std::int32_t x, std::int32_t y) {
  gang_ai_recruit::Streets streets(map_);
  return gang_ai_recruit::street_tile_near(w_, links_, map_, streets, rng_, x, y, static_cast<std::uint8_t>(slot_));
}

// ---- the search ----

RobScan rob_scan(const world::World& w, std::uint32_t slot) {
  const auto& g = block_orders::gang_record(w, slot);
  RobScan s;
  const std::size_t columns = w.gang_bytes();
  // The record holds eight stances; taking the smaller count keeps the copy inside it and leaves
  // out gangs that are not in play.
  s.stance.assign(g.stance.v.begin(), g.stance.v.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(columns, 8)));
  const auto* chief = w.lists.police ? law::election_shares::actor_of(w, *w.lists.police) : nullptr;
  // Without a police chief every gang keeps the neutral 128.
  s.favour.resize(columns, 128);
  if (chief)
    for (std::size_t i = 0; i < columns && i < 8; ++i)
      s.favour[i] = static_cast<std::uint8_t>(128 + ((std::int32_t{chief->hostility[i]} - std::int32_t{chief->fear[i]}) >> 1));
  s.city_w = w.city_width();
  s.city_h = w.city_height();
  s.slot = slot;
  s.personality = g.personality[6];
  return s;
}

namespace {

// Visits blocks and tiles column by column and tests the cheap conditions first. It is a template
// so that WorldRob is called by its own type and can offer kind3, while rob_candidates passes any
// RobMap.
template <class Map>
std::vector<Xy> candidates(const RobScan& s, Map& map, bool ga16) {
  const auto g = static_cast<std::uint32_t>(s.favour.size());
  // The leading 127 shifts the list by one, so gang i is read at l[i + 1]. Favours 128, 90 and 140
  // give m1 = 140 and m2 = 128: a patrol of gang 0 then blocks a block, one of gang 1 does not,
  // and the entry of gang 2 now reads 0.
  std::vector<std::uint8_t> l{127};
  l.insert(l.end(), s.favour.begin(), s.favour.end());
  const auto top = std::ranges::max_element(l);
  const std::uint8_t m1 = *top;
  *top = 0;
  const std::uint8_t m2 = *std::ranges::max_element(l);
  // The favour list with its greatest entry zeroed, as the block test reads it.
  const bool open = m1 != 127 && m2 != 127;
  std::vector<Xy> out;
  for (std::int32_t bx = 0; bx < s.city_w; ++bx)
    for (std::int32_t by = 0; by < s.city_h; ++by) {
      if (map.in_territory(s.slot, bx, by)) continue;
      bool blocked = false;
      // Territory of a gang that is not hostile rules a block out, unless the personality value is
      // 2, which ignores other gangs' territory.
      if (s.personality != 2 && g != 0)
        for (std::uint32_t i = 0; i < g; ++i)
          if (i != s.slot && map.in_territory(i, bx, by)) blocked |= !hostile(s, i);
      const auto v = map.patrol(bx, by);
      bool patrolled = false;
      for (std::uint32_t i = 0; i < g && i < 8; ++i)
        if (v[i] != 0) {
          patrolled = true;
          blocked |= l[i + 1] == m1 || l[i + 1] == m2;
        }
      // A block without any patrol is searched only if neither of the two greatest values is 127.
      if (blocked || (!patrolled && !open)) continue;
      for (std::int32_t x = world::block_start(bx) + 1; x <= world::block_start(bx) + 3; ++x)
        for (std::int32_t y = world::block_start(by) + 1; y <= world::block_start(by) + 3; ++y) {
          // Skips tiles of the wrong kind by a single bit test, if the map type has one; other map
          // types rely on the kind check below.
          if constexpr (requires { map.kind3(bx, by, x, y); })
            if (!map.kind3(bx, by, x, y)) continue;
          const TileHead h = map.tile_head(x, y);
          if (h.kind != city::tile_kind::LEGAL) continue;
          // ga16 chooses how the anchor is compared: for the tile 12, 7 it must equal 12, 7 when
          // set, and the place within the block, 2, 2, when not.
          const Xy want = ga16 ? Xy{x, y} : Xy{x - world::block_start(bx), y - world::block_start(by)};
          if (Xy{h.ax, h.ay} != want) continue;
          // Uncontrolled tiles pass; the gang's own and those of gangs that are not hostile do
          // not.
          if (h.owner != NO_GANG && (h.owner == s.slot || !hostile(s, h.owner))) continue;
          if (map.security(x, y) > 3) continue;
          // Must stay the last test, because it may draw: asking it for tiles that another test
          // rejects would shift all later random results.
          if (!map.street(x, y)) continue;
          out.emplace_back(x, y);
        }
    }
  return out;
}

}  // namespace

std::vector<Xy> rob_candidates(const RobScan& s, RobMap& map, bool ga16) { return candidates(s, map, ga16); }

std::vector<RobCandidate> rob_candidates_world_with(world::World& w, std::uint32_t slot, bool ga16, bool ga10) {
  const RobScan scan = rob_scan(w, slot);
  const auto links = w.tile_links.link_map();
  const auto map = w.place_map_shared();
  WorldRob view(w, *links, *map, w.rng, slot);
  const auto positions = candidates(scan, view, ga16);
  // Stores the draws of the search, which the picking step in rob_business_world_with continues
  // from.
  w.rng = view.rng();
  std::vector<RobCandidate> out;
  out.reserve(positions.size());
  for (const auto& [x, y] : positions) {
    RobCandidate c;
    c.x = static_cast<std::int16_t>(x);
    c.y = static_cast<std::int16_t>(y);
    const auto* t = map->tile(x, y);
    c.group = t && t->kind == city::tile_kind::LEGAL ? picks::business_group(w, x, y) : 0;
    c.bits = goals::tile_gang_bits_at(w, x, y, t ? t->attack_marks : 0, slot, ga10);
    out.push_back(c);
  }
  return out;
}

std::vector<RobCandidate> rob_candidates_world(world::World& w, std::uint32_t slot, bool ga16) {
  return rob_candidates_world_with(w, slot, ga16, false);
}

std::optional<RobOutcome> rob_business(GoalNode& node, std::vector<RobCandidate> candidates, std::int32_t size,
                                       core::rng::GameRng& rng, bool ga5) {
  using gangs::succession::Rank;
  // Puts higher groups first. Equal groups are reported as With, and the sort is handed the
  // generator, so it has to run before the picks draw.
  candidates = gangs::succession::list_sort(
      std::move(candidates),
      [](const RobCandidate& x, const RobCandidate& p) {
        return x.group > p.group ? Rank::Before : x.group == p.group ? Rank::With : Rank::After;
      },
      rng);
  // No candidates gives a default outcome, while nullopt means that no picks came back. The node
  // is not set waiting in either case.
  if (candidates.empty()) return RobOutcome{};
  const auto picks = goals::rob_business_picks(static_cast<std::uint32_t>(candidates.size()), size, rng, ga5);
  if (!picks) return std::nullopt;
  node.waiting = true;
  RobOutcome out{goal_tree::DONE, {}};
  for (const std::uint32_t k : *picks) {
    const RobCandidate& c = candidates[k];
    // The order's last value is the gang bits plus 2, cut to a byte: bits of 1 give 3.
    out.orders.push_back({c.x, c.y, static_cast<std::uint8_t>(c.bits + 2)});
  }
  return out;
}

std::optional<RobOutcome> rob_business_world_with(world::World& w, std::uint32_t slot, GoalNode& node,
                                                  const TurnOptions& o) {
  auto candidates = rob_candidates_world_with(w, slot, o.ga16, o.ga10);
  const auto size = static_cast<std::int32_t>(people::hoods::gang_size(w, w.gang_slots[slot].gang));
  // Copied only after the candidates are built, since that step advances w.rng; an earlier copy
  // would repeat its draws.
  core::rng::GameRng rng = w.rng;
  auto r = rob_business(node, std::move(candidates), size, rng, o.ga5);
  // Stored even when no outcome came back, so draws already made are not used twice.
  w.rng = rng;
  return r;
}

std::optional<RobOutcome> rob_business_world(world::World& w, std::uint32_t slot, GoalNode& node) {
  return rob_business_world_with(w, slot, node, TurnOptions{});
}

}  // namespace sim::ai::rob
