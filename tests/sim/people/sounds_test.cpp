/*
 * Checks which speech and street sounds reach the world's queues and how many values they take
 * from the world's sound generator, crt_word. A speaker's gender is read from its looks bytes and
 * marks the phrase, and the sound switch and speed decide whether speech is queued. Variant
 * choices draw before that decision, so the generator moves on equally in silent runs. Expected
 * numbers rest on seed 1, whose first draws are 41 and 18467.
 */
#include "sim/people/sounds.hpp"

#include <gtest/gtest.h>

#include "sim/world/sounds.hpp"
#include "sim/world/world_fx.hpp"
#include "sim/world/world.hpp"

namespace {

namespace snd = sim::people::sounds;
using sim::world::World;
using sim::world::object::Class;
using world_fx::obj;

// A person (0) whose looks byte 10 + shift says `voice`, with `looks` bytes.
World speaker(std::uint8_t voice, std::size_t looks = 13) {
  auto o = obj(Class::Civilian);
  o.data.actor()->bits_24.v.assign(looks, 0);
  // Byte 11 is 10 plus the record shift of 1; shorter looks have no such byte to set.
  if (looks > 11) o.data.actor()->bits_24.v[11] = voice;
  World w = world_fx::world_of({o, obj(Class::Car)});
  w.record_shift = 1;
  w.sound_switch = 1;
  w.speed = 1;
  return w;
}

const snd::Pos AT{2, 3, 10, 20};

TEST(Sounds, Gender) {
  EXPECT_EQ(snd::gender(speaker(1), 0), 1);
  EXPECT_EQ(snd::gender(speaker(0), 0), 0);
  // With 12 bytes the voice byte exists and says 1, yet the answer is 0, because shift + 12 = 13
  // bytes are required.
  EXPECT_EQ(snd::gender(speaker(1, 12), 0), 0);  // shorter than shift + 12
  EXPECT_EQ(snd::gender(speaker(1), 1), 0);      // no person
  EXPECT_EQ(snd::gender(speaker(1), 9), 0);      // outside the table
}

TEST(Sounds, SpeechNeedsSoundAndSpeedButVariantsAlwaysDraw) {
  World w = speaker(1);
  EXPECT_EQ(snd::say1(w, 0, AT, 1), 1);
  EXPECT_EQ(snd::say1(w, 0, AT, 76), 1);
  // Codes 1 and 76 still return the gender but queue nothing.
  EXPECT_TRUE(w.sound_queues.speech.empty());
  EXPECT_EQ(snd::say1(w, 0, AT, 30), 1);
  ASSERT_EQ(w.sound_queues.speech.size(), 1u);
  // Blocks are 96 units wide, so the place is 2 * 96 + 10 = 202 and 3 * 96 + 20 = 308. Gender 1
  // adds 0x100 to the phrase.
  EXPECT_EQ(w.sound_queues.speech.back(), (sim::world::Speech{2 * 96 + 10, 3 * 96 + 20, 30 | 0x100, 0}));

  // A variant of three: one draw, whether or not anything is queued.
  for (auto [sound, speed, queued] : {std::tuple{1, 1, true}, {0, 1, false}, {1, 2, false}, {2, 0, false}}) {
    World v = speaker(0);
    v.sound_switch = static_cast<std::uint8_t>(sound);
    v.speed = static_cast<std::uint8_t>(speed);
    v.crt_word = 1;
    snd::human_say1(v, true, 0, AT, snd::phrase_code(20, 3));
    EXPECT_NE(v.crt_word, 1u);
    EXPECT_EQ(v.sound_queues.speech.size(), queued ? 1u : 0u) << sound << speed;
    if (queued) {
      // 41 % 3 = 2 picks phrase 22, without 0x100 because this speaker's gender is 0.
      EXPECT_EQ(v.sound_queues.speech.back().phrases, 20u + 41 % 3);
    }
    // Not enabled: no draw.
    const auto word = v.crt_word;
    snd::human_say1(v, false, 0, AT, snd::phrase_code(20, 3));
    EXPECT_EQ(v.crt_word, word);
  }
}

TEST(Sounds, DialogueDrawsFirstForTheAnswer) {
  World w = speaker(1);
  w.crt_word = 1;
  snd::human_say(w, true, 0, AT,
                 [](const std::function<std::uint32_t()>& d) {
                   // The declarators run left to right, so r1 is 41 and r2 is 18467.
                   const auto r1 = d(), r2 = d();
                   return std::pair<std::uint8_t, std::uint8_t>(static_cast<std::uint8_t>(29 + r2 % 3),
                                                                static_cast<std::uint8_t>(45 + r1 % 3));
                 },
                 0);
  ASSERT_EQ(w.sound_queues.speech.size(), 1u);
  const std::uint32_t first = 29 + 18467 % 3, second = 45 + 41 % 3;
  // The phrases are 31 and 47: the first sits in the low half with the gender mark, the second in
  // the upper half without it.
  EXPECT_EQ(w.sound_queues.speech.back().phrases, (first | 0x100) | second << 16);
}

TEST(Sounds, StreetSoundKinds) {
  struct Case {
    std::uint8_t kind;
    int draws;
    std::uint8_t sample;
  };
  // From seed 1 the draws are 41 (odd), 18467 (odd), ...
  const Case cases[] = {{1, 1, 48}, {2, 1, 67}, {3, 2, 48}, {4, 1, 51 + (41 & 7)}, {5, 1, 57}, {6, 0, 45}};
  for (const auto& c : cases) {
    World w = speaker(0);
    w.crt_word = 1;
    snd::play_kind(w, 7, 8, c.kind);
    World ref;
    ref.crt_word = 1;
    // Replays the expected number of draws, so equal words prove the count as well as the values.
    for (int i = 0; i < c.draws; ++i) sim::world::sounds::draw(ref);
    EXPECT_EQ(w.crt_word, ref.crt_word) << int(c.kind);
    ASSERT_EQ(w.sound_queues.effects.size(), 1u);
    EXPECT_EQ(w.sound_queues.effects.back(), (sim::world::SoundEffect{7, 8, 0, c.kind, c.sample}));
  }
  // Sound off or another kind: no draw, nothing queued.
  for (auto [sound, kind] : {std::pair{0, 1}, {2, 1}, {1, 0}, {1, 7}}) {
    World w = speaker(0);
    w.sound_switch = static_cast<std::uint8_t>(sound);
    w.crt_word = 1;
    snd::play_kind(w, 7, 8, static_cast<std::uint8_t>(kind));
    EXPECT_EQ(w.crt_word, 1u);
    EXPECT_TRUE(w.sound_queues.effects.empty());
  }
}

TEST(Sounds, LocalGang) {
  auto p = obj(Class::Civilian);
  p.links.push_back({"+0x74", {0, 0, 0}, sim::world::object::To{1}});
  World w = world_fx::world_of({p, obj(Class::Gang), obj(Class::Gang)});
  EXPECT_FALSE(snd::is_local(w, 0));  // no gang slots
  w.gang_slots.resize(2);
  w.gang_slots[0].gang = 2;
  w.gang_slots[1].gang = 1;
  // Index 7 falls back to slot 1, whose gang is object 1, the one the person links to.
  w.player_gang = 7;  // capped at the last slot
  EXPECT_TRUE(snd::is_local(w, 0));
  // The view flag is a character, so '1' and '0' are compared here, not the numbers.
  w.local_view = '1';
  EXPECT_FALSE(snd::is_local(w, 0));
  w.local_view = '0';
  // Slot 0 holds gang 2, which is not the person's.
  w.player_gang = 0;
  EXPECT_FALSE(snd::is_local(w, 0));
  EXPECT_FALSE(snd::is_local(w, 1));
}

}  // namespace
