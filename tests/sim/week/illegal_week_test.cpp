/*
 * Checks one week of a Kind2 tile, from the production formula alone up to the whole step on a
 * one-block city. The tile tests build an Fx, set bits and amounts in its world, call run() and
 * read the results back from that world, so a second run() on one Fx goes on from the first week's
 * state. Together they fix the order of the step: a sale ends it before suspicion, production and
 * events, and suspicion is rewritten before the FBI's event reads it.
 */
#include "sim/week/illegal_week.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "sim/support/city_fx.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::world::object;
using sim::week::illegal_week::Kind2WeekCounts;
using sim::economy::legal_week::LegalWeekTally;
namespace city = formats::save::city;

// One block; tile 0 of it holds the business. Slot 1 a gang, 2 its squad
// member (linked to it), 3 the FBI, 4 a gang lieutenant.
struct Fx {
  sim::world::World w = city_fx::city_of(1, 1, 2, city::body::Kind2{});
  Fx() {
    std::vector<Object> objs = {world_fx::obj(Class::Plain), world_fx::obj(Class::Gang, 10),
                                world_fx::obj(Class::Gangster, 11), world_fx::obj(Class::FbiHead, 12),
                                world_fx::obj(Class::Accountant, 13)};
    // This link is the way from squad member 2 to gang 1: payments and the sale price reach the
    // gang through it when 2 controls the tile.
    objs[2].links.push_back(world_fx::link("+0x74", Ref(To{1})));
    w.objects = sim::world::object_store::ObjectStore(std::move(objs));
    w.lists.fbi = 3;
    sim::world::GangSlot slot;
    slot.gang = 1;
    slot.stats.assign(14, 0);
    w.gang_slots.push_back(slot);
    // control() dereferences its lookup of block 0, tile 0 unchecked, so this link must exist.
    w.tile_links.push_link({0, 0, Ref(To{1}), Ref{}});
    tile().base.own_kind = 2;
  }
  city::Tile& tile() { return city_fx::tile(w, 0, 0); }
  // std::get throws on another body, so building() and k2() work only while the tile holds a
  // Kind2.
  city::Building& building() { return std::get<city::body::Kind2>(tile().body).building; }
  city::Kind2& k2() { return std::get<city::body::Kind2>(tile().body).k2; }
  void control(ObjId id) { w.tile_links.find_mut(0, 0)->controller = Ref(To{id}); }
  Kind2WeekCounts run(LegalWeekTally& tally) {
    Kind2WeekCounts c;
    sim::week::illegal_week::week_tile(w, 0, 0, tally, c);
    return c;
  }
  Kind2WeekCounts run() {
    LegalWeekTally t;
    return run(t);
  }
  formats::save::objects::person::Gang& gang() { return *w.obj_mut(1).data.get<Class::Gang>(); }
};

TEST(Kind2Production, AmountsCapAndLoweredStock) {
  struct Case {
    bool big, producing;
    std::uint32_t word;
    std::uint8_t factor;
    std::uint16_t stock;
    std::int32_t added;
    std::uint32_t now;
  };
  // Factor 10 caps the small stock at 1000, so 900 takes only 100 of the 403; factor 1 caps it at
  // 100, so 500 is cut by adding -400. In the row with skills, 50 + 70 = 120 replaces the 2: 8000
  // + 120 * 10000 / 252 = 12761, the division rounding down.
  const Case cases[] = {
      {true, true, 0, 255, 0, 8079, 8079},                         // 8000 + 2 * 10000 / 252
      {false, true, 0, 10, 0, 403, 403},                           // 400 + 2 * 1000 / 504
      {false, true, 0, 10, 900, 100, 1000},                        // stops at the cap
      {true, true, 1 | 50u << 8 | 70u << 16, 255, 0, 12761, 12761},  // a squad member's skills, 120
      {true, true, 50u << 8, 255, 0, 8079, 8079},                  // no squad member: the bytes do not count
      {false, true, 0, 1, 500, -400, 100},                         // above the cap
      {false, false, 0, 10, 7, 0, 7},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.added);
    EXPECT_EQ(sim::week::illegal_week::production(k.big, k.producing, k.word, k.factor, k.stock),
              std::make_pair(k.added, k.now));
  }
}

