/*
 * Creates the people of a new city and the members of its gangs, and checks every person and every
 * draw. The function under test runs on one generator and one person world; the test then repeats
 * the same steps by hand on a second generator with the same seed and, where persons are made, on
 * a twin world. Both generators must end alike, so the order of the steps in each replay is part
 * of what is tested. Other tests feed in zero spans and short tables, which must be refused before
 * the first draw, and the last one adds up a gang's wages member by member.
 */
#include "sim/city_gen/new_city/people.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "sim/city_gen/new_city/start.hpp"
#include "sim/core/rng.hpp"
#include "sim/people/hoods.hpp"
#include "sim/people/person/kit_world.hpp"
#include "sim/support/police_fx.hpp"

namespace {

namespace pp = sim::city_gen::new_city::people;
namespace st = sim::city_gen::new_city::start;
namespace steps = sim::city_gen::new_city::steps;
namespace hq = sim::city_gen::new_city::hq;
namespace person = sim::people::person;
using sim::core::rng::GameRng;

// 17 hood types, so every fixed type of the further hoods exists.
formats::tables::hoods::CharacterGeneration hood_table(std::size_t types = 17) {
  formats::tables::hoods::CharacterGeneration t;
  for (std::size_t i = 0; i < types; ++i) {
    // The bases rise with the index, so hoods of two types can be told apart by their values.
    formats::tables::hoods::HoodType e;
    e.weight = 1;
    e.extra_base = static_cast<std::int32_t>(10 + i);
    e.extra_spread = 7;
    e.base.fill(static_cast<std::int32_t>(20 + i));
    e.spread.fill(3);
    t.types.push_back(e);
  }
  // Every weight is 1, so the total equals the number of types. The two must agree for a type
  // drawn by weight.
  t.total_weight = static_cast<std::int32_t>(types);
  return t;
}

// A person world over the police fixture's kit and two twins of it.
struct Persons {
  // Members are initialised from top to bottom: kw is built from kit and views, and persons from
  // kw. Changing the order would read a member before it is set.
  sim::world::assets::AssetViews views;
  sim::world::assets::PersonKit kit = kit_fx::kit();
  sim::world::assets::KitWorld kw{kit, views};
  std::unique_ptr<person::KitPersons> persons = *person::KitPersons::make(kw, true);
  explicit Persons(const sim::world::assets::AssetViews& v) : views(v) {}
  const person::PersonWorld& pw() const { return persons->world(); }
};

struct Fixture {
  sim::world::assets::GameAssets assets = police_fx::assets();
  sim::world::assets::AssetViews views = assets.views();
  // World a serves the function under test and b the replay. Making persons advances a world's
  // counter, which supplies their game ids, so replaying on a would give different ids.
  Persons a{views}, b{views};
  formats::tables::hoods::CharacterGeneration hoods = hood_table();
  formats::tables::constants::Constants c;
  // These are pairs of base and span: hostility is 100 + draw % 50, fear 20 + draw % 30 and
  // loyalty 40 + draw % 60.
  pp::LeaderParams leader{100, 50, 20, 30, 40, 60};
  sim::city_gen::new_city::build::NewGameSettings settings;
  st::StartInput in;

