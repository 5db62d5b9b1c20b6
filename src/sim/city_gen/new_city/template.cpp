/*
 * Reduces a loaded world to its train and fills in the saved state of a new city. prototypes has
 * to read the world before from_template, which drops every object but the train and its
 * carriages; keep_prototypes then appends the copies. set_city_with replaces the blocks, so
 * apply_setups and fresh_business_records, which look up tiles in those blocks, belong after it.
 * Both use the business index in a tile's record to find its entry in the economy's list.
 * civic_records stands apart and reads only the plan.
 */
#include "sim/city_gen/new_city/template.hpp"

#include <algorithm>

#include "sim/city_gen/new_city/plan/frame.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/saved_layout.hpp"
#include "sim/world/tile_people.hpp"

namespace sim::city_gen::new_city::template_world {

namespace {

using world::object::Object;
namespace city = formats::save::city;

// A copy with its links, owner and child-list ids gone.
Object bare(const Object& o) {
  // The copy is meant for another store, where an id kept from this one would name an unrelated
  // object.
  Object c = o;
  c.links.clear();
  c.owner.reset();
  for (auto& l : c.children) l.ids.clear();
  return c;
}

constexpr std::uint16_t ABSENT = 0xFFFF;

formats::save::report::Rec6 rec(std::int64_t x, std::int64_t y) {
  return {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), 48, 48};
}
formats::save::report::Rec6 absent() { return {ABSENT, ABSENT, 48, 48}; }
// The pair as stored, or absent with a negative coordinate.
formats::save::report::Rec6 stored(const plan::Pos& p) { return p.x < 0 || p.y < 0 ? absent() : rec(p.x, p.y); }
// A block position as the tile (5x + dx, 5y + dy).
formats::save::report::Rec6 tile(const plan::Pos& p, std::int32_t dx, std::int32_t dy) {
  // The sign is tested on the block position: -1 would otherwise become 5 * -1 + 2 = -3 and be cut
  // to 65533, which is not ABSENT.
  return p.x < 0 || p.y < 0 ? absent() : rec(5 * std::int64_t{p.x} + dx, 5 * std::int64_t{p.y} + dy);
}

// The block and the tile inside it of tile position (x, y), truncating.
struct Spot {
  // Each half is left empty on its own when its index is out of range, so callers test both.
  std::optional<std::size_t> block;
  std::optional<std::size_t> tile;
};
Spot spot(const world::World& w, std::int32_t x, std::int32_t y) {
  Spot s;
  const std::int64_t b = std::int64_t{world::block_of(y)} * w.game.city.width + world::block_of(x);
  const std::int64_t t = world::tile_in_block(x, y);
  if (b >= 0 && static_cast<std::uint64_t>(b) < w.game.city.blocks.size()) s.block = static_cast<std::size_t>(b);
  if (t >= 0 && t < static_cast<std::int64_t>(city::TILES_PER_BLOCK)) s.tile = static_cast<std::size_t>(t);
  return s;
}

// Kind3 and Kind9 bodies hold the same record; other bodies give null. The pointer leads into the
// tile, so writes through it change the saved city.
city::Kind3* business_record(city::Tile& t) {
  if (auto* k = std::get_if<city::body::Kind3>(&t.body)) return &k->k3;
  if (auto* k = std::get_if<city::body::Kind9>(&t.body)) return &k->k3;
  return nullptr;
}
const city::Kind3* business_record(const city::Tile& t) {
  if (const auto* k = std::get_if<city::body::Kind3>(&t.body)) return &k->k3;
  if (const auto* k = std::get_if<city::body::Kind9>(&t.body)) return &k->k3;
  return nullptr;
}

}  // namespace

std::vector<Object> prototypes(const world::World& w, std::span<const std::uint8_t> kinds) {
  std::vector<Object> out;
  for (const std::uint8_t k : kinds) {
    const auto it = std::find_if(w.objects.begin(), w.objects.end(), [&](const Object& o) {
      const auto* a = o.data.actor();
      return a && a->base.kind == k;
    });
    if (it != w.objects.end()) out.push_back(bare(*it));
  }
  return out;
}

