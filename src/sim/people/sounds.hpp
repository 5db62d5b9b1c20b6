#pragma once
// The street's speech and sound effects: entries appended to the world's
// queues for the sound output. Variants and effect kinds draw from the
// world's C run-time random word, never from the game generator.
#include <cstdint>
#include <functional>
#include <utility>

#include "formats/save/objects/field_types.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::people::sounds {

using world::object::ObjId;
using Pos = formats::save::objects::Pos;

// A phrase: the sample (valid speech samples are 2 to 75) and the voice bit.
struct Phrase {
  std::uint8_t sample = 0;
  std::uint8_t voice = 0;
  std::uint32_t packed() const { return sample | std::uint32_t{voice & 1u} << 8; }
};


// The person's voice bit; 0 for a non-person or too short a looks table.
std::uint8_t gender(const world::World& w, ObjId id);
// Whether the person belongs to the gang of the local player.
bool is_local(const world::World& w, ObjId id);

// Queue an utterance of up to three phrases (phrases 1 and 2 packed in one
// word, phrase 3 apart), unless phrase 1 is no speech sample, the speed is
// 2 or more or the sound is off.
void say(world::World& w, const Pos& at, std::uint32_t phrases, std::uint16_t phrase3);
void say_xy(world::World& w, std::int32_t x, std::int32_t y, std::uint32_t phrases, std::uint16_t phrase3);
// One phrase in the speaker's voice; the speaker's voice bit.
std::uint8_t say1(world::World& w, ObjId speaker, const Pos& at, std::uint8_t sample);

// Phrase code: bit 0 draws a variant, bits 8-15 the base sample, bits 32-63
// the number of variants.
inline constexpr std::uint64_t phrase_code(std::uint8_t base, std::uint32_t variants = 0) {
  return (variants != 0 ? 1u : 0u) | std::uint64_t{base} << 8 | std::uint64_t{variants} << 32;
}
// The speaker's phrase of a phrase code; nothing at all (no draw) unless enabled.
void human_say1(world::World& w, bool enabled, ObjId speaker, const Pos& at, std::uint64_t code);

// Gives (speaker's sample, answer sample), drawing with the function it is
// handed; a chooser that draws twice picks the answer with its first draw.
using Chooser = std::function<std::pair<std::uint8_t, std::uint8_t>(const std::function<std::uint32_t()>& draw)>;
// A dialogue: the speaker's phrase in its voice, the answer in `voice2`.
// The chooser draws whenever enabled, whether or not anything is queued.
void human_say(world::World& w, bool enabled, ObjId speaker, const Pos& at, const Chooser& choose,
               std::uint8_t voice2);

// A street sound of kind 1 to 6 at fine coordinates.
void play_kind(world::World& world, std::int32_t x, std::int32_t y, std::uint8_t kind);

}  // namespace sim::people::sounds
