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

// The first live event of a holder's "events" (selector 1 the police's,
// 0 the FBI's) whose witnesses hold the person; none without the holder.
std::optional<world::ObjId> event_with_witness(const world::World& w, std::uint8_t selector, world::ObjId person);
// The police's event of the witness, else the FBI's.
std::optional<world::ObjId> witness_event(const world::World& w, world::ObjId person);

}  // namespace sim::people::order_chain
