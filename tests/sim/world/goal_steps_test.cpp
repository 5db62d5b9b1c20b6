#include "sim/world/goal_steps.hpp"

#include <gtest/gtest.h>

#include <random>

#include "support/bytes.hpp"
#include "formats/cur.hpp"
#include "formats/save/objects/record.hpp"
#include "sim/world/person.hpp"

namespace {

namespace p = formats::save::objects::person;
using sim::world::goals::Goal;
using sim::world::goals::GoalList;
using sim::world::object::Link;
using sim::world::object::Null;
using sim::world::object::Ref;
using sim::world::object::To;
using sim::world::object::Unresolved;
using sim::world::Step;

Step read_step(const fx::Bytes& b) {
  formats::cur::Cur c(b, "step");
  auto s = formats::save::objects::rd<Step>(c);
  EXPECT_TRUE(s.has_value());
  return *s;
}

// Steps written by hand in the stored layout (kind, arguments, f_4), and
// the goal bytes they must give.
TEST(GoalSteps, HandMadeStepBytesDecodeToGoalBytes) {
  struct Case {
    const char* name;
    fx::Bytes step;
    std::vector<std::pair<std::size_t, std::uint8_t>> bytes;  // goal offset, value
  };
  const std::vector<Case> cases = {
      {"stand", fx::hex("01 | 34 12 07 | 09"), {{4, 9}, {5, 1}, {8, 0x34}, {9, 0x12}, {10, 7}}},
      {"walk", fx::hex("02 | ff 01 05 06 | 0a 00 0b 00 10 20 | 00"),
       {{8, 0xFF}, {9, 1}, {16, 5}, {17, 6}, {10, 10}, {11, 0}, {12, 11}, {13, 0}, {14, 0x10}, {15, 0x20}}},
      {"kind 3", fx::hex("03 | 04 05 | 01 00 02 00 03 04 | 00"), {{12, 4}, {13, 5}, {14, 1}, {15, 0}, {16, 2}, {17, 0}, {18, 3}, {19, 4}}},
      {"act", fx::hex("0e | 03 11 09 | 00"), {{8, 3}, {9, 0x11}, {10, 9}}},
      {"flee", fx::hex("05 | 01 02 01 | 00"), {{12, 1}, {13, 2}, {14, 1}, {8, 0}}},
      {"search", fx::hex("07 | 05 06 | 00"), {{8, 5}, {9, 6}}},
      {"throw", fx::hex("08 | 03 00 04 00 05 06 | 07 08 09 | 00"),
       {{8, 3}, {9, 0}, {10, 4}, {11, 0}, {12, 5}, {13, 6}, {14, 7}, {15, 8}, {16, 9}}},
      {"kind 9", fx::hex("09 | ff 01 | 00"), {{12, 0xFF}, {13, 1}, {14, 0}}},
      {"car", fx::hex("0a | 01 02 03 04 | 05 00 06 00 07 08 | 00"),
       {{12, 1}, {13, 2}, {14, 3}, {22, 4}, {16, 5}, {17, 0}, {18, 6}, {19, 0}, {20, 7}, {21, 8}}},
      {"move to", fx::hex("0b | 01 02 03 04 | 00"), {{12, 1}, {13, 2}, {14, 3}, {15, 4}}},
      {"watch", fx::hex("0c | 10 00 01 | 00"), {{8, 0x10}, {10, 1}}},
      // Kinds 0 and above 15 carry nothing: the template with f_4.
      {"kind 0", fx::hex("00 | 05"), {{4, 5}, {5, 0}, {8, 0}}},
      {"kind 200", fx::hex("c8 | 06"), {{4, 6}, {5, 200}, {10, 0}}},
  };
  for (const auto& c : cases) {
    Goal g = sim::world::goal_from_step(read_step(c.step));
    for (auto [at, v] : c.bytes) EXPECT_EQ(g.raw[at], v) << c.name << " byte " << at;
    // Every other byte is the template's.
    const auto& t = sim::world::goals::goal_template::T()[g.kind()];
    for (std::size_t i = 0; i < 40; ++i) {
      bool named = i == 4 || std::any_of(c.bytes.begin(), c.bytes.end(), [&](auto& b) { return b.first == i; });
      if (!named) {
        EXPECT_EQ(g.raw[i], t[i]) << c.name << " byte " << i;
      }
    }
    // And the goal writes the same bytes back.
    EXPECT_EQ(formats::save::objects::to_bytes(sim::world::step_from_goal(g), formats::save::Layout{}), c.step) << c.name;
  }
}

TEST(GoalSteps, TemplatesAndTheirPositions) {
  const auto& t = sim::world::goals::goal_template::T();
  EXPECT_EQ(Goal::make(2).pos(10), (sim::world::goals::Pos{-1, -1, 48, 48}));
  EXPECT_EQ(Goal::make(3).pos(14), (sim::world::goals::Pos{-1, -1, 48, 48}));
  EXPECT_EQ(Goal::make(6).pos(16), (sim::world::goals::Pos{-1, -1, 48, 48}));
  EXPECT_EQ(Goal::make(8).pos(8), (sim::world::goals::Pos{-1, -1, 48, 48}));
  EXPECT_EQ(Goal::make(10).pos(16), (sim::world::goals::Pos{-1, -1, 48, 48}));
  EXPECT_EQ(Goal::make(6).u32(24), 25u);
  EXPECT_EQ(Goal::make(7).u16(8), 16u);
  EXPECT_EQ(Goal::make(10).u8(12), 1u);
  EXPECT_EQ(Goal::make(13).u8(12), 6u);
  EXPECT_EQ(Goal::make(13).u32(16), 0x3C00u);
  for (int k : {4, 5, 9, 11, 12, 0, 99})
    for (std::size_t i = 0; i < 40; ++i) EXPECT_EQ(t[k][i], i == 5 ? k : 0) << "kind " << k;
}

TEST(GoalStepsDeathTest, FieldsEndInsideTheRecord) {
  Goal g;
  EXPECT_DEATH(g.u32(37), "goal record: field at 37 of 4 bytes ends past byte 39");
  EXPECT_DEATH(g.set_pos(35, {}), "field at 35 of 6 bytes");
}

TEST(GoalSteps, PackedBitsLoseWhatTheStepDoesNotCarry) {
  // Kind 13: bit 2 of the combat word goes; bit 2 of bits_c follows bit 1.
  Goal m = Goal::make(13);
  m.set_u16(16, 0xC3FF);
  Step s = sim::world::step_from_goal(m);
  const auto& a = std::get<p::args::M>(s.args);
  EXPECT_EQ(a.bits_a, 0x0);
  EXPECT_EQ(a.bits_b, 1);
  EXPECT_EQ(a.bits_c, 0xFF);
  EXPECT_EQ(a.bits_d, 7);
  Goal back = sim::world::goal_from_step(s);
  EXPECT_EQ(back.u16(16), 0xC3FB);
  Goal c = m;
  sim::world::canon_goal(c);
  EXPECT_EQ(c.raw, back.raw);
  // Kind 6: bit 7 of byte 24 goes, bit 6 survives as bit 7 of bits_18.
  Goal k6 = Goal::make(6);
  k6.set_u32(24, 0xC5 | 0x1100);
  Step s6 = sim::world::step_from_goal(k6);
  EXPECT_EQ(std::get<p::args::F>(s6.args).bits_18, 0x85);
  EXPECT_EQ(sim::world::goal_from_step(s6).u32(24), 0x45u);
  // A byte the kind does not carry comes back as the template's.
  Goal w = Goal::make(2);
  w.set_u8(30, 9);
  sim::world::canon_goal(w);
  EXPECT_EQ(w.u8(30), 0);
}

TEST(GoalSteps, ReferenceDecoderAgreesUnderTheSelfCheck) {
  sim::core::EnvCell::Force verify(sim::world::PERSON_VERIFY, true);
  Goal g = Goal::make(6);
  g.sub.push_back(Goal::make(13));
  g.sub.back().set_u16(16, 0x1234);
  g.sub.push_back(Goal::make(2));
  Goal d = sim::world::goal_from_step(sim::world::step_from_goal(g));
  EXPECT_EQ(d.sub.size(), 2u);
  EXPECT_TRUE(sim::world::step_eq_goal(sim::world::step_from_goal(g), d));
}

// A person record with a route, and its object.
sim::world::object::Object person_obj() {
  p::Civilian c;
  c.base.route.emplace();
  return sim::world::object::make(sim::world::object::ObjData(c));
}

TEST(GoalSteps, GoalLinksFollowTheGoalsInOrder) {
  GoalList goals;
  goals.push_back(Goal::make(2));
  goals.push_back(Goal::make(10));
  goals.back().set_u32(8, 8);
  goals.push_back(Goal::make(6));
  goals.back().sub.push_back(Goal::make(2));
  goals.back().sub.push_back(Goal::make(5));
  goals.back().sub.back().set_u32(8, 3);
  auto links = sim::world::goal_links(4, goals);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0], (Link{"route.step", {0, 1, 0}, Ref(To{7})}));
  EXPECT_EQ(links[1], (Link{"route.sub", {0, 2, 1}, Ref(To{2})}));
  // Kind 9 with byte 14 names the person itself; kind 12 names by offset 12.
  GoalList k9;
  k9.push_back(Goal::make(9));
  k9.back().set_u8(14, 3);
  k9.push_back(Goal::make(12));
  k9.back().set_u32(8, 77);
  k9.back().set_u32(12, 6);
  EXPECT_EQ(sim::world::goal_links(4, k9), (std::vector<Link>{Link{"route.e", {0, 3, 0}, Ref(To{4})},
                                                   Link{"route.step", {0, 1, 0}, Ref(To{5})}}));
  k9.front().set_u8(14, 0);
  EXPECT_EQ(sim::world::goal_links(4, k9).size(), 1u);
}

