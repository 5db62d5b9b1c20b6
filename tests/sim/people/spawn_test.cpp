/*
 * Checks how people are made for a world: the shared person kit, blank and filled civilians,
 * informers, and the judge and attorney. Most tests copy the world before the call, replay the
 * expected initialisation on that twin, and then compare records, counter and generator state, so
 * a missing, extra or reordered draw shows. The twin has to be copied after the test sets its seed
 * and serials and before the spawn runs. Helpers that run the generator backwards let a test
 * choose the draws that follow an initialisation of varying length.
 */
#include "sim/people/spawn.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "sim/law/judge.hpp"
#include "sim/people/person/body_bits.hpp"
#include "sim/support/kit_fx.hpp"
#include "sim/support/rules_fx.hpp"

namespace {

using namespace rules_fx;
using sim::world::World;
using sim::people::spawn::PERMUTATIONS;

using sim::people::person::CivilianInit;

// A small city with a person kit's assets and a free face cell in every
// group and sex.
World people_world() {
  World wd = city_fx::city_of(4, 3);
  wd.assets = kit_fx::assets(64);
  number_constants(wd);
  for (auto& pair : wd.names_used.slots.v)
    for (auto& b : pair.v) b = formats::save::names_used::PairBitmap{4, 2, {0}};
  // Ids are handed out from here, so the third person made in a fresh world has id 902 and leaves
  // the counter at 903.
  wd.person_counter = 900;
  return wd;
}

// n initialisations of the record type drawn over the world's person kit,
// as the spawns draw them; the kit goes back to the world.
std::vector<CivilianInit> inits_on(World& wd, std::uint8_t kind, std::size_t n) {
  auto kit = sim::people::spawn::person_kit(wd);
  // ADD_FAILURE records the failure but does not leave the function, and the ASSERT macros cannot
  // be used where a value is returned, so the next line returns by itself.
  if (!kit) ADD_FAILURE() << "no person kit";
  if (!kit) return {};
  const auto views = wd.assets->views();
  // The draws work on this kit through kw, so the counter and marked faces they change are in the
  // kit that is stored after the loop.
  sim::world::assets::KitWorld kw{*kit, views};
  std::vector<CivilianInit> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(sim::people::spawn::civilian_init_from_kit(kw, kind, wd.rng));
  sim::people::spawn::store_person_kit(wd, *kit);
  return out;
}

// The state before `n` draws that lead to state s.
std::uint32_t state_before(std::uint32_t s, std::size_t n) {
  // The multiplier's inverse modulo 2^32.
  std::uint32_t inv = sim::core::rng::MUL;
  // Newton's step doubles the number of correct low bits. An odd multiplier is its own inverse
  // modulo 8, so the count runs 3, 6, 12, 24, 48: four steps cover 32 bits and the fifth is to
  // spare. An even multiplier would have no inverse.
  for (int i = 0; i < 5; ++i) inv *= 2 - sim::core::rng::MUL * inv;
  // Undoes one step of s * MUL + ADD: the addend comes off first, then the inverse takes the
  // multiplier away. Unsigned wrap-around does the reduction modulo 2^32.
  for (std::size_t i = 0; i < n; ++i) s = (s - sim::core::rng::ADD) * inv;
  return s;
}

// A state whose next draws give the values.
std::uint32_t state_giving(std::uint32_t first, std::uint32_t second) {
  // A draw shows only bits 16 to 30 of the state, which leaves 17 bits free: the low 16 and the
  // top one. The loop tries every state that shows `first`, about four of which should also match
  // a given second draw. Both values must be below 32768.
  for (std::uint32_t low = 0; low < (1u << 17); ++low) {
    // Bits 0 to 15 of the loop counter fill the low half, and its bit 16 moves up to bit 31, which
    // a draw does not show.
    const std::uint32_t s1 = (first << 16) | (low & 0xFFFF) | ((low >> 16) << 31);
    // s1 is the state after the first draw, so the answer lies one step before it. The shift binds
    // tighter than the mask, so this tests bits 16 to 30 of the next state.
    if (((s1 * sim::core::rng::MUL + sim::core::rng::ADD) >> 16 & 0x7FFF) == second) return state_before(s1, 1);
  }
  ADD_FAILURE() << "no state gives " << first << ", " << second;
  return 0;
}

// Asks Python's itertools for the orderings as an independent source. The result is empty when the
// pipe cannot be opened or python3 prints nothing, and its error output is dropped.
std::vector<std::array<std::uint8_t, 4>> python_permutations() {
  std::vector<std::array<std::uint8_t, 4>> out;
  std::unique_ptr<FILE, int (*)(FILE*)> p(
      popen("python3 -c 'import itertools\nfor q in itertools.permutations(range(4)): print(*q)' 2>/dev/null", "r"),
      pclose);
  if (!p) return out;
  int a, b, c, d;
  // Stops at the end of the output or at the first line that does not hold four numbers.
  while (std::fscanf(p.get(), "%d %d %d %d", &a, &b, &c, &d) == 4)
    out.push_back({static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(c),
                   static_cast<std::uint8_t>(d)});
  return out;
}

// The kit for makers that place nobody is the kit without its map.
TEST(PersonKit, TheUnplacedKitIsTheKitWithoutItsMap) {
  World wd = people_world();
  const auto kit = sim::people::spawn::person_kit(wd);
  const auto unplaced = sim::people::spawn::person_kit_unplaced(wd);
  ASSERT_TRUE(kit && unplaced);
  EXPECT_TRUE(kit->map);
  EXPECT_FALSE(unplaced->map);
  EXPECT_EQ(unplaced->face_slots, kit->face_slots);
  EXPECT_EQ(unplaced->gang_grids.grids, kit->gang_grids.grids);
  EXPECT_EQ(unplaced->consts_a, kit->consts_a);
  EXPECT_EQ(unplaced->consts_b, kit->consts_b);
  EXPECT_EQ(unplaced->consts_c, kit->consts_c);
  EXPECT_EQ(unplaced->consts_d, kit->consts_d);
  EXPECT_EQ(unplaced->const_e, kit->const_e);
  EXPECT_EQ(unplaced->next_id, kit->next_id);
  EXPECT_EQ(unplaced->asset_value, kit->asset_value);
  wd.assets.reset();
  EXPECT_FALSE(sim::people::spawn::person_kit_unplaced(wd));
}

TEST(Spawn, PermutationsAreTheLexicographicOrderings) {
  auto expected = python_permutations();
  // Without Python the same 24 orderings are taken from this table, so the test does not depend on
  // its being installed.
  if (expected.empty())
    expected = {{0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 1, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {0, 3, 2, 1},
                {1, 0, 2, 3}, {1, 0, 3, 2}, {1, 2, 0, 3}, {1, 2, 3, 0}, {1, 3, 0, 2}, {1, 3, 2, 0},
                {2, 0, 1, 3}, {2, 0, 3, 1}, {2, 1, 0, 3}, {2, 1, 3, 0}, {2, 3, 0, 1}, {2, 3, 1, 0},
                {3, 0, 1, 2}, {3, 0, 2, 1}, {3, 1, 0, 2}, {3, 1, 2, 0}, {3, 2, 0, 1}, {3, 2, 1, 0}};
  // Output cut short is caught here, before the loop indexes 24 entries.
  ASSERT_EQ(expected.size(), 24u);
  for (std::size_t k = 0; k < 24; ++k) EXPECT_EQ(PERMUTATIONS[k], expected[k]) << k;
}

TEST(Spawn, BlankCivilianAndItsFilling) {
  // The argument picks the layout: 1 gives 13 bytes of body bits and 0 gives 12.
  auto blank = sim::people::spawn::ctor_civilian(1);
  EXPECT_EQ(blank.base.base.bits_24.v.size(), 13u);
  EXPECT_EQ(sim::people::spawn::ctor_civilian(0).base.base.bits_24.v.size(), 12u);
  EXPECT_EQ(blank.base.base.base.pos, (o::Pos{-1, -1, 48, 48}));
  EXPECT_EQ(blank.base.base.base.kind, 16);
  EXPECT_FALSE(blank.base.route);
  EXPECT_EQ(blank.bits_64, (std::array<std::uint8_t, 12>{0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 1, 0}));

  sim::people::person::CivilianInit init;
  init.actor.game_id = 44;
  init.hostility4 = {1, 2, 3, 4};
  init.anim = 0x1234;
  // The home place goes to the spot fields and the work place to the position. The x of -2 is kept
  // as one byte, 254, while the y of 300 survives whole, so the two fields differ in width.
  init.home = std::pair<std::int16_t, std::int16_t>{-2, 300};
  init.work = std::pair<std::int16_t, std::int16_t>{7, 8};
  init.variant = 3;
  auto c = sim::people::spawn::civilian_object(blank, init);
  EXPECT_EQ(c.base.base.game_id, 44u);
  EXPECT_EQ(c.base.base.hostility.v, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 0, 0, 0, 0}));
  EXPECT_EQ(c.base.base.base.sprite, 0x1234);
  EXPECT_EQ(c.base.base.base.pos, (o::Pos{7, 8, 48, 48}));
  EXPECT_EQ(c.base.base.spot_x.v, 0xFE);  // a negative place keeps its low byte
  EXPECT_EQ(c.base.base.spot_y.v, 300);
  EXPECT_EQ(c.street_kind, 41);
  EXPECT_EQ(c.variant, 3);
  // With neither place set, the blank position stays, spot_x is 255, the low byte of -1, and the
  // street kind changes from 41 to 54.
  init.home.reset();
  init.work.reset();
  c = sim::people::spawn::civilian_object(blank, init);
  EXPECT_EQ(c.base.base.base.pos, (o::Pos{-1, -1, 48, 48}));
  EXPECT_EQ(c.base.base.spot_x.v, 255);
  EXPECT_EQ(c.street_kind, 54);
}

