/*
 * Checks how gang staff are chosen and taken on. The pick functions get hand-built lists and plain
 * numbers, while take_candidate and office_tiles work on a fixture world whose lists, links and
 * allowance are read back afterwards.
 */
#include "sim/ai/staff_hire.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ai_fx.hpp"
#include "sim/world/grid.hpp"

namespace {

namespace sh = sim::ai::staff_hire;
using sim::world::object::Class;
using sim::world::object::ObjData;
using sim::world::object::ObjId;

TEST(StaffHire, LawyerPick) {
  // The 26 entry is passed over but still counts as a position, so the man asking 300 is reported
  // as index 3. A twentieth of 1000 is 50, so wages of 49 take the first branch and 50 do not.
  const std::vector<sh::LawyerEntry> three = {{27, 500}, {26, 0}, {27, 900}, {27, 300}};
  struct Row {
    const char* name;
    sh::PickInputs in;
    sh::LawyerChoice want;
  };
  const std::vector<Row> rows = {
      // Wages below a twentieth of the cash: the first lawyer, whatever he asks.
      {"low wages", {0, 0, 49, 1000}, {0, std::nullopt}},
      // None fits under the income: ask for the last one's demand.
      {"none fits", {100, 350, 50, 1000}, {std::nullopt, 300}},
      {"the last fits", {100, 450, 50, 1000}, {3, std::nullopt}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(sh::lawyer_pick(three, r.in), r.want);
  }
  EXPECT_EQ(sh::lawyer_pick(std::vector<sh::LawyerEntry>{{26, 0}}, {0, 0, 50, 1000}), sh::LawyerChoice{});
  // The code 26 decides here: the list with 27 and 29 has none and gives false.
  EXPECT_TRUE(sh::accountant_pick(std::vector<std::uint8_t>{27, 26}));
  EXPECT_FALSE(sh::accountant_pick(std::vector<std::uint8_t>{27, 29}));
}

TEST(StaffHire, TakeCandidate) {
  ai_fx::Gangs f;
  f.gang().allowance = 1000;
  // A retired hood of the rival's, in the graveyard list, asking 120.
  auto hood = plans_fx::hood_at(950, 3, 3);
  hood.base.wage_paid = 120;
  hood.base.base.base.base.bits_24b = 3;
  const ObjId p = f.w.add_object(Class::Hood, ObjData(hood), sim::world::object::Owner{f.rival1, "hoods_a"});
  f.w.obj_mut(p).links.push_back({"+0x74", {0, 0, 0}, sim::world::object::To{f.rival1}});
  f.w.lists.rows[11].push_back(p);
  f.w.reindex();
  sh::take_candidate(f.w, 0, p, "t1b");
  EXPECT_EQ(ai_fx::list(f.w, f.ids.gang, "t1b"), std::vector<ObjId>{p});
  EXPECT_TRUE(ai_fx::list(f.w, f.rival1, "hoods_a").empty());
  EXPECT_EQ(f.w.obj(p).data.actor()->bits_24b, 0);
  EXPECT_TRUE(std::ranges::find(f.w.lists.rows[11], p) == f.w.lists.rows[11].end());
  // The fee is read back from the hood after the move, so the allowance must fall by exactly the
  // wage he now carries.
  EXPECT_EQ(f.gang().allowance, 1000u - f.w.obj(p).data.part<formats::save::objects::person::HoodBase>()->wage_paid);
}

TEST(StaffHire, OfficeTileGrid) {
  ai_fx::Gangs f;
  auto g = sh::office_tiles(f.w, 0, true);
  EXPECT_EQ(g.w, 200u);
  EXPECT_EQ(g.h, 160u);
  // No office building in the small city: nothing, and no draw.
  EXPECT_TRUE(std::ranges::none_of(g.data, [](std::uint8_t b) { return b != 0; }));
  ai_fx::Gangs wide;
  wide.w = plans_fx::city_of(60, 2);
  wide.w.gang_slots = f.w.gang_slots;
  wide.w.objects = f.w.objects;
  // A block is five tiles wide and high, so 60 x 2 blocks give 300 x 10 tiles. No minimum size is
  // applied to the height.
  const auto g2 = sh::office_tiles(wide.w, 0, false);
  EXPECT_EQ(g2.w, 300u);
  EXPECT_EQ(g2.h, 10u);
}

}  // namespace