std::expected<world::World, build::BuildError> from_template(world::World w) {
  world::saved_layout::to_saved_layout(w);
  const world::object::ObjId train_id = w.lists.train;
  if (train_id >= w.objects.size()) return std::unexpected(build::BuildError{build::BuildError::NoPrototype});
  Object train = w.objects[train_id];
  train.links.clear();
  train.owner.reset();
  std::vector<Object> carriages;
  for (auto& l : train.children) {
    if (l.field != world::link_names::CARRIAGES) continue;
    // A carriage id that names no object is left out of the new list.
    for (const world::object::ObjId id : l.ids) {
      if (id >= w.objects.size()) continue;
      Object c = w.objects[id];
      c.links.clear();
      c.owner = world::object::Owner{0, world::link_names::CARRIAGES};
      carriages.push_back(std::move(c));
    }
    l.ids.clear();
    // The new ids follow the push order below, train first. In a store of 500 objects, a list of
    // 12, 900, 13 loses 900 and becomes 1, 2.
    for (std::size_t k = 0; k < carriages.size(); ++k) l.ids.push_back(static_cast<world::object::ObjId>(k + 1));
    break;
  }
  // The goal cache is written back, and the store starts afresh with a new
  // epoch.
  (void)std::move(w.objects).into_vec();
  std::vector<Object> objects;
  objects.push_back(std::move(train));
  for (auto& c : carriages) objects.push_back(std::move(c));
  w.objects = world::object_store::ObjectStore(std::move(objects));

  for (auto& row : w.lists.rows) row.clear();
  w.lists.mayor.reset();
  w.lists.police.reset();
  w.lists.fbi.reset();
  w.lists.train = 0;
  w.gang_slots.clear();
  // The world's own links named objects of the store just dropped: they
  // name none now, rather than whatever takes their slots next.
  for (auto& l : w.game_links.links_mut())
    if (l.target.to()) l.target = world::object::Ref(world::object::Null{});
  w.tile_links = world::TileLinks{};
  w.chunk_values.texts.clear();
  for (auto& pair : w.names_used.slots)
    for (auto& bitmap : pair)
      std::fill(bitmap.data.begin(), bitmap.data.end(), std::uint8_t{0});
  w.dead = world::id_set::IdSet{};
  w.dead_plan_ids = world::DeadPlanIds{};
  w.tile_people = world::tile_people::TilePeople::fresh(w.city_width(), w.city_height());
  w.drive_kit.reset();
  w.shot_counts.clear();
  w.car_targets.clear();
  w.retired_vehicles.clear();
  w.facing_set.clear();
  w.late_ids.clear();
  w.message_releases.clear();
  w.projectile_marks.clear();
  w.message_marks.clear();
  w.meeting_places.clear();
  w.lt_flags.clear();
  w.informer_knowledge.clear();
  w.captives.clear();
  w.police_pool.clear();
  w.live_table = world::LiveTable{};
  w.wide_bits = world::WideBits{};
  w.logs = {};
  w.week_state.income.fill(0);
  w.week_state.crimes.fill(0);
  w.gang_pair_values.fill(56);
  w.reindex();
  return w;
}

void keep_prototypes(world::World& w, std::vector<Object> protos) {
  for (auto& p : protos) {
    // Each copy is listed as dead under the id its push returned; one reindex after the loop
    // covers them all.
    const auto id = w.objects.push(std::move(p));
    w.dead.insert(id);
    w.tile_people.mark(id);
  }
  w.reindex();
}

void set_city_with(world::World& w, const world::map::Map& map, std::uint32_t railway_column,
                   const save_city::LotKind& look, const save_city::Mark& mark) {
  auto& c = w.game.city;
  c.blocks = save_city::saved_blocks(map, look, mark);
  c.width = static_cast<std::uint32_t>(map.width);
  c.height = static_cast<std::uint32_t>(map.height);
  // Maps in use get one zero byte per new block, so the blocks must be set before this; empty maps
  // stay empty.
  for (auto& bytes : w.game.block_maps.maps)
    if (!bytes.empty()) bytes.assign(c.blocks.size(), 0);
  c.cart_attacks.clear();
  // The band's offset passes through eight bits before it is widened, so -1 is stored as 255 and
  // not as 4294967295.
  auto& bands = w.game.chunk0.entries;
  bands.clear();
  for (const auto& b : map.bands)
    bands.push_back({static_cast<std::int32_t>(b.bits), static_cast<std::uint32_t>(static_cast<std::uint8_t>(b.offset))});
  w.railway_column = railway_column;
}

void set_city(world::World& w, const world::map::Map& map, std::uint32_t railway_column,
              const save_city::LotKind& look) {
  set_city_with(w, map, railway_column, look, [](std::int32_t, std::int32_t) { return false; });
}

