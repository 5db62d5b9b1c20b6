/*
 * Checks that placing and creating people draws random numbers in a fixed order. Many tests run
 * the code on one generator, repeat the expected draws by hand on a second one with the same seed,
 * and then compare both the results and the generators, so a missing, extra or swapped draw fails
 * even where the result happens to agree. The hoodbase test builds on the civilian one, because
 * hoodbase_init first makes the civilian's draws and then its own.
 */
#include "sim/people/person/init.hpp"

#include <gtest/gtest.h>

#include <array>

#include "sim/lifecycle/load.hpp"
#include "sim/people/person/person_fx.hpp"
#include "sim/people/person/place_map.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"
#include "synth/cities.hpp"

namespace {

using person_fx::after;
using sim::people::person::PersonWorld;
using sim::people::person::Tile;
using sim::core::rng::GameRng;

TEST(PlaceRandom, ALastFindIsReturnedAtTheNextTryFromHundredOfItsBlockOf256) {
  struct Case {
    std::uint32_t find;
    std::uint32_t returned;
  };
  // A find that does not win at once is kept, and a later try hands it back. Find 40 waits for try
  // 100; find 150 is already past 100 in its block, so try 151 returns it; find 300 lies in the
  // second block and waits for 256 + 100 = 356.
  for (auto k : {Case{40, 100}, Case{150, 151}, Case{300, 356}}) {
    SCOPED_TRACE(k.find);
    person_fx::TryMap map;
    map.w = 3;
    map.h = 2;
    map.kinds = [&](std::uint32_t i) { return i == k.find ? std::optional<std::uint8_t>(9) : std::nullopt; };
    map.value = 10;  // never above the lowest threshold
    GameRng g{12345};
    auto got = sim::people::person::place_random(map, false, 9, g);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, Tile(map.asked[k.find]));
    EXPECT_EQ(map.tries, k.returned);
    // One draw for the threshold and two for each try before the returning one, which draws
    // nothing itself: 1 + 2 * 100 = 201 for the first case.
    EXPECT_EQ(g, after(GameRng{12345}, 1 + 2 * std::uint64_t{k.returned}));
  }
}

TEST(PlaceRandom, TheDrawsOfOneTryAndAnImmediateReturn) {
  person_fx::TryMap map;
  map.w = 3;
  map.h = 2;
  map.kinds = [](std::uint32_t i) { return std::optional<std::uint8_t>(i == 2 ? 4 : 12); };
  map.value = 255;
  map.door_draws = 1;
  GameRng g{777};
  auto got = sim::people::person::place_random(map, true, 0, g);
  // Threshold, then per try column and row; tries 0 and 1 have kind 12,
  // which "any kind" does not take; try 2 has a door (one draw) and wins
  // the land value draw unless it is 255.
  GameRng r{777};
  std::uint32_t t = std::array<std::uint32_t, 10>{10, 160, 160, 130, 110, 90, 70, 50, 30, 20}[r.next() % 10];
  // The land value 255 has to lie above the threshold, or try 2 would only be kept as a last find
  // and not returned at once.
  ASSERT_LT(t, 255u);
  std::vector<Tile> tiles;
  for (int i = 0; i < 3; ++i) {
    // Three blocks of five tiles give 15 columns and two give 10 rows. The column is drawn in a
    // statement of its own because C++ does not fix the order in which the arguments of one call
    // are evaluated.
    auto x = static_cast<std::int32_t>(r.next() % 15);
    auto y = static_cast<std::int32_t>(r.next() % 10);
    tiles.emplace_back(x, y);
  }
  r.next();  // the door
  bool wins = r.next() % 256 < 255;
  // Guards the choice of seed: if 777 no longer won this draw, the expectations below would
  // describe the wrong path.
  ASSERT_TRUE(wins);
  EXPECT_EQ(got, tiles[2]);
  EXPECT_EQ(g, r);
  EXPECT_EQ(map.asked, (std::vector<std::pair<std::int32_t, std::int32_t>>(tiles.begin(), tiles.end())));
}

