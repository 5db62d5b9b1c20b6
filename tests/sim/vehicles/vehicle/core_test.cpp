#include "sim/vehicles/vehicle/core.hpp"

#include <gtest/gtest.h>

#include "sim/core/rng.hpp"
#include "sim/vehicles/vehicle/flag_bytes.hpp"

namespace {

namespace vh = sim::vehicles::vehicle;
using sim::core::rng::GameRng;

// One number answers for both animations and parts; tests change n between ticks.
struct Frames : vh::SpriteFrames {
  std::uint8_t n = 4;
  std::uint8_t anim_frames(std::uint16_t, std::uint8_t, std::uint8_t) const override { return n; }
  std::uint8_t part_frames(std::int16_t, std::uint8_t, std::uint8_t) const override { return n; }
};

// An approach that answers a fixed code and records what it was asked.
struct Fixed : vh::Approach {
  // The code is the whole answer; d is left as it came, so the distance returned by the tick is
  // the stride itself. The values of -1 mean that decide was not called yet.
  std::uint8_t code = vh::UNDECIDED;
  int calls = 0;
  std::int32_t seen_d = -1, seen_b = -1;
  std::uint8_t decide(vh::VehicleCore&, std::int32_t& d, std::int32_t b, std::uint8_t,
                      std::optional<std::uint8_t>) override {
    ++calls;
    seen_d = d;
    seen_b = b;
    return code;
  }
};

vh::KindRecord kind_record() {
  vh::KindRecord k{};
  // Without a leader, an undecided approach raises the wanted speed to 6, or brings it to 3 when
  // bit 1 of b0_word is set.
  k[0] = 8;
  k[4] = 6;  // top speed
  k[5] = 3;  // in a tramway block
  return k;
}

vh::VehicleCore moving_core() {
  vh::VehicleCore c;
  c.has_plan = true;
  // The direction is in 16.16 fixed point: 65536 is 1.0 along the first axis, and the last two
  // values are the signs of the step on each axis.
  c.heading = {65536, 0, 1, 0};
  c.speed = 3;
  c.eff_speed = 3;
  c.wanted_speed = 3;
  return c;
}

// A seed whose next draw is a multiple of 32, and one whose is not.
std::uint32_t seed_with(bool multiple) {
  // Tries seeds from 0 upwards, so a test gets the same seed on every run and can choose whether
  // stride adds its extra unit.
  for (std::uint32_t s = 0;; ++s) {
    GameRng r{s};
    if ((r.next() % 32 == 0) == multiple) return s;
  }
}

TEST(RoadTick, StrideAndItsOneDraw) {
  for (bool extra : {false, true}) {
    GameRng rng{seed_with(extra)}, want = rng;
    want.next();
    // The first value is speed times ticks, 5 * 3 = 15, plus one unit when the draw is a multiple
    // of 32. The second is the speed plus the sum 5 + 4 + 3 + 2 + 1 = 15, and does not depend on
    // ticks.
    EXPECT_EQ(vh::stride(5, 3, rng), (vh::Stride{15 + (extra ? 1 : 0), 5 + 15}));
    EXPECT_EQ(rng, want);
  }
  GameRng rng{seed_with(true)};
  EXPECT_EQ(vh::stride(0, 9, rng), (vh::Stride{1, 0}));  // standing still: one unit in 32 ticks
}

TEST(RoadTick, EffectSlots) {
  // The last value runs down by the ticks, 5, 3, 1, and the slot is cleared when the next step
  // would go below 0. The middle one moves on by the same 2 and wraps at 4, so 2 becomes 0. A slot
  // whose first value is 0 is left as it is.
  vh::EffectSlot e{1, 2, 5};
  vh::effect_step(e, 2, 4);
  EXPECT_EQ(e, (vh::EffectSlot{1, 0, 3}));
  vh::effect_step(e, 2, 4);
  EXPECT_EQ(e, (vh::EffectSlot{1, 2, 1}));
  vh::effect_step(e, 2, 4);
  EXPECT_EQ(e, vh::EffectSlot{});
  vh::EffectSlot idle{0, 1, 1};
  vh::effect_step(idle, 3, 2);
  EXPECT_EQ(idle, (vh::EffectSlot{0, 1, 1}));
}

TEST(RoadTick, NoMoveWithoutADraw) {
  Frames frames;
  struct Case {
    const char* what;
    void (*set)(vh::VehicleCore&);
  };
  // Each entry alone must stop a vehicle that would otherwise move. A part lets it drive only at
  // 255: {1, 1} is still playing and {3, 0} rests on a frame, and both keep it standing.
  const Case cases[] = {
      {"kind 9", [](vh::VehicleCore& c) { c.entity_kind = 9; }},
      {"kind 10", [](vh::VehicleCore& c) { c.entity_kind = 10; }},
      {"halted", [](vh::VehicleCore& c) { c.b1_word = 0x80; }},
      {"no plan", [](vh::VehicleCore& c) { c.has_plan = false; }},
      {"part animating", [](vh::VehicleCore& c) { c.parts = {{255, 0}, {1, 1}}; }},
      {"part resting", [](vh::VehicleCore& c) { c.parts = {{3, 0}}; }},
  };
  for (const Case& k : cases) {
    auto c = moving_core();
    c.b0_word = 0x80;
    // Sets the bonus without bit 4 of b0_word, the plan flag, so the tick is expected to clear it.
    c.b158_word = 4;
    k.set(c);
    // Copied before the tick, so that running road_start on it can be compared with what the whole
    // tick did.
    auto first_half = c;
    GameRng rng{5}, start{5};
    Fixed approach;
    EXPECT_EQ(vh::tick_road(c, kind_record(), frames, 1, std::nullopt, nullptr, false, 0, rng, approach),
              vh::RoadTick{})
        << k.what;
    // The tick ends in its first half, with the same changes.
    EXPECT_FALSE(vh::road_start(first_half, frames)) << k.what;
    EXPECT_EQ(first_half, c) << k.what;
    EXPECT_EQ(rng, start) << k.what;
    EXPECT_EQ(approach.calls, 0) << k.what;
    EXPECT_EQ(c.b0_word, 0u) << k.what;
    EXPECT_EQ(c.b158_word, 0u) << k.what << ": the bonus goes without the plan flag";
    EXPECT_EQ(c.speed, 3) << k.what;
  }
  // A halted vehicle moves when its plan flag is set.
  auto c = moving_core();
  c.b1_word = 0x80;
  // Bit 4 is the plan flag, which overrides the halt in b1_word and keeps the bonus; the wanted
  // speed then becomes 6 + 1 = 7.
  c.b0_word = 4 | 0x80;
  c.b158_word = 4;
  auto halves = c;
  GameRng rng{5};
  Fixed approach;
  const auto whole = vh::tick_road(c, kind_record(), frames, 1, std::nullopt, nullptr, false, 0, rng, approach);
  EXPECT_EQ(whole.code, 1);
  EXPECT_EQ(c.b158_word, 4u);
  EXPECT_EQ(c.wanted_speed, 7) << "top speed plus the bonus";
  // Its two halves run apart are the whole tick.
  GameRng halves_rng{5};
  Fixed halves_approach;
  ASSERT_TRUE(vh::road_start(halves, frames));
  EXPECT_EQ(vh::road_on(halves, kind_record(), 1, std::nullopt, nullptr, false, 0, halves_rng, halves_approach), whole);
  EXPECT_EQ(halves, c);
  EXPECT_EQ(halves_rng, rng);
}

TEST(RoadTick, PartsPlayOnceAndRestOnTheLastFrame) {
  Frames frames;
  auto c = moving_core();
  // Each part is a frame and a signed step, so 255 counts down by one. The sums 120 + 9 = 129 and
  // 250 + 3 = 253 are negative as signed bytes, and such a part ends at 255 with step 0.
  c.parts = {{0, 1}, {2, 255}, {120, 9}, {250, 3}};
  GameRng rng{1};
  Fixed approach;
  vh::tick_road(c, kind_record(), frames, 1, std::nullopt, nullptr, false, 0, rng, approach);
  EXPECT_EQ(c.parts, (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{1, 1}, {1, 255}, {255, 0}, {255, 0}}));
  vh::tick_road(c, kind_record(), frames, 1, std::nullopt, nullptr, false, 0, rng, approach);
  vh::tick_road(c, kind_record(), frames, 1, std::nullopt, nullptr, false, 0, rng, approach);
  vh::tick_road(c, kind_record(), frames, 1, std::nullopt, nullptr, false, 0, rng, approach);
  // Counting up it rests on frame 3 of 4; counting down it ends at 255.
  EXPECT_EQ(c.parts[0], (std::pair<std::uint8_t, std::uint8_t>{3, 0}));
  EXPECT_EQ(c.parts[1], (std::pair<std::uint8_t, std::uint8_t>{255, 0}));
  // A part count of 0 ends a part at 255 at once.
  frames.n = 0;
  // The last frame is the count less one, and 0 - 1 is 255 in a byte.
  c.parts = {{0, 1}};
  vh::tick_road(c, kind_record(), frames, 1, std::nullopt, nullptr, false, 0, rng, approach);
  EXPECT_EQ(c.parts[0], (std::pair<std::uint8_t, std::uint8_t>{255, 0}));