  Fixture() {
    // The counts are 3 civilians and 2 each of judges, attorneys, policemen and agents, which the
    // replay below repeats as its loop limits.
    c.items[0] = 3, c.items[1] = 2, c.items[2] = 2, c.items[8] = 2, c.items[9] = 2;
    // The ranges that the tests below set to 0 are among these nines. The replay passes range and
    // base to the court persons as {60, 9, 60, 9, 0}.
    for (const std::size_t n : {54, 28, 52, 26, 56, 30, 44, 18, 50, 24, 42, 16}) c.items[n] = 9;
    for (const std::size_t n : {55, 29, 53, 27, 57, 31, 45, 19, 43, 17, 85}) c.items[n] = 60;
    c.items[6] = 2;
    settings.gang_count = 4;
    settings.opponents = 2;
    settings.computer = {false, true, true, false};
    // The input points into this same fixture. A test can therefore replace hoods or change c and
    // the input sees it, but a copied fixture would still point at the first one.
    in.hoods = &hoods;
    in.constants = &c;
    in.leader = {10, 5, 20, 6, 30, 7};
    in.nicknames = 9;
    in.views = &views;
  }
};

TEST(PeopleWith, ASpanOf0AnswersNoAssetsBeforeAnyDraw) {
  struct Case {
    const char* name;
    std::function<void(Fixture&)> zero;
  };
  const Case cases[] = {
      {"hostility span", [](Fixture& f) { f.leader[1] = 0; }},
      {"fear span", [](Fixture& f) { f.leader[3] = 0; }},
      {"loyalty span", [](Fixture& f) { f.leader[5] = 0; }},
      {"judges' range", [](Fixture& f) { f.c.items[54] = 0; }},
      {"attorneys' fear range", [](Fixture& f) { f.c.items[26] = 0; }},
      {"mayor's range", [](Fixture& f) { f.c.items[30] = 0; }},
      {"policemen's range", [](Fixture& f) { f.c.items[44] = 0; }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case spoils a fixture of its own, so exactly one value is 0 at a time.
    Fixture f;
    k.zero(f);
    GameRng rng{12};
    const auto got = pp::people_with(f.a.pw(), f.c, f.leader, 9, f.settings, 0, rng, false);
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().kind, sim::city_gen::new_city::build::BuildError::NoAssets);
    EXPECT_EQ(rng.drawn, 0u);
  }
  Fixture f;
  GameRng rng{12};
  // The fourth argument is the number of nicknames. It is divided by as well, so 0 is refused like
  // a zero span.
  EXPECT_FALSE(pp::people_with(f.a.pw(), f.c, f.leader, 0, f.settings, 0, rng, false));
  EXPECT_EQ(rng.drawn, 0u);
  // No judges and no policemen: their ranges are never divided by.
  f.c.items[1] = 0, f.c.items[54] = 0, f.c.items[8] = 0, f.c.items[44] = 0;
  EXPECT_TRUE(pp::people_with(f.a.pw(), f.c, f.leader, 9, f.settings, 0, rng, false));
}

TEST(PeopleWith, DrawsEveryGroupInOrder) {
  Fixture f;
  // Six gangs against five difficulties covers both ways to an invalid level: one out of range and
  // one not given.
  f.settings.gang_count = 6;
  f.settings.gang_difficulty = {0, 1, 2, 3, 7};  // slot 4 (7) and slot 5 (missing) take opponents
  GameRng rng{2024}, r{2024};
  const auto got = pp::people_with(f.a.pw(), f.c, f.leader, 9, f.settings, 5, rng, false);
  ASSERT_TRUE(got);
  const auto& pw = f.b.pw();
  const std::array<bool, 4> computer{false, true, true, false};
  // One byte for each computer flag, slot 0 lowest: slots 1 and 2 are set, which gives 0x100 +
  // 0x10000.
  const std::uint32_t flags = 0x00010100;
  pp::People want;
  for (int i = 0; i < 36; ++i) want.free_hoods.push_back(sim::people::regroup::person19_init(pw, computer, 2, 60, r));
  want.birds = steps::spawn_birds(r, 50, [](std::uint16_t, std::uint8_t, std::uint8_t) { return std::uint8_t{5}; });
  for (int i = 0; i < 3; ++i) want.civilians.push_back(person::civilian_init(pw, 0x10, r));
  for (int i = 0; i < 2; ++i) want.judges.push_back(sim::law::judge::court_person_start(pw, 0x15, {60, 9, 60, 9, 0}, r));
  for (int i = 0; i < 2; ++i) {
    auto a = sim::law::judge::court_person_start(pw, 0x16, {60, 9, 60, 9, 0}, r);
    // Each attorney costs one more draw right after the person. The top bit is forced on, so the
    // byte lies between 128 and 255.
    want.attorneys.emplace_back(a, static_cast<std::uint8_t>(r.next() | 0x80));
  }
  want.mayor = steps::mayor_init(pw, f.c, flags, 2, r);
  // This has to be read after the mayor and before the chief. If the counter stands at 100, it
  // becomes 99 and the chief gets id 100; two policemen take 101 and 102, and the FBI head gets
  // 103, which is 2 + 99 + 2 as checked below.
  want.before_chief = pw.counter() - 1;
  want.police_chief = steps::police_chief_init_complete(pw, f.c, 0x21, 0x10, flags, 2, r);
  // The chief is created together with his policemen. The result keeps them in a list of its own
  // and leaves the chief's list empty, so the replay has to move them before comparing.
  want.policemen = want.police_chief.policemen;
  want.police_chief.policemen.clear();
  for (const auto& p : want.policemen) want.police_civilians.push_back(p.civilian);
  want.policemen_count = static_cast<std::uint32_t>(want.policemen.size());
  want.fbi_head = steps::fbi_head_init_full(pw, f.c, 0x22, 0x10, 2, r, false);
  want.agents = want.fbi_head.agents;
  want.fbi_head.agents.clear();
  for (const auto& a : want.agents) want.agent_civilians.push_back(a.first.civilian);
  for (int i = 0; i < 4; ++i) want.persons18.push_back(steps::person18_init_with(pw, 0x18, flags, 2, r));
  // The last two levels are 2 because slots 4 and 5 fall back to the opponents setting.
  for (const std::uint8_t level : {0, 1, 2, 3, 2, 2}) {
    const std::uint32_t d = r.next();
    // Levels 0 to 2 each own eight personalities, so level 2 gives 16 to 23, while level 3 picks
    // from all 24. Every level costs one draw.
    want.personalities.push_back(static_cast<std::uint8_t>(level == 3 ? d % 24 : 8 * level + (d & 7)));
  }
  for (int i = 0; i < 6; ++i) {
    pp::Leader l;
    l.civilian = person::civilian_init(pw, 0x1E, r);
    const auto looks = static_cast<std::uint8_t>(l.civilian.actor.flags);
    // One draw in ten gives sex 1. It is drawn after the civilian and before the body, which
    // depends on it.
    const std::uint8_t sex = r.next() % 10 == 0 ? 1 : 0;
    std::tie(l.body, l.sprite) = person::body_reroll(pw, looks / 2, sex, 0x1E, r);
    for (std::size_t g = 0; g < 4; ++g) {
      const auto h = static_cast<std::uint8_t>(r.next() % 50 + 100);
      // Hostility and fear alternate column by column. A hostility below 107 is set to 106, so a
      // draw of 3 gives 103 and then 106, while 20 gives 120 and stays.
      l.hostility[g] = h < 107 ? 106 : h;
      l.fear[g] = static_cast<std::uint8_t>(r.next() % 30 + 20);
    }
    std::tie(l.face, l.face_part) = pw.draws().face_pick(looks / 2, sex, r);
    l.nickname = static_cast<std::uint8_t>(r.next() % 9);
    l.loyalty = static_cast<std::uint8_t>(r.next() % 60 + 40);
    l.intelligence = static_cast<std::uint8_t>(r.next());
    // The lowest bit of the looks is replaced by the sex: looks 7 with sex 0 gives 6.
    l.body_flag = static_cast<std::uint8_t>((looks & 0xFE) + sex);
    want.leaders.push_back(l);
  }
  EXPECT_EQ(got->free_hoods, want.free_hoods);
  EXPECT_EQ(got->birds, want.birds);
  EXPECT_EQ(got->attorneys, want.attorneys);
  EXPECT_EQ(got->policemen.size(), 2u);
  EXPECT_EQ(got->agents.size(), 2u);
  // The chief's and the FBI head's game ids from the two counts.
  EXPECT_EQ(got->police_chief.civilian.actor.game_id, got->before_chief + 1);
  EXPECT_EQ(got->fbi_head.head.civilian.actor.game_id, got->policemen_count + got->before_chief + 2);
  EXPECT_EQ(got->personalities, want.personalities);
  EXPECT_EQ(got->leaders, want.leaders);
  EXPECT_EQ(*got, want);
  // The persons alone would not reveal an extra draw at the very end; comparing the generators
  // does.
  EXPECT_EQ(rng, r);
  EXPECT_EQ(rng.drawn, r.drawn);
}

TEST(PeopleWith, PersonalityRangesAndLeaderHostility) {
  struct Case {
    std::uint8_t level;
    std::int32_t hostility_base;
    std::uint8_t lo, hi, hostility;
  };
  // 300 is 44 as a byte, below 107: 106. 110 stays.
  const Case cases[] = {{0, 300, 0, 7, 106}, {1, 110, 8, 15, 110}, {2, 106, 16, 23, 106}, {3, 107, 0, 23, 107}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.level);
    Fixture f;
    f.leader[0] = k.hostility_base;
    // With a span of 1 the remainder is always 0, so the hostility is exactly the base and the
    // limit of 107 can be tested on both sides.
    f.leader[1] = 1;
    f.settings.gang_count = 8;
    // Eight gangs over six seeds give 48 personalities per level, enough to expect more than 5 of
    // 8 values, or more than 12 of 24 for level 3. The seeds are fixed, so the outcome does not
    // vary between runs.
    f.settings.gang_difficulty.assign(8, k.level);
    std::set<std::uint8_t> seen;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      GameRng rng{seed};
      const auto got = pp::people_with(f.a.pw(), f.c, f.leader, 9, f.settings, 0, rng, false);
      ASSERT_TRUE(got);
      ASSERT_EQ(got->leaders.size(), 8u);
      for (const auto p : got->personalities) {
        EXPECT_GE(p, k.lo);
        EXPECT_LE(p, k.hi);
        seen.insert(p);
      }
      for (const auto& l : got->leaders) EXPECT_EQ(l.hostility, (std::array<std::uint8_t, 4>{k.hostility, k.hostility, k.hostility, k.hostility}));
    }
    EXPECT_GT(seen.size(), k.level == 3 ? 12u : 5u);
  }
}