TEST(GoalSteps, WriteGoalsTouchesOnlyWhatDiffers) {
  auto o = person_obj();
  o.links.push_back(Link{"+0x48", {0, 0, 0}, Ref(To{9})});
  o.links.push_back(Link{"route.step", {1, 0, 0}, Ref(To{9})});  // p0 1: never a goal link
  GoalList goals;
  goals.push_back(Goal::make(11));
  goals.back().set_u32(8, 6);
  EXPECT_TRUE(sim::world::write_goals(o, 2, goals));
  ASSERT_EQ(o.links.size(), 3u);
  EXPECT_EQ(o.links[2], (Link{"route.step", {0, 0, 0}, Ref(To{5})}));
  EXPECT_EQ(o.data.civilian()->base.route->steps.size(), 1u);
  // Unchanged goals: neither steps nor links are rebuilt.
  auto before = o;
  EXPECT_FALSE(sim::world::write_goals(o, 2, goals));
  EXPECT_EQ(o, before);
  // The same links followed by an unrelated one are moved behind it.
  o.links.push_back(Link{"+0xBC", {0, 0, 0}, Ref(To{1})});
  EXPECT_TRUE(sim::world::write_goals(o, 2, goals));
  EXPECT_EQ(o.links.back().field, "route.step");
  EXPECT_EQ(o.links[2].field, "+0xBC");
  // No goals: every goal link goes, the others stay.
  EXPECT_TRUE(sim::world::write_goals(o, 2, {}));
  EXPECT_EQ(o.links.size(), 3u);
  EXPECT_EQ(o.links[1], (Link{"route.step", {1, 0, 0}, Ref(To{9})}));
  EXPECT_FALSE(sim::world::write_goals(o, 2, {}));
  // A link that names an unresolved id never matches.
  o.links.push_back(Link{"route.step", {0, 0, 0}, Ref(Unresolved{5, sim::world::object::Lookup::ById})});
  EXPECT_TRUE(sim::world::write_goals(o, 2, goals));
  EXPECT_EQ(o.links.back(), (Link{"route.step", {0, 0, 0}, Ref(To{5})}));
}