  // Entity kind 8 skips the parts and the plan test and goes into mode 4.
  frames.n = 4;
  auto g = moving_core();
  g.entity_kind = 8;
  g.has_plan = false;
  // A playing part would hold back another kind, so the code 1 below shows that kind 8 ignores it.
  g.parts = {{0, 1}};
  GameRng r2{1}, start{1};
  EXPECT_EQ(vh::tick_road(g, kind_record(), frames, 1, std::nullopt, nullptr, false, 0, r2, approach).code, 1);
  EXPECT_EQ(g.parts[0], (std::pair<std::uint8_t, std::uint8_t>{0, 1}));
  EXPECT_EQ(g.mode, 4);
  EXPECT_NE(r2, start);
}

TEST(RoadTick, DistanceDecisionAndSpeed) {
  Frames frames;
  struct Case {
    std::uint8_t answer;
    std::optional<std::uint8_t> leader;
    std::uint8_t entity_kind, speed, wanted;
    bool tramway, diagonal;
    std::uint8_t want_speed, want_eff, want_wanted;
  };
  // The speed moves by one per call toward the wanted speed, even though the call covers 3 ticks.
  // GO and HOLD leave the wanted speed alone, and so does a faster leader, which keeps it at 5 and
  // does not raise it to 6. On a diagonal, speed 5 gives an effective 4, as two thirds, 3.33, go
  // up.
  const Case cases[] = {
      {vh::UNDECIDED, std::nullopt, 0, 3, 3, false, false, 4, 4, 6},  // toward the top speed
      {vh::UNDECIDED, std::nullopt, 0, 5, 3, true, false, 4, 4, 3},   // the tramway top speed
      {vh::UNDECIDED, 2, 0, 3, 5, false, false, 2, 2, 2},             // behind a slower leader
      {vh::UNDECIDED, 9, 0, 3, 5, false, false, 4, 4, 5},             // a faster leader caps nothing
      {vh::GO, std::nullopt, 0, 5, 5, false, true, 5, 4, 5},          // diagonal: two thirds
      {vh::GO, std::nullopt, 0, 4, 9, false, true, 5, 4, 9},
      {vh::HOLD, std::nullopt, 0, 1, 5, false, false, 1, 1, 5},  // never below 1 when holding
      {vh::HOLD, std::nullopt, 8, 1, 5, false, false, 0, 0, 5},  // except for kind 8
      {vh::HOLD, std::nullopt, 0, 4, 5, false, false, 3, 3, 5},
  };
  for (const Case& k : cases) {
    auto c = moving_core();
    c.entity_kind = k.entity_kind;
    c.speed = k.speed;
    // Differs from the speed on purpose: the stride must come from the effective speed held before
    // the tick, 2 * 3 = 6, and not from the one worked out in it.
    c.eff_speed = 2;
    c.wanted_speed = k.wanted;
    if (k.tramway) c.b0_word |= 1;
    // 46341 is 65536 divided by the square root of 2, so both axes have equal shares of a length
    // of 1.0.
    if (k.diagonal) c.heading = {46341, 46341, 1, 1};
    Fixed approach;
    approach.code = k.answer;
    // A draw that is no multiple of 32 keeps the extra unit out, so the distance is exactly 6.
    GameRng rng{seed_with(false)};
    const auto r = vh::tick_road(c, kind_record(), frames, 3, k.leader, nullptr, false, 0, rng, approach);
    EXPECT_EQ(r, (vh::RoadTick{1, 6})) << int(k.answer) << " " << int(k.speed);
    // The speed 2 plus the sum 2 + 1.
    EXPECT_EQ(approach.seen_b, 2 + 3);
    EXPECT_EQ(c.speed, k.want_speed) << int(k.answer) << " " << int(k.speed);
    EXPECT_EQ(c.eff_speed, k.want_eff) << int(k.answer) << " " << int(k.speed);
    EXPECT_EQ(c.wanted_speed, k.want_wanted) << int(k.answer) << " " << int(k.speed);
  }
}

