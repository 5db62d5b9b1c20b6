// The gang week on the full synthetic city, the lieutenants' reports
// included: every gang's week is Done, and two runs end alike.
#include <gtest/gtest.h>

#include "formats/save/objects/gang.hpp"
#include "sim/gangs/gang_week_update.hpp"
#include "sim/gangs/property_lists.hpp"
#include "sim/week/full_city_fx.hpp"
#include "sim/week/gang_week.hpp"
#include "sim/world/world.hpp"

namespace {

using namespace sim::week;
using sim::world::World;

using full_city_fx::full_city;

TEST(GangWeekCity, EveryGangDoneAndTwoRunsAlike) {
  std::uint32_t states[2] = {};
  std::vector<std::uint32_t> cash[2];
  for (int run = 0; run < 2; ++run) {
    World w = full_city();
    w.tables.constants.items[121] = 10;  // the campaign divisor
    ASSERT_FALSE(w.gang_slots.empty());
    for (std::uint32_t slot = 0; slot < w.gang_slots.size(); ++slot)
      (void)sim::gangs::property_lists::rebuild_property_lists(w, slot);
    for (std::uint32_t slot = 0; slot < w.gang_slots.size(); ++slot) {
      Figures f{};
      const Outcome out = gang_week_update(w, slot, f, false, false);
      EXPECT_EQ(out.status, PhaseStatus::Done) << "slot " << slot << ": " << out.note;
      // Every gang's headquarters stands on its shop's main tile: none dies.
      EXPECT_EQ(w.obj(w.gang_slots[slot].gang).data.actor()->bits_24b, 0) << slot;
      EXPECT_EQ(sim::gangs::gang_week_update::hq_check(w, slot), 0) << slot;
      cash[run].push_back(w.obj(w.gang_slots[slot].gang).data.get<sim::world::object::Class::Gang>()->cash);
    }
    states[run] = w.rng.state;
  }
  EXPECT_EQ(states[0], states[1]);
  EXPECT_EQ(cash[0], cash[1]);
}

}  // namespace