TEST(Spawn, CiviliansInitialiseFirstThenStampRoutesFromTheSerial) {
  World wd = people_world();
  wd.order_serial = 500;
  wd.saved_layout = true;
  wd.rng.state = 77;
  // Copied once the seed, serial and layout are set, so the twin makes the same draws from the
  // same kit.
  World twin = wd;
  const auto inits = inits_on(twin, 16, 3);
  ASSERT_EQ(inits.size(), 3u);
  auto ids = sim::people::spawn::create_civilians(wd, 3);
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(wd.rng, twin.rng);  // the three initialisations' draws and no others
  EXPECT_NE(wd.rng.state, 77u);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& made = *wd.obj(ids[i]).data.get<Class::Civilian>();
    // The expected record starts from the 13-byte blank because saved_layout is set on this world.
    auto want = sim::people::spawn::civilian_object(sim::people::spawn::ctor_civilian(1), inits[i]);
    // The body and the look byte in the last two of the saved layout's 13 bytes.
    sim::people::person::body_bits::set_body_flags(want.base.base, 11, 12, inits[i].body, inits[i].actor.flags);
    EXPECT_EQ(made.base.base.bits_24.v, want.base.base.bits_24.v) << i;
    EXPECT_EQ(made.base.base.game_id, inits[i].actor.game_id) << i;
    EXPECT_EQ(made.base.base.base.sprite, inits[i].anim) << i;
    const auto& route = *made.base.route;
    // Each route takes the serial as it stood, and g_79d59c holds the value after it: the second
    // civilian has 501 and 502. Three civilians move the serial from 500 to 503.
    EXPECT_EQ(route.head.order_id, 500 + static_cast<int>(i));
    EXPECT_EQ(route.head.serial, 500 + static_cast<int>(i));
    EXPECT_EQ(route.head.g_79d59c, 501 + static_cast<int>(i));
    EXPECT_EQ(route.head.f_49, 208);
    EXPECT_EQ(route.head.pos_14, (o::Pos{-1, -1, 48, 48}));
  }
  EXPECT_EQ(wd.order_serial, 503);
  EXPECT_EQ(wd.lists.rows[0], ids);
  EXPECT_EQ(wd.obj(ids[2]).game_id, 902u);
  // The kit went back: the counter and the marked faces.
  EXPECT_EQ(wd.person_counter, 903u);
  EXPECT_EQ(wd.person_counter, twin.person_counter);
  EXPECT_EQ(wd.names_used.slots.v, twin.names_used.slots.v);
  // Guards the comparison above, which would also hold if neither world had marked a face.
  EXPECT_NE(wd.names_used.slots.v, people_world().names_used.slots.v);
}