TEST(GoalSteps, DecodeTakesReferencesFromResolvedLinksOnly) {
  std::vector<Step> steps = {sim::world::step_from_goal(Goal::make(11)), sim::world::step_from_goal(Goal::make(9)),
                             sim::world::step_from_goal(Goal::make(6))};
  std::get<p::args::F>(steps[2].args).steps = {sim::world::step_from_goal(Goal::make(2)), sim::world::step_from_goal(Goal::make(13))};
  std::vector<Link> links = {
      Link{"route.step", {0, 0, 0}, Ref(To{4})},
      Link{"route.e", {1, 7, 0}, Ref(To{0})},
      Link{"route.sub", {0, 2, 1}, Ref(To{8})},
      Link{"route.sub", {0, 2, 0}, Ref(To{3})},  // a walk carries no reference
      Link{"route.step", {0, 2, 0}, Ref(Unresolved{1, sim::world::object::Lookup::ById})},
      Link{"route.step", {0, 9, 0}, Ref(To{1})},  // no such goal
  };
  GoalList goals(5);  // the surplus is dropped
  sim::world::decode_goals(links, steps, goals);
  ASSERT_EQ(goals.size(), 3u);
  EXPECT_EQ(goals[0].ref(), 5u);
  EXPECT_EQ(goals[1].u8(14), 7u);
  EXPECT_EQ(goals[2].ref(), 0u);
  EXPECT_EQ(goals[2].sub[1].ref(), 9u);
  EXPECT_EQ(goals[2].sub[0].ref(), 0u);
}

