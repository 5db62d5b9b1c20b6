/*
 * Posts officers to cells of four by four blocks for the week and records the result in the world.
 * area_patrols_phase rebuilds the previous cells from the police object's grid links, gives each
 * officer a small index into a table of object ids, and lets the allocator work with those
 * indexes. apply_area_events then replays the allocator's events and puts new object ids into the
 * same table as officers become squads or policemen. The links, free list and stale pool written
 * afterwards must therefore be looked up through the table after that replay.
 */
#include "sim/law/police_week/area.hpp"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "base/fatal.hpp"
#include "formats/save/objects/heads.hpp"
#include "sim/core/divergence.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/core/rng.hpp"
#include "sim/law/force_links.hpp"
#include "sim/law/police_week.hpp"
#include "sim/law/police_week/force_lists.hpp"
#include "sim/law/police_week/guards.hpp"
#include "sim/law/police_week/squad_record.hpp"
#include "sim/law/police_week/sweep.hpp"
#include "sim/map/path/grid.hpp"
#include "sim/map/person_place.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/map.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::law::police_week {

namespace {

using world::object::Class;
using world::object::ObjId;
namespace o = formats::save::objects;
namespace p = formats::save::objects::person;

constexpr std::string_view AREA_LIST = world::link_names::TYPE12_1;

}  // namespace

p::RouteHead area_route_head(const o::BitGrid& grid, std::uint16_t serial) {
  p::RouteHead h;
  h.grid_28 = grid;
  h.order_id = static_cast<std::int16_t>(serial);
  h.serial = static_cast<std::int16_t>(serial);
  // The sum wraps at 16 bits, so serial 65535 gives 1. The step of 2 matches the amount
  // area_patrol_set_up advances the world's counter for one route.
  h.g_79d59c = static_cast<std::int16_t>(static_cast<std::uint16_t>(serial + 2));
  world::destination(h) = {-1, -1, 48, 48};
  h.pos_4a = {-1, -1, 48, 48};
  h.order_type = AREA_ROUTE_KIND;
  h.f_49 = 1;
  h.setup_kind = 13;
  return h;
}

// Replaces the officer's object, so callers must use the returned id from here on. With the
// counter at 100 and three routes on the old record, the new route gets serial 103 and the counter
// ends at 105.
ObjId area_patrol_set_up(world::World& w, ObjId police, ObjId id, const o::BitGrid& grid,
                         const std::optional<world::Pos>& start, const world::map::Map& map) {
  const p::Type11* policeman = policeman_part(w.obj(id).data);
  if (policeman) w.order_serial = static_cast<std::uint16_t>(w.order_serial + route_count(*policeman));
  ObjId squad = id;
  if (policeman) {
    // The record, the position and the surviving links are all copied out before retire_policeman,
    // because the old object is not read again after that call.
    p::Type12 record = squad_from_policeman(*policeman);
    const o::Pos old = policeman->base.base.base.base.pos;
    std::vector<world::object::Link> links;
    for (const auto& l : w.obj(id).links)
      if (!retire_link_dropped(l)) links.push_back(l);
    retire_policeman(w, id);
    const std::uint16_t serial = w.order_serial;
    w.order_serial = static_cast<std::uint16_t>(serial + 2);
    record.base.routes.push_back(p::Route{area_route_head(grid, serial), {}});
    // Has to be read here, since the record is moved into the new object on the next line.
    const bool listed = world::life_state(record.base.base.base.base) != world::life::RETIRED;
    squad = w.add_object(Class::PoliceSquad, world::object::ObjData(std::move(record)), world::object::Owner{police, AREA_LIST});
    auto& made = w.obj_mut(squad);
    made.children.push_back(world::object::ChildList{world::link_names::MEMBERS, {}});
    made.links = std::move(links);
    // The bounds test comes first because the tile lookup needs a position on the map. Only an
    // officer whose old tile is a building is joined to that tile's people here.
    if (listed && w.on_map(old.x, old.y))
      if (sim::map::path::is_building(map.tile(old.x, old.y)))
        w.tile_people.join_off_pos(squad, {old.x, old.y}, {old.x, old.y});
  } else {
    // Without a policeman part the object keeps its id and record: it loses its squad links and
    // changes lists. The counter still advances by 2, though no route is made.
    std::erase_if(w.obj_mut(id).links, [](const world::object::Link& l) { return l.field == force_links::SQUAD; });
    move_child(w, id, police, AREA_LIST);
    w.order_serial = static_cast<std::uint16_t>(w.order_serial + 2);
  }
  if (start) map::person_place::person_set_pos(w, map, squad, packed_pos(start->to_saved()));
  return squad;
}