// A city without assets yields no kit, so each maker must return empty before it touches the
// generator.
TEST(Spawn, WithoutAssetsNothingIsMadeOrDrawn) {
  World wd = city_fx::city_of(2, 2);
  wd.rng.state = 5;
  EXPECT_TRUE(sim::people::spawn::create_civilians(wd, 4).empty());
  EXPECT_FALSE(sim::people::spawn::spawn_informer(wd));
  EXPECT_FALSE(sim::people::spawn::create_judge(wd));
  EXPECT_FALSE(sim::people::spawn::create_attorney(wd));
  EXPECT_EQ(wd.rng.state, 5u);
}

TEST(Spawn, ZeroCiviliansStillWriteTheKitBack) {
  World wd = people_world();
  // Recognisable bytes in one slot show that the faces come through the kit and back unchanged
  // when nobody is drawn.
  wd.names_used.slots[0][0].data = {1, 2};
  EXPECT_TRUE(sim::people::spawn::create_civilians(wd, 0).empty());
  EXPECT_EQ(wd.person_counter, 900u);
  EXPECT_EQ(wd.names_used.slots[0][0].data, (std::vector<std::uint8_t>{1, 2}));
}

// Adds one informer for each number given, with that number as its mode, and lists it in row 1,
// where the informers stand.
World with_informers(std::vector<std::uint32_t> kinds) {
  World wd = people_world();
  for (auto k : kinds) {
    p::Type24 t;
    t.mode = k;
    wd.lists.rows[1].push_back(wd.add_object(Class::Informer, w::object::ObjData(t)));
  }
  return wd;
}

