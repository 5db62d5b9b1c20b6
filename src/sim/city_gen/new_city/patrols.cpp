/*
 * Runs one allocation of police officers to area cells and writes the result back to the world.
 * Officers are gathered into a table, and the allocator knows them just by their index in it. Its
 * events are applied first, then the remaining free officers and the cell lists replace the
 * police's links. The world's generator advances by the draws made on the way.
 */
#include "sim/city_gen/new_city/patrols.hpp"

#include <algorithm>

#include "sim/core/rng.hpp"
#include "sim/law/police_week/area.hpp"
#include "sim/law/police_week/attitudes.hpp"
#include "sim/law/police_week/force_lists.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::city_gen::new_city::patrols {

namespace {

using world::object::ObjId;
namespace alloc = law::patrol::alloc;
namespace pw = law::police_week;

constexpr std::int32_t CELL = 4, MIN_COLUMNS = 10, MIN_ROWS = 8;

}  // namespace

// The array stays all zero for an object that is no actor or has no actor data.
std::array<std::uint8_t, 8> key(const world::World& w, ObjId id) {
  std::array<std::uint8_t, 8> out{};
  const auto& o = w.obj(id);
  if (!world::object::is_actor(o.cls)) return out;
  if (const auto* a = o.data.actor())
    for (std::uint8_t k = 0; k < 8; ++k) out[k] = pw::actor_attitude(a->hostility, a->fear, k);
  return out;
}

std::optional<AreaPatrols> area_patrols(world::World& w, bool skip_used) {
  const auto police = pw::police_object(w);
  if (!police) return std::nullopt;
  alloc::Input in = pw::area_input(w, *police);
  for (auto& b : in.blocks) b.b = 0;
  in.weights = key(w, *police);

  // A width of 50 blocks gives 12 columns, the rest of the division being dropped; a width of 20
  // gives 5, raised to 10.
  const std::size_t columns = static_cast<std::size_t>(std::max(MIN_COLUMNS, in.width / CELL));
  const std::size_t rows = static_cast<std::size_t>(std::max(MIN_ROWS, in.height / CELL));
  alloc::Patrols<std::uint32_t> patrols;
  patrols.cells.assign(columns, std::vector<std::vector<alloc::Officer<std::uint32_t>>>(rows));
  std::vector<ObjId> table;
  // The officer's id is his index in the table, so the table must not be reordered before the
  // results are mapped back.
  const auto entry = [&](ObjId id) {
    table.push_back(id);
    return alloc::Officer<std::uint32_t>{static_cast<std::uint32_t>(table.size() - 1), key(w, id)};
  };
  for (const ObjId id : w.obj(*police).child_list(world::link_names::TYPE11)) patrols.free.push_back(entry(id));
  for (const auto& l : w.obj(*police).links) {
    const auto to = l.target.to();
    if (l.field != world::link_names::GRID || !to) continue;
    const auto [c, r] = pw::grid_link_cell(l.at);
    // A link outside the cell grid is left out of the allocation, as it would index past the
    // cells.
    if (c >= columns || r >= rows) continue;
    patrols.cells[c][r].push_back(entry(*to));
  }
  // Built once the table is complete, so that positions[i] belongs to table[i].
  std::vector<alloc::OfficerPos> positions;
  positions.reserve(table.size());
  for (const ObjId id : table) positions.push_back(pw::officer_pos(w, id, 10));

  const auto map = w.place_map_shared();
  alloc::Context ctx{positions, *map, std::max(in.width, 0), std::max(in.height, 0), 0, {}, {}, {}};
  core::rng::GameRng rng = w.rng;
  const auto out = alloc::allocate_with(in, patrols, rng, skip_used, ctx, table);
  // The allocator draws from a copy; without this step later draws would repeat its numbers.
  w.rng = rng;
  pw::apply_area_events(w, *police, out, ctx, table, *map);

  std::vector<std::vector<std::vector<ObjId>>> cells(patrols.cells.size());
  for (std::size_t c = 0; c < patrols.cells.size(); ++c)
    for (const auto& list : patrols.cells[c]) {
      auto& ids = cells[c].emplace_back();
      for (const auto& o : list) ids.push_back(table.at(o.id));
    }
  // Read after the events are applied, so officers they put on list 11 are not linked as free
  // again.
  const auto& graveyard = w.lists.rows[11];
  std::vector<ObjId> left;
  for (const auto& f : patrols.free) {
    const ObjId id = table.at(f.id);
    if (std::find(graveyard.begin(), graveyard.end(), id) == graveyard.end()) left.push_back(id);
  }
  pw::write_grid_links(w, *police, cells);
  pw::set_type11(w, *police, std::move(left));

  AreaPatrols r;
  for (const auto& a : out.assigned) r.assignments.push_back({table.at(a.officer), a.column, a.row});
  r.states = std::move(ctx.states);
  r.sorts = out.sorts;
  r.dismissals = static_cast<std::uint32_t>(out.released.size());
  for (std::size_t k = 0; k < 8; ++k) r.wanted[k] = static_cast<std::uint32_t>(out.wanted_sums[k]);
  // A negative total is reported as 0 instead of wrapping to a huge unsigned number.
  r.total = static_cast<std::uint32_t>(std::max(out.total, 0));
  r.misses = ctx.no_start;
  return r;
}

}  // namespace sim::city_gen::new_city::patrols
