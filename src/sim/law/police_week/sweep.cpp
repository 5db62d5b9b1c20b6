/*
 * Converts policemen into squads and back, and moves people between the police's lists. squad_from
 * does the basic conversion; listed_squad_from adds the tile lists for the station and car squads,
 * while renew places its squads at their posts itself. A conversion makes a new object and retires
 * the old one, so callers must go on with the returned id. Many steps draw from the world's
 * generator or advance its order serial, which makes their order part of the result.
 */
#include "sim/law/police_week/sweep.hpp"

#include <algorithm>

#include "sim/core/rng.hpp"
#include "sim/law/force_links.hpp"
#include "sim/law/patrol/boss.hpp"
#include "sim/law/police_car/new_car.hpp"
#include "sim/law/police_week.hpp"
#include "sim/law/police_week/area.hpp"
#include "sim/law/police_week/force.hpp"
#include "sim/law/police_week/force_lists.hpp"
#include "sim/law/police_week/guards.hpp"
#include "sim/law/police_week/squad_record.hpp"
#include "sim/map/path/grid.hpp"
#include "sim/map/person_place.hpp"
#include "sim/vehicles/vehicle_leave/week_map.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/id_search.hpp"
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

constexpr std::string_view CAR_LIST = world::link_names::TYPE12_3;
constexpr std::string_view MEMBER_LINK = force_links::SQUAD;
constexpr std::uint32_t SWEEP_SQUADS = 16;
// Members asked for besides the leader, so a full car squad has four people.
constexpr std::uint32_t SWEEP_MEMBERS = 3;
// Routes of this kind cover a block area; the other kinds go to a single position.
constexpr std::uint8_t PATROL_KIND = 14;

bool building_tile(const world::World& w, const world::map::Map& map, const o::Pos& at) {
  // Positions off the map count as no building and are never looked up.
  if (!w.on_map(at.x, at.y)) return false;
  return sim::map::path::is_building(map.tile(at.x, at.y));
}

void drop_member_links(world::World& w, ObjId id) {
  std::erase_if(w.obj_mut(id).links, [](const world::object::Link& l) { return l.field == MEMBER_LINK; });
}

// The route head of a squad renewed at its post.
p::RouteHead renewed_head(const world::World& w, std::uint8_t kind, std::uint16_t serial, const o::Pos& post) {
  p::RouteHead h;
  if (kind == PATROL_KIND) {
    // The area is the single block that holds the post, since the upper bounds are exclusive.
    h.grid_28 = block_area(w.city_width(), w.city_height(), world::block_of(post.x), world::block_of(post.y), world::block_of(post.x) + 1, world::block_of(post.y) + 1);
  } else {
    if (kind < w.tables.crime_types.size())
      h.countdown = static_cast<std::int16_t>(static_cast<std::uint16_t>(w.tables.crime_types[kind].value1));
    world::destination(h) = post;
  }
  // A patrol has no single destination, so it gets the position that stands for none; its area is
  // in the grid.
  if (kind == PATROL_KIND) world::destination(h) = {-1, -1, 48, 48};
  h.order_id = static_cast<std::int16_t>(serial);
  h.serial = static_cast<std::int16_t>(serial);
  h.g_79d59c = static_cast<std::int16_t>(static_cast<std::uint16_t>(serial + 2));
  h.pos_4a = {-1, -1, 48, 48};
  h.order_type = kind;
  h.hire_kind = 16;
  h.setup_kind = 13;
  return h;
}

}  // namespace

o::Pos police_pos(const world::World& w) { return patrol::squad::station(w).to_saved(); }

std::size_t routes_of(const world::World& w, ObjId id) {
  const p::Type11* r = policeman_part(w.obj(id).data);
  return r ? route_count(*r) : 0;
}