TEST(Spawn, InformerKindAndFearRows) {
  struct Case {
    std::vector<std::uint32_t> taken;
    std::uint32_t kind;
    std::optional<std::array<std::uint8_t, 4>> fear;  // none: the initialisation's own
  };
  // The new informer takes the lowest number not in use, whatever the order of the others: with 1,
  // 0 and 7 taken it is 2. Kinds 0 to 2 replace the fear values with a fixed row, while kind 3
  // keeps the drawn ones.
  const Case cases[] = {
      {{}, 0, std::array<std::uint8_t, 4>{96, 160, 128, 160}},
      {{0, 2}, 1, std::array<std::uint8_t, 4>{128, 96, 160, 128}},
      {{1, 0, 7}, 2, std::array<std::uint8_t, 4>{160, 128, 96, 96}},
      {{0, 1, 2}, 3, std::nullopt},
  };
  for (const auto& c : cases) {
    World wd = with_informers(c.taken);
    World twin = wd;
    // Only the initialisation is replayed, so the generators are not compared afterwards: the
    // spawn draws twice more for the doors and f_90.
    const auto init = inits_on(twin, 36, 1);
    ASSERT_EQ(init.size(), 1u);
    auto id = sim::people::spawn::spawn_informer(wd);
    ASSERT_TRUE(id);
    const auto& t = *wd.obj(*id).data.get<Class::Informer>();
    EXPECT_EQ(t.mode, c.kind);
    const auto fear = c.fear.value_or(init[0].fear4);
    EXPECT_EQ(std::vector<std::uint8_t>(t.base.base.base.fear.v.begin(), t.base.base.base.fear.v.begin() + 4),
              std::vector<std::uint8_t>(fear.begin(), fear.end()));
    EXPECT_EQ(t.base.base.base.hostility.v, (std::array<std::uint8_t, 8>{64, 64, 64, 64, 0, 0, 0, 0}));
    EXPECT_EQ(t.base.base.base.base.kind, 36);
    // One initialisation of record type 36 made it.
    EXPECT_EQ(t.base.base.base.game_id, init[0].actor.game_id);
    EXPECT_EQ(t.base.base.base.base.sprite, init[0].anim);
    EXPECT_EQ(wd.person_counter, twin.person_counter);
    EXPECT_EQ(wd.lists.rows[1].back(), *id);
  }
}

