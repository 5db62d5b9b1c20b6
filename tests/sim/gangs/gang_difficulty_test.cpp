/*
 * Checks per-slot difficulty levels: saving them as a tagged record, reading them back, resolving
 * the level in force, and converting between slot order and a list of rivals. A byte of 255 means
 * that a slot has no level of its own.
 */
#include "sim/gangs/gang_difficulty.hpp"

#include <gtest/gtest.h>

#include "sim/world/world.hpp"

namespace {

namespace gd = sim::gangs::gang_difficulty;
using Bytes = std::vector<std::uint8_t>;

TEST(GangDifficulty, RecordWrittenOnlyWithALevel) {
  sim::world::World w;
  EXPECT_FALSE(gd::fan_records(w));
  w.difficulty_bytes = {255, 255};
  EXPECT_FALSE(gd::fan_records(w));
  w.difficulty_bytes = {255, 2, 255, 255};
  // The record is the tag 0x20, a four-byte length with the low byte first, then one byte per
  // slot.
  EXPECT_EQ(gd::fan_records(w), (Bytes{0x20, 4, 0, 0, 0, 255, 2, 255, 255}));
}

// A header takes five bytes, so a shorter area holds no record. An overlong length is an error for
// the difficulty tag, but for another tag it just ends the scan and keeps what was read before.
TEST(GangDifficulty, RecordRead) {
  struct Case {
    const char* name;
    Bytes area;
    bool enabled;
    Bytes want;
    bool error;
  };
  const Case cases[] = {
      {"levels above 3 read as 255", {0x20, 4, 0, 0, 0, 7, 1, 3, 200}, true, {255, 1, 3, 255}, false},
      {"rule off: skipped", {0x20, 1, 0, 0, 0, 1}, false, {}, false},
      {"the later record wins", {0x20, 1, 0, 0, 0, 1, 0x21, 0, 0, 0, 0, 0x20, 1, 0, 0, 0, 2}, true, {2}, false},
      {"an empty payload empties the list", {0x20, 1, 0, 0, 0, 1, 0x20, 0, 0, 0, 0}, true, {}, false},
      {"another tag running past the end stops the scan", {0x20, 1, 0, 0, 0, 1, 0x24, 9, 0, 0, 0, 1}, true, {1}, false},
      {"four bytes: nothing", {0x20, 0, 0, 0}, true, {}, false},
      {"a length past the area", {0x20, 0xFF, 0xFF, 0xFF, 0xFF, 1}, true, {}, true},
  };
  for (const Case& c : cases) {
    sim::world::World w;
    w.rules.gang_difficulty = c.enabled;
    const auto r = gd::load_fan_records(w, c.area);
    EXPECT_EQ(!r, c.error) << c.name;
    if (!r) {
      EXPECT_EQ(r.error(), "difficulty record at byte 0: 4294967295 bytes, only 1 left") << c.name;
    }
    EXPECT_EQ(w.difficulty_bytes, c.want) << c.name;
  }
}

TEST(GangDifficulty, EffectiveLevel) {
  sim::world::World w;
  w.level = 1;
  w.difficulty_bytes = {255, 3, 0, 4};
  // Slot 3's byte of 4 is out of range and slots 4 and 5 lie past the list, so they fall back to
  // the world's level, as 255 does.
  const std::uint8_t want[] = {1, 3, 0, 1, 1, 1};
  for (std::uint32_t s = 0; s < 6; ++s) EXPECT_EQ(gd::effective(w, s), want[s]) << s;
}

// Rivals are the slots in order without the human's, so with the human in slot 1, rival 1 is slot
// 2. The last argument of rivals_from_slots is a minimum length, padded with empty entries: three
// rivals become seven. Without a single level, the slot list comes back empty.
TEST(GangDifficulty, RivalsAndSlots) {
  using gd::Rivals;
  EXPECT_EQ(gd::rivals_from_slots(Bytes{255, 1, 3, 0}, 0, 4, 7),
            (Rivals{1, 3, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_EQ(gd::rivals_from_slots(Bytes{2}, 1, 3, 0), (Rivals{2, std::nullopt}));
  EXPECT_EQ(gd::slots_from_rivals(Rivals{std::nullopt, 2, std::nullopt}, 1, 4), (Bytes{255, 255, 2, 255}));
  EXPECT_EQ(gd::slots_from_rivals(Rivals{std::nullopt, std::nullopt}, 0, 3), Bytes{});
  EXPECT_EQ(gd::slots_from_rivals(Rivals{1}, 0, 3), (Bytes{255, 1, 255}));
}

}  // namespace
