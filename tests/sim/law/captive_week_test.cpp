/*
 * Checks what happens to people a gang holds captive: the weekly walk that heals and questions
 * them, the assault, kill and release actions, and the search that takes a dead person out of his
 * gang's lists. The fixtures collect objects in a Builder, and world() makes a separate World from
 * them, so a test changes the builder before that call and can compare against it later. A captive
 * is reached through the holder gang and a record index, and gang slot numbers choose the bits and
 * table entries that change. The walk and the assault must not draw random numbers.
 */
#include "sim/law/captive_week.hpp"

#include <gtest/gtest.h>

#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/support/city_fx.hpp"

namespace {

using namespace fix_fx;
namespace cw = sim::law::captive_week;
namespace rec = formats::save::objects::person;

// A gang with an accountant, two lieutenants (the first with hoods in each
// list and a squad, the second with a squad) and a free hood.
struct Gang {
  // Must stay the first member: the ids below come from calls on it, and members are initialised
  // in the order they are declared.
  Builder b;
  ObjId q = b.add(Class::Gang, 1);
  ObjId acc = b.add(Class::Accountant, 2);
  ObjId l1 = b.add(Class::Lieutenant, 3);
  ObjId l2 = b.add(Class::Lieutenant, 4);
  ObjId x = b.add(Class::Hood, 5);   // l1's "hoods"
  ObjId y = b.add(Class::Hood, 6);   // l1's "hoods_b"
  ObjId s1 = b.add(Class::Gangster, 7);   // l1's squad
  ObjId m = b.add(Class::Hood, 8);   // in s1, gang slot 0
  ObjId n = b.add(Class::Hood, 9);   // in s1, no gang slot
  ObjId s2 = b.add(Class::Gangster, 10);  // l2's squad
  ObjId d = b.add(Class::Hood, 11);  // in s2
  ObjId stray = b.add(Class::Hood, 12);

