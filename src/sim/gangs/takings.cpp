/*
 * Runs the week of gang members and books the money their posts brought in. gangster_week splits
 * on bit 0 of squad_flags: an unposted gangster and then his hoods go through member_week, which
 * resets their weekly state, settles wage and loyalty and may sack them, while a posted one has
 * his takings skimmed and booked. lieutenant_booking settles a lieutenant's sums in a similar way.
 * Both bookings go to the gang record of the slot, and MemberWeekRecord gathers counts and
 * amounts.
 */
#include "sim/gangs/takings.hpp"

#include <algorithm>
#include <string_view>

#include "base/fatal.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/core/money_trace.hpp"
#include "sim/gangs/found_report.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/people/spawn.hpp"
#include "sim/people/hoods.hpp"
#include "sim/gangs/objects_week.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/life_state.hpp"

namespace sim::gangs::takings {

namespace rec = formats::save::objects::person;
using world::object::Class;
using world::object::ObjId;
using F = MemberWeekRecord::Field;

namespace {

// While this is set, the member is neither moved to the gang's position nor sacked.
constexpr std::uint32_t HELD = 1u << 7;
// Gets a member who is not held sacked whatever his loyalty. member_week clears it at its end, so
// it must be set again to count another week.
constexpr std::uint32_t WANTS_TO_LEAVE = 1u << 20;
constexpr std::uint32_t LOSS_COSTS_LOYALTY = 1u << 21;
constexpr std::uint32_t WEEK_BITS = 1u << 5 | 1u << 18 | 1u << 23;
constexpr std::uint8_t OFF_MAP_STREET_KIND = 54;

// Classes 20 to 23 and 25: the members with a week of their own.
bool member_class(Class c) {
  return c == Class::Accountant || c == Class::Lawyer || c == Class::Gangster || c == Class::Hood || c == Class::Lieutenant;
}

bool gangster_class(Class c) { return c == Class::Gangster || c == Class::Lieutenant; }

rec::Gang& slot_gang(world::World& w, std::uint32_t slot) {
  // A bad slot number or a slot without a gang is fatal, so callers use the reference without a
  // test.
  if (slot >= w.gang_slots.size())
    base::fatal(base::cat("gang slot ", slot, " beyond the world's ", w.gang_slots.size(), " slots"));
  const ObjId g = w.gang_slots[slot].gang;
  auto* rec = w.obj(g).cls == Class::Gang ? w.obj_mut(g).data.get<Class::Gang>() : nullptr;
  if (!rec) base::fatal("gang slot holds a gang");
  return *rec;
}

bool begins(std::string_view name, std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; }

// Whether the tile at (x, y) exists in the saved city; its block and tile.
std::optional<std::pair<std::uint32_t, std::uint32_t>> city_tile(const world::World& w, std::int64_t x, std::int64_t y) {
  const std::int64_t width = w.game.city.width, height = w.game.city.height;
  if (x < 0 || y < 0 || x >= world::tiles_across(width) || y >= world::tiles_across(height)) return std::nullopt;
  const auto block = static_cast<std::uint32_t>(world::block_index(x, y, width));
  if (!w.game.city.blocks.get(block)) return std::nullopt;
  return std::pair{block, static_cast<std::uint32_t>(world::tile_in_block(x, y))};
}

}  // namespace

void no_gang_week(world::World& w, ObjId m) {
  // Without assets nothing is done, and the member keeps his state as it was.
  if (!w.assets) return;
  const auto grids = sim::people::spawn::gang_grids(w);
  const auto map = w.place_map_shared();
  gangs::objects_week::hood_week_no_gang(w, m, *map, grids);
}

void clear_orders(world::World& w, ObjId m) {
  auto& o = w.obj_mut(m);
  // Routes live in the typed records and also as links by field name. Both are cleared here, so
  // that neither still holds a route the other has lost.
  if (gangster_class(o.cls))
    if (auto* c = o.data.part<rec::Type1C>()) c->routes.clear();
  if (const auto n = static_cast<std::uint8_t>(o.cls); n >= 11 && n <= 30)
    if (auto* p = o.data.part<rec::Person>()) p->route.reset();
  if (member_class(o.cls))
    if (auto* h = o.data.part<rec::HoodBase>()) h->routes.clear();
  std::erase_if(o.links, [](const world::object::Link& l) {
    return begins(l.field, world::link_names::ROUTE_PREFIX) || begins(l.field, world::link_names::ROUTES_88_PREFIX) || begins(l.field, world::link_names::ROUTES_140_PREFIX);
  });
}

void member_week(world::World& w, ObjId m, MemberWeekRecord& r) {
  const auto link = world::person_links::gang_link(w.obj(m));
  // A member without a gang leaves here, before anything is added to r.
  if (!link || !link->to()) return no_gang_week(w, m);
  const ObjId g = *link->to();
  const auto looks = w.tables.actions;
  clear_orders(w, m);
  actions::clear_links(w, m, {world::person_links::SEEN});
  if (!member_class(w.obj(m).cls) || !w.obj(m).data.part<rec::HoodBase>()) return;

  auto& data = w.obj_mut(m).data;
  auto& h = *data.part<rec::HoodBase>();
  // The flags as they stood before this week; the held bit, the wish to leave and the slot number
  // are read from this copy further down.
  const std::uint32_t f0 = h.flags;
  h.base.seen_by_gang = {};
  h.flags = f0 & ~WEEK_BITS;
  // Two counters share the byte. The top three bits go up by one a week, so 37 becomes 69. Once
  // they stand at 7 they return to 0 and the low five bits drop by one, so 229 becomes 4. The low
  // part stops at 0, so 224 becomes 0.
  h.bits_a0 = h.bits_a0 < 224 ? static_cast<std::uint8_t>(h.bits_a0 + 32)
                              : static_cast<std::uint8_t>(std::max(0, (h.bits_a0 & 31) - 1));
  auto& actor = h.base.base.base;
  world::set_life_state(actor, 0);
  actor.base.heading = 0;
  actor.base.back_heading = 0;
  gangs::objects_week::week_anim(h.base, looks);  // and action = 2
  // Stays at 255 instead of wrapping to 0.
  if (h.time_served != 255) ++h.time_served;
  h.suspicion = static_cast<std::uint16_t>(people::hoods::decay_suspicion(static_cast<std::int16_t>(h.suspicion)));
  h.flags |= LOSS_COSTS_LOYALTY;
  // Packs the wage paid into bits 0 to 15, the wage demanded into 16 to 31 and loyalty from 32 up.
  // The result of wage_week is read back in the same layout.
  const std::uint64_t wage = std::uint64_t{h.wage_paid} | std::uint64_t{h.wage_demanded} << 16 |
                             std::uint64_t{h.loyalty} << 32;

  const bool held = f0 & HELD;
  const bool slotted = std::any_of(w.gang_slots.begin(), w.gang_slots.end(), [&](const auto& s) { return s.gang == g; });
  if (!held && slotted) {
    const auto hq = w.obj(g).data.get<Class::Gang>();
    const auto pos = hq ? hq->pos_2d0 : formats::save::objects::Pos{-1, -1, 0, 0};
    const auto street = roster::street_kind_at(w, pos.x, pos.y);
    auto& civ = *w.obj_mut(m).data.civilian();
    // The street kind is written even when no street is found, but position and tile change only
    // with one. He leaves his old tile before he is placed on the new one.
    civ.street_kind = street.value_or(OFF_MAP_STREET_KIND);
    if (street) {
      civ.base.base.base.pos = pos;
      w.tile_people.leave(m);
      w.place_on_map(m);
      r.add(F::MOVED_HOME, 1);
    }
  }

  const std::uint32_t slot = f0 & 31;
  const auto in = roster::wage_inputs(w, m, slot);
  // Without wage inputs the fresh demand is 0, and wage_week still runs.
  const std::int32_t fresh = in ? people::hoods::wage_demand(*in) : 0;
  const std::uint64_t after = people::hoods::wage_week(wage, fresh);
  const auto loyalty = static_cast<std::uint8_t>(after >> 32);
  auto& paid = *w.obj_mut(m).data.part<rec::HoodBase>();
  paid.wage_demanded = static_cast<std::uint16_t>(after >> 16);
  paid.loyalty = loyalty;
  // Bit 48 of the result raises hostility by 4 with a ceiling of 255, so 253 becomes 255. The slot
  // is tested because five bits can hold a number past the gangs' bytes.
  if ((after >> 48 & 1) && slot < w.gang_bytes()) {
    auto& hostility = w.obj_mut(m).data.actor()->hostility[slot];
    hostility = static_cast<std::uint8_t>(std::min(255, hostility + 4));
  }

  // This is the new loyalty, so a drop made just above counts at once. 16 is enough to stay unless
  // the wish to leave was set.
  if (!held && (loyalty < 16 || (f0 & WANTS_TO_LEAVE))) {
    r.add(F::SACKED, 1);
    roster::sack(w, g, m);
    if (w.index.dirty) w.reindex();
    // After a sack the index may be stale, so it is rebuilt and the person is looked up again by
    // game id. If that finds nothing, the old object id is used.
    ObjId found = m;
    if (const auto id = w.obj(m).data.game_id())
      if (const auto now = w.lookup(*id)) found = *now;
    if (!w.is_dead(found)) {
      // Among the living, an actor whose life state is not 0 gets no report.
      const auto& o = w.obj(found);
      const auto* a = o.data.actor();
      if (!world::object::is_actor(o.cls) || !a || world::life_state(*a) == 0) found_report::add_found_report(w, found);
    }
  }

  auto& end = w.obj_mut(m);
  end.data.part<rec::HoodBase>()->flags &= ~WANTS_TO_LEAVE;
  if (end.cls == Class::Gangster || end.cls == Class::Hood || end.cls == Class::Lieutenant)
    if (auto* hood = end.data.part<rec::Hood>()) {
      hood->weapon = 0;
      hood->bits_b8 &= static_cast<std::uint8_t>(~1u);
    }
  r.add(F::MEMBER_WEEKS, 1);
}

void gangster_week(world::World& w, std::uint32_t slot, ObjId c, bool fix_g8, bool fix_gw6, MemberWeekRecord& r) {
  if (!gangster_class(w.obj(c).cls) || !w.obj(c).data.part<rec::Type1C>()) return;
  const auto* a = w.obj(c).data.actor();
  // Spot and squad flags are copied before the orders are cleared. Bit 0, which marks the post,
  // lies outside the 0x1C mask and survives it.
  const std::uint16_t x = a->spot_x, y = a->spot_y;
  const std::uint8_t squad_flags = w.obj(c).data.part<rec::Type1C>()->squad_flags;
  clear_orders(w, c);
  actions::clear_links(w, c, {world::person_links::CAR});
  w.obj_mut(c).data.part<rec::Type1C>()->squad_flags &= static_cast<std::uint8_t>(~0x1Cu);

  if (!(squad_flags & 1)) {
    r.add(F::GANGSTER_WEEKS, 1);
    member_week(w, c, r);
    for (std::size_t i = 0;;) {
      // Read afresh on each turn, because member_week can sack a hood and so change the list being
      // walked.
      const auto hoods = w.obj(c).child_list(world::link_names::HOODS);
      if (i >= hoods.size()) break;
      const ObjId h = hoods[i];
      member_week(w, h, r);
      const auto now = w.obj(c).child_list(world::link_names::HOODS);
      if (i < now.size() && now[i] == h) {
        ++i;
      } else if (!fix_gw6 && i > 0) {
        r.add(F::HOOD_STOPS, 1);
        break;
      }
    }
    return;
  }

  w.tile_people.leave(c);
  auto& actor = *w.obj_mut(c).data.actor();
  world::set_life_state(actor, 0);
  actor.base.pos.x = static_cast<std::int16_t>(x);
  actor.base.pos.y = static_cast<std::int16_t>(y);
  w.unlink_until_moved(c);

  const auto at = city_tile(w, x, y);
  // With no tile under the spot nothing is booked, and the takings stay in the record.
  if (!at) return actions::clear_links(w, c, {world::person_links::LIEUTENANT});
  const auto* link = w.tile_links.find(at->first, at->second);
  const auto occupant = link ? link->controller.to() : std::nullopt;
  const std::uint8_t v = w.game.city.blocks.get(at->first)->tiles[at->second].kind;
  if (!gangster_class(w.obj(c).cls)) return;
  // On kinds 2, 3 and 9 he must be the tile's controller; otherwise he loses the post and his
  // takings stay unbooked. On other kinds the controller does not matter.
  if ((v == 2 || v == 3 || v == 9) && occupant != c) {
    w.obj_mut(c).data.part<rec::Type1C>()->squad_flags &= static_cast<std::uint8_t>(~1u);
    r.add(F::POSTS_LOST, 1);
    return;
  }

  const auto& hood = *w.obj(c).data.part<rec::HoodBase>();
  const std::uint32_t k = hood.flags & 3;
  const auto* ca = w.obj(c).data.actor();
  auto& g = *w.obj_mut(c).data.part<rec::Type1C>();
  // Read before takings is zeroed below. If 40 of 500 is skimmed, 460 is booked, while
  // takings_total keeps the full 500.
  const auto amount = static_cast<std::int32_t>(g.takings);
  const auto skim = people::hoods::gangster_takings(ca->hostility[k], ca->fear[k], static_cast<std::int16_t>(hood.wage_paid),
                                                    static_cast<std::int16_t>(hood.wage_demanded), amount,
                                                    static_cast<std::int32_t>(g.skimmed), fix_g8)
                        .skim;
  g.takings_total = static_cast<std::uint32_t>(amount);
  g.skimmed = static_cast<std::uint32_t>(skim);
  g.takings = 0;
  r.add(F::POSTED_TAKINGS, 1);
  const std::uint32_t t = static_cast<std::uint32_t>(amount) - static_cast<std::uint32_t>(skim);
  r.add(F::BOOKED, t);
  auto& gang = slot_gang(w, slot);
  std::string_view rule = "squads' takings";
  // The kind decides only which income grows. Cash rises by t on any kind, so the remaining kinds
  // add cash without income.
  if (v == 2) {
    gang.illegal_income += t;
    r.add(F::ILLEGAL, t);
    rule = "squads' takings, illegal";
  } else if (v == 3 || v == 9) {
    gang.legal_income += t;
    r.add(F::LEGAL, t);
    rule = "squads' takings, legal";
  }
  gang.cash += t;
  core::money_trace::book(slot, rule, static_cast<std::int32_t>(t));
  actions::clear_links(w, c, {world::person_links::LIEUTENANT});
}

void lieutenant_booking(world::World& w, std::uint32_t slot, ObjId l, bool fresh, bool book, MemberWeekRecord& r) {
  if (w.obj(l).cls != Class::Lieutenant || !w.obj(l).data.get<Class::Lieutenant>()) return;
  const auto& hood = *w.obj(l).data.part<rec::HoodBase>();
  const std::uint32_t k = hood.flags & 3;
  const auto* a = w.obj(l).data.actor();
  const std::int32_t d = std::int32_t{a->hostility[k]} - a->fear[k];
  const bool skims = d > 64 && static_cast<std::int16_t>(hood.wage_paid) < static_cast<std::int16_t>(hood.wage_demanded);
  auto& lt = *w.obj_mut(l).data.get<Class::Lieutenant>();
  auto& c = lt.base;
  const auto a_ = static_cast<std::int32_t>(lt.legal_takings), b_ = static_cast<std::int32_t>(lt.illegal_takings);
  // c.takings joins the total, but neither the skim nor the two income sums below include it.
  const std::uint32_t week = lt.legal_takings + lt.illegal_takings + c.takings;
  // Without fresh the calls add up: 300 and then 200 make 500.
  c.takings_total = fresh ? week : c.takings_total + week;
  std::int32_t s1 = 0, s2 = 0;
  if (skims) {
    // The skimmed part in 256ths: d at 100 gives 178, so legal takings of 1000 lose 178000 >> 8 =
    // 695. Here d runs from 65 to 255 and o from 160 to 255, always short of the whole.
    const std::int64_t o = d / 2 + 128;
    s1 = static_cast<std::int32_t>(static_cast<std::int32_t>(static_cast<std::int64_t>(a_) * o) >> 8);
    s2 = static_cast<std::int32_t>(static_cast<std::int32_t>(static_cast<std::int64_t>(b_) * o) >> 8);
    c.skimmed += static_cast<std::uint32_t>(s1) + static_cast<std::uint32_t>(s2);
  }
  // Emptied once read, so that another call does not count the same money again.
  lt.legal_takings = 0;
  lt.illegal_takings = 0;
  c.takings = 0;
  const std::uint32_t legal = static_cast<std::uint32_t>(a_) - static_cast<std::uint32_t>(s1);
  const std::uint32_t illegal = static_cast<std::uint32_t>(b_) - static_cast<std::uint32_t>(s2);
  // Comes from the running totals, not from this call alone, so a call with book set also covers
  // what earlier calls without it added.
  const std::uint32_t booked = c.takings_total - c.skimmed;
  r.add(F::LEGAL, legal);
  r.add(F::ILLEGAL, illegal);
  auto& gang = slot_gang(w, slot);
  // Income grows on each call that gets here, while cash waits for book.
  gang.legal_income += legal;
  gang.illegal_income += illegal;
  if (book) {
    r.add(F::LIEUTENANT_BOOKINGS, 1);
    r.add(F::BOOKED, booked);
    gang.cash += booked;
    core::money_trace::book(slot, "lieutenants' takings", static_cast<std::int32_t>(booked));
  }
}

}  // namespace sim::gangs::takings