ObjId area_patrol_dismiss(world::World& w, ObjId police, ObjId id) { return policeman_from_detective(w, police, id); }

// Stores each counter low byte first, so counter 1 with value 0x01020304 fills bytes 4 to 7 with
// 04 03 02 01. Counters beyond the smallest of the three limits leave their old bytes in place.
void write_area_counters(p::Type21& police, std::span<const std::uint32_t> counters, std::size_t count) {
  const std::size_t n = std::min({count, std::size_t{8}, counters.size()});
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t b = 0; b < 4; ++b) police.wanted_totals.v[4 * i + b] = static_cast<std::uint8_t>(counters[i] >> (8 * b));
}

namespace {

constexpr std::string_view GRID_LINK = world::link_names::GRID;
constexpr std::size_t PATROL_DIVISOR = 134;
constexpr std::int32_t MIN_COLUMNS = 10, MIN_ROWS = 8, CELL = 4;

using Officer = patrol::alloc::Officer<std::uint32_t>;

}  // namespace

// Column 2, row 3, officer 1 gives (19, 1, 0) in the short form and (2, 1, 4) in the long one. The
// row is stored plus one so that index 2 is never 0 in the long form, which is how grid_link_cell
// tells the two apart.
std::array<std::uint32_t, 3> grid_link_at(std::uint32_t column, std::uint32_t row, std::uint32_t k, std::size_t rows) {
  if (rows <= 8) return {column * 8 + row, k, 0};
  return {column, k, row + 1};
}

std::pair<std::uint32_t, std::uint32_t> grid_link_cell(const std::array<std::uint32_t, 3>& at) {
  if (at[2] == 0) return {at[0] / 8, at[0] % 8};
  return {at[0], at[2] - 1};
}

patrol::alloc::Input area_input(const world::World& w, ObjId police) {
  patrol::alloc::Input in;
  in.width = w.city_width();
  in.height = w.city_height();
  const auto& blocks = w.game.city.blocks;
  in.blocks.resize(blocks.size());
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    auto& b = in.blocks[i];
    for (std::size_t k = 0; k < 8; ++k) b.flags[k] = blocks[i].presence[k] != 0 ? 1 : 0;
    b.a = blocks[i].land_value;
    // The heat list may be shorter than the block list; blocks past its end count as level 0.
    b.b = i < w.block_heat.size() ? w.block_heat[i].level : 0;
  }
  in.weights = attitude(w, police);
  const std::size_t slots = std::min<std::size_t>(w.gang_slots.size(), 8);
  // Two or three gang slots are used as they are, fewer than two become 4, and four to eight stay
  // unchanged.
  in.kinds = static_cast<std::uint32_t>(slots == 2 || slots == 3 ? slots : std::max<std::size_t>(slots, 4));
  // Counts the stored child list, not the `free` vector that area_patrols_phase is given.
  in.base = static_cast<std::int32_t>(w.obj(police).child_list(world::link_names::TYPE11).size());
  in.extra = static_cast<std::int32_t>(w.obj(police).child_list(AREA_LIST).size());
  const auto& constants = w.tables.constants.items;
  in.divisor = PATROL_DIVISOR < constants.size() ? constants[PATROL_DIVISOR] : 0;
  // The mayor's rows are copied only when his id is in range and his object really is an actor;
  // otherwise `scale` and `pairs` keep their initial values.
  if (w.lists.mayor && *w.lists.mayor < w.objects.size())
    if (const auto* mayor = w.obj(*w.lists.mayor).data.actor(); mayor && world::object::is_actor(w.obj(*w.lists.mayor).cls)) {
      in.scale = true;
      for (std::size_t k = 0; k < 8; ++k) in.pairs[k] = {mayor->hostility[k], mayor->fear[k]};
    }
  return in;
}

