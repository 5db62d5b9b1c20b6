/*
 * Turns a lieutenant's saved plans into orders queued on squads of his people. A week start copies
 * the plans, has them laid out into groups, whole-week plans and hourly slots, fills each from one
 * shared pool of hoods, and then hands the slots to the same reschedule step that can be called
 * again later. That step first clears out lost people and targets, then joins neighbouring slots
 * of one plan into squads and sends them to work, to a gathering point or home. People and cars of
 * a slot are links on the lieutenant numbered by the slot, so slots and links must change
 * together. Order numbers come from a 16-bit serial passed by reference through the calls, and
 * forming a squad may replace a person by a new object, so ids must be reread from the member list
 * afterwards.
 */
#include "sim/orders/order_run.hpp"

#include <algorithm>
#include <array>
#include <memory>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/ai/gang_ai_arm.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/orders/order_chain.hpp"
#include "sim/people/squad_flags.hpp"
#include "sim/plans/areas.hpp"
#include "sim/plans/checks.hpp"
#include "sim/map/person_place.hpp"
#include "sim/plans/store.hpp"
#include "sim/plans/week_copies.hpp"
#include "sim/vehicles/vehicle_leave/week_map.hpp"
#include "sim/vehicles/vehicle_week.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/map.hpp"
#include "sim/world/order_kind.hpp"
#include "sim/world/person.hpp"
#include "sim/world/probes.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::orders::order_run {

namespace rec = formats::save::objects::person;
using world::object::Class;
using world::object::Link;

namespace {

constexpr std::uint32_t PROBE_PICK = 0x495C00;
constexpr std::uint32_t PROBE_RESCHEDULE = 0x496310;
constexpr std::uint8_t KIND_RETURN = 16;
constexpr std::uint8_t ACTIVE = 0x08;  // stored bit 3 of bits_0c
// Set by the take rule when both coordinates of the destination are 2 within their block.
constexpr std::uint8_t ON_CORNER = 0x10;
constexpr std::string_view ROUTE_TARGET = world::link_names::ROUTES_88_AT_1C;
constexpr std::string_view SLOT_PERSON = world::link_names::SLOTS_AT_0;
constexpr std::string_view SLOT_CAR = world::link_names::SLOTS_AT_14;

// One row per fight profile and one column per skill; a 1 makes pick_hood count that skill. Row 0
// takes skills 3 and 9, row 1 only skill 6, row 2 skills 0, 1 and 4 to 8. Column 2 is 0 in each
// row, and pick_hood does not read it.
constexpr std::array<std::array<std::uint8_t, 10>, 3> PICK_ROWS = {{
    {0, 0, 0, 1, 0, 0, 0, 0, 0, 1},
    {0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
    {1, 1, 0, 0, 1, 1, 1, 1, 1, 0},
}};

// Gate of queue_order: an object of another class gets no order queued.
bool is_person_of_gang(Class c) {
  return c == Class::Accountant || c == Class::Lawyer || c == Class::Gangster || c == Class::Hood || c == Class::Gang ||
         c == Class::Lieutenant;
}

// Lower-case digits without a prefix, for the probe notes; 0x1a3 gives "1a3". The loop tests at
// its end, so 0 gives "0" and not an empty string.
std::string hex(std::uint32_t v) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string s;
  do {
    s.insert(s.begin(), DIGITS[v & 15]);
    v >>= 4;
  } while (v != 0);
  return s;
}

// x goes to the low half and y to the high half, so (5, 3) becomes 0x00030005. Going through the
// unsigned 16-bit type keeps a negative x from filling the half that belongs to y.
HqPos packed(const formats::save::objects::Pos& p) {
  return static_cast<HqPos>(static_cast<std::uint16_t>(p.x) | static_cast<std::uint32_t>(static_cast<std::uint16_t>(p.y)) << 16);
}

// Bits 0-15 hold x, 16-31 y, 32-39 sx and 40-47 sy. Each part is made unsigned at its own width
// first, so a negative value cannot spill into the parts above it.
std::uint64_t packed_pos(const world::Pos& p) {
  return static_cast<std::uint64_t>(static_cast<std::uint16_t>(p.x)) |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(p.y)) << 16 |
         static_cast<std::uint64_t>(static_cast<std::uint8_t>(p.sx)) << 32 |
         static_cast<std::uint64_t>(static_cast<std::uint8_t>(p.sy)) << 40;
}

// The gang's headquarters positions, -1 for both when it is no gang record.
std::pair<HqPos, HqPos> hq_of(const world::World& w, ObjId gang) {
  // The first position is what a Start::AtBase order receives and the second what an AtHideout
  // order receives. The -1 pair unpacks to x = -1, y = -1 in the take rule.
  const auto* g = w.obj(gang).data.get<Class::Gang>();
  if (!g) return {-1, -1};
  return {packed(g->pos_2d0), packed(g->pos_2d6)};
}

// The low 16 bits of the crime table's first number for the kind.
std::int16_t crime_value(const world::World& w, std::uint32_t kind) {
  // The result serves as an order's countdown. It is signed, so low bits of 0xFFFF give -1, and a
  // kind beyond the table gives 0.
  const auto& rows = w.tables.crime_types;
  return kind < rows.size() ? static_cast<std::int16_t>(rows[kind].value1 & 0xFFFF) : 0;
}

// The size used for the tile grids. A city that fits 40 x 32 in both directions is treated as
// exactly that size; a 30 x 33 city fails the height test and keeps 30 x 33.
std::pair<std::int32_t, std::int32_t> blocks(const world::World& w) {
  const std::int32_t bw = w.city_width(), bh = w.city_height();
  if (bw <= 40 && bh <= 32) return {40, 32};
  return {bw, bh};
}

// Decides who leads a squad: the highest rank wins, and anything that is neither lieutenant nor
// gangster counts as 0.
std::uint8_t rank(const world::World& w, ObjId id) {
  const Class c = w.obj(id).cls;
  return c == Class::Lieutenant ? 2 : c == Class::Gangster ? 1 : 0;
}

// Edits only the owner's list. The member's own owner field is left as it was, so a caller that
// moves the person must also attach or detach him.
void remove_all(world::World& w, ObjId owner, std::string_view list, ObjId member) {
  for (auto& c : w.obj_mut(owner).children)
    if (c.field == list) std::erase(c.ids, member);
}

bool in_list(const world::World& w, ObjId owner, std::string_view list, ObjId member) {
  const auto ids = w.obj(owner).child_list(list);
  return std::find(ids.begin(), ids.end(), member) != ids.end();
}

// Links of the lieutenant named `name` that lead to `from` lead to `to`.
void retarget(world::World& w, ObjId lt, std::string_view name, ObjId from, ObjId to) {
  // Keeps each link's index, so a slot still names the right person after form_squad_cars has
  // replaced him by a new object.
  for (Link& l : w.obj_mut(lt).links)
    if (l.field == name && l.target.to() == from) l.target = world::object::To{to};
}

bool at_zero(const Link& l) { return l.at == std::array<std::uint32_t, 3>{0, 0, 0}; }

// Null when the object's data has no such part; queue_order tests for this before it touches the
// routes.
rec::HoodBase* hood_base(world::World& w, ObjId id) { return w.obj_mut(id).data.part<rec::HoodBase>(); }

// The first saved plan of the week copies with the arena plan's id.
std::optional<std::size_t> saved_of(const rec::Type1F& r, const plans::Arena& arena, std::size_t index) {
  // An arena index is not used as an index into plans_b; the two are matched by plan id. An index
  // past the arena or an id without a copy gives nothing, and the callers then skip that plan.
  if (index >= arena.plans.size()) return std::nullopt;
  const auto id = static_cast<std::uint32_t>(arena.plans[index].id);
  for (std::size_t i = 0; i < r.plans_b.size(); ++i)
    if (r.plans_b[i].plan_id == id) return i;
  return std::nullopt;
}

// Kinds above 63 leave the profile as it was; otherwise the higher of the two is kept, so one
// demanding plan sets the profile of a whole run of plans.
std::uint8_t max_profile(std::uint8_t profile, const world::World& w, std::uint32_t kind) {
  return kind > 63 ? profile : std::max(profile, pick_profile(w, kind));
}

// Started.members names the followers only: the squad's leader is left out, and so is anyone dead.
void append_members(const world::World& w, Started& started, std::span<const ObjId> list, ObjId squad) {
  for (ObjId m : list)
    if (m != squad && !w.is_dead(m)) started.members.push_back(m);
}

