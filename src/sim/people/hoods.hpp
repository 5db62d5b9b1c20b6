#pragma once
// The numbers of a gang member: abilities, wages, loyalty, suspicion, the
// recruit test, the skim of takings, the hood roll and a gang's size, wage
// bill and pay day.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "sim/world/object.hpp"
#include "sim/world/rules.hpp"

namespace formats::tables::hoods {
struct CharacterGeneration;
}
namespace sim::core::rng {
struct GameRng;
}
namespace sim::world {
struct World;
}

namespace sim::people::hoods {

// Ten skills (arson, fists, driving, business, stealth, explosives,
// intimidation, firearms, knives, organisation) when `tag` is 1, and the
// intelligence byte.
struct Abilities {
  std::uint8_t tag = 0;
  std::array<std::uint8_t, 10> skills{};
  std::uint8_t intelligence = 0;

  std::int32_t average() const;
  std::int32_t highest() const;
  std::int32_t strong_skills() const;
  bool operator==(const Abilities&) const = default;
};

// Member kinds: class minus 20.
enum Kind : std::uint8_t { ACCOUNTANT, LAWYER, GANGSTER, HOOD, GANG, LIEUTENANT };

struct KindAbilities {
  std::uint8_t kind = 0;
  Abilities abilities;
  bool operator==(const KindAbilities&) const = default;
};

struct WageInputs {
  Abilities abilities;
  std::uint8_t kind = 0;
  std::uint8_t hostility = 0;  // toward his gang
  std::uint8_t fear = 0;
  bool operator==(const WageInputs&) const = default;
};

struct WageState {
  std::int16_t wage_paid = 0;
  std::int16_t wage_demanded = 0;
  std::uint8_t loyalty = 0;
  bool operator==(const WageState&) const = default;
};

struct MemberWeekState {
  std::int16_t wage_paid = 0;
  std::int16_t wage_demanded = 0;
  std::uint16_t loyalty = 0;  // the high byte is ignored
  std::int16_t suspicion = 0;
  std::uint8_t time_served = 0;
  WageInputs inputs;
  std::uint8_t held = 0;
  std::uint8_t wants_to_leave = 0;
};

struct MemberWeekResult {
  std::int16_t suspicion = 0;
  std::int16_t wage_paid = 0;
  std::int16_t wage_demanded = 0;
  std::uint8_t loyalty = 0;
  std::uint8_t zero_a = 0;
  std::uint8_t underpaid = 0;
  std::uint8_t zero_b = 0;
  std::uint8_t time_served = 0;
  std::uint8_t hostility = 0;
  std::uint8_t leaves = 0;
  bool operator==(const MemberWeekResult&) const = default;
};

struct WagePayment {
  std::int32_t paid = 0;
  std::int32_t hostility_rise = 0;
  std::int32_t loyalty_change = 0;
  std::uint8_t level = 0;  // 0 paid in full, 1 half, 2 nothing
  bool operator==(const WagePayment&) const = default;
};

using RecruitTerms = world::RecruitTerms;

struct Takings {
  std::int32_t amount = 0, skim = 0, kept = 0;
  bool operator==(const Takings&) const = default;
};

struct HoodRoll {
  std::size_t index = 0;
  Abilities abilities;
  bool operator==(const HoodRoll&) const = default;
};

// The note counted when the weekly wage rule meets a demand of 0.
inline constexpr const char* ZERO_DEMAND_NOTE = "wage rule: demand 0 below a paid wage under -20; loyalty kept";

std::optional<KindAbilities> abilities(const world::World& world, world::object::ObjId id);
std::int32_t wage_demand(const WageInputs& inputs);
std::optional<WageState> wage_state(const world::World& world, world::object::ObjId id);
// Packed: wage_paid bits 0-15, wage_demanded 16-31, loyalty 32-39; the
// answer also carries underpaid in bit 48.
std::uint64_t wage_week(std::uint64_t packed, std::int32_t fresh_demand);
MemberWeekResult member_week(const MemberWeekState& m);
std::int16_t decay_suspicion(std::int16_t suspicion);
bool recruit_accepts(const RecruitTerms& terms, std::uint8_t recruiter_intelligence, std::uint8_t kind,
                     const Abilities& candidate, std::uint8_t hostility, std::int32_t bonus);
// A person a street recruiter may sign up: an accountant, lawyer or hood
// (record types 0x1A, 0x1B, 0x1D) of no gang, with his abilities.
std::optional<KindAbilities> free_candidate(const world::World& world, world::object::ObjId id);
// The terms under which at least half of the people (rounded up) accept a
// recruiter of intelligence 0 from a gang of size 0: t2 and t1 are the best
// ability and the average of the same rank, the lowest rank at which that
// many pass both, and t0 is four times t2. Nothing for nobody.
std::optional<RecruitTerms> half_accept_terms(std::span<const Abilities> people);
// The week's terms: each term the rules set, the others those the city's
// free candidates give (half_accept_terms); nothing when a term is not set
// and the city has no free candidate.
void settle_recruit_terms(world::World& world);
Takings gangster_takings(std::uint8_t hostility, std::uint8_t fear, std::int16_t wage_paid,
                         std::int16_t wage_demanded, std::int32_t amount, std::int32_t previous_skim, bool fix_g8);

// Why a hood table cannot be rolled from ("hood type 3: skill range 0"); none
// when it can.
std::optional<std::string> table_fault(const formats::tables::hoods::CharacterGeneration& table);
// The table must pass table_fault.
HoodRoll roll(const formats::tables::hoods::CharacterGeneration& table, std::optional<std::size_t> index,
              bool with_skills, core::rng::GameRng& rng);
std::size_t roll_kind(const formats::tables::hoods::CharacterGeneration& table, core::rng::GameRng& rng);

// The gang's people: the leader and every member of its lists.
std::uint32_t gang_size(const world::World& world, world::object::ObjId gang);
// gang_size of the slot's gang; 0 for a slot without one.
std::int32_t slot_size(const world::World& world, std::uint32_t slot);
std::int32_t wage_bill(const world::World& world, world::object::ObjId gang);
WagePayment gang_pay_wages(world::World& world, world::object::ObjId gang);

}  // namespace sim::people::hoods
