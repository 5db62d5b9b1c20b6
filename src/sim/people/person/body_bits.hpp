#pragma once
// The body word and body byte packed into a person's or a gang's `bits_24`.
#include <cstdint>
#include <vector>

#include "formats/save/objects/gang.hpp"
#include "formats/save/objects/person.hpp"

namespace sim::people::person::body_bits {

// The packed body word w into bytes 0 to 4 (the bytes must hold five).
void pack_body(std::vector<std::uint8_t>& bytes, std::uint32_t w);

// Writes the body word w and body byte v into the actor's `bits_24` (v's
// two fields at bytes i and j); nothing when j is beyond the bytes.
void set_body_flags(formats::save::objects::person::Actor& actor, std::uint8_t i, std::uint8_t j, std::uint32_t w,
                    std::uint8_t v);

// Writes the leader's body word and flag byte into his `bits_24`; with
// offset 1 a 12-byte image first grows to 13.
void set_body_bits(formats::save::objects::person::Gang& gang, std::uint8_t offset, std::uint32_t body,
                   std::uint8_t flag);

}  // namespace sim::people::person::body_bits
