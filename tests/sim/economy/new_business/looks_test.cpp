/*
 * Checks the random making of a new business's look and its owner against a second generator with
 * the same seed. The code under test draws from a GameRng while the test repeats the draws itself,
 * turns them into expected values with plain remainders, and compares results and draw counts. The
 * order of draws is thus part of what is tested: one draw too many or two swapped would shift
 * everything after them. The face_pick and body_draw tests come first, and the actor_init test
 * then relies on both as its reference. The last test ties whole runs to fixed numbers.
 */
#include "sim/economy/new_business/looks.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace nb = sim::economy::new_business;
namespace w = sim::world;
using sim::core::rng::GameRng;

// Looks: record 0 without variants, record 1 with items 0 (extra words) and
// 1 (none); class 3 starts at record 1.
w::assets::GameAssets look_assets() {
  w::assets::GameAssets a;
  a.look_starts = {0, 0, 0, 1};
  a.look_records = {{{}, 500}, {{0, 1}, 600}};
  // An item holds three lists: middle words, extra words and closing words. The empty second list
  // of item 1 makes mode 1 fall back to that item's own closing word.
  a.look_sequences = {{{std::vector<std::uint16_t>{11, 12, 13}, {21, 22}, {31, 32, 33, 34}}},
                      {{std::vector<std::uint16_t>{41}, {}, {51, 52}}}};
  // Entry 0 of both tables is out of reach, because the index is a remainder plus 1. values_b has
  // one usable entry, so colour_2 is 3 for every seed but still costs a draw.
  a.values_a = {0, 7, 8, 9};
  a.values_b = {0, 3};
  // Face group 0 to 13: men's and women's body entries.
  for (std::uint32_t g = 0; g < 14; ++g) a.face_lists.push_back({{g + 64, 1}, {2}});
  // One row for each six-bit body type. The g + 64 entries above set bit 6, which is not part of
  // the type: group 13 lists 77, which means type 13.
  a.face_variants = std::vector<std::array<std::int32_t, 4>>(64, {4, 8, 2, 8});
  return a;
}

// A twin generator that must be advanced in the same order as the code under test. Keep one d()
// per statement or declarator, since the order of two calls within one expression may not be
// fixed.
struct Expect {
  GameRng rng;
  std::uint32_t d() { return rng.next(); }
};

TEST(NewBusinessLooks, LookGenerateWordsStepsAndDraws) {
  const auto assets = look_assets();
  const auto views = assets.views();
  struct Case {
    const char* name;
    std::uint32_t cls;
    std::int32_t offset;
    std::uint32_t middle;
    std::uint8_t mode;
    bool made;
    std::size_t words;
    std::vector<std::uint8_t> steps;
    std::uint64_t draws;  // with mode 2: one more
  };
  // The n = 2 row draws two colours, an item, two middle words and a closing word, six in all, and
  // its words are 600 plus three. With n = 0 only the middle draws go, leaving four draws and two
  // words. A record without choices ends after the colours with its own word alone.
  const std::vector<Case> cases = {
      {"number past the looks", 3, 5, 2, 0, false, 0, {}, 0},
      {"negative number", 0, -1, 2, 1, false, 0, {}, 0},
      {"no variants", 0, 0, 2, 0, true, 1, {0}, 2},
      {"n = 2, mode 0", 3, 0, 2, 0, true, 4, {0, 2, 4, 6}, 6},
      {"n = 0, mode 0", 3, 0, 0, 0, true, 2, {0, 2}, 4},
  };
  for (const Case& c : cases)
    for (std::uint8_t mode : {c.mode, std::uint8_t{2}}) {
      if (mode == 2 && c.mode == 1) continue;
      // Under mode 2 this seed lands on item 1, which has no extra words, so the draw count is the
      // same whichever mode comes up. Another seed could land on item 0 and need two draws more.
      GameRng rng{12345};
      nb::Look look;
      look.number = 99;
      const bool made = nb::look_generate(views, look, c.cls, c.offset, c.middle, mode, rng);
      ASSERT_EQ(made, c.made) << c.name;
      EXPECT_EQ(rng.drawn, c.draws + (mode == 2 ? 1 : 0)) << c.name << " mode " << +mode;
      if (!made) {
        // A refused look leaves the caller's object as it was, with the 99 set above. Mode 2 has
        // already spent its draw by then, so a refusal is not always free of draws.
        EXPECT_EQ(look, (nb::Look{.words = {}, .steps = {}, .number = 99})) << c.name;
        continue;
      }
      // Under mode 2 the shape depends on the drawn mode, so only the draw count is checked for
      // it.
      if (mode == 0) {
        EXPECT_EQ(look.words.size(), c.words) << c.name;
        EXPECT_EQ(look.steps, c.steps) << c.name;
      }
    }
}