  Gang() {
    b.own(q, "t1a", acc);
    // l1 has to enter the list before l2: with gz1 false the search is expected to find the first
    // lieutenant but not the second.
    b.own(q, "t1f_a", l1);
    b.own(q, "t1f_a", l2);
    b.own(l1, "hoods", x);
    b.own(l1, "hoods_b", y);
    b.own(l1, "type1c", s1);
    b.own(s1, "hoods", m);
    b.own(s1, "hoods", n);
    // Low bits of 15 stand for no gang slot, while m has slot 0. The two end up in different
    // places when their squad is dissolved.
    b[n].data.part<formats::save::objects::person::HoodBase>()->flags = 15;
    b.link(m, "+0xBC", To{s1});
    b.link(s1, "+0x154", To{m});
    b.own(l2, "type1c", s2);
    b.own(s2, "hoods", d);
  }
};

TEST(CaptiveWeek, UnlinkMemberSearchesTheGangLieutenantsAndSquads) {
  Gang g;
  struct Case {
    const char* what;
    ObjId person;
    bool gz1;
    cw::Unlinked want;
  };
  // Two pairs of rows change their answer with gz1 alone: l2, and d in l2's squad, are found with
  // true and missed with false. For y both settings give the same result, since he stands in just
  // one list.
  const Case cases[] = {
      {"accountant", g.acc, false, {{g.q, "t1a"}}},
      {"first lieutenant", g.l1, false, {{g.q, "t1f_a"}}},
      {"second lieutenant, played game", g.l2, false, {}},
      {"second lieutenant", g.l2, true, {{g.q, "t1f_a"}}},
      {"a lieutenant's hood", g.x, false, {{g.l1, "hoods"}}},
      {"hoods_b, then the squads and the next lieutenant", g.y, false, {{g.l1, "hoods_b"}}},
      {"hoods_b ends the search", g.y, true, {{g.l1, "hoods_b"}}},
      {"second lieutenant's squad, played game", g.d, false, {}},
      {"second lieutenant's squad", g.d, true, {{g.s2, "hoods"}}},
      {"nowhere", g.stray, true, {}},
  };
  for (const Case& c : cases) {
    World w = g.b.world();
    EXPECT_EQ(cw::unlink_member_with(w, g.q, c.person, c.gz1), c.want) << c.what;
    for (const auto& [owner, list] : c.want) {
      const auto held = w.obj(owner).child_list(list);
      EXPECT_EQ(std::ranges::find(held, c.person), held.end()) << c.what;
    }
    if (c.want.empty()) {  // no list changed
      // The world holds copies of the builder's objects, so the builder still shows the lists as
      // they were before the search.
      for (ObjId id = 0; id < g.b.objects.size(); ++id) EXPECT_EQ(w.obj(id).children, g.b[id].children) << c.what;
    }
    if (c.person == g.d && !c.gz1) { EXPECT_EQ(w.obj(g.s2).child_list("hoods").size(), 1u); }
  }
}

// Unlinking a squad does more than take it off its lieutenant's list. Its member list is emptied
// and the links between squad and member are cleared on both sides. Then m, who has a gang slot,
// moves to the lieutenant's "hoods_a", and n, who has none, is left without an owner.
TEST(CaptiveWeek, DeadSquadIsDissolved) {
  Gang g;
  World w = g.b.world();
  EXPECT_EQ(cw::unlink_member_with(w, g.q, g.s1, true), (cw::Unlinked{{g.l1, "type1c"}}));
  EXPECT_TRUE(w.obj(g.l1).child_list("type1c").empty());
  EXPECT_TRUE(w.obj(g.s1).child_list("hoods").empty());
  EXPECT_TRUE(named(w, g.s1, "+0x154").empty());
  EXPECT_TRUE(named(w, g.m, "+0xBC").empty());
  const auto kept = w.obj(g.l1).child_list("hoods_a");
  EXPECT_EQ(std::vector<ObjId>(kept.begin(), kept.end()), std::vector<ObjId>{g.m});
  EXPECT_EQ(w.obj(g.m).owner, (Owner{g.l1, "hoods_a"}));
  EXPECT_EQ(w.obj(g.n).owner, std::nullopt);
}

// The two maxima are independent and may come from different people: a hood with 40 and 10 beside
// an accountant with 0 and 200 gives 40 and 200.
TEST(CaptiveWeek, AssaultValuesTakeTheLargestFistsAndIntelligence) {
  namespace rec = formats::save::objects::person;
  Builder b;
  const auto with = [&](Class c, std::uint8_t fists, std::uint8_t intelligence) {
    const ObjId id = b.add(c, static_cast<std::uint32_t>(b.objects.size()));
    if (auto* h = b[id].data.part<rec::Hood>()) h->skills[1] = fists;
    if (auto* h = b[id].data.part<rec::HoodBase>()) h->intelligence = intelligence;
    return id;
  };
  const ObjId hood = with(Class::Hood, 40, 10), squad = with(Class::Gangster, 90, 20), lt = with(Class::Lieutenant, 60, 5);
  const ObjId acc = with(Class::Accountant, 0, 200), civ = with(Class::Civilian, 0, 0);
  const World w = b.world();
  struct Case {
    std::vector<ObjId> people;
    std::pair<std::uint8_t, std::uint8_t> want;
  };
  for (const Case& c : {Case{{hood, squad, lt}, {90, 20}}, Case{{hood, acc}, {40, 200}}, Case{{lt}, {60, 5}},
                        Case{{civ}, {0, 0}}, Case{{}, {0, 0}}})
    EXPECT_EQ(cw::assault_values(w, c.people), c.want) << c.people.size();
}

// A holder gang H (slot 0) with a questioning lieutenant, and the captives'
// gang C (slot 1) on a one-block city of buildings. H's records: 0 holds A
// (wounds 2, weeks 3) who knows K and a civilian, and the building at (1, 1)
// and a place off the map; 1 holds B (weeks 4, loyalty 200); 2 holds nobody.
struct Holding {
  Builder b;
  ObjId h = b.add(Class::Gang, 1);
  ObjId c = b.add(Class::Gang, 2);
  ObjId lt = b.add(Class::Lieutenant, 3);
  ObjId a = b.add(Class::Hood, 4);
  ObjId bee = b.add(Class::Hood, 5);
  ObjId k = b.add(Class::Hood, 6);
  ObjId civ = b.add(Class::Civilian, 7);
  ObjId other = b.add(Class::Lieutenant, 8);  // holds A in his "hoods", off C's lists