// The answer is 0 both for the first slot and for a gang that has no slot.
std::uint32_t slot_of(const world::World& w, ObjId gang) {
  for (std::size_t i = 0; i < w.gang_slots.size(); ++i)
    if (w.gang_slots[i].gang == gang) return static_cast<std::uint32_t>(i);
  return 0;
}

// A slot person placed at the week position as the week start's last move.
void place_slot_person(world::World& w, const world::map::Map& map, ObjId id, const world::Pos& pos) {
  auto p = world::Person::load(w, id);
  if (!p) return;
  // A person in life state 3 is stored back without a new place or street kind.
  if (world::life_state(*p) == 3) {
    world::Person::store(*p, w);
    return;
  }
  const bool on = pos.x >= 0 && pos.y >= 0 && pos.x < world::tiles_across(std::int64_t{map.width}) && pos.y < world::tiles_across(std::int64_t{map.height});
  const auto* tile = on ? map.tile(pos.x, pos.y) : nullptr;
  // 54 stands for a position off the map, 41 for a tile whose kind is not 0; on other tiles the
  // tile's own street kind is taken.
  p->street_kind = !tile ? 54 : tile->kind != 0 ? 41 : tile->street_kind;
  // Off the map the old position stays and place_on_map is not called; only the street kind
  // changes.
  if (on) p->pos = pos.to_saved();
  world::Person::store(*p, w);
  if (on) w.place_on_map(id);
}

}  // namespace

// ---- links ---------------------------------------------------------------------

void put_link(world::World& w, ObjId id, std::string_view name, std::array<std::uint32_t, 3> at,
              std::optional<ObjId> target) {
  // A name and index together carry at most one link after this call: the old one goes first, then
  // the new one is added. Without a target the call only removes.
  auto& links = w.obj_mut(id).links;
  std::erase_if(links, [&](const Link& l) { return l.field == name && l.at == at; });
  if (target) links.push_back(Link{name, at, world::object::To{*target}});
}

// Shorthand for links that are not part of a numbered series and so sit at index zero.
void set_link(world::World& w, ObjId id, std::string_view name, std::optional<ObjId> target) {
  put_link(w, id, name, {0, 0, 0}, target);
}

// The slot number is the first index of the link, the same numbering the SLOT_PERSON links use.
// Passing no car removes the slot's link.
void set_slot_car(world::World& w, ObjId lt, std::size_t slot, std::optional<ObjId> car) {
  put_link(w, lt, SLOT_CAR, {static_cast<std::uint32_t>(slot), 0, 0}, car);
}

std::optional<ObjId> slot_car(const world::World& w, ObjId lt, std::size_t slot) {
  for (const Link& l : w.obj(lt).links)
    if (l.field == SLOT_CAR && l.at == std::array<std::uint32_t, 3>{static_cast<std::uint32_t>(slot), 0, 0})
      return l.target.to();
  return std::nullopt;
}

// Stops the program for any other class, so callers may use the result unchecked. The reference
// points into the store; code below fetches it again after steps that add objects or rewrite
// plans.
const rec::Type1F& t1f_of(const world::object_store::ObjectStore& objects, ObjId id) {
  const auto* r = objects[id].data.get<Class::Lieutenant>();
  if (!r) base::fatal("not a lieutenant");
  return *r;
}

// ---- the take rule and queueing ---------------------------------------------

bool take_plan_order_in(std::int32_t bw, std::int32_t bh, RouteHead& head, std::int16_t c, HqPos first, HqPos second) {
  // Fits an order's head to its kind before it is queued. The kind's table row says whether the
  // destination becomes one of the headquarters positions, whether the countdown is 0 or `c`, and
  // whether extra marks are needed. False means the kind may not be queued; a kind without a row
  // is treated that way too.
  const auto set_pos = [&](HqPos p) {
    world::destination(head).x = static_cast<std::int16_t>(p & 0xFFFF);
    world::destination(head).y = static_cast<std::int16_t>(static_cast<std::uint32_t>(p) >> 16);
  };
  const world::OrderKindRow* row = world::order_kind_row(head.order_type);
  switch (row ? row->start : world::Start::Refuse) {
    case world::Start::Keep:
      return true;
    case world::Start::AtHideout:
      set_pos(second);
      return true;
    case world::Start::AtBase:
      set_pos(first);
      return true;
    case world::Start::Now:
      head.countdown = 0;
      return true;
    case world::Start::Countdown:
      head.countdown = c;
      return true;
    case world::Start::CountdownGrid:
      // The planned businesses stay in grid_28, where the step picks them;
      // grid_38 gets the all-clear tile grid it marks each visit in.
      head.countdown = c;
      head.grid_38 = plans::grid(static_cast<std::uint32_t>(world::tiles_across(bw)), static_cast<std::uint32_t>(world::tiles_across(bh)));
      return true;
    case world::Start::CountdownCorner:
      // The corner bit is only ever added here: a head that already carries it keeps it even when
      // the destination is elsewhere in the block.
      head.countdown = c;
      if (static_cast<std::int16_t>(world::in_block(world::destination(head).x)) == 2 && static_cast<std::int16_t>(world::in_block(world::destination(head).y)) == 2)
        head.bits_0c[0] |= ON_CORNER;
      return true;
    case world::Start::Refuse:
      return false;
  }
  // Reached only if the row holds a value outside the enumeration; it is refused like an unknown
  // kind.
  return false;
}

// The same rule with grids for a city of 40 x 32 blocks.
bool take_plan_order(RouteHead& head, std::int16_t c, HqPos first, HqPos second) {
  return take_plan_order_in(40, 32, head, c, first, second);
}

bool queue_order(world::World& w, ObjId gang, ObjId squad, RouteHead head, bool link, std::optional<ObjId> target,
                 std::uint16_t& serial) {
  // Applies the take rule to its own copy of the head, so the caller's plan is not altered. The
  // serial grows once the rule accepts the order, even if a later test turns it down: numbers can
  // be skipped, and callers must not count orders by them.
  const auto [first, second] = hq_of(w, gang);
  const auto [bw, bh] = blocks(w);
  if (!take_plan_order_in(bw, bh, head, crime_value(w, head.order_type), first, second)) return false;
  serial = static_cast<std::uint16_t>(serial + 1);
  if (!is_person_of_gang(w.obj(squad).cls)) return false;
  auto* hb = hood_base(w, squad);
  if (!hb) return false;
  // An order with the same id and serial is not queued twice; the caller sees false and does not
  // report the plan as started.
  for (const rec::Route& r : hb->routes)
    if (r.head.order_id == head.order_id && r.head.serial == head.serial) return false;
  // Taken before the push, so it is the position of the new route. The target link carries this
  // number as its first index, which is what ties the target to its order; routes must not be
  // reordered without renumbering these links.
  const std::size_t index = hb->routes.size();
  rec::Route route;
  route.head = std::move(head);
  hb->routes.push_back(std::move(route));
  if (link && target)
    w.obj_mut(squad).links.push_back(
        Link{ROUTE_TARGET, {static_cast<std::uint32_t>(index), 0, 0}, world::object::To{*target}});
  return true;
}

void start_plan(world::World& w, ObjId gang, ObjId lt, ObjId squad, std::size_t plan, Started& started,
                std::uint16_t& serial, bool take) {
  // Queues one saved plan on a squad. Whole-week plans pass `take` as true, which also writes the
  // fitted head back to the saved plan; groups and the reschedule pass false and leave the saved
  // head alone.
  const auto& plans = t1f_of(w.objects, lt).plans_b;
  if (plan >= plans.size()) base::fatal("not a lieutenant");
  // A copy, because the saved plan may be overwritten below while this head is still to be queued.
  RouteHead head = plans[plan].head;
  // A plan without the active bit is passed over, and neither its started mark nor the plan ids
  // change.
  if ((head.bits_0c[0] & ACTIVE) == 0) return;
  const auto target = plans::store::plan_link(w, lt, plans::store::LINKS[1].head, plan);
  if (take) {
    const auto [first, second] = hq_of(w, gang);
    const auto [bw, bh] = blocks(w);
    RouteHead taken = head;
    // When the kind is refused nothing has been written yet, so the saved plan keeps its old head.
    if (!take_plan_order_in(bw, bh, taken, crime_value(w, taken.order_type), first, second)) return;
    auto& stored = plans::store::t1f_mut(w, lt).plans_b[plan].head;
    stored = taken;
    // For order type 12 the saved plan gets an empty grid_28, while the head that is queued keeps
    // the businesses it was planned with.
    if (taken.order_type == 12) stored.grid_28 = plans::grid(static_cast<std::uint32_t>(world::tiles_across(bw)), static_cast<std::uint32_t>(world::tiles_across(bh)));
    head = std::move(taken);
  }
  if (!queue_order(w, gang, squad, std::move(head), target.has_value(), target, serial)) return;
  // Marked and reported only after the order was really queued.
  auto& record = plans::store::t1f_mut(w, lt).plans_b[plan];
  record.started = 1;
  started.plan_ids.push_back(static_cast<std::int32_t>(record.plan_id));
}

