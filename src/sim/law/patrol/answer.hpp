#pragma once
// A gang person's answer to an arrest: the pure decisions (the answer value
// and the detective's stop), the size of a force and the clearing of a
// gang leader's queued routes.
#include <cstdint>
#include <optional>

#include "sim/core/rng.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol::answer {

// Clears a squad leader's or lieutenant's queued routes ("routes_140") and,
// for every kind, the links of those routes.
void clear_queue_140(world::World& world, world::object::ObjId id);

// The size of a force: a police or FBI boss's squad, a gang leader's hoods;
// none for anybody else.
std::optional<std::uint32_t> their_count(const world::World& world, world::object::ObjId who);

}  // namespace sim::law::patrol::answer

namespace sim::law::patrol::arrest {

// Answers below this fight back; up to GIVES_UP - 1 they break off and lie
// low; from GIVES_UP they give up.
inline constexpr std::int32_t FIGHTS_BELOW = 20, GIVES_UP = 129;
inline constexpr std::int32_t UNARMED_ANSWER = 161, SAFE_TILE_BONUS = 100000;

struct AnswerInput {
  std::int32_t force = 0;
  std::int32_t defenders = 0;
  std::uint8_t bias = 0;
  std::uint8_t no_draw = 0;
  std::uint8_t safe_tile = 0;
  std::uint8_t armed = 0;
};
// One draw unless `no_draw`.
std::int32_t answer_value(core::rng::GameRng& rng, const AnswerInput& in);

struct StopInput {
  std::int32_t distance = 0;  // fine units
  std::int32_t status = 0;    // the target's status word
  std::int16_t wanted = 0;
  std::uint8_t type = 0;
  std::uint8_t first = 0, second = 0;  // the officer's attitude bytes toward the target's gang
  std::uint8_t has_order = 0;
  std::uint8_t order_kind = 0;
  std::uint8_t has_leader = 0;
  std::uint8_t officer_bit = 0;
};
// 0 no stop, 1 speak only, 2 arrest.
std::uint8_t stops(const StopInput& in);

}  // namespace sim::law::patrol::arrest
