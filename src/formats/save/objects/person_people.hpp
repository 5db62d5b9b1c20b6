#pragma once
// The person layers: actor, person and civilian, and the hood records that
// every gang person is built on.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "formats/save/objects/person_route.hpp"

namespace formats::save::objects::person {

// Raw bit bytes of an actor: 13 in the saved-game layout, 12 in the scenario
// layout. The value keeps the length it was read with; the writer converts.
struct ActorBits {
  static constexpr std::size_t SAVE_LEN = 13;
  static constexpr std::size_t SCENARIO_LEN = 12;
  std::vector<std::uint8_t> v = std::vector<std::uint8_t>(SAVE_LEN);  // invariant: 12 or 13 bytes
  bool operator==(const ActorBits&) const = default;
};

}  // namespace formats::save::objects::person

namespace formats::save::objects {
template <>
struct Codec<person::ActorBits> {
  static Result<void> read(Cur& c, person::ActorBits& b);
  static void write(const person::ActorBits& b, Out& out);
  static void debug(const person::ActorBits& b, std::string& out);
};
}  // namespace formats::save::objects

namespace formats::save::objects::person {

struct Actor {
  Entity base;
  std::uint8_t tick_counter = 0;
  GangBytes hostility;
  GangBytes fear;
  GangBytes attitude;
  std::uint8_t face = 0;
  std::uint8_t face_part = 0;
  std::uint32_t game_id = 0;
  Coord spot_x;  // the stored tile
  Coord spot_y;
  ActorBits bits_24;
  std::uint8_t message_kind = 0;  // of the pending message
  std::uint8_t bits_24b = 0;
  TVN_FIELDS(Actor, base, tick_counter, hostility, fear, attitude, face, face_part, game_id, TVN_AS(f_3e, spot_x), TVN_AS(f_3f, spot_y), bits_24,
             TVN_AS(f_4c, message_kind), bits_24b)
};

struct Person {
  Actor base;
  std::uint8_t look = 0;
  std::uint8_t anim = 0;
  std::optional<Route> route;
  TVN_FIELDS(Person, base, TVN_AS(f_58, look), anim, route)
};

// The base layer of every person record.
struct Civilian {
  Person base;
  GangBytes seen_by_gang;
  std::uint8_t street_kind = 0;
  std::uint8_t variant = 0;
  std::array<std::uint8_t, 12> bits_64{};
  TVN_FIELDS(Civilian, base, seen_by_gang, street_kind, TVN_AS(f_60, variant), bits_64)
};

// A gang person: the civilian, the member's attributes and his order queue.
struct HoodBase {
  Civilian base;
  std::uint8_t bits_a0 = 0;
  std::uint8_t nickname = 0;
  std::uint16_t suspicion = 0;
  std::uint16_t wage_paid = 0;
  std::uint32_t flags = 0;
  std::uint8_t intelligence = 0;
  std::uint8_t turf_slot = 0;
  std::uint16_t wage_demanded = 0;
  std::uint8_t loyalty = 0;
  std::uint8_t time_served = 0;
  std::uint8_t attack_marks = 0;
  std::vector<Route> routes;
  TVN_FIELDS(HoodBase, base, bits_a0, nickname, suspicion, wage_paid, flags, intelligence, TVN_AS(f_98, turf_slot),
             wage_demanded, loyalty, TVN_AS(f_9d, time_served), TVN_AS(f_a8, attack_marks), routes)
};

// A plain gang member (kind 0x1D).
struct Hood {
  HoodBase base;
  std::array<std::uint8_t, 10> skills{};
  std::uint8_t bits_b8 = 0;
  std::uint8_t b_2 = 0;
  std::uint8_t weapon = 0;
  std::uint16_t f_c6 = 0;
  std::uint16_t f_c8 = 0;
  TVN_FIELDS(Hood, base, skills, bits_b8, b_2, weapon, f_c6, f_c8)
};

}  // namespace formats::save::objects::person
