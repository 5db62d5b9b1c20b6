#pragma once
// Steps of a new city: the set-up draws of the city's law officers.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "formats/tables/constants.hpp"
#include "sim/combat/rules.hpp"
#include "sim/law/judge.hpp"
#include "sim/people/birds.hpp"
#include "sim/people/person/init.hpp"

namespace sim::core::rng {
struct GameRng;
}

namespace sim::city_gen::new_city::plan {
struct CityPlan;
}

namespace sim::city_gen::new_city::steps {

// A new policeman's drawn values: his body, combat values, civilian part
// (its hostility and fear columns his own), face and animation value.
struct PolicemanInit {
  std::uint32_t body = 0;
  combat::rules::LawStats stats;
  ::sim::people::person::CivilianInit civilian;
  std::array<std::uint8_t, 2> face{};
  std::uint16_t body2 = 0;
  bool operator==(const PolicemanInit&) const = default;
};

// The civilian part of `kind`, a face of its look group, a policeman's body
// (the person world needs the second animation lists), the combat values of
// the opponents choice and eight column draws. Constants 44 and 18 (the
// ranges) must not be 0.
PolicemanInit policeman_init_full(const ::sim::people::person::PersonWorld& pw, const formats::tables::constants::Constants& c,
                                  std::uint8_t kind, std::uint8_t opponents, core::rng::GameRng& rng);
// The same draws; only the civilian part.
::sim::people::person::CivilianInit policeman_init(const ::sim::people::person::PersonWorld& pw,
                                            const formats::tables::constants::Constants& c, std::uint8_t kind,
                                            std::uint8_t opponents, core::rng::GameRng& rng);


// Where a tram starts, where its first leg ends, its line and its heading.
struct TramStart {
  formats::save::objects::Pos start;
  formats::save::objects::Pos end;
  std::uint8_t line = 0;
  std::uint8_t line2 = 0;  // a row's index plus the number of rows; a column's index
  std::int8_t dx = 0;
  std::int8_t dy = 0;
  std::uint8_t phase = 0;
  bool operator==(const TramStart&) const = default;
};

// Trams on every avenue both ways, one draw each: per row eastward then
// westward, then per column southward then northward.
std::vector<TramStart> spawn_trams(core::rng::GameRng& rng, const plan::CityPlan& plan);
// A fifth of the blocks that carry traffic, capped at 150 per 40 x 32
// blocks when `capped`.
std::int32_t start_vehicle_count(const plan::CityPlan& plan, bool capped = true);

// A leader-shaped new bird: one draw for its first frame.
::sim::people::birds::Bird new_bird(core::rng::GameRng& rng, const ::sim::people::birds::FrameLookup& frames);
// `count` flocks of one to three birds, placed on a 40 x 32 city.
std::vector<::sim::people::birds::Flock> spawn_birds(core::rng::GameRng& rng, std::size_t count,
                                                     const ::sim::people::birds::FrameLookup& frames);

// A court, city or FBI person's drawn values.
using Person15Init = law::judge::CourtStart;
using Column = std::array<std::uint8_t, 4>;

// Computer flags: byte i bit 0 set when the computer plays gang slot i.
bool computer_slot(std::uint32_t flags, std::size_t slot);

// Kind 0x20 always; ten draws after the preamble. Constants 56 and 30 must
// not be 0.
Person15Init mayor_init(const ::sim::people::person::PersonWorld& pw, const formats::tables::constants::Constants& c,
                        std::uint32_t flags, std::uint8_t opponents, core::rng::GameRng& rng);
Person15Init person18_init_with(const ::sim::people::person::PersonWorld& pw, std::uint8_t kind, std::uint32_t flags,
                                std::uint8_t opponents, core::rng::GameRng& rng);
Person15Init person18_init(const ::sim::people::person::PersonWorld& pw, std::uint8_t kind, core::rng::GameRng& rng);

struct ChiefColumns {
  Column hostility{};
  Column fear{};
  bool operator==(const ChiefColumns&) const = default;
};
// Eight draws.
ChiefColumns police_chief_attitudes(core::rng::GameRng& rng, std::uint32_t flags, std::uint8_t opponents);
// Byte i = 8 bits of h[i] + k - f[i].
Column police_chief_attitude(const Column& h, const Column& f, std::int32_t k);

struct PoliceChiefInit {
  std::vector<PolicemanInit> policemen;
  Column hostility{};
  Column fear{};
  ::sim::people::person::CivilianInit civilian;  // with the chief's body words and look
  std::array<std::uint8_t, 2> face{};     // the civilian part has no face field
  std::uint8_t mark = 0;
  bool operator==(const PoliceChiefInit&) const = default;
};
// The chief, then constants 8 policemen of `police_kind`, then his columns.
PoliceChiefInit police_chief_init_complete(const ::sim::people::person::PersonWorld& pw,
                                           const formats::tables::constants::Constants& c, std::uint8_t chief_kind,
                                           std::uint8_t police_kind, std::uint32_t flags, std::uint8_t opponents,
                                           core::rng::GameRng& rng);

// The same draws, keeping the policemen (whole or their civilian parts) and
// the chief's two columns.
template <class Officer>
struct ChiefForce {
  std::vector<Officer> policemen;
  Column hostility{};
  Column fear{};
  bool operator==(const ChiefForce&) const = default;
};
ChiefForce<PolicemanInit> police_chief_init_full(const ::sim::people::person::PersonWorld& pw,
                                                 const formats::tables::constants::Constants& c,
                                                 std::uint8_t chief_kind, std::uint8_t police_kind,
                                                 std::uint32_t flags, std::uint8_t opponents, core::rng::GameRng& rng);
ChiefForce<::sim::people::person::CivilianInit> police_chief_init(const ::sim::people::person::PersonWorld& pw,
                                                           const formats::tables::constants::Constants& c,
                                                           std::uint8_t chief_kind, std::uint8_t police_kind,
                                                           std::uint32_t flags, std::uint8_t opponents,
                                                           core::rng::GameRng& rng);

using AgentInit = std::pair<Person15Init, combat::rules::LawStats>;
// Eleven draws after the preamble; ranges below 1 act as 1.
AgentInit fbi_agent_init_full(const ::sim::people::person::PersonWorld& pw, const formats::tables::constants::Constants& c,
                              std::uint8_t kind, std::uint8_t opponents, core::rng::GameRng& rng);

// The same draws as the full form, keeping the civilian part; the column
// values, which need the constants, are not kept.
::sim::people::person::CivilianInit fbi_agent_init(const ::sim::people::person::PersonWorld& pw, std::uint8_t kind,
                                            std::uint8_t opponents, core::rng::GameRng& rng);

struct FbiHeadInit {
  std::vector<AgentInit> agents;
  Person15Init head;
  std::uint8_t mark = 0;
  bool operator==(const FbiHeadInit&) const = default;
};
// The head, then constants 9 agents of `agent_kind`, then his columns;
// `nc2` corrects the head's fear base.
FbiHeadInit fbi_head_init_full(const ::sim::people::person::PersonWorld& pw, const formats::tables::constants::Constants& c,
                               std::uint8_t head_kind, std::uint8_t agent_kind, std::uint8_t opponents,
                               core::rng::GameRng& rng, bool nc2);

struct FbiHeadCivilians {
  std::vector<::sim::people::person::CivilianInit> agents;
  std::uint8_t mark = 0;
  bool operator==(const FbiHeadCivilians&) const = default;
};
// The full form's draws with `agents` agents in place of constants 9,
// keeping the agents' civilian parts and the mark.
FbiHeadCivilians fbi_head_init(const ::sim::people::person::PersonWorld& pw, std::int32_t agents, std::uint8_t head_kind,
                               std::uint8_t agent_kind, std::uint8_t opponents, core::rng::GameRng& rng);

}  // namespace sim::city_gen::new_city::steps
