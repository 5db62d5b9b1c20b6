/*
 * Covers the three ways out of a gang: sacking, release and killing. Sacking and killing first
 * look for the person in the gang's own lists and return whether he was found; release is given a
 * hood directly. Those who leave alive end in row 5, the free people, and the dead in row 11. The
 * tests also follow the side effects on others: loyalty, fear, hostility, and the crime events and
 * court cases of a held hood.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "formats/save/objects/crime_event.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/gangs/roster_fx.hpp"

namespace {

using namespace roster_fx;
namespace roster = sim::gangs::roster;
namespace person = formats::save::objects::person;

bool in(const std::vector<ObjId>& ids, ObjId id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Entry 0 is the one for gang slot 0, the slot of GANG in these worlds.
std::uint8_t fear(const World& w, ObjId id) { return w.obj(id).data.actor()->fear[0]; }
std::uint8_t hostility(const World& w, ObjId id) { return w.obj(id).data.actor()->hostility[0]; }

// Sacking a lieutenant breaks up his whole unit: his squad and then his gangster's hood move to
// the end of the pool, and his own lists end empty. The other cases take out one person and leave
// the rest in order.
TEST(Sacking, FindsThePersonWhereverTheGangKeepsHim) {
  struct Case {
    const char* what;
    ObjId person;
    bool found;
    std::vector<ObjId> pool, squad, led, lts;
  };
  const std::vector<ObjId> pool{POOL_A, POOL_B}, squad{SQUAD_A, SQUAD_B}, led{LED}, lts{LT};
  const Case cases[] = {
      {"accountant", ACCOUNTANT, true, pool, squad, led, lts},
      {"pool hood", POOL_A, true, {POOL_B}, squad, led, lts},
      {"squad hood", SQUAD_A, true, pool, {SQUAD_B}, led, lts},
      {"gangster's hood", LED, true, pool, squad, {}, lts},
      {"lieutenant", LT, true, {POOL_A, POOL_B, SQUAD_A, SQUAD_B, LED}, {}, {}, {}},
      {"free hood", FREE, false, pool, squad, led, lts},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w = gang_world();
    // Read before the sack, which for a lieutenant adds two objects: the gangster's new hood gets
    // this id and the lieutenant's the one after it.
    const auto next = static_cast<ObjId>(w.objects.size());
    EXPECT_EQ(roster::sack(w, GANG, c.person), c.found);
    // A lieutenant's gangster joins the pool as a new hood, the lieutenant
    // the free people as another.
    auto pool = c.pool;
    if (c.person == LT) pool.push_back(next);
    EXPECT_EQ(list(w, GANG, "hoods_a"), pool);
    EXPECT_EQ(list(w, LT, "hoods_a"), c.squad);
    EXPECT_EQ(list(w, GANGSTER, "hoods"), c.led);
    EXPECT_EQ(list(w, GANG, "t1f_a"), c.lts);
    // The free hood is in row 5 from the start, so for him this holds although nothing was sacked.
    EXPECT_TRUE(in(w.lists.rows[5], c.person == LT ? next + 1 : c.person));
  }
}

TEST(Sacking, CostsLoyaltyAndMatchesBySavedIdentifier) {
  World w = gang_world();
  for (ObjId id : roster::loyalty_members(w, GANG)) hood_part(w.obj_mut(id)).loyalty = 50;
  hood_part(w.obj_mut(FREE)).flags |= 1u << 21;
  // The sack finds nobody and returns false, yet the members still lose 2 loyalty, from 50 to 48.
  EXPECT_FALSE(roster::sack(w, GANG, FREE));
  EXPECT_EQ(hood_part(w, POOL_A).loyalty, 48);
  EXPECT_EQ(hood_part(w, LT).loyalty, 48);
  // FREE carries the squad hood's identifier: the squad hood goes in his place.
  w.obj_mut(FREE).data.actor()->game_id = 1003;
  EXPECT_TRUE(roster::sack(w, GANG, FREE));
  EXPECT_EQ(list(w, LT, "hoods_a"), std::vector<ObjId>{SQUAD_B});
  // FREE was there already; the hood who shared his identifier is added behind him.
  EXPECT_EQ(w.lists.rows[5], (std::vector<ObjId>{FREE, SQUAD_A}));
}

// A released hood goes back to slot 15, held in the low five bits of his flags, and his hostility
// rises by 64, here from 10 to 74. Three of his links are dropped, while "+0x78" is turned from
// the gangster to the gang.
TEST(Release, FreesTheHood) {
  World w = gang_world();
  auto& a = *w.obj_mut(POOL_A).data.actor();
  a.hostility[0] = 10;
  w.obj_mut(POOL_A).links.push_back(Link{"+0x74", {0, 0, 0}, To{GANG}});
  w.obj_mut(POOL_A).links.push_back(Link{"+0x78", {0, 0, 0}, To{GANGSTER}});
  w.obj_mut(POOL_A).links.push_back(Link{"+0xBC", {0, 0, 0}, To{LT}});
  w.obj_mut(POOL_A).links.push_back(Link{"+0xC0", {0, 0, 0}, To{LT}});
  roster::release(w, GANG, POOL_A);
  EXPECT_EQ(list(w, GANG, "hoods_a"), std::vector<ObjId>{POOL_B});
  EXPECT_EQ(w.lists.rows[5], (std::vector<ObjId>{FREE, POOL_A}));
  EXPECT_EQ(hood_part(w, POOL_A).flags & 31, 15u);
  EXPECT_EQ(hostility(w, POOL_A), 74);
  EXPECT_EQ(fix_fx::targets(w, POOL_A, "+0x78"), std::vector<ObjId>{GANG});
  for (auto name : {"+0x74", "+0xBC", "+0xC0"}) EXPECT_TRUE(fix_fx::targets(w, POOL_A, name).empty()) << name;
  // High hostility saturates; a hood not alive is retired, not freed.
  World v = gang_world();
  // 192 + 64 is 256, the first sum that no longer fits a byte, so it must stop at 255 and not wrap
  // to 0.
  v.obj_mut(POOL_B).data.actor()->hostility[0] = 192;
  v.obj_mut(POOL_B).data.actor()->bits_24b = 1;
  roster::release(v, GANG, POOL_B);
  EXPECT_EQ(hostility(v, POOL_B), 255);
  EXPECT_EQ(v.lists.rows[5], std::vector<ObjId>{FREE});
  EXPECT_EQ(v.lists.rows[11], std::vector<ObjId>{POOL_B});
}

// A held hood, the second of four perpetrators of a police crime event.
struct HeldCase {
  World w = gang_world();
  ObjId police = 0, event = 0;
  // The stage decides what release does with the event, so each test passes its own. The police
  // head is added before the event because he owns it.
  HeldCase(std::uint8_t stage) {
    police = w.add_object(Class::PoliceHead, world_fx::obj(Class::PoliceHead).data);
    w.lists.police = police;
    person::CrimeEvent e;
    e.event_id = 77;
    e.bits_14a = stage;
    event = w.add_object(Class::CrimeEvent, ObjData(e), Owner{police, "events"});
    std::uint32_t place = 0;
    // The first number of each link is the perpetrator's place, 0 to 3, which release has to
    // renumber.
    for (ObjId p : {POOL_A, POOL_B, SQUAD_A, SQUAD_B}) w.obj_mut(event).links.push_back(Link{"+0x10", {place++, 0, 0}, To{p}});
    w.obj_mut(event).links.push_back(Link{"+0x44", {0, 0, 0}, To{LT}});
    // Bit 7 marks the hood as held; the other two get slot 15 and no other bit, so a mark in bit 6
    // can only come from the release.
    hood_part(w.obj_mut(POOL_B)).flags |= 1u << 7;
    hood_part(w.obj_mut(SQUAD_A)).flags = 15;
    hood_part(w.obj_mut(SQUAD_B)).flags = 15;
    w.reindex();
  }
};

// At stage 2 the event is split: POOL_B moves to a copy at stage 7 with the same number and the
// same "+0x44" link, and a new court case is opened for it. The first event stays with the other
// three.
TEST(Release, HeldHoodLeavesHisCrimeEvents) {
  HeldCase c(2);
  World& w = c.w;
  const ObjId split = static_cast<ObjId>(w.objects.size());
  roster::release(w, GANG, POOL_B);
  EXPECT_EQ(fix_fx::targets(w, c.event, "+0x10"), (std::vector<ObjId>{POOL_A, SQUAD_A, SQUAD_B}));
  // SQUAD_B moves up from place 3 to place 2, so no gap is left.
  EXPECT_EQ(fix_fx::named(w, c.event, "+0x10")[2].first, (std::array<std::uint32_t, 3>{2, 0, 0}));
  ASSERT_EQ(w.obj(split).cls, Class::CrimeEvent);
  const auto& copy = *w.obj(split).data.get<Class::CrimeEvent>();
  EXPECT_EQ(copy.event_id, 77u);
  EXPECT_EQ(copy.bits_14a, 7);
  EXPECT_EQ(copy.room, 15);
  EXPECT_EQ(list(w, c.police, "events"), (std::vector<ObjId>{c.event, split}));
  EXPECT_EQ(fix_fx::targets(w, split, "+0x44"), std::vector<ObjId>{LT});
  EXPECT_EQ(fix_fx::targets(w, split, "+0x10"), std::vector<ObjId>{POOL_B});
  // The fixture's own event is not counted, only the copy.
  EXPECT_EQ(w.crime_event_count, 1u);
  ASSERT_EQ(w.game.chunk16.cases.size(), 1u);
  const auto& cs = w.game.chunk16.cases[0];
  EXPECT_EQ((std::array<int, 6>{cs.state, cs.countdown, cs.police, cs.verdict, cs.b_4, cs.event}),
            (std::array<int, 6>{3, 1, 1, 2, 0, 77}));
  // The perpetrator after him is not examined, the next one of his slot 15
  // is marked; the one before is of slot 0.
  EXPECT_EQ(hood_part(w, SQUAD_A).flags & (1u << 6), 0u);
  EXPECT_NE(hood_part(w, SQUAD_B).flags & (1u << 6), 0u);
  EXPECT_EQ(hood_part(w, POOL_A).flags & (1u << 6), 0u);
}

// At stage 5 no copy is made: the event itself goes to stage 7 and its existing case is updated.
TEST(Release, HeldHoodInACourtStageEvent) {
  HeldCase c(5);
  World& w = c.w;
  formats::save::misc::Chunk16Entry other, mine;
  other.event = 12;
  mine.police = 1;
  mine.event = 77;
  // The matching case comes second, so taking the first one would be noticed.
  w.game.chunk16.cases = {other, mine};
  // The FBI holds an event of the same number: a police case is not
  // looked up there.
  const ObjId fbi = w.add_object(Class::FbiHead, world_fx::obj(Class::FbiHead).data);
  w.lists.fbi = fbi;
  person::CrimeEvent decoy;
  decoy.event_id = 77;
  decoy.bits_14a = 5;
  const ObjId fbi_event = w.add_object(Class::CrimeEvent, ObjData(decoy), Owner{fbi, "events"});
  const std::size_t objects = w.objects.size();
  roster::release(w, GANG, POOL_B);
  EXPECT_EQ(w.objects.size(), objects);
  EXPECT_EQ(w.obj(c.event).data.get<Class::CrimeEvent>()->bits_14a, 7);
  EXPECT_EQ(w.obj(fbi_event).data.get<Class::CrimeEvent>()->bits_14a, 5);
  // State 3 and countdown 1 in one number: 3 + 1 * 256 = 259.
  EXPECT_EQ(w.game.chunk16.cases[1].state | w.game.chunk16.cases[1].countdown << 8, 259);
  EXPECT_EQ(w.game.chunk16.cases[1].verdict, 2);
  EXPECT_EQ(w.game.chunk16.cases[0].verdict, 0);
  EXPECT_EQ(fix_fx::targets(w, c.event, "+0x10"), (std::vector<ObjId>{POOL_A, SQUAD_A, SQUAD_B}));
  EXPECT_NE(hood_part(w, SQUAD_B).flags & (1u << 6), 0u);
}

// Everyone listed as frightened or angered must stand at exactly 16; people not listed are not
// checked, so an empty list claims nothing.
TEST(Killing, RetiresAndFrightens) {
  struct Case {
    const char* what;
    ObjId person;
    bool found;
    std::vector<ObjId> frightened, angered;
  };
  const Case cases[] = {
      {"accountant", ACCOUNTANT, true, {}, {}},
      {"pool hood", POOL_A, true, {POOL_B}, {}},
      {"lieutenant", LT, true, {SQUAD_A, SQUAD_B, LED, GANGSTER}, {}},
      {"squad hood", SQUAD_A, true, {LT, SQUAD_B, LED, GANGSTER}, {LT}},
      {"free hood", FREE, false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w = gang_world();
    for (ObjId id : roster::loyalty_members(w, GANG)) hood_part(w.obj_mut(id)).loyalty = 50;
    EXPECT_EQ(roster::kill(w, GANG, c.person), c.found);
    // The pool loses 10 loyalty in each case, even when the person is not found.
    EXPECT_EQ(hood_part(w, POOL_B).loyalty, 40);
    // A squad hood ends in life state 3, the others found in 2, and the free hood stays at 0.
    EXPECT_EQ(w.obj(c.person).data.life_state(), c.found ? std::optional<std::uint8_t>(c.person == SQUAD_A ? 3 : 2)
                                                         : std::optional<std::uint8_t>(0));
    for (ObjId id : c.frightened) EXPECT_EQ(fear(w, id), 16) << id;
    for (ObjId id : c.angered) EXPECT_EQ(hostility(w, id), 16) << id;
    // A lieutenant takes his gangster with him, and the gangster is retired first.
    const std::vector<ObjId> retired = c.person == LT ? std::vector<ObjId>{GANGSTER, LT} : std::vector<ObjId>{c.person};
    if (c.found) { EXPECT_EQ(w.lists.rows[11], retired); }
  }
  // The gang's accountant angers the free accountants and frightens the lawyer.
  World w = gang_world();
  const ObjId lawyer = w.add_object(Class::Lawyer, world_fx::obj(Class::Lawyer, 1011).data, Owner{GANG, "t1b"});
  const ObjId free_accountant = w.add_object(Class::Accountant, world_fx::obj(Class::Accountant, 1012).data);
  w.lists.rows[5].push_back(free_accountant);
  EXPECT_TRUE(roster::kill(w, GANG, ACCOUNTANT));
  EXPECT_EQ(fear(w, lawyer), 16);
  EXPECT_EQ(hostility(w, free_accountant), 16);
  // Anger goes by class: the free hood in the same row is not touched.
  EXPECT_EQ(hostility(w, FREE), 0);
  // A hood in a squad's second list is not searched.
  World v = gang_world();
  v.obj_mut(LT).children.push_back(ChildList{"hoods_b", {FREE}});
  EXPECT_FALSE(roster::kill(v, GANG, FREE));
}

}  // namespace