// A record carries no label, so its place in the list is its only identity: the order of the
// pushes matters, and a missing site still takes a slot as an absent record. Eleven records are
// pushed singly; the plan's six site lists must bring the other 26.
std::vector<formats::save::report::Rec6> civic_records(const plan::CityPlan& p) {
  std::vector<formats::save::report::Rec6> out;
  out.reserve(37);
  // A taken site is stored as it stands. Otherwise it counts as a block: site (3, 4) with dy 2
  // gives the tile (16, 22).
  auto core = [&](std::size_t i, std::int32_t dy) {
    out.push_back(p.core_taken[i] ? stored(p.core_sites[i]) : tile(p.core_sites[i], 1, dy));
  };
  core(3, 2);
  core(2, 2);
  core(0, 2);
  core(1, 2);
  core(5, 1);
  core(4, 2);
  out.push_back(stored(p.centre));
  for (const auto& s : p.kind16_sites) out.push_back(stored(s));
  for (const auto& s : p.landmarks) out.push_back(stored(s));
  for (const auto& s : p.kind4_sites) out.push_back(stored(s));
  for (const auto& s : p.kind7_sites) out.push_back(stored(s));
  for (const auto& s : p.pair_sites) out.push_back(stored(s));
  out.push_back(absent());
  for (const auto& s : p.kind57_sites) out.push_back(stored(s));
  out.push_back(stored(p.dock));
  out.push_back(p.station ? tile(*p.station, 2, 2) : absent());
  out.push_back(p.has_river ? tile(p.dock, 2, 2) : absent());
  return out;
}

void apply_setups(world::World& w, std::span<const SetupRecord> setups, std::span<const LotValue> values) {
  auto& blocks = w.game.city.blocks;
  const auto& records = w.game.economy.businesses;
  for (const SetupRecord& s : setups) {
    const Spot at = spot(w, s.x, s.y);
    if (!at.block) continue;
    city::Block* b = blocks.get_mut(*at.block);
    if (!b || !at.tile) continue;
    city::Tile& t = b->tiles[*at.tile];
    // A set-up needs a business body and an a of -1; the lot values further down ask for the body
    // alone.
    city::Kind3* k = t.a == -1 ? business_record(t) : nullptr;
    if (!k) continue;
    std::int32_t income = 0;
    std::uint16_t base = 0;
    if (k->business < records.size()) {
      income = static_cast<std::int32_t>(records[k->business].v_29);
      base = records[k->business].w_05;
    }
    // The share field takes share_first in either case; use_second only changes the percentage
    // behind the cash. An income of 1500 with share_second 40 in use gives 600. The product is
    // formed in 64 bits, so it cannot overflow before the division.
    k->share = s.share_first;
    const std::int64_t share = s.use_second ? s.share_second : s.share_first;
    k->cash = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::int64_t{income} * share / 100));
    k->income_factor = s.setup_4c;
    k->protection_fee = base;
  }
  // Running second, a lot value replaces the factor a set-up gave the same tile. Only its low byte
  // is kept: 300 becomes 44.
  for (const LotValue& v : values) {
    const Spot at = spot(w, v.x, v.y);
    if (!at.block) continue;
    city::Block* b = blocks.get_mut(*at.block);
    if (!b || !at.tile) continue;
    if (city::Kind3* k = business_record(b->tiles[*at.tile])) k->income_factor = static_cast<std::uint8_t>(v.value);
  }
}

void fresh_business_records(world::World& w, const formats::tables::Tables& tables,
                            const std::optional<std::vector<std::uint32_t>>& supply, bool no_docks) {
  auto& records = w.game.economy.businesses;
  // Every business tile whose a is -1 adds 64 to its business, so three such tiles make 192.
  std::vector<std::uint32_t> counts(records.size(), 0);
  for (const auto& block : w.game.city.blocks)
    for (const auto& t : block.tiles)
      if (const city::Kind3* k = t.a == -1 ? business_record(t) : nullptr; k && k->business < counts.size())
        counts[k->business] += 64;
  // The supply overwrites counts from the front; where it is shorter, the remaining records keep
  // their tile counts.
  if (supply) std::copy_n(supply->begin(), std::min(supply->size(), counts.size()), counts.begin());
  const auto& entries = tables.economics.businesses;
  for (std::size_t i = 0; i < std::min(records.size(), entries.size()); ++i) {
    auto& r = records[i];
    r.capacity = static_cast<std::uint32_t>(entries[i].t3);
    r.capacity_a = static_cast<std::uint32_t>(entries[i].t4);
    r.capacity_b = static_cast<std::uint32_t>(entries[i].t5);
    r.held = counts[i];
    r.drift = 0;
  }
  // Zeroing held along with the capacities also keeps the last loop from giving the docks a
  // capacity again.
  if (no_docks && records.size() >= 125) {
    auto& docks = records[124];
    docks.capacity = docks.capacity_a = docks.capacity_b = docks.held = 0;
  }
  const std::size_t legal =
      std::min<std::size_t>(records.size(), std::size_t{w.game.economy.group_sizes[0]} + w.game.economy.group_sizes[1]);
  // In the first two groups, a business with stock but no capacity gets its stock as capacity: 0
  // with 128 held becomes 128.
  for (std::size_t i = 0; i < legal; ++i)
    if (records[i].capacity == 0 && records[i].held != 0) records[i].capacity = records[i].held;
}

}  // namespace sim::city_gen::new_city::template_world