// A generator state from which the informer's initialisation ends on `after`.
std::uint32_t start_ending_on(const World& wd, std::uint32_t after) {
  // The number of draws depends on the state they start from, so it is searched for. Each try
  // steps back n draws from `after` and runs the initialisation. If that ends elsewhere, the
  // number it really drew becomes the next n.
  std::uint64_t n = 0;
  for (int tries = 0; tries < 8; ++tries) {
    World twin = wd;
    twin.rng.state = state_before(after, n);
    // The copied generator brings its running count along, so only the difference belongs to this
    // try.
    const auto drawn = twin.rng.drawn;
    inits_on(twin, 36, 1);
    if (twin.rng.state == after) return state_before(after, n);
    n = twin.rng.drawn - drawn;
  }
  ADD_FAILURE() << "no start ends on " << after;
  return 0;
}

TEST(Spawn, InformerDoorsFollowPermutationKAndF90TheSecondDraw) {
  World wd = people_world();
  wd.saved_layout = true;
  // Four gangs, headquartered at (1 + 5g, 1); gang 2's headquarters has no door.
  const std::array<std::optional<o::Pos>, 4> doors = {o::Pos{10, 11, 1, 2}, o::Pos{20, 21, 3, 4}, std::nullopt,
                                                      o::Pos{40, 41, 5, 6}};
  wd.gang_slots.resize(4);
  for (std::uint8_t g = 0; g < 4; ++g) {
    const ObjId gang = wd.add_object(Class::Gang, w::object::ObjData(gang_record(g, 4, 3)));
    wd.gang_slots[g].gang = gang;
    const auto x = static_cast<std::int16_t>(1 + 5 * g);
    wd.obj_mut(gang).data.get<Class::Gang>()->pos_2d0 = o::Pos{x, 1, 48, 48};
    formats::save::city::body::Kind2 hq;
    // An x of 0xFFFF marks a headquarters without a door, and gang 2 keeps it.
    hq.k2.rec_56 = {0xFFFF, 0, 0, 0};
    if (const auto& at = doors[g])
      hq.k2.rec_56 = {static_cast<std::uint16_t>(at->x), static_cast<std::uint16_t>(at->y), at->sx, at->sy};
    city_fx::tile(wd, x, 1).body = hq;
  }
  // The initialisation's draws, then 27 (permutation 3) and 7.
  const std::uint32_t after_init = state_giving(27, 7);
  wd.rng.state = start_ending_on(wd, after_init);
  auto id = sim::people::spawn::spawn_informer(wd);
  ASSERT_TRUE(id);
  // Exactly two draws follow the initialisation.
  EXPECT_EQ(wd.rng.state, advanced(after_init, 2));
  const auto& t = *wd.obj(*id).data.get<Class::Informer>();
  // (0, 2, 3, 1): door 0 to a, door 1 to c, door 2 to d, door 3 to b.
  EXPECT_EQ(t.pos_a, (o::Pos{10, 11, 1, 2}));
  EXPECT_EQ(t.pos_c, (o::Pos{20, 21, 3, 4}));
  // Gang 2 has no door, so its place holds the blank position instead of the raw 0xFFFF record.
  EXPECT_EQ(t.pos_d, (o::Pos{-1, -1, 48, 48}));
  EXPECT_EQ(t.pos_b, (o::Pos{40, 41, 5, 6}));
  EXPECT_EQ(t.f_90, 2u * 65536);
  EXPECT_EQ(t.f_98, 1);
  EXPECT_EQ(t.f_9a.v, std::optional<std::uint8_t>(1));
}