Started start_plans(world::World& w, ObjId lt) {
  // The simple start: one squad led by the lieutenant himself takes over all active plans. There
  // is no layout, no picking by skill and no take rule; the orders are put straight on his route
  // list.
  Started started;
  if (!w.obj(lt).data.get<Class::Lieutenant>()) return started;
  // Must come first, since the loop below reads plans_b, the list of copies.
  plans::week_copies::make_week_copies(w, lt);
  struct Entry {
    std::uint32_t id;
    RouteHead head;
    std::optional<ObjId> target;
  };
  // Heads and targets are copied out before the hoods are attached, so the later loop does not
  // read from the store while it is being changed.
  std::vector<Entry> entries;
  const auto& plans = t1f_of(w.objects, lt).plans_b;
  std::uint8_t most = 0;
  for (std::size_t j = 0; j < plans.size(); ++j) {
    entries.push_back({plans[j].plan_id, plans[j].head, plans::store::plan_link(w, lt, plans::store::LINKS[1].head, j)});
    most = std::max(most, plans[j].head.men);
  }
  // The lieutenant fills one place himself. Plans for 3 men and 1 man give most = 3 and two hoods;
  // a largest need of 0 gives none instead of wrapping below zero.
  const std::size_t n = most == 0 ? 0 : most - 1u;
  // A copy, because attach moves hoods between lists while the loop runs. If fewer hoods are there
  // than needed, all of them go.
  const auto hoods = std::vector<ObjId>(w.obj(lt).child_list(world::link_names::HOODS_A).begin(), w.obj(lt).child_list(world::link_names::HOODS_A).end());
  for (std::size_t i = 0; i < n && i < hoods.size(); ++i) {
    gangs::actions::attach(w, hoods[i], lt, world::link_names::HOODS);
    world::person_links::set_squad_leader(w, hoods[i], lt);
    started.members.push_back(hoods[i]);
  }
  world::person_links::set_lieutenant(w, lt, lt);
  for (Entry& e : entries) {
    if ((e.head.bits_0c[0] & ACTIVE) == 0) continue;
    // A countdown already set in the plan is kept; only 0 is replaced by the value of the crime
    // table.
    if (e.head.countdown == 0) e.head.countdown = crime_value(w, e.head.order_type);
    auto& routes = hood_base(w, lt)->routes;
    // The same duplicate test as in queue_order, so a second call does not queue an order that is
    // still on the list.
    if (std::any_of(routes.begin(), routes.end(), [&](const rec::Route& r) {
          return r.head.order_id == e.head.order_id && r.head.serial == e.head.serial;
        }))
      continue;
    // The route's position, needed as the index of its target link.
    const std::size_t index = routes.size();
    rec::Route route;
    route.head = std::move(e.head);
    routes.push_back(std::move(route));
    if (e.target)
      w.obj_mut(lt).links.push_back(
          Link{ROUTE_TARGET, {static_cast<std::uint32_t>(index), 0, 0}, world::object::To{*e.target}});
    started.plan_ids.push_back(static_cast<std::int32_t>(e.id));
  }
  return started;
}

// ---- squads --------------------------------------------------------------------

std::optional<ObjId> form_squad_cars(world::World& w, ObjId lt, std::vector<ObjId>& members,
                                     const std::optional<std::vector<std::optional<ObjId>>>& cars,
                                     std::uint16_t& serial) {
  // Makes one squad out of `members` and returns its leader. The list is changed in place: whoever
  // is promoted or demoted gets a new id there, so callers must use the list as it stands after
  // the call.
  if (members.empty()) return std::nullopt;
  // The comparison is strict, so among equals the first in the list leads. For hood, gangster,
  // gangster, li becomes 1.
  std::size_t li = 0;
  for (std::size_t i = 1; i < members.size(); ++i)
    if (rank(w, members[i]) > rank(w, members[li])) li = i;
  // Plain hoods leave the lieutenant's free list before they are attached to the squad, so they
  // are not offered again.
  for (ObjId m : std::vector<ObjId>(members))
    if (rank(w, m) == 0) remove_all(w, lt, world::link_names::HOODS_A, m);

  ObjId squad = members[li];
  // With only hoods in the list, the chosen one becomes a gangster, since a hood does not lead a
  // squad. A new gangster record is built around his old data and the old object is retired.
  if (rank(w, squad) == 0) {
    const ObjId hood = squad;
    const auto* h = w.obj(hood).data.get<Class::Hood>();
    if (!h) return std::nullopt;
    rec::Type1C record;
    record.base = *h;
    rec::Person& person = record.base.base.base.base;
    // The new gangster starts without a current route or queued orders. Dropping a current route
    // uses up one serial number.
    if (person.route) {
      person.route.reset();
      serial = static_cast<std::uint16_t>(serial + 1);
    }
    record.base.base.routes.clear();
    person.base.base.kind = 28;
    // Read while the hood still has his links, before detach and retire act on him.
    auto links = gangs::actions::copied_links(w, hood, {world::person_links::GANG, world::person_links::FORMER_GANG, world::person_links::LIEUTENANT});
    gangs::actions::detach(w, hood);
    gangs::actions::retire(w, hood);
    people::reset_squad_flags(record.base.base.base.bits_64);
    squad = w.add_object(Class::Gangster, world::object::ObjData(std::move(record)));
    auto& own = w.obj_mut(squad).links;
    own.insert(own.end(), links.begin(), links.end());
    w.reindex();
    gangs::roster::refresh_attitudes(w, squad);
    gangs::actions::attach(w, squad, lt, world::link_names::TYPE1C);
    world::person_links::set_lieutenant(w, squad, lt);
    // From here on the new object stands for the hood, both in the member list and in the
    // lieutenant's slot links.
    members[li] = squad;
    retarget(w, lt, SLOT_PERSON, hood, squad);
  }

  // No list at all means the leader's car is left alone, as in the week start. With a list, which
  // runs parallel to `members`, the leader loses his old car and gets the one at his own position,
  // if there is one; the other entries are not used.
  if (cars) {
    world::person_links::set_car(w, squad, std::nullopt);
    if (li < cars->size() && (*cars)[li]) world::person_links::set_car(w, squad, *(*cars)[li]);
  }

  for (std::size_t i = 0; i < members.size(); ++i) {
    const ObjId m = members[i];
    // The dead stay in the list but are not attached, which is why append_members tests for them
    // again.
    if (m == squad || w.is_dead(m)) continue;
    // A gangster who does not lead gives up his own squad and is turned into a hood. His hoods are
    // set free first, so none of them keeps an owner whose list has been emptied.
    if (w.obj(m).cls == Class::Gangster) {
      for (ObjId x : std::vector<ObjId>(w.obj(m).child_list(world::link_names::HOODS).begin(), w.obj(m).child_list(world::link_names::HOODS).end())) {
        auto& owner = w.obj_mut(x).owner;
        // Only cleared while it still names this gangster and this list; a hood who has another
        // owner by now keeps him.
        if (owner && owner->id == m && owner->field == world::link_names::HOODS) owner.reset();
      }
      for (auto& c : w.obj_mut(m).children)
        if (c.field == world::link_names::HOODS) c.ids.clear();
      if (const auto n = gangs::roster::convert_to_hood(w, m)) {
        // The conversion yields a new object, so the slot link and the list entry move to it. If
        // it yields nothing, the old id stays and is attached below.
        retarget(w, lt, SLOT_PERSON, m, *n);
        members[i] = *n;
      }
    }
    gangs::actions::attach(w, members[i], squad, world::link_names::HOODS);
    world::person_links::set_squad_leader(w, members[i], squad);
  }
  // A lieutenant who leads the squad himself is recorded as his own lieutenant.
  if (squad == lt) world::person_links::set_lieutenant(w, lt, lt);
  return squad;
}

std::optional<ObjId> form_squad(world::World& w, ObjId lt, std::vector<ObjId>& members) {
  // For callers that use the world's serial directly and do not want cars changed.
  std::uint16_t serial = w.order_serial;
  const auto squad = form_squad_cars(w, lt, members, std::nullopt, serial);
  w.order_serial = serial;
  return squad;
}