TEST(PlaceRandom, NoAcceptableTileCosts200001DrawsAndAMapWithoutBlocksNone) {
  person_fx::TryMap map;
  map.w = 40;
  map.h = 32;
  GameRng g{1};
  EXPECT_FALSE(sim::people::person::place_random(map, true, 0, g));
  // The threshold plus 100000 tries of two draws each. The map of width 0 gives up before even the
  // threshold is drawn.
  EXPECT_EQ(g, after(GameRng{1}, 200001));
  person_fx::TryMap empty;
  empty.w = 0;
  GameRng h{1};
  EXPECT_FALSE(sim::people::person::place_random(empty, true, 0, h));
  EXPECT_EQ(h, GameRng{1});
}

// After 256 tries the rest run on the map's table, and a placing on a map
// whose table is made, or whose earlier placings made 4096 plain tries,
// runs on the table from its first try; each gives the same place and
// leaves the generator as the plain tries do: on the synthetic city for
// homes, any building and a kind no tile has, and on the same map without
// doors, where every building's door search draws once and fails.
TEST(PlaceRandom, TheTableTriesMatchThePlainTries) {
  auto save = synth::make_city({synth::CityLevel::Full, synth::CitySize::S40x32});
  ASSERT_TRUE(save);
  auto w = sim::lifecycle::from_save(std::move(*save), {});
  ASSERT_TRUE(w);
  const sim::world::map::Map city = *w->place_map_shared();
  sim::world::map::Map doorless = city;
  doorless.doors.clear();
  struct Ask {
    bool any;
    std::uint8_t kind;
  };
  enum class Start { Fresh, TableMade, ManyTriesBefore };
  for (const sim::world::map::Map* map : std::array<const sim::world::map::Map*, 2>{&city, &doorless})
    for (const Start start : {Start::Fresh, Start::TableMade, Start::ManyTriesBefore})
      for (const Ask ask : {Ask{false, 9}, Ask{true, 0}, Ask{false, 200}})
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
          SCOPED_TRACE(testing::Message() << (map == &city ? "city" : "doorless") << " kind " << int(ask.kind)
                                          << " any " << ask.any << " seed " << seed << " start " << int(start));
          // Made anew for each seed, so that neither a table nor a count of plain tries carries
          // over from an earlier round and spoils the Fresh start.
          const sim::people::person::MapPlaces places(*map);
          if (start == Start::TableMade) {
            ASSERT_TRUE(places.place_table());
          }
          if (start == Start::ManyTriesBefore) places.add_plain_tries(4096);
          GameRng a{seed * 2654435761u};
          GameRng b = a;
          const auto fast = sim::people::person::place_random(places, ask.any, ask.kind, a);
          // A Fresh start is left out because it makes the table only if the search lasts long
          // enough, which depends on the seed and the kind asked for.
          if (start != Start::Fresh) {
            EXPECT_TRUE(places.made_table());
          }
          const auto plain = sim::people::person::place_random_plain(places, ask.any, ask.kind, b);
          EXPECT_EQ(fast, plain);
          // Equal places are not enough: a table run that skips over tries must still advance the
          // generator and its draw count by as much, or later draws would differ.
          EXPECT_EQ(a.state, b.state);
          EXPECT_EQ(a.drawn, b.drawn);
        }
}

TEST(BodyReroll, PoliceTypesDrawTwiceFromTheLists) {
  for (std::uint8_t type : {0x10, 0x11, 0x12, 0x19}) {
    SCOPED_TRACE(int(type));
    person_fx::World fx;
    auto pw = fx.person_world(true);
    GameRng g{99};
    auto [body, anim] = sim::people::person::body_reroll(pw, 3, 1, type, g);
    GameRng r = after(GameRng{99}, person_fx::ScriptedDraws::BODY);
    std::uint16_t a = fx.list_a[r.next() % 3];
    // Types 0x11 and 0x12 still make the list A draw, then replace its result with one from list
    // B. Dropping the unused draw would shift every number after it.
    if (type == 0x11 || type == 0x12) a = fx.list_b[r.next() % 2];
    EXPECT_EQ(body, 5u);
    EXPECT_EQ(anim, a * 4);
    EXPECT_EQ(g, r);
    EXPECT_EQ(fx.draws.bodies, (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{3, 1}}));
  }
}