TEST(Kind2Week, AnotherBodyIsLeftAlone) {
  Fx fx;
  fx.tile().body = city::body::Kind3{};
  const auto before = fx.tile();
  LegalWeekTally tally;
  EXPECT_EQ(fx.run(tally), Kind2WeekCounts{});
  EXPECT_EQ(tally, LegalWeekTally{});
  EXPECT_EQ(fx.tile(), before);
  EXPECT_EQ(fx.w.tile_links.find(0, 0)->controller, Ref(To{1}));
}

TEST(Kind2Week, OnlyAWholeLifeByteOfTwoOrThreeReleasesTheController) {
  // 0x0B has the same two low bits as 3, so a check on a masked byte would release the controller
  // here.
  for (std::uint8_t life : {2, 3, 0x0B, 1}) {
    SCOPED_TRACE(int(life));
    Fx fx;
    fx.w.obj_mut(4).data.actor()->bits_24b = life;
    fx.control(4);
    LegalWeekTally tally;
    fx.run(tally);
    bool released = life == 2 || life == 3;
    EXPECT_EQ(tally.controllers_released, released ? 1 : 0);
    // A lieutenant is no gang-side controller: the generic run follows,
    // without the controller once it is released.
    EXPECT_EQ(fx.w.tile_links.find(0, 0)->controller, released ? Ref{} : Ref(To{4}));
    EXPECT_EQ(tally.generic_runs, 1);
  }
}

// Each share is the remaining cost divided by the remaining weeks, so the last week takes the
// rounding rest: 100 / 3 = 33 leaves 67, 67 / 2 = 33 leaves 34, and 34 / 1 leaves 0. The gang's
// cash falls by each share while f_504 sums them.
TEST(Kind2Week, SharesOf33And33And34ThenTheBuildingOpens) {
  Fx fx;
  fx.building().works_weeks = 3;
  // Bit 0x40 turns the weekly payments on; without it works_weeks and works_cost stand still. With
  // bits_38_a at 0 the shares are booked in f_504, with 4 in f_508.
  fx.building().bits_40_lo = 0x40;
  fx.k2().works_cost = 100;
  fx.k2().business = 3;  // makes nothing
  // Entries 3 to 5 are added to stats entries 11 to 13 and emptied, so only the first of the three
  // weeks counts as a takings tile.
  fx.k2().w_62[3] = 5;
  fx.k2().w_62[5] = 7;
  fx.gang().cash = 1000;
  fx.w.lists.fbi.reset();
  // The business's anchor is the front's at (1, 0), a part of the building
  // at (0, 0): the suspicion step moves it there.
  auto& front = city_fx::tile(fx.w, 1, 0);
  front.kind = 3;
  front.a = 0;
  front.b = 0;
  struct Week {
    std::uint8_t left;
    std::uint32_t amount, booked, cash;
  };
  const Week weeks[] = {{2, 67, 33, 967}, {1, 34, 66, 934}, {0, 0, 100, 900}};
  Kind2WeekCounts total;
  for (const auto& k : weeks) {
    SCOPED_TRACE(int(k.left));
    // Set anew before each run: the anchor must move from (1, 0) to (0, 0) every week, and the 9
    // is a mark that lasts until the looks are redrawn.
    fx.k2().rec_56.a = 1;
    fx.k2().rec_56.b = 0;
    fx.tile().base.path_12 = 9;
    auto c = fx.run();
    total.payout_tiles += c.payout_tiles;
    total.takings_tiles += c.takings_tiles;
    EXPECT_EQ(fx.building().works_weeks, k.left);
    EXPECT_EQ(fx.k2().works_cost, k.amount);
    EXPECT_EQ(fx.gang().f_504, k.booked);
    EXPECT_EQ(fx.gang().cash, k.cash);
    bool last = k.left == 0;
    // The looks are redrawn once the works end; the suspicion step follows.
    EXPECT_EQ(fx.tile().base.path_12, last ? 0 : 9);
    EXPECT_EQ(std::make_pair(fx.k2().rec_56.a, fx.k2().rec_56.b), std::make_pair(std::uint16_t{0}, std::uint16_t{0}));
    EXPECT_EQ((fx.building().bits_38_b & 0x100) != 0, last);
    // Bit 6 is the inverse of the open bit.
    EXPECT_EQ((fx.building().bits_38_b & 0x40) != 0, !last);
    EXPECT_EQ((fx.building().bits_40_lo & 0x80) != 0, !last);
  }
  EXPECT_EQ(total.payout_tiles, 3u);
  EXPECT_EQ(total.takings_tiles, 1u);
  EXPECT_EQ(fx.w.gang_slots[0].stats[11], 5u);
  EXPECT_EQ(fx.w.gang_slots[0].stats[12], 0u);
  EXPECT_EQ(fx.w.gang_slots[0].stats[13], 7u);
  EXPECT_EQ(fx.k2().w_62[3], 0);
}

