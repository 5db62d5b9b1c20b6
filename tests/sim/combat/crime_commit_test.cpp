/*
 * Checks how a deed becomes a crime event: who is linked as perpetrator, where it is placed, how
 * much suspicion it brings, and who tips the police. `commit` makes the event for a given squad,
 * `commit_crime` first finds the acting leader and takes place and type from the person's current
 * order, and the tip functions add a report when the victim likes the gang enough. The tests share
 * a street city whose police object must exist, since without it no event is made. Working copies
 * from `load` supply the order, while the effects are read back from the world.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "sim/combat/crime_commit.hpp"
#include "sim/combat/crime_commit/events.hpp"
#include "sim/combat/support/street_run.hpp"
#include "sim/law/court_week/linked.hpp"
#include "sim/map/path/street_fx.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/services.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace world_fx;
using namespace sim::combat::crime_commit;
using sim::law::court_week::linked;
using sim::world::Person;
namespace rec = formats::save::objects::person;

// The same numbers serve as crime types and as order types: `commit` gets them directly,
// `commit_crime` reads them from the current order.
constexpr std::uint8_t EXTORT = 18, INTIMIDATE = 19, ASSAULT = 24, BOMB = 25, KILL = 26, SMASH = 27;

// A 20 x 20 street city with the police, gang object `gang` in slot 1, and a
// squad of gang 1 at (10, 10) whose two hoods stand beside him.
struct Fx : street_run::StreetRun {
  ObjId gang = 0, squad = 0, hood_a = 0, hood_b = 0;

  Fx() : StreetRun(4, 4) {
    // A fixed state keeps the draws that thin out witnesses repeatable.
    w.rng.state = 12345;
    w.lists.police = w.add_object(Class::PoliceHead, blank(Class::PoliceHead));
    gang = w.add_object(Class::Gang, blank(Class::Gang));
    w.gang_slots.resize(4);
    w.gang_slots[1].gang = gang;
    w.tables.crime_types.resize(32);
    // A flat 80 for each type, so the expected values come from the victim and the witnesses
    // alone: 40 is half of it and 8 a tenth.
    for (auto& row : w.tables.crime_types) row.suspicion = 80;
    squad = gangster(Class::Gangster, 10, 10, 1);
    hood_a = gangster(Class::Hood, 10, 11, 1);
    // Deliberately flagged with gang 2, though he serves the gang 1 squad, so that the event's
    // gang shows whose flags were read last.
    hood_b = gangster(Class::Hood, 11, 11, 2);
    auto& s = w.obj_mut(squad);
    s.children.push_back({"hoods", {hood_a, hood_b}});
    s.links.push_back(link("+0x74", To{gang}));
  }
  // Unlike `civilian`, this does not enter the person in the tile's list of people.
  ObjId gangster(Class c, std::int16_t x, std::int16_t y, std::uint8_t g) {
    auto o = person(c, x, y);
    o.data.part<rec::HoodBase>()->flags = g;
    return w.add_object(c, o.data);
  }
  // A person at (x, y) with the given feelings toward gang 1.
  ObjId civilian(std::int16_t x, std::int16_t y, std::uint8_t hostility = 100, std::uint8_t attitude = 0,
                 Class c = Class::Civilian) {
    auto o = person(c, x, y);
    // Index 1 is the gang number; feelings toward the other gangs stay as `person` made them.
    o.data.actor()->hostility[1] = hostility;
    o.data.actor()->fear[1] = 10;
    o.data.actor()->attitude[1] = attitude;
    const ObjId id = w.add_object(c, o.data);
    w.tile_people.join(id, x, y);
    return id;
  }
  rec::HoodBase& hb(ObjId id) { return *w.obj_mut(id).data.part<rec::HoodBase>(); }
  // The optional is dereferenced unchecked, so `id` must belong to a person.
  Person load(ObjId id) { return *Person::load(w, id); }
  // Perpetrators hang on "+0x10" in the order they were added. The tests below read the witnesses
  // from "+0x1C" and the victim from "+0x44".
  std::vector<ObjId> perps(ObjId e) const { return linked(w, e, "+0x10"); }
};

TEST(CrimeCommit, SquadCrimeByVictim) {
  struct Case {
    Class victim;
    std::uint8_t type;
    std::uint16_t suspicion;
    std::uint8_t bits_a0;  // the squad's, from 0xFF
    std::int32_t crimes;
  };
  // Killing police adds 2 within the low five bits of `bits_a0` and wraps there: 31 + 2 = 33
  // leaves 1, so 0xFF becomes 0xE1 with the upper three bits untouched.
  for (const auto& c : {Case{Class::Policeman, KILL, 40, 0xE1, 1},    // a policeman: half, two more kills
                        Case{Class::PoliceSquad, KILL, 40, 0xE1, 1},
                        Case{Class::FbiLeader, KILL, 80, 0xE1, 1},    // police, but no cut
                        Case{Class::Judge, KILL, 80, 0xFF, 1},    // class 16 is no police
                        Case{Class::Hood, KILL, 8, 0xFF, 1},    // a tenth
                        Case{Class::Gangster, KILL, 8, 0xFF, 1},
                        Case{Class::Civilian, KILL, 80, 0xFF, 1},
                        Case{Class::Policeman, EXTORT, 40, 0xFF, 0},  // not counted, no kill
                        Case{Class::Policeman, BOMB, 40, 0xFF, 1}}) {
    Fx fx;
    fx.hb(fx.squad).bits_a0 = 0xFF;
    // The low five bits hold 30, so adding 2 wraps them to 0 and leaves only 0x20.
    fx.hb(fx.hood_a).bits_a0 = 0x3E;
    const ObjId v = fx.civilian(12, 10, 0, 0, c.victim);
    const auto e = commit(fx.w, fx.run, nullptr, fx.squad, {0, 0, c.type}, true, v);
    ASSERT_TRUE(e) << int(c.victim);
    EXPECT_EQ(fx.hb(fx.squad).suspicion, c.suspicion);
    EXPECT_EQ(fx.hb(fx.hood_b).suspicion, c.suspicion);
    EXPECT_EQ(fx.hb(fx.squad).bits_a0, c.bits_a0);
    EXPECT_EQ(fx.hb(fx.hood_a).bits_a0, c.bits_a0 == 0xE1 ? 0x20 : 0x3E);
    // Counted once per deed, not once per perpetrator: three men took part.
    EXPECT_EQ(fx.w.week_state.crimes[1], c.crimes);
    EXPECT_EQ(fx.perps(*e), (std::vector<ObjId>{fx.squad, fx.hood_a, fx.hood_b}));
    const auto& ev = *fx.w.obj(*e).data.get<Class::CrimeEvent>();
    EXPECT_EQ(ev.room, 2);  // the last perpetrator's gang
    // The victim's tile wins over the (0, 0) passed in.
    EXPECT_EQ(ev.pos, (formats::save::objects::Pos{12, 10, 48, 48}));
    // The outer optional is set and the inner one empty: the run holds an entry for the squad that
    // names nobody, which differs from having no entry.
    EXPECT_EQ(sim::people::squad_cursor_take(fx.run, fx.squad), std::make_optional(std::optional<ObjId>{}));
  }
}

TEST(CrimeCommit, RefusalsMakeNoEvent) {
  struct Case {
    const char* what;
    int victim;  // 0 the squad, 1 a hood of his, 2 a rival squad, 3 a policeman
    std::uint8_t type;
    bool police;
  };
  // Against a rival squad the four lesser deeds are refused, while the same victim with KILL
  // passes at the end of the test.
  for (const auto& c : {Case{"himself", 0, KILL, true}, Case{"his own hood", 1, KILL, true},
                        Case{"extort a squad", 2, EXTORT, true}, Case{"intimidate a squad", 2, INTIMIDATE, true},
                        Case{"assault a squad", 2, ASSAULT, true}, Case{"smash a squad", 2, SMASH, true},
                        Case{"no police", 3, KILL, false}}) {
    Fx fx;
    if (!c.police) fx.w.lists.police.reset();
    const ObjId rival = fx.gangster(Class::Gangster, 12, 10, 3);
    const ObjId cop = fx.civilian(12, 11, 0, 0, Class::Policeman);
    const ObjId victims[] = {fx.squad, fx.hood_a, rival, cop};
    // Taken after the rival and the policeman are added, so a difference could only come from an
    // event.
    const auto count = fx.w.objects.size();
    EXPECT_EQ(commit(fx.w, fx.run, nullptr, fx.squad, {0, 0, c.type}, true, victims[c.victim]), std::nullopt)
        << c.what;
    EXPECT_EQ(fx.w.objects.size(), count) << c.what;
    EXPECT_EQ(fx.hb(fx.squad).suspicion, 0) << c.what;
    EXPECT_EQ(fx.w.week_state.crimes[1], 0) << c.what;
    // Only a policeman's killing marks the kills before the police is asked.
    EXPECT_EQ(fx.hb(fx.hood_b).bits_a0, c.victim == 3 ? 2 : 0) << c.what;
  }
  Fx fx;  // killing a squad is a crime
  const ObjId rival = fx.gangster(Class::Gangster, 12, 10, 3);
  EXPECT_TRUE(commit(fx.w, fx.run, nullptr, fx.squad, {0, 0, KILL}, true, rival));
}

TEST(CrimeCommit, TenPerpetratorsAtMost) {
  Fx fx;
  std::vector<ObjId> all{fx.squad, fx.hood_a, fx.hood_b};
  auto& hoods = fx.w.obj_mut(fx.squad).children.front().ids;
  for (std::uint8_t k = 0; k < 9; ++k) {
    // Gang numbers vary so that the tenth perpetrator (k = 6, gang 5) and the last hood (k = 8,
    // gang 3) can be told apart.
    hoods.push_back(fx.gangster(Class::Hood, 10, 12, static_cast<std::uint8_t>(3 + k % 4)));
    all.push_back(hoods.back());
  }
  const auto e = commit(fx.w, fx.run, nullptr, fx.squad, {0, 0, KILL}, false, 0);
  ASSERT_TRUE(e);
  // Twelve men take part: the leader, two hoods and nine more. Only the links stop at ten.
  EXPECT_EQ(fx.perps(*e), std::vector<ObjId>(all.begin(), all.begin() + 10));
  EXPECT_EQ(fx.w.obj(*e).data.get<Class::CrimeEvent>()->room, 3 + 6 % 4);  // the tenth's gang
  EXPECT_EQ(fx.hb(all.back()).suspicion, 80);  // an eleventh accomplice is still suspected
}

TEST(CrimeCommit, PlaceWithoutVictim) {
  struct Case {
    std::uint8_t type;
    formats::save::objects::Pos want;
  };
  // Types 25, 27 and 28 happen at the place given; 26 and 21 fall back to the squad's own tile.
  for (const auto& c : {Case{BOMB, {3, 4, 48, 48}}, Case{SMASH, {3, 4, 48, 48}}, Case{28, {3, 4, 48, 48}},
                        Case{KILL, {10, 10, 48, 48}}, Case{21, {10, 10, 48, 48}}}) {
    Fx fx;
    const auto e = commit(fx.w, fx.run, nullptr, fx.squad, {3, 4, c.type}, false, 0);
    ASSERT_TRUE(e);
    EXPECT_EQ(fx.w.obj(*e).data.get<Class::CrimeEvent>()->pos, c.want) << int(c.type);
    EXPECT_TRUE(linked(fx.w, *e, "+0x44").empty());
  }
}

TEST(CrimeCommit, ActorOfTheGangster) {
  Fx fx;
  const ObjId lt = fx.gangster(Class::Lieutenant, 5, 5, 1);
  // Builds a chain of command: "+0xBC" points from a hood to whoever he serves.
  auto hood_to = [&](ObjId up) {
    const ObjId h = fx.gangster(Class::Hood, 6, 6, 1);
    fx.w.obj_mut(h).links.push_back(link("+0xBC", To{up}));
    return h;
  };
  // The search for a leader climbs at most two links: `two` reaches the squad through `one`, while
  // `three` would need a third step and gets no event. A chain ending at the gang object finds no
  // leader either.
  const ObjId one = hood_to(fx.squad), two = hood_to(one), three = hood_to(two), to_gang = hood_to(fx.gang);
  const ObjId under_lt = hood_to(lt);
  const ObjId loose = fx.gangster(Class::Hood, 6, 6, 1);
  const ObjId staff = fx.gangster(Class::Accountant, 6, 6, 1);
  struct Case {
    ObjId person;
    std::optional<ObjId> actor;
  };
  for (const auto& c : {Case{fx.squad, fx.squad}, Case{lt, lt}, Case{one, fx.squad}, Case{two, fx.squad},
                        Case{three, std::nullopt}, Case{under_lt, lt}, Case{to_gang, std::nullopt},
                        Case{loose, std::nullopt}, Case{staff, std::nullopt}}) {
    auto p = fx.load(c.person);
    const auto e = commit_crime(p, fx.w, fx.run, false, 0);
    ASSERT_EQ(e.has_value(), c.actor.has_value()) << c.person;
    if (e) { EXPECT_EQ(fx.perps(*e).front(), *c.actor) << c.person; }
  }
}

TEST(CrimeCommit, CurrentOrderGivesPlaceAndType) {
  Fx fx;
  auto p = fx.load(fx.squad);
  p.pos = {9, 9, 48, 48};  // the working copy's place, not the record's
  // With no current order the deed gets type 0 and happens where the person stands.
  auto e = commit_crime(p, fx.w, fx.run, false, 0);
  ASSERT_TRUE(e);
  EXPECT_EQ(fx.w.obj(*e).data.get<Class::CrimeEvent>()->crime_type, 0);
  EXPECT_EQ(fx.w.obj(*e).data.get<Class::CrimeEvent>()->pos, (formats::save::objects::Pos{9, 9, 48, 48}));
  // The order is set on the working copy alone and never stored, so `commit_crime` must read it
  // from `p`.
  p.head.emplace();
  p.head->order_type = BOMB;
  p.head->pos_14 = {3, 4, 48, 48};
  e = commit_crime(p, fx.w, fx.run, false, 0);
  ASSERT_TRUE(e);
  EXPECT_EQ(fx.w.obj(*e).data.get<Class::CrimeEvent>()->crime_type, BOMB);
  EXPECT_EQ(fx.w.obj(*e).data.get<Class::CrimeEvent>()->pos, (formats::save::objects::Pos{3, 4, 48, 48}));
}

// A refused extortion: the shopkeeper who likes the gang tips the police;
// six of seven onlookers are taken, and the squad's stealth thins them by
// four.
TEST(CrimeCommit, RefusedExtortionTipped) {
  Fx fx;
  fx.w.obj_mut(fx.squad).data.part<rec::Hood>()->skills[4] = 43;  // 43 * 6 >> 6 = 4 draws
  // 201 is the lowest attitude that tips; 200 is refused in the next test.
  const ObjId keeper = fx.civilian(12, 10, 0, 201);
  std::vector<ObjId> seen;
  for (int k = 0; k < 7; ++k) fx.civilian(9, 13);
  const auto on_tile = fx.w.tile_people.at(9, 13);  // met in this order
  seen.assign(on_tile.begin(), on_tile.end());
  auto p = fx.load(fx.squad);
  p.head.emplace();
  p.head->order_type = EXTORT;
  // Differs from the shopkeeper's tile on purpose, to show that the victim decides the event's
  // place.
  p.head->pos_14 = {14, 10, 48, 48};

  std::vector<std::string> sites;
  bool tipped = false;
  // Copied before the call, so that the thinning can be replayed below.
  auto rng = fx.w.rng;
  sites = street_fx::draw_sites([&] { tipped = tip(p, fx.w, fx.run, keeper); });
  ASSERT_TRUE(tipped);
  // Exactly four draws, one per witness removed; taking the six onlookers draws nothing.
  EXPECT_EQ(sites, std::vector<std::string>(4, "sim/combat/crime_commit/events.cpp"));
  std::vector<ObjId> left(seen.begin(), seen.begin() + 6);
  // Each draw picks an index modulo the current count, so the divisors run 6, 5, 4, 3 and two
  // witnesses remain. Removing in another order would give other survivors.
  for (int k = 0; k < 4; ++k) left.erase(left.begin() + rng.next() % left.size());
  EXPECT_EQ(fx.w.rng, rng);

  const ObjId e = static_cast<ObjId>(fx.w.objects.size() - 1);
  const auto& ev = *fx.w.obj(e).data.get<Class::CrimeEvent>();
  EXPECT_EQ(ev.crime_type, EXTORT);
  EXPECT_EQ(ev.pos, (formats::save::objects::Pos{12, 10, 48, 48}));  // the shopkeeper's tile
  // Whole-number steps: 80, 100, 125, 156, 195, 243, 303 for the six witnesses, then a fifth off
  // four times, 243, 195, 156, 125, and 5 for the tip.
  EXPECT_EQ(ev.evidence, 130u);  // 80, six quarters up to 303, four fifths down to 125, tipped + 5
  EXPECT_EQ(fx.perps(e), (std::vector<ObjId>{fx.squad, fx.hood_a, fx.hood_b}));
  EXPECT_EQ(linked(fx.w, e, "+0x44"), std::vector<ObjId>{keeper});
  auto witnesses = linked(fx.w, e, "+0x1C");
  // Sorted on both sides because only the set of witnesses matters here, not their link order.
  std::sort(witnesses.begin(), witnesses.end());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(witnesses, left);
  EXPECT_EQ(fx.hb(fx.hood_a).suspicion, 80);
  EXPECT_EQ(fx.w.week_state.crimes[1], 0);
  ASSERT_EQ(fx.w.tips.size(), 1u);
  // A tip refers to the event's own `event_id`, not to its object id.
  EXPECT_EQ(fx.w.tips[0].event, ev.event_id);
  // Tipping also changes the tipster's own record, not just the event and the list of tips.
  EXPECT_EQ(fx.w.obj(keeper).data.actor()->bits_24.v[8], 0x02);
}

TEST(CrimeCommit, OnlyThoseWhoLikeTheGangTip) {
  Fx fx;
  const ObjId cool = fx.civilian(12, 10, 0, 200);
  const ObjId fond = fx.civilian(12, 10, 0, 201);
  auto p = fx.load(fx.squad);
  const auto count = fx.w.objects.size();
  EXPECT_FALSE(tip(p, fx.w, fx.run, cool));
  EXPECT_FALSE(tip(p, fx.w, fx.run, fx.gang));  // no person
  // An id past the end of the objects is refused rather than looked up.
  EXPECT_FALSE(tip(p, fx.w, fx.run, 5000));
  EXPECT_EQ(tip_simple(p, fx.w, fx.run, cool), std::nullopt);
  EXPECT_EQ(fx.w.objects.size(), count);
  auto far = p;
  // The gang is read from the working copy's flags, and number 8 is refused even though the
  // listener would tip on gang 1.
  far.hood_flags = 8;  // gang 8
  EXPECT_FALSE(tip(far, fx.w, fx.run, fond));
  auto loose = fx.load(fx.gangster(Class::Hood, 5, 5, 1));  // serves nobody: no crime to tip
  EXPECT_FALSE(tip(loose, fx.w, fx.run, fond));
  EXPECT_TRUE(fx.w.tips.empty());
  // The same gangster and listener as in the refusals above succeed together, so each refusal came
  // from the one thing changed.
  EXPECT_TRUE(tip(p, fx.w, fx.run, fond));
  EXPECT_EQ(fx.w.tips.size(), 1u);
}

TEST(CrimeCommit, LoneDeedTipped) {
  Fx fx;
  // An accountant has no leader to act for, so `commit_crime` makes no event for him, but
  // `tip_simple` files the deed on the person himself.
  const ObjId lawyer = fx.gangster(Class::Accountant, 10, 10, 1);
  const ObjId official = fx.civilian(12, 10, 0, 220, Class::PoliceSquad);
  auto p = fx.load(lawyer);
  p.head.emplace();
  p.head->order_type = 17;
  const auto e = tip_simple(p, fx.w, fx.run, official);
  ASSERT_TRUE(e);
  const auto& ev = *fx.w.obj(*e).data.get<Class::CrimeEvent>();
  EXPECT_EQ(ev.crime_type, 17);
  // The table's 80 plus 5 for the tip; without witnesses there is nothing to raise or thin.
  EXPECT_EQ(ev.evidence, 85u);
  EXPECT_EQ(fx.perps(*e), std::vector<ObjId>{lawyer});
  EXPECT_EQ(fx.hb(lawyer).suspicion, 80);  // no cut for an official victim
  EXPECT_EQ(fx.w.obj(official).data.actor()->bits_24.v[8], 0x02);
}

TEST(CrimeCommit, BuildingControllerTips) {
  struct Case {
    std::uint8_t kind;
    bool tipped;
  };
  // 1 and 10 tip while their neighbours 0 and 11 do not. The tile's `kind` stays 1 in all four
  // cases, so `own_kind` decides.
  for (const auto& c : {Case{1, true}, Case{10, true}, Case{0, false}, Case{11, false}}) {
    Fx fx;
    const ObjId owner = fx.civilian(18, 18, 0, 255);
    auto& t = city_fx::tile(fx.w, 18, 18);
    t.kind = 1;
    t.base.own_kind = c.kind;
    // Blocks are 5 tiles wide, four to a row: 18 / 5 = 3 gives block 3 * 4 + 3 = 15, and 18 % 5 =
    // 3 gives cell 3 * 5 + 3 = 18.
    fx.w.tile_links.push_link({15, 18, To{owner}, {}});  // block 15, cell 18
    auto p = fx.load(fx.squad);
    EXPECT_EQ(tip_on_tile(p, fx.w, fx.run, 18, 18), c.tipped) << int(c.kind);
    EXPECT_EQ(tip_on_tile(p, fx.w, fx.run, 17, 18), false);  // a street, no controller
  }
}

}  // namespace
