/*
 * Unpacks a body word into a byte per bit field and splits a flag byte into bit 0 and bits 1 to 4
 * beside it.
 */
#include "sim/people/person/body_bits.hpp"

namespace sim::people::person::body_bits {

// For example 0x5A43 gives 3, 1, 2, 1 and 5.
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
  // Cleared before the two writes below, so i or j may itself be 5 or 7.
  b[5] = 0;
  b[7] = 0;
  if (i < b.size()) b[i] = v & 1;
  b[j] = static_cast<std::uint8_t>(v >> 1 & 0xF);
}

void set_body_bits(formats::save::objects::person::Gang& g, std::uint8_t o, std::uint32_t body, std::uint8_t c) {
  auto& b = g.base.base.base.base.bits_24.v;
  // The insert moves old bytes 10 and 11 up one, so o + 11 = 12 exists.
  if (o == 1 && b.size() == 12) b.insert(b.begin() + 10, 0);
  if (b.size() < 12 || o > 1) return;
  pack_body(b, body);
  b[o + 10] = static_cast<std::uint8_t>((b[o + 10] & 0xFE) | (c & 1));
  b[o + 11] = static_cast<std::uint8_t>((b[o + 11] & 0xF0) | (c >> 1 & 0xF));
}

}  // namespace sim::people::person::body_bits