// canon_goal is write_goals then decode_goals, on random goal lists, and
// changes nothing on a goal it made.
TEST(GoalSteps, CanonicalFormIsAStoreAndLoad) {
  std::mt19937 gen(7);
  auto random_goal = [&](auto& self, int depth) -> Goal {
    static constexpr std::uint8_t KINDS[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 200};
    Goal g = Goal::make(KINDS[gen() % std::size(KINDS)]);
    for (std::size_t i = 4; i < 40; ++i)
      if (i != 5) g.raw[i] = static_cast<std::uint8_t>(gen());
    if (g.kind() == 6 && depth == 0)
      for (unsigned n = gen() % 3; n > 0; --n) g.sub.push_back(self(self, 1));
    return g;
  };
  for (int round = 0; round < 200; ++round) {
    GoalList goals;
    for (unsigned n = gen() % 5; n > 0; --n) goals.push_back(random_goal(random_goal, 0));
    // References point inside a small store.
    for (auto& g : goals) {
      if (g.ref() != 0) g.set_ref(1 + g.ref() % 30);
      for (auto& s : g.sub)
        if (s.ref() != 0) s.set_ref(1 + s.ref() % 30);
    }
    auto o = person_obj();
    sim::world::write_goals(o, 3, goals);
    GoalList back;
    sim::world::decode_goals(o.links, o.data.civilian()->base.route->steps, back);
    GoalList canon = goals;
    for (auto& g : canon) sim::world::canon_goal(g);
    ASSERT_EQ(back, canon) << "round " << round;
    // A canonical goal stays as it is: a store keeps an unchanged one.
    GoalList twice = canon;
    for (auto& g : twice) sim::world::canon_goal(g);
    ASSERT_EQ(twice, canon) << "round " << round;
    // The one-pass form over a stale goal with a nested list of its own
    // gives the same, and tells whether the goal was canonical.
    for (std::size_t i = 0; i < goals.size(); ++i) {
      Goal d = Goal::make(6);
      d.sub.push_back(Goal::make(2));
      const bool same = sim::world::canon_goal_into(d, goals[i]);
      ASSERT_EQ(d, canon[i]) << "round " << round << " goal " << i;
      ASSERT_EQ(same, goals[i] == canon[i]) << "round " << round << " goal " << i;
      ASSERT_TRUE(sim::world::canon_goal_into(d, canon[i])) << "round " << round << " goal " << i;
    }
  }
}

// A goal of the kind with random bytes after its kind byte (zeros with `zero`).
Goal random_bytes_goal(std::uint8_t kind, std::mt19937& gen, bool zero) {
  Goal g = Goal::make(kind);
  for (std::size_t i = 4; i < 40; ++i)
    if (i != 5) g.raw[i] = static_cast<std::uint8_t>(zero ? 0 : gen());
  return g;
}