TEST(GangMembers, CountsColumnsAndFixedHoodTypes) {
  struct Case {
    std::int32_t k, cars;
    std::size_t further;
  };
  // The further hoods are the members less two, never below 0. A car count of -1 counts as no
  // cars, and 4 is one more than the last column number.
  const Case cases[] = {{2, 2, 0}, {3, 4, 1}, {9, 2, 7}, {11, 0, 9}, {1, -1, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.k * 10 + k.cars);
    Fixture f;
    f.c.items[6] = k.cars;
    std::size_t asked = 0;
    // Only slot 1 gets a car, of colour 33. The callback makes one draw of its own on every call,
    // so the replay can tell whether it was called at the right moment.
    const pp::StartCar car = [&](std::size_t slot, const person::PersonWorld&, GameRng& rng) -> std::optional<std::uint8_t> {
      ++asked;
      rng.next();
      if (slot == 1) return std::uint8_t{33};
      return std::nullopt;
    };
    GameRng rng{99}, r{99};
    const auto got = pp::gang_members_n(f.a.pw(), f.in, k.k, 3, rng, car);
    ASSERT_TRUE(got);
    ASSERT_EQ(got->size(), 3u);
    EXPECT_EQ(asked, 3 * static_cast<std::size_t>(std::max(k.cars, 0)));
    const auto& pw = f.b.pw();
    for (std::size_t i = 0; i < 3; ++i) {
      const auto& m = (*got)[i];
      std::vector<std::uint8_t> colours;
      for (std::int32_t j = 0; j < k.cars; ++j) {
        r.next();
        if (i == 1) {
          colours.push_back(33);
        } else {
          // Without a car the colour still gets an entry, from the low four bits of a draw; the
          // second draw is made and its value dropped.
          colours.push_back(static_cast<std::uint8_t>(r.next() & 15));
          r.next();  // a car not made costs two draws
        }
      }
      EXPECT_EQ(m.car_colours, colours);
      auto lt = pp::member(pw, f.in, 0x1F, r);
      auto first = pp::member(pw, f.in, 0x1D, r);
      if (k.cars <= 3) {
        // The car count also picks the column set to 128 for the lieutenant and the first hood: 2
        // cars give column 2 and -1 gives column 0. With 4 cars there is no such column and the
        // drawn values stay.
        const auto j = static_cast<std::size_t>(std::max(k.cars, 0));
        lt.hostility[j] = lt.fear[j] = first.hostility[j] = first.fear[j] = 128;
      }
      EXPECT_EQ(m.lieutenant.hostility, lt.hostility);
      EXPECT_EQ(m.first_hood.fear, first.fear);
      // Skills and intelligence of these two are the same in every case, whatever was drawn.
      EXPECT_EQ(m.lieutenant.skills, (std::array<std::uint8_t, 10>{8, 20, 20, 4, 35, 12, 20, 32, 32, 40}));
      EXPECT_EQ(m.first_hood.skills, (std::array<std::uint8_t, 10>{12, 32, 32, 4, 12, 12, 40, 20, 20, 12}));
      EXPECT_EQ(m.lieutenant.intelligence, 160);
      EXPECT_EQ(m.first_hood.intelligence, 112);
      EXPECT_EQ(m.lieutenant.body_flag & 1, 0);
      EXPECT_GE(m.lieutenant.loyalty_bonus, 64);
      ASSERT_EQ(m.hoods.size(), k.further);
      const std::array<std::size_t, 7> fixed{10, 9, 6, 9, 7, 16, 5};
      for (std::size_t h = 0; h < m.hoods.size(); ++h) {
        // From the eighth further hood on no type is passed and it is drawn by weight. Only 11
        // members get that far, with nine further hoods.
        const auto type = h < 7 ? std::optional<std::size_t>(fixed[h]) : std::nullopt;
        EXPECT_EQ(m.hoods[h], st::hood_init_type(pw, f.in, 0x1D, type, r)) << h;
        if (h < 7) { EXPECT_EQ(m.hoods[h].roll_head, fixed[h]); }
      }
      // All gangs share one generator, each going on where the last one stopped. The stored state
      // is the one after that gang's last hood.
      EXPECT_EQ(m.rng_after, r.state);
    }
    EXPECT_EQ(rng, r);
  }
}