// Blocks are numbered row by row and the byte count is rounded up. In a grid of 10 by 3, block (2,
// 1) has number 12, so it sets 0x08 in byte 1 of 4. Negative sizes count as 0, and the bounds are
// clipped to the grid.
o::BitGrid block_area(std::int32_t width, std::int32_t height, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                      std::int32_t y1) {
  const auto gw = static_cast<std::uint32_t>(std::max(width, 0)), gh = static_cast<std::uint32_t>(std::max(height, 0));
  std::vector<std::uint8_t> bytes((std::uint64_t{gw} * gh + 7) / 8, 0);
  for (std::int32_t y = std::max(y0, 0); y < std::min<std::int32_t>(static_cast<std::int32_t>(gh), y1); ++y)
    for (std::int32_t x = std::max(x0, 0); x < std::min<std::int32_t>(static_cast<std::int32_t>(gw), x1); ++x) {
      const std::uint64_t n = static_cast<std::uint64_t>(x) + std::uint64_t{gw} * static_cast<std::uint64_t>(y);
      bytes[static_cast<std::size_t>(n / 8)] |= static_cast<std::uint8_t>(0x80u >> (n % 8));
    }
  return {gw, gh, o::GridBytes(std::move(bytes))};
}

MadeSquad squad_from(world::World& w, ObjId police, ObjId id, std::string_view list, bool detective_links) {
  const p::Type11* policeman = policeman_part(w.obj(id).data);
  // Anyone without a policeman's record comes back under his own id with nothing drawn or changed;
  // listed_squad_from recognises this case by the equal id.
  if (!policeman) return {id, std::nullopt};
  p::Type12 record = squad_from_policeman(*policeman);
  const o::Pos old = policeman->base.base.base.base.pos;
  MadeSquad made;
  // The record, the old position and the links are all taken before retire_policeman changes the
  // old object. The draws happen here even if the caller ignores the position, as renew does.
  made.at = copy_set_pos_draws(w, world::Pos::from_saved(old));
  std::vector<world::object::Link> links;
  for (const auto& l : w.obj(id).links)
    if (detective_links ? !retire_link_dropped(l) : l.field != MEMBER_LINK) links.push_back(l);
  retire_policeman(w, id);
  made.squad = w.add_object(Class::PoliceSquad, world::object::ObjData(std::move(record)), world::object::Owner{police, list});
  auto& squad = w.obj_mut(made.squad);
  squad.children.push_back(world::object::ChildList{world::link_names::MEMBERS, {}});
  squad.links = std::move(links);
  return made;
}

MadeSquad listed_squad_from(world::World& w, ObjId police, ObjId id, std::string_view list) {
  const auto* e = w.obj(id).data.entity();
  // Read before the conversion, because afterwards the old object is retired.
  const o::Pos old = e ? e->pos : o::Pos{-1, -1, 48, 48};
  const MadeSquad made = squad_from(w, police, id, list, true);
  if (made.squad == id) return made;
  if (made.at) {
    w.tile_people.join_off_pos(made.squad, {made.at->x, made.at->y}, {old.x, old.y});
  } else if (const auto* a = w.obj(made.squad).data.actor();
             a && world::life_state(*a) != world::life::RETIRED && building_tile(w, *w.place_map_shared(), old)) {
    w.tile_people.join_off_pos(made.squad, {old.x, old.y}, {old.x, old.y});
  }
  return made;
}

namespace {
// The squad's side of attach_member: the member list, his owner and link.
void join_squad(world::World& w, ObjId squad, ObjId member) {
  auto& members = child_list_mut(w, squad, world::link_names::MEMBERS).ids;
  // Keeps a person from being listed twice in the same squad.
  if (world::id_search::find(members, member) == members.size()) members.push_back(member);
  auto& m = w.obj_mut(member);
  m.owner = world::object::Owner{squad, world::link_names::MEMBERS};
  // Old squad links go first, so that exactly one remains after the push.
  std::erase_if(m.links, [](const world::object::Link& l) { return l.field == MEMBER_LINK; });
  m.links.push_back({MEMBER_LINK, {0, 0, 0}, world::object::To{squad}});
}
}  // namespace

