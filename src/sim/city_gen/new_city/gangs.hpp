#pragma once
// The gangs of a new city.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "sim/city_gen/new_city/build.hpp"

namespace sim::world {
struct World;
}
namespace formats::save::objects::person {
struct Gang;
}

namespace sim::city_gen::new_city::gangs {

// A name by kind (1 first name, 2 surname, 3 nickname), index, name group
// and sex; nothing when there is none.
using NameSource = std::function<std::optional<std::string>(std::uint8_t kind, std::uint8_t index,
                                                            std::uint8_t group, bool female)>;

// Writes the leader's body word and flag byte into his `bits_24`; with
// offset 1 a 12-byte image first grows to 13.
void set_body_bits(formats::save::objects::person::Gang& gang, std::uint8_t offset, std::uint32_t body,
                   std::uint8_t flag);

// Names every gang without a chosen leader after its leader.
void gang_names(world::World& w, const build::NewGameSettings& settings, const NameSource& names);

}  // namespace sim::city_gen::new_city::gangs
