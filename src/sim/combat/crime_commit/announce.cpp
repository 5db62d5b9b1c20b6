/*
 * Decides which group takes note of a crime event and where it goes in that group's list. The list
 * is kept as links numbered from 0 in order of rank, and the event itself carries a mark once
 * noted. Because of that mark, when several groups are offered the event in turn, the first one
 * that can take it gets it and the others refuse.
 */
#include "sim/combat/crime_commit/announce.hpp"

#include <algorithm>

#include "sim/world/block_grid.hpp"
#include "sim/world/order_kind.hpp"
#include "sim/world/world.hpp"

namespace sim::combat::crime_commit {

namespace {

using world::object::Class;
using world::object::Link;
using world::object::ObjId;

constexpr std::uint8_t UNNAMED = 30;
constexpr std::string_view NOTED = world::link_names::NOTED_EVENTS;

// The place of an order kind's crimes in the groups' lists; 30 for a kind
// the groups never note.
std::uint8_t table_priority(std::uint8_t type) {
  // Ranks an event already in a list by its kind alone; unlike `announce_priority`, its state no
  // longer matters.
  const world::OrderKindRow* r = world::order_kind_row(type);
  return r && r->noted != world::Noted::Never ? r->rank : UNNAMED;
}

}  // namespace

// A fresh police event is in state 1, so kinds noted only in state 2 or 4 are refused until the
// state changes. Each case of the switch returns, which leaves the range below to kinds without a
// row.
std::optional<std::uint8_t> announce_priority(std::uint8_t type, std::uint8_t state) {
  if (const world::OrderKindRow* r = world::order_kind_row(type)) {
    switch (r->noted) {
      case world::Noted::Always: return r->rank;
      case world::Noted::InState2: return state == 2 ? std::optional(r->rank) : std::nullopt;
      case world::Noted::InState4: return state == 4 ? std::optional(r->rank) : std::nullopt;
      case world::Noted::Never: return std::nullopt;
    }
  }
  // The unlawful businesses' events, first in the lists once done.
  if (type >= 45 && type <= 57 && state == 4) return 0;
  return std::nullopt;
}

bool announce(world::World& w, ObjId group, ObjId event) {
  if (event >= w.objects.size() || group >= w.objects.size()) return false;
  const auto* e = w.obj(event).cls == Class::CrimeEvent ? w.obj(event).data.get<Class::CrimeEvent>() : nullptr;
  const auto* g = w.obj(group).cls == Class::DockGroup ? w.obj(group).data.get<Class::DockGroup>() : nullptr;
  if (!e || !g) return false;
  const std::int32_t bx = world::block_of(e->pos.x), by = world::block_of(e->pos.y);
  const auto& grid = g->grid;
  if (bx < 0 || by < 0 || static_cast<std::uint32_t>(bx) >= grid.w || static_cast<std::uint32_t>(by) >= grid.h) return false;
  // The area is a bitmap stored row by row, highest bit first. With a width of 20, block (3, 2) is
  // bit 43: byte 5, shifted right by 4.
  const std::uint64_t bit = static_cast<std::uint64_t>(bx) + static_cast<std::uint64_t>(by) * grid.w;
  if (bit / 8 >= grid.data.size() || (grid.data[bit / 8] >> (7 - bit % 8) & 1) == 0 || e->bits_14c != 0) return false;
  const auto priority = announce_priority(e->crime_type, e->bits_14a);
  if (!priority) return false;
  std::vector<Link> noted;
  for (const auto& l : w.obj(group).links)
    if (l.field == NOTED) noted.push_back(l);
  // The order lives in the link numbers, not in the storage order, so it is restored before
  // searching.
  std::stable_sort(noted.begin(), noted.end(), [](const Link& a, const Link& b) { return a.at < b.at; });
  if (std::none_of(noted.begin(), noted.end(), [&](const Link& l) { return l.target.to() == event; })) {
    // The new event goes before the first entry of a higher rank, and so behind its equals: rank 5
    // in a list of 2, 5, 9 lands between 5 and 9. Entries of type 32 and up, or whose object is no
    // event, are passed over.
    auto graver = std::find_if(noted.begin(), noted.end(), [&](const Link& l) {
      const auto to = l.target.to();
      if (!to || *to >= w.objects.size() || w.obj(*to).cls != Class::CrimeEvent) return false;
      const auto* other = w.obj(*to).data.get<Class::CrimeEvent>();
      return other && other->crime_type < 32 && table_priority(other->crime_type) > *priority;
    });
    noted.insert(graver, Link{NOTED, {0, 0, 0}, world::object::To{event}});
    // Renumbering closes the order again; the old links are then replaced as a whole, while other
    // links of the group keep theirs.
    for (std::size_t i = 0; i < noted.size(); ++i) noted[i].at[0] = static_cast<std::uint32_t>(i);
    auto& links = w.obj_mut(group).links;
    std::erase_if(links, [](const Link& l) { return l.field == NOTED; });
    links.insert(links.end(), noted.begin(), noted.end());
  }
  // Set even when the link was already there, so no later call takes the event again.
  w.obj_mut(event).data.get<Class::CrimeEvent>()->bits_14c = 1;
  return true;
}

}  // namespace sim::combat::crime_commit