  static rec::HoodBase& base(Builder& b, ObjId id) { return *b[id].data.part<rec::HoodBase>(); }
  static rec::GangPath path(std::int32_t wounds, std::int32_t weeks, std::vector<formats::save::objects::Pos> at = {}) {
    rec::GangPath p;
    p.wounds = static_cast<std::uint32_t>(wounds);
    p.weeks_held = static_cast<std::uint32_t>(weeks);
    p.points = std::move(at);
    return p;
  }

  Holding(std::uint8_t questioning = 10) {
    b.own(h, "t1f_a", lt);
    b[lt].data.part<rec::Hood>()->skills[6] = questioning;
    for (ObjId m : {a, bee}) b.own(c, "hoods_a", m);
    b.own(c, "hoods_b", k);
    for (ObjId m : {a, bee, k}) {
      b.link(m, "+0x74", To{c});
      // The low bits name the gang slot, here 1 for C, and must survive when other marks in the
      // word are added or cleared.
      base(b, m).flags = 1;
    }
    base(b, bee).loyalty = 200;
    b[h].data.get<Class::Gang>()->paths = {path(2, 3, {{1, 1, 48, 48}, {40, 40, 48, 48}}), path(0, 4), path(0, 0)};
    // The first index is the record, the second the place in its list of known people: {0, 1, 0}
    // is the second person A can name.
    b.link(h, "paths.+0x4", To{a}, {0, 0, 0});
    b.link(h, "paths.+0xC", To{k}, {0, 0, 0});
    b.link(h, "paths.+0xC", To{civ}, {0, 1, 0});
    b.link(h, "paths.+0x4", To{bee}, {1, 0, 0});
    b.link(h, "paths.+0x4", Null{}, {2, 0, 0});
  }
  // Needs at least two slots, since H and C are written into the first two.
  World world(std::size_t slots = 2) const {
    World w = city_fx::city_of(1, 1, 3, formats::save::city::body::Kind3{});
    w.objects = b.world().objects;
    w.gang_slots.resize(slots);
    w.gang_slots[0].gang = h;
    w.gang_slots[1].gang = c;
    return w;
  }
  static const rec::GangPath& rec_of(const World& w, ObjId g, std::size_t n) {
    return w.obj(g).data.get<Class::Gang>()->paths[n];
  }
  static const rec::HoodBase& base(const World& w, ObjId id) { return *w.obj(id).data.part<rec::HoodBase>(); }
};

// A goes from 2 wounds to 1 and from 3 weeks to 4, and his loyalty rises from 0 to 8. Questioning
// 10 + 128 = 138 beats 8 / 4 + 128 = 130, so he talks. B, with 208 / 4 + 128 = 180, holds out.
TEST(CaptiveWeek, WalkHealsHitsQuestionsAndTellsWithoutDraws) {
  Holding fx;
  World w = fx.world();
  const auto rng = w.rng;
  EXPECT_EQ(cw::captives_walk(w, 0, true), (cw::CaptiveWalkCounts{3, 1, 1, 1, 1, 1}));
  EXPECT_EQ(w.rng, rng);
  const auto& r0 = Holding::rec_of(w, fx.h, 0);
  EXPECT_EQ((std::array{cw::wounds(r0), cw::weeks_held(r0), int{cw::talked(r0)}}), (std::array{1, 4, 1}));
  const auto& r1 = Holding::rec_of(w, fx.h, 1);
  EXPECT_EQ((std::array{cw::wounds(r1), cw::weeks_held(r1), int{cw::talked(r1)}}), (std::array{0, 5, 0}));
  // A record without a captive still ages by a week.
  const auto& r2 = Holding::rec_of(w, fx.h, 2);
  EXPECT_EQ((std::array{cw::wounds(r2), cw::weeks_held(r2)}), (std::array{0, 1}));
  EXPECT_EQ(Holding::base(w, fx.a).loyalty, 8);
  EXPECT_EQ(Holding::base(w, fx.bee).loyalty, 208);
  EXPECT_EQ(w.obj(fx.c).data.actor()->hostility[0], 106);  // one hit: B is in his fifth week
  // Holder slot 0 marks bit 8 + 0 of a known person's word. The building's byte takes the mark
  // without the offset, so it becomes 1.
  EXPECT_EQ(Holding::base(w, fx.k).flags, 1u | 1u << 8);
  EXPECT_EQ(sim::economy::buildings::building_at(w, 1, 1)->bits_28, 1);
  // B is in the set although he kept silent, so it does not depend on talking. An assault skips
  // the questioning of a captive found in it.
  EXPECT_EQ(w.captives.at(fx.h), (std::set<ObjId>{fx.a, fx.bee}));

  // Out of the game the captives are forgotten and nobody is questioned.
  EXPECT_EQ(cw::captives_walk(w, 0, false), (cw::CaptiveWalkCounts{3, 0, 0, 0, 0, 1}));
  EXPECT_TRUE(w.captives.at(fx.h).empty());
  EXPECT_EQ(Holding::base(w, fx.a).loyalty, 16);

  // No gang in the slot, or no gang object there.
  EXPECT_EQ(cw::captives_walk(w, 2, true), cw::CaptiveWalkCounts{});
  // An object of the wrong class counts as no gang, just as slot 2 did by lying past this world's
  // two slots.
  w.gang_slots[1].gang = fx.lt;
  EXPECT_EQ(cw::captives_walk(w, 1, true), cw::CaptiveWalkCounts{});
}

// The comparison is strict. Questioning 3 gives 131 against 8 / 4 + 128 = 130 and he talks;
// questioning 2 ties at 130 and he does not. A fear of 1 costs a whole point through the rounding,
// so 3 + 127 ties as well. Full loyalty gives 63 + 128 = 191, which 200 + 128 = 328 beats.
TEST(CaptiveWeek, TalksWhenOwnAttitudeAndQuestioningBeatResolve) {
  struct Case {
    const char* what;
    std::uint8_t questioning, fear_own, loyalty;
    std::uint32_t holder;
    bool talks;
  };
  // own = 128 - fear / 2 rounded down, against = loyalty / 4 + 128.
  for (const Case& c : {Case{"just over", 3, 0, 8, 0, true}, Case{"equal", 2, 0, 8, 0, false},
                        Case{"half of -1 rounds down", 3, 1, 8, 0, false}, Case{"questioning over full resolve", 200, 0, 255, 0, true},
                        Case{"holder slot past the slots", 200, 0, 0, 2, false}}) {
    Holding fx(c.questioning);
    fx.b[fx.a].data.actor()->fear[1] = c.fear_own;
    Holding::base(fx.b, fx.a).loyalty = c.loyalty;
    const World w = fx.world();
    EXPECT_EQ(cw::talks(w, fx.a, c.holder), c.talks) << c.what;
  }
  Holding fx(255);
  EXPECT_FALSE(cw::talks(fx.world(), fx.civ, 0)) << "no gang person";
}

// The holder's slot decides where a mark is kept. Slot 2 uses bit 8 + 2 of K's word and bit 2 of
// the building's byte, slot 5 uses separate wide marks on the person and the tile, and slot 6,
// past this world's six slots, leaves neither. The record counts as talked in all three cases.
TEST(CaptiveWeek, TalkMarksByHolderSlot) {
  struct Case {
    std::uint32_t holder;
    std::uint32_t flags;           // K's status word after
    std::uint8_t wide, building;   // K's wide mark, the building's byte
    std::uint32_t people;
  };
  for (const Case& c : {Case{2, 1u | 1u << 10, 0, 1u << 2, 1}, Case{5, 1, 1u << 1, 0, 1}, Case{6, 1, 0, 0, 0}}) {
    Holding fx;
    World w = fx.world(6);
    cw::CaptiveWalkCounts n;
    cw::talk_effects(w, fx.h, 0, c.holder, n);
    EXPECT_EQ(Holding::base(w, fx.k).flags, c.flags) << c.holder;
    EXPECT_EQ(sim::map::gang_bits::hood_knows(w, fx.k, 5), c.wide != 0) << c.holder;
    EXPECT_EQ(sim::economy::buildings::building_at(w, 1, 1)->bits_28, c.building) << c.holder;
    // Tile (1, 1) is cell 6 of block 0: a block is five tiles wide, so 1 * 5 + 1.
    EXPECT_EQ(sim::map::gang_bits::tile_knows(w, 0, 6, 5), c.holder == 5) << c.holder;
    EXPECT_EQ((std::pair{n.people_revealed, n.places_revealed}), (std::pair{c.people, 1u})) << c.holder;
    EXPECT_EQ(cw::talked(Holding::rec_of(w, fx.h, 0)), 1);
  }
}

// An assault adds at least 1 wound, and the captive dies above 15: 14 + 1 = 15 lives, 15 + 1 = 16
// dies. One who dies is not questioned, and neither is one who was questioned before.
TEST(CaptiveWeek, AssaultWoundsQuestionsOrKills) {
  struct Case {
    const char* what;
    std::int32_t wounds;
    std::uint8_t strength, second;
    bool questioned_before;
    std::int32_t wounds_after;
    bool died, questioned;
  };
  for (const Case& c : {Case{"weakest assault still wounds", 0, 0, 255, false, 1, false, true},
                        Case{"14 + 1 lives", 14, 0, 255, false, 15, false, true},
                        Case{"15 + 1 dies", 15, 0, 255, false, 16, true, false},
                        Case{"strongest rise", 0, 255, 0, false, 39, true, false},
                        Case{"questioned already", 0, 40, 0, true, 13, false, false}}) {
    SCOPED_TRACE(c.what);
    Holding fx;
    fx.b[fx.h].data.get<Class::Gang>()->paths[0].wounds = static_cast<std::uint32_t>(c.wounds);
    // Low enough that he talks if asked: even without a loss, 30 / 4 + 128 = 135 loses to the
    // default questioning of 10 + 128 = 138.
    Holding::base(fx.b, fx.a).loyalty = 30;
    World w = fx.world();
    if (c.questioned_before) w.captives[fx.h].insert(fx.a);
    const auto rng = w.rng;
    const auto out = cw::assault(w, fx.h, 0, c.strength, c.second);
    ASSERT_TRUE(out);
    const auto& r = Holding::rec_of(w, fx.h, 0);
    EXPECT_EQ(cw::wounds(r), c.wounds_after);
    EXPECT_EQ(out->died, c.died);
    EXPECT_EQ(cw::state(r), c.died ? cw::DEAD : cw::HELD);
    EXPECT_EQ(out->questioned, c.questioned);
    EXPECT_EQ(out->talked, c.questioned);  // loyalty 30 - strength leaves him talking
    EXPECT_EQ(cw::talked(r), c.questioned);
    EXPECT_EQ(Holding::base(w, fx.a).loyalty, std::max(30 - c.strength, 0));
    EXPECT_EQ(w.rng, rng);
  }
}

TEST(CaptiveWeek, ActionsRefuseWhatIsNotHeld) {
  Holding fx;
  World w = fx.world();
  EXPECT_FALSE(cw::assault(w, fx.c, 0, 1, 1)) << "no record";
  EXPECT_FALSE(cw::assault(w, fx.lt, 0, 1, 1)) << "no gang";
  EXPECT_FALSE(cw::kill(w, fx.h, 3)) << "past the list";
  EXPECT_FALSE(cw::kill(w, fx.h, 2)) << "nobody held";
  EXPECT_TRUE(cw::release(w, fx.h, 2)) << "a record without captive is released";
  EXPECT_TRUE(cw::release(w, fx.h, 0));
  EXPECT_FALSE(cw::release(w, fx.h, 0)) << "twice";
  EXPECT_FALSE(cw::assault(w, fx.h, 0, 1, 1)) << "released";
  EXPECT_FALSE(cw::kill(w, fx.h, 0)) << "released";
  EXPECT_FALSE(cw::release(w, fx.h, 3));
  EXPECT_EQ(cw::state(Holding::rec_of(w, fx.h, 0)), cw::RELEASED);
  // The assault refused after the release must not have added to the 2 wounds he came with.
  EXPECT_EQ(cw::wounds(Holding::rec_of(w, fx.h, 0)), 2);
}

// Release takes away bits 7 and 19 and leaves the rest: here the gang slot and bit 9, which marks
// him as known to slot 1.
TEST(CaptiveWeek, ReleaseClearsTheCaptiveMarks) {
  Holding fx;
  Holding::base(fx.b, fx.a).flags = 1u | 1u << 7 | 1u << 19 | 1u << 9;
  World w = fx.world();
  EXPECT_TRUE(cw::release(w, fx.h, 0));
  EXPECT_EQ(Holding::base(w, fx.a).flags, 1u | 1u << 9);
}

// A death changes both sides: the holder's record becomes DEAD, and A leaves C's list and loses
// his owner and gang link. The members C has left turn hostile toward slot 0, the holder's.
TEST(CaptiveWeek, KilledCaptiveLeavesHisGangWhichTurnsOnTheHolder) {
  Holding fx;
  World w = fx.world();
  const auto out = cw::kill(w, fx.h, 0);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->unlinked, (cw::Unlinked{{fx.c, "hoods_a"}}));
  EXPECT_EQ(out->members, 2);  // B and K
  EXPECT_TRUE(out->died);
  EXPECT_EQ(cw::state(Holding::rec_of(w, fx.h, 0)), cw::DEAD);
  EXPECT_EQ(list(w, fx.c, "hoods_a"), std::vector<ObjId>{fx.bee});
  for (ObjId m : {fx.bee, fx.k}) EXPECT_EQ(w.obj(m).data.actor()->hostility[0], 64);
  EXPECT_EQ(w.obj(fx.a).owner, std::nullopt);
  EXPECT_TRUE(targets(w, fx.a, "+0x74").empty());  // retired
}