TEST(Kind2Week, WithoutWeeklyPaymentsTheTakingsAreStillCollectedOnce) {
  Fx fx;
  fx.building().works_weeks = 3;
  fx.building().bits_38_a = 4;
  fx.k2().works_cost = 100;
  fx.k2().w_62[4] = 9;
  for (int week = 0; week < 2; ++week) {
    auto c = fx.run();
    EXPECT_EQ(c.takings_tiles, week == 0 ? 1u : 0u);
  }
  EXPECT_EQ(fx.building().works_weeks, 3);
  EXPECT_EQ(fx.k2().works_cost, 100u);
  EXPECT_EQ(fx.w.gang_slots[0].stats[12], 9u);
  EXPECT_EQ(fx.gang().f_508, 0u);
}

TEST(Kind2Week, TheSquadMembersGangIsPaidIntoTheSetUpBook) {
  Fx fx;
  fx.control(2);
  fx.building().works_weeks = 2;
  fx.building().bits_40_lo = 0x40;
  fx.building().bits_38_a = 4;
  // -10 / 2 = -5 is booked as 0xFFFFFFFB, the gang's cash rises from 0 to 5, and -5 remains to
  // pay. An unsigned division would give 0x7FFFFFFB.
  fx.k2().works_cost = 0xFFFFFFF6;  // -10: the division is signed
  fx.run();
  EXPECT_EQ(fx.gang().f_508, 0xFFFFFFFBu);
  EXPECT_EQ(fx.gang().cash, 5u);
  EXPECT_EQ(fx.k2().works_cost, 0xFFFFFFFBu);
}