TEST(NewBusinessLooks, LookGenerateTakesTheDrawnEntries) {
  const auto assets = look_assets();
  const auto views = assets.views();
  // Find a seed whose item draw picks item 0 (it has extra words) so that
  // mode 1 takes the extra and another item's closing word.
  for (std::uint32_t seed = 1; seed < 40; ++seed) {
    for (std::uint8_t mode : {0, 1}) {
      GameRng rng{seed};
      nb::Look look;
      ASSERT_TRUE(nb::look_generate(views, look, 3, 0, 2, mode, rng));
      Expect e{GameRng{seed}};
      nb::Look want;
      want.number = 1;
      want.colour_1 = assets.values_a[e.d() % 3 + 1];
      want.colour_2 = assets.values_b[e.d() % 1 + 1];
      const auto& rec = assets.look_records[1];
      const auto& item = assets.look_sequences[rec.choices[e.d() % 2]].lists;
      want.words = {600};
      for (int i = 0; i < 2; ++i) want.words.push_back(item[0][e.d() % item[0].size()]);
      want.steps = {0, 2, 4, 6};
      if (mode == 1 && !item[1].empty()) {
        want.words.push_back(item[1][e.d() % item[1].size()]);
        // The closing word comes from an item drawn afresh, which may be the same one again. This
        // path takes eight draws against six on the other: the extra word and the second item are
        // added.
        const auto& other = assets.look_sequences[rec.choices[e.d() % 2]].lists;
        want.words.push_back(other[2][e.d() % other[2].size()]);
        want.steps.push_back(7);
      } else {
        want.words.push_back(item[2][e.d() % item[2].size()]);
      }
      EXPECT_EQ(look, want) << "seed " << seed << " mode " << +mode;
      // Equal states show that no draw was missed or left over, which equal words alone would not.
      EXPECT_EQ(rng.state, e.rng.state) << "seed " << seed;
    }
  }
}

w::FaceSlot face_slot(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> bits) {
  w::FaceSlot s;
  s.used[0] = {width, height, bits};
  s.used[1] = {width, height, bits};
  return s;
}