// ---- the lieutenant's people and cars -----------------------------------------

RouteHead return_order(const world::World& w, ObjId lt, std::uint16_t& serial) {
  // Uses up one number: from serial 41 the order has id and serial 41, g_79d59c 42, and the caller
  // goes on with 42. At 65535 the counter wraps to 0.
  const std::uint16_t s = serial;
  serial = static_cast<std::uint16_t>(s + 1);
  RouteHead h;
  h.order_id = static_cast<std::int16_t>(s);
  h.serial = static_cast<std::int16_t>(s);
  h.g_79d59c = static_cast<std::int16_t>(s + 1);
  h.countdown = 0;
  world::destination(h) = world::Pos::none().to_saved();
  h.pos_4a = world::Pos::none().to_saved();
  h.order_type = KIND_RETURN;
  h.men = 0;
  h.hire_kind = 16;
  h.f_49 = 0;
  h.setup_kind = 13;
  h.f_12 = 0;
  // The gang's first headquarters position replaces the empty destination when the lieutenant
  // belongs to a gang record; otherwise the destination stays empty.
  if (const auto& owner = w.obj(lt).owner)
    if (const auto* g = w.obj(owner->id).data.get<Class::Gang>()) {
      world::destination(h).x = g->pos_2d0.x;
      world::destination(h).y = g->pos_2d0.y;
    }
  return h;
}

std::uint8_t pick_profile(const world::World& w, std::uint32_t kind) {
  // A kind outside the table has profile 0.
  const auto& table = w.tables.exe_texts.order_fight;
  return kind < table.size() ? table[kind] : 0;
}

Pick pick_hood(world::World& w, ObjId lt, std::uint8_t profile, std::span<const ObjId> candidates) {
  // Picks the candidate with the best mean of intelligence and the skills of the profile's row.
  // How far the scores are blurred depends on the lieutenant who picks. 16 applies when he is of
  // none of the classes below.
  std::int32_t range = 16;
  {
    const auto& d = w.obj(lt).data;
    const Class c = w.obj(lt).cls;
    const bool plain = c == Class::Accountant || c == Class::Lawyer || c == Class::Gang;
    if (plain || c == Class::Gangster || c == Class::Hood || c == Class::Lieutenant) {
      const auto* hood = d.part<rec::Hood>();
      const auto* hb = d.part<rec::HoodBase>();
      const auto* actor = d.actor();
      const std::int32_t skill9 = plain || !hood ? 0 : hood->skills[9];
      const std::int32_t intel = hb ? hb->intelligence : 0;
      // Only values 0 to 7 index the hostility and fear tables; a larger one leaves that share at
      // 0.
      const std::uint32_t g = hb ? (hb->flags & 31) : 0;
      const std::int32_t a = static_cast<std::int16_t>(32 - skill9) / 4;
      const std::int32_t b = static_cast<std::int16_t>(128 - intel) / 16;
      const std::int32_t cc = g <= 7 && actor ? (actor->hostility.v[g] - actor->fear.v[g]) / 16 : 0;
      // Low skill, low intelligence and more hostility than fear widen the range. With skill 20,
      // intelligence 80 and hostility 32 above fear it is 12/4 + 48/16 + 32/16 = 8.
      range = static_cast<std::int16_t>(a + b + cc);
    }
    // The three shares can add up to 0 or less; 1 keeps the modulus below valid and makes the
    // noise 0.
    if (range < 2) range = 1;
  }
  // One draw per call, made even for an empty candidate list. Moving or skipping it would shift
  // the random numbers of everything that follows.
  const std::uint32_t d = w.rng.next();
  // A range of 8 gives -4 to 3. The value is shared by all candidates of this call.
  const std::int32_t noise = static_cast<std::int32_t>(d % static_cast<std::uint32_t>(range)) - range / 2;
  const auto& row = PICK_ROWS[std::min<std::size_t>(profile, 2)];

  Pick pick;
  for (ObjId id : candidates) {
    const auto& data = w.obj(id).data;
    const Class c = w.obj(id).cls;
    std::int32_t base = 0;
    std::array<std::uint8_t, 10> skills{};
    if (c == Class::Accountant || c == Class::Lawyer || c == Class::Gang) {
      if (const auto* hb = data.part<rec::HoodBase>()) base = hb->intelligence;
    } else if (c == Class::Gangster || c == Class::Hood || c == Class::Lieutenant) {
      if (const auto* hb = data.part<rec::HoodBase>()) base = hb->intelligence;
      if (const auto* h = data.part<rec::Hood>()) skills = h->skills;
    }
    // Intelligence counts as one value and each chosen skill as another with the noise added. For
    // profile 0 with intelligence 60, skills 20 and 10 and noise 2 it is (60 + 22 + 12) / 3 = 31.
    std::int32_t sum = base, count = 1;
    if (row[0] == 1) {
      sum += skills[0] + noise;
      count = 2;
    }
    for (std::size_t k : {1, 3, 4, 5, 6, 7, 8, 9})
      if (row[k] == 1) {
        sum += skills[k] + noise;
        ++count;
      }
    const std::int32_t score = sum / count;
    // Strictly greater, so on a tie the earlier candidate stays and the order of the pool matters.
    if (score > pick.best) {
      pick = {true, id, score};
    }
  }
  return pick;
}

std::vector<std::pair<ObjId, std::uint8_t>> arm_lieutenant(world::World& w, std::uint32_t slot, ObjId lt) {
  std::vector<std::pair<ObjId, std::uint8_t>> out;
  // Does nothing for a gang marked as computer-run; a slot beyond that table is handled like a
  // player's.
  if (slot < w.computer_gangs.size() && w.computer_gangs[slot] != 0) return out;
  auto entries = ai::gang_ai_arm::lieutenant_scores(w, slot, lt);
  plans::arm_sort(entries, w.rng, 1, [](int, const plans::ArmEntry& p, const plans::ArmEntry& e) {
    return p.a < e.a ? 1 : p.a > e.a ? -1 : 0;
  });
  const auto* r = w.obj(lt).data.get<Class::Lieutenant>();
  if (!r) return out;
  // A local count in order of preference: weapon 10 first, then 3, 1, 2 and 9. With one of 10 and
  // one of 3 in stock, three people get 10, 3 and 0.
  std::array<std::pair<std::uint32_t, std::uint8_t>, 5> stocks = {
      {{r->stock_weapon10, 10}, {r->stock_weapon3, 3}, {r->stock_weapon1, 1}, {r->stock_weapon2, 2}, {r->stock_weapon9, 9}}};
  for (const auto& e : entries) {
    // 0 stays when all stocks are used up, and it is still set, so a weapon from before does not
    // remain.
    std::uint8_t weapon = 0;
    for (auto& s : stocks)
      if (s.first > 0) {
        --s.first;
        weapon = s.second;
        break;
      }
    const auto person = static_cast<ObjId>(e.b);
    ai::gang_ai_arm::set_weapon(w, person, weapon);
    out.emplace_back(person, weapon);
  }
  return out;
}

std::size_t hand_out_cars(world::World& w, ObjId lt) {
  // Gives cars first to the slots, then to the lieutenant, then to his gangsters, each car once.
  // The result counts cars handed out, not people or slots served.
  const auto list = w.obj(lt).child_list(world::link_names::VEHICLES);
  const std::vector<ObjId> cars(list.begin(), list.end());
  const auto* r = w.obj(lt).data.get<Class::Lieutenant>();
  if (!r) return 0;
  const auto slots = r->slots;
  std::size_t next = 0, count = 0;
  std::optional<std::uint32_t> last_plan;
  std::optional<ObjId> last_car;
  bool have_last = false;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const auto& hours = slots[i].hours;
    // Only the first hour is compared. First hours 7, 7, 9 with two cars put slots 0 and 1 in the
    // first car and slot 2 in the second.
    const std::optional<std::uint32_t> first = hours.size() == 0 ? std::nullopt : hours[0];
    // A slot without a plan in its first hour keeps whatever car link it has and ends the run, so
    // the slot after it does not share a car across the gap.
    if (!first) {
      have_last = false;
      continue;
    }
    std::optional<ObjId> car;
    if (have_last && last_plan == first) {
      car = last_car;
    } else if (next < cars.size()) {
      car = cars[next++];
      ++count;
    }
    // Also called without a car once they have run out, which removes an older link; following
    // slots of the same plan then go without one too.
    set_slot_car(w, lt, i, car);
    have_last = true;
    last_plan = first;
    last_car = car;
  }
  // A lieutenant who fills a slot himself already travels with that slot's car, so he gets none of
  // his own here.
  const auto& links = w.obj(lt).links;
  const bool works_slot = std::any_of(links.begin(), links.end(), [&](const Link& l) {
    return l.field == SLOT_PERSON && l.target.to() == lt;
  });
  if (next < cars.size() && !works_slot) {
    world::person_links::set_car(w, lt, cars[next++]);
    ++count;
  }
  const auto squads = w.obj(lt).child_list(world::link_names::TYPE1C);
  for (ObjId s : std::vector<ObjId>(squads.begin(), squads.end())) {
    if (next >= cars.size()) break;
    world::person_links::set_car(w, s, cars[next++]);
    ++count;
  }
  return count;
}

