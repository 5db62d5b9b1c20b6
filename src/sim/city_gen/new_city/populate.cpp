#include "sim/city_gen/new_city/populate.hpp"

namespace sim::city_gen::new_city::populate {

void pack_body(std::vector<std::uint8_t>& b, std::uint32_t w) {
  b[0] = static_cast<std::uint8_t>(w & 0x3F);
  b[1] = static_cast<std::uint8_t>((w & 0xFF) >> 6);
  b[2] = static_cast<std::uint8_t>(w >> 8 & 7);
  b[3] = static_cast<std::uint8_t>(w >> 11 & 1);
  b[4] = static_cast<std::uint8_t>(w >> 12 & 7);
}

void set_body_flags(formats::save::objects::person::Actor& actor, std::uint8_t i, std::uint8_t j, std::uint32_t w,
                    std::uint8_t v) {
  auto& b = actor.bits_24.v;
  if (j >= b.size() || b.size() < 8) return;
  pack_body(b, w);
  b[5] = 0;
  b[7] = 0;
  if (i < b.size()) b[i] = v & 1;
  b[j] = static_cast<std::uint8_t>(v >> 1 & 0xF);
}

}  // namespace sim::city_gen::new_city::populate
