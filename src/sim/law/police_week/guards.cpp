/*
 * Carries the patrol planner's data between the world and its working records. `buildings`
 * supplies the entries a pass works through, and `store_business_records` puts the finished
 * records and their posted officers back on the police object. Between those two, the planner uses
 * `retaken` to find officers given up and then wanted again. The other helpers read a policeman's
 * record from either class that holds one and turn a squad into a single policeman.
 */
#include "sim/law/police_week/guards.hpp"

#include <algorithm>

#include "sim/core/divergence.hpp"
#include "sim/law/patrol/business/trouble_near.hpp"
#include "sim/law/police_week/attitudes.hpp"
#include "sim/law/police_week/cleanup.hpp"
#include "sim/law/police_week/stations.hpp"
#include "sim/law/police_week/force.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::law::police_week {

namespace {

using world::object::Class;
using world::object::ObjId;
namespace o = formats::save::objects;
namespace p = formats::save::objects::person;

constexpr std::string_view GUARD_LINK = world::link_names::GUARDS;
constexpr std::uint8_t EMPTY_LIST_ORDER = 7;

}  // namespace

// A squad holds a policeman's record as its base, so one pointer type serves both classes. It
// points into the object's own data and is null for any other class, so callers must test it.
const p::Type11* policeman_part(const world::object::ObjData& d) {
  if (const auto* s = d.get<Class::PoliceSquad>()) return &s->base;
  return d.get<Class::Policeman>();
}

std::size_t route_count(const p::Type11& r) { return r.routes.size() + (r.base.base.route ? 1 : 0); }

// Items are overwritten or appended, never removed, so a list longer than its group keeps its
// surplus items unchanged. The links cover all of `groups`, even a group that has no item list to
// go with it.
void store_business_records(world::World& w, ObjId police, const std::vector<Records>& groups) {
  if (auto* chief = w.obj(police).cls == Class::PoliceHead ? w.obj_mut(police).data.get<Class::PoliceHead>() : nullptr) {
    auto& lists = chief->items.v;
    for (std::size_t g = 0; g < groups.size() && g < lists.size(); ++g) {
      auto& items = lists[g];
      for (std::size_t k = 0; k < groups[g].size(); ++k) {
        // A missing item is appended as soon as it is met, so the list is never more than one
        // short here and `items[k]` exists below.
        if (items.size() < k + 1) {
          p::Type21Item add;
          add.watch_kind = EMPTY_LIST_ORDER;
          add.pos = {0, 0, 48, 48};
          // Order, officers wanted and tile are overwritten from the record just below. What lasts
          // of the borrowed values is the position within the tile, or 48 and 48 when the list was
          // empty.
          if (!items.empty()) {
            add.watch_kind = items.front().watch_kind;
            add.officers_wanted = items.front().officers_wanted;
            add.pos.sx = items.front().pos.sx;
            add.pos.sy = items.front().pos.sy;
          }
          items.push_back(add);
        }
        const auto& r = groups[g][k];
        auto& item = items[k];
        item.alert_weeks = static_cast<std::uint32_t>(r.weeks);
        item.officers_wanted = static_cast<std::uint32_t>(r.wanted);
        item.watch_kind = r.order;
        item.pos.x = r.x;
        item.pos.y = r.y;
      }
    }
  }
  auto& links = w.obj_mut(police).links;
  // The old guard links go first, or every run would add a second set beside them. The order of
  // the new ones matters: the planner refills `assigned` in link order and takes the first officer
  // of a guard record as its leader.
  std::erase_if(links, [](const world::object::Link& l) { return l.field == GUARD_LINK; });
  for (std::size_t g = 0; g < groups.size(); ++g)
    for (std::size_t k = 0; k < groups[g].size(); ++k)
      for (std::size_t j = 0; j < groups[g][k].assigned.size(); ++j)
        links.push_back({GUARD_LINK,
                         {static_cast<std::uint32_t>(g), static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(j)},
                         world::object::To{groups[g][k].assigned[j]}});
}