std::size_t place_vehicles(world::World& w, ObjId lt, const world::Pos& pos) {
  std::vector<ObjId> cars;
  for (ObjId v : w.obj(lt).child_list(world::link_names::VEHICLES))
    if (!w.is_dead(v)) cars.push_back(v);
  // Leaves before the week map is borrowed when there is nothing to place.
  if (cars.empty()) return 0;
  const auto lent = vehicles::vehicle_leave::lend_week_map(w);
  world::map::Map& week = *lent;
  std::size_t count = 0;
  for (ObjId v : cars) {
    const Class c = w.obj(v).cls;
    if (c != Class::Car && c != Class::Truck) continue;
    // Row 3 is used for trucks, a car's own kind otherwise.
    std::size_t row = 3;
    if (c == Class::Car) row = w.obj(v).data.get<Class::Car>()->kind;
    // The number of headings of this row; a row above 6 gives 0, which leaves heading and back
    // heading both at the raw value.
    const std::uint8_t wrap = row <= 6 ? w.chunk_values.chunk14_head[row * 11] : 0;
    vehicles::vehicle_week::place_pool_car(w, week, v, pos);
    auto* veh = w.obj_mut(v).data.vehicle();
    // Brought into range by subtracting at most once, then the back heading is put half a turn
    // further. With wrap 16, 18 becomes heading 2 and back heading 10; 12 stays 12 and its back
    // heading is 20 - 16 = 4.
    const std::uint8_t g = veh->motion[2];
    veh->base.heading = g >= wrap ? static_cast<std::uint8_t>(g - wrap) : g;
    const auto t = static_cast<std::uint8_t>(veh->base.heading + wrap / 2);
    veh->base.back_heading = t >= wrap ? static_cast<std::uint8_t>(t - wrap) : t;
    veh->base.frame = 0;
    ++count;
  }
  // Called once, after the last vehicle has been placed on the borrowed map.
  lent.record_marks(w);
  return count;
}

// ---- the week start ----------------------------------------------------------

Started start_week_with(world::World& w, ObjId lt, std::uint16_t& serial) {
  // Works in a fixed order: groups, whole-week plans, slots, then arms, cars and the first
  // reschedule. Each stage takes people out of the same pool, so an earlier one has first choice.
  // An early return leaves `done` unset but keeps the squads already sent out and the serial
  // numbers used.
  Started started;
  const auto owner = w.obj(lt).owner;
  if (!owner) return started;
  const ObjId gang = owner->id;
  const RouteHead ret = return_order(w, lt, serial);
  plans::week_copies::make_week_copies(w, lt);
  // Sets aside one number per copied plan. From serial 100 with three plans, the return order has
  // 100 and the layout starts at 104.
  serial = static_cast<std::uint16_t>(serial + t1f_of(w.objects, lt).plans_b.size());

  const auto layout_result = plans::checks::check_lieutenant_layout(w, gang, lt, serial);
  if (layout_result.code < 0) {
    core::draw_probe::note([&] { return base::cat("path week start failed r=", layout_result.code); });
    return started;
  }
  const auto& layout = layout_result.layout;
  const auto& arena = layout_result.arena;
  // The layout's own start wins; otherwise the meeting place remembered from an earlier start is
  // used. With neither, people and vehicles stay where they are.
  std::optional<world::Pos> week_pos = layout.start;
  if (!week_pos)
    if (const auto it = w.meeting_places.find(lt); it != w.meeting_places.end()) week_pos = it->second;

  const auto map = w.place_map_shared();
  for (auto& p : plans::store::t1f_mut(w, lt).plans_b) p.started = 0;
  const auto hoods_a = w.obj(lt).child_list(world::link_names::HOODS_A);
  // Hoods still free for this start. Everyone picked is taken out at once, so nobody lands in two
  // squads.
  std::vector<ObjId> pool(hoods_a.begin(), hoods_a.end());
  // The lieutenant fills in when hoods run short, but only one time: this flag stops the later
  // stages from using him again.
  bool lt_used = false;
  const auto take_from_pool = [&](ObjId id) { std::erase(pool, id); };
  // Puts the return order behind the squad's plans, so the squad goes back when they are done. All
  // squads of this start share the same return head.
  const auto queue_return = [&](ObjId squad) { queue_order(w, gang, squad, ret, false, std::nullopt, serial); };

  // Groups: plans run one after another by one squad.
  for (const auto& group : layout.groups) {
    std::vector<std::size_t> saved;
    for (std::size_t index : group)
      if (const auto s = saved_of(t1f_of(w.objects, lt), arena, index)) saved.push_back(*s);
    if (saved.empty()) continue;
    const auto leader = plans::store::plan_link(w, lt, plans::store::LINKS[1].group, group.front());
    if (!leader) continue;
    const auto& plans_b = t1f_of(w.objects, lt).plans_b;
    std::uint8_t men = 0;
    for (std::size_t s : saved) men = std::max(men, plans_b[s].head.men);
    const std::uint32_t extra = men >= 2 ? men - 2u : 0;
    std::vector<ObjId> squad_list{*leader};
    if (*leader == lt) lt_used = true;
    take_from_pool(*leader);
    // The highest profile in the group decides how all its people are picked, since one squad does
    // all its plans.
    std::uint8_t profile = pick_profile(w, plans_b[saved.front()].head.order_type);
    for (std::size_t k = 1; k < saved.size(); ++k) profile = max_profile(profile, w, plans_b[saved[k]].head.order_type);
    if (men >= 3)
      for (std::uint32_t k = 0; k < extra; ++k) {
        const std::vector<ObjId> candidates = pool;
        const Pick pick = pick_hood(w, lt, profile, candidates);
        if (!pick.found) {
          core::draw_probe::note([&] { return "path week start fail group pick serial=" + hex(serial); });
          return started;
        }
        take_from_pool(pick.picked);
        squad_list.push_back(pick.picked);
      }
    world::probes::mark_obj(PROBE_PICK, w, lt);
    const auto squad = form_squad_cars(w, lt, squad_list, std::nullopt, serial);
    if (!squad) continue;
    append_members(w, started, squad_list, *squad);
    // Queued in the order of the group, which is the order the squad works through them.
    for (std::size_t s : saved) start_plan(w, gang, lt, *squad, s, started, serial, false);
    queue_return(*squad);
  }

  // Whole-week plans: one squad each for the whole week.
  for (std::size_t e : layout.whole_week) {
    const auto s = saved_of(t1f_of(w.objects, lt), arena, e);
    if (!s) continue;
    const RouteHead& head = t1f_of(w.objects, lt).plans_b[*s].head;
    const std::uint8_t men = head.men;
    const std::uint8_t profile = pick_profile(w, head.order_type);
    std::vector<ObjId> squad_list;
    // With 3 men needed and 2 in the pool the lieutenant joins, and his rank makes him the leader.
    // If the pool is large enough he stays free.
    if (pool.size() < men && !lt_used) {
      squad_list.push_back(lt);
      lt_used = true;
    }
    bool partial = false;
    while (squad_list.size() < men) {
      const std::vector<ObjId> candidates = pool;
      const Pick pick = pick_hood(w, lt, profile, candidates);
      if (pick.found) {
        take_from_pool(pick.picked);
        squad_list.push_back(pick.picked);
        continue;
      }
      // Someone was found, but not enough: the squad still goes out with those it has, and the
      // week start ends after it.
      if (!squad_list.empty()) {
        core::draw_probe::note([&] {
          return base::cat("path week start fail whole-week pick serial=", hex(serial), " men=", men,
                           " picked=", squad_list.size(), " lt_leader=", squad_list.front() == lt ? "true" : "false");
        });
        partial = true;
      } else {
        // Nobody was found at all. With faults.ga27 set the start ends here; without it the empty
        // list makes form_squad_cars return nothing and the next plan is tried.
        started.leader_failed = 1;
        core::draw_probe::note(
            [&] { return base::cat("path GA27 leader pick failed fix=", w.faults.ga27 ? "true" : "false"); });
        if (w.faults.ga27) return started;
      }
      break;
    }
    world::probes::mark_obj(PROBE_PICK, w, lt);
    const auto squad = form_squad_cars(w, lt, squad_list, std::nullopt, serial);
    if (!squad) continue;
    append_members(w, started, squad_list, *squad);
    if (week_pos) {
      // Leader and living followers begin at the meeting position, set before the plan is queued.
      map::person_place::person_set_pos(w, *map, *squad, packed_pos(*week_pos));
      for (ObjId m : squad_list)
        if (m != *squad && !w.is_dead(m)) map::person_place::person_set_pos(w, *map, m, packed_pos(*week_pos));
    }
    start_plan(w, gang, lt, *squad, *s, started, serial, true);
    queue_return(*squad);
    if (partial) return started;
  }

  // Slots: one person each.
  std::vector<std::optional<ObjId>> slot_people;
  for (const auto& slot : layout.slots) {
    // A slot person may work on several plans over the day, so the strongest profile among his
    // hours is used.
    std::uint8_t profile = 0;
    for (const auto& hour : slot.hours)
      if (hour && *hour < arena.plans.size()) profile = max_profile(profile, w, arena.plans[*hour].kind);
    const std::vector<ObjId> candidates = pool;
    const Pick pick = pick_hood(w, lt, profile, candidates);
    // The lieutenant stands in when no hood can be picked. A second slot in that position ends the
    // start, before any of the new schedule has been written.
    ObjId person = lt;
    if (pick.found) {
      take_from_pool(pick.picked);
      person = pick.picked;
    } else if (lt_used) {
      core::draw_probe::note([&] { return "path week start fail slot pick serial=" + hex(serial); });
      return started;
    } else {
      lt_used = true;
    }
    const Class c = w.obj(person).cls;
    if (c == Class::Hood || c == Class::Gangster || c == Class::Lieutenant)
      if (auto* h = w.obj_mut(person).data.part<rec::Hood>()) h->bits_b8 |= 1;
    slot_people.push_back(person);
  }
  if (week_pos)
    for (const auto& p : slot_people) map::person_place::person_set_pos(w, *map, *p, packed_pos(*week_pos));

  // The schedule written back.
  {
    auto& r = plans::store::t1f_mut(w, lt);
    // The old schedule is replaced as a whole. Hours change from arena indexes to plan ids here,
    // since the arena exists only during this call.
    r.slots.clear();
    for (const auto& slot : layout.slots) {
      rec::Type1FSlot out;
      for (std::size_t h = 0; h < plans::HOURS; ++h) {
        const auto& hour = slot.hours[h];
        if (hour && *hour < arena.plans.size()) out.hours[h] = static_cast<std::uint32_t>(arena.plans[*hour].id);
      }
      // Running plan and state start empty; the reschedule at the end fills them in.
      out.plan_id = std::nullopt;
      out.pos = slot.pos.to_saved();
      out.state = 0;
      r.slots.push_back(out);
    }
    r.slots_none = false;
  }
  for (const auto& p : slot_people) {
    if (*p == lt) continue;
    // Moves the person to the end of the list, so the slot people stand there in slot order.
    if (in_list(w, lt, world::link_names::HOODS_A, *p)) {
      remove_all(w, lt, world::link_names::HOODS_A, *p);
      for (auto& c : w.obj_mut(lt).children)
        if (c.field == world::link_names::HOODS_A) {
          c.ids.push_back(*p);
          break;
        }
    }
    std::erase_if(w.obj_mut(*p).links, [](const Link& l) { return l.field == world::link_names::AT_BC && at_zero(l); });
  }
  // All old links must go first: the new slots are numbered from 0 again, and a leftover would
  // give a slot two people or a car from the old schedule.
  std::erase_if(w.obj_mut(lt).links, [](const Link& l) { return l.field == SLOT_CAR || l.field == SLOT_PERSON; });
  for (std::size_t i = 0; i < slot_people.size(); ++i)
    w.obj_mut(lt).links.push_back(
        Link{SLOT_PERSON, {static_cast<std::uint32_t>(i), 0, 0}, world::object::To{*slot_people[i]}});
  if (week_pos)
    for (const auto& p : slot_people) place_slot_person(w, *map, *p, *week_pos);

  arm_lieutenant(w, slot_of(w, gang), lt);
  // Must run before the reschedule, which reads the slot cars to decide who drives what, and after
  // the old car links were removed.
  hand_out_cars(w, lt);
  world::probes::mark_obj(PROBE_RESCHEDULE, w, lt);
  reschedule(w, lt, serial, started);
  if (week_pos) {
    // Kept for later starts whose layout has no start position of its own.
    w.meeting_places.insert_or_assign(lt, *week_pos);
    place_vehicles(w, lt, *week_pos);
  }
  // Set only when all stages were completed.
  started.done = 1;
  return started;
}

