/*
 * Steps gang people and keeps count of which gang's territory they stand in. At every 64th value
 * of the tick counter hoodbase_tick looks the person's block up in the gangs' grids, stores the
 * gang slot in f_98 and adjusts f_82c of the gangs concerned; after that it runs a vehicle or
 * civilian tick. The other helpers give the slot width, the grid test and the numbers of new
 * orders.
 */
#include "sim/tick/people/gang_ticks.hpp"

#include <array>

#include "base/fatal.hpp"
#include "sim/tick/goals/goal.hpp"
#include "sim/tick/hood_goals/vehicle_ticks.hpp"
#include "sim/tick/people/civilian.hpp"
#include "sim/tick/people/person.hpp"
#include "sim/tick/people/tick_object.hpp"
#include "sim/world/world.hpp"

namespace sim::tick::people {

namespace {

using world::object::Class;
namespace rec = formats::save::objects::person;

// Division by 5 rounded down: 7 gives 1, -1 gives -1 and -6 gives -2. A plain division would turn
// -1 into 0 and so into a block on the map.
std::int32_t floor5(std::int32_t v) { return v >= 0 ? v / 5 : -((-v + 4) / 5); }

}  // namespace

std::size_t gang_slot_width(const world::World& w) {
  const std::size_t g = w.gang_count();
  // Two or three gangs keep their number and fewer than two give 4; from 4 on the number itself is
  // used.
  return g == 2 || g == 3 ? g : 4 > g ? 4 : g;
}

bool in_territory(const formats::save::objects::BitGrid& grid, std::int32_t x, std::int32_t y) {
  if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= grid.w || static_cast<std::uint32_t>(y) >= grid.h) return false;
  // Bits run row by row, highest bit of a byte first. With a width of 10, x = 3 and y = 1 is bit
  // 13: byte 1, shifted right by 2.
  const std::size_t bit = static_cast<std::size_t>(y) * grid.w + static_cast<std::size_t>(x);
  if (bit / 8 >= grid.data.size()) return false;
  return (grid.data[bit / 8] >> (7 - bit % 8) & 1) != 0;
}

std::uint16_t new_order(PeopleRun& run) {
  // The cast makes the counter wrap from 65535 to 0.
  const std::uint16_t n = *run.route_counter;
  *run.route_counter = static_cast<std::uint16_t>(n + 1);
  return n;
}

void hoodbase_tick(Person& p, world::World& w, PeopleRun& run) {
  if (p.bits_24b == 2) return;
  if (p.tick_counter % 64 == 0) {
    auto* base = w.obj_mut(p.id).data.part<rec::HoodBase>();
    if (base != nullptr) {
      // The width is capped by the slots that exist, and counts has room for eight of them.
      const std::size_t width = std::min<std::size_t>(gang_slot_width(w), w.gang_slots.size());
      std::array<std::optional<std::uint32_t>, 8> counts{};
      for (std::size_t g = 0; g < width; ++g) {
        const ObjId gid = w.gang_slots[g].gang;
        if (gid < w.objects.size())
          if (const auto* gang = w.obj(gid).data.get<Class::Gang>()) counts[g] = gang->f_82c;
      }
      const std::uint8_t old = base->f_98;
      std::uint8_t now = old;
      const std::int32_t tx = floor5(p.pos.x), ty = floor5(p.pos.y);
      // The old slot stays when the block is off the map or in nobody's grid. Where grids overlap,
      // the last slot wins.
      if (tx >= 0 && ty >= 0)
        for (std::size_t g = 0; g < width; ++g)
          if (counts[g])
            if (const auto* gang = w.obj(w.gang_slots[g].gang).data.get<Class::Gang>();
                gang && in_territory(gang->grid_b, tx, ty))
              now = static_cast<std::uint8_t>(g);
      if (now != old) {
        // Only gangs that have seen the person are counted. On a move from slot 0 to slot 2, slot
        // 0 loses one if seen_by_gang[0] is set and slot 2 gains one if seen_by_gang[2] is set.
        // The tests against 8 keep other slot values out of the arrays.
        if (old < 8 && counts[old] && p.seen_by_gang[old] != 0) --*counts[old];
        if (now < 8 && counts[now] && p.seen_by_gang[now] != 0) ++*counts[now];
      }
      w.obj_mut(p.id).data.part<rec::HoodBase>()->f_98 = now;
      // The counts were changed as copies, so they reach the gangs only here.
      for (std::size_t g = 0; g < width; ++g)
        if (counts[g]) w.obj_mut(w.gang_slots[g].gang).data.get<Class::Gang>()->f_82c = *counts[g];
    }
  }
  if (!p.head) return;
  if (!p.goals.empty() && p.goals.front().kind() == goals::kind::CAR)
    hood_goals::hoodbase_vehicle_tick(p, w, run);
  else
    civilian_tick(p, w, run);
}

void hood_tick(Person&, world::World&, PeopleRun&) { base::not_built("sim::tick::people::hood_tick"); }
void gangster_tick(Person&, world::World&, PeopleRun&) { base::not_built("sim::tick::people::gangster_tick"); }

}  // namespace sim::tick::people
