#include "sim/law/captive_week.hpp"

#include <gtest/gtest.h>

#include "sim/lifecycle/fix_refs_fx.hpp"

namespace {

using namespace fix_fx;
namespace cw = sim::law::captive_week;

// A gang with an accountant, two lieutenants (the first with hoods in each
// list and a squad, the second with a squad) and a free hood.
struct Gang {
  Builder b;
  ObjId q = b.add(Class::Gang, 1);
  ObjId acc = b.add(Class::T1A, 2);
  ObjId l1 = b.add(Class::T1F, 3);
  ObjId l2 = b.add(Class::T1F, 4);
  ObjId x = b.add(Class::Hood, 5);   // l1's "hoods"
  ObjId y = b.add(Class::Hood, 6);   // l1's "hoods_b"
  ObjId s1 = b.add(Class::T1C, 7);   // l1's squad
  ObjId m = b.add(Class::Hood, 8);   // in s1, gang slot 0
  ObjId n = b.add(Class::Hood, 9);   // in s1, no gang slot
  ObjId s2 = b.add(Class::T1C, 10);  // l2's squad
  ObjId d = b.add(Class::Hood, 11);  // in s2
  ObjId stray = b.add(Class::Hood, 12);

  Gang() {
    b.own(q, "t1a", acc);
    b.own(q, "t1f_a", l1);
    b.own(q, "t1f_a", l2);
    b.own(l1, "hoods", x);
    b.own(l1, "hoods_b", y);
    b.own(l1, "type1c", s1);
    b.own(s1, "hoods", m);
    b.own(s1, "hoods", n);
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
    if (c.want.empty())  // no list changed
      for (ObjId id = 0; id < g.b.objects.size(); ++id) EXPECT_EQ(w.obj(id).children, g.b[id].children) << c.what;
    if (c.person == g.d && !c.gz1) EXPECT_EQ(w.obj(g.s2).child_list("hoods").size(), 1u);
  }
}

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

TEST(CaptiveWeek, AssaultValuesTakeTheLargestFistsAndIntelligence) {
  namespace rec = formats::save::objects::person;
  Builder b;
  const auto with = [&](Class c, std::uint8_t fists, std::uint8_t intelligence) {
    const ObjId id = b.add(c, static_cast<std::uint32_t>(b.objects.size()));
    if (auto* h = b[id].data.part<rec::Hood>()) h->skills[1] = fists;
    if (auto* h = b[id].data.part<rec::HoodBase>()) h->intelligence = intelligence;
    return id;
  };
  const ObjId hood = with(Class::Hood, 40, 10), squad = with(Class::T1C, 90, 20), lt = with(Class::T1F, 60, 5);
  const ObjId acc = with(Class::T1A, 0, 200), civ = with(Class::Civilian, 0, 0);
  const World w = b.world();
  struct Case {
    std::vector<ObjId> people;
    std::pair<std::uint8_t, std::uint8_t> want;
  };
  for (const Case& c : {Case{{hood, squad, lt}, {90, 20}}, Case{{hood, acc}, {40, 200}}, Case{{lt}, {60, 5}},
                        Case{{civ}, {0, 0}}, Case{{}, {0, 0}}})
    EXPECT_EQ(cw::assault_values(w, c.people), c.want) << c.people.size();
}

}  // namespace
