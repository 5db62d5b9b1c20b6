/*
 * Checks crime events in small hand-built worlds: creation under the police, adding perpetrators,
 * thinning witnesses and tipping off a gang. Objects are addressed by their position in the list
 * given to world_of, and results are read back through rec and the ordered links. Random draws are
 * checked by replaying them on a copy of the world's generator, which has to be taken before the
 * call under test.
 */
#include <gtest/gtest.h>

#include "sim/combat/crime_commit/events.hpp"
#include "sim/law/court_week/linked.hpp"
#include "sim/people/order_chain.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace world_fx;
using namespace sim::combat::crime_commit;
using sim::people::order_chain::flags64;
using sim::people::order_chain::WITNESS_BIT;

// Dereferences with no check, so id has to belong to a CrimeEvent object.
const formats::save::objects::person::CrimeEvent& rec(const sim::world::World& w, ObjId id) {
  return *w.obj(id).data.get<Class::CrimeEvent>();
}

TEST(CrimeEventsMade, NewEventOfThePolice) {
  auto w = world_of({obj(Class::Civilian), obj(Class::PoliceHead)});
  EXPECT_EQ(new_police_event(w, 26), std::nullopt);  // no police
  w.lists.police = 1;
  w.tables.crime_types.resize(27);
  w.tables.crime_types[26].suspicion = 80;
  w.tables.crime_types[26].byte6 = 6;
  w.crime_event_count = 41;
  // Type 26 is the last of the 27 table entries, while 40 lies past the end: that event is still
  // made, but with no evidence and no weeks. The counter gives the ids, 41 then 42, and stands at
  // 43 afterwards.
  const auto a = new_police_event(w, 26), b = new_police_event(w, 40);
  ASSERT_TRUE(a && b);
  const auto& e = rec(w, *a);
  EXPECT_EQ(e.event_id, 41u);
  EXPECT_EQ(e.evidence, 80u);
  EXPECT_EQ(e.weeks_left, 6);
  EXPECT_EQ(e.pos, (formats::save::objects::Pos{-1, -1, 48, 48}));
  EXPECT_EQ(e.crime_type, 26);
  EXPECT_EQ((std::array<int, 4>{e.bits_14a, e.bits_14b, e.bits_14c, e.room}), (std::array<int, 4>{1, 2, 0, 15}));
  EXPECT_EQ(e.owner, 0u);
  EXPECT_EQ(rec(w, *b).event_id, 42u);  // outside the table
  EXPECT_EQ(rec(w, *b).evidence, 0u);
  EXPECT_EQ(rec(w, *b).weeks_left, 0);
  EXPECT_EQ(w.crime_event_count, 43u);
  ASSERT_EQ(w.obj(1).children.size(), 1u);
  EXPECT_EQ(w.obj(1).children[0].field, "events");
  EXPECT_EQ(w.obj(1).children[0].ids, (std::vector<ObjId>{*a, *b}));
}

TEST(CrimeEventsMade, TenPerpetratorsAtMost) {
  auto w = world_of({obj(Class::CrimeEvent)});
  // Offers people 10 to 20. Person 19 (k = 9) is the tenth and brings gang 9 % 4 = 1; person 20 is
  // turned away, and its gang 7 must not reach room either.
  for (std::uint8_t k = 0; k < 11; ++k) add_perp(w, 0, 10 + k, k == 10 ? 7 : k % 4);
  const auto perps = sim::law::court_week::linked(w, 0, "+0x10");
  ASSERT_EQ(perps.size(), 10u);
  EXPECT_EQ(perps.back(), 19u);
  EXPECT_EQ(w.obj(0).links[9].at, (std::array<std::uint32_t, 3>{9, 0, 0}));
  EXPECT_EQ(rec(w, 0).room, 1);  // the 10th's gang
}

