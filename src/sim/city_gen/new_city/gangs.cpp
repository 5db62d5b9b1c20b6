#include "sim/city_gen/new_city/gangs.hpp"

#include "base/fatal.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/city_gen/new_city/populate.hpp"

namespace sim::city_gen::new_city::gangs {

void set_body_bits(formats::save::objects::person::Gang& g, std::uint8_t o, std::uint32_t body, std::uint8_t c) {
  auto& b = g.base.base.base.base.bits_24.v;
  if (o == 1 && b.size() == 12) b.insert(b.begin() + 10, 0);
  if (b.size() < 12 || o > 1) return;
  populate::pack_body(b, body);
  b[o + 10] = static_cast<std::uint8_t>((b[o + 10] & 0xFE) | (c & 1));
  b[o + 11] = static_cast<std::uint8_t>((b[o + 11] & 0xF0) | (c >> 1 & 0xF));
}

void gang_names(world::World&, const build::NewGameSettings&, const NameSource&) {
  base::not_built("sim::city_gen::new_city::gangs::gang_names");
}

}  // namespace sim::city_gen::new_city::gangs