TEST(NewBusinessLooks, FacePickWalksToTheNextFreeFaceAndClearsAFullGrid) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bits;  // 4 x 2 grid, one byte
    std::int32_t steps;              // faces walked from the drawn one
    std::uint8_t after;              // the byte afterwards (relative to the start cell)
  };
  for (std::uint32_t seed : {3u, 77u, 1001u}) {
    Expect e{GameRng{seed}};
    const std::uint32_t col0 = e.d() % 4, row0 = e.d() % 2;
    const std::uint32_t start = row0 * 4 + col0;
    // Cells count row by row from the top bit down: column 1 of row 1 is cell 5, stored as 0x04.
    const auto bit = [](std::uint32_t cell) { return static_cast<std::uint8_t>(0x80 >> cell); };
    // The walk wraps round the grid: after cell 7 comes cell 0.
    const std::uint32_t next = (start + 1) % 8;
    const std::vector<Case> cases = {
        {"free", {0x00}, 0, bit(start)},
        {"next free", {static_cast<std::uint8_t>(0xFF & ~bit(next))}, 1, 0xFF},
        {"full: cleared, then the drawn face", {0xFF}, 0, bit(start)},
    };
    for (const Case& c : cases) {
      auto slot = face_slot(4, 2, c.bits);
      GameRng rng{seed};
      const auto [col, row] = nb::face_pick(slot, 1, rng);
      const std::uint32_t cell = (start + static_cast<std::uint32_t>(c.steps)) % 8;
      EXPECT_EQ(col, cell % 4) << c.name;
      EXPECT_EQ(row, cell / 4) << c.name;
      EXPECT_EQ(slot.used[1].data, std::vector<std::uint8_t>{c.after}) << c.name;
      EXPECT_EQ(slot.used[0].data, c.bits) << c.name;  // the other sex is untouched
      // Only the column and the row are drawn; stepping over taken faces or clearing the grid
      // costs nothing.
      EXPECT_EQ(rng.drawn, 2u);
    }
  }
}

TEST(NewBusinessLooks, FacePickStopsOnGridsItCannotFree) {
  // A full grid of fewer than 8 cells clears no byte; a grid without
  // stored bytes is left at once.
  for (auto slot : {face_slot(2, 2, {0xF0}), face_slot(3, 3, {}), face_slot(0, 0, {})}) {
    // Both draws are made whatever the grid, even at 0 x 0, where the sides cannot serve as
    // divisors. Returning at all matters here too, as a search for a free cell would never
    // succeed.
    GameRng rng{9};
    const auto before = slot;
    nb::face_pick(slot, 0, rng);
    EXPECT_EQ(slot, before);
    EXPECT_EQ(rng.drawn, 2u);
  }
}

TEST(NewBusinessLooks, BodyDrawPacksTheRangesIntoTheirBits) {
  auto assets = look_assets();
  assets.face_lists[5] = {{0x47, 0x47}, {3}};  // type 7 for men, 3 for women
  assets.face_variants[7] = {100, 100, 100, 100};  // wider than the bits they go to
  assets.face_variants[3] = {4, 8, 2, 8};
  const auto views = assets.views();
  for (std::uint8_t sex : {0, 1}) {
    GameRng rng{4242};
    const std::uint32_t body = nb::body_draw(views, 5, sex, rng);
    Expect e{GameRng{4242}};
    // The first draw picks the entry in the list. Both men's entries are equal and the women have
    // one, so its value has no effect, but it must be spent to keep the later draws in step.
    e.d();
    const std::uint32_t t = sex ? 3 : 7;
    const auto& r = assets.face_variants[t];
    // The type fills bits 0 to 5 and the variants bits 6-7, 8-10, 11 and 12-14. The shift comes
    // before the mask, so a variant that is too large loses its high bits instead of spilling into
    // the next field: 37 keeps only its low two bits, 1, and adds 0x40.
    std::uint32_t want = t;
    want |= (e.d() % r[0]) << 6 & 0xC0;
    want |= (e.d() % r[1]) << 8 & 0x700;
    want |= (e.d() % r[2]) << 11 & 0x800;
    want |= (e.d() % r[3]) << 12 & 0x7000;
    EXPECT_EQ(body, want) << +sex;
    EXPECT_EQ(body & ~0x7FFFu, 0u);
    EXPECT_EQ(rng.drawn, 5u);
  }
}

