/*
 * Small read-only tests over a person's flag words, kind byte and current order, with the masks
 * they use; none of them changes the person or the world.
 */
#pragma once
// The small tests the message rules share.
#include <cstdint>

#include "sim/people/messages/messages.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/person.hpp"
#include "sim/people/services.hpp"
#include "sim/world/world.hpp"

namespace sim::people::messages::rules {

inline constexpr std::uint32_t IGNORES_MESSAGES = 1u << 17;  // also: never flees
inline constexpr std::uint32_t STAY_OUT = 0x80;
inline constexpr std::uint8_t NO_GANG = 15;

inline bool out_of_play(const world::Person& p) { return world::life_state(p) != world::life::ALIVE; }
// The gang is the low five bits, so a word of 0x8F gives 15, which has_gang counts as no gang,
// while its 0x80 is the separate stay-out bit.
inline std::uint8_t gang_of(std::uint32_t word) { return static_cast<std::uint8_t>(word & 0x1F); }
inline bool has_gang(const world::Person& p) { return gang_of(p.hood_flags) != NO_GANG; }
inline bool stays_out(const world::Person& p) { return (p.hood_flags & STAY_OUT) != 0; }
// An order that is not done whose busy bit is set.
inline bool busy(const world::Person& p) {
  return p.head && p.head->order_type == 0 && (people::order_flags(*p.head) & 0x100) != 0;
}
// Relies on the four kinds being consecutive, 0x11 to 0x14.
inline bool law(std::uint8_t k) { return k >= kind::POLICE && k <= kind::FBI_LEADER; }
inline bool close_combat_code(std::uint32_t c) { return c == 13 || c == 17 || c == 18 || c == 19; }
// The range test comes first, so is_dead is never asked about an id past the table.
inline bool live(const world::World& w, ObjId id) { return id < w.objects.size() && !w.is_dead(id); }

}  // namespace sim::people::messages::rules