Started start_week(world::World& w, ObjId lt) {
  std::uint16_t serial = w.order_serial;
  Started started = start_week_with(w, lt, serial);
  // Written back after an early return too, because orders already queued hold the numbers used.
  w.order_serial = serial;
  return started;
}

std::vector<Started> start_gang(world::World& w, ObjId gang) {
  const auto list = w.obj(gang).child_list(world::link_names::LIEUTENANTS_A);
  // A copy of the list, since each start changes objects in the world.
  const std::vector<ObjId> lts(list.begin(), list.end());
  std::vector<Started> out;
  for (ObjId lt : lts) out.push_back(start_week(w, lt));
  return out;
}

std::size_t start_ai_gangs(world::World& w) {
  std::size_t total = 0;
  for (std::size_t s = 0; s < w.gang_count(); ++s) {
    // Only gangs marked as computer-run are started here; the total counts plans, not squads.
    if (w.computer_gangs[s] == 0) continue;
    for (const Started& st : start_gang(w, w.gang_slots[s].gang)) total += st.plan_ids.size();
  }
  return total;
}

// ---- the running week ----------------------------------------------------------

namespace {

// A head of the reschedule: return to base or go to the gathering point.
RouteHead week_head(std::uint8_t kind, std::uint16_t s, const formats::save::objects::Pos& target) {
  // Does not advance the serial; the caller does that when it takes `s`.
  RouteHead h;
  h.order_id = static_cast<std::int16_t>(s);
  h.serial = static_cast<std::int16_t>(s);
  h.g_79d59c = static_cast<std::int16_t>(s + 1);
  world::destination(h) = target;
  h.pos_4a = world::Pos::none().to_saved();
  h.order_type = kind;
  h.hire_kind = 16;
  h.setup_kind = 13;
  return h;
}

std::optional<ObjId> slot_holder(const world::World& w, ObjId lt, std::size_t i) {
  for (const Link& l : w.obj(lt).links)
    if (l.field == SLOT_PERSON && l.at == std::array<std::uint32_t, 3>{static_cast<std::uint32_t>(i), 0, 0})
      return l.target.to();
  return std::nullopt;
}

bool is_person(Class c) {
  // Relies on the order of the class enumeration: a class added between these two ends would count
  // as a person. is_member and in_class_range rest on the same order.
  const auto v = static_cast<std::uint8_t>(c);
  return v >= static_cast<std::uint8_t>(Class::Civilian) && v <= static_cast<std::uint8_t>(Class::Informer);
}

bool is_member(Class c) {
  const auto v = static_cast<std::uint8_t>(c);
  return v >= static_cast<std::uint8_t>(Class::Accountant) && v <= static_cast<std::uint8_t>(Class::Lieutenant);
}

bool idle(const world::World& w, ObjId id) {
  // Idle means no current route and, for gang members, no queued orders either. Anything that is
  // not a person is not idle.
  const auto& d = w.obj(id).data;
  if (!is_person(w.obj(id).cls)) return false;
  if (const auto* p = d.part<rec::Person>(); p && p->route) return false;
  if (is_member(w.obj(id).cls))
    if (const auto* hb = d.part<rec::HoodBase>(); hb && !hb->routes.empty()) return false;
  return true;
}

// The slots of one lieutenant grouped into squads, their car links evened out.
std::vector<std::vector<std::size_t>> group_slots(world::World& w, ObjId lt,
                                                  const std::vector<std::optional<ObjId>>& holders) {
  // Neighbouring slots form one group when plan and state are the same and the state is 0 or 2.
  // Plans 5, 5, 6 with cars A, none, A give the groups {0, 1} and {2}: slot 1 is given car A, and
  // slot 2 loses it because the first group already has it.
  std::vector<std::vector<std::size_t>> groups;
  bool has_prev = false, open = false, pending = false;
  std::optional<std::uint32_t> prev_plan;
  std::uint8_t prev_state = 0;
  std::optional<ObjId> car;  // the group car
  for (std::size_t j = 0; j < holders.size(); ++j) {
    // An empty slot is skipped without ending the group, so its neighbours on both sides can still
    // join.
    if (!holders[j]) continue;
    const auto& slot = t1f_of(w.objects, lt).slots[j];
    const std::optional<std::uint32_t> plan = slot.plan_id;
    const std::uint8_t state = slot.state;
    const std::optional<ObjId> own = slot_car(w, lt, j);
    // A slot in another state is already busy; it belongs to no group, and the next free slot
    // starts a new one.
    if (state != 0 && state != 2) {
      open = false;
    } else if (open && has_prev && prev_state == state && prev_plan == plan) {
      groups.back().push_back(j);
      if (!pending && car) {
        set_slot_car(w, lt, j, car);
      } else if (!pending) {
        car = own;
      } else if (!car) {
        if (own) {
          car = own;
          pending = false;
        } else {
          set_slot_car(w, lt, j, std::nullopt);
        }
      } else {
        pending = false;
        if (!own) {
          car.reset();
        } else if (own == car) {
          set_slot_car(w, lt, j, std::nullopt);
          pending = true;
        } else {
          car = own;
        }
      }
    } else {
      // A group's car may be found only at a later slot, so when the next group opens, the
      // finished one gets the same car in all its slots.
      if (!groups.empty())
        for (std::size_t s : groups.back()) set_slot_car(w, lt, s, car);
      groups.push_back({j});
      open = true;
      // The car belongs to the group before this one. The slot gives it up, and `pending` says
      // that this group still needs a car of its own.
      if (car && own == car) {
        set_slot_car(w, lt, j, std::nullopt);
        pending = true;
      } else if (car || own) {
        pending = false;
        car = own;
      } else {
        set_slot_car(w, lt, j, std::nullopt);
        pending = true;
      }
    }
    has_prev = true;
    prev_plan = plan;
    prev_state = state;
  }
  return groups;
}

}  // namespace