TEST(CivilianInit, DrawOrderAndTheAreaTestAtTileZeroWithoutWork) {
  person_fx::World fx;
  fx.draws.actor.flags = 2 * 6 + 1;  // look group 6, sex 1
  fx.areas.in = {true, false, true, false};
  // The home is found at the first try; no tile is ever a work place.
  fx.map.kinds = [&](std::uint32_t i) { return i == 0 ? std::optional<std::uint8_t>(9) : std::nullopt; };
  fx.map.value = 0;
  auto pw = fx.person_world();
  GameRng g{4242};
  auto c = sim::people::person::civilian_init(pw, 0x10, g);

  GameRng r = after(GameRng{4242}, person_fx::ScriptedDraws::ACTOR);
  std::uint8_t variant = r.next() & 3;
  r = after(r, person_fx::ScriptedDraws::BODY);
  // Each list entry stands for four consecutive animations, and the variant, 0 to 3, picks one of
  // them. The variant is drawn before the body but used only here.
  std::uint16_t anim = static_cast<std::uint16_t>(fx.list_a[r.next() % 3] * 4 + variant);
  r.next();  // home: threshold
  auto hx = static_cast<std::int32_t>(r.next() % 5), hy = static_cast<std::int32_t>(r.next() % 5);
  r = after(r, 2 * 99);  // tries 1 to 99, then the find is returned at try 100
  r = after(r, 1 + 2 * 100000);  // work: nothing is found
  std::array<std::uint8_t, 4> host{}, fear{}, att{};
  for (int i = 0; i < 4; ++i) {
    host[i] = static_cast<std::uint8_t>(100 + r.next() % 50);
    // Hostility is 100 to 149, so fear reaches at most 20 + 29 + 149 = 198 and the cap at 255 is
    // not met here. Attitude loses the 20 to 49 by which fear exceeds hostility: 131 to 160 inside
    // an area, 20 more outside.
    fear[i] = static_cast<std::uint8_t>(std::min<int>(255, 20 + r.next() % 30 + host[i]));
    att[i] = static_cast<std::uint8_t>(host[i] - fear[i] + (fx.areas.in[i] ? 0 : 20) + 180);
  }
  EXPECT_EQ(g, r);
  EXPECT_EQ(c.variant, variant);
  EXPECT_EQ(c.anim, anim);
  EXPECT_EQ(c.body, 5u);
  EXPECT_EQ(c.home, Tile(hx, hy));
  EXPECT_FALSE(c.work);
  EXPECT_EQ(c.hostility4, host);
  EXPECT_EQ(c.fear4, fear);
  EXPECT_EQ(c.attitude4, att);
  EXPECT_EQ(c.actor.game_id, 700u);
  EXPECT_EQ(fx.counter, 701u);
  EXPECT_EQ(fx.draws.head_flags, std::vector<std::uint32_t>{0x01010101});
  EXPECT_EQ(fx.draws.bodies, (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{6, 1}}));
  // Without a work place the four area tests fall back to tile (0, 0), not to the home.
  EXPECT_EQ(fx.areas.asked, (std::vector<std::pair<std::int16_t, std::int16_t>>(4, {0, 0})));
}