std::vector<ObjId> retaken(const std::vector<Change>& changes) {
  std::vector<ObjId> out;
  for (std::size_t j = 0; j < changes.size(); ++j) {
    if (!changes[j].released) continue;
    const ObjId id = changes[j].id;
    // Only changes after the release count: release A, release B, take A gives {A}, while take A,
    // release A gives nothing.
    const bool again = std::any_of(changes.begin() + static_cast<std::ptrdiff_t>(j) + 1, changes.end(),
                                   [&](const Change& c) { return !c.released && c.id == id; });
    if (again && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  }
  return out;
}

std::array<std::uint8_t, 8> attitude(const world::World& w, ObjId id) {
  std::array<std::uint8_t, 8> out{};
  if (const auto* a = w.obj(id).data.actor())
    for (std::uint8_t k = 0; k < 8; ++k) out[k] = actor_attitude(a->hostility, a->fear, k);
  return out;
}

ObjId policeman_from_detective(world::World& w, ObjId police, ObjId person) {
  const p::Type11* base = policeman_part(w.obj(person).data);
  if (!base) return person;
  // Copied first, because `base` points into the person's own data and `policeman_from` is given
  // the world to change.
  p::Type11 record = *base;
  // The serial is 16 bits wide and wraps: 65534 plus 3 routes gives 1.
  w.order_serial = static_cast<std::uint16_t>(w.order_serial + route_count(record));
  return policeman_from(w, police, person, std::move(record), nullptr, {});
}

namespace {

constexpr std::array<RawField, 1> RAW_FIELDS = {{{RawRecord::Plot, 168, "Tile::a"}}};
constexpr std::uint32_t PLOT_ANCHOR = 168, PLOT_FLAGS = 106, BUSINESS_BYTES = 213;
constexpr std::size_t PLOT_CLASS = 0, SPECIAL_CLASS = 6;

std::int64_t unmodelled() {
  core::divergence::hit(NOTE_RAW_READ);
  return 0;
}

}  // namespace

std::span<const RawField> raw_fields() { return RAW_FIELDS; }

std::int64_t raw_read(const formats::save::city::Tile& plot, std::uint32_t offset) {
  if (offset == PLOT_ANCHOR) return plot.a;
  return unmodelled();
}

std::int64_t raw_read(const formats::save::economy::Business&, std::uint32_t offset) {
  (void)offset;
  return unmodelled();
}

std::vector<patrol::business::Entry> buildings(const world::World& w, std::uint8_t a) {
  namespace city = formats::save::city;
  namespace gf = world::game_fields;
  std::vector<patrol::business::Entry> out;
  const auto map = w.place_map_shared();
  const auto& e = w.game.economy;
  // A city that fits within 40 by 32 is searched as exactly 40 by 32. If either side is larger,
  // both real sizes are used, so 50 by 20 stays 50 by 20.
  const bool standard = w.city_width() <= 40 && w.city_height() <= 32;
  const std::int32_t gw = standard ? 40 : w.city_width(), gh = standard ? 32 : w.city_height();
  business_tiles(w, [&](std::int32_t x, std::int32_t y, const city::Tile& plot) {
    std::optional<std::size_t> list;
    std::int64_t record = 0;
    if (const auto* k8 = std::get_if<city::body::Kind8>(&plot.body)) {
      // Tiles other than the anchor are passed over, so a special building is listed once and not
      // once for each tile.
      if (map::path::kind8_anchor(*map, x, y, k8->business) != map::path::Xy{x, y}) return;
      list = plot_guard_list(k8->business);
      record = std::int64_t{gf::class_first(e, SPECIAL_CLASS)} + k8->business;
    } else if (const auto* k3 = std::get_if<city::body::Kind3>(&plot.body)) {
      if (raw_read(plot, PLOT_ANCHOR) != -1) return;
      list = building_guard_list(k3->k3.business);
      record = std::int64_t{gf::class_first(e, PLOT_CLASS)} + k3->k3.business;
    }
    if (!list) return;
    patrol::business::Entry entry;
    entry.row = *list;
    entry.x = static_cast<std::int16_t>(x);
    entry.y = static_cast<std::int16_t>(y);
    // The index is summed in 64 bits and checked against the table. A record outside it leaves
    // `base` and `cap` at their defaults, but the building is still listed.
    if (record >= 0 && static_cast<std::uint64_t>(record) < e.businesses.size()) {
      const auto& r = e.businesses[static_cast<std::size_t>(record)];
      entry.base = static_cast<std::uint8_t>(raw_read(r, BUSINESS_BYTES + 2u * a));
      entry.cap = static_cast<std::uint8_t>(raw_read(r, BUSINESS_BYTES + 1u + 2u * a));
    }
    entry.trouble = patrol::business::trouble_near_in(gw, gh, w, entry.x, entry.y);
    entry.all_records = (raw_read(plot, PLOT_FLAGS) >> 5 & 1) != 0;
    out.push_back(entry);
  });
  return out;
}

}  // namespace sim::law::police_week