// The one-pass form over the goal's own last form, as a store meets it
// step after step: the goal changed in a few bytes, some set to zero (a
// cleared reference or kind 9's byte 14 falls back to the template).
TEST(GoalSteps, OnePassFormOverTheLastFormOfTheGoal) {
  std::mt19937 gen(23);
  for (int kind = 0; kind < 20; ++kind)
    for (int round = 0; round < 60; ++round) {
      Goal g = random_bytes_goal(static_cast<std::uint8_t>(kind), gen, false);
      if (g.ref() != 0) g.set_ref(1 + g.ref() % 30);
      Goal d = g;
      sim::world::canon_goal(d);
      Goal s = d;
      for (unsigned n = 1 + gen() % 3; n > 0; --n) {
        std::size_t at = 4 + gen() % 36;
        if (at == 5) at = 14;
        s.raw[at] = gen() % 2 == 0 ? 0 : static_cast<std::uint8_t>(gen());
      }
      if (round % 5 == 0 && sim::world::goals::ref_offset(s.kind())) s.set_ref(0);
      Goal want = s;
      sim::world::canon_goal(want);
      GoalList dl{d}, sl{s};
      const bool same = sim::world::canon_goal_into(d, s);
      ASSERT_EQ(d, want) << "kind " << kind << " round " << round;
      ASSERT_EQ(same, s == want) << "kind " << kind << " round " << round;
      // The list form, as the store runs it.
      ASSERT_EQ(sim::world::canon_list_into(dl, sl), same) << "kind " << kind << " round " << round;
      ASSERT_EQ(dl, GoalList{want}) << "kind " << kind << " round " << round;
    }
}

// The list form over lists of one to three goals against last forms that
// are longer, shorter or as long, some goals with nested lists (kind 6
// among them): each goal takes its own form, the list ends where the new
// one does, and the answer is whether every goal was in its form already.
TEST(GoalSteps, ListFormOverLastFormsOfOtherLengths) {
  std::mt19937 gen(5);
  for (int round = 0; round < 400; ++round) {
    GoalList src, dst, want;
    bool all = true;
    const std::size_t ns = 1 + gen() % 3, nd = gen() % 4;
    for (std::size_t i = 0; i < ns; ++i) {
      const auto kind = static_cast<std::uint8_t>(round % 7 == 0 ? 6 : gen() % 20);
      Goal g = random_bytes_goal(kind, gen, false);
      if (g.ref() != 0) g.set_ref(1 + g.ref() % 30);
      if (gen() % 2 == 0) sim::world::canon_goal(g);
      if (gen() % 5 == 0) g.sub.push_back(Goal::make(static_cast<std::uint8_t>(gen() % 16)));
      Goal c = g;
      sim::world::canon_goal(c);
      all = all && c == g;
      src.push_back(g);
      want.push_back(c);
    }
    for (std::size_t i = 0; i < nd; ++i) {
      Goal d = i < ns && gen() % 2 == 0 ? src[i] : random_bytes_goal(static_cast<std::uint8_t>(gen() % 20), gen, false);
      if (i < ns && gen() % 3 == 0) d.raw[4 + gen() % 36] = static_cast<std::uint8_t>(gen());
      sim::world::canon_goal(d);
      dst.push_back(d);
    }
    ASSERT_EQ(sim::world::canon_list_into(dst, src), all) << "round " << round;
    ASSERT_EQ(dst, want) << "round " << round;
  }
}

// The list form over the lists a store meets most: empty ones and long
// ones (past a block of the list's storage) whose last form differs in a
// few goals, or by a goal taken off or put on the front.
TEST(GoalSteps, ListFormOverLongMostlyUnchangedLists) {
  std::mt19937 gen(41);
  for (int round = 0; round < 300; ++round) {
    const std::size_t n = round < 4 ? 0 : gen() % 26;
    GoalList src, want;
    bool all = true;
    for (std::size_t i = 0; i < n; ++i) {
      Goal g = random_bytes_goal(static_cast<std::uint8_t>(gen() % 20), gen, false);
      if (g.ref() != 0) g.set_ref(1 + g.ref() % 30);
      sim::world::canon_goal(g);
      src.push_back(g);
    }
    GoalList dst = src;
    switch (round % 4) {
      case 0: break;
      case 1:
        dst.push_front(src.empty() ? Goal::make(2) : src.back());
        break;
      case 2:
        if (!dst.empty()) dst.pop_front();
        break;
      default:
        if (round % 8 == 3) dst.push_back(Goal::make(1));
        break;
    }
    // A few goals changed since the last form, some out of their own form.
    for (unsigned k = src.empty() ? 0 : gen() % 4; k > 0; --k) {
      Goal& g = src[gen() % src.size()];
      g.raw[4 + gen() % 36] = static_cast<std::uint8_t>(gen());
      if (gen() % 6 == 0) g.sub.push_back(Goal::make(static_cast<std::uint8_t>(gen() % 16)));
    }
    for (const Goal& g : src) {
      Goal c = g;
      sim::world::canon_goal(c);
      all = all && c == g;
      want.push_back(c);
    }
    ASSERT_EQ(sim::world::canon_list_into(dst, src), all) << "round " << round;
    ASSERT_EQ(dst, want) << "round " << round;
  }
}