TEST(GangMembers, ZeroSpansAndAShortHoodTableAnswerNoAssets) {
  struct Case {
    const char* name;
    std::int32_t k;
    std::function<void(Fixture&)> spoil;
  };
  // A table of 10 types ends at type 9, but the first further hood needs type 10. With 8 members
  // there are six further hoods and the sixth needs type 16, which a table of 16 lacks.
  const Case cases[] = {
      {"C[42]", 2, [](Fixture& f) { f.c.items[42] = 0; }},
      {"C[16]", 2, [](Fixture& f) { f.c.items[16] = 0; }},
      {"span", 2, [](Fixture& f) { f.in.leader[3] = 0; }},
      {"nicknames", 2, [](Fixture& f) { f.in.nicknames = 0; }},
      {"hood weights", 2, [](Fixture& f) { f.hoods.total_weight = 0; }},
      {"type 10 missing", 3, [](Fixture& f) { f.hoods = hood_table(10); }},
      {"type 16 missing", 8, [](Fixture& f) { f.hoods = hood_table(16); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Fixture f;
    k.spoil(f);
    GameRng rng{3};
    const auto got = pp::gang_members_n(f.a.pw(), f.in, k.k, 4, rng, {});
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().kind, sim::city_gen::new_city::build::BuildError::NoAssets);
    EXPECT_EQ(rng.drawn, 0u);
  }
  // Seven further hoods need types up to 16; fewer need fewer.
  Fixture f;
  // Six members have four further hoods of types 10, 9, 6 and 9, so a table ending at type 10 is
  // enough.
  f.hoods = hood_table(11);
  GameRng rng{3};
  EXPECT_TRUE(pp::gang_members_n(f.a.pw(), f.in, 6, 1, rng, {}));
}

TEST(StartWageBill, SumsEveryMemberByTheGangsColumn) {
  Fixture f;
  GameRng rng{7};
  auto members = pp::gang_members_n(f.a.pw(), f.in, 5, 1, rng, {});
  ASSERT_TRUE(members);
  auto m = (*members)[0];
  hq::HoodInit boss = m.first_hood;
  boss.skills = {50, 50, 50, 50, 50, 50, 50, 50, 50, 50};
  // The expected bill is built from the general wage rule, one member at a time, with hostility
  // and fear taken from the single column g.
  const auto demand = [](const hq::HoodInit& h, std::uint8_t kind, std::size_t g) {
    sim::people::hoods::WageInputs in;
    in.abilities = {1, h.skills, h.intelligence};
    in.kind = kind;
    in.hostility = h.hostility[g];
    in.fear = h.fear[g];
    return sim::people::hoods::wage_demand(in);
  };
  // Slots 5 and 7 lie past the four columns and wrap round to columns 1 and 3.
  for (const std::size_t k : {0u, 1u, 5u, 7u}) {
    SCOPED_TRACE(k);
    // The kinds are 2 for the boss, 5 for the lieutenant and 3 for all hoods, including the first.
    std::int32_t want = demand(boss, 2, k % 4) + demand(m.lieutenant, 5, k % 4) + demand(m.first_hood, 3, k % 4);
    for (const auto& h : m.hoods) want += demand(h, 3, k % 4);
    EXPECT_EQ(pp::start_wage_bill(m, boss, k), want);
  }
  // A column of its own: raising gang 1's hostility changes slot 5's bill only.
  const auto before0 = pp::start_wage_bill(m, boss, 0), before5 = pp::start_wage_bill(m, boss, 5);
  for (auto* h : {&boss, &m.lieutenant, &m.first_hood}) h->hostility[1] = 250, h->fear[1] = 0;
  EXPECT_EQ(pp::start_wage_bill(m, boss, 0), before0);
  EXPECT_NE(pp::start_wage_bill(m, boss, 5), before5);
  EXPECT_EQ(pp::start_member_arg(1), 1);
  EXPECT_EQ(pp::start_member_arg(9), 8);
  EXPECT_EQ(pp::start_member_arg(70), 49);
}

}  // namespace
