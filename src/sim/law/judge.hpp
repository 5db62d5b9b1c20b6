#pragma once
// Court people: their first draws and their records.
#include <array>
#include <cstdint>

#include "formats/save/objects/person.hpp"
#include "sim/people/person/init.hpp"
#include "sim/world/assets.hpp"
#include "sim/core/rng.hpp"

namespace sim::law::judge {

// Hostility base and range, fear base and range, balance offset.
using CourtParams = std::array<std::int32_t, 5>;

// The first draws of a court person.
struct CourtStart {
  std::uint32_t body = 0;
  std::array<std::uint8_t, 4> hostility{};
  std::array<std::uint8_t, 4> fear{};
  std::array<std::uint8_t, 4> balance{};
  people::person::CivilianInit civilian;
  std::uint8_t face = 0;
  std::uint8_t face_part = 0;
  std::uint16_t body_second = 0;  // the body's animation value
  std::uint8_t look = 0;
  bool operator==(const CourtStart&) const = default;
};

// Kind 21 a judge, 22 an attorney.
CourtStart court_person_init(world::assets::KitWorld& pw, std::uint8_t kind, const CourtParams& params,
                             core::rng::GameRng& rng);
// The same draws over a person world: the civilian start, the face of its
// look group, a new body, then the eight gang rolls.
CourtStart court_person_start(const people::person::PersonWorld& pw, std::uint8_t kind, const CourtParams& params,
                              core::rng::GameRng& rng);

struct GangRolls {
  std::array<std::uint8_t, 4> hostility{};
  std::array<std::uint8_t, 4> fear{};
  std::array<std::uint8_t, 4> balance{};
  bool operator==(const GangRolls&) const = default;
};
// Eight draws, hostility and fear alternating, gang 0 first; hostility wraps,
// fear is clamped to 0..255. A zero range is fatal.
GangRolls judge_gang_rolls(const CourtParams& params, core::rng::GameRng& rng);

// An attorney's rank byte: one draw, bit 7 set.
std::uint8_t attorney_f70(core::rng::GameRng& rng);

// The court person's record from the template; takes the serial counter's
// value and raises it.
formats::save::objects::person::Civilian court_civilian(const formats::save::objects::person::Civilian& tmpl,
                                                        const CourtStart& start, std::uint8_t kind,
                                                        std::uint8_t look_flag, std::uint16_t& serial,
                                                        const formats::save::objects::Pos& home, bool on_map);

}  // namespace sim::law::judge