// A world whose kit can make court people: 64 look groups and free faces.
World court_world() {
  World wd = people_world();
  wd.assets = kit_fx::assets(64);
  for (auto& pair : wd.names_used.slots.v) {
    pair[0] = kit_fx::face_slot().used[0];
    pair[1] = kit_fx::face_slot().used[1];
  }
  return wd;
}

// The court person the spawner makes, replayed on a twin of the world: the
// start from the kind's constants, then the record at `at`.
struct CourtReplay {
  sim::law::judge::CourtStart start;
  p::Civilian record;
  sim::core::rng::GameRng rng;
  std::uint16_t serial = 0;
};
// Works on a copy, so `before` stays as it was and can be passed on to the real spawner. It must
// have assets, because the kit is used without a check.
CourtReplay court_replay(const World& before, std::uint8_t kind, const sim::law::judge::CourtParams& t,
                         const o::Pos& at, bool on) {
  World twin = before;
  auto kit = *sim::people::spawn::person_kit(twin);
  const auto views = twin.assets->views();
  sim::world::assets::KitWorld kw{kit, views};
  // Braced initialisers run from left to right, so the generator copied here is already past the
  // draws of court_person_init. The serial is the one before the spawner advances it.
  CourtReplay r{sim::law::judge::court_person_init(kw, kind, t, twin.rng), {}, twin.rng, twin.order_serial};
  r.record = sim::law::judge::court_civilian(sim::people::spawn::ctor_civilian(0), r.start, kind, 0, r.serial, at, on);
  return r;
}

TEST(Spawn, CourtStaffDrawsAndPosition) {
  World wd = court_world();
  wd.order_serial = 70;
  // The fourth location is where court people are placed, so it must equal `at` below.
  wd.game.city.rec6s.v[3] = {12, 13, 30, 40};
  wd.rng.state = 9;
  const o::Pos at{12, 13, 30, 40};
  const CourtReplay want = court_replay(wd, 21, {1055, 1054, 1029, 1028, 1081}, at, true);
  auto judge = sim::people::spawn::create_judge(wd);
  ASSERT_TRUE(judge);
  // The court person's draws from the judge's constants, no extra draw.
  EXPECT_EQ(wd.rng, want.rng);
  EXPECT_EQ(wd.obj(*judge).data.get<Class::Judge>()->base, want.record);
  EXPECT_EQ(wd.order_serial, 71);
  EXPECT_EQ(wd.obj(*judge).cls, Class::Judge);
  EXPECT_EQ(wd.lists.rows[9], (std::vector<ObjId>{*judge}));
  EXPECT_EQ(wd.person_counter, 901u);

  // Taken after the judge was made, since the attorney goes on from the generator, counter and
  // serial the judge left.
  const World before = wd;
  const CourtReplay lawyer = court_replay(before, 22, {1053, 1052, 1027, 1026, 1079}, at, true);
  auto attorney = sim::people::spawn::create_attorney(wd);
  ASSERT_TRUE(attorney);
  const auto& t16 = *wd.obj(*attorney).data.get<Class::Attorney>();
  EXPECT_EQ(t16.base, lawyer.record);
  // One more draw after the court person's: the rank byte.
  sim::core::rng::GameRng r = lawyer.rng;
  // Setting bit 7 keeps the rank between 128 and 255: a draw of 0x1234 gives 0xB4. This call also
  // advances r, which the next line relies on.
  EXPECT_EQ(t16.rank, static_cast<std::uint8_t>(r.next() | 128));
  EXPECT_EQ(wd.rng, r);
  EXPECT_TRUE(t16.rank & 0x80);
  EXPECT_EQ(wd.lists.rows[10], (std::vector<ObjId>{*attorney}));
}