TEST(CaptiveWeek, DeadCaptiveKeepsAnOwnerOutsideHisGang) {
  struct Case {
    const char* what;
    bool linked;  // the captive has his "+0x74" link
  };
  for (const Case& c : {Case{"gang link", true}, Case{"no gang link", false}}) {
    Holding fx;
    const ObjId x = fx.b.add(Class::Hood, 20), y = fx.b.add(Class::Hood, 21);
    for (ObjId m : {x, fx.a, y}) fx.b.own(fx.other, "hoods", m);
    fx.b[fx.a].owner = Owner{fx.other, "hoods"};
    // With C's lists empty the search through his gang finds nothing, so unlinked is empty in both
    // cases. They differ in what happens to the outside list: a captive with his gang link stays
    // on it, one without the link is taken off.
    fx.b[fx.c].children.clear();
    // This clears what A points at. H's link to him is stored on H, so the kill still finds him.
    if (!c.linked) fx.b[fx.a].links.clear();
    World w = fx.world();
    const auto out = cw::kill(w, fx.h, 0);
    ASSERT_TRUE(out) << c.what;
    EXPECT_EQ(out->unlinked, cw::Unlinked{}) << c.what;
    if (c.linked) {
      EXPECT_EQ(list(w, fx.other, "hoods"), (std::vector<ObjId>{x, fx.a, y})) << c.what;
      EXPECT_EQ(w.obj(fx.a).owner, (Owner{fx.other, "hoods"})) << c.what;
    } else {
      EXPECT_EQ(list(w, fx.other, "hoods"), (std::vector<ObjId>{x, y})) << c.what;
    }
  }
}

}  // namespace
