/*
 * Runs a squad through buying the premises at its order's target, one phase per call: gather and
 * walk there, check the way in, enter, then settle the purchase. The phase and flags live in the
 * order head, so a call does one stretch of work and leaves the rest to a later call. A finished
 * order goes on to the next one or, for a leader marked as staying, turns into a wait on the spot.
 * Calls that can drop the order are followed by a fresh test of the head.
 */
#include "sim/orders/business/buy.hpp"

#include <algorithm>
#include <vector>

#include "sim/ai/gang_ai_recruit.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/orders/business/order_business.hpp"
#include "sim/orders/order_run.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/orders/order_wait.hpp"
#include "sim/orders/squad/squad_enter.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/sounds.hpp"
#include "sim/world/goal.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::orders::business {

namespace fl = world::order_flags;
namespace os = order_state;
namespace person_rec = formats::save::objects::person;
using world::object::Class;
using world::object::ObjId;

namespace {

bool leader_class(const world::World& w, ObjId id) {
  const Class c = w.obj(id).cls;
  return c == Class::Gangster || c == Class::Lieutenant;
}

// Bit 0 of the leader's `squad_flags`: the squad stays in the premises it bought.
bool stays(const world::World& w, ObjId id) {
  if (!leader_class(w, id)) return false;
  const auto* c = w.obj(id).data.part<person_rec::Type1C>();
  return c && (c->squad_flags & 1) != 0;
}

constexpr std::uint64_t PHRASE_NO = people::sounds::phrase_code(4, 2), PHRASE_BOUGHT = people::sounds::phrase_code(15);
constexpr std::uint16_t BUY_WAIT_TICKS = 500;

void fail(world::Person& p, world::World& w, bool speech) {
  people::sounds::human_say1(w, speech, p.id, p.pos, PHRASE_NO);
  business::report_failed(w, p, os::gang_slot(p));
  os::set_done(*p.head);
}

// The purchase at the target: refused when one of gang slots 0 to 3
// controls the building.
void buy(world::Person& p, world::World& w, const world::map::Map& map, bool speech) {
  const auto at = world::destination(*p.head);
  const std::uint8_t k = business::kind(w, at.x, at.y);
  if (w.on_map(at.x, at.y) && k >= 1 && k <= 11) {
    bool held = false;
    // The buyer's own slot is tested too, so premises his gang already controls are refused like a
    // rival's.
    for (std::uint8_t s = 0; s < 4 && !held; ++s) held = business::controlled_by(w, map, at.x, at.y, s);
    if (held) {
      people::sounds::human_say1(w, speech, p.id, p.pos, PHRASE_NO);
      business::report_failed(w, p, os::gang_slot(p));
    } else {
      people::sounds::human_say1(w, speech, p.id, p.pos, PHRASE_BOUGHT);
      const auto* bld = economy::buildings::building_at(w, at.x, at.y);
      // With this bit set the leader is not marked as staying; a stand goal of 500 ticks goes in
      // front of his other goals instead.
      const bool lot = bld && (bld->bits_28 & 0x10) != 0;
      if (!lot && leader_class(w, p.id))
        if (auto* c = w.obj_mut(p.id).data.part<person_rec::Type1C>()) c->squad_flags = static_cast<std::uint8_t>(c->squad_flags | 1);
      os::set_phase(*p.head, 4);
      if (lot) {
        auto g = world::goals::Goal::make(world::goals::kind::STAND);
        g.set_u16(8, BUY_WAIT_TICKS);
        p.goals.push_front(std::move(g));
      }
    }
  }
  os::set_done(*p.head);
}

}  // namespace

void buy_step(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (!p.head) return;
  if (os::has(*p.head, fl::DONE)) {
    if (stays(w, p.id)) return order_steps::push_stop_wait(p, w, run);
    return order_steps::next_order(p, w, run);
  }
  const bool speech = people::sounds::is_local(w, p.id);
  const std::uint16_t ph = os::phase(*p.head);
  // A purchase sets phase 4 along with the done flag; if the phase is met without the flag, the
  // order is marked done again.
  if (ph > 3) return os::set_done(*p.head);
  const world::map::Map& map = *run.tables.map;
  switch (ph) {
    case 0: {
      if (!order_steps::squad_ready(w, p.id)) return order_steps::push_stop_wait(p, w, run);
      business::walk_to_business(p, w, run, world::destination(*p.head));
      if (p.head) os::set_phase(*p.head, 1);
      return;
    }
    case 1: {
      if (!order_steps::squad_ready(w, p.id)) return order_steps::push_stop_wait(p, w, run);
      const auto at = world::destination(*p.head);
      if (!business::street_tile_near(w, run, os::gang_slot(p), at.x, at.y)) return fail(p, w, speech);
      if (os::has(*p.head, fl::WAIT)) {
        // Cleared before the wait with the phase left at 1, so a later pass repeats the checks
        // instead of waiting again.
        os::set_flags(*p.head, static_cast<std::uint16_t>(os::flags(*p.head) & ~(fl::WAIT | fl::DONE)));
        return order_wait::wait_order(p, w, run);
      }
      // The order stays in phase 1, so the rivals are looked at again on the next pass.
      if (!business::rivals_ok(w, map, p, at.x, at.y)) return;
      order_steps::walk_squad_n(p, w, run, 10);
      squad::arrival_alarm(p, w, run);
      if (!p.head) return;
      os::set_flags(*p.head, static_cast<std::uint16_t>(os::flags(*p.head) & ~(fl::WAIT | fl::DONE)));
      return os::set_phase(*p.head, 2);
    }
    case 2:
      // Phase 3 is stored before entering, so the pass after the entry settles the purchase.
      os::keep_with_phase(*p.head, 0x003F | fl::SILENT | fl::WAIT | fl::PUBLIC | fl::PLAN_END, 3);
      squad::enter(p, w, run);
      return;
    default: return buy(p, w, map, speech);
  }
}

}  // namespace sim::orders::business
