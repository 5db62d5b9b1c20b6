#pragma once
// The people records of a new city.
#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "formats/tables/constants.hpp"
#include "sim/city_gen/new_city/build.hpp"
#include "sim/city_gen/new_city/hq.hpp"
#include "sim/city_gen/new_city/steps.hpp"
#include "sim/combat/rules.hpp"
#include "sim/law/judge.hpp"
#include "sim/people/birds.hpp"
#include "sim/people/person/init.hpp"
#include "sim/people/regroup.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::core::rng {
struct GameRng;
}
namespace sim::city_gen::new_city::start {
struct StartInput;
}

namespace sim::city_gen::new_city::people {

// A gang's leader: his body, columns toward gangs 0 to 3 (no attitudes),
// civilian part, names and hood-base bytes.
struct Leader {
  std::uint32_t body = 0;
  std::array<std::uint8_t, 4> hostility{};
  std::array<std::uint8_t, 4> fear{};
  std::array<std::uint8_t, 4> attitude{};
  ::sim::people::person::CivilianInit civilian;
  std::uint16_t sprite = 0;
  std::uint8_t face = 0;
  std::uint8_t face_part = 0;
  std::uint8_t body_flag = 0;  // bit 0 female, bits 1 to 7 name group
  std::uint8_t nickname = 0;
  std::uint8_t loyalty = 0;
  std::uint8_t intelligence = 0;
  bool operator==(const Leader&) const = default;
};

// One gang slot's members.
struct GangMembers {
  std::vector<std::uint8_t> car_colours;
  std::vector<hq::HoodInit> hoods;  // the further hoods
  hq::HoodInit lieutenant;
  hq::HoodInit first_hood;
  std::uint32_t rng_after = 0;
  bool operator==(const GangMembers&) const = default;
};

// Every person drawn before the start pass, in the order drawn.
struct People {
  std::vector<::sim::people::regroup::Person19Init> free_hoods;
  std::vector<::sim::people::birds::Flock> birds;
  std::vector<::sim::people::person::CivilianInit> civilians;
  std::vector<law::judge::CourtStart> judges;
  std::vector<std::pair<law::judge::CourtStart, std::uint8_t>> attorneys;  // with the mark byte
  std::vector<::sim::people::person::CivilianInit> police_civilians;
  std::vector<steps::PolicemanInit> policemen;
  std::vector<::sim::people::person::CivilianInit> agent_civilians;
  std::vector<std::pair<law::judge::CourtStart, combat::rules::LawStats>> agents;
  std::vector<law::judge::CourtStart> persons18;
  std::vector<std::uint8_t> personalities;
  std::vector<Leader> leaders;
  law::judge::CourtStart mayor;
  steps::PoliceChiefInit police_chief;  // its policemen moved to `policemen`
  steps::FbiHeadInit fbi_head;          // its agents moved to `agents`
  // The game-id counts the site people are numbered from: the police chief
  // takes before_chief + 1 and the FBI head, after the policemen,
  // policemen_count + before_chief + 2.
  std::uint32_t before_chief = 0;
  std::uint32_t policemen_count = 0;
  bool operator==(const People&) const = default;
};

// Hostility base and span, fear base and span, loyalty base and span.
using LeaderParams = std::array<std::int32_t, 6>;

// The people of a new city. NoAssets before any draw when a span the
// draws divide by is 0 (the leader spans, the nickname count, the court,
// mayor and policeman ranges).
std::expected<People, build::BuildError> people_with(const ::sim::people::person::PersonWorld& pw,
                                                     const formats::tables::constants::Constants& c,
                                                     const LeaderParams& leader, std::uint32_t nicknames,
                                                     const build::NewGameSettings& settings, std::uint8_t bird_option,
                                                     core::rng::GameRng& rng, bool nc2);
inline std::expected<People, build::BuildError> people(const ::sim::people::person::PersonWorld& pw,
                                                       const formats::tables::constants::Constants& c,
                                                       const LeaderParams& leader, std::uint32_t nicknames,
                                                       const build::NewGameSettings& settings,
                                                       core::rng::GameRng& rng) {
  return people_with(pw, c, leader, nicknames, settings, 0, rng, false);
}

// The driver's start car for a gang slot: its colour when one was made.
using StartCar = std::function<std::optional<std::uint8_t>(std::size_t slot,
                                                           const ::sim::people::person::PersonWorld& pw,
                                                           core::rng::GameRng& rng)>;

// A male gang person of person type t with his body, face and loyalty bonus.
hq::HoodInit member(const ::sim::people::person::PersonWorld& pw, const start::StartInput& in, std::uint8_t type,
                    core::rng::GameRng& rng);
// The members of n gangs of k members each (a lieutenant, a first hood and
// k - 2 further hoods), with constants 6 start cars each. NoAssets before
// any draw when a span the draws divide by is 0.
std::expected<std::vector<GangMembers>, build::BuildError> gang_members_n(
    const ::sim::people::person::PersonWorld& pw, const start::StartInput& in, std::int32_t k, std::size_t n,
    core::rng::GameRng& rng, const StartCar& car);
// The member count for a settings value h: clamp(h, 2, 50) - 1.
constexpr std::int32_t start_member_arg(std::int32_t h) { return (h < 2 ? 2 : h > 50 ? 50 : h) - 1; }
// The weekly wages of gang slot k's boss, lieutenant and hoods.
std::int32_t start_wage_bill(const GangMembers& members, const hq::HoodInit& boss, std::size_t k);

// The two site people: an actor of kind 33 at site 5 (game id g0) and one
// of kind 34 at site 6 (g1), each the controller of his tile when it has a
// tile link.
std::pair<world::object::ObjId, world::object::ObjId> place_site_people(
    world::World& w, const world::object::rec::Actor& tmpl, std::span<const std::pair<std::int32_t, std::int32_t>> sites,
    std::uint32_t g0, std::uint32_t g1);

}  // namespace sim::city_gen::new_city::people
