/*
 * Runs the weekly upkeep of the people and groups in the world's object lists, and resets trams.
 * objects_week_with walks fixed rows, drops the gone, sends groups to group_week and the rest to
 * weekly_virtual, which picks the steps by record type; lists_weekly_with runs weekly_virtual over
 * rows the caller names. Most person types share civilian_week_with, which moves attitudes, checks
 * the home and resets the life state, so callers read that state beforehand. Home picks in one
 * pass share a table of places through a thread-local pointer. Results gather in an UpkeepSummary,
 * and random draws use the world's generator in walking order.
 */
#include "sim/gangs/objects_week.hpp"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "formats/tables/combat.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/law/court_week/linked.hpp"
#include "sim/law/event_links.hpp"
#include "sim/people/regroup.hpp"
#include "sim/law/informer.hpp"
#include "sim/law/informer_visits.hpp"
#include "sim/map/gang_bits/seen_tags.hpp"
#include "sim/world/assets.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/group_links.hpp"
#include "sim/world/map.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/people/person/init.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/world.hpp"
#include "sim/people/spawn.hpp"
#include "sim/world/life_state.hpp"

namespace sim::gangs::objects_week {

namespace {

namespace rec = formats::save::objects::person;
using formats::save::objects::GangBytes;
using world::object::Class;

constexpr std::uint8_t BUILDING_STREET_KIND = 0x29;
constexpr std::uint8_t OFF_MAP_STREET_KIND = 0x36;
constexpr std::uint8_t HOME_KIND = 9;

// A quarter of the way from old to target, rounded towards old: always a byte.
std::uint8_t drift(std::uint8_t old, std::uint8_t target) {
  // From 100 towards 50 this gives 88, as -50 / 4 is -12. A gap of less than 4 leaves the value
  // where it is.
  return static_cast<std::uint8_t>(old + (std::int32_t{target} - old) / 4);
}

// Bit i set when gang i's area holds (x, y), for the first n gangs (at most
// 8). The gangs' own grids are read at once, with the block found once.
unsigned areas_of(const world::Territory& t, std::size_t n, std::int16_t x, std::int16_t y) {
  unsigned bits = 0;
  // Tests for the exact type, so a class derived from GangGrids with its own in_area still goes
  // through the virtual call below.
  if (typeid(t) == typeid(world::assets::GangGrids)) {
    const auto& grids = static_cast<const world::assets::GangGrids&>(t).grids;
    // Coordinates from -4 to -1 go on and count as block 0.
    if (x < -4 || y < -4) return 0;
    // Not below 0 from here: the division rounds towards 0.
    const std::int64_t bx = world::block_of(x), by = world::block_of(y);
    for (std::size_t i = 0; i < std::min(n, grids.size()); ++i) {
      const auto& g = grids[i];
      const std::int64_t w = world::width_of(g), h = world::height_of(g);
      // Each grid has its own size, so being outside one says nothing about the next.
      if (bx >= w || by >= h) continue;
      const auto cell = static_cast<std::uint64_t>(by * w + bx);
      const auto& bytes = g.data.bytes();
      // Cells run row by row with the highest bit first: cell 10 is bit 5 of byte 1. A cell beyond
      // the stored bytes counts as outside the area.
      if (cell / 8 < bytes.size() && (bytes[cell / 8] >> (7 - cell % 8) & 1)) bits |= 1u << i;
    }
    return bits;
  }
  for (std::size_t i = 0; i < n; ++i)
    if (t.in_area(i, x, y)) bits |= 1u << i;
  return bits;
}

// GangBytes::used of the three rows, without a list made for them.
std::size_t used_columns(const GangBytes& a, const GangBytes& b, const GangBytes& c) {
  // The highest column in which a row is not zero sets the count, but never less than 4: if only
  // index 5 holds something, the result is 6.
  for (std::size_t n = 8; n > 4; --n)
    if ((a[n - 1] | b[n - 1] | c[n - 1]) != 0) return n;
  return 4;
}

// The home picks of one pass over an unchanging map share its places, so
// that the table one pick makes serves the others.
thread_local const people::person::MapPlaces* pass_places = nullptr;

class PassPlaces {
 public:
  // Remembers the pointer it replaces, so a pass started inside another gives the outer one its
  // places back at the end. Copies are ruled out because the pointer refers to this very object's
  // member.
  explicit PassPlaces(const world::map::Map& map) : places_(map), before_(pass_places) { pass_places = &places_; }
  ~PassPlaces() { pass_places = before_; }
  PassPlaces(const PassPlaces&) = delete;
  PassPlaces& operator=(const PassPlaces&) = delete;