patrol::alloc::OfficerPos officer_pos(const world::World& w, ObjId id, std::uint8_t first_class) {
  const auto& o = w.obj(id);
  patrol::alloc::OfficerPos at{world::Pos::none(), false};
  if (const auto* a = o.data.actor(); a && world::object::is_actor(o.cls)) {
    // The class limit affects the position only. A retired actor below the limit is still reported
    // as fixed.
    if (static_cast<std::uint8_t>(o.cls) >= first_class) at.pos = world::Pos::from_saved(a->base.pos);
    at.fixed = world::life_state(*a) == world::life::RETIRED;
  }
  return at;
}

// Walks two cursors beside the events: postings consume `ctx.starts` and releases consume
// `out.released`, each in its own order. The events must run in sequence, because a later one may
// read a table entry that an earlier one replaced.
void apply_area_events(world::World& w, ObjId police, const patrol::alloc::AllocResult<std::uint32_t>& out,
                       const patrol::alloc::Context& ctx, std::vector<ObjId>& table, const world::map::Map& map) {
  std::size_t start = 0, release = 0;
  for (const auto& e : out.events) {
    if (e.officer >= table.size()) base::fatal("a dismissal's copy");
    if (!e.release) {
      const std::optional<world::Pos> at = start < ctx.starts.size() ? ctx.starts[start] : std::nullopt;
      ++start;
      // Cell coordinates are scaled to blocks: column 3, row 1 spans the corners (12, 4) and (16,
      // 8).
      const auto grid = block_area(ctx.area_w, ctx.area_h, CELL * e.column, CELL * e.row, CELL * e.column + CELL,
                                   CELL * e.row + CELL);
      table[e.officer] = area_patrol_set_up(w, police, table[e.officer], grid, at, map);
    } else {
      if (release >= out.released.size() || out.released[release] >= table.size()) base::fatal("a dismissal's copy");
      // The released officer is looked up under his own index, but the resulting policeman is
      // stored under the event's index, so the two entries can differ.
      table[e.officer] = policeman_from_detective(w, police, table[out.released[release++]]);
    }
  }
}

void write_grid_links(world::World& w, ObjId police, const std::vector<std::vector<std::vector<ObjId>>>& cells) {
  auto& links = w.obj_mut(police).links;
  std::erase_if(links, [](const world::object::Link& l) { return l.field == GRID_LINK; });
  // The longest column decides the link form for the whole grid, so all links written in one pass
  // share one form.
  std::size_t grid_rows = 0;
  for (const auto& c : cells) grid_rows = std::max(grid_rows, c.size());
  for (std::size_t c = 0; c < cells.size(); ++c)
    for (std::size_t r = 0; r < cells[c].size(); ++r)
      for (std::size_t k = 0; k < cells[c][r].size(); ++k)
        links.push_back({GRID_LINK,
                         grid_link_at(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(r),
                                      static_cast<std::uint32_t>(k), grid_rows),
                         world::object::To{cells[c][r][k]}});
}

bool police_person(const world::World& w, ObjId id) {
  const auto c = w.obj(id).cls;
  return c == world::object::Class::Policeman || c == world::object::Class::PoliceSquad;
}

void set_type11(world::World& w, ObjId police, std::vector<ObjId> ids) {
  for (auto& child : w.obj_mut(police).children)
    if (child.field == world::link_names::TYPE11) {
      child.ids = std::move(ids);
      break;
    }
}

