#include "sim/combat/crime_commit/announce.hpp"

#include <algorithm>

#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"

namespace sim::combat::crime_commit {

namespace {

using world::object::Class;
using world::object::Link;
using world::object::ObjId;

constexpr std::uint8_t UNNAMED = 30;
constexpr std::string_view NOTED = world::link_names::NOTED_EVENTS;

// The priority by which noted events are ordered; 30 for the types a group
// never notes.
std::uint8_t table_priority(std::uint8_t type) {
  if (type >= 45 && type <= 57) return 0;
  switch (type) {
    case 17: return 10;
    case 18: return 9;
    case 19: return 11;
    case 20: return 6;
    case 21: return 5;
    case 23: return 1;
    case 24: return 7;
    case 25: return 3;
    case 26: return 2;
    case 27: return 8;
    case 28: return 4;
    default: return UNNAMED;
  }
}

}  // namespace

std::optional<std::uint8_t> announce_priority(std::uint8_t type, std::uint8_t state) {
  switch (type) {
    case 17:
    case 18:
    case 19:
    case 21: return state == 4 ? std::optional(table_priority(type)) : std::nullopt;
    case 20: return state == 2 ? std::optional(table_priority(type)) : std::nullopt;
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28: return table_priority(type);
    default:
      if (type >= 45 && type <= 57 && state == 4) return 0;
      return std::nullopt;
  }
}

bool announce(world::World& w, ObjId group, ObjId event) {
  if (event >= w.objects.size() || group >= w.objects.size()) return false;
  const auto* e = w.obj(event).cls == Class::CrimeEvent ? w.obj(event).data.get<Class::CrimeEvent>() : nullptr;
  const auto* g = w.obj(group).cls == Class::DockGroup ? w.obj(group).data.get<Class::DockGroup>() : nullptr;
  if (!e || !g) return false;
  const std::int32_t bx = world::block_of(e->pos.x), by = world::block_of(e->pos.y);
  const auto& grid = g->grid;
  if (bx < 0 || by < 0 || static_cast<std::uint32_t>(bx) >= grid.w || static_cast<std::uint32_t>(by) >= grid.h) return false;
  const std::uint64_t bit = static_cast<std::uint64_t>(bx) + static_cast<std::uint64_t>(by) * grid.w;
  if (bit / 8 >= grid.data.size() || (grid.data[bit / 8] >> (7 - bit % 8) & 1) == 0 || e->bits_14c != 0) return false;
  const auto priority = announce_priority(e->crime_type, e->bits_14a);
  if (!priority) return false;
  std::vector<Link> noted;
  for (const auto& l : w.obj(group).links)
    if (l.field == NOTED) noted.push_back(l);
  std::stable_sort(noted.begin(), noted.end(), [](const Link& a, const Link& b) { return a.at < b.at; });
  if (std::none_of(noted.begin(), noted.end(), [&](const Link& l) { return l.target.to() == event; })) {
    auto graver = std::find_if(noted.begin(), noted.end(), [&](const Link& l) {
      const auto to = l.target.to();
      if (!to || *to >= w.objects.size() || w.obj(*to).cls != Class::CrimeEvent) return false;
      const auto* other = w.obj(*to).data.get<Class::CrimeEvent>();
      return other && other->crime_type < 32 && table_priority(other->crime_type) > *priority;
    });
    noted.insert(graver, Link{NOTED, {0, 0, 0}, world::object::To{event}});
    for (std::size_t i = 0; i < noted.size(); ++i) noted[i].at[0] = static_cast<std::uint32_t>(i);
    auto& links = w.obj_mut(group).links;
    std::erase_if(links, [](const Link& l) { return l.field == NOTED; });
    links.insert(links.end(), noted.begin(), noted.end());
  }
  w.obj_mut(event).data.get<Class::CrimeEvent>()->bits_14c = 1;
  return true;
}

}  // namespace sim::combat::crime_commit