TEST(Kind2Week, ASaleEndsTheRun) {
  struct Case {
    const char* name;
    ObjId controller;
    bool linked;
    bool sold;
  };
  // A business sells from a squad member's gang only; the run ends either way.
  const Case cases[] = {
      {"the gang itself cannot sell", 1, true, false},
      {"the squad member's gang sells", 2, true, true},
      {"a squad member without a gang", 2, false, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Fx fx;
    fx.control(k.controller);
    if (!k.linked) fx.w.obj_mut(2).links.clear();
    // Bit 0x400 asks for the sale and is cleared even when the sale fails, so a refused sale is
    // not repeated the next week.
    fx.building().bits_38_b = 0x200 | 0x100 | 0x400;
    fx.k2().business = 8;
    fx.k2().rec_56.a = 1;
    fx.w.game.economy.table_c.rows = {{500}};  // the land price of class 0: 600
    auto& front = city_fx::tile(fx.w, 1, 0);
    front.kind = 3;
    front.a = 0;
    front.b = 0;
    auto c = fx.run();
    EXPECT_EQ(c.sold, k.sold ? 1u : 0u);
    EXPECT_EQ(c.not_sold, k.sold ? 0u : 1u);
    // The price goes to the gang, and the building leaves its controller.
    EXPECT_EQ(c.sale_money, k.sold ? 600 : 0);
    EXPECT_EQ(fx.gang().cash, k.sold ? 600u : 0u);
    EXPECT_EQ(fx.w.tile_links.find(0, 0)->controller, k.sold ? Ref{} : Ref(To{k.controller}));
    // No suspicion step: the anchor stays.
    EXPECT_EQ(fx.k2().rec_56.a, 1);
    EXPECT_EQ(c.productions, 0u);
    EXPECT_EQ(c.events_created, 0u);
    EXPECT_EQ(fx.building().bits_38_b, 0x300);  // bit 10 cleared, bit 6 off while open
  }
}

TEST(Kind2Week, TheFbiOpensOneEventPerBusinessAndController) {
  Fx fx;
  fx.control(2);
  auto& hood = *fx.w.obj_mut(2).data.part<formats::save::objects::person::HoodBase>();
  hood.flags = 0x1234;
  fx.building().bits_38_b = 0x100;
  fx.k2().business = 3;
  fx.k2().suspicion = 17;  // rewritten by the suspicion step before the event
  fx.tile().base.own_x = 2;
  fx.tile().base.own_y = 1;
  // Entry 48 is the crime used for business 3: its byte6 becomes the event's weeks_left, and its
  // suspicion gives 4 * 5 = 20, which replaces the 17 before the event copies it as evidence.
  fx.w.tables.crime_types.resize(61);
  fx.w.tables.crime_types[48].byte6 = 9;
  fx.w.tables.crime_types[48].suspicion = 5;
  fx.w.crime_event_count = 40;
  auto c = fx.run();
  ASSERT_EQ(c.events_created, 1u);
  auto events = fx.w.obj(3).child_list("events");
  ASSERT_EQ(events.size(), 1u);
  ObjId e = events[0];
  const auto& ev = *fx.w.obj(e).data.get<Class::CrimeEvent>();
  EXPECT_EQ(ev.event_id, 40u);
  EXPECT_EQ(fx.w.crime_event_count, 41u);
  EXPECT_EQ(ev.crime_type, 48);
  EXPECT_EQ(fx.k2().suspicion, 20);  // four times the crime's, a tile of no business
  EXPECT_EQ(ev.evidence, 20u);
  EXPECT_EQ(ev.owner, 1u);
  EXPECT_EQ(ev.pos, (formats::save::objects::Pos{2, 1, 48, 48}));
  EXPECT_EQ(ev.weeks_left, 9);
  EXPECT_EQ(ev.room, 0x14);
  EXPECT_EQ(std::make_tuple(ev.bits_14a, ev.bits_14b, ev.bits_14c), std::make_tuple(1, 2, 0));
  EXPECT_EQ(fx.w.obj(e).links, (std::vector<Link>{world_fx::link("+0x10", Ref(To{2}))}));

  // The event stands on the tile at (2, 1): the business itself moved
  // there, with its link.
  fx.w.tile_links.push_link({0, 7, Ref(To{2}), Ref{}});
  auto& there = city_fx::tile(fx.w, 2, 1);
  there = fx.tile();
  c = fx.run();
  EXPECT_EQ(c.events_created, 0u);
  EXPECT_EQ(c.events_found, 1u);

  // A closed event no longer counts as found, so the same business and controller get a second one
  // beside it.
  fx.w.obj_mut(e).data.get<Class::CrimeEvent>()->bits_14a = 0x23;  // closed
  c = fx.run();
  EXPECT_EQ(c.events_created, 1u);
  EXPECT_EQ(fx.w.obj(3).child_list("events").size(), 2u);

  for (std::uint8_t type : {10, 15}) {
    fx.k2().business = type;
    // With the old events gone none can be found, so a sum of zero shows that types 10 and 15 open
    // none either.
    fx.w.obj_mut(3).children.clear();
    c = fx.run();
    EXPECT_EQ(c.events_created + c.events_found, 0u) << int(type);
  }
}

TEST(Kind2Week, ProductionKeepsTheLow16BitsOfTheStock) {
  struct Case {
    std::uint8_t type;
    std::uint8_t factor;
    std::uint16_t stock;
    std::uint32_t made;
    std::uint16_t kept;
  };
  // 60000 + 8079 = 68079 does not fit the 16-bit field, so 68079 - 65536 = 2543 stays.
  // business_value and v_50 still take the full 8079.
  const Case cases[] = {
      {8, 100, 60000, 8079, static_cast<std::uint16_t>(68079)},
      {8, 255, 0, 8079, 8079},
      {2, 10, 900, 100, 1000},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(int(k.type));
    Fx fx;
    fx.w.lists.fbi.reset();
    fx.building().bits_38_b = 0x100;
    fx.k2().business = k.type;
    fx.k2().v_50 = 5;
    fx.w.game.economy.illegal[k.type].raw_00[14] = k.factor;
    std::size_t entry = k.type == 8 ? 3 : 5;
    fx.k2().w_62[entry] = k.stock;
    auto c = fx.run();
    EXPECT_EQ(c.productions, 1u);
    EXPECT_EQ(fx.k2().w_62[entry], k.kept);
    EXPECT_EQ(fx.k2().business_value, k.made);
    EXPECT_EQ(fx.k2().v_50, 5 + k.made);
  }
  // Bit 0x100 is not set, so nothing is made, yet business_value is still rewritten: the old 77
  // becomes 0.
  Fx closed;
  closed.k2().business = 2;
  closed.k2().business_value = 77;
  EXPECT_EQ(closed.run().productions, 0u);
  EXPECT_EQ(closed.k2().business_value, 0u);
}

}  // namespace