 private:
  people::person::MapPlaces places_;
  const people::person::MapPlaces* before_;
};

// Keeps the low byte of a negative number: -1 becomes 255 and -300 becomes 212.
std::int16_t low_byte_if_negative(std::int16_t v) { return v < 0 ? static_cast<std::int16_t>(v & 0xFF) : v; }

bool hood_class(Class c) { return c == Class::Hood || c == Class::Accountant || c == Class::Lawyer; }

const formats::save::city::Tile& saved_tile(const world::World& w, std::int32_t x, std::int32_t y) {
  // Neither index is checked, so the position must be on the map; callers ask on_map first.
  auto block = static_cast<std::size_t>(world::block_of(y)) * static_cast<std::size_t>(w.city_width()) +
               static_cast<std::size_t>(world::block_of(x));
  return w.game.city.blocks[block].tiles[static_cast<std::size_t>(world::tile_in_block(x, y))];
}

// The group's home is a kind-3 building of type 139 (by its anchor).
bool keeps_home(const world::World& w, world::object::ObjId group) {
  const auto* a = w.obj(group).data.actor();
  if (!a) return false;
  std::int32_t x = a->spot_x.v, y = a->spot_y.v;
  if (!w.on_map(x, y)) return false;
  const auto& t = saved_tile(w, x, y);
  // Steps from any tile of the building to its anchor within the same block. On a tile at offset 3
  // with a = 1, x goes back by two. The unsigned casts also turn down negative offsets.
  if ((t.kind == 9 || t.kind == 3) && static_cast<std::uint32_t>(t.a) <= 4 && static_cast<std::uint32_t>(t.b) <= 4) {
    x = x - world::in_block(x) + t.a;
    y = y - world::in_block(y) + t.b;
  }
  if (!w.on_map(x, y)) return false;
  const auto& home = saved_tile(w, x, y);
  const auto* k3 = std::get_if<formats::save::city::body::Kind3>(&home.body);
  return home.kind == 3 && k3 && k3->k3.business == 0x8B;
}

// A hood's weekly wear: time served, suspicion fading, flag and weapon.
void hood_week_after(world::World& w, world::object::ObjId id) {
  auto& o = w.obj_mut(id);
  if (!hood_class(o.cls)) return;
  auto* h = o.data.part<rec::HoodBase>();
  if (!h) return;
  // Stops at 255 instead of wrapping to 0.
  if (h->time_served != 255) ++h->time_served;
  // Suspicion loses a tenth, rounded down: 95 becomes 86, while 9 stays 9. Values from 32768 up
  // turn negative in the signed cast and end at 0.
  auto s = static_cast<std::int16_t>(h->suspicion);
  h->suspicion = static_cast<std::uint16_t>(std::max(0, s - s / 10));
  h->flags &= ~(1u << 20);
  if (auto* hood = o.data.get<Class::Hood>()) {
    hood->weapon = 0;
    hood->bits_b8 &= static_cast<std::uint8_t>(~1u);
  }
}

// The base of the attitude target for a record type. For types without one, civilian_steps falls
// back to civilian_week and its base of 180.
std::optional<std::int32_t> hood_base(const world::World& w, std::uint8_t record_type) {
  const auto& k = w.tables.constants;
  switch (record_type) {
    case 0x18: return k[87];
    case 0x1A: case 0x1B: return k[67];
    case 0x1C: return 50;
    case 0x1D: return k[69];
    case 0x1F: return 10;
    default: return std::nullopt;
  }
}

std::uint8_t record_type(const world::World& w, world::object::ObjId id) {
  const auto* a = w.obj(id).data.actor();
  // An object without an actor part reports type 0, and the summary counts it as missing under
  // that number.
  return a ? a->base.kind : 0;
}

void drop_links(world::World& w, world::object::ObjId id, std::string_view name) {
  std::erase_if(w.obj_mut(id).links, [&](const world::object::Link& l) { return l.field == name; });
}

// The civilian steps with the civilians' target or the caller's base.
void civilian_steps(world::World& w, world::object::ObjId id, const world::map::Map& map, const world::Territory& grids,
                    std::optional<std::int32_t> base, UpkeepSummary& summary) {
  auto* c = w.obj_mut(id).data.civilian();
  if (!c) return;
  ++summary.civilians_done;
  // The attitude target is built from the position before the step below can move the person to a
  // home, so territory is judged by where he was.
  const auto& pos = c->base.base.base.pos;
  summary.replaced += static_cast<std::uint32_t>(
      base ? civilian_week_with(*c, map, w.rng, hood_squeal(*base, grids, pos.x, pos.y))
           : civilian_week(*c, map, grids, w.rng));
  week_anim(*c, w.tables.actions);
}

void owner_week(world::World& w, world::object::ObjId id, const world::Territory& grids) {
  // Attitudes move for the plain Actor class alone; the link cleanup runs for the others too.
  if (w.obj(id).cls == Class::Actor) {
    auto& a = *w.obj_mut(id).data.actor();
    hood_squeal(w.tables.constants[63], grids, a.base.pos.x, a.base.pos.y)
        .drift(a.attitude, a.hostility, a.fear, used_columns(a.hostility, a.fear, a.attitude));
  }
  actor_week_links(w, id);
}

void civilian_kind_week(world::World& w, world::object::ObjId id, std::uint8_t type, const world::map::Map& map,
                        const world::Territory& grids, UpkeepSummary& summary) {
  // Read first because civilian_steps sets the life state to 0, and week_relink must still know
  // whether it was 3.
  const std::uint8_t life = world::life_state(*w.obj(id).data.actor());
  const bool hood_kind = type == 0x1A || type == 0x1B || type == 0x1D;
  // Hood kinds have their route and seen marks cleared before the common steps, and their wear
  // applied after them.
  if (hood_kind) hood_week_before(w, id);
  civilian_steps(w, id, map, grids, type == 0x10 ? std::nullopt : hood_base(w, type), summary);
  drop_links(w, id, world::link_names::ROUTE_STEP);
  actor_week_links(w, id);
  week_relink(w, id, life);
  if (type == 0x18)
    if (const auto* t = w.obj(id).data.get<Class::CityPerson>()) {
      auto at = t->pos_70;
      owner_hostility_drift(w, map, id, at.x, at.y);
    }
  if (hood_kind) hood_week_after(w, id);
  if (type == 0x1B) {
    if (auto* b = w.obj_mut(id).data.get<Class::Lawyer>()) {
      b->items.clear();
      b->week_time = 0;
    }
    drop_links(w, id, world::link_names::ITEMS);
  }
}

// Whether an open crime event of the holder names the person under `field`.
bool assigned_by(const world::World& w, std::optional<world::object::ObjId> holder, world::object::ObjId id,
                 std::string_view field) {
  if (!holder) return false;
  for (auto e : w.obj(*holder).child_list(world::link_names::EVENTS)) {
    if (w.is_dead(e) || w.obj(e).cls != Class::CrimeEvent) continue;
    // The first link under the field decides; a person named further back does not count as
    // assigned.
    auto l = law::court_week::linked(w, e, field);
    if (!l.empty() && l.front() == id) return true;
  }
  return false;
}

void court_staff_week(world::World& w, world::object::ObjId id, std::uint8_t type, const world::map::Map& map) {
  const std::uint8_t life = world::life_state(*w.obj(id).data.actor());
  if (auto* c = w.obj_mut(id).data.civilian()) {
    auto& e = c->base.base.base;
    // Court staff get no home check and no move; the street kind is just worked out again for the
    // place where they stand.
    if (life != 3) c->street_kind = street_kind(map, e.pos.x, e.pos.y);
    week_anim(*c, w.tables.actions);
    world::set_life_state(c->base.base, 0);
    e.heading = 0;
    e.back_heading = 0;
  }
  const std::string_view field = type == 0x15 ? law::event_links::JUDGE : law::event_links::ATTORNEY;
  // Bribes last as long as an event held by the police or the FBI names the person, and are wiped
  // once neither does.
  if (!assigned_by(w, w.lists.police, id, field) && !assigned_by(w, w.lists.fbi, id, field)) {
    auto& d = w.obj_mut(id).data;
    if (auto* j = d.get<Class::Judge>()) j->bribes = {};
    if (auto* a = d.get<Class::Attorney>()) a->bribes = {};
  }
  week_relink(w, id, life);
}

void informer_week(world::World& w, world::object::ObjId id, const world::map::Map& map, const world::Territory& grids,
                   UpkeepSummary& summary) {
  const std::uint8_t life = world::life_state(*w.obj(id).data.actor());
  auto doors = law::informer::hq_doors(w);
  // Draws from the generator ahead of the home check in civilian_steps; swapping the two would
  // change the results of both.
  const auto slots = law::informer::pick_waypoints(doors, w.rng);
  if (auto* t = w.obj_mut(id).data.get<Class::Informer>()) {
    t->f_98 = 0;
    if (t->f_9a.has_value()) *t->f_9a = 0;
    t->pos_a = slots[0];
    t->pos_b = slots[1];
    t->pos_c = slots[2];
    t->pos_d = slots[3];
  }
  civilian_steps(w, id, map, grids, std::nullopt, summary);
  drop_links(w, id, world::link_names::ROUTE_STEP);
  actor_week_links(w, id);
  week_relink(w, id, life);
}

}  // namespace

void UpkeepSummary::count_missing(std::uint8_t type) {
  // The pairs stay sorted by type, which this search relies on, so a new type goes in exactly
  // where the search stopped.
  auto it = std::lower_bound(not_implemented.begin(), not_implemented.end(), type,
                             [](const auto& e, std::uint8_t t) { return e.first < t; });
  if (it != not_implemented.end() && it->first == type)
    ++it->second;
  else
    not_implemented.insert(it, {type, 1});
}

void group_week(world::World& w, world::object::ObjId group, const world::map::Map& map, const world::Territory& /*grids*/,
                UpkeepSummary& summary) {
  auto gone = [&](world::object::ObjId id) {
    const auto* a = w.obj(id).data.actor();
    return a && world::life_state(*a) == 2;
  };
  auto listed = w.obj(group).child_list(world::link_names::MEMBERS);
  // A copy, because unlinking and retiring below can change the group's own list.
  const std::vector<world::object::ObjId> members(listed.begin(), listed.end());
  std::vector<world::object::ObjId> live;
  for (auto m : members)
    if (!gone(m)) live.push_back(m);
  gangs::actions::clear_links(w.obj_mut(group).links, {world::link_names::NOTED_EVENTS});
  for (auto m : members)
    if (gone(m)) {
      gangs::actions::clear_links(w.obj_mut(m).links, {world::group_links::GROUP});
      gangs::actions::retire(w, m);
    }
  if (const auto* g = w.obj(group).data.get<Class::DockGroup>()) {
    // Copied out of the record, since the walk below writes to the group itself as well.
    const formats::save::objects::Pos at = g->pos;
    std::uint8_t kind = OFF_MAP_STREET_KIND;
    if (w.on_map(at.x, at.y)) {
      auto t = world::map::Tile::from_saved(saved_tile(w, at.x, at.y));
      kind = t.kind != 0 ? BUILDING_STREET_KIND : t.street_kind;
    }
    // The group goes first, and this order decides the order numbers: from a serial of 100, a
    // group with three live members gives it 100 and them 101 to 103, leaving 104.
    std::vector<world::object::ObjId> walk = {group};
    walk.insert(walk.end(), live.begin(), live.end());
    for (auto id : walk) {
      auto& o = w.obj_mut(id);
      if (auto* c = o.data.civilian()) {
        c->street_kind = kind;
        week_anim(*c, w.tables.actions);
        auto& e = c->base.base.base;
        world::set_life_state(c->base.base, 0);
        e.heading = e.back_heading = e.frame = 0;
        e.action = 2;
        e.pos = at;
      }
      const std::uint16_t counter = w.order_serial;
      w.order_serial = static_cast<std::uint16_t>(counter + 1);
      // The old route links must go along with the route, which is replaced by a fresh head
      // without steps.
      std::erase_if(o.links, [](const world::object::Link& l) { return l.field.starts_with(world::link_names::ROUTE_PREFIX); });
      if (auto* c = o.data.civilian()) c->base.route = rec::Route{people::regroup::new_route_head(counter), {}};
    }
    owner_hostility_drift(w, map, group, at.x, at.y);
    for (auto id : live) w.place_on_map(id);
    w.place_on_map(group);
    if (!people::regroup::fill_members(w, group)) summary.count_missing(0x23);
  } else {
    summary.count_missing(0x23);
  }
  // The upkeep above runs for a group that is about to be dissolved too, so its serials are used
  // up either way.
  if (keeps_home(w, group)) return;
  w.index.dirty = true;
  w.list_remove(3, group);
  // Read again, because fill_members may have changed the members since the first copy.
  auto now = w.obj(group).child_list(world::link_names::MEMBERS);
  const std::vector<world::object::ObjId> last(now.begin(), now.end());
  for (auto m : last) {
    gangs::actions::clear_links(w.obj_mut(m).links, {world::group_links::GROUP});
    gangs::actions::retire(w, m);
  }
  gangs::actions::clear_links(w.obj_mut(group).links, {world::group_links::GROUP});
  gangs::actions::retire(w, group);
  ++summary.groups_dissolved;
}

std::optional<UpkeepSummary> objects_week(world::World& w) {
  // Without assets there is no result at all, as distinct from a summary full of zeros.
  if (!w.assets) return std::nullopt;
  const auto grids = sim::people::spawn::gang_grids(w);
  const auto map = w.place_map_shared();
  return objects_week_with(w, *map, grids);
}

std::optional<UpkeepSummary> lists_weekly(world::World& w, std::span<const std::uint8_t> rows) {
  if (!w.assets) return std::nullopt;
  const auto grids = sim::people::spawn::gang_grids(w);
  // Held in a local for the whole call, since the pass works on a reference to this map.
  const auto map = w.place_map_shared();
  return lists_weekly_with(w, rows, *map, grids);
}

UpkeepSummary objects_week_with(world::World& w, const world::map::Map& map, const world::Territory& grids) {
  const PassPlaces places(map);
  UpkeepSummary summary;
  for (std::uint8_t row : {0, 1, 3, 4}) {
    // Copied, because list_remove takes ids out of the row while it is being walked.
    const std::vector<world::object::ObjId> ids = w.lists.rows[row];
    for (auto id : ids) {
      const auto* a = w.obj(id).data.actor();
      // Row 3 is exempt: a gone actor there still goes on to the step for its type.
      if (row != 3 && a && world::life_state(*a) == 2) {
        w.index.dirty = true;
        w.list_remove(row, id);
        ++summary.gone_removed;
        continue;
      }
      const std::uint8_t type = record_type(w, id);
      if (type == 0x23) {
        group_week(w, id, map, grids, summary);
        continue;
      }
      if (!weekly_virtual(w, id, map, grids, summary)) summary.count_missing(type);
    }
  }
  return summary;
}

const std::array<std::array<std::uint8_t, 4>, 24>& permutations() { return sim::people::spawn::PERMUTATIONS; }

bool weekly_virtual(world::World& w, world::object::ObjId id, const world::map::Map& map, const world::Territory& grids,
                    UpkeepSummary& summary) {
  // The steps below read the actor part without a check of their own, so this test has to stay in
  // front of them.
  if (!w.obj(id).data.actor()) return false;
  const std::uint8_t type = record_type(w, id);
  switch (type) {
    case 0x0F: owner_week(w, id, grids); return true;
    case 0x10: case 0x18: case 0x1A: case 0x1B: case 0x1D:
      civilian_kind_week(w, id, type, map, grids, summary);
      return true;
    case 0x15: case 0x16: court_staff_week(w, id, type, map); return true;
    case 0x24: informer_week(w, id, map, grids, summary); return true;
    default: return false;
  }
}

UpkeepSummary lists_weekly_with(world::World& w, std::span<const std::uint8_t> rows, const world::map::Map& map,
                                const world::Territory& grids) {
  const PassPlaces places(map);
  UpkeepSummary summary;
  for (std::uint8_t row : rows) {
    // Row numbers come from the caller, and one beyond the table is passed over. Unlike
    // objects_week_with, this walk removes no gone actors, and groups of type 0x23 are counted as
    // missing.
    if (row >= w.lists.rows.size()) continue;
    const std::vector<world::object::ObjId> ids = w.lists.rows[row];
    for (auto id : ids)
      if (!weekly_virtual(w, id, map, grids, summary)) summary.count_missing(record_type(w, id));
  }
  return summary;
}

std::uint8_t AttitudeTarget::operator()(std::size_t i, std::uint8_t hostility, std::uint8_t fear) const {
  if (zero) return 0;
  const std::int32_t area = territory && !territory->in_area(i, x, y) ? 20 : 0;
  // The sum wraps within a byte instead of being clamped: hostility 60 with base 180 outside the
  // area is 260 and gives 4, and hostility 10 with fear 30 and base 0 gives 236.
  return static_cast<std::uint8_t>((hostility + base + area - fear) & 0xFF);
}

void AttitudeTarget::drift(GangBytes& attitude, const GangBytes& hostility, const GangBytes& fear,
                           std::size_t n) const {
  n = std::min<std::size_t>(n, 8);
  // Outside a gang's area its target is 20 higher.
  const unsigned inside = !zero && territory ? areas_of(*territory, n, x, y) : 0xFFu;
  // All eight columns at once, the used ones kept.
  std::array<std::uint8_t, 8> moved{};
  // Must keep to the same formula as operator(), which works out one column at a time.
  for (std::size_t i = 0; i < 8; ++i) {
    const std::int32_t area = (inside >> i & 1u) ? 0 : 20;
    const std::int32_t t = zero ? 0 : (hostility[i] + base + area - fear[i]) & 0xFF;
    moved[i] = objects_week::drift(attitude[i], static_cast<std::uint8_t>(t));
  }
  // Columns from n on were not looked up in areas_of and may hold a wrong area bonus; they are
  // dropped here, and the attitudes there stay as they were.
  std::copy_n(moved.begin(), n, attitude.v.begin());
}

AttitudeTarget hood_squeal(std::int32_t base, const world::Territory& territory, std::int16_t x, std::int16_t y) {
  // Keeps a pointer to the territory, which therefore has to outlive the target.
  return AttitudeTarget{base, &territory, x, y, false};
}

AttitudeTarget police_target(std::int32_t b) { return AttitudeTarget{b, nullptr, 0, 0, false}; }

// A flat target of 0 that ignores base, hostility, fear and area, so that attitudes shrink by a
// quarter of their value at each drift.
AttitudeTarget new_city_target() { return AttitudeTarget{0, nullptr, 0, 0, true}; }

int civilian_week(rec::Civilian& c, const world::map::Map& map, const world::Territory& territory, core::rng::GameRng& rng) {
  const auto& pos = c.base.base.base.pos;
  // Uses a fixed base of 180 and the territory at the person's present position. The result is 1
  // when the old home could not be entered, otherwise 0.
  return civilian_week_with(c, map, rng, hood_squeal(180, territory, pos.x, pos.y));
}

int civilian_week_with(rec::Civilian& c, const world::map::Map& map, core::rng::GameRng& rng, const AttitudeTarget& target) {
  auto& actor = c.base.base;
  auto& entity = actor.base;
  c.bits_64[8] = 0;
  c.bits_64[9] = 0;
  // The route keeps its head and loses its steps. Hoods prepared by hood_week_before have no route
  // left at this point, so this is skipped for them.
  if (auto& route = c.base.route) {
    route->steps.clear();
    if (entity.kind == 0x10) world::order_flags::set_phase(route->head, 3);
  }
  target.drift(actor.attitude, actor.hostility, actor.fear, used_columns(actor.hostility, actor.fear, actor.attitude));

  // Taken before the reset further down, since state 3 decides whether the person is moved.
  const std::uint8_t life = world::life_state(actor);
  auto hx = static_cast<std::int16_t>(actor.spot_x.v);
  auto hy = static_cast<std::int16_t>(actor.spot_y.v);
  Streets streets(map);
  const bool enterable = map::behaviour::building_enterable(rng, streets, hx, hy);
  if (!enterable) {
    // The pass's shared table is used when it belongs to this very map; otherwise one is built
    // here, and the optional keeps it alive for the reference.
    std::optional<people::person::MapPlaces> own;
    const people::person::PlaceMap& places =
        pass_places && &pass_places->map() == &map ? *pass_places : own.emplace(map);
    // When no place is found the old spot stays, apart from the folding of negative values below,
    // and the method still returns 1.
    if (auto found = people::person::place_random(places, false, HOME_KIND, rng)) {
      hx = static_cast<std::int16_t>(found->first);
      hy = static_cast<std::int16_t>(found->second);
    }
    hx = low_byte_if_negative(hx);
    hy = low_byte_if_negative(hy);
    actor.spot_x = static_cast<std::uint16_t>(hx);
    actor.spot_y = static_cast<std::uint16_t>(hy);
  }
  // Someone in state 3 keeps position and street kind, though the home may have changed and the
  // state is cleared below. A home off the map leaves the position alone as well.
  if (life != 3) {
    if (const auto* t = map.tile(hx, hy)) {
      entity.pos = {hx, hy, 48, 48};
      c.street_kind = t->kind != 0 ? BUILDING_STREET_KIND : t->street_kind;
    } else {
      c.street_kind = OFF_MAP_STREET_KIND;
    }
  }
  world::set_life_state(actor, 0);
  entity.heading = 0;
  entity.back_heading = 0;
  entity.frame = 0;
  return enterable ? 0 : 1;
}

void hood_week_before(world::World& w, world::object::ObjId id) {
  auto& o = w.obj_mut(id);
  // Runs ahead of the class test, so links of this name are dropped for other classes too.
  std::erase_if(o.links, [](const world::object::Link& l) { return l.field == world::person_links::SEEN; });
  if (!hood_class(o.cls)) return;
  auto* h = o.data.part<rec::HoodBase>();
  if (!h) return;
  h->base.seen_by_gang = {};
  // Clears bits 5, 18 and 23 and leaves the rest.
  h->flags &= 0xFF7BFFDFu;
  // The top three bits count calls and the low five hold a value. 0x45 becomes 0x65; when the
  // count is full, 0xE5 becomes 0x04, so the value drops by one and the count restarts. A value of
  // 0 stays 0.
  if (h->bits_a0 < 0xE0)
    h->bits_a0 = static_cast<std::uint8_t>(h->bits_a0 + 0x20);
  else
    h->bits_a0 = static_cast<std::uint8_t>(std::max(0, (h->bits_a0 & 0x1F) - 1));
  h->routes.clear();
  h->base.base.route.reset();
}

int hood_week_no_gang(world::World& w, world::object::ObjId id, const world::map::Map& map,
                      const world::Territory& territory) {
  const auto* actor = w.obj(id).data.actor();
  // This flag means life state 3 and guards the relink; the return value comes from
  // summary.replaced, which tells of a home that could not be entered.
  const bool replaced = actor && world::life_state(*actor) == 3;
  const std::optional<std::int32_t> base = hood_base(w, actor ? actor->base.kind : 0);
  hood_week_before(w, id);
  UpkeepSummary summary;
  civilian_steps(w, id, map, territory, base, summary);
  const int result = static_cast<int>(summary.replaced);
  actor_week_links(w, id);
  if (!replaced) week_relink(w, id, 0);
  hood_week_after(w, id);
  return result;
}

void owner_hostility_drift(world::World& w, const world::map::Map& map, world::object::ObjId id, std::int32_t x,
                           std::int32_t y) {
  const auto* source = w.obj(id).data.actor();
  if (!source) return;
  // A copy, as the person may be the owner of a building in range and would then be changed during
  // the loop.
  const GangBytes h = source->hostility;
  std::size_t n = std::min<std::size_t>(w.gang_slots.size(), 8);
  // Two or three slots are taken as they are; none or one is raised to 4, and larger numbers
  // stand, up to 8.
  if (n != 2 && n != 3) n = std::max<std::size_t>(n, 4);
  const auto width = static_cast<std::size_t>(std::max(map.width, 0));
  for (std::int32_t tx = x - 50; tx <= x + 50; ++tx)
    for (std::int32_t ty = y - 50; ty <= y + 50; ++ty) {
      const auto* t = map.tile(tx, ty);
      if (!t || t->kind < 1 || t->kind > 10) continue;
      // Counts a building once, at its anchor, however many of its tiles lie in the square.
      if (map::path::tile_anchor(map, tx, ty) != map::path::Xy{tx, ty}) continue;
      std::size_t block = width * static_cast<std::size_t>(world::block_of(ty)) + static_cast<std::size_t>(world::block_of(tx));
      std::size_t tile = static_cast<std::size_t>(world::tile_in_block(tx, ty));
      const auto* link = w.tile_links.find(block, tile);
      auto owner = link ? link->controller.to() : std::nullopt;
      if (!owner) continue;
      const auto* a = w.obj(*owner).data.actor();
      if (!a || a->base.kind != 0x0F) continue;
      // Each owner's own rows can narrow the columns further, though not below the smaller of n
      // and 4.
      std::size_t used = std::min(n, used_columns(a->hostility, a->fear, a->attitude));
      auto& own = w.obj_mut(*owner).data.actor()->hostility;
      // A tenth of the gap per building, so an owner of two in range moves twice: from 50 towards
      // 100 it goes to 55, then 59. Gaps under 10 change nothing.
      for (std::size_t j = 0; j < used; ++j)
        own[j] = static_cast<std::uint8_t>(std::clamp(own[j] + (std::int32_t{h[j]} - own[j]) / 10, 0, 255));
    }
}

std::uint8_t street_kind(const world::map::Map& map, std::int32_t x, std::int32_t y) {
  const auto* t = map.tile(x, y);
  // A tile off the map has a kind of its own, and any tile whose kind is not 0 counts as building,
  // whatever street kind it stores.
  if (!t) return OFF_MAP_STREET_KIND;
  return t->kind != 0 ? BUILDING_STREET_KIND : t->street_kind;
}

void week_anim(rec::Civilian& c, const formats::tables::combat::Actions& table) {
  const std::size_t set = c.base.look;
  std::uint8_t anim = 0;
  // Column 2 of the row for the person's look gives the animation, with -1 for none. A look beyond
  // the table or without one takes the first row that has a value, and 0 if there is no such row.
  if (set < table.rows.size() && table.rows[set][2] != -1) {
    anim = static_cast<std::uint8_t>(table.rows[set][2] & 0xFF);
  } else {
    for (const auto& row : table.rows)
      if (row[2] != -1) {
        anim = static_cast<std::uint8_t>(row[2] & 0xFF);
        break;
      }
  }
  c.base.anim = anim;
  c.base.base.base.action = 2;
}

void actor_week_links(world::World& w, world::object::ObjId id) {
  w.message_marks.erase(id);
  map::gang_bits::set_seen_tags_hi(w, id, 0);
  // Links named MESSAGE_SENDER go at place (0, 0, 0) alone; those at other places stay.
  std::erase_if(w.obj_mut(id).links, [](const world::object::Link& l) {
    return l.field == world::person_links::SEEN || (l.field == world::person_links::MESSAGE_SENDER && l.at == std::array<std::uint32_t, 3>{0, 0, 0});
  });
}

void week_relink(world::World& w, world::object::ObjId id, std::uint8_t life) {
  const auto* a = w.obj(id).data.actor();
  // The life state passed in is the one from before the weekly reset, because the record itself
  // may already say 0.
  if (!a || life == 3 || !w.on_map(a->base.pos.x, a->base.pos.y)) return;
  w.place_on_map(id);
}

std::uint8_t tram_reset(formats::save::objects::vehicle::Vehicle& tram, std::uint8_t base) {
  auto& wp = tram.waypoints;
  // Removes the leading run of kind 4 alone: kinds 4, 4, 1, 4 leave 1, 4, and a list with nothing
  // else ends up empty.
  auto first_kept = std::find_if(wp.begin(), wp.end(), [](const auto& p) { return p.head.kind != 4; });
  wp.erase(wp.begin(), first_kept);
  // Trams with bit 0x20 set get the base plus one, and a base of 255 wraps to 0 for them.
  auto c = static_cast<std::uint8_t>((tram.bits_158 & 0x20) ? base + 1 : base);
  tram.motion[0] = tram.motion[1] = tram.motion[8] = c;
  tram.junction = 0xFFFFFFFFu;
  tram.bits_140 = 0;
  tram.depth = 12;
  return tram.bits_158;
}

std::size_t tram_week(world::World& w) {
  const std::vector<world::object::ObjId> ids = w.lists.rows[12];
  const std::uint8_t base = w.chunk_values.chunk14_head[48];
  for (auto id : ids) {
    if (w.obj(id).cls == Class::Tram)
      if (auto* v = w.obj_mut(id).data.vehicle()) tram_reset(*v, base);
    // The link cleanup covers the whole row, whatever the class. The links stay in place with an
    // empty target, and the returned count includes objects that are not trams.
    for (auto& l : w.obj_mut(id).links)
      if (l.field == world::link_names::QUEUE_NEXT || l.field == world::link_names::QUEUE_PREV || l.field == world::link_names::WAITS_BEHIND) l.target = world::object::Ref{};
  }
  return ids.size();
}

}  // namespace sim::gangs::objects_week
