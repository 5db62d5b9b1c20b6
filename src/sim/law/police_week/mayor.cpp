/*
 * Runs the mayor's week and hands the police's and the FBI's pool cars to the vehicle code. The
 * mayor's step puts him on the map, resets his pose, counts his term and calls the hook when the
 * term is over, then draws the police head's and the judges' attitudes towards his own. Each car
 * run copies its owner's vehicle list first and passes the owner's position along as the station.
 */
#include "sim/law/police_week/mayor.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "sim/law/police_week/force_lists.hpp"
#include "sim/vehicles/vehicle_week.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/world.hpp"

namespace sim::law::police_week {

using world::object::Class;
using world::object::ObjId;
namespace rec = world::object::rec;

namespace {

constexpr std::uint8_t JUDGES_ROW = 9;
constexpr std::uint32_t WEEKS_TO_ELECTION = 21;
constexpr std::uint8_t OFF_MAP_STREET_KIND = 54;
constexpr std::uint8_t BUILDING_STREET_KIND = 41;

// The third number of the set's row, or of the first row that has one.
std::uint8_t anim_of(const world::World& w, std::size_t set) {
  const auto& rows = w.tables.actions.rows;
  if (set < rows.size() && rows[set][2] != -1) return static_cast<std::uint8_t>(rows[set][2] & 0xFF);
  for (const auto& row : rows)
    if (row[2] != -1) return static_cast<std::uint8_t>(row[2] & 0xFF);
  return 0;
}

// 2, 3 and 5 to 8 gang columns stay; 0, 1 and 4 count as 4.
std::size_t gang_columns(const world::World& w) {
  const std::size_t n = w.gang_count();
  return n <= 1 || n == 4 ? 4 : n;
}

// The class is checked before the object is opened for change; anyone but a judge or police head
// gives null and is skipped by the caller.
rec::Actor* official_actor(world::World& w, ObjId id) {
  const Class c = w.obj(id).cls;
  if (c != Class::Judge && c != Class::PoliceHead) return nullptr;
  return w.obj_mut(id).data.actor();
}

std::vector<ObjId> vehicles_of(const world::World& w, ObjId id) {
  const auto list = w.obj(id).child_list(world::link_names::VEHICLES);
  return {list.begin(), list.end()};
}

world::Pos station(const formats::save::objects::Pos& p) { return world::Pos::at(p.x, p.y, p.sx, p.sy); }

}  // namespace

std::uint8_t mayor_week_with(world::World& w, const ElectionHook& hook) {
  if (!w.lists.mayor) return 2;
  const ObjId m = *w.lists.mayor;
  if (w.obj(m).cls != Class::Mayor || !w.obj(m).data.get<Class::Mayor>()) return 2;
  const auto& person = w.obj(m).data.get<Class::Mayor>()->base;
  // This test must come before the pose reset, which overwrites the life state. A retired mayor is
  // not put on the map, yet his pose, term and influence are still handled.
  if (world::life_state(person.base.base) != world::life::RETIRED) {
    const auto pos = person.base.base.base.pos;
    const auto map = w.place_map_shared();
    const auto* t = map->tile(pos.x, pos.y);
    const std::uint8_t kind = !t ? OFF_MAP_STREET_KIND : t->kind != 0 ? BUILDING_STREET_KIND : t->street_kind;
    w.obj_mut(m).data.get<Class::Mayor>()->base.street_kind = kind;
    if (t) w.place_on_map(m);
  }
  {
    auto& civ = w.obj_mut(m).data.get<Class::Mayor>()->base;
    civ.base.anim = anim_of(w, civ.base.look);
    auto& actor = civ.base.base;
    actor.base.action = 2;
    world::set_life_state(actor, 0);
    actor.base.heading = 0;
    actor.base.back_heading = 0;
  }
  auto& mayor = *w.obj_mut(m).data.get<Class::Mayor>();
  mayor.term_weeks += 1;
  // Taken out before the hook, which may change the world; the blend below does not go back to the
  // mayor's record.
  const auto hostility = mayor.base.base.base.hostility;
  bool called = false;
  // The count must pass 21: a term starting at 0 calls the hook on the 22nd run. It is reset
  // first, so the hook already sees 0.
  if (mayor.term_weeks > WEEKS_TO_ELECTION) {
    mayor.term_weeks = 0;
    called = true;
    hook(w);
  }
  // Gathered after the hook, so any change it makes to the lists counts this week.
  std::vector<ObjId> officials;
  if (w.lists.police) officials.push_back(*w.lists.police);
  const auto& judges = w.lists.rows[JUDGES_ROW];
  officials.insert(officials.end(), judges.begin(), judges.end());
  const std::size_t columns = gang_columns(w);
  for (const ObjId id : officials) {
    auto* a = official_actor(w, id);
    if (!a) continue;
    for (std::size_t i = 0; i < columns; ++i) {
      const std::int32_t h = a->hostility[i];
      // Moves a tenth of the way to the mayor's value, cut towards zero: 50 against 100 becomes
      // 55, but 95 against 100 stays, as any gap under 10 does.
      a->hostility[i] = static_cast<std::uint8_t>(std::clamp(h + (std::int32_t{hostility[i]} - h) / 10, 0, 255));
    }
  }
  return called ? 1 : 0;
}

void mayor_week(world::World& w) {
  mayor_week_with(w, [](world::World&) {});
}

std::uint32_t delete_police_cars(world::World& w) {
  if (!w.lists.police) return 0;
  const ObjId police = *w.lists.police;
  const auto* r = w.obj(police).cls == Class::PoliceHead ? w.obj(police).data.get<Class::PoliceHead>() : nullptr;
  // A police object of another class still has its cars run, only without a station; the FBI's run
  // below stops in that case.
  const world::Pos place = r ? station(r->pos) : world::Pos::none();
  const auto cars = vehicles_of(w, police);
  vehicles::vehicle_week::pool_cars_week(w, cars, place);
  return 1;
}

std::optional<std::size_t> fbi_cars_week(world::World& w) {
  if (!w.lists.fbi) return std::nullopt;
  const ObjId fbi = *w.lists.fbi;
  const auto* r = w.obj(fbi).cls == Class::FbiHead ? w.obj(fbi).data.get<Class::FbiHead>() : nullptr;
  if (!r) return std::nullopt;
  const auto cars = vehicles_of(w, fbi);
  return vehicles::vehicle_week::pool_cars_week(w, cars, station(r->pos));
}

void agent_weekly(world::World& w, ObjId id, const world::map::Map& map, std::int32_t& stepped) {
  officer_weekly(w, id, map, w.tables.constants[AGENT_ATTITUDE_CONSTANT], stepped);
}

}  // namespace sim::law::police_week