void reschedule(world::World& w, ObjId lt, std::uint16_t& serial, Started& started) {
  const auto owner = w.obj(lt).owner;
  if (!owner) return;
  const ObjId gang = owner->id;
  // Has to come first: it can remove slots, plans and people, so the slot count and the holders
  // are read only after it.
  schedule_cleanup(w, lt);
  const std::size_t n = t1f_of(w.objects, lt).slots.size();
  const auto* g = w.obj(gang).data.get<Class::Gang>();
  const std::int16_t home_x = g ? g->pos_2d0.x : -1, home_y = g ? g->pos_2d0.y : -1;
  std::vector<std::optional<ObjId>> holders(n);
  for (std::size_t i = 0; i < n; ++i) holders[i] = slot_holder(w, lt, i);

  for (std::size_t i = 0; i < n; ++i) {
    if (!holders[i]) continue;
    // Holders with nothing to do become available again by state 0; the others keep their state
    // and are judged by it in group_slots.
    const bool free = idle(w, *holders[i]);
    auto& slot = plans::store::t1f_mut(w, lt).slots[i];
    slot.plan_id.reset();
    // The plan of a slot is its first hour that is still filled. None left means the person can go
    // home.
    for (const auto& h : slot.hours)
      if (h) {
        slot.plan_id = h;
        break;
      }
    if (free) slot.state = 0;
  }

  const auto groups = group_slots(w, lt, holders);
  // Fetched anew at each use, since forming squads changes the store between uses.
  const auto state_of = [&](std::size_t i) -> std::uint8_t& { return plans::store::t1f_mut(w, lt).slots[i].state; };
  for (const auto& group : groups) {
    const auto plan = t1f_of(w.objects, lt).slots[group.front()].plan_id;
    // `persons` and `cars` run in parallel; form_squad_cars finds the leader's car by his position
    // in the first list.
    std::vector<ObjId> persons;
    std::vector<std::optional<ObjId>> cars;
    const auto squad_of = [&]() { return form_squad_cars(w, lt, persons, cars, serial); };
    if (!plan) {
      const std::uint16_t s = serial;
      serial = static_cast<std::uint16_t>(s + 1);
      const RouteHead head = week_head(KIND_RETURN, s, world::Pos::none().to_saved());
      for (std::size_t i : group) {
        if (!holders[i]) base::fatal("person");
        const ObjId p = *holders[i];
        const auto* e = w.obj(p).data.entity();
        // People already at the headquarters tile are left out. If that is everyone, no squad is
        // formed and nothing is queued, though the serial number is used up.
        if (!e || e->pos.x != home_x || e->pos.y != home_y) {
          state_of(i) = 3;
          persons.push_back(p);
          cars.push_back(slot_car(w, lt, i));
        }
      }
      const auto squad = squad_of();
      if (!squad) continue;
      queue_order(w, gang, *squad, head, false, std::nullopt, serial);
      append_members(w, started, persons, *squad);
      continue;
    }
    const auto& plans_b = t1f_of(w.objects, lt).plans_b;
    const auto it = std::find_if(plans_b.begin(), plans_b.end(), [&](const rec::Plan& p) { return p.plan_id == *plan; });
    if (it == plans_b.end()) continue;
    const auto p = static_cast<std::size_t>(it - plans_b.begin());
    const std::size_t need = it->head.men;
    for (std::size_t i : group) {
      if (!holders[i]) base::fatal("person");
      persons.push_back(*holders[i]);
      cars.push_back(slot_car(w, lt, i));
    }
    const std::uint8_t state = state_of(group.front());
    // The plan starts only when the group has exactly the number of men it asks for. With 3
    // needed, three slots start it and two go to the gathering point.
    const bool run = group.size() == need;
    // A group in state 2 that is not complete gets no new order and keeps its state.
    if (state == 2 && !run) continue;
    if (run) {
      for (std::size_t i : group) state_of(i) = 3;
      serial = static_cast<std::uint16_t>(serial + 1);
      const auto squad = squad_of();
      if (!squad) continue;
      if (state == 2) {
        // The leader drops the route he is on and its step links, so that nothing of the old order
        // is left when the plan is queued.
        if (auto* person = w.obj_mut(*squad).data.part<rec::Person>()) person->route.reset();
        std::erase_if(w.obj_mut(*squad).links, [](const Link& l) { return l.field == world::link_names::ROUTE_STEP; });
      }
      start_plan(w, gang, lt, *squad, p, started, serial, false);
      append_members(w, started, persons, *squad);
      continue;
    }
    const std::uint16_t s = serial;
    serial = static_cast<std::uint16_t>(s + 1);
    // Where the squad gathers for this plan; an x of -1 means no such place, and the headquarters
    // is used instead.
    world::Pos at = plans::week_copies::week_gather_pos(w, lt, p);
    if (at.x == -1 && g) at = world::Pos::from_saved(g->pos_2d0);
    RouteHead head = week_head(0, s, at.to_saved());
    // The first byte contains the active bit 0x08.
    head.bits_0c = {0x09, 0x80};
    // State 1 keeps these slots out of further grouping until their holders are idle again, which
    // resets it to 0.
    for (std::size_t i : group) state_of(i) = 1;
    const auto squad = squad_of();
    if (!squad) continue;
    queue_order(w, gang, *squad, head, false, std::nullopt, serial);
    append_members(w, started, persons, *squad);
  }
}

// ---- the schedule clean-up -----------------------------------------------------

namespace {

bool released(const world::World& w, ObjId id) {
  // Bit 0x80 of the flags, which only gang members have; for other classes the answer is false.
  if (!is_member(w.obj(id).cls)) return false;
  const auto* hb = w.obj(id).data.part<rec::HoodBase>();
  return hb && (hb->flags & 0x80) != 0;
}

bool in_class_range(Class c) {
  const auto v = static_cast<std::uint8_t>(c);
  return v >= static_cast<std::uint8_t>(Class::Actor) && v <= static_cast<std::uint8_t>(Class::Informer);
}

// The object now bearing the game id of the replaced one.
std::optional<ObjId> successor(world::World& w, ObjId id) {
  // Refreshed first, so the lookup finds objects added or replaced since the index was last built.
  // An object without a game id has no successor.
  w.refresh_index();
  const auto gid = w.obj(id).data.game_id();
  if (!gid) return std::nullopt;
  return w.lookup(*gid);
}

}  // namespace