// Route links by name and first index, names read by their text: other
// names of the same lengths, and a route name in storage of its own.
TEST(GoalSteps, RouteLinksByNameAndFirstIndex) {
  const std::string own_sub = "route.sub";
  struct Case {
    std::string_view field;
    std::uint32_t at0;
    bool route;
  };
  const std::vector<Case> cases = {
      {"route.e", 0, true},     {"route.e", 2, true},     {"route.step", 0, true}, {"route.step", 1, false},
      {"route.sub", 0, true},   {"route.sub", 1, false},  {own_sub, 0, true},      {"route.x", 0, false},
      {"route.stop", 0, false}, {"route.sup", 0, false},  {"+0x48", 0, false},     {"", 0, false},
  };
  for (const Case& c : cases) {
    const Link l{c.field, {c.at0, 0, 0}, Ref(To{1})};
    EXPECT_EQ(sim::world::is_route_link(l), c.route) << c.field << " " << c.at0;
    std::vector<Link> links{Link{"+0x48", {0, 0, 0}, Ref(To{9})}, l};
    sim::world::remove_route_links(links);
    EXPECT_EQ(links.size(), c.route ? 1u : 2u) << c.field << " " << c.at0;
  }
}

// canon_goal's direct form for the unpacked layouts equals the way through
// a step, for every kind, on random bytes and with nested lists that the
// form drops; the self-check runs the two side by side.
TEST(GoalSteps, DirectCanonicalFormEqualsTheStepPath) {
  std::mt19937 gen(11);
  for (int kind = 0; kind < 256; ++kind)
    for (int round = 0; round < 40; ++round) {
      Goal g = random_bytes_goal(static_cast<std::uint8_t>(kind), gen, round % 4 == 0);
      if (round % 3 == 0) g.sub.push_back(Goal::make(static_cast<std::uint8_t>(gen() % 16)));
      Goal slow = g;
      sim::world::canon_goal_steps(slow);
      Goal fast = g;
      sim::world::canon_goal(fast);
      ASSERT_EQ(fast, slow) << "kind " << kind << " round " << round;
      sim::core::EnvCell::Force verify(sim::world::PERSON_VERIFY, true);
      Goal checked = g;
      sim::world::canon_goal(checked);
      ASSERT_EQ(checked, slow) << "kind " << kind << " round " << round;
    }
}

// goals_assign makes equal lists from longer, shorter and empty ones, with
// nested lists on either side.
TEST(GoalSteps, AssignMakesEqualLists) {
  auto list = [](std::initializer_list<std::uint8_t> kinds, bool nested) {
    GoalList out;
    for (const auto k : kinds) {
      out.push_back(Goal::make(k));
      out.back().set_u16(8, static_cast<std::uint16_t>(k * 7 + 1));
      if (nested && k == 6) out.back().sub.push_back(Goal::make(2));
    }
    return out;
  };
  const std::vector<GoalList> cases = {list({}, false),         list({1}, false),          list({1, 2, 6}, false),
                                       list({6, 6}, true),        list({2, 6, 1, 12}, true), list({6}, true)};
  for (std::size_t a = 0; a < cases.size(); ++a)
    for (std::size_t b = 0; b < cases.size(); ++b) {
      GoalList dst = cases[a];
      sim::world::goals_assign(dst, cases[b]);
      ASSERT_EQ(dst, cases[b]) << a << " <- " << b;
    }
}

}  // namespace
