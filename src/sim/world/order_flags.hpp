#pragma once
// The order flag word of a route head (`bits_0c`, first byte low) in its two
// bit orders: the stored order of the saved record and the program order
// that order cards, plans, order records and the order steps use. The low
// byte differs: program bits 0 to 7 are stored at bits 6, 5, 4, 2, 7, 3, 1
// and 0; bits 8 to 15 are the same in both. Every conversion between the
// two goes through this file.
#include <array>
#include <cstdint>

#include "formats/save/objects/person_route.hpp"

namespace sim::world::order_flags {

// Flags in program order.
inline constexpr std::uint16_t DONE = 0x0001;
inline constexpr std::uint16_t PRIORITY = 0x0002;
inline constexpr std::uint16_t REPEAT = 0x0004;
inline constexpr std::uint16_t PATH_LEGS = 0x0008;
inline constexpr std::uint16_t PATH_MODE = 0x0010;  // on a card: the squad walks faster
inline constexpr std::uint16_t PLANNED = 0x0020;
inline constexpr std::uint16_t BIT_40 = 0x0040;  // no name of its own
inline constexpr std::uint16_t SILENT = 0x0080;
inline constexpr std::uint16_t WAIT = 0x0100;
inline constexpr std::uint16_t PUBLIC = 0x0200;  // a standing order: kept after its week copy
inline constexpr std::uint16_t PHASE = 0x7C00;
inline constexpr std::uint16_t PLAN_END = 0x8000;

// The stored bit of each program bit 0 to 7.
inline constexpr std::array<std::uint8_t, 8> STORED_BIT = {6, 5, 4, 2, 7, 3, 1, 0};

constexpr std::uint16_t to_stored(std::uint16_t program) {
  std::uint16_t s = program & 0xFF00;
  for (std::size_t i = 0; i < STORED_BIT.size(); ++i)
    s = static_cast<std::uint16_t>(s | ((program >> i) & 1u) << STORED_BIT[i]);
  return s;
}

constexpr std::uint16_t from_stored(std::uint16_t stored) {
  std::uint16_t p = stored & 0xFF00;
  for (std::size_t i = 0; i < STORED_BIT.size(); ++i)
    p = static_cast<std::uint16_t>(p | ((stored >> STORED_BIT[i]) & 1u) << i);
  return p;
}

// An order card's flags as a new plan stores them: PATH_MODE dropped and
// PLANNED set, so that the plan reads back as card & ~PATH_MODE | PLANNED.
constexpr std::uint16_t card_to_stored(std::uint16_t card) {
  return to_stored(static_cast<std::uint16_t>((card & ~PATH_MODE) | PLANNED));
}

// The flags a lawyer job or an audit stores: PRIORITY and WAIT only.
constexpr std::uint16_t job_to_stored(std::uint16_t flags) {
  return to_stored(static_cast<std::uint16_t>(flags & (PRIORITY | WAIT)));
}

// The word as stored.
inline std::uint16_t stored(const formats::save::objects::person::RouteHead& head) {
  return static_cast<std::uint16_t>(head.bits_0c[0] | head.bits_0c[1] << 8);
}
inline void set_stored(formats::save::objects::person::RouteHead& head, std::uint16_t word) {
  head.bits_0c = {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8)};
}

// The word in program order, and back.
inline std::uint16_t get(const formats::save::objects::person::RouteHead& head) {
  return from_stored(stored(head));
}
inline void set(formats::save::objects::person::RouteHead& head, std::uint16_t program) {
  set_stored(head, to_stored(program));
}

// The phase field (bits 10 to 14, the same in both orders).
constexpr std::uint16_t phase_of(std::uint16_t word) { return static_cast<std::uint16_t>((word & PHASE) >> 10); }
inline void set_phase(formats::save::objects::person::RouteHead& head, std::uint16_t phase) {
  set_stored(head, static_cast<std::uint16_t>((stored(head) & ~PHASE) | ((phase << 10) & PHASE)));
}

}  // namespace sim::world::order_flags