void schedule_cleanup(world::World& w, ObjId lt) {
  // Works in three steps: settle who still holds each slot, drop plans whose target is gone, and,
  // if a slot has lost its holder, close the gaps in the schedule.
  const std::size_t n = t1f_of(w.objects, lt).slots.size();
  std::vector<std::optional<ObjId>> holders(n);
  for (std::size_t i = 0; i < n; ++i) holders[i] = slot_holder(w, lt, i);
  bool dropped = false, freed = false;

  for (auto& holder : holders) {
    if (!holder) continue;
    const ObjId p = *holder;
    if (!w.is_dead(p)) {
      if (!in_class_range(w.obj(p).cls)) continue;
      const auto* actor = w.obj(p).data.actor();
      if (!actor) continue;
      // Life state 0 keeps the slot, unless the person was released. For the dead and for other
      // states the object that now has his game id is looked up below.
      if (world::life_state(*actor) == 0) {
        if (released(w, p)) {
          holder.reset();
          freed = true;
        }
        continue;
      }
    }
    const auto q = successor(w, p);
    if (!q) {
      holder.reset();
      continue;
    }
    const auto* qa = w.obj(*q).data.actor();
    // The person lives on as another object, for example after a promotion, so the slot passes to
    // that one and nothing counts as lost.
    if (!w.is_dead(*q) && qa && world::life_state(*qa) == 0 && !released(w, *q)) {
      holder = *q;
      continue;
    }
    // The successor is unfit for the slot. A hood among them is taken off the squad he is still
    // attached to and entered once in list 15.
    if (w.obj(*q).cls == Class::Hood)
      if (const auto squad = world::person_links::squad_leader_link(w.obj(*q)); squad && squad->to()) {
        const auto& own = w.obj(*q).owner;
        if (own && own->id == *squad->to() && own->field == world::link_names::HOODS) gangs::actions::detach(w, *q);
        w.index.dirty = true;
        w.list_add_unique(15, *q);
      }
    holder.reset();
    dropped = true;
  }
  // Two separate marks: 1 when a person was lost, 2 when one was released. Both can be raised in
  // the same pass.
  if (dropped) w.lt_flag_set(lt, 1);
  if (freed) w.lt_flag_set(lt, 2);

  // Ids are collected first and removed afterwards, because removing a plan inside the loop would
  // shift the positions `k` runs over.
  std::vector<std::uint32_t> removed;
  const std::size_t plans = t1f_of(w.objects, lt).plans_b.size();
  for (std::size_t k = 0; k < plans; ++k) {
    const std::uint32_t id = t1f_of(w.objects, lt).plans_b[k].plan_id;
    const auto t = plans::store::plan_link(w, lt, plans::store::LINKS[1].head, k);
    if (!t) continue;
    if (w.is_dead(*t)) {
      removed.push_back(id);
      continue;
    }
    if (!in_class_range(w.obj(*t).cls)) continue;
    const auto* actor = w.obj(*t).data.actor();
    if (!actor || world::life_state(*actor) == 0) continue;
    // States other than 0 and 3 end the plan. State 3 gives the target one more chance through its
    // successor.
    if (world::life_state(*actor) != 3) {
      removed.push_back(id);
      continue;
    }
    const auto q = successor(w, *t);
    // The old link goes in either case; a living successor takes its place, and without one the
    // plan is removed.
    plans::store::set_plan_link(w, lt, plans::store::LINKS[1].head, k, std::nullopt);
    if (q && !w.is_dead(*q))
      plans::store::set_plan_link(w, lt, plans::store::LINKS[1].head, k, *q);
    else
      removed.push_back(id);
  }
  for (std::uint32_t id : removed) {
    // The hours are emptied before the plan goes, so no slot points to a plan that no longer
    // exists.
    for (auto& slot : plans::store::t1f_mut(w, lt).slots)
      for (auto& h : slot.hours)
        if (h == id) h.reset();
    plans::store::remove_from(w, lt, plans::store::List::B, static_cast<std::int32_t>(id));
  }

  std::erase_if(w.obj_mut(lt).links, [](const Link& l) { return l.field == SLOT_PERSON; });
  // Slots keep their numbers here, also when there are empty ones between them.
  for (std::size_t i = 0; i < n; ++i)
    if (holders[i])
      w.obj_mut(lt).links.push_back(Link{SLOT_PERSON, {static_cast<std::uint32_t>(i), 0, 0}, world::object::To{*holders[i]}});

  // With every slot still held, or no slots at all, the schedule needs no closing up.
  if (std::all_of(holders.begin(), holders.end(), [](const auto& h) { return h.has_value(); })) return;
  auto& r = plans::store::t1f_mut(w, lt);
  std::vector<order_chain::CSlot> rows;
  // The schedule is copied into plain rows for cleanup_rest. A slot without a holder is passed as
  // not active.
  for (std::size_t i = 0; i < std::min(r.slots.size(), holders.size()); ++i) {
    order_chain::CSlot row;
    for (const auto& h : r.slots[i].hours) row.cells.push_back(h ? order_chain::Cell{1, *h} : order_chain::Cell{});
    row.running = r.slots[i].plan_id ? 1 : 0;
    row.running_plan = r.slots[i].plan_id.value_or(0);
    row.active = holders[i] ? 1 : 0;
    rows.push_back(std::move(row));
  }
  std::vector<order_chain::PlanEntry> entries;
  for (const auto& p : r.plans_b)
    entries.push_back({p.plan_id, static_cast<std::int32_t>(p.hours), static_cast<std::int32_t>(p.distance), p.head.order_type,
                       p.head.men, static_cast<std::uint8_t>(p.settled != 0), static_cast<std::uint8_t>(p.started != 0)});
  const auto& crimes = w.tables.crime_types;
  order_chain::cleanup_rest(
      rows, entries,
      [&](std::uint8_t type) -> std::uint32_t {
        // Men needed by an order type, from the low byte of the crime table; 0 for a type beyond
        // it.
        return type < crimes.size() ? static_cast<std::uint32_t>(crimes[type].manpower & 0xFF) : 0;
      },
      w.rng);
  auto& rr = plans::store::t1f_mut(w, lt);
  // The entries were built in the order of plans_b, so they are copied back by position: the
  // number of men and the settled mark.
  for (std::size_t k = 0; k < std::min(rr.plans_b.size(), entries.size()); ++k) {
    rr.plans_b[k].head.men = entries[k].count;
    rr.plans_b[k].settled = entries[k].settled != 0 ? 1 : 0;
  }
  std::vector<rec::Type1FSlot> slots;
  std::vector<ObjId> kept;
  std::vector<std::optional<ObjId>> cars;
  std::size_t next = 0;
  for (std::size_t i = 0; i < std::min(rr.slots.size(), holders.size()); ++i) {
    // `next` moves on only for slots with a holder, so the rows left by cleanup_rest are matched
    // with the held slots in order.
    if (!holders[i] || next >= rows.size()) continue;
    rec::Type1FSlot s = rr.slots[i];
    for (std::size_t h = 0; h < s.hours.size(); ++h) {
      const auto& cells = rows[next].cells;
      s.hours[h] = h < cells.size() && cells[h].present != 0 ? std::optional<std::uint32_t>(cells[h].plan) : std::nullopt;
    }
    ++next;
    slots.push_back(s);
  }
  // Cars are read by the old slot numbers, so this has to happen before the links are erased
  // below.
  for (std::size_t i = 0; i < holders.size(); ++i)
    if (holders[i]) {
      kept.push_back(*holders[i]);
      cars.push_back(slot_car(w, lt, i));
    }
  rr.slots = std::move(slots);
  rr.slots_none = false;
  std::erase_if(w.obj_mut(lt).links, [](const Link& l) { return l.field == SLOT_PERSON || l.field == SLOT_CAR; });
  // People and cars are numbered anew without gaps, in step with the shortened slot list. With
  // holders A, none, C, the last one moves from slot 2 to slot 1 and his car link moves with him.
  for (std::size_t k = 0; k < kept.size(); ++k) {
    const std::array<std::uint32_t, 3> at{static_cast<std::uint32_t>(k), 0, 0};
    w.obj_mut(lt).links.push_back(Link{SLOT_PERSON, at, world::object::To{kept[k]}});
    if (cars[k]) w.obj_mut(lt).links.push_back(Link{SLOT_CAR, at, world::object::To{*cars[k]}});
  }
}

}  // namespace sim::orders::order_run
