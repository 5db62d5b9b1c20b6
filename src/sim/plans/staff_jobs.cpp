/*
 * Checks a lawyer's queued jobs against time and cash, and answers what the accountant has queued
 * and what campaigns and bribes cost. The lawyer check walks the queue once, adding up time, and
 * returns the negative code of the first job that cannot go on. Only a queue that passes has its
 * total stored in the lawyer's record. The other queries read the world without changing it.
 */
#include "sim/plans/staff_jobs.hpp"

#include <algorithm>
#include <limits>

#include "formats/save/objects/person_people.hpp"
#include "formats/save/objects/person_staff.hpp"
#include "sim/gangs/books.hpp"
#include "sim/gangs/gang_week_update.hpp"
#include "sim/law/election_week.hpp"
#include "sim/law/vote_filter.hpp"
#include "sim/orders/lawyer/lawyer_orders.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/world/world.hpp"

namespace sim::plans::staff_jobs {

namespace {
using world::object::Class;
namespace rec = formats::save::objects::person;

bool gang_person(Class c) {
  // Goes by the number behind the class, so renumbering the enum changes who passes.
  const auto n = static_cast<std::uint8_t>(c);
  return n >= 20 && n <= 25;
}

std::int32_t crime_time(const world::World& w, std::uint8_t type) {
  const auto& rows = w.tables.crime_types;
  // A type past the table takes no time.
  return type < rows.size() ? rows[type].value1 : 0;
}

// The election campaign job: 0 when it may go on, else the check code.
std::int32_t campaign_check(const world::World& w, std::uint32_t slot, ObjId gang) {
  const auto race = law::election_week::load(w);
  if (race.week == 0) return -9;
  // A gang already in race slots 2 to 5 may go on whatever the week or its cash; the tests below
  // are for the others.
  for (std::size_t i = 2; i < 6; ++i)
    if (race.slots[i] == gang) return 0;
  if (race.week > 4) return -1;
  const auto f = law::vote_filter::election_load(w, slot);
  if (f.blocks < f.block_threshold) return -8;
  // These two divisions have no defined result in C++ (by zero, and the lowest value by -1), so
  // the job passes without a cost test.
  if (f.divisor == 0 || (f.land_value == std::numeric_limits<std::int32_t>::min() && f.divisor == -1)) return 0;
  return gangs::books::campaign_cost(f.land_value, f.divisor).quotient > f.cash ? -7 : 0;
}
}  // namespace

std::int32_t lawyer_check_with(world::World& w, std::uint32_t slot, ObjId lawyer, bool several) {
  if (lawyer >= w.objects.size() || w.obj(lawyer).cls != Class::Lawyer) return -1;
  const auto items = w.obj(lawyer).data.get<Class::Lawyer>()->items;
  std::int64_t time = 0;
  if (!items.empty()) {
    const ObjId gang = slot < w.gang_slots.size() ? w.gang_slots[slot].gang : 0;
    const rec::Gang* g = gang < w.objects.size() ? w.obj(gang).data.get<Class::Gang>() : nullptr;
    const auto cash = static_cast<std::int32_t>(g ? g->cash : 0);
    std::int64_t bribes = 0;
    bool seen = false;
    for (const auto& job : items) {
      const std::uint8_t y = job.head.order_type;
      const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(job.head.value));
      // With several set, orders 38 and 41 share one charge: a queue of 38, 41, 38 adds only the
      // time of the first. Other types add theirs each time.
      if (!several || (y != 38 && y != 41) || !seen) time += crime_time(w, y);
      if (several && (y == 38 || y == 41)) seen = true;
      switch (y) {
        case 41: {
          bribes += value;
          // With several set, the running total is compared. Cash of 500 against two bribes of 300
          // fails at the second with -7, while compared singly both pass.
          const std::int64_t compared =
              several ? std::clamp<std::int64_t>(bribes, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max())
                      : value;
          if (cash < compared) return -7;
          break;
        }
        case 39: {
          const auto straight = gangs::gang_week_update::lawyer_can_go_straight(w, slot, lawyer);
          if (straight < 0) return straight;
          break;
        }
        case 40:
          if (const auto code = campaign_check(w, slot, gang); code < 0) return code;
          break;
        case 38:
        case 42:
        case 43: break;
        default: return -1;
      }
    }
    // A total of exactly WEEK_TIME still passes.
    if (time > WEEK_TIME) return -1;
  }
  // A failed check returns earlier and leaves the old week_time in place; an empty queue stores 0.
  w.obj_mut(lawyer).data.get<Class::Lawyer>()->week_time = static_cast<std::uint32_t>(time);
  return static_cast<std::int32_t>(time);
}

std::int32_t lawyer_check(world::World& w, std::uint32_t slot, ObjId lawyer) {
  return lawyer_check_with(w, slot, lawyer, false);
}
std::int32_t lawyer_check_player(world::World& w, std::uint32_t slot, ObjId lawyer) {
  return lawyer_check_with(w, slot, lawyer, w.rules.lawyer_multi);
}

std::vector<std::pair<std::uint8_t, std::optional<ObjId>>> accountant_queue(const world::World& w, ObjId person) {
  std::vector<std::pair<std::uint8_t, std::optional<ObjId>>> out;
  if (person >= w.objects.size() || !gang_person(w.obj(person).cls)) return out;
  const auto* hb = w.obj(person).data.part<rec::HoodBase>();
  if (!hb) return out;
  const auto& links = w.obj(person).links;
  // Gives one entry for each route, in route order. Links are matched by the route's position, the
  // first match wins, and a route without a link keeps its entry with no target.
  for (std::size_t r = 0; r < hb->routes.size(); ++r) {
    std::optional<ObjId> target;
    for (const auto& l : links)
      if (l.field == world::link_names::ROUTES_88_AT_1C && l.at == std::array<std::uint32_t, 3>{static_cast<std::uint32_t>(r), 0, 0}) {
        target = l.target.to();
        break;
      }
    out.emplace_back(hb->routes[r].head.order_type, target);
  }
  return out;
}

std::int32_t campaign_cost(const world::World& w, std::uint32_t slot) {
  const auto& blocks = w.game.city.blocks;
  if (blocks.size() == 0 || slot > 7) return 0;
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const auto* b = blocks.get(i);
    // The sum is kept in 32 unsigned bits and the final shift drops the remainder: blocks worth
    // 1000 and 501 give 1501 >> 2 = 375.
    if (b->presence.v[slot] != 0) sum += b->land_value;
  }
  return static_cast<std::int32_t>(sum >> 2);
}

std::int32_t bribe_price(const world::World& w, ObjId official, std::uint8_t slot) {
  return orders::lawyer::bribe_price(w, official, slot);
}

}  // namespace sim::plans::staff_jobs
