/*
 * Checks the starting records of policemen, the mayor, agents, the police chief, the FBI head and
 * kind 0x18, and above all the order and number of their draws. Each test runs a step on one
 * generator and person world, then rebuilds the result from smaller steps on an equal pair. The
 * rebuild starts with the common part (civilian, face, body), followed by the draws that belong to
 * the role. The last test compares those draws with a Python script instead, so that the expected
 * values do not come from the same C++ code.
 */
#include "sim/city_gen/new_city/steps.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/core/rng.hpp"
#include "sim/people/person/kit_world.hpp"
#include "sim/support/police_fx.hpp"

namespace {

namespace steps = sim::city_gen::new_city::steps;
using sim::core::rng::GameRng;

TEST(PolicemanInit, CivilianFaceBodyStatsThenEightColumnDraws) {
  const auto assets = police_fx::assets();
  const auto views = assets.views();
  formats::tables::constants::Constants c;
  // Items 44 and 45 are the span and base of hostility, 18 and 19 those of fear. The fear base of
  // 250 is high enough for a sum to leave the 8-bit range.
  c.items[44] = 30, c.items[45] = 200, c.items[18] = 7, c.items[19] = 250;
  for (const std::uint8_t opponents : {0, 1, 2}) {
    // Each run gets its own kit, so nothing that one run changes in its kit can reach the other.
    auto kit = kit_fx::kit(), twin = kit_fx::kit();
    sim::world::assets::KitWorld kw{kit, views}, tw{twin, views};
    auto persons = *sim::people::person::KitPersons::make(kw, true);
    auto replay = *sim::people::person::KitPersons::make(tw, true);
    GameRng rng{321}, r{321};
    const auto made = steps::policeman_init_full(persons->world(), c, 0x10, opponents, rng);

    // The same steps one by one.
    const auto& pw = replay->world();
    auto civ = sim::people::person::civilian_init(pw, 0x10, r);
    const auto group = static_cast<std::uint8_t>(civ.actor.flags >> 1);
    const auto face = pw.draws().face_pick(group, 0, r);
    // The body is drawn for kind 0x11 although the civilian part was made for 0x10.
    const auto body = sim::people::person::body_reroll(pw, group, 0, 0x11, r);
    const auto stats = sim::combat::rules::policeman_stats(opponents, r);
    EXPECT_EQ(made.face, (std::array<std::uint8_t, 2>{face.first, face.second}));
    EXPECT_EQ(made.body, body.first);
    EXPECT_EQ(made.body2, body.second);
    EXPECT_EQ(made.stats, stats);
    for (std::size_t i = 0; i < 4; ++i) {
      // Hostility is drawn before fear in each column; the two declarators run from left to right.
      // Fear can wrap: 250 + 6 = 256 is stored as 0, where a clamp would give 255.
      const std::uint32_t a = r.next(), b = r.next();
      // 8 bits, not clamped.
      EXPECT_EQ(made.civilian.hostility4[i], static_cast<std::uint8_t>(200 + a % 30)) << i;
      EXPECT_EQ(made.civilian.fear4[i], static_cast<std::uint8_t>(250 + b % 7)) << i;
    }
    EXPECT_EQ(made.civilian.attitude4, civ.attitude4);
    EXPECT_EQ(made.civilian.actor, civ.actor);
    EXPECT_EQ(rng, r);
    EXPECT_EQ(rng.drawn, r.drawn);
    GameRng again{321};
    auto third = kit_fx::kit();
    sim::world::assets::KitWorld kw3{third, views};
    auto p3 = *sim::people::person::KitPersons::make(kw3, true);
    // The short form returns just the civilian part but must use up the same draws, stats
    // included, so it needs a fresh world and generator.
    EXPECT_EQ(steps::policeman_init(p3->world(), c, 0x10, opponents, again), made.civilian);
    EXPECT_EQ(again, rng);
  }
}


// A person world of the police fixture's kit, owned with its kit.
struct Persons {
  // The order of the members matters: they are initialised as declared, kw is built from kit and
  // views, and persons from kw. Moving views below kw would hand kw a member that is not set yet.
  sim::world::assets::AssetViews views;
  sim::world::assets::PersonKit kit = kit_fx::kit();
  sim::world::assets::KitWorld kw{kit, views};
  std::unique_ptr<sim::people::person::KitPersons> persons = *sim::people::person::KitPersons::make(kw, true);
  explicit Persons(const sim::world::assets::AssetViews& v) : views(v) {}
  const sim::people::person::PersonWorld& pw() const { return persons->world(); }
};

// The preamble's draws on a twin: the civilian part, face and body.
sim::people::person::CivilianInit preamble(const sim::people::person::PersonWorld& pw, std::uint8_t kind,
                                           std::uint8_t body_kind, GameRng& r) {
  // Only the civilian part is returned. The face and body are drawn and dropped, since the callers
  // need the generator moved on past them. body_kind is separate because policemen use 0x11 and
  // agents 0x13 with civilian kind 0x10.
  auto civ = sim::people::person::civilian_init(pw, kind, r);
  const auto group = static_cast<std::uint8_t>(civ.actor.flags >> 1);
  pw.draws().face_pick(group, 0, r);
  sim::people::person::body_reroll(pw, group, 0, body_kind, r);
  return civ;
}

// Several tests depend on these values. Items 56, 57, 30, 31 and 83 shape the mayor, and items 8
// and 9 are the numbers of policemen and agents. The policeman's and mayor's values are repeated
// as text in the calls to the Python script, so a change here has to be made there as well.
formats::tables::constants::Constants admin_constants() {
  formats::tables::constants::Constants c;
  c.items[44] = 30, c.items[45] = 200, c.items[18] = 7, c.items[19] = 250;
  c.items[56] = 40, c.items[57] = 60, c.items[30] = 20, c.items[31] = 90, c.items[83] = 7;
  c.items[48] = 0, c.items[49] = 150, c.items[22] = -5, c.items[23] = 250, c.items[75] = 3;
  c.items[50] = 30, c.items[51] = 100, c.items[24] = 20, c.items[25] = 70, c.items[77] = 9;
  c.items[8] = 2, c.items[9] = 2;
  return c;
}

TEST(AdminInit, MayorColumnsByGangAndOpponents) {
  const auto assets = police_fx::assets();
  const auto c = admin_constants();
  // Column i reads bit 8 * i, so 0x00010001 sets columns 0 and 2 and leaves 1 and 3 clear.
  for (const std::uint32_t flags : {0x00000000u, 0x01010101u, 0x00010001u}) {
    for (const std::uint8_t opponents : {0, 1, 2, 7}) {
      Persons a{assets.views()}, b{assets.views()};
      GameRng rng{99}, r{99};
      const auto m = steps::mayor_init(a.pw(), c, flags, opponents, rng);
      const auto civ = preamble(b.pw(), 0x20, 0x20, r);
      // Two base values are drawn once for all columns: hostility from 60 to 99 and fear from 90
      // to 109. Each column then shifts them by its own two draws, from -32 to +31.
      const auto hb = static_cast<std::int32_t>(60 + r.next() % 40);
      const auto fb = static_cast<std::int32_t>(90 + r.next() % 20);
      for (std::size_t i = 0; i < 4; ++i) {
        const auto h = static_cast<std::int32_t>(r.next() & 63), f = static_cast<std::int32_t>(r.next() & 63);
        const int raw = std::clamp(hb + h - 32, 0, 255), fear = std::clamp(fb + f - 32, 0, 255);
        int want = raw;
        // Only columns with a clear bit move with the opponents: 0 takes off 64, 2 adds 64, and
        // other values, 7 among them, change nothing. A raw 50 with 0 opponents stops at 0.
        if (!(flags >> (8 * i) & 1)) want = opponents == 0 ? std::max(raw - 64, 0) : opponents == 2 ? std::min(raw + 64, 255) : raw;
        EXPECT_EQ(m.hostility[i], want) << flags << " " << int(opponents) << " " << i;
        EXPECT_EQ(m.fear[i], fear);
        // Balance uses the hostility from before the opponents' shift and wraps in 8 bits. Raw 100
        // with fear 90 gives 17; raw 50 with fear 100 gives -43, stored as 213.
        EXPECT_EQ(m.balance[i], static_cast<std::uint8_t>(raw + 7 - fear));
      }
      EXPECT_EQ(m.civilian, civ);
      EXPECT_EQ(m.look, civ.actor.flags & 0xFE);
      EXPECT_EQ(rng, r);
      EXPECT_EQ(rng.drawn, r.drawn);
    }
  }
}

TEST(AdminInit, OwnDrawsAfterThePreamble) {
  const auto assets = police_fx::assets();
  auto c = admin_constants();
  // With no policemen and no agents to make, only the chief's and the head's own draws are left to
  // count.
  c.items[8] = 0, c.items[9] = 0;
  struct Case {
    const char* name;
    std::uint8_t kind, body_kind;
    std::uint32_t own;
    std::function<void(const sim::people::person::PersonWorld&, GameRng&)> run;
  };
  // The fourth value is the number of draws after the preamble. The mayor takes 2 bases and 4 * 2
  // column draws, 10 in all; the chief and the head take one draw for their mark and eight for the
  // columns.
  const std::vector<Case> cases{
      {"mayor", 0x20, 0x20, 10, [&](auto& pw, GameRng& g) { steps::mayor_init(pw, c, 0, 1, g); }},
      {"person18", 0x18, 0x18, 8, [&](auto& pw, GameRng& g) { steps::person18_init_with(pw, 0x18, 0, 2, g); }},
      {"agent", 0x10, 0x13, 11, [&](auto& pw, GameRng& g) { steps::fbi_agent_init_full(pw, c, 0x10, 0, g); }},
      {"chief, no policemen", 0x21, 0x21, 9,
       [&](auto& pw, GameRng& g) { steps::police_chief_init_complete(pw, c, 0x21, 0x10, 0, 1, g); }},
      {"FBI head, no agents", 0x22, 0x22, 9,
       [&](auto& pw, GameRng& g) { steps::fbi_head_init_full(pw, c, 0x22, 0x10, 1, g, false); }},
  };
  for (const auto& k : cases) {
    Persons a{assets.views()}, b{assets.views()};
    GameRng rng{5}, r{5};
    k.run(a.pw(), rng);
    preamble(b.pw(), k.kind, k.body_kind, r);
    // The values do not matter here. Equal generators after skipping this many draws prove the
    // count.
    for (std::uint32_t i = 0; i < k.own; ++i) r.next();
    EXPECT_EQ(rng, r) << k.name;
    EXPECT_EQ(rng.drawn, r.drawn) << k.name;
  }
}

TEST(AdminInit, ChiefAndHeadMakeTheirOfficersInOrder) {
  const auto assets = police_fx::assets();
  const auto c = admin_constants();
  Persons a{assets.views()}, b{assets.views()};
  GameRng rng{77}, r{77};
  const auto chief = steps::police_chief_init_complete(a.pw(), c, 0x21, 0x10, 0x01000001, 2, rng);
  preamble(b.pw(), 0x21, 0x21, r);
  // The chief's mark is drawn before the policemen are made, and the attitude columns only after
  // them. Drawing it later would shift every officer's values.
  const std::uint32_t d0 = r.next();
  std::vector<steps::PolicemanInit> cops;
  for (int k = 0; k < 2; ++k) cops.push_back(steps::policeman_init_full(b.pw(), c, 0x10, 2, r));
  EXPECT_EQ(chief.policemen, cops);
  // The low seven bits plus 128 keep the mark between 128 and 255.
  EXPECT_EQ(chief.mark, (d0 & 127) + 128);
  const auto cols = steps::police_chief_attitudes(r, 0x01000001, 2);
  EXPECT_EQ(chief.hostility, cols.hostility);
  EXPECT_EQ(chief.fear, cols.fear);
  EXPECT_EQ(chief.civilian.actor.flags & 1, 0);
  EXPECT_EQ(rng, r);

  GameRng hr{78}, hr2{78};
  const auto head = steps::fbi_head_init_full(a.pw(), c, 0x22, 0x10, 0, hr, false);
  preamble(b.pw(), 0x22, 0x22, hr2);
  const std::uint32_t h0 = hr2.next();
  // The second persons world has made the same chief and policemen by now, so both worlds enter
  // the head's part with the same past.
  for (int k = 0; k < 2; ++k) EXPECT_EQ(head.agents[k], steps::fbi_agent_init_full(b.pw(), c, 0x10, 0, hr2));
  for (int i = 0; i < 8; ++i) hr2.next();
  // The remainder keeps the head's mark between 128 and 207.
  EXPECT_EQ(head.mark, 128 + h0 % 80);
  EXPECT_EQ(hr, hr2);
}

// The reduced forms take the full forms' draws and keep part of their records.
TEST(AdminInit, ReducedFormsKeepPartOfTheSameDraws) {
  const auto assets = police_fx::assets();
  const auto c = admin_constants();
  for (const std::uint8_t opponents : {0, 2}) {
    Persons a{assets.views()}, b{assets.views()};
    GameRng rng{41}, r{41};
    const auto chief = steps::police_chief_init_complete(a.pw(), c, 0x21, 0x10, 0x00010000, opponents, rng);
    const auto full = steps::police_chief_init_full(b.pw(), c, 0x21, 0x10, 0x00010000, opponents, r);
    EXPECT_EQ(full.policemen, chief.policemen);
    EXPECT_EQ(full.hostility, chief.hostility);
    EXPECT_EQ(full.fear, chief.fear);
    EXPECT_EQ(rng, r);

    Persons d{assets.views()};
    GameRng q{41};
    const auto civilians = steps::police_chief_init(d.pw(), c, 0x21, 0x10, 0x00010000, opponents, q);
    ASSERT_EQ(civilians.policemen.size(), 2u);
    // The reduced chief keeps only the civilian part of each policeman, while the stats, face and
    // body are still drawn.
    for (std::size_t k = 0; k < 2; ++k) EXPECT_EQ(civilians.policemen[k], chief.policemen[k].civilian);
    EXPECT_EQ(civilians.hostility, chief.hostility);
    EXPECT_EQ(q, rng);

    // The agent without constants: the same eleven own draws.
    Persons e{assets.views()}, f{assets.views()};
    GameRng g1{42}, g2{42};
    const auto agent = steps::fbi_agent_init_full(e.pw(), c, 0x10, opponents, g1);
    // The agent's civilian part comes out the same without the constants.
    EXPECT_EQ(steps::fbi_agent_init(f.pw(), 0x10, opponents, g2), agent.first.civilian);
    EXPECT_EQ(g1, g2);

    // The head with an agent count of its own: 3 agents, and none.
    for (const std::int32_t count : {3, 0}) {
      auto with = c;
      with.items[9] = count;
      Persons h{assets.views()}, i{assets.views()};
      GameRng h1{43}, h2{43};
      const auto head = steps::fbi_head_init_full(h.pw(), with, 0x22, 0x10, opponents, h1, false);
      const auto reduced = steps::fbi_head_init(i.pw(), count, 0x22, 0x10, opponents, h2);
      ASSERT_EQ(reduced.agents.size(), head.agents.size());
      for (std::size_t k = 0; k < head.agents.size(); ++k) EXPECT_EQ(reduced.agents[k], head.agents[k].first.civilian);
      EXPECT_EQ(reduced.mark, head.mark);
      EXPECT_EQ(h1, h2) << count;
      EXPECT_EQ(h1.drawn, h2.drawn) << count;
    }
  }
}

TEST(AdminInit, ChiefColumnsPerOpponents) {
  // The flag is set for all four columns or for none. With it set the opponents have no effect,
  // which is why it is paired with both 2 and 0.
  const std::pair<bool, std::uint8_t> cases[]{{true, 2}, {true, 0}, {false, 0}, {false, 1}, {false, 2}, {false, 5}};
  bool wrapped = false;
  for (std::uint32_t seed = 1; seed < 400; ++seed) {
    for (const auto& [computer, opponents] : cases) {
      GameRng probe{seed}, g{seed};
      const auto cols = steps::police_chief_attitudes(g, computer ? 0x01010101u : 0u, opponents);
      for (std::size_t i = 0; i < 4; ++i) {
        const std::uint32_t x = probe.next(), y = probe.next();
        // The default covers set flags and also 5 opponents: hostility from 128 to 255, fear from
        // 0 to 127. The three lines below replace it for 0, 1 and 2 opponents when the flags are
        // clear.
        std::uint32_t h = (x & 127) + 128, f = y & 127;
        if (!computer && opponents == 0) h = x & 127, f = (y & 127) + 64;
        if (!computer && opponents == 1) h = (x & 63) + 128, f = (y & 63) + 64;
        if (!computer && opponents == 2) h = ((x & 63) + 196) & 255, f = y & 63;
        ASSERT_EQ(cols.hostility[i], h) << seed;
        ASSERT_EQ(cols.fear[i], f) << seed;
        // Records that the wrap really happened for some seed, so the 8-bit case cannot pass
        // merely by never coming up.
        if (!computer && opponents == 2 && (x & 63) >= 60) wrapped = wrapped || cols.hostility[i] < 4;
      }
      ASSERT_EQ(g, probe);
    }
  }
  EXPECT_TRUE(wrapped);  // 60..63 give 0..3
  // Each entry is hostility minus fear plus 5, in 8 bits: 10 - 20 + 5 = -5 becomes 251, and 255 -
  // 0 + 5 = 260 becomes 4.
  EXPECT_EQ(steps::police_chief_attitude({10, 200, 0, 255}, {20, 0, 1, 0}, 5),
            (steps::Column{251, 205, 4, 4}));
}

TEST(AdminInit, Nc2ChangesOnlyTheHeadsFearAndAttitude) {
  const auto assets = police_fx::assets();
  const auto c = admin_constants();
  Persons a{assets.views()}, b{assets.views()};
  GameRng off{3}, on{3};
  sim::core::Faults faults;
  const auto plain = steps::fbi_head_init_full(a.pw(), c, 0x22, 0x10, 1, off, faults.nc2);
  faults.set("NC2", true);
  const auto fixed = steps::fbi_head_init_full(b.pw(), c, 0x22, 0x10, 1, on, faults.nc2);
  // The switch must not change the draws; otherwise turning it on would alter everything generated
  // afterwards.
  EXPECT_EQ(off, on);
  EXPECT_EQ(plain.agents, fixed.agents);
  EXPECT_EQ(plain.head.hostility, fixed.head.hostility);
  EXPECT_EQ(plain.head.civilian, fixed.head.civilian);
  // Fear rises by 50 and stops at 255, so a fear of 220 becomes 255 and not 14.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(fixed.head.fear[i], std::min(plain.head.fear[i] + 50, 255));

  Persons d{assets.views()}, e{assets.views()};
  GameRng p{4}, q{4};
  // The short form equals the long one with no flags set and 0 opponents.
  EXPECT_EQ(steps::person18_init(d.pw(), 0x18, p), steps::person18_init_with(e.pw(), 0x18, 0, 0, q));
  EXPECT_EQ(p, q);
}


// Runs the script and collects the integers it prints, stopping at the first thing that is not a
// number. If the command cannot run, the list is empty or short, which the callers notice by
// checking its size before reading entries. The entries are long long so that an unsigned 32-bit
// generator state fits.
std::vector<long long> reference(const std::string& args) {
  const std::string cmd = std::string("python3 ") + TOLVANE_SOURCE_DIR +
                          "/tests/sim/city_gen/new_city/admin_reference.py " + args;
  std::FILE* p = ::popen(cmd.c_str(), "r");
  std::vector<long long> out;
  if (p == nullptr) return out;
  long long v = 0;
  while (std::fscanf(p, "%lld", &v) == 1) out.push_back(v);
  ::pclose(p);
  return out;
}

// The three columns, the state and the draws after the common start `r`.
void same(const steps::Person15Init& got, const std::vector<long long>& want, const GameRng& rng, const GameRng& r) {
  // Layout of the list: four hostilities, four fears, four balances, the final state, the number
  // of draws. A wrong size ends only this helper, not the calling test, but it stops the reads
  // below from running past the end.
  ASSERT_EQ(want.size(), 14u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(got.hostility[i], want[i]);
    EXPECT_EQ(got.fear[i], want[4 + i]);
    EXPECT_EQ(got.balance[i], want[8 + i]);
  }
  EXPECT_EQ(rng.state, want[12]);
  // The script counts from the state it was given, so the draws before `r` are taken off.
  EXPECT_EQ(rng.drawn - r.drawn, static_cast<std::uint64_t>(want[13]));
}

TEST(AdminInit, OwnDrawsAgainstAnIndependentTranscription) {
  // Without python3 the test is skipped and not failed, since the other tests do not need it.
  if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
  const auto assets = police_fx::assets();
  const auto c = admin_constants();
  for (const std::uint32_t seed : {1u, 4242u, 3000000000u}) {
    for (const std::uint8_t opponents : {0, 1, 2}) {
      for (const std::uint32_t flags : {0u, 0x00010100u}) {
        Persons a{assets.views()}, b{assets.views()};
        GameRng rng{seed}, r{seed};
        // Policeman, mayor, kind 0x18, one after the other on one generator.
        const auto cop = steps::policeman_init_full(a.pw(), c, 0x10, opponents, rng);
        // The twin stops after the body, ahead of the policeman's stats, so the script's final
        // state and count have to span the stats as well as the eight column draws.
        preamble(b.pw(), 0x10, 0x11, r);
        auto want = reference(base::cat("policeman ", r.state, " 30 200 7 250"));
        ASSERT_EQ(want.size(), 10u);
        for (std::size_t i = 0; i < 4; ++i) {
          EXPECT_EQ(cop.civilian.hostility4[i], want[i]);
          EXPECT_EQ(cop.civilian.fear4[i], want[4 + i]);
        }
        EXPECT_EQ(rng.state, want[8]);
        EXPECT_EQ(rng.drawn - r.drawn, static_cast<std::uint64_t>(want[9]));
        // The twin catches up with the tested generator, so the mayor's preamble starts where the
        // policeman's draws ended. Without this the twin would still stand after the policeman's
        // preamble.
        r = rng;

        const auto m = steps::mayor_init(a.pw(), c, flags, opponents, rng);
        preamble(b.pw(), 0x20, 0x20, r);
        same(m, reference(base::cat("mayor ", r.state, " 40 60 20 90 7 ", flags, " ", int{opponents})), rng, r);
        r = rng;

        const auto p18 = steps::person18_init_with(a.pw(), 0x18, flags, opponents, rng);
        preamble(b.pw(), 0x18, 0x18, r);
        same(p18, reference(base::cat("person18 ", r.state, " ", flags, " ", int{opponents})), rng, r);
      }
    }
  }
}

}  // namespace
