/*
 * Turns buildings, blocks and planned jobs into sets of map tiles held as bit grids. grid_tiles
 * lists the set cells of a grid, building_vt70 finds the tiles that belong with one tile, and
 * grow_buildings applies that to a whole area. police_kinds builds on these: it sorts the plans of
 * a gang's lieutenants into one area per kind and grows each area once at the end. A building's
 * tiles are looked for within a single block, and the world is only read.
 */
#include "game/organiser/money/footprints.hpp"

#include <algorithm>
#include <limits>
#include <set>
#include <string_view>
#include <variant>

#include "formats/save/city.hpp"
#include "game/organiser/base/orders/knowledge.hpp"
#include "sim/plans/areas.hpp"
#include "sim/plans/store.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/world.hpp"
#include "sim/world/route_fields.hpp"

namespace game::organiser::money {

namespace {

namespace city = formats::save::city;
using sim::world::gbit;
using sim::world::gset;
using sim::world::object::Class;
using sim::world::object::ObjId;

// The main tile's offsets within its block, when both lie below 5.
bool offsets_in_block(const city::Tile& t) { return t.a >= 0 && t.a < 5 && t.b >= 0 && t.b < 5; }

// A kind-7 tile whose building record covers the block's nine inner tiles.
bool nine_tile_kind7(const sim::world::World& w, const city::Tile& t) {
  const auto* k7 = std::get_if<city::body::Kind7>(&t.body);
  if (!k7) return false;
  const auto& eco = w.game.economy;
  // The sum is taken in 64 bits and tested against the list before the record is read, so an index
  // past the end counts as no nine-tile building.
  const std::uint64_t index = std::uint64_t{sim::world::game_fields::record_class_first(eco, 5)} + k7->v_44[0];
  return index < eco.businesses.size() && sim::world::game_fields::business_size(eco.businesses[index]) == 9;
}

// Sets every set cell of `from` in `to`.
void add_cells(BitGrid& to, const BitGrid& from) {
  for (const auto& [x, y] : grid_tiles(from)) gset(to, x, y);
}

// Empty for a missing id, an id past the object list or an object without an entity part, so
// callers need only test the result.
std::optional<Xy> entity_xy(const sim::world::World& w, std::optional<ObjId> id) {
  if (!id || *id >= w.objects.size()) return std::nullopt;
  const auto* e = w.obj(*id).data.entity();
  if (!e) return std::nullopt;
  return Xy{e->pos.x, e->pos.y};
}

}  // namespace

BitGrid tiles_grid(const sim::world::World& w) {
  const std::uint64_t across = w.game.city.width;
  // A city of width 0 divides by 1 here and ends with a grid 0 tiles across. With 400 blocks at
  // width 20 there are 20 rows.
  const std::uint64_t rows = w.game.city.blocks.size() / std::max<std::uint64_t>(across, 1);
  const std::uint64_t tw = across * 5, th = sim::world::tiles_across(rows);
  constexpr std::uint64_t MAX = std::numeric_limits<std::int32_t>::max();
  // Grid sizes are signed 32-bit, so a larger map gets an empty grid instead of a cut-off size.
  if (tw > MAX || th > MAX) return {};
  return sim::plans::galloc(static_cast<std::int32_t>(tw), static_cast<std::int32_t>(th));
}

std::vector<Xy> grid_tiles(const BitGrid& g) {
  std::vector<Xy> out;
  const std::int64_t gw = sim::world::width_of(g), gh = sim::world::height_of(g);
  if (gw <= 0 || gh <= 0) return out;
  // Walk the stored bytes only: a saved grid may claim more cells than it holds.
  const std::uint64_t cells = std::min<std::uint64_t>(std::uint64_t(gw) * std::uint64_t(gh), g.data.size() * 8ull);
  for (std::uint64_t byte = 0; byte * 8 < cells; ++byte) {
    const std::uint8_t v = g.data[byte];
    if (v == 0) continue;
    // The highest bit of a byte is its leftmost cell, and rows follow on without padding. In a
    // grid 10 wide, byte 2 holding 0x40 has bit 1 set, so i is 17 and the cell is (7, 1). The
    // second test leaves out spare bits after the last cell.
    for (std::uint64_t bit = 0; bit < 8 && byte * 8 + bit < cells; ++bit)
      if (v >> (7 - bit) & 1) {
        const std::uint64_t i = byte * 8 + bit;
        out.emplace_back(static_cast<std::int32_t>(i % std::uint64_t(gw)), static_cast<std::int32_t>(i / std::uint64_t(gw)));
      }
  }
  return out;
}

std::vector<Xy> building_vt70(const sim::world::World& w, std::int32_t x, std::int32_t y) {
  std::vector<Xy> out;
  const auto at = orders::tile_at(w, x, y);
  if (!at) return out;
  const auto& block = w.game.city.blocks[at->block];
  // Tiles are stored by block, so results are the block's corner plus an index split by 5: index 7
  // is column 2, row 1.
  const std::int32_t ox = sim::world::block_corner(x), oy = sim::world::block_corner(y);
  const city::Tile& t = *at->t;
  const std::uint8_t k = t.kind;
  // Every tile of the block, rows then columns, that passes `in`.
  const auto scan = [&](auto in) {
    for (std::size_t c = 0; c < block.tiles.size(); ++c)
      if (in(block.tiles[c])) out.emplace_back(ox + static_cast<std::int32_t>(c % 5), oy + static_cast<std::int32_t>(c / 5));
  };
  // Kinds 3 and 9 point to a main tile by offsets, while kind 5 is taken as the main tile itself.
  // With the block corner at (10, 15) and offsets 2 and 1 the anchor is (12, 16). Offsets outside
  // 0 to 4 leave the clicked tile as its own anchor.
  if (k == 3 || k == 5 || k == 9) {
    Xy anchor{x, y};
    if (k != 5 && offsets_in_block(t)) anchor = {ox + t.a, oy + t.b};
    scan([&](const city::Tile& p) {
      return (p.kind == 3 || p.kind == 9) && offsets_in_block(p) && Xy{ox + p.a, oy + p.b} == anchor;
    });
    // The anchor goes last even if the scan has listed it already; building_tiles removes such
    // repeats.
    out.push_back(anchor);
  } else if (k == 6 || k == 8 || k == 10 || (k == 7 && nine_tile_kind7(w, t))) {
    // These buildings fill their block, so sharing the kind is enough and no anchor is needed. The
    // tile asked about is in the list too.
    scan([&](const city::Tile& p) { return p.kind == k; });
  }
  return out;
}

std::vector<Xy> building_tiles(const sim::world::World& w, std::int32_t x, std::int32_t y) {
  std::vector<Xy> out{{x, y}};
  for (const Xy& p : building_vt70(w, x, y))
    if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  return out;
}

void grow_buildings(const sim::world::World& w, BitGrid& g) {
  std::vector<Xy> found;
  for (const auto& [x, y] : grid_tiles(g)) {
    const auto foot = building_tiles(w, x, y);
    found.insert(found.end(), foot.begin(), foot.end());
  }
  // Neighbouring cells of one building add the same footprint several times, which is harmless
  // because setting a cell twice changes nothing.
  for (const auto& [x, y] : found) gset(g, x, y);
}

BitGrid blocks_to_tiles(const sim::world::World& w, const BitGrid& blocks) {
  BitGrid out = tiles_grid(w);
  for (const auto& [bx, by] : grid_tiles(blocks))
    for (std::int64_t j = 1; j <= 3; ++j)
      for (std::int64_t i = 1; i <= 3; ++i) gset(out, sim::world::block_start(std::int64_t{bx}) + i, sim::world::block_start(std::int64_t{by}) + j);
  return out;
}

PoliceKinds police_kinds(const sim::world::World& w, ObjId gang) {
  PoliceKinds r;
  for (auto& a : r.areas) a = tiles_grid(w);
  r.present.fill(2);
  std::vector<ObjId> lts;
  if (gang < w.objects.size())
    for (std::string_view list : {sim::world::link_names::LIEUTENANTS_A, sim::world::link_names::LIEUTENANTS_B})
      for (const ObjId id : w.obj(gang).child_list(list))
        if (lts.size() < 8) lts.push_back(id);
  const std::string_view head = sim::plans::store::LINKS[0].head;
  for (const ObjId lt : lts) {
    if (lt >= w.objects.size()) continue;
    const auto* rec = w.obj(lt).data.get<Class::Lieutenant>();
    if (!rec || w.obj(lt).cls != Class::Lieutenant) continue;
    for (std::size_t i = 0; i < rec->plans_a.size(); ++i) {
      const auto& h = rec->plans_a[i].head;
      const auto linked = [&] { return entity_xy(w, sim::plans::store::plan_link(w, lt, head, i)); };
      // The position in the table is the police kind: order type 23 gives 5. A type not in the
      // table gives 11, which the next test skips.
      const auto kind = static_cast<std::size_t>(
          std::find(POLICE_PLAN_KINDS.begin(), POLICE_PLAN_KINDS.end(), h.order_type) - POLICE_PLAN_KINDS.begin());
      if (kind >= POLICE_KINDS) continue;
      BitGrid& area = r.areas[kind];
      switch (h.order_type) {
        case 41:
          // Without a linked entity this job marks nothing and does not count as present, unlike
          // type 19 below, which falls back on its own grid.
          if (const auto p = linked()) {
            gset(area, p->first, p->second);
            r.present[kind] = 0;
          }
          break;
        case 18: add_cells(area, h.grid_28); r.present[kind] = 0; break;
        case 19:
          if (const auto p = linked()) gset(area, p->first, p->second);
          else add_cells(area, h.grid_28);
          r.present[kind] = 0;
          break;
        case 20: case 24: case 26:
          // An x of -1 stands for no destination, and such a plan leaves the kind as it was.
          if (sim::world::destination(h).x != -1) {
            gset(area, sim::world::destination(h).x, sim::world::destination(h).y);
            r.present[kind] = 0;
          }
          break;
        // This plan's grid counts blocks, not tiles, so it is converted before it is merged.
        case 23: add_cells(area, blocks_to_tiles(w, h.grid_28)); r.present[kind] = 0; break;
        default:  // 21, 25, 27, 28
          gset(area, sim::world::destination(h).x, sim::world::destination(h).y);
          r.present[kind] = 0;
          break;
      }
    }
  }
  // Growing waits until all plans are merged, so each area is walked once.
  for (auto& a : r.areas) grow_buildings(w, a);
  return r;
}

bool person_sex_female(const sim::world::World& w, ObjId person) {
  if (person >= w.objects.size()) return false;
  const auto* a = w.obj(person).data.actor();
  if (!a) return false;
  // The byte is 11 in a world with the saved layout and 10 otherwise.
  const std::size_t at = (w.saved_layout ? 1 : 0) + 10;
  return at < a->bits_24.v.size() && (a->bits_24.v[at] & 1) != 0;
}

}  // namespace game::organiser::money
