/*
 * Checks how a bankrupt gang is sold to another one at the end of a week: scores and prices on
 * bare numbers first, then whole sales in a small city, then the saved record. The sale tests each
 * start from a fresh Fx, change a few fields and call gm::week_end or gm::auto_answer. Results are
 * read back from the outcome, the gangs' lists and cash, and w.week_state, which holds the switch,
 * the pending offer and the merger count.
 */
#include "sim/gangs/gang_merger.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "formats/save/objects/gang.hpp"
#include "sim/gangs/gang_week_update.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/support/rules_fx.hpp"
#include "sim/world/world.hpp"

namespace {

namespace gm = sim::gangs::gang_merger;
namespace gw = sim::gangs::gang_week_update;
namespace rec = formats::save::objects::person;
using sim::gangs::books::Standing;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjData;
using sim::world::object::ObjId;
using sim::world::object::Owner;
using Bytes = std::vector<std::uint8_t>;

// A 2 x 2 city: slot 0 bankrupt with a hood, a car and 4 explosives (its
// price: the car's 1500 and the explosives' 1000); slots 1 and 2 able to
// buy it (slot 1 the stronger); slot 1 computer.
struct Fx {
  World w = city_fx::city_of(2, 2);
  ObjId hood = 0, car = 0;
  Fx() {
    // The gangs go in first so that their object ids 0, 1 and 2 equal their slots; gang(), the
    // Owner ids and the slot loop below rely on it.
    for (std::uint8_t g = 0; g < 3; ++g) w.add_object(Class::Gang, ObjData(rules_fx::gang_record(g, 2, 2)));
    // The cash field is unsigned but carries a signed amount, so a debt of 50 is stored as the
    // wrapped value of -50.
    gang(0).cash = static_cast<std::uint32_t>(-50);
    gang(0).stock_explosives = 4;
    gang(1).cash = 9000;
    gang(1).grid_b.data = formats::save::objects::GridBytes(Bytes{0x0F});
    gang(2).cash = 8000;
    hood = w.add_object(Class::Hood, ObjData(rec::Hood{}), Owner{0, "hoods_a"});
    car = w.add_object(Class::Car, ObjData(formats::save::objects::vehicle::Car{}), Owner{0, "vehicles"});
    w.gang_slots.resize(3);
    for (ObjId g = 0; g < 3; ++g) w.gang_slots[g].gang = g;
    w.computer_gangs = {1, 1, 0, 0, 0, 0, 0, 0};
    // The rule is off in a new world, and week_end would then consider nothing.
    w.week_state.merger_on = true;
    w.reindex();
  }
  rec::Gang& gang(ObjId g) { return *w.obj_mut(g).data.get<Class::Gang>(); }
};

TEST(GangMerger, ScoresRankAndPrice) {
  const std::vector<gm::Candidate> c = {{3, Standing{10, 4, 1000}}, {5, Standing{5, 8, 3000}}};
  // Each figure counts in thousandths of the best one among the candidates, rounded down: 10/10,
  // 4/8 and 1000/3000 give 1000 + 500 + 333 = 1833.
  EXPECT_EQ(gm::scores(c), (std::vector<std::uint64_t>{1833, 2500}));
  EXPECT_EQ(gm::rank(c), (std::vector<std::uint32_t>{5, 3}));
  EXPECT_EQ(gm::choose(c, 2000), std::optional<std::uint32_t>{5});
  EXPECT_EQ(gm::choose(c, 3001), std::nullopt);
  // Slot 1 ranks first with 1000 + 1000 + 20 against 111 + 111 + 1000, but its 100 does not cover
  // the price, so the choice passes to the next in rank.
  const std::vector<gm::Candidate> poor_first = {{1, Standing{9, 9, 100}}, {2, Standing{1, 1, 5000}}};
  EXPECT_EQ(gm::choose(poor_first, 1000), std::optional<std::uint32_t>{2});
  const std::vector<gm::Candidate> tie = {{4, Standing{1, 1, 1}}, {2, Standing{1, 1, 1}}};
  EXPECT_EQ(gm::rank(tie), (std::vector<std::uint32_t>{2, 4}));
  // The buyer must keep at least half of the third argument: 5000 - 3600 = 1400 misses 1500, while
  // 5000 - 3500 meets it exactly.
  EXPECT_FALSE(gm::ai_accepts(5000, 3600, 3000));
  EXPECT_TRUE(gm::ai_accepts(5000, 3500, 3000));
  EXPECT_TRUE(gm::ai_accepts(0, 0, -10));
  sim::economy::net_worth::NetWorthParts p;
  // Parts 1 to 6 make -990, and a price does not go below 0.
  p.parts = {5, -1000, 10, 0, 0, 0, 0, 7};
  EXPECT_EQ(gm::price_of(p), 0);
  // Parts 1 to 6 sum to the price.
  p.parts = {-100, 1000, 500, 0, 0, 0, 100, 99};
  EXPECT_EQ(gm::price_of(p), 1600);
  EXPECT_EQ(gm::price(Fx{}.w, 0), 2500);
}

TEST(GangMerger, WeekEndOutcomes) {
  {
    // A computer buyer absorbs the gang.
    Fx f;
    const gm::Outcome out = gm::week_end(f.w, 0);
    EXPECT_EQ(out, (gm::Outcome{gm::MERGED, 2500, 1}));
    EXPECT_EQ(f.w.obj(1).child_list("hoods_a").size(), 1u);
    EXPECT_EQ(f.w.obj(1).child_list("vehicles").size(), 1u);
    EXPECT_TRUE(f.w.obj(0).child_list("hoods_a").empty());
    EXPECT_EQ(f.gang(1).cash, 6500u);
    EXPECT_EQ(f.gang(1).stock_explosives, 4u);
    EXPECT_EQ(f.gang(0).stock_explosives, 0u);
    EXPECT_EQ(f.w.week_state.merger_count, 1);
    // Which of the four lists takes the entry is left open; only the total for logs[2] is fixed.
    EXPECT_EQ(f.w.logs.logs[2].lists[0].size() + f.w.logs.logs[2].lists[1].size() + f.w.logs.logs[2].lists[2].size() +
                  f.w.logs.logs[2].lists[3].size(),
              1u);
  }
  {
    // The buyer would keep less than half its wage bill: declined.
    Fx f;
    // 2600 covers the price of 2500, so slot 1 is still the one chosen, but the 100 left over is
    // under 500, half of the wage of 1000 added below.
    f.gang(1).cash = 2600;
    f.gang(2).cash = 100;
    rec::Hood paid;
    paid.base.wage_paid = 1000;
    f.w.add_object(Class::Hood, ObjData(paid), Owner{1, "hoods_a"});
    EXPECT_EQ(gm::week_end(f.w, 0).kind, gm::DECLINED);
    EXPECT_EQ(f.w.obj(0).child_list("hoods_a").size(), 1u);
  }
  {
    // A human buyer gets an offer; a second one in the same week is declined.
    Fx f;
    f.w.computer_gangs = {1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(gm::week_end(f.w, 0).kind, gm::OFFERED);
    EXPECT_EQ(f.w.week_state.pending_offer, (sim::world::MergerOffer{0, 1, 2500}));
    EXPECT_EQ(gm::week_end(f.w, 0).kind, gm::DECLINED);
    EXPECT_EQ(f.w.week_state.pending_offer->buyer, 1);
  }
  {
    // Nothing to hand over, nobody able to pay, the rule off.
    Fx f;
    // This empties the lists but leaves the 4 explosives, so stock alone does not get a gang
    // considered.
    f.w.obj_mut(0).children.clear();
    EXPECT_EQ(gm::week_end(f.w, 0).kind, gm::NOT_CONSIDERED);
    Fx g;
    g.gang(1).cash = 10;
    g.gang(2).cash = 10;
    EXPECT_EQ(gm::week_end(g.w, 0), (gm::Outcome{gm::NONE_CAN_PAY, 2500, std::nullopt}));
    Fx h;
    h.w.week_state.merger_on = false;
    EXPECT_EQ(gm::week_end(h.w, 0).kind, gm::NOT_CONSIDERED);
  }
}

TEST(GangMerger, AnswersToAnOffer) {
  struct Case {
    std::uint8_t answer;
    std::int32_t buyer_cash;
    bool answered, merged;
  };
  for (const Case& c : {Case{gm::ANSWER_ASK, 9000, false, false}, Case{gm::ANSWER_YES, 9000, true, true},
                        Case{gm::ANSWER_NO, 9000, true, false}, Case{gm::ANSWER_YES, 1000, true, false}}) {
    Fx f;
    // The offer is set directly, so 1600 is the price the buyer's cash is held against: a yes with
    // only 1000 counts as an answer but merges nothing.
    f.w.week_state.pending_offer = sim::world::MergerOffer{0, 1, 1600};
    f.gang(1).cash = static_cast<std::uint32_t>(c.buyer_cash);
    f.w.rules.merger_answer = c.answer;
    EXPECT_EQ(gm::auto_answer(f.w), c.answered);
    EXPECT_EQ(f.w.week_state.pending_offer.has_value(), !c.answered);
    EXPECT_EQ(f.w.week_state.merger_count, c.merged ? 1 : 0);
    // Answered or not, a broke gang's succession ends it.
    EXPECT_EQ(f.w.week_state.alive[0], c.answered ? 0 : 1);
  }
  Fx f;
  EXPECT_FALSE(gm::resolve(f.w, true));  // nothing pending
}

TEST(GangMerger, SavedRecord) {
  World w;
  EXPECT_FALSE(gm::fan_records(w));
  // tag, length 12, enabled, pending, victim 2, buyer 5, price 1600, count 3.
  const Bytes rec = {0x24, 12, 0, 0, 0, 1, 1, 2, 5, 0x40, 0x06, 0, 0, 3, 0, 0, 0};
  // A record with another tag stands in front, so the loader has to use its length of 1 to step
  // over the 9.
  Bytes area = {0x21, 1, 0, 0, 0, 9};
  area.insert(area.end(), rec.begin(), rec.end());
  ASSERT_TRUE(gm::load_fan_records(w, area));
  EXPECT_TRUE(w.week_state.merger_on);
  EXPECT_EQ(w.week_state.pending_offer, (sim::world::MergerOffer{2, 5, 1600}));
  EXPECT_EQ(w.week_state.merger_count, 3);
  EXPECT_EQ(gm::fan_records(w), rec);

  // No offer when the pending byte is 0; a short record is stepped over.
  World v;
  // The short record starts with a 0; had it been read as the enabled byte, merger_on would end up
  // false.
  const Bytes quiet = {0x24, 12, 0, 0, 0, 1, 0, 2, 5, 1, 0, 0, 0, 0, 0, 0, 0, 0x24, 2, 0, 0, 0, 0, 1};
  ASSERT_TRUE(gm::load_fan_records(v, quiet));
  EXPECT_TRUE(v.week_state.merger_on);
  EXPECT_FALSE(v.week_state.pending_offer);

  struct Bad {
    Bytes area;
    std::string message;
  };
  // Both records have the enabled byte at 1, so merger_on staying false shows that a refused
  // record does not switch the rule on.
  for (const Bad& b : {Bad{{0x24, 13, 0, 0, 0, 1, 1, 2, 5, 0, 0, 0, 0, 0, 0, 0, 0}, "merger record at byte 0: 13 bytes, only 12 left"},
                       Bad{{0x24, 12, 0, 0, 0, 1, 1, 8, 5, 0, 0, 0, 0, 0, 0, 0, 0}, "merger record at byte 0: offer slot past 7"}}) {
    World u;
    const auto r = gm::load_fan_records(u, b.area);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), b.message);
    EXPECT_FALSE(u.week_state.merger_on);
  }
}

}  // namespace
