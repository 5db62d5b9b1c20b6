/*
 * Settles a finished order on the lieutenant's side. For the three order types that bring in
 * takings, the money first moves from the person to the lieutenant and his gang's counter. A
 * cleanup is then scheduled, and the result is written into the lieutenant's plans with the same
 * serial. For planned orders the slots and hour entries follow, depending on the silent flag, and
 * a reschedule is asked for last.
 */
#include "sim/orders/order_done.hpp"

#include "sim/core/order_trace.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "sim/core/order_trace.hpp"
#include "sim/orders/order_run.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::orders::order_done {

namespace fl = world::order_flags;
namespace os = order_state;
namespace person_rec = formats::save::objects::person;
using world::object::Class;
using world::object::ObjId;

namespace {

// The occupant of the lieutenant's slot i: his link "slots.+0" at (i, 0, 0).
std::optional<ObjId> slot_occupant(const world::World& w, ObjId lt, std::uint32_t i) {
  for (const auto& l : w.obj(lt).links)
    if (l.field == world::link_names::SLOTS_AT_0 && l.at == std::array<std::uint32_t, 3>{i, 0, 0}) return l.target.to();
  return std::nullopt;
}

}  // namespace

void order_done_world_with(world::World& w, ObjId person, ObjId lt, const person_rec::RouteHead& order,
                           std::uint8_t takings_switch) {
  // The id may be out of range or of another class; the lieutenant's record is touched only when
  // this holds.
  const bool lt_is_t1f = lt < w.objects.size() && w.obj(lt).cls == Class::Lieutenant;
  const std::uint8_t type = order.order_type;
  if (type == os::type::COLLECT || type == os::type::EXTORT || type == os::type::RAID) {
    std::uint32_t amount = 0;
    const Class pc = w.obj(person).cls;
    // Taking the amount and zeroing it in one step keeps the same money from being booked twice.
    if (pc == Class::Gangster || pc == Class::Lieutenant)
      if (auto* c = w.obj_mut(person).data.part<person_rec::Type1C>()) amount = std::exchange(c->takings, 0);
    std::uint32_t figure = 0;
    if (lt_is_t1f) {
      auto* r = w.obj_mut(lt).data.get<Class::Lieutenant>();
      r->illegal_takings += amount;
      figure = r->base.takings;
    }
    if (const auto gang = world::person_links::gang_of(w, lt)) {
      for (std::size_t s = 0; s < w.gang_slots.size() && s < w.gang_takings.size(); ++s) {
        if (w.gang_slots[s].gang != *gang) continue;
        auto& counter = w.gang_takings[s][type == os::type::RAID ? 1 : 0];
        // The sum is done unsigned so that overflow wraps. With the switch on, the amount just
        // collected is added; with it off, the lieutenant's own base takings are, which is 0 if he
        // has no such record.
        counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) +
                                            (takings_switch != 0 ? amount : figure));
        if (core::order_trace::on())
          core::order_trace::book({static_cast<std::uint32_t>(s), person, static_cast<std::uint16_t>(order.order_id), type,
                                   static_cast<std::uint8_t>(takings_switch != 0 ? 0 : 1),
                                   core::order_trace::Event::Takings, "", amount,
                                   takings_switch != 0 ? std::int64_t{amount} : std::int64_t{figure}});
        // Only the first slot of the gang is credited.
        break;
      }
    }
  }
  order_run::schedule_cleanup(w, lt);
  if (!lt_is_t1f) return;
  auto& r = *w.obj_mut(lt).data.get<Class::Lieutenant>();
  std::vector<std::size_t> noted;
  for (std::size_t i = 0; i < r.plans_b.size(); ++i)
    if (r.plans_b[i].head.serial == order.serial) {
      // Plans match by serial, and the value is copied even when the order isn't flagged as
      // planned.
      r.plans_b[i].head.value = order.value;
      noted.push_back(i);
    }
  const std::uint16_t f = fl::get(order);
  if ((f & fl::PLANNED) != 0) {
    // The squad list doesn't supply the person himself here, so he is put in first.
    std::vector<ObjId> squad{person};
    for (ObjId id : os::squad(w, person)) squad.push_back(id);
    const bool silent = (f & fl::SILENT) != 0;
    for (std::size_t i = 0; i < r.slots.size(); ++i) {
      auto& slot = r.slots[i];
      const auto occupant = slot_occupant(w, lt, static_cast<std::uint32_t>(i));
      const bool in_squad = occupant && std::find(squad.begin(), squad.end(), *occupant) != squad.end();
      if (!silent) {
        // Hours of the finished plans are cleared in every slot, whoever occupies it; the state
        // changes only for slots held by the squad.
        for (auto& entry : slot.hours.v)
          if (entry && std::any_of(noted.begin(), noted.end(), [&](std::size_t k) { return *entry == r.plans_b[k].plan_id; }))
            entry.reset();
        if (in_squad) slot.state = 0;
      } else if (in_squad) {
        // A silent order leaves hours and plans as they are and sets just the state: 2, or 0 when
        // BIT_40 is set.
        slot.state = (f & fl::BIT_40) == 0 ? 2 : 0;
      }
    }
    if (!silent)
      for (std::size_t k : noted) {
        // Replaces the whole head, unlike the value-only copy above, and settles the plan.
        r.plans_b[k].head = order;
        r.plans_b[k].settled = 1;
      }
  }
  r.reschedule_asked = 1;
}

}  // namespace sim::orders::order_done
