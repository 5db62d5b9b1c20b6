/*
 * Turns speech and other noises of people into entries of the world's sound queues, provided the
 * sound switch and, for speech, the game speed allow it. Speech carries a position in fine units
 * and up to three phrases, with the speaker's gender worked into the phrase where a speaker is
 * given. The human_ functions make their random choice before looking at switch and speed, so
 * muting does not alter their draws; play_kind checks the switch first and draws nothing when it
 * is off.
 */
#include "sim/people/sounds.hpp"

#include <algorithm>

#include "sim/world/sounds.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::people::sounds {

namespace {

constexpr std::uint8_t FIRST_SAMPLE = 2, LAST_SAMPLE = 75;

bool speech_sample(std::uint8_t s) { return s >= FIRST_SAMPLE && s <= LAST_SAMPLE; }
bool speaking(const world::World& w) { return w.sound_switch == 1 && w.speed < 2; }
// A tile is 96 units wide: tile 10 with offset 48 is 1008.
std::int32_t fine(std::int16_t tile, std::uint8_t offset) { return std::int32_t{tile} * 96 + offset; }

void queue_speech(world::World& w, const Pos& at, std::uint32_t phrases, std::uint16_t phrase3) {
  // The word holds two phrases, one in each 16-bit half, and nine bits of each are kept.
  w.sound_queues.push(world::Speech{fine(at.x, at.sx), fine(at.y, at.sy), phrases & 0x01FF01FFu,
                             static_cast<std::uint16_t>(phrase3 & 0x1FF)});
}

}  // namespace

// Gives 0 for an unknown id, an object that is not a person, or a looks field that is too short.
std::uint8_t gender(const world::World& w, ObjId id) {
  if (id >= w.objects.size()) return 0;
  const auto& d = w.obj(id).data;
  if (!world::is_person_class(d.cls()) || d.actor() == nullptr) return 0;
  const auto& looks = d.actor()->bits_24.v;
  // The byte's place moves with the record shift: a shift of 1 reads byte 11 and asks for at least
  // 13 bytes.
  const std::size_t at = std::size_t{w.record_shift} + 10;
  if (looks.size() < at + 2) return 0;
  return looks[at] & 1;
}

bool is_local(const world::World& w, ObjId id) {
  if (id >= w.objects.size()) return false;
  const auto gang = world::person_links::gang_link(w.obj(id));
  const auto target = gang ? gang->to() : std::nullopt;
  if (!target) return false;
  if (w.local_view && *w.local_view != '0') return false;
  if (w.gang_slots.empty()) return false;
  // A player gang past the end falls back to the last slot: with 4 slots, 7 becomes 3. The empty
  // test above keeps the subtraction from wrapping.
  const std::size_t slot = std::min<std::size_t>(w.player_gang, w.gang_slots.size() - 1);
  return w.gang_slots[slot].gang == *target;
}

void say(world::World& w, const Pos& at, std::uint32_t phrases, std::uint16_t phrase3) {
  // Only the first phrase's sample, the low byte, is tested: 0x0103 is judged by 3.
  if (speech_sample(static_cast<std::uint8_t>(phrases)) && w.speed < 2 && w.sound_switch != 0)
    queue_speech(w, at, phrases, phrase3);
}

void say_xy(world::World& w, std::int32_t x, std::int32_t y, std::uint32_t phrases, std::uint16_t phrase3) {
  if (speech_sample(static_cast<std::uint8_t>(phrases)) && w.speed < 2 && w.sound_switch != 0)
    w.sound_queues.push(world::Speech{x, y, phrases & 0x01FF01FFu, static_cast<std::uint16_t>(phrase3 & 0x1FF)});
}

std::uint8_t say1(world::World& w, ObjId speaker, const Pos& at, std::uint8_t sample) {
  const std::uint8_t g = gender(w, speaker);
  if (speech_sample(sample) && w.sound_switch != 0 && w.speed < 2) queue_speech(w, at, Phrase{sample, g}.packed(), 0);
  // The gender is returned even when nothing was queued.
  return g;
}

void human_say1(world::World& w, bool enabled, ObjId speaker, const Pos& at, std::uint64_t code) {
  if (!enabled) return;
  const std::uint8_t g = gender(w, speaker);
  // Bits 8 to 15 hold the first sample, bit 0 asks for a random one, and the upper 32 bits give
  // the number to choose from.
  auto sample = static_cast<std::uint8_t>(code >> 8);
  if ((code & 1) != 0) {
    // At least 1, so the remainder never divides by zero. With first sample 10, count 3 and a draw
    // of 7, the sample is 10 + 7 % 3 = 11.
    const auto n = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(code >> 32));
    sample = static_cast<std::uint8_t>(sample + world::sounds::draw(w) % n);
  }
  if (speaking(w) && speech_sample(sample)) queue_speech(w, at, Phrase{sample, g}.packed(), 0);
}

void human_say(world::World& w, bool enabled, ObjId speaker, const Pos& at, const Chooser& choose,
               std::uint8_t voice2) {
  if (!enabled) return;
  const std::uint8_t g = gender(w, speaker);
  // Runs even when no speech can be queued, so its draws are made either way.
  const auto [first, second] = choose([&w] { return world::sounds::draw(w); });
  if (speaking(w))
    queue_speech(w, at, Phrase{first, g}.packed() | Phrase{second, voice2}.packed() << 16, 0);
}

void play_kind(world::World& w, std::int32_t x, std::int32_t y, std::uint8_t kind) {
  if (w.sound_switch != 1 || kind < 1 || kind > 6) return;
  auto odd = [&w] { return (world::sounds::draw(w) & 1) != 0; };
  // Kind 6 has no case of its own and keeps this sample.
  std::uint8_t sample = 45;
  switch (kind) {
    case 1: sample = odd() ? 48 : 64; break;
    case 2: sample = odd() ? 67 : 68; break;
    // Two draws: the first picks the pair, the second the sample within it.
    case 3:
      if (odd())
        sample = odd() ? 48 : 64;
      else
        sample = odd() ? 67 : 68;
      break;
    case 4: {
      const std::uint32_t k = world::sounds::draw(w) & 7;
      // Draws 0 to 5 give 51 to 56; 6 and 7 fall back to 51, which therefore comes up three times
      // in eight.
      sample = static_cast<std::uint8_t>(k < 6 ? 51 + k : 51);
      break;
    }
    case 5: sample = odd() ? 57 : 58; break;
    default: break;
  }
  w.sound_queues.push(world::SoundEffect{x, y, 0, kind, sample});
}

}  // namespace sim::people::sounds