TEST(Spawn, CourtPositionWithoutAFourthLocationIsTheOrigin) {
  World wd = court_world();
  // With three locations there is no index 3, and the position falls back to all zeros, which
  // still counts as on the map.
  wd.game.city.rec6s.v.resize(3);
  const CourtReplay origin = court_replay(wd, 21, {1, 2, 3, 4, 5}, o::Pos{0, 0, 0, 0}, true);
  auto made = sim::people::spawn::court_person(wd, 21, {1, 2, 3, 4, 5});
  ASSERT_TRUE(made);
  EXPECT_EQ(made->first, origin.record);
  EXPECT_EQ(made->first.base.base.base.pos, (o::Pos{0, 0, 0, 0}));
  EXPECT_EQ(wd.order_serial, 1);
  // A fourth location off the city is not on the map.
  wd.game.city.rec6s.v.resize(4);
  wd.game.city.rec6s.v[3] = {20, 3, 0, 0};
  // Replayed after the first court person, so that the counter, generator and serial match the
  // second call.
  const CourtReplay off = court_replay(wd, 21, {1, 2, 3, 4, 5}, o::Pos{20, 3, 0, 0}, false);
  made = sim::people::spawn::court_person(wd, 21, {1, 2, 3, 4, 5});
  ASSERT_TRUE(made);
  EXPECT_EQ(made->first, off.record);
  EXPECT_NE(made->first.street_kind, origin.record.street_kind);
  EXPECT_EQ(wd.order_serial, 2);
}

TEST(Spawn, KitCarriesConstantsGridsAndCounter) {
  World wd = people_world();
  wd.add_object(Class::Gang, w::object::ObjData(gang_record(0, 4, 3)));
  wd.add_object(Class::Hood, w::object::ObjData(p::Hood{}));
  wd.gang_slots.resize(2);
  wd.gang_slots[0].gang = 0;
  // Object 1 is the hood added above, so this slot points at something that is not a gang.
  wd.gang_slots[1].gang = 1;
  auto kit = sim::people::spawn::person_kit(wd);
  ASSERT_TRUE(kit);
  EXPECT_EQ(kit->consts_a, (std::array<std::int32_t, 4>{1039, 1038, 1013, 1012}));
  EXPECT_EQ(kit->consts_b, (std::array<std::int32_t, 4>{1041, 1040, 1015, 1014}));
  EXPECT_EQ(kit->consts_c, (std::array<std::int32_t, 2>{1089, 1088}));
  EXPECT_EQ(kit->consts_d, (std::array<std::int32_t, 4>{1037, 1036, 1011, 1010}));
  EXPECT_EQ(kit->const_e, 1063);
  EXPECT_EQ(kit->next_id, 900u);
  EXPECT_EQ(kit->face_slots.size(), 15u);
  ASSERT_EQ(kit->gang_grids.grids.size(), 2u);
  // The gang's grid is shared, not copied; a slot without a gang gets an empty one.
  EXPECT_EQ(kit->gang_grids.grids[0].data.holders(), 2);
  EXPECT_EQ(kit->gang_grids.grids[1].w, 0u);
  ASSERT_TRUE(kit->map);

  kit->next_id = 950;
  kit->face_slots[2].used[1].data = {7, 7};
  sim::people::spawn::store_person_kit(wd, *kit);
  EXPECT_EQ(wd.person_counter, 950u);
  EXPECT_EQ(wd.names_used.slots[2][1].data, (std::vector<std::uint8_t>{7, 7}));
  kit->face_slots[2].used[1].data = {8};
  // set_name_pool writes back only the faces. The counter must stay at 950, which a full store of
  // this kit would turn into 1.
  kit->next_id = 1;
  sim::people::spawn::set_name_pool(wd, kit->face_slots);
  EXPECT_EQ(wd.names_used.slots[2][1].data, (std::vector<std::uint8_t>{8}));
  EXPECT_EQ(wd.person_counter, 950u);
}

}  // namespace
