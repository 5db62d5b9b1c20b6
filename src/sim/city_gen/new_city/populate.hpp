#pragma once
// Placing the people of a new city.
#include <cstdint>
#include <vector>

#include "formats/save/objects/person.hpp"

namespace sim::city_gen::new_city::populate {

// The packed body word w into bytes 0 to 4 (the bytes must hold five).
void pack_body(std::vector<std::uint8_t>& bytes, std::uint32_t w);

// Writes the body word w and body byte v into the actor's `bits_24` (v's
// two fields at bytes i and j); nothing when j is beyond the bytes.
void set_body_flags(formats::save::objects::person::Actor& actor, std::uint8_t i, std::uint8_t j, std::uint32_t w,
                    std::uint8_t v);

}  // namespace sim::city_gen::new_city::populate