void attach_member(world::World& w, ObjId squad, ObjId member) {
  // The old list is found through the owner, so he must be taken off it before join_squad
  // overwrites the owner. A person with no owner or an unnamed list is simply joined.
  if (const auto owner = w.obj(member).owner; owner && !owner->field.empty())
    for (auto& c : w.obj_mut(owner->id).children)
      if (c.field == owner->field) world::id_search::erase(c.ids, member);
  join_squad(w, squad, member);
}

// Gives the result of taking people one at a time from the front, but clears each batch from the
// list in one pass. The list is read again on every round because it has changed by then.
std::uint32_t attach_from_free(world::World& w, ObjId police, ObjId squad, std::uint32_t count) {
  const std::string_view free_name = world::link_names::TYPE11;
  std::uint32_t made = 0;
  while (made < count) {
    const auto free_list = w.obj(police).child_list(free_name);
    if (free_list.empty()) break;
    // The people the calls would take one by one from the front: each is
    // owned by the free list, and leaves every copy of himself behind him.
    std::vector<ObjId> run;
    // Gathers people up to the number still wanted. A repeated id is skipped, and the batch ends
    // at the squad itself or at the first person whose owner is not the free list.
    for (const ObjId id : free_list) {
      if (run.size() == count - made) break;
      if (world::id_search::find(run, id) != run.size()) continue;
      const auto& owner = w.obj(id).owner;
      if (id == squad || !owner || owner->id != police || owner->field != free_name) break;
      run.push_back(id);
    }
    // The front person cannot go in a batch, so attach_member handles him through his own owner.
    // He counts as one, which keeps the loop within `count` rounds.
    if (run.empty()) {
      attach_member(w, squad, free_list.front());
      ++made;
      continue;
    }
    // The sorted copy serves the lookup, while `run` keeps the list order for joining. With a free
    // list of 7, 9, 7, 12 and a count of 2, both entries of 7 and the 9 go, 12 stays, and 7 joins
    // before 9.
    std::vector<ObjId> sorted = run;
    std::sort(sorted.begin(), sorted.end());
    const auto taken = [&](ObjId id) {
      return id >= sorted.front() && id <= sorted.back() && std::binary_search(sorted.begin(), sorted.end(), id);
    };
    for (auto& c : w.obj_mut(police).children)
      if (c.field == free_name) std::erase_if(c.ids, taken);
    for (const ObjId id : run) join_squad(w, squad, id);
    made += static_cast<std::uint32_t>(run.size());
  }
  return made;
}

void car_or_filler(world::World& w, const world::map::Map& map, ObjId squad, const world::Pos& at) {
  if (police_car::new_station_car(w, map, squad, at)) return;
  (void)w.rng.next();
  (void)w.rng.next();
}