TEST(NewBusinessLooks, ActorInitDrawsElevenThenFaceThenBody) {
  const auto assets = look_assets();
  const auto views = assets.views();
  // Hostility starts at 10 with a range of 50, so 10 to 59; fear lies from 30 below it to 9 above,
  // then is clamped. Of the last setting only the low byte, 0xF0, reaches the attitude.
  const nb::OwnerSettings s = {10, 50, -30, 40, 0x1F0};
  struct Case {
    std::uint32_t head_flags;
    std::array<std::int32_t, 4> add;  // attitude extra per slot
  };
  // Each byte of head_flags belongs to one slot, lowest byte first, and a zero byte adds 20 to
  // that slot's attitude. 0x00010001 therefore raises slots 1 and 3.
  for (const Case& c : {Case{0x01010101, {0, 0, 0, 0}}, Case{0, {20, 20, 20, 20}}, Case{0x00010001, {0, 20, 0, 20}}}) {
    std::vector<w::FaceSlot> faces(14, face_slot(4, 2, {0x00}));
    std::uint32_t counter = 700;
    nb::ActorInit a;
    GameRng rng{31337};
    nb::actor_init(a, s, faces, views, c.head_flags, counter, rng);
    EXPECT_EQ(rng.drawn, 11u + 2u + 5u);
    EXPECT_EQ(counter, 701u);
    EXPECT_EQ(a.game_id, 700u);

    Expect e{GameRng{31337}};
    EXPECT_EQ(a.tick_counter, e.d() & 0xFF);
    std::array<std::uint32_t, 8> d{};
    for (auto& x : d) x = e.d();
    // Fear builds on the hostility of the same slot, so that comes first. The attitude wraps to a
    // byte: hostility 41, fear 38 and the extra 20 give 41 + 240 + 20 - 38 = 263, stored as 7.
    for (std::size_t i = 0; i < 4; ++i) {
      const auto h = static_cast<std::uint8_t>(s[0] + d[2 * i] % s[1]);
      const std::int32_t f = std::clamp<std::int32_t>(s[2] + static_cast<std::int32_t>(d[2 * i + 1] % s[3]) + h, 0, 255);
      EXPECT_EQ(a.hostility[i], h);
      EXPECT_EQ(a.fear[i], f);
      EXPECT_EQ(a.attitude[i], static_cast<std::uint8_t>(h + 0xF0 + c.add[i] - f)) << i;
    }
    const std::uint8_t sex = e.d() % 2 == 0 ? 1 : 0;
    const std::uint8_t g = nb::FACE_GROUPS[e.d() % 29];
    EXPECT_EQ(a.flags, 2 * g + sex);
    // Continues from a copy of the generator after the eleven draws. Running face_pick and then
    // body_draw on it checks that actor_init uses them in this order and marks the face in the
    // grid of the drawn group and sex.
    auto face_rng = e.rng;
    auto copy = face_slot(4, 2, {0x00});
    const auto [col, row] = nb::face_pick(copy, sex, face_rng);
    EXPECT_EQ(a.face, col);
    EXPECT_EQ(a.face_part, row);
    EXPECT_EQ(faces[g].used[sex].data, copy.used[sex].data);
    EXPECT_EQ(a.body, nb::body_draw(views, g, sex, face_rng));
  }
}

TEST(NewBusinessLooks, BusinessSetupLookOwnerAndValues) {
  const auto assets = look_assets();
  const auto views = assets.views();
  // Without an owner the 18 owner draws drop out and no id is taken from the kit, so the share
  // follows straight after the six look draws.
  for (bool without : {false, true}) {
    w::assets::PersonKit kit;
    kit.face_slots.assign(14, face_slot(4, 2, {0x00}));
    kit.consts_d = {10, 50, 5, 40};
    kit.const_e = 60;
    kit.next_id = 42;
    nb::BusinessSetup out;
    nb::Look look;
    GameRng rng{555};
    nb::business_setup(out, 0, 2, 0, without, 1000, views, 0, look, kit, rng);
    EXPECT_EQ(look.number, 1u);
    EXPECT_EQ(out.owner, !without);
    EXPECT_EQ(kit.next_id, without ? 42u : 43u);
    EXPECT_EQ(rng.drawn, 6u + (without ? 0u : 18u) + 2u);
    // Skips to the last two draws. The share is 10 to 90 percent and the second value 80 to 120; a
    // share of 35 turns 1000 into a price of 350.
    GameRng tail{555};
    for (std::uint64_t i = 0; i < rng.drawn - 2; ++i) tail.next();
    const std::uint32_t e1 = tail.next(), e2 = tail.next();
    EXPECT_EQ(out.share, e1 % 81 + 10);
    EXPECT_EQ(out.second, e2 % 41 + 80);
    EXPECT_EQ(out.price, 1000 * static_cast<std::int32_t>(out.share) / 100);
  }
}