TEST(RoadTick, StoppedAtALineAndTheWaypointHook) {
  Frames frames;
  auto c = moving_core();
  Fixed stop;
  stop.code = vh::STOPPED;
  GameRng rng{1};
  EXPECT_EQ(vh::tick_road(c, kind_record(), frames, 1, std::nullopt, nullptr, false, 0, rng, stop).code, 2);
  EXPECT_EQ(c.speed, 0);
  EXPECT_EQ(c.eff_speed, 0);

  // A first waypoint of kind 4 slows the vehicle off a junction tile even on go.
  Fixed go;
  go.code = vh::GO;
  vh::FirstWaypoint w{4, 7};
  c = moving_core();
  c.wanted_speed = 6;
  vh::tick_road(c, kind_record(), frames, 1, std::nullopt, &w, true, 0, rng, go);
  // The wanted speed is 6 and the answer is GO, so without the hook the speed would have risen
  // from 3 to 4.
  EXPECT_EQ(c.speed, 2);
  EXPECT_EQ(w.b8, 7);
  // On a junction tile it is marked and the vehicle speeds up.
  c = moving_core();
  c.wanted_speed = 6;
  vh::tick_road(c, kind_record(), frames, 1, std::nullopt, &w, true, 0x10, rng, go);
  EXPECT_EQ(c.speed, 4);
  EXPECT_EQ(w.b8, 255);
  // Off the map the hook does nothing.
  w = {4, 7};
  c = moving_core();
  c.wanted_speed = 6;
  vh::tick_road(c, kind_record(), frames, 1, std::nullopt, &w, false, 0, rng, go);
  EXPECT_EQ(c.speed, 4);
}