AreaCounts area_patrols_phase(world::World& w, ObjId police, std::vector<ObjId> free, const std::vector<Records>& rows,
                              bool gp5) {
  const patrol::alloc::Input in = area_input(w, police);
  // Small cities still get the minimum grid: a width of 36 blocks gives 9 cells and is raised to
  // 10 columns, while 60 gives 15.
  const std::size_t columns = static_cast<std::size_t>(std::max(MIN_COLUMNS, in.width / CELL));
  const std::size_t cell_rows = static_cast<std::size_t>(std::max(MIN_ROWS, in.height / CELL));
  patrol::alloc::Patrols<std::uint32_t> patrols;
  patrols.cells.assign(columns, std::vector<std::vector<Officer>>(cell_rows));
  std::vector<ObjId> table;
  std::unordered_map<ObjId, std::uint32_t> index;
  // A person met twice gets the same index both times, so the table holds each object once, in the
  // order first seen.
  const auto officer = [&](ObjId id) {
    auto [it, fresh] = index.try_emplace(id, static_cast<std::uint32_t>(table.size()));
    if (fresh) table.push_back(id);
    return Officer{it->second, attitude(w, id)};
  };
  for (const auto& l : w.obj(police).links) {
    if (l.field != GRID_LINK) continue;
    const auto to = l.target.to();
    if (!to) continue;
    if (!police_person(w, *to)) {
      core::divergence::hit(NOTE_GRID_NOT_OFFICER);
      continue;
    }
    const auto [c, r] = grid_link_cell(l.at);
    // Links to cells outside the present grid are dropped, and their officers enter the table only
    // if they are also in `free`.
    if (c >= columns || r >= cell_rows) continue;
    patrols.cells[c][r].push_back(officer(*to));
  }
  for (const ObjId id : free) patrols.free.push_back(officer(id));
  // Runs parallel to the table, so it can be filled only after both the grid officers and the free
  // ones have their indexes.
  std::vector<patrol::alloc::OfficerPos> positions;
  positions.reserve(table.size());
  for (const ObjId id : table) positions.push_back(officer_pos(w, id, 11));
  const auto map = w.place_map_shared();
  patrol::alloc::Context ctx{positions, *map, std::max(in.width, 0), std::max(in.height, 0), 0, {}, {}, {}};
  if (in.width < CELL || in.height < CELL) core::divergence::hit(NOTE_NO_CELLS);
  core::rng::GameRng rng = w.rng;
  core::rng::draw_trace_set_object(0);
  core::draw_probe::mark(PROBE_AREA, 0, rng.state);
  const auto out = patrol::alloc::allocate_with(in, patrols, rng, gp5, ctx, table);
  // The advanced generator is stored before the events are applied, so any later draw from the
  // world continues after the allocator's draws.
  w.rng = rng;

  apply_area_events(w, police, out, ctx, table, *map);
  std::vector<ObjId> left;
  for (const auto& f : patrols.free) left.push_back(table.at(f.id));
  std::vector<std::vector<std::vector<ObjId>>> cells(columns);
  for (std::size_t c = 0; c < patrols.cells.size(); ++c)
    for (std::size_t r = 0; r < patrols.cells[c].size(); ++r) {
      if (cells.size() <= c) cells.resize(c + 1);
      if (cells[c].size() <= r) cells[c].resize(r + 1);
      for (const auto& o : patrols.cells[c][r]) {
        ObjId id = table.at(o.id);
        // An officer can stand in a cell without having been posted by an event, and may then
        // still be a plain policeman. He is made a squad here, before his id goes into the grid
        // links.
        if (w.obj(id).cls == Class::Policeman) id = squad_from(w, police, id, AREA_LIST, false).squad;
        cells[c][r].push_back(id);
      }
    }
  const auto& graveyard = w.lists.rows[11];
  std::vector<std::pair<std::uint32_t, ObjId>> stale;
  std::vector<ObjId> kept;
  // Stale officers are kept out of the stored list together with their index in the full one. For
  // ids 7, 9, 12 with 9 in the graveyard row, the pool gets (1, 9) and the list gets 7, 12;
  // pool_with_stale reverses this.
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (std::find(graveyard.begin(), graveyard.end(), left[i]) != graveyard.end())
      stale.emplace_back(static_cast<std::uint32_t>(i), left[i]);
    else
      kept.push_back(left[i]);
  }
  w.police_pool = std::move(stale);
  store_business_records(w, police, rows);
  if (auto* chief = w.obj(police).cls == Class::PoliceHead ? w.obj_mut(police).data.get<Class::PoliceHead>() : nullptr) {
    std::array<std::uint32_t, 8> counters{};
    for (std::size_t k = 0; k < 8; ++k) counters[k] = static_cast<std::uint32_t>(out.wanted_sums[k]);
    write_area_counters(*chief, counters, counters.size());
  }
  write_grid_links(w, police, cells);
  // Written after every set-up and dismissal, so the list ends as exactly the kept officers,
  // whatever those calls did to it.
  set_type11(w, police, std::move(kept));
  return {static_cast<std::uint32_t>(out.assigned.size()), static_cast<std::uint32_t>(out.released.size()),
          ctx.no_start};
}

}  // namespace sim::law::police_week