// Event 0 with evidence 1000 and the civilians 1.. as witnesses.
sim::world::World witnessed(std::uint32_t n) {
  std::vector<Object> objects{obj(Class::CrimeEvent)};
  for (std::uint32_t k = 0; k < n; ++k) objects.push_back(obj(Class::Civilian));
  auto w = world_of(std::move(objects));
  w.obj_mut(0).data.get<Class::CrimeEvent>()->evidence = 1000;
  for (std::uint32_t k = 0; k < n; ++k) {
    w.obj_mut(0).links.push_back(link("+0x1C", To{k + 1}, {k, 0, 0}));
    sim::people::order_chain::set_flags64(w, k + 1, WITNESS_BIT);
  }
  w.rng.state = 12345;
  return w;
}

TEST(CrimeEventsMade, ThinningDrawsOneWitnessADraw) {
  struct Case {
    std::uint32_t witnesses;
    std::int32_t n;
    std::uint32_t draws;
  };
  // The rows fit min(witnesses, max(n, witnesses - 4)) draws: 7 witnesses with n = 1 lose 3, while
  // 2 with n = 5 lose both. Evidence drops by a fifth a draw in integers, so three draws take 1000
  // to 800, 640 and 512.
  for (const auto& c : std::vector<Case>{{6, 0, 2}, {4, 0, 0}, {3, 2, 2}, {2, 5, 2}, {7, 1, 3}, {0, 3, 0}}) {
    SCOPED_TRACE(c.witnesses * 100 + c.n);
    auto w = witnessed(c.witnesses);
    // The expected removals, replayed on a copy of the generator.
    auto rng = w.rng;
    std::vector<ObjId> left;
    for (ObjId k = 1; k <= c.witnesses; ++k) left.push_back(k);
    std::int32_t evidence = 1000;
    for (std::uint32_t d = 0; d < c.draws; ++d) {
      left.erase(left.begin() + rng.next() % left.size());
      evidence -= evidence / 5;
    }
    thin(w, 0, c.n);
    EXPECT_EQ(w.rng, rng);
    EXPECT_EQ(sim::law::court_week::linked(w, 0, "+0x1C"), left);
    EXPECT_EQ(rec(w, 0).evidence, static_cast<std::uint32_t>(evidence));
    // The remaining links close up, so their positions run from 0 with no gap.
    for (std::uint32_t k = 0; k < left.size(); ++k) EXPECT_EQ(w.obj(0).links[k].at[0], k);
    for (ObjId k = 1; k <= c.witnesses; ++k)
      EXPECT_EQ(flags64(w, k) & WITNESS_BIT, std::count(left.begin(), left.end(), k) ? WITNESS_BIT : 0u) << k;
  }
}

TEST(CrimeEventsMade, TipMarksTheTipperForTheGang) {
  struct Case {
    std::uint8_t gang;
    std::size_t gangs;
    std::uint8_t byte8;
    std::uint8_t wide;
  };
  // Gang 2 sets 1 << 2 in byte 8, and gang 5 sets 1 << (5 - 4) in the wide bits. With four slots
  // gang 5 has none and marks nothing, yet the evidence and the tip are still added.
  for (const auto& c : std::vector<Case>{{2, 4, 0x04, 0}, {0, 8, 0x01, 0}, {5, 4, 0, 0}, {5, 6, 0, 0x02}}) {
    SCOPED_TRACE(int{c.gang} * 10 + static_cast<int>(c.gangs));
    auto w = world_of({obj(Class::CrimeEvent, 77), obj(Class::Civilian)});
    w.gang_slots.resize(c.gangs);
    w.obj_mut(0).data.get<Class::CrimeEvent>()->evidence = 10;
    tip_event(w, 0, 1, c.gang);
    EXPECT_EQ(rec(w, 0).evidence, 15u);
    EXPECT_EQ(w.tips, (std::vector<sim::world::Tip>{{77, 0}}));
    EXPECT_EQ(w.obj(1).data.actor()->bits_24.v[8], c.byte8);
    const auto it = w.wide_bits.tip_off_bits.find(1);
    EXPECT_EQ(it == w.wide_bits.tip_off_bits.end() ? 0 : it->second, c.wide);
  }
  auto w = world_of({obj(Class::Civilian)});
  tip_event(w, 0, 0, 1);  // not an event
  EXPECT_TRUE(w.tips.empty());
}

}  // namespace