// The values of looks_reference.py, a step-by-step model of the rules: a
// look (class 3, offset 0, two middle words, mode drawn) then an owner on
// one generator per seed.
TEST(NewBusinessLooks, LooksAgreeWithAModel) {
  struct Case {
    std::uint32_t seed;
    std::vector<std::uint16_t> words;
    std::vector<std::uint8_t> steps;
    std::uint16_t number, colour_1, colour_2;
    std::array<std::uint8_t, 4> hostility, fear, attitude;
    std::uint32_t game_id, body;
    std::uint8_t face, face_part, tick, flags;
    std::uint64_t drawn;
    std::uint32_t state;
  };
  // Seed 1 shows the long path: mode 1 and item 0 give the extra word 21 and step 7, and nine look
  // draws plus 18 for the owner make 27. Its flags 26 are group 13 with sex 0, and the low six
  // bits of body 21581 are again 13.
  const std::vector<Case> cases = {
      {1, {600, 13, 12, 21, 33}, {0, 2, 4, 6, 7}, 1, 9, 3, {15, 41, 21, 55}, {10, 38, 2, 47}, {245, 7, 3, 12}, 700, 21581, 3, 0, 144, 26, 27, 3289249106u},
      {2, {600, 41, 41, 51}, {0, 2, 4, 6}, 1, 9, 3, {15, 17, 12, 13}, {21, 16, 0, 12}, {234, 5, 252, 5}, 700, 32065, 2, 1, 63, 18, 25, 976220021u},
      {3, {600, 41, 41, 51}, {0, 2, 4, 6}, 1, 9, 3, {27, 19, 33, 38}, {5, 22, 35, 47}, {6, 1, 238, 251}, 700, 9351, 1, 0, 207, 14, 25, 4080724178u},
      {12345, {600, 41, 41, 52}, {0, 2, 4, 6}, 1, 7, 3, {32, 19, 53, 44}, {6, 0, 35, 50}, {10, 23, 2, 254}, 700, 17986, 3, 1, 37, 23, 25, 172814960u},
      {31337, {600, 41, 41, 51}, {0, 2, 4, 6}, 1, 9, 3, {45, 33, 54, 27}, {20, 17, 61, 22}, {9, 20, 233, 9}, 700, 65, 0, 1, 240, 22, 25, 3899692512u},
  };
  const auto assets = look_assets();
  const auto views = assets.views();
  const nb::OwnerSettings s = {10, 50, -30, 40, 0x1F0};
  for (const auto& c : cases) {
    GameRng rng{c.seed};
    nb::Look look;
    ASSERT_TRUE(nb::look_generate(views, look, 3, 0, 2, 2, rng));
    EXPECT_EQ(look, (nb::Look{c.words, c.steps, c.number, c.colour_1, c.colour_2})) << c.seed;
    std::vector<w::FaceSlot> faces(14, face_slot(4, 2, {0x00}));
    std::uint32_t counter = 700;
    nb::ActorInit a;
    nb::actor_init(a, s, faces, views, 0x00010001, counter, rng);
    // Filled by position, so the order of these values must follow the order of the fields in
    // ActorInit.
    const nb::ActorInit want{c.hostility, c.fear, c.attitude, c.game_id, c.body, c.face, c.face_part, c.tick, c.flags};
    EXPECT_EQ(a, want) << c.seed;
    EXPECT_EQ(rng.drawn, c.drawn) << c.seed;
    EXPECT_EQ(rng.state, c.state) << c.seed;
  }
}

}  // namespace
