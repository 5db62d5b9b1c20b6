/*
 * Checks the weekly upkeep of a gang's people: ageing of counters, pay against loyalty, the return
 * to headquarters, and the booking of takings into the gang's cash. The tests build their world
 * from the city gang of the fixture, and all but the first start from linked_gang(), where
 * everybody is content, then disturb just the fields that matter. Each call changes the world and
 * also adds to a Record of counters, so the tests compare both. gangster_week covers the gangster
 * and the hoods under him, so its record also shows the member counts.
 */
#include "sim/gangs/takings.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "formats/save/objects/gang.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/gangs/roster_fx.hpp"

namespace {

using namespace roster_fx;
namespace roster = sim::gangs::roster;
namespace takings = sim::gangs::takings;
namespace person = formats::save::objects::person;
using Record = takings::MemberWeekRecord;
using Pos = formats::save::objects::Pos;

bool in(const std::vector<ObjId>& ids, ObjId id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The city gang with every member linked to it, paid what he asks and loyal.
World linked_gang() {
  World w = city_gang();
  // Equal wages and loyalty 100 leave no reason to go, so a departure in a test comes from what
  // that test changes. Position (1, 1) differs from the headquarters at (3, 4), which makes a move
  // home visible.
  for (ObjId id : roster::loyalty_members(w, GANG)) {
    w.obj_mut(id).links.push_back(Link{"+0x74", {0, 0, 0}, To{GANG}});
    auto& h = hood_part(w.obj_mut(id));
    h.wage_paid = 999;
    h.wage_demanded = 999;
    h.loyalty = 100;
    w.obj_mut(id).data.actor()->base.pos = {1, 1, 0, 0};
  }
  return w;
}

// The game ids of the persons reported found, in filing order.
std::vector<std::uint32_t> found_reports(const World& w) {
  std::vector<std::uint32_t> out;
  for (const auto& e : w.game.report.entries)
    if (e.kind == 1) out.push_back(e.v_04);
  return out;
}

TEST(MemberWeek, WithoutAGangNothingIsCounted) {
  World w = city_gang();
  Record r;
  // A full copy, so the later comparison catches a change to any field of the person and not just
  // to the counters.
  const auto before = w.obj(FREE);
  takings::member_week(w, FREE, r);
  EXPECT_EQ(r, Record{});
  EXPECT_EQ(w.obj(FREE), before);
}

TEST(MemberWeek, CountersAndTheWayHome) {
  struct Case {
    std::uint8_t bits_a0, bits_a0_after;
  };
  // The byte holds two counters: the upper three bits count up weekly, and when they wrap from 7
  // to 0 the lower five bits drop by one, but not below zero. So 10 (0 and 10) becomes 42 (1 and
  // 10), 230 (7 and 6) becomes 5 (0 and 5), and 224 (7 and 0) becomes 0.
  for (const Case c : {Case{223, 255}, Case{224, 0}, Case{230, 5}, Case{10, 42}}) {
    World w = linked_gang();
    auto& h = hood_part(w.obj_mut(POOL_A));
    h.bits_a0 = c.bits_a0;
    // Bit 20 is the one that makes him leave, whatever his loyalty; the hoods test below uses it
    // alone for that.
    h.flags |= 1u << 5 | 1u << 18 | 1u << 20 | 1u << 23;
    h.loyalty = 200;  // wants to leave all the same
    h.suspicion = 100;
    h.time_served = 7;
    h.routes.resize(2);
    h.base.base.route.emplace();
    w.obj_mut(POOL_A).data.part<person::Hood>()->weapon = 3;
    w.obj_mut(POOL_A).links.push_back(Link{"+0x2C", {0, 0, 0}, To{LT}});
    w.obj_mut(POOL_A).links.push_back(Link{"route.+0x1C", {0, 0, 0}, To{LT}});
    Record r;
    takings::member_week(w, POOL_A, r);
    const auto& after = hood_part(w, POOL_A);
    EXPECT_EQ(after.bits_a0, c.bits_a0_after) << int{c.bits_a0};
    EXPECT_EQ(after.flags, 1u << 21 | 15);  // 5, 18, 20 and 23 cleared; freed: slot 15
    EXPECT_EQ(after.suspicion, 90);
    EXPECT_EQ(after.time_served, 8);
    EXPECT_TRUE(after.routes.empty());
    EXPECT_FALSE(after.base.base.route);
    EXPECT_EQ(w.obj(POOL_A).data.part<person::Hood>()->weapon, 0);
    // The links to the lieutenant and the "+0x74" link to the gang are gone; the one that remains
    // is a "+0x78" link the setup here did not add.
    EXPECT_TRUE(w.obj(POOL_A).links.size() == 1 && w.obj(POOL_A).links[0].field == "+0x78");
    // Gone from the gang: freed at the headquarters, reported found.
    EXPECT_EQ(r[Record::SACKED], 1u);
    EXPECT_EQ(r[Record::MOVED_HOME], 1u);
    EXPECT_EQ(r[Record::MEMBER_WEEKS], 1u);
    // Being freed moves him between lists: out of the gang's hoods and onto the end of row 5.
    EXPECT_EQ(list(w, GANG, "hoods_a"), std::vector<ObjId>{POOL_B});
    EXPECT_EQ(w.lists.rows[5].back(), POOL_A);
    EXPECT_EQ(found_reports(w), std::vector<std::uint32_t>{w.obj(POOL_A).data.actor()->game_id});
    EXPECT_EQ(w.obj(POOL_A).data.actor()->base.pos, (Pos{3, 4, 10, 20}));
  }
}

// The drop for poor pay comes before the loyalty test, so 20 ends at 16 and stays, while 19 ends
// at 15 and goes. Flag bit 7 holds a member: even at loyalty 0 he is neither freed nor moved, and
// his street_kind stays as it was.
TEST(MemberWeek, LoyaltyHeldMembersAndTheHeadquarters) {
  struct Case {
    const char* what;
    std::uint8_t loyalty;
    bool held;
    Pos hq;
    bool sacked, moved;
    std::uint8_t street_kind;
  };
  const Pos home{3, 4, 10, 20}, off{-1, 4, 0, 0};
  const Case cases[] = {
      {"loyalty 20 falls to 16", 20, false, home, false, true, 0},
      {"loyalty 19 falls to 15", 19, false, home, true, true, 0},
      {"held at loyalty 0", 0, true, home, false, false, 99},
      {"headquarters off the city", 20, false, off, false, false, 54},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w = linked_gang();
    w.obj_mut(GANG).data.get<Class::Gang>()->pos_2d0 = c.hq;
    w.obj_mut(POOL_A).data.part<person::Hood>()->skills.fill(60);
    const auto demand = roster::demand_now(w, POOL_A);
    // Above 100, a shortfall of 21 is less than 21 % of the demand, inside the band the case
    // names, and the subtraction below cannot go negative.
    ASSERT_GT(demand, 100);
    auto& h = hood_part(w.obj_mut(POOL_A));
    h.wage_demanded = static_cast<std::uint16_t>(demand);
    h.wage_paid = static_cast<std::uint16_t>(demand - 21);  // under 24 % short: loyalty - 4
    h.loyalty = c.loyalty;
    h.base.street_kind = 99;
    if (c.held) h.flags |= 1u << 7;
    Record r;
    takings::member_week(w, POOL_A, r);
    EXPECT_EQ(r[Record::SACKED], c.sacked ? 1u : 0u);
    EXPECT_EQ(r[Record::MOVED_HOME], c.moved ? 1u : 0u);
    EXPECT_EQ(in(w.lists.rows[5], POOL_A), c.sacked);
    const Pos start{1, 1, 0, 0};
    // With the headquarters at x = -1 he keeps his old position, but street_kind still changes, to
    // 54.
    EXPECT_EQ(w.obj(POOL_A).data.actor()->base.pos, c.moved ? c.hq : start);
    EXPECT_EQ(hood_part(w, POOL_A).base.street_kind, c.street_kind);
    EXPECT_EQ(w.obj(POOL_A).data.actor()->hostility[0], c.sacked ? 68 : 4);  // underpaid; 64 more when freed
    if (!c.sacked) {
      EXPECT_EQ(hood_part(w, POOL_A).loyalty, c.held ? 0 : c.loyalty - 4);
    }
  }
}

// A gangster who loses his post books nothing and keeps both his 1000 takings and the old skim.
// One who keeps it hands over the takings less the skim: 1000 - 30 = 970 while he still skims, the
// full 1000 once the skim is reset to 0.
TEST(GangsterWeek, PostsAndSkims) {
  struct Case {
    const char* what;
    std::uint8_t kind;
    bool occupied, g8;
    std::uint8_t hostility;
    bool kept;
    std::uint32_t skim, cash, legal, illegal;
  };
  const Case cases[] = {
      {"kind 9 without occupant", 9, false, false, 0, false, 30, 0, 0, 0},
      {"kind 5 keeps his post, cash only", 5, false, false, 0, true, 0, 1000, 0, 0},
      {"kind 3 he holds", 3, true, false, 0, true, 0, 1000, 1000, 0},
      {"kind 2 he holds", 2, true, false, 0, true, 0, 1000, 0, 1000},
      {"hostile and paid in full keeps skimming", 5, false, false, 100, true, 30, 970, 0, 0},
      {"hostile and paid in full, G8 on", 5, false, true, 100, true, 0, 1000, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w = linked_gang();
    city_fx::tile(w, 7, 2).kind = c.kind;
    // Tile (7, 2) lies in block 1, since 7 / 5 = 1, at index 7 % 5 + 5 * 2 = 12. The link there
    // must name the same tile as the spot set below, or he would not count as its occupant.
    if (c.occupied)
      w.tile_links.push_link(sim::world::TileLink{1, 12, To{GANGSTER}, sim::world::object::Null{}});
    auto& a = *w.obj_mut(GANGSTER).data.actor();
    a.spot_x = 7;
    a.spot_y = 2;
    a.bits_24b = 1;
    a.hostility[0] = c.hostility;
    auto& g = *w.obj_mut(GANGSTER).data.get<Class::Gangster>();
    // 0x1D is bit 0 plus bits 2 to 4. The week clears the upper three in either outcome, so a kept
    // post leaves 0x01 and a lost one 0x00.
    g.squad_flags = 0x1D;  // posted, bits 2 to 4 set
    g.takings = 1000;
    g.skimmed = 30;
    w.obj_mut(GANGSTER).links.push_back(Link{"+0xC0", {0, 0, 0}, To{GANGSTER}});
    w.obj_mut(GANGSTER).links.push_back(Link{"+0x154", {0, 0, 0}, To{LED}});
    Record r;
    takings::gangster_week(w, 0, GANGSTER, c.g8, false, r);
    const auto& after = *w.obj(GANGSTER).data.get<Class::Gangster>();
    EXPECT_EQ(after.squad_flags, c.kept ? 0x01 : 0x00);
    // He is placed on his spot even in the case where the post is lost.
    EXPECT_EQ(w.obj(GANGSTER).data.actor()->base.pos, (Pos{7, 2, 0, 0}));
    EXPECT_EQ(w.obj(GANGSTER).data.actor()->bits_24b, 0);
    EXPECT_EQ(r[Record::POSTS_LOST], c.kept ? 0u : 1u);
    EXPECT_EQ(r[Record::POSTED_TAKINGS], c.kept ? 1u : 0u);
    EXPECT_EQ(after.skimmed, c.skim);
    EXPECT_EQ(after.takings, c.kept ? 0u : 1000u);
    const auto& gang = *w.obj(GANG).data.get<Class::Gang>();
    EXPECT_EQ(gang.cash, c.cash);
    EXPECT_EQ(gang.legal_income, c.legal);
    EXPECT_EQ(gang.illegal_income, c.illegal);
    EXPECT_EQ(r[Record::BOOKED], c.cash);
    EXPECT_EQ(r[Record::LEGAL], c.legal);
    EXPECT_EQ(r[Record::ILLEGAL], c.illegal);
    EXPECT_TRUE(fix_fx::targets(w, GANGSTER, "+0x154").empty());
    // The two links differ: "+0x154" goes in every case, while "+0xC0" goes when the post is kept
    // and is still there when it is lost.
    EXPECT_EQ(fix_fx::targets(w, GANGSTER, "+0xC0").empty(), c.kept);
  }
}

// Without gw6, a hood leaving in mid-pass ends the pass: the gangster, the first hood and the
// leaver make 3 member weeks, and the third hood's time_served stays 0. With gw6 the pass goes on
// to him, which makes 4.
TEST(GangsterWeek, HoodsPassStopsWhenAHoodLeaves) {
  for (const bool gw6 : {false, true}) {
    SCOPED_TRACE(gw6);
    World w = linked_gang();
    std::vector<ObjId> hoods{LED};
    for (std::uint32_t gid : {1020u, 1021u}) {
      const ObjId id = w.add_object(Class::Hood, world_fx::obj(Class::Hood, gid).data, Owner{GANGSTER, "hoods"});
      auto& h = hood_part(w.obj_mut(id));
      h.flags = 0;
      h.wage_paid = h.wage_demanded = 999;
      h.loyalty = 100;
      w.obj_mut(id).links.push_back(Link{"+0x74", {0, 0, 0}, To{GANG}});
      hoods.push_back(id);
    }
    hood_part(w.obj_mut(hoods[1])).flags |= 1u << 20;  // the second leaves
    w.reindex();
    Record r;
    takings::gangster_week(w, 0, GANGSTER, false, gw6, r);
    EXPECT_EQ(r[Record::GANGSTER_WEEKS], 1u);
    EXPECT_EQ(r[Record::SACKED], 1u);
    EXPECT_EQ(r[Record::HOOD_STOPS], gw6 ? 0u : 1u);
    EXPECT_EQ(r[Record::MEMBER_WEEKS], gw6 ? 4u : 3u);  // the gangster and his hoods
    EXPECT_EQ(list(w, GANGSTER, "hoods"), (std::vector<ObjId>{LED, hoods[2]}));
    EXPECT_EQ(hood_part(w, hoods[2]).time_served, gw6 ? 1 : 0);
  }
}

TEST(LieutenantBooking, FreshOrAccumulated) {
  for (const bool fresh : {true, false}) {
    SCOPED_TRACE(fresh);
    World w = linked_gang();
    auto& a = *w.obj_mut(LT).data.actor();
    a.hostility[0] = 100;
    // He still demands 999 from linked_gang(), so 10 leaves him badly underpaid as well as
    // hostile.
    hood_part(w.obj_mut(LT)).wage_paid = 10;
    auto& lt = *w.obj_mut(LT).data.get<Class::Lieutenant>();
    lt.legal_takings = 100;
    lt.illegal_takings = 200;
    lt.base.takings = 50;
    lt.base.takings_total = 1000;
    Record r;
    takings::lieutenant_booking(w, 0, LT, fresh, true, r);
    const auto& after = *w.obj(LT).data.get<Class::Lieutenant>();
    // Skims (100 * 178) >> 8 = 69 and (200 * 178) >> 8 = 139.
    EXPECT_EQ(after.base.takings_total, fresh ? 350u : 1350u);
    EXPECT_EQ(after.base.skimmed, 208u);
    EXPECT_EQ(after.legal_takings + after.illegal_takings + after.base.takings, 0u);
    const auto& gang = *w.obj(GANG).data.get<Class::Gang>();
    // Each kind of income is booked net of its own skim: 100 - 69 = 31 legal and 200 - 139 = 61
    // illegal. The plain takings of 50 reach the cash without counting as either.
    EXPECT_EQ(gang.legal_income, 31u);
    EXPECT_EQ(gang.illegal_income, 61u);
    // The cash follows takings_total, not just this week's sum: a fresh booking gives 350 - 208 =
    // 142, an accumulated one 1350 - 208 = 1142, with the earlier 1000 included.
    EXPECT_EQ(gang.cash, after.base.takings_total - 208u);
    EXPECT_EQ(r[Record::BOOKED], gang.cash);
    EXPECT_EQ(r[Record::LIEUTENANT_BOOKINGS], 1u);
  }
}

}  // namespace
