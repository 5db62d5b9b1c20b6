#pragma once
// The packed status flags of a person: the twelve bytes `bits_64` of its
// civilian part as one 32-bit word.
#include <cstdint>
#include <optional>

#include "sim/world/world.hpp"

namespace sim::people::order_chain {

// Bit 16: the person is a witness of a crime event.
inline constexpr std::uint32_t WITNESS_BIT = 1u << 16;

// The packed flags; 0 for objects outside classes Civilian to T24.
std::uint32_t flags64(const world::World& w, world::ObjId id);
// Writes them back, each byte masked to its field; nothing outside those classes.
void set_flags64(world::World& w, world::ObjId id, std::uint32_t value);
// Takes the person off the crime event's witnesses: the evidence loses a
// fifth, the rest are linked again at places 0, 1, ... and his witness
// fields (bits 13 to 16) are cleared. Nothing when he is not one.
void remove_witness(world::World& w, world::ObjId event, world::ObjId person);

// The crime event of the event holders that lists the person as a witness.
std::optional<world::ObjId> witness_event(const world::World& w, world::ObjId person);

}  // namespace sim::people::order_chain