TEST(HoodbaseInit, DrawOrderAfterTheCivilianAndRaisedSkills) {
  person_fx::World fx;
  fx.draws.actor.flags = 2 * 3;  // look group 3, sex 0
  fx.map.kinds = [](std::uint32_t) { return std::optional<std::uint8_t>(9); };
  fx.map.value = 0;
  auto pw = fx.person_world();
  // Three pairs of base and range: skills 10 to 14, values 200 to 299 before the cap at 255, and
  // the extra 40 to 46.
  const std::array<std::int32_t, 6> p = {10, 5, 200, 100, 40, 7};
  GameRng g{31337};
  GameRng c_only{31337};
  {
    // A separate world runs the civilian part alone to find where its draws end, leaving the
    // records and the id counter of fx untouched.
    person_fx::World twin;
    twin.draws.actor.flags = 6;
    twin.map.kinds = fx.map.kinds;
    auto tw = twin.person_world();
    sim::people::person::civilian_init(tw, 0x1D, c_only);
  }
  auto h = sim::people::person::hoodbase_init(pw, 0x1D, p, 9, true, 13, g);
  GameRng r = c_only;
  // The sex is drawn again, 1 in one case of ten, and replaces the civilian's. The second body
  // draw and the face draw must use the new one.
  std::uint8_t sex = r.next() % 10 == 0 ? 1 : 0;
  r = after(r, person_fx::ScriptedDraws::BODY);
  std::uint16_t anim = static_cast<std::uint16_t>(fx.list_a[r.next() % 3] * 4);
  std::array<std::uint8_t, 4> skills{}, values{};
  for (int k = 0; k < 4; ++k) {
    // The arguments true and 13 set a floor, so a rolled 10, 11 or 12 becomes 13 and only 14 stays
    // above it.
    skills[k] = static_cast<std::uint8_t>(std::max<std::uint32_t>(13, 10 + r.next() % 5));
    values[k] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, 200 + r.next() % 100));
  }
  r = after(r, person_fx::ScriptedDraws::FACE);
  std::uint8_t pick = r.next() % 9;
  std::uint8_t extra = static_cast<std::uint8_t>(40 + r.next() % 7);
  std::uint8_t last = r.next() & 0xFF;
  EXPECT_EQ(g, r);
  EXPECT_EQ(h.anim, anim);
  EXPECT_EQ(h.skills, skills);
  EXPECT_EQ(h.values, values);
  EXPECT_EQ(h.look, 6 | sex);
  EXPECT_EQ(h.pick, pick);
  EXPECT_EQ(h.extra, extra);
  EXPECT_EQ(h.last, last);
  EXPECT_EQ(h.face, 4);
  EXPECT_EQ(h.zeros, (std::array<std::uint8_t, 4>{}));
  ASSERT_EQ(fx.draws.bodies.size(), 2u);
  EXPECT_EQ(fx.draws.bodies[1], (std::pair<std::uint8_t, std::uint8_t>{3, sex}));
  EXPECT_EQ(fx.draws.faces, (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{3, sex}}));
}

TEST(HoodbaseInit, AZeroRangeOrCountIsACallersError) {
  person_fx::World fx;
  auto pw = fx.person_world();
  GameRng g{1};
  // P3 is p[3], counted from zero, the divisor of the values roll. EXPECT_DEATH runs the call in a
  // child process, so g and fx are unchanged for the next line.
  EXPECT_DEATH(sim::people::person::hoodbase_init(pw, 0x1D, {1, 1, 1, 0, 1, 1}, 3, false, 0, g), "parameter P3 is 0");
  EXPECT_DEATH(sim::people::person::hoodbase_init(pw, 0x1D, {1, 1, 1, 1, 1, 1}, 0, false, 0, g), "the count N is 0");
}

TEST(PersonWorld, RefusesWhatWouldBeDividedBy) {
  struct Case {
    const char* name;
    std::function<void(person_fx::World&)> change;
    // Whether list B is needed too. An empty list B is an error only when this is true, as the
    // last check of the test confirms.
    bool second;
    const char* error;
  };
  const Case cases[] = {
      {"hostility range", [](person_fx::World& f) { f.rolls[1] = 0; }, false, "hostility range (constant 38) is 0"},
      {"fear range", [](person_fx::World& f) { f.rolls[3] = 0; }, false, "fear range (constant 12) is 0"},
      {"list A", [](person_fx::World& f) { f.list_a.clear(); }, false, "animation list A of body kind 0 is empty"},
      {"list B", [](person_fx::World& f) { f.list_b.clear(); }, true, "animation list B of body kind 0 is empty"},
      {"index", [](person_fx::World& f) { f.index[63] = 1; }, false, "body kind 63 has no animation lists"},
      {"short index", [](person_fx::World& f) { f.index.resize(10); }, false, "body kind 10 has no animation lists"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    person_fx::World fx;
    k.change(fx);
    auto pw = PersonWorld::make(fx.parts(), k.second);
    ASSERT_FALSE(pw);
    EXPECT_NE(pw.error().find(k.error), std::string::npos) << pw.error();
  }
  person_fx::World fx;
  fx.list_b.clear();
  EXPECT_TRUE(PersonWorld::make(fx.parts(), false));
}

}  // namespace
