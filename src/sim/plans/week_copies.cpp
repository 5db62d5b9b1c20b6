/*
 * Builds a lieutenant's plans_b from plans_a, puts it into a new order and turns one entry into a
 * map position. The head, group and car of a copy are links of List::B whose at[0] is the index
 * into plans_b, so records and links have to change together. make_week_copies fills both,
 * reorder_week_copies permutes both, and week_gather_pos reads both by the same index.
 */
#include "sim/plans/week_copies.hpp"

#include <algorithm>
#include <optional>

#include "sim/world/map.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/path/network.hpp"
#include "sim/plans/expand.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/plans/protection.hpp"
#include "sim/plans/store.hpp"
#include "sim/world/world.hpp"
#include "sim/world/route_fields.hpp"

namespace sim::plans::week_copies {

using store::List;
using world::object::Link;

namespace {

bool is_week_copy_link(const Link& l) {
  const auto& n = store::links_of(List::B);
  return l.field == n.head || l.field == n.group || l.field == n.car;
}

}  // namespace

std::size_t make_week_copies(world::World& w, ObjId lt) {
  // Held by value, so the last loop can remove orders from plans_a while it walks this list.
  const auto standing = store::t1f(w, lt).plans_a;
  const auto& a = store::links_of(List::A);
  const auto& b = store::links_of(List::B);
  struct Targets {
    std::optional<ObjId> head, group, car;
  };
  std::vector<Targets> targets;
  for (std::size_t i = 0; i < standing.size(); ++i)
    targets.push_back({store::plan_link(w, lt, a.head, i), store::plan_link(w, lt, a.group, i),
                       store::plan_link(w, lt, a.car, i)});
  std::erase_if(w.obj_mut(lt).links, is_week_copy_link);

  std::size_t applied = 0;
  std::vector<formats::save::objects::person::Plan> copies;
  for (std::size_t i = 0; i < standing.size(); ++i) {
    const auto& rec = standing[i];
    if (rec.head.order_type == 5) {
      // The low 16 bits are passed as a signed number, so 0xFFFF arrives as -1.
      protection::adjust_protection(w, lt, rec.head.grid_28, static_cast<std::int16_t>(rec.head.value.v & 0xFFFF));
      ++applied;
      continue;
    }
    // The copy's index falls behind i once a type 5 order is skipped: with types 2, 5, 3 the third
    // order's targets go from index 2 to index 1.
    const std::size_t e = copies.size();
    copies.push_back(rec);
    copies.back().started = 0;
    store::set_plan_link(w, lt, b.head, e, targets[i].head);
    store::set_plan_link(w, lt, b.group, e, targets[i].group);
    store::set_plan_link(w, lt, b.car, e, targets[i].car);
  }
  store::t1f_mut(w, lt).plans_b = std::move(copies);
  // Type 5 orders without PUBLIC are removed here too, although they got no copy.
  for (const auto& rec : standing)
    if (!(world::order_flags::get(rec.head) & world::order_flags::PUBLIC)) store::remove_from(w, lt, List::A, static_cast<std::int32_t>(rec.plan_id));
  return applied;
}

void reorder_week_copies(world::World& w, ObjId lt, const std::vector<std::size_t>& order, const Arena& arena) {
  const auto& records = store::t1f(w, lt).plans_b;
  const std::size_t n = records.size();
  // next[new index] is the old index. With ids 10, 20, 30 and a wanted order of 30, 10 it becomes
  // 2, 0, 1.
  std::vector<std::size_t> next;
  std::vector<bool> placed(n, false);
  for (std::size_t u : order) {
    if (u >= arena.plans.size()) continue;
    const auto id = static_cast<std::uint32_t>(arena.plans[u].id);
    for (std::size_t k = 0; k < n; ++k)
      if (!placed[k] && records[k].plan_id == id) {
        // A record is taken once, so a repeated id picks the next record with that id.
        placed[k] = true;
        next.push_back(k);
        break;
      }
  }
  // Records the order does not name follow at the end in their present sequence.
  for (std::size_t k = 0; k < n; ++k)
    if (!placed[k]) next.push_back(k);
  bool same = true;
  for (std::size_t k = 0; k < n; ++k) same = same && next[k] == k;
  if (same) return;

  std::vector<std::size_t> moved_to(n);
  // The inverse, old index to new: 2, 0, 1 gives 1, 2, 0, so a link at index 2 moves to 0.
  for (std::size_t k = 0; k < n; ++k) moved_to[next[k]] = k;
  auto& o = w.obj_mut(lt);
  auto& mine = o.data.get<world::object::Class::Lieutenant>()->plans_b;
  std::vector<formats::save::objects::person::Plan> rebuilt;
  rebuilt.reserve(n);
  for (std::size_t k : next) rebuilt.push_back(std::move(mine[k]));
  mine = std::move(rebuilt);
  for (Link& l : o.links)
    if (is_week_copy_link(l) && l.at[0] < n) l.at[0] = static_cast<std::uint32_t>(moved_to[l.at[0]]);
}

Pos week_gather_pos(world::World& w, ObjId lt, std::size_t index) {
  const auto& records = store::t1f(w, lt).plans_b;
  if (index >= records.size()) return Pos::at(0xFFFF, 0xFFFF, 0x30, 0x30);
  const auto& rec = records[index];
  Plan p = Plan::make(rec.head.order_type, Pos::from_saved(world::destination(rec.head)));
  p.area = rec.head.grid_28;
  if (const auto h = store::plan_link(w, lt, store::links_of(List::B).head, index)) p.head_spot = store::obj_pos(w, *h);
  const auto map = w.place_map_shared();
  Pos at = end_pos(p, *map, w.rng);
  const world::map::Tile* t = map->tile(at.x, at.y);
  // A position off the map has no tile and takes the pavement branch.
  if (t && t->kind >= 1 && t->kind <= 11)
    map::path::door_step(*map, w.rng, at, 1);
  else
    map::path::pavement_sub(*map, w.rng, at);
  return at;
}

}  // namespace sim::plans::week_copies