TEST(RoadTick, RecordRoundTrip) {
  formats::save::objects::vehicle::Vehicle v;
  // The two lists have unequal lengths: only two pairs can be formed, and the third entry of
  // list_a must still be there after storing.
  v.list_a = {1, 2, 3};
  v.list_b = {4, 5};
  v.flags = 0x5A;
  v.state_bits = 0xC3;
  v.bits_158 = 0x96;
  v.course[0] = 65536;
  v.course[3] = 0xFFFFFFFFu;
  v.base.sprite = 300;
  v.base.kind = 8;
  v.base.heading = 2;
  v.base.pos.sx = 10;
  v.base.pos.sy = 90;
  v.motion = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  v.drive_plan = formats::save::objects::vehicle::DrivePlan{};
  auto c = vh::VehicleCore::from(v);
  EXPECT_EQ(c.parts.size(), 2u);
  EXPECT_EQ(c.b1_word, sim::vehicles::vehicle::flag_bytes::widen(0xC3, sim::vehicles::vehicle::flag_bytes::B1));
  EXPECT_EQ(c.b1_word & 0xC0, 0xC0u) << "byte bits 0 and 1: halted and go-to-plan pending";
  EXPECT_EQ(c.heading[3], -1);
  EXPECT_TRUE(c.has_plan);
  // The core takes its values from fixed places in motion: wanted speed from 0, speed from 1, mode
  // from 7 and effective speed from 8.
  EXPECT_EQ(c.wanted_speed, 1);
  EXPECT_EQ(c.speed, 2);
  EXPECT_EQ(c.mode, 8);
  EXPECT_EQ(c.eff_speed, 9);
  auto out = v;
  // Clearing what the core holds makes store prove that it writes it back; motion 2 to 6 are
  // filled in by hand because they are not expected from store.
  out.flags = out.state_bits = out.bits_158 = 0;
  out.motion = {};
  out.motion[2] = 3;
  out.motion[3] = 4;
  out.motion[4] = 5;
  out.motion[5] = 6;
  out.motion[6] = 7;
  c.store(out);
  EXPECT_EQ(out.flags, v.flags);
  EXPECT_EQ(out.state_bits, v.state_bits);
  EXPECT_EQ(out.bits_158, v.bits_158);
  EXPECT_EQ(out.motion, v.motion);
  EXPECT_EQ(out.list_a, v.list_a);
}

}  // namespace
