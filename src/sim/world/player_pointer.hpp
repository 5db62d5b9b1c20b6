#pragma once
// The local player's record as the played game reads and writes it through
// its player pointer: byte offsets of that record mapped onto the fields of
// the gang record, so that a read or write through a displaced pointer lands
// on the same neighbouring field.
#include <cstdint>
#include <optional>

#include "sim/world/object.hpp"

namespace formats::save::objects::person {
struct Gang;
}
namespace sim::world {
struct World;
}

namespace sim::world::player_pointer {

// The pointer's offset byte while it is sound.
inline constexpr std::uint8_t SOUND_OFFSET = 48;

std::optional<std::uint8_t> read_byte(const formats::save::objects::person::Gang& gang, std::uint32_t offset);
// Offsets that are not writable are ignored.
void write_byte(formats::save::objects::person::Gang& gang, std::uint32_t offset, std::uint8_t value);
std::uint8_t read_u8(const formats::save::objects::person::Gang& gang, std::uint32_t base, std::uint32_t address);
std::uint32_t read_u32(const formats::save::objects::person::Gang& gang, std::uint32_t base, std::uint32_t address);
void write_u32(formats::save::objects::person::Gang& gang, std::uint32_t base, std::uint32_t address,
               std::uint32_t value);

// The local player's gang object; none while the pointer is displaced or
// when there are no gang slots.
std::optional<world::object::ObjId> local_gang(const world::World& world);
// Whether the pointer is displaced (mode 1 with an offset other than 48).
bool displaced(const world::World& world);

}  // namespace sim::world::player_pointer
