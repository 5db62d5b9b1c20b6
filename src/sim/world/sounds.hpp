#pragma once
// The two steps every street sound takes: a draw of the world's C run-time
// random word and an effect sample on the world's sound queue.
#include <cstdint>

namespace sim::world {
struct World;
}

namespace sim::world::sounds {

// One draw of the world's C run-time random word: 0 to 32767.
std::uint32_t draw(World& w);

// An explicit effect sample; nothing with the sound off.
void queue_sample(World& w, std::int32_t x, std::int32_t y, std::uint8_t sample, std::uint32_t value);

}  // namespace sim::world::sounds
