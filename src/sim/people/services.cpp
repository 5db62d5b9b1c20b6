/*
 * Holds steps the people ticks share: handing a person's messages to the right delivery, taking a
 * squad role away, and keeping squad cursors in the run. Giving up a role first passes a row of
 * refusals, and only then clears queues, goals, markers and route links before a blank route head
 * goes in. That head takes its number from the run's route counter, which moves on by one.
 */
#include "sim/people/services.hpp"

#include <algorithm>
#include <array>

#include "base/fatal.hpp"
#include "sim/law/force_links.hpp"
#include "sim/law/patrol/answer.hpp"
#include "sim/law/patrol/officer/deliver.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/people/goal_pool.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/order_wait.hpp"
#include "sim/people/pace.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::people {

namespace p = formats::save::objects::person;
using world::object::Class;

namespace {

bool links_to(const world::object::Object& o, std::string_view field, ObjId target) {
  for (const auto& l : o.links)
    if (l.field == field && l.target.to() == target) return true;
  return false;
}

}  // namespace

p::RouteHead fresh_route_head(std::uint16_t n) {
  // A copy of one blank head shares its empty grids instead of making two.
  static const p::RouteHead blank;
  p::RouteHead h = blank;
  h.bits_0c = {0, 0};
  h.order_id = static_cast<std::int16_t>(n);
  h.serial = static_cast<std::int16_t>(n);
  h.g_79d59c = static_cast<std::int16_t>(static_cast<std::uint16_t>(n + 1));
  // Set only for n = 65535, the number after which the next one above wraps to 0.
  h.countdown = n == 0xFFFF ? 1 : 0;
  h.order_type = 0;
  h.men = 0;
  h.value = 0u;
  h.hire_kind = 16;
  h.f_49 = 0;
  h.setup_kind = 13;
  h.f_12 = 0;
  world::destination(h) = formats::save::objects::Pos{-1, -1, 48, 48};
  h.pos_4a = formats::save::objects::Pos{-1, -1, 48, 48};
  return h;
}

void deliver_messages(world::Person& ps, world::World& w, PeopleRun& run) {
  if (ps.kind == 18 || ps.kind == 20) {
    // One option per byte: GB2 and GQ10 at 1 with GP4 at 0 give 0x010001.
    const std::uint32_t options = std::uint32_t{run.opt(Opt::GB2)} | std::uint32_t{run.opt(Opt::GP4)} << 8 |
                                  std::uint32_t{run.opt(Opt::GQ10)} << 16;
    std::uint8_t out = 0;
    law::patrol::officer::deliver(ps, w, run, out, options);
    return;
  }
  messages::deliver_pending(ps, w, run);
}

bool deliver_keeps_head(world::Person& ps, world::World& w, PeopleRun& run) {
  // Counted before delivery, which may add or remove goals. Because the later test wants the same
  // non-zero count, front() is never called on an empty list.
  const std::size_t before = ps.goals.size();
  deliver_messages(ps, w, run);
  return ps.head && before != 0 && ps.goals.size() == before && ps.goals.front().kind() == world::goals::kind::WATCH;
}

// The hood flag that makes a squad leader or lieutenant give up his squad:
// bit 7, a person who cannot act (held). The bits above it are ordinary
// marks: the gangs that know him (8 to 11, which every new city's
// lieutenant starts with), a squad leader's status, a member of a week.
constexpr std::uint32_t GIVES_UP_SQUAD = 1u << 7;

void leave_squad_role(world::Person& ps, world::World& w, PeopleRun& run) {
  const ObjId id = ps.id;
  const auto& obj = w.obj(id);
  const Class c = obj.cls;
  if (c == Class::Gangster || c == Class::Lieutenant) {
    // This and the next four tests return before anything is changed, so a person who is not
    // flagged, has a marker, or is held by a captor, the police or the FBI keeps his role whole.
    if ((ps.hood_flags & GIVES_UP_SQUAD) == 0) return;
    if (run.markers && run.markers->person_marker.contains(id)) return;
    if (auto l = world::person_links::captor_link(obj); l && l->to()) return;
    // The police and the FBI head hold their squads' gangsters by these links.
    if (w.lists.police && links_to(w.obj(*w.lists.police), law::force_links::POLICE_CUSTODY, id)) return;
    if (w.lists.fbi && links_to(w.obj(*w.lists.fbi), law::force_links::FBI_CUSTODY, id)) return;
    orders::order_state::trace(ps, core::order_trace::Event::GivenUp, "held: he cannot act");
    orders::order_wait::clear_queue_88(w, id);
    law::patrol::answer::clear_queue_140(w, id);
    if (ps.head) {
      // The planned entry is keyed by the old head's order id, so it has to go before the head is
      // replaced below.
      if (run.markers) run.markers->planned.erase({id, ps.head->order_id});
      goal_pool::free_list(run.goal_watch, id, ps.goals);
    }
    if (run.markers) {
      const auto hoods = w.obj(id).child_list(world::link_names::HOODS);
      // The hoods under him lose their markers as well. The ids are copied into a list of their
      // own first.
      for (ObjId h : std::vector<ObjId>(hoods.begin(), hoods.end())) run.markers->person_marker.erase(h);
    }
    // Links belonging to the old route are dropped, so the new head does not start with the old
    // route's targets.
    std::erase_if(w.obj_mut(id).links, [](const world::object::Link& l) {
      return l.field == world::link_names::ROUTE_STEP || l.field == world::link_names::ROUTE_AT_1C;
    });
    // The old counter value numbers the new head and the counter is left one higher, wrapping from
    // 65535 to 0.
    const std::uint16_t e = *run.route_counter;
    *run.route_counter = static_cast<std::uint16_t>(e + 1);
    ps.head = fresh_route_head(e);
    pace::release(ps, w, run);
    return;
  }
  if (c == Class::Hood) return;
  if (auto l = obj.link(world::link_names::AT_68); l && l->to() && run.stubs) run.stubs->hit("0x5DD790 held object +0x68 (chunk-20 object)");
}

void squad_cursor_set(PeopleRun& run, ObjId squad, std::optional<ObjId> cursor) {
  auto& v = run.squad_cursors;
  // Erasing every entry before adding one keeps at most one per squad. The cursor itself may be
  // empty, and such an entry still counts as present.
  std::erase_if(v, [&](const auto& e) { return e.first == squad; });
  v.emplace_back(squad, cursor);
}

std::optional<std::optional<ObjId>> squad_cursor_take(PeopleRun& run, ObjId squad) {
  auto& v = run.squad_cursors;
  auto it = std::find_if(v.begin(), v.end(), [&](const auto& e) { return e.first == squad; });
  // The outer optional tells whether there was an entry, the inner one whether that entry held a
  // cursor. After one set, a first take gives the entry and a second gives none.
  if (it == v.end()) return std::nullopt;
  // Copied out first, since erasing makes the iterator invalid.
  auto cursor = it->second;
  v.erase(it);
  return cursor;
}

}  // namespace sim::people
