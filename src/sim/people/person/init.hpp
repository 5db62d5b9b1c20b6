#pragma once
// The draws that make every new person: the common description of a new
// person, a new body, a random home or work place, and a new gang member.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "sim/economy/new_business/actor_init.hpp"
#include "sim/people/person/place_map.hpp"
#include "sim/world/territory.hpp"

namespace sim::core::rng {
struct GameRng;
}

namespace sim::people::person {

// The new-business rules' draws of a new person's looks.
class LookDraws {
 public:
  virtual ~LookDraws() = default;
  // The owner settings are five values: hostility base and range, fear
  // base and range, attitude base. Takes the next game id from `counter`.
  virtual economy::new_business::ActorInit actor_init(const std::array<std::int32_t, 5>& settings, std::uint32_t head_flags,
                                             std::uint32_t& counter, core::rng::GameRng& rng) = 0;
  virtual std::uint32_t body_draw(std::uint8_t group, std::uint8_t sex, core::rng::GameRng& rng) = 0;
  // (face, face part); marks the face used.
  virtual std::pair<std::uint8_t, std::uint8_t> face_pick(std::uint8_t group, std::uint8_t sex, core::rng::GameRng& rng) = 0;
};

// A body kind's two lists of animation values.
struct AnimLists {
  std::span<const std::uint16_t> a;
  std::span<const std::uint16_t> b;  // for record types 0x11 and 0x12
};

// The animation lists of the body kinds (body value & 63), through one
// index per kind.
struct BodyAnims {
  std::span<const std::uint16_t> index;
  std::span<const AnimLists> lists;
};

using Tile = std::pair<std::int32_t, std::int32_t>;

// What the person routines draw from, checked once where it is assembled:
// no range the routines divide by is 0.
class PersonWorld {
 public:
  struct Parts {
    LookDraws* draws = nullptr;
    BodyAnims anims;
    const PlaceMap* places = nullptr;
    const world::Territory* territory = nullptr;
    std::uint32_t* counter = nullptr;        // the next game id of a new person
    std::array<std::int32_t, 5> actor{};     // Constants 37, 36, 11, 10, 63
    std::array<std::int32_t, 4> rolls{};     // Constants 39, 38, 13, 12
  };

  // Refuses, naming the value, missing parts, a body kind without animation
  // list A (or, with `second_lists`, B) and a hostility or fear range of 0.
  static std::expected<PersonWorld, std::string> make(Parts parts, bool second_lists = false);

  LookDraws& draws() const { return *p_.draws; }
  const BodyAnims& anims() const { return p_.anims; }
  const PlaceMap& places() const { return *p_.places; }
  const world::Territory& territory() const { return *p_.territory; }
  std::uint32_t& counter() const { return *p_.counter; }
  const std::array<std::int32_t, 5>& actor_settings() const { return p_.actor; }
  std::int32_t hostility_base() const { return p_.rolls[0]; }
  std::int32_t hostility_range() const { return p_.rolls[1]; }
  std::int32_t fear_base() const { return p_.rolls[2]; }
  std::int32_t fear_range() const { return p_.rolls[3]; }
  bool second_lists() const { return second_; }

 private:
  explicit PersonWorld(Parts p, bool second) : p_(p), second_(second) {}
  Parts p_;
  bool second_ = false;
};

struct CivilianInit {
  economy::new_business::ActorInit actor;  // its flags are the look byte: sex bit, then the look group
  std::uint32_t body = 0;
  std::array<std::uint8_t, 4> hostility4{};
  std::array<std::uint8_t, 4> fear4{};
  std::array<std::uint8_t, 4> attitude4{};
  std::uint16_t anim = 0;
  std::optional<Tile> home;
  std::optional<Tile> work;
  std::uint8_t variant = 0;  // 0 to 3
  bool operator==(const CivilianInit&) const = default;
};

struct HoodBaseInit {
  std::uint32_t body = 0;
  std::array<std::uint8_t, 4> skills{};
  std::array<std::uint8_t, 4> values{};
  std::array<std::uint8_t, 4> zeros{};
  CivilianInit civilian;
  std::uint16_t anim = 0;
  std::uint8_t face = 0;
  std::uint8_t face_part = 0;
  std::uint8_t look = 0;
  std::uint8_t pick = 0;
  std::uint8_t extra = 0;
  std::uint8_t last = 0;
  bool operator==(const HoodBaseInit&) const = default;
};

// The common description of a new person of that record type.
CivilianInit civilian_init(const PersonWorld& pw, std::uint8_t record_type, core::rng::GameRng& rng);

// A new body value and animation value (a multiple of 4).
std::pair<std::uint32_t, std::uint16_t> body_reroll(const PersonWorld& pw, std::uint8_t group, std::uint8_t sex,
                                                     std::uint8_t record_type, core::rng::GameRng& rng);

// A random building tile with a usable door: of `kind`, or of any building
// kind 2 to 11. Prefers tiles of high land value; none after 100 000 tries
// or on a map without blocks (no draw then).
// After 256 tries the rest run on the map's table where it keeps one.
std::optional<Tile> place_random(const PlaceMap& map, bool any_kind, std::uint8_t kind, core::rng::GameRng& rng);
// The same, every try through the map's queries.
std::optional<Tile> place_random_plain(const PlaceMap& map, bool any_kind, std::uint8_t kind,
                                       core::rng::GameRng& rng);

// A new gang member: skills p[0] + draw mod p[1] (raised to `min_value`
// with `raise`), values p[2] + draw mod p[3], pick below `count`, extra
// p[4] + draw mod p[5]. A range or count of 0 is a caller's error.
HoodBaseInit hoodbase_init(const PersonWorld& pw, std::uint8_t record_type, const std::array<std::int32_t, 6>& p,
                           std::uint32_t count, bool raise, std::uint8_t min_value, core::rng::GameRng& rng);

}  // namespace sim::people::person
