#pragma once
// Smoke puffs: the small clouds a shot leaves where it strikes, played one
// frame a tick and dropped after their last frame.
#include <cstdint>

namespace sim::world {
struct World;
}
namespace sim::vehicles::vehicle {
class SpriteFrames;
}
namespace formats::save::objects::chunks {
struct Type07;
}

namespace sim::combat::puffs {

// Sprite row and record kind of a puff.
inline constexpr std::uint16_t ROW = 32;
inline constexpr std::uint8_t KIND = 7;

// A puff on map tile (x, y); look packs the puff frame (bits 0-7) and the
// sub-tile offsets x (bits 8-15) and y (bits 16-23). Nothing off the map.
void add(world::World& world, std::int16_t x, std::int16_t y, std::uint32_t look);

// One frame of one puff: past its last frame it stays there and is done.
void effect07_tick(formats::save::objects::chunks::Type07& puff, const vehicles::vehicle::SpriteFrames& frames);

// Drops the puffs that were done, then steps the others.
void tick(world::World& world, const vehicles::vehicle::SpriteFrames& frames);

}  // namespace sim::combat::puffs
