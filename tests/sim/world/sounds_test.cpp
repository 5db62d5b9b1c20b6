/*
 * Checks the world's sound state: the number sequence drawn from crt_word, and the effects queue,
 * which stays empty until sound_switch is set and holds at most CAP entries.
 */
#include "sim/world/sounds.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "sim/world/world.hpp"

namespace {

namespace snd = sim::world::sounds;
using sim::world::World;

TEST(WorldSounds, CrtWordFromSeedOne) {
  World w;
  w.crt_word = 1;
  std::vector<std::uint32_t> got;
  for (int i = 0; i < 5; ++i) got.push_back(snd::draw(w));
  // The sequence of rand() in the Microsoft C runtime from seed 1.
  EXPECT_EQ(got, (std::vector<std::uint32_t>{41, 18467, 6334, 26500, 19169}));
}

TEST(WorldSounds, QueuesKeepTheNewestAndNothingWithTheSoundOff) {
  World w;
  snd::queue_sample(w, 0, 0, 9, 1);
  EXPECT_TRUE(w.sound_queues.effects.empty());
  w.sound_switch = 1;
  for (std::uint32_t i = 0; i < sim::world::SoundQueues::CAP + 5; ++i) snd::queue_sample(w, 0, 0, 9, i);
  ASSERT_EQ(w.sound_queues.effects.size(), sim::world::SoundQueues::CAP);
  // Of CAP + 5 samples the oldest five, 0 to 4, are dropped.
  EXPECT_EQ(w.sound_queues.effects.front().value, 5u);
  EXPECT_EQ(w.sound_queues.effects.back(), (sim::world::SoundEffect{0, 0, sim::world::SoundQueues::CAP + 4, 0, 9}));
}

}  // namespace
