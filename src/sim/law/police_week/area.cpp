#include "sim/law/police_week/area.hpp"

#include <algorithm>
#include <vector>

#include "formats/save/objects/heads.hpp"
#include "sim/law/police_week.hpp"
#include "sim/law/police_week/force_lists.hpp"
#include "sim/law/police_week/guards.hpp"
#include "sim/law/police_week/squad_record.hpp"
#include "sim/plans/lt_week_start.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::law::police_week {

namespace {

using world::object::Class;
using world::object::ObjId;
namespace o = formats::save::objects;
namespace p = formats::save::objects::person;

constexpr std::string_view AREA_LIST = "type12.1";
constexpr std::uint8_t RETIRED_STATE = 3;

}  // namespace

p::RouteHead area_route_head(const o::BitGrid& grid, std::uint16_t serial) {
  p::RouteHead h;
  h.grid_28 = grid;
  h.f_04 = static_cast<std::int16_t>(serial);
  h.f_06 = static_cast<std::int16_t>(serial);
  h.g_79d59c = static_cast<std::int16_t>(static_cast<std::uint16_t>(serial + 2));
  h.pos_14 = {-1, -1, 48, 48};
  h.pos_4a = {-1, -1, 48, 48};
  h.f_10 = AREA_ROUTE_KIND;
  h.f_49 = 1;
  h.f_48 = 13;
  return h;
}

ObjId area_patrol_set_up(world::World& w, ObjId police, ObjId id, const o::BitGrid& grid,
                         const std::optional<world::Pos>& start, const world::map::Map& map) {
  const p::Type11* policeman = policeman_part(w.obj(id).data);
  if (policeman) w.order_serial = static_cast<std::uint16_t>(w.order_serial + route_count(*policeman));
  ObjId squad = id;
  if (policeman) {
    p::Type12 record = squad_from_policeman(*policeman);
    const o::Pos old = policeman->base.base.base.base.pos;
    std::vector<world::object::Link> links;
    for (const auto& l : w.obj(id).links)
      if (!retire_link_dropped(l)) links.push_back(l);
    retire_policeman(w, id);
    const std::uint16_t serial = w.order_serial;
    w.order_serial = static_cast<std::uint16_t>(serial + 2);
    record.base.routes.push_back(p::Route{area_route_head(grid, serial), {}});
    const bool listed = record.base.base.base.base.bits_24b != RETIRED_STATE;
    squad = w.add_object(Class::T12, world::object::ObjData(std::move(record)), world::object::Owner{police, AREA_LIST});
    auto& made = w.obj_mut(squad);
    made.children.push_back(world::object::ChildList{"members", {}});
    made.links = std::move(links);
    if (listed && w.on_map(old.x, old.y))
      if (const auto* tile = map.tile(old.x, old.y); tile && tile->kind >= 1 && tile->kind <= 11)
        w.tile_people.join_off_pos(squad, {old.x, old.y}, {old.x, old.y});
  } else {
    std::erase_if(w.obj_mut(id).links, [](const world::object::Link& l) { return l.field == "+0x88"; });
    move_child(w, id, police, AREA_LIST);
    w.order_serial = static_cast<std::uint16_t>(w.order_serial + 2);
  }
  if (start) plans::lt_week_start::person_set_pos(w, map, squad, packed_pos(start->to_saved()));
  return squad;
}

ObjId area_patrol_dismiss(world::World& w, ObjId police, ObjId id) { return policeman_from_detective(w, police, id); }

void write_area_counters(p::Type21& police, std::span<const std::uint32_t> counters, std::size_t count) {
  const std::size_t n = std::min({count, std::size_t{8}, counters.size()});
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t b = 0; b < 4; ++b) police.f_ed8.v[4 * i + b] = static_cast<std::uint8_t>(counters[i] >> (8 * b));
}

}  // namespace sim::law::police_week
