#include "sim/people/tick_object.hpp"

#include <algorithm>

#include "sim/orders/accountant/accountant_orders.hpp"
#include "sim/people/actor_message.hpp"
#include "sim/people/groups.hpp"
#include "sim/orders/lawyer/lawyer_orders.hpp"
#include "sim/people/civilian.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/goal_links.hpp"
#include "sim/people/kept_copies.hpp"
#include "sim/people/people_run.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/world/group_links.hpp"
#include "sim/world/person.hpp"
#include "sim/world/probes.hpp"
#include "sim/world/tile_sync.hpp"
#include "sim/people/services.hpp"
#include "sim/people/squads.hpp"
#include "sim/world/world.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"

namespace sim::people {

namespace {

using world::object::Class;

bool police_kind(Class c) {
  switch (c) {
    case Class::Policeman:
    case Class::PoliceSquad:
    case Class::FbiAgent:
    case Class::FbiLeader:
    case Class::CityPerson:
    case Class::PoliceHead:
    case Class::FbiHead: return true;
    default: return false;
  }
}

// The per-kind step; false for an object of no person kind.
bool dispatch(world::Person& p, world::World& w, PeopleRun& run, Class c) {
  switch (c) {
    case Class::Civilian:
    case Class::Judge:
    case Class::Attorney:
    case Class::Mayor: civilian_tick(p, w, run); return true;
    case Class::DockPerson: {
      const auto l = world::group_links::group_link(w.obj(p.id));
      groups::person19_tick(p, w, run, l ? l->to() : std::nullopt);
      return true;
    }
    case Class::Accountant: orders::accountant::tick(p, w, run); return true;
    case Class::Lawyer: orders::lawyer::tick(p, w, run); return true;
    case Class::Gangster: gangster_tick(p, w, run); return true;
    case Class::Hood: hood_tick(p, w, run); return true;
    case Class::Gang: hoodbase_tick(p, w, run); return true;
    case Class::Lieutenant: lieutenant_tick(p, w, run); return true;
    case Class::DockGroup: groups::group23_tick(p, w, run); return true;
    case Class::Informer: groups::walker24_tick(p, w, run); return true;
    default: return false;
  }
}

}  // namespace

bool step_object(world::World& w, world::object::ObjId id, PeopleRun& run) {
  if (w.is_dead(id)) return false;
  const Class c = w.obj(id).cls;
  if (police_kind(c)) {
    if (!world::is_person_class(w.obj(id).data.cls())) return false;
    if (c != Class::CityPerson && run.stubs) run.stubs->hit(NOTE_POLICE_TICK);
    return true;
  }
  world::Person* p = kept::take(w, id);
  if (!p) return false;
  if (run.flags) p->flags64 |= run.flags->bits(id);
  const bool ran = dispatch(*p, w, run, c);
  const std::uint64_t back = ran ? kept::store(w, run, *p) : 0;
  kept::give(id, *p, back);
  return ran;
}

void tick_object(world::World& w, world::object::ObjId id, PeopleRun& run) { step_object(w, id, run); }

bool scan_looks(world::Person& p, world::World& w, PeopleRun& run, bool fast) {
  const std::uint32_t s = w.speed == 0 ? 1 : w.speed;
  const std::uint32_t c = p.tick_counter;
  // A saved speed above 16 (or 32) would make the periods 0.
  const std::uint32_t e = fast ? (8 / s + c) % 16 : (c + 8) % std::max<std::uint32_t>(1, 16 / s);
  if (c % std::max<std::uint32_t>(1, 32 / s) == 0) hood_goals::prune_and_look(p, w, run);
  if (e != 0) return true;
  const std::size_t before = p.goals.size();
  deliver_messages(p, w, run);
  return p.head && !p.goals.empty() && p.goals.size() == before && p.goals.front().kind() == world::goals::kind::SEARCH;
}

namespace {

// The rare part of an actor's step, at every 64th count: its dead links
// dropped and its pending message taken.
[[gnu::noinline]] void actor_message_step(world::World& w, world::object::ObjId id, PeopleRun& run) {
  actor_message::drop_dead_links_world(w, id);
  const auto* l = first_link(w.obj(id).links, PENDING_LINK);
  if (l == nullptr) return;
  const auto target = l->target.to();
  if (!target) return;
  const auto* a = w.obj(id).data.cls() == Class::Actor ? w.obj(id).data.actor() : nullptr;
  const std::uint8_t kind = a ? a->message_kind : 0;
  remove_pending(w.obj_mut(id).links);
  actor_message::on_message_world(w, run, id, *target, kind);
}

// One actor's step; `verify` is the sync key check's switch.
[[gnu::always_inline]] inline void actor_step(world::World& w, world::object::ObjId id, PeopleRun& run, bool verify) {
  const auto* rec = w.obj(id).data.get<Class::Actor>();
  if (!rec) [[unlikely]] {
    (void)w.obj_mut(id);
    return;
  }
  // The tick counter is no part of the record's sync key: a counted write,
  // with the sync mark that obj_mut sets unless the listing stays settled.
  auto& sync = w.tile_people.sync;
  if (!sync.all_dirty && (verify || !world::sync_settled(w, id, world::record_sync_key(*rec))))
    sync.marked.set(id);
  // The record stays an Actor's: its part is the record itself.
  auto* actor = w.objects.at_mut(id).data.get<Class::Actor>();
  actor->tick_counter = static_cast<std::uint8_t>(actor->tick_counter + 1);
  if (actor->tick_counter % 64 == 0) [[unlikely]]
    actor_message_step(w, id, run);
}

}  // namespace

void actor_tick(world::World& w, world::object::ObjId id, PeopleRun& run) {
  actor_step(w, id, run, world::tile_people::synckey_verify());
}

namespace {

// The state an actor's step reads, read once for a run of steps; remade
// after any step that writes more than its actor's counter.
struct ActorRun {
  // Which steps set their actor's sync mark.
  enum class Marks : std::uint8_t { NONE, UNSETTLED, ALL };
  ActorRun(world::World& w, bool verify)
      : writes(w.objects),
        settled(w),
        marks(w.tile_people.sync.all_dirty ? Marks::NONE : verify ? Marks::ALL : Marks::UNSETTLED),
        probes(core::draw_probe::detail::any_on()) {}
  world::object_store::ObjectStore::TouchRun writes;
  world::SettledRun settled;
  Marks marks;
  bool probes;
};

}  // namespace

void actor_ticks(world::World& w, std::span<const world::object::ObjId> ids, PeopleRun& run,
                 std::uint32_t probe_tag) {
  using Marks = ActorRun::Marks;
  const bool verify = world::tile_people::synckey_verify();
  auto& marked = w.tile_people.sync.marked;
  ActorRun r(w, verify);
  for (const world::object::ObjId id : ids) {
    if (r.probes) [[unlikely]]
      world::probes::mark_obj(probe_tag, w, id);
    // actor_step's writes on an Actor record without pending goals.
    world::object::Object* o = r.writes.touch(id);
    if (o == nullptr) [[unlikely]] {
      actor_step(w, id, run, verify);
      r = ActorRun(w, verify);
      continue;
    }
    auto* actor = o->data.get<Class::Actor>();
    if (r.marks != Marks::NONE &&
        (!actor || r.marks == Marks::ALL || !r.settled.settled(id, world::record_sync_key(*actor)))) [[unlikely]]
      marked.set(id);
    if (!actor) [[unlikely]]
      continue;
    actor->tick_counter = static_cast<std::uint8_t>(actor->tick_counter + 1);
    if (actor->tick_counter % 64 == 0) [[unlikely]] {
      actor_message_step(w, id, run);
      r = ActorRun(w, verify);
    }
  }
}

}  // namespace sim::people
