// The passes that bring a freshly loaded world to the state the played
// game holds after its own loader.
#include "sim/lifecycle/after_load.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <set>
#include <utility>

#include "sim/lifecycle/plan_grids.hpp"
#include "sim/lifecycle/load_draws.hpp"
#include "sim/map/map_size.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/game_fields.hpp"

namespace sim::lifecycle {

using namespace world;

using object::Class;
using object::Link;
namespace city = formats::save::city;
namespace gf = game_fields;
namespace tf = table_fields;

namespace {

constexpr std::int16_t STATION_X = 96;  // where a scenario keeps its police station
constexpr std::int16_t STATION_Y = 52;
// The middle of a tile, used for both offsets when the police head is moved.
constexpr std::uint8_t TILE_CENTRE = 48;

std::int32_t as_i32(std::uint32_t v) { return static_cast<std::int32_t>(v); }

// The building types each of a gang's five tile lists accepts.
constexpr std::array<std::array<std::uint8_t, 2>, 5> LIST_TYPES = {
    {{3, 9}, {2, 2}, {3, 9}, {6, 6}, {7, 7}}};

// Keeps the entries that lie on the map, stand on a tile of an accepted type and have not appeared
// earlier in the list. The order of the kept ones does not change.
void filter_tiles(std::vector<world::GangTiles::Tile>& list, std::array<std::uint8_t, 2> types,
                  const city::City& c) {
  std::vector<world::GangTiles::Tile> kept;
  std::set<std::pair<std::uint16_t, std::uint16_t>> seen;
  for (const auto& t : list) {
    if ((t.x & 0x8000) || (t.y & 0x8000)) continue;
    if (std::uint64_t{t.x} >= 5ull * c.width || std::uint64_t{t.y} >= 5ull * c.height) continue;
    // Five tiles make a block side. In a city 40 blocks wide, x 13 and y 7 fall in block 1 * 40 +
    // 2 = 42, tile 2 * 5 + 3 = 13.
    const std::size_t block = std::size_t{t.y} / 5 * c.width + world::block_of(t.x);
    const std::size_t tile = std::size_t{t.y} % 5 * 5 + world::in_block(t.x);
    const auto* b = c.blocks.get(block);
    if (!b || tile >= b->tiles.size()) continue;
    const std::uint8_t type = b->tiles[tile].base.own_kind;
    if (type != types[0] && type != types[1]) continue;
    if (!seen.insert({t.x, t.y}).second) continue;
    kept.push_back(t);
  }
  list = std::move(kept);
}

}  // namespace

// ---- the world's passes ----------------------------------------------------------

World after_game_load(World w) {
  auto locations = gf::locations(w.game);
  if (!locations.empty()) {
    const std::int16_t x = gf::location_x(locations[0]), y = gf::location_y(locations[0]);
    // A negative coordinate leaves the police head where he is. Otherwise he moves to the first
    // location, but just when he stands on the scenario's default spot, so a position changed in
    // play is kept.
    if (x >= 0 && y >= 0) {
      auto all = w.objects.iter_mut();
      if (!all.empty() && (x != STATION_X || y != STATION_Y))
        for (auto& o : all)
          if (auto* police = o.data.get<Class::PoliceHead>(); police && police->pos.x == STATION_X && police->pos.y == STATION_Y)
            police->pos = formats::save::objects::Pos{x, y, TILE_CENTRE, TILE_CENTRE};
    }
  }
  // The repairs of grids and capacities come before the exact passes, because the last of those
  // asks loader_draws for a count based on the world as it then stands.
  sim::lifecycle::heal_large_city(w);
  lifecycle::plan_grids::clear_bad_grids(w);
  return after_game_load_exact(std::move(w));
}

// Fits the gangs' grids to a large city and adjusts business capacities; smaller cities return
// untouched. The result counts the gangs whose grids were fitted, not the business records
// changed.
std::uint32_t heal_large_city(World& w) {
  const std::uint32_t width = w.game.city.width, height = w.game.city.height;
  if (!sim::map::map_size::is_large(width, height)) return 0;
  std::uint32_t grown = 0;
  for (const auto& slot : w.gang_slots)
    if (auto* gang = w.obj_mut(slot.gang).data.get<Class::Gang>();
        gang && sim::map::map_size::MapSize::fit_gang_grids(width, height, *gang))
      ++grown;

  const std::uint64_t factor = std::max<std::uint64_t>(1, sim::map::map_size::size_factor(width, height));
  auto& records = w.game.economy.businesses;
  const auto& rows = w.tables.economics.businesses;
  const bool scale = factor >= 2 && sim::map::map_size::fan_fix_fl2();
  if (scale)
    for (std::size_t i = 0; i < std::min(records.size(), rows.size()); ++i) {
      auto& r = records[i];
      const auto& row = rows[i];
      // Scales a record just while both capacities still equal the table row's. If the row says 10
      // and the record already 20, it was scaled or altered before, and another load must not
      // raise it again.
      if (tf::capacity_b(row) == 0 || as_i32(gf::business_capacity_b(r)) != tf::capacity_b(row) ||
          as_i32(gf::business_capacity_a(r)) != tf::capacity_a(row))
        continue;
      auto times = [&](std::uint32_t& v) { v = static_cast<std::uint32_t>(sim::map::map_size::scaled(as_i32(v), factor)); };
      times(gf::business_capacity_a(r));
      times(gf::business_capacity_b(r));
      if (tf::capacity(row) != 0) times(gf::business_capacity(r));
    }

  if (sim::map::map_size::fan_fix_fl3()) {
    // The share test below has to compare with what the loop above left behind: scaled table
    // values if it ran, plain ones if not.
    const std::uint64_t f = scale ? factor : 1;
    const std::size_t g = gf::record_class_first(w.game.economy, 7);
    if (g < records.size() && g < rows.size()) {
      auto& r = records[g];
      const auto& row = rows[g];
      // Read before the shares are applied, so the three capacities are cut by the same ratio.
      const std::int64_t held = as_i32(gf::business_held(r));
      const std::int64_t base = std::int64_t{tf::capacity(row)} * static_cast<std::int64_t>(f);
      // Both capacities must still be at their full table values. Once they have been cut they
      // normally differ, which keeps a later load from cutting them again; a base of 0 would also
      // divide by zero.
      if (held > 0 && base > 0 && as_i32(gf::business_capacity_a(r)) == sim::map::map_size::scaled(tf::capacity_a(row), f) &&
          as_i32(gf::business_capacity_b(r)) == sim::map::map_size::scaled(tf::capacity_b(row), f)) {
        auto share = [&](std::uint32_t& v) {
          // Works in 64 bits so that the product does not overflow. With 25 held of a base of 100,
          // a capacity of 40 becomes 40 * 25 / 100 = 10.
          const std::int64_t x = std::int64_t{as_i32(v)} * held / base;
          v = static_cast<std::uint32_t>(std::clamp<std::int64_t>(x, 0, std::numeric_limits<std::int32_t>::max()));
        };
        share(gf::business_capacity(r));
        share(gf::business_capacity_a(r));
        share(gf::business_capacity_b(r));
      }
    }
  }
  return grown;
}

// Clears each slot's own plan id and, for a saved layout, the hours that name a plan the
// lieutenant does not have in plans_b. Returns whether anything changed.
bool lieutenant_slots_after_load(formats::save::objects::person::Type1F& lt, bool saved_layout) {
  bool changed = false;
  std::vector<std::uint32_t> plans;
  plans.reserve(lt.plans_b.size());
  for (const auto& p : lt.plans_b) plans.push_back(p.plan_id);
  for (auto& slot : lt.slots) {
    changed = changed || slot.plan_id;
    slot.plan_id.reset();
    if (!saved_layout) continue;
    for (auto& hour : slot.hours) {
      // With plans 4 and 9, the hours 4, 7 and empty become 4, empty and empty. An empty hour is
      // looked up as 0, so it would turn into 0 if a plan had that id.
      const std::uint32_t v = hour.value_or(0);
      const std::optional<std::uint32_t> kept =
          std::find(plans.begin(), plans.end(), v) != plans.end() ? std::optional(v) : std::nullopt;
      changed = changed || kept != hour;
      hour = kept;
    }
  }
  return changed;
}

void lieutenant_slots_after_load(World& w) {
  for (auto& o : w.objects.iter_mut())
    if (auto* lt = o.data.get<Class::Lieutenant>()) lieutenant_slots_after_load(*lt, w.saved_layout);
}

World after_game_load_exact(World w) {
  // New people take the counter's values, and new vehicles follow it: it
  // starts past every id the loaded objects hold, so that nothing made from
  // now on shares an id with them (a save names objects by their ids).
  constexpr std::uint32_t most = std::numeric_limits<std::uint32_t>::max() - 5;
  // The cap is applied before the 5 is added, so the counter cannot wrap round to low ids. A
  // counter of 100 with 140 as the first unheld id becomes 145.
  w.person_counter = std::min(std::max(w.person_counter, w.first_unheld_id()), most) + 5;

  for (auto& block : w.game.city.blocks.iter_mut())
    for (auto& tile : block.tiles) {
      auto& subs = tile.base.subs;
      // This pass must run once per load: a second run would turn the order back. Each entry is
      // also given the coordinates of the tile that holds it.
      std::reverse(subs.begin(), subs.end());
      for (auto& s : subs) gf::set_sub_tile(s, tile.base.own_x, tile.base.own_y);
    }

  lieutenant_slots_after_load(w);

  for (auto& o : w.objects.iter_mut()) {
    if (o.cls != Class::PoliceHead) continue;
    // The number is how many leading parts of a link's position name its list: one for the grid
    // links, two for the guard links. The part after them is the place in the list.
    unique_id_lists(o.links, world::link_names::GRID, 1);
    unique_id_lists(o.links, world::link_names::GUARDS, 2);
  }

  const auto& c = w.game.city;
  for (auto& slot : w.gang_slots) {
    auto& t = slot.tiles;
    filter_tiles(t.tiles_1dc, LIST_TYPES[0], c);
    filter_tiles(t.tiles_1fc, LIST_TYPES[1], c);
    filter_tiles(t.tiles_21c, LIST_TYPES[2], c);
    filter_tiles(t.tiles_23c, LIST_TYPES[3], c);
    filter_tiles(t.tiles_25c, LIST_TYPES[4], c);
  }

  // A world without a saved layout is a fresh scenario: its streets are cleaned, and each city
  // person in the first list row gets pos_70 set to his present position.
  if (!w.saved_layout) {
    scenario_street_cleanup(w.game.city.blocks, w.game.city.width);
    const auto residents = w.lists.rows[0];
    for (ObjId id : residents) {
      auto& o = w.objects.at_mut(id);
      if (auto* t18 = o.data.get<Class::CityPerson>()) t18->pos_70 = t18->base.base.base.base.pos;
    }
  }

  // The draws are thrown away; they move the generator on by as many steps as the loader takes, so
  // that later rolls follow from the right place. The count is taken after all the passes above.
  const std::uint32_t n = lifecycle::load_draws::loader_draws(w);
  for (std::uint32_t i = 0; i < n; ++i) w.rng.next();
  return w;
}

// ---- id lists ----------------------------------------------------------------------

void unique_id_lists(std::vector<Link>& links, std::string_view field, std::size_t index) {
  // Without a link of this field the vector stays as it is. Otherwise the field's links are taken
  // out and put back after all the others, whose own order is kept.
  if (std::none_of(links.begin(), links.end(), [&](const Link& l) { return l.field == field; })) return;
  std::vector<Link> copies;
  std::erase_if(links, [&](Link& l) {
    if (l.field != field) return false;
    copies.push_back(l);
    return true;
  });
  // Brings the links of one list together in order of place, which the numbering below needs.
  // Being stable, it lets the earlier of two links at the same place stay first.
  std::stable_sort(copies.begin(), copies.end(), [](const Link& a, const Link& b) { return a.at < b.at; });

  using Key = std::array<std::uint32_t, 3>;
  auto key_of = [&](Key at) {
    // Clearing the parts from index on leaves just the list's name, so links of one list compare
    // equal.
    for (std::size_t i = index; i < at.size(); ++i) at[i] = 0;
    return at;
  };
  std::set<std::pair<Key, ObjId>> seen;
  std::optional<Key> previous;
  std::uint32_t n = 0;
  for (auto& l : copies) {
    auto to = l.target.to();
    // A link without a target is dropped here, since it has already been taken out of the vector.
    if (!to) continue;
    Key key = key_of(l.at);
    // The same target may stay in two different lists; just its repeats within one list go.
    if (!seen.insert({key, *to}).second) continue;
    // Numbers restart at 0 with each list and close the gaps. With index 1, places 0, 3 and 5 of
    // one list holding targets 7, 7 and 9 become 7 at place 0 and 9 at place 1.
    n = previous && *previous == key ? n + 1 : 0;
    previous = key;
    l.at = key;
    if (index < l.at.size()) l.at[index] = n;
    links.push_back(l);
  }
}

// ---- the scenario's street cleanup ---------------------------------------------------

std::uint32_t scenario_street_cleanup(city::Blocks& blocks, std::uint32_t width) {
  // Also keeps the division below from a zero width; fewer blocks than one full row leave nothing
  // to do.
  if (width < 1 || blocks.size() < width) return 0;
  const std::size_t height = blocks.size() / width;
  using Point = std::pair<std::int64_t, std::int64_t>;
  std::vector<Point> strip, centre;  // tiles to strip; tiles that lose their centre-line entries
  auto code = [&](std::size_t row, std::size_t col) { return blocks[row * width + col].block_type; };
  // Roads are looked for in the first 40 columns and 32 rows, even in a larger city.
  const std::size_t rows = std::min<std::size_t>(height, 32), cols = std::min<std::size_t>(width, 40);

  for (std::size_t o = 0; o < rows; ++o)
    for (std::size_t j = 0; j < cols; ++j) {
      const std::int64_t x0 = 5 * std::int64_t(j), y0 = 5 * std::int64_t(o);
      switch (code(o, j)) {
        case 64: {  // a road running down, ending at a 65
          std::optional<std::size_t> end;
          // The nearest 65 or 68 below decides: a 65 ends the road, while a 68 stops the search
          // and leaves this road alone.
          for (std::size_t r = o; r < 32 && r < height; ++r)
            if (code(r, j) == 65 || code(r, j) == 68) {
              if (code(r, j) == 65) end = r;
              break;
            }
          if (!end) break;
          const std::int64_t y1 = 5 * std::int64_t(*end);
          // The stripped tiles form a frame three tiles wide around the middle column. A road from
          // block row 2 to row 4 has y0 = 10 and y1 = 20, so its sides run from 11 to 23 and its
          // centre from 12 to 22.
          for (std::int64_t dx : {1, 2, 3}) {
            strip.push_back({x0 + dx, y0 + 1});
            strip.push_back({x0 + dx, y1 + 3});
          }
          for (std::int64_t y = y0 + 1; y <= y1 + 3; ++y) {
            strip.push_back({x0 + 1, y});
            strip.push_back({x0 + 3, y});
          }
          for (std::int64_t y = y0 + 2; y <= y1 + 2; ++y) centre.push_back({x0 + 2, y});
          break;
        }
        case 62: {  // a road running right, ending at a 63
          std::optional<std::size_t> end;
          // The same search sideways: a 63 ends the road, and a 70 met first leaves it untouched.
          for (std::size_t c = j; c < 40 && c < width; ++c)
            if (code(o, c) == 63 || code(o, c) == 70) {
              if (code(o, c) == 63) end = c;
              break;
            }
          if (!end) break;
          const std::int64_t x1 = 5 * std::int64_t(*end);
          for (std::int64_t x = x0 + 1; x <= x1 + 3; ++x) {
            strip.push_back({x, y0 + 1});
            strip.push_back({x, y0 + 3});
          }
          for (std::int64_t dy : {1, 2, 3}) {
            strip.push_back({x0 + 1, y0 + dy});
            strip.push_back({x1 + 3, y0 + dy});
          }
          for (std::int64_t x = x0 + 2; x <= x1 + 2; ++x) centre.push_back({x, y0 + 2});
          break;
        }
        case 28: {  // the corner of a ring road: along to its 27, then down to its 30
          std::optional<std::size_t> right, down;
          for (std::size_t c = j; c < 40 && c < width; ++c)
            if (code(o, c) == 27) {
              right = c;
              break;
            }
          if (!right) break;
          // The search goes down the column of the 27, not that of the corner. The left and bottom
          // sides are taken from these two ends without a check of their block types.
          for (std::size_t r = o; r < 32 && r < height; ++r)
            if (code(r, *right) == 30) {
              down = r;
              break;
            }
          if (!down) break;
          const std::int64_t x1 = 5 * std::int64_t(*right), y1 = 5 * std::int64_t(*down);
          for (std::int64_t x = x0 + 1; x <= x1 + 3; ++x) {
            strip.push_back({x, y0 + 1});
            strip.push_back({x, y1 + 3});
          }
          for (std::int64_t y = y0 + 1; y <= y1 + 3; ++y) {
            strip.push_back({x0 + 1, y});
            strip.push_back({x1 + 3, y});
          }
          // The centre line follows all four sides. Its corner tiles are listed twice, which does
          // no harm because the second visit finds nothing left to remove.
          for (std::int64_t x = x0 + 2; x <= x1 + 2; ++x) {
            centre.push_back({x, y0 + 2});
            centre.push_back({x, y1 + 2});
          }
          for (std::int64_t y = y0 + 2; y <= y1 + 2; ++y) {
            centre.push_back({x0 + 2, y});
            centre.push_back({x1 + 2, y});
          }
          break;
        }
        default:
          break;
      }
    }

  // The tile of a listed position, its block stamped; null when it has no
  // building-free tile.
  auto tile_at = [&](Point p) -> city::Tile* {
    auto [x, y] = p;
    // The column needs its own test, since an x past the right edge would otherwise give a block
    // of the next row.
    if (x < 0 || y < 0 || world::block_of(x) >= std::int64_t{width}) return nullptr;
    const std::size_t block = static_cast<std::size_t>(world::block_of(y)) * width + static_cast<std::size_t>(world::block_of(x));
    auto* b = blocks.get_mut(block);
    const std::size_t t = static_cast<std::size_t>(world::tile_in_block(x, y));
    if (!b || t >= b->tiles.size() || b->tiles[t].base.own_kind != 0) return nullptr;
    return &b->tiles[t];
  };
  std::uint32_t removed = 0;
  for (Point p : strip)
    if (auto* t = tile_at(p)) {
      // The result counts the entries stripped here; those taken from the centre lines below are
      // not added.
      removed += static_cast<std::uint32_t>(t->base.subs.size());
      t->base.subs.clear();
      t->base.sub_count = 0;
    }
  for (Point p : centre)
    if (auto* t = tile_at(p)) {
      auto& subs = t->base.subs;
      const std::size_t before = subs.size();
      // Centre tiles lose just the entries with sprites 38 to 40 and keep the rest, so the stored
      // count is rewritten from the list when something went.
      subs.erase(std::remove_if(subs.begin(), subs.end(), [](const city::TileSub& s) { return s.sprite >= 38 && s.sprite <= 40; }),
                 subs.end());
      if (subs.size() != before) t->base.sub_count = static_cast<std::int32_t>(subs.size());
    }
  return removed;
}

}  // namespace sim::lifecycle
