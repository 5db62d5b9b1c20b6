#pragma once
// Steps of a new city: the set-up draws of the city's law officers.
#include <array>
#include <cstdint>

#include "formats/tables/constants.hpp"
#include "sim/combat/rules.hpp"
#include "sim/core/switch.hpp"
#include "sim/people/person/init.hpp"

namespace sim::core::rng {
struct GameRng;
}

namespace sim::city_gen::new_city::steps {

inline core::Switch FIX_NC2;
inline void set_fix_nc2(bool on) { FIX_NC2.set(on); }
inline bool fix_nc2() { return FIX_NC2.on(); }

// A new policeman's drawn values: his body, combat values, civilian part
// (its hostility and fear columns his own), face and animation value.
struct PolicemanInit {
  std::uint32_t body = 0;
  combat::rules::LawStats stats;
  people::person::CivilianInit civilian;
  std::array<std::uint8_t, 2> face{};
  std::uint16_t body2 = 0;
  bool operator==(const PolicemanInit&) const = default;
};

// The civilian part of `kind`, a face of its look group, a policeman's body
// (the person world needs the second animation lists), the combat values of
// the opponents choice and eight column draws. Constants 44 and 18 (the
// ranges) must not be 0.
PolicemanInit policeman_init_full(const people::person::PersonWorld& pw, const formats::tables::constants::Constants& c,
                                  std::uint8_t kind, std::uint8_t opponents, core::rng::GameRng& rng);
// The same draws; only the civilian part.
people::person::CivilianInit policeman_init(const people::person::PersonWorld& pw,
                                            const formats::tables::constants::Constants& c, std::uint8_t kind,
                                            std::uint8_t opponents, core::rng::GameRng& rng);

}  // namespace sim::city_gen::new_city::steps