// The pool is settled before any posting is handled, so new squads are made after the old ones
// have been turned back. Each posting's slot must be non-null and stay valid throughout, since it
// is read and rewritten in place.
void renew(world::World& w, ObjId police, std::vector<ObjId>& pool, const std::vector<Posting>& postings,
           std::string_view list, const world::map::Map& map, std::uint8_t kind,
           const std::unordered_map<ObjId, std::uint16_t>& serials, const std::vector<ObjId>& dismissed,
           const std::vector<ObjId>& retaken) {
  const o::Pos station = police_pos(w);
  const auto listed = [](const std::vector<ObjId>& ids, ObjId id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  // Gives the id of the new policeman, or the same id when the person is not a squad.
  const auto back = [&](ObjId id) {
    const auto* s = w.obj(id).data.get<Class::PoliceSquad>();
    return s ? policeman_from(w, police, id, s->base, &map, station) : id;
  };
  for (ObjId& id : pool) {
    if (listed(dismissed, id)) {
      drop_member_links(w, id);
      w.obj_mut(id).owner = world::object::Owner{police, world::link_names::TYPE11};
      map::person_place::person_set_pos(w, map, id, packed_pos(station));
    } else {
      // The pool entry is overwritten, because the conversion can change the id.
      id = back(id);
    }
  }
  for (const Posting& post : postings) {
    // The id is kept from before any conversion, because `serials` is looked up by it further
    // down.
    const ObjId u = *post.slot;
    if (listed(retaken, u)) *post.slot = back(u);
    // Someone still a squad, not listed as retaken, keeps his object and his route.
    if (w.obj(*post.slot).cls != Class::Policeman) continue;
    const MadeSquad made = squad_from(w, police, *post.slot, list, false);
    // Without a post the squad is still made and stored in the slot, but is neither moved nor
    // given a route.
    if (post.at) {
      map::person_place::person_set_pos(w, map, made.squad, packed_pos(*post.at));
      const auto it = serials.find(u);
      // A squad with no serial of its own takes the world's current one, which is not advanced
      // here.
      const std::uint16_t serial = it != serials.end() ? it->second : w.order_serial;
      if (auto* s = w.obj_mut(made.squad).data.get<Class::PoliceSquad>())
        s->base.routes.push_back(p::Route{renewed_head(w, kind, serial, *post.at), {}});
    }
    *post.slot = made.squad;
  }
}

std::optional<SweepCounts> sweep_squads(world::World& w) {
  const auto police = police_object(w);
  if (!police) return std::nullopt;
  SweepCounts n;
  vehicles::vehicle_leave::WeekMapCache cache;
  const world::Pos station = world::Pos::from_saved(police_pos(w));
  const auto cars = w.obj(*police).child_list(CAR_LIST);
  // Walks a copy of the list, so the loop does not depend on the world's list while cars are being
  // made.
  for (const ObjId squad : std::vector<ObjId>(cars.begin(), cars.end())) {
    if (!w.obj(squad).child_list(world::link_names::VEHICLE).empty()) continue;
    car_or_filler(w, cache.get(w), squad, station);
    ++n.carless;
  }
  // One serial is set aside for the whole sweep and goes into every new squad's route head; the
  // follow-up number differs by squad. Starting at 50, a first leader with 2 routes gives head
  // serial 50 and follow-up 54 (51 + 2 + 1).
  const std::uint16_t first = w.order_serial;
  w.order_serial = static_cast<std::uint16_t>(first + 1);
  const o::BitGrid city = block_area(w.city_width(), w.city_height(), 0, 0, w.city_width(), w.city_height());
  // Read afresh on each call, since forming a squad takes people off the list.
  const auto free_list = [&] { return w.obj(*police).child_list(world::link_names::TYPE11); };
  for (std::uint32_t k = 0; k < SWEEP_SQUADS && !free_list().empty(); ++k) {
    const ObjId leader = free_list().front();
    // The leader's routes must be counted before he is converted and his old object retired.
    w.order_serial = static_cast<std::uint16_t>(w.order_serial + routes_of(w, leader));
    ObjId squad = leader;
    if (policeman_part(w.obj(leader).data)) {
      squad = listed_squad_from(w, *police, leader, CAR_LIST).squad;
    } else {
      // A leader without a policeman's record is moved as he is and keeps his id, so `squad` stays
      // right.
      drop_member_links(w, leader);
      move_child(w, leader, *police, CAR_LIST);
    }
    car_or_filler(w, cache.get(w), squad, station);
    n.members += attach_from_free(w, *police, squad, SWEEP_MEMBERS);
    w.order_serial = static_cast<std::uint16_t>(w.order_serial + 1);
    if (auto* s = w.obj_mut(squad).data.get<Class::PoliceSquad>()) {
      p::RouteHead h = area_route_head(city, first);
      h.g_79d59c = static_cast<std::int16_t>(w.order_serial);
      s->base.routes.push_back(p::Route{h, {}});
    }
    ++n.formed;
  }
  return n;
}

}  // namespace sim::law::police_week
