/*
 * Turns a squad leader's patrol area into a cell number and edits the police object's links for
 * one cell. patrol_order finds the order, patrol_cell averages its area, and cell_replace rewrites
 * the list of the cell it is given. A cell's links carry the cell number in at[0] and their place
 * within the cell in at[1].
 */
#include "sim/combat/officer_die/patrol_cell.hpp"

#include <algorithm>

#include "sim/map/territory.hpp"
#include "sim/people/stubs.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"

namespace sim::combat::officer_die {

namespace {

namespace rec = formats::save::objects::person;
using world::object::Class;
using world::object::Link;
using world::object::ObjId;

constexpr std::uint8_t PATROL = 14;
constexpr std::string_view EMPTY_GRID = "Police_cell_replace: empty patrol grid (original reads unset stack words)";

// The person's current order wins; otherwise the routes of a policeman or squad are searched from
// the back, so the last patrol route is taken. The result points into the person or the world and
// must not outlive either.
const rec::RouteHead* patrol_order(const world::World& w, const world::Person& p) {
  if (p.head && p.head->order_type == PATROL) return &*p.head;
  const auto& o = w.obj(p.id);
  if (o.cls != Class::Policeman && o.cls != Class::PoliceSquad) return nullptr;
  const auto* r = o.data.part<rec::Type11>();
  if (!r) return nullptr;
  const auto it = std::find_if(r->routes.rbegin(), r->routes.rend(), [](const rec::Route& x) { return x.head.order_type == PATROL; });
  return it == r->routes.rend() ? nullptr : &it->head;
}

}  // namespace

std::optional<std::int32_t> patrol_cell(const world::World& w, people::Stubs& notes, const world::Person& p) {
  const auto* order = patrol_order(w, p);
  if (!order) return std::nullopt;
  const auto& grid = order->grid_28;
  std::uint32_t sx = 0, sy = 0, n = 0;
  for (const std::size_t g : map::territory::set_bits(grid)) {
    // A saved grid with set bits but no width names no cell.
    if (grid.w == 0) return std::nullopt;
    sx += static_cast<std::uint32_t>(g % grid.w);
    sy += static_cast<std::uint32_t>(g / grid.w);
    ++n;
  }
  if (n == 0) {
    notes.hit(EMPTY_GRID);
    return std::nullopt;
  }
  const auto ax = static_cast<std::int32_t>(sx / n), ay = static_cast<std::int32_t>(sy / n);
  // Eight cell numbers to each step in x: set bits at (9, 6) and (10, 7) average to (9, 6), which
  // gives 9 / 4 * 8 + 6 / 4 = 17.
  const std::int32_t cell = ax / 4 * 8 + ay / 4;
  if (cell < 0) return std::nullopt;
  return cell;
}

void cell_replace(world::World& w, ObjId police, ObjId old, std::int32_t cell, bool replace, ObjId with) {
  const auto c = static_cast<std::uint32_t>(cell);
  auto in_cell = [&](const Link& l) { return l.field == world::link_names::GRID && l.at[0] == c; };
  auto& links = w.obj_mut(police).links;
  // Without old in this cell nothing changes, not even when replace is set.
  if (std::none_of(links.begin(), links.end(), [&](const Link& l) { return in_cell(l) && l.target.to() == old; }))
    return;
  std::vector<Link> kept;
  for (const auto& l : links)
    if (in_cell(l) && l.target.to() != old) kept.push_back(l);
  std::stable_sort(kept.begin(), kept.end(), [](const Link& a, const Link& b) {
    return static_cast<std::int32_t>(a.at[1]) < static_cast<std::int32_t>(b.at[1]);
  });
  if (replace && std::none_of(kept.begin(), kept.end(), [&](const Link& l) { return l.target.to() == with; }))
    kept.push_back(Link{world::link_names::GRID, {c, 0, 0}, world::object::To{with}});
  // Closes the gap old left: A, B, C without A and with D appended become B 0, C 1, D 2.
  for (std::size_t i = 0; i < kept.size(); ++i) kept[i].at[1] = static_cast<std::uint32_t>(i);
  std::erase_if(links, in_cell);
  links.insert(links.end(), kept.begin(), kept.end());
}

}  // namespace sim::combat::officer_die
