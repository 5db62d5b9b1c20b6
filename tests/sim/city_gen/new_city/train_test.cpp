// The new city's train: its construction, row change and saved records.
#include "sim/city_gen/new_city/train.hpp"

#include <gtest/gtest.h>

#include "formats/cur.hpp"
#include "formats/save/objects/field_types.hpp"

namespace {

namespace train = sim::city_gen::new_city::train;
using sim::core::rng::GameRng;

// A reference generator moved on by n draws, to compare with a tested one's state or to read the
// draw that comes next.
GameRng after(std::uint32_t seed, std::uint64_t n) {
  GameRng r{seed};
  for (std::uint64_t i = 0; i < n; ++i) r.next();
  return r;
}

TEST(NewCityTrain, ConstructorDraws) {
  for (const std::int32_t present : {0, 2, 1}) {
    GameRng rng{77};
    const auto t = train::ctor(rng, present, 6, 40);
    // Five variants, the re-entry's two, one discarded; one more on the
    // railway.
    const std::uint64_t draws = present == 1 ? 9 : 8;
    EXPECT_EQ(rng.drawn, draws) << present;
    EXPECT_EQ(rng.state, after(77, draws).state);
    GameRng r{77};
    // Four random bits times 8 give a multiple of 8 from 0 to 120. The engine draws first, then
    // the carriages in order, so the order of these calls matters.
    EXPECT_EQ(t.engine_variant, (r.next() & 15) * 8);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(t.carriage_variants[k], (r.next() & 15) * 8);
    EXPECT_EQ(t.engine.game_id, 40u);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(t.carriages[k].game_id, 41u + k);
    EXPECT_EQ(t.engine.direction, 0u);
    EXPECT_EQ(t.engine.carriages, 0);  // the entry offset
    EXPECT_EQ(t.engine.speed, 0);
    EXPECT_EQ(t.engine.state, 0);
    EXPECT_FALSE(t.reentered);
    if (present == 1) {
      // The ninth draw, made only on the railway; its low five bits add 0 to 31. For row 6 stop_a
      // lies between 4240 and 4271, and stop_b is 3624.
      const std::uint32_t d = after(77, 8).next();
      EXPECT_EQ(t.engine.stop_a, 480 * 6 + 1360 + static_cast<std::int32_t>(d & 31));
      EXPECT_EQ(t.engine.stop_b, 480 * 6 + 744);
      EXPECT_EQ(t.engine.station_row, 6);
    } else {
      EXPECT_EQ(t.engine.stop_a, 0);
      EXPECT_EQ(t.engine.stop_b, 0);
      EXPECT_EQ(t.engine.station_row, 0);
    }
  }
}

TEST(NewCityTrain, SetRowByDirection) {
  GameRng rng{3};
  auto t = train::ctor(rng, 0, 0, 0);
  GameRng r = rng;
  const std::uint32_t d = train::set_row(t, rng, 9);
  EXPECT_EQ(d, r.next() & 31);
  EXPECT_EQ(t.engine.stop_b, 480 * 9 + 744);  // as the constructor puts it
  EXPECT_EQ(t.engine.stop_a, 480 * 9 + 1360 + static_cast<std::int32_t>(d));
  t.engine.direction = 1;
  t.engine.carriages = 3;
  const std::uint32_t d2 = train::set_row(t, rng, 2);
  // With direction 1 the stops change sides: stop_b is 960 + 198 - 264 = 894 and stop_a lies below
  // it. The distance is 616 plus the draw both ways, as 1360 - 744 = 616.
  EXPECT_EQ(t.engine.stop_b, 480 * 2 + 66 * 3 - 264);
  EXPECT_EQ(t.engine.stop_a, t.engine.stop_b - static_cast<std::int32_t>(d2) - 616);
  EXPECT_EQ(t.engine.station_row, 2);
}

TEST(NewCityTrain, VariantByte) {
  EXPECT_EQ(train::variant_byte(120), 30);
  // These are the 16 values the constructor can produce; for them the result is a shift by two, so
  // 120 becomes 30. The cases below cover the other bits: bit 7 goes to bit 0, and bits 2, 1 and 0
  // go to bits 5, 6 and 7.
  for (std::uint32_t v = 0; v < 128; v += 8) EXPECT_EQ(train::variant_byte(v), (v >> 2) & 0x1E) << v;
  EXPECT_EQ(train::variant_byte(0x80), 0x01);
  EXPECT_EQ(train::variant_byte(0x04), 0x20);
  EXPECT_EQ(train::variant_byte(0x02), 0x40);
  EXPECT_EQ(train::variant_byte(0x01), 0x80);
}

TEST(NewCityTrain, RecordsReadBackEqual) {
  GameRng rng{12};
  auto t = train::ctor(rng, 1, 4, 100);
  // Re-entry renumbers the train from 105: the engine takes that id and the carriages 106 to 109.
  train::reenter(t, rng, 105);
  EXPECT_TRUE(t.reentered);
  std::vector<std::uint8_t> table(77, 0);
  table[59] = 0x3B;
  table[70] = 0x46;
  const auto r = train::records(t, 17, table);
  const auto& e = r.engine.base;
  EXPECT_EQ(e.base.kind, 9);
  // 17 is a block column, and its middle tile is 5 * 17 + 2 = 87.
  EXPECT_EQ(e.base.pos.x, 5 * 17 + 2);
  EXPECT_EQ(e.base.pos.y, t.engine.y);
  EXPECT_EQ(e.motion[0], 0x3B);
  EXPECT_EQ(e.course.v[7], 105u);
  EXPECT_EQ(e.flags, train::variant_byte(t.engine_variant));
  EXPECT_EQ(r.engine.stop_a, static_cast<std::uint32_t>(t.engine.stop_a));
  EXPECT_EQ(r.engine.station_row, 4u);
  EXPECT_EQ(r.engine.carriage_count, t.engine.carriages);
  for (std::size_t k = 0; k < 4; ++k) {
    const auto& c = r.carriages[k].base;
    EXPECT_EQ(c.base.kind, 10);
    EXPECT_EQ(c.motion[0], 0x46);
    EXPECT_EQ(c.course.v[7], 106u + k);
    EXPECT_EQ(c.flags, train::variant_byte(t.carriage_variants[k]));
    // The engine record holds its own copies of the carriage records, which must match the
    // separate ones.
    EXPECT_EQ(r.engine.carriages[k], r.carriages[k]);
  }
  // Written and read again, the records come back equal.
  namespace o = formats::save::objects;
  const auto bytes = o::to_bytes(r.engine, formats::save::Layout{});
  formats::cur::Cur cur(bytes, "save chunk 5");
  auto back = o::rd<formats::save::objects::vehicle::Train>(cur);
  ASSERT_TRUE(back) << back.error().display();
  EXPECT_EQ(*back, r.engine);
  EXPECT_EQ(cur.position(), bytes.size());
  // A table too short for the bytes gives 0.
  const auto bare = train::records(t, 17, std::vector<std::uint8_t>(60, 9));
  // Sixty bytes cover index 59, read for the engine, but not index 70, read for the carriages.
  EXPECT_EQ(bare.engine.base.motion[0], 9);
  EXPECT_EQ(bare.carriages[0].base.motion[0], 0);
}

}  // namespace
