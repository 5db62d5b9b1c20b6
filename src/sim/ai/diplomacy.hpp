/*
 * Declares a working copy of a gang's view of its rivals and the rules applied to it. The caller
 * fills the record from the gang, passes it through the assessment and weekly functions, which
 * change it in place, and stores it afterwards; until then the saved gang is unchanged. The other
 * functions keep no state and work on the spans they are given. Where a function comes in two
 * forms, the shorter one calls the `_with` form with its flag off.
 */
#pragma once
// How a computer gang judges the other gangs: power, diplomacy and the
// small rules of pressure, targets and manpower that its goals share.
// Hostility values stay within 106 to 255.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace formats::save::objects::person {
struct Gang;
}
namespace sim::core::rng {
struct GameRng;
}

namespace sim::ai::diplomacy {

inline constexpr std::string_view NOTE_DRAW_DIVISOR =
    "diplomacy: the draw's divisor personality[5] / 8 is 0; remainder taken as 0";
inline constexpr std::string_view NOTE_POWER_DIVISOR = "power: a division with no answer taken as 0";

// The gang's own view of the others, by gang column.
struct DiplomacyRecord {
  // Each array has one entry per gang column, and the gang's own column is present too.
  std::array<std::int32_t, 8> power{};
  std::uint32_t own = 0;
  // How many columns the weekly pass covers; it stops at 8 even if this is larger.
  std::uint32_t columns = 4;
  // The current value, which may change between weekly passes; the next field keeps what the last
  // pass settled on, and their difference drives the next pass.
  std::array<std::uint8_t, 8> hostility{};
  std::array<std::uint8_t, 8> diplomacy_hostility{};
  // From 1 for the lowest hostility to 4 for the highest, as the weekly pass sets it.
  std::array<std::uint8_t, 8> stance{};
  std::array<std::uint8_t, 8> last_stance{};
  std::array<std::uint8_t, 8> stance_weight{};
  // Traits by index: 0 damps increases and coarsens power shares, 4 is a steady bias, 5 the size
  // of the random swing, 6 how strongly rises and falls count.
  std::array<std::uint8_t, 7> personality{};
  bool operator==(const DiplomacyRecord&) const = default;
};
// The record of a gang (hostility from its own person part).
DiplomacyRecord record_of(const formats::save::objects::person::Gang& gang, std::uint32_t own,
                          std::uint32_t columns);
// Writes the record back; the personality stays.
void store(const DiplomacyRecord& record, formats::save::objects::person::Gang& gang);

struct PowerInput {
  std::int32_t share = 0;
  // Divides ten times the share, so 10 is neutral and 20 halves it; 0 skips the scaling.
  std::int32_t distance = 0;
  std::int32_t net_worth = 0;
  std::int32_t territory = 0;
  bool present = false;
  bool running = false;
  bool operator==(const PowerInput&) const = default;
};

struct GoalSettings {
  // Any other mode leaves just the general wealth rule for picking an enemy.
  std::uint8_t mode = 0;  // 1 territory, 2 wealth
  std::int32_t territory = 0;
  std::int32_t net_worth = 0;
};

// Whether an enemy was picked.
bool power_assessment(DiplomacyRecord& record, std::span<const PowerInput> inputs, const GoalSettings& goals);
// `stances` is indexed by gang first, then by the gang it looks at; an entry past its end reads as
// 0.
void diplomacy_week_with(DiplomacyRecord& record, std::span<const std::array<std::uint8_t, 8>> stances,
                         core::rng::GameRng& rng, bool fix_ga1);
inline void diplomacy_week(DiplomacyRecord& record, std::span<const std::array<std::uint8_t, 8>> stances,
                           core::rng::GameRng& rng) {
  diplomacy_week_with(record, stances, rng, false);
}

std::uint8_t add_gang_hostility(std::uint8_t hostility, std::int16_t change);
std::uint8_t set_gang_hostility(std::int32_t value);

// `hostility` is changed in place, and columns past its end are skipped. An empty `active` counts
// as being alone.
bool sole_leader_pressure(std::uint32_t own, std::span<const std::int32_t> power, std::span<const std::uint8_t> active,
                          std::span<const std::uint8_t> personality, std::span<std::uint8_t> hostility);

std::vector<std::uint8_t> make_me_strong_children(std::int32_t threshold, std::int32_t base,
                                                  std::span<const std::pair<std::int32_t, std::int32_t>> pairs);

// (column, 4 x rank) of the open rivals above stance 1, strongest first.
std::vector<std::pair<std::uint8_t, std::uint8_t>> make_them_weak_targets_with(
    std::optional<std::uint32_t> own, std::span<const std::uint8_t> stance, std::span<const std::int32_t> power,
    std::span<const std::uint8_t> open, std::span<const std::uint8_t> excluded, bool fix_ga3);
inline std::vector<std::pair<std::uint8_t, std::uint8_t>> make_them_weak_targets(
    std::span<const std::uint8_t> stance, std::span<const std::int32_t> power, std::span<const std::uint8_t> open,
    std::span<const std::uint8_t> excluded) {
  return make_them_weak_targets_with(std::nullopt, stance, power, open, excluded, false);
}

struct Manpower {
  std::uint16_t men = 0;
  // The union of the skill bits the jobs ask for.
  std::uint32_t mask = 0;
  bool operator==(const Manpower&) const = default;
};
Manpower job_manpower_with(std::uint16_t so_far, std::span<const std::pair<std::uint8_t, std::uint8_t>> jobs,
                           bool fix_ga2);
inline Manpower job_manpower(std::uint16_t so_far, std::span<const std::pair<std::uint8_t, std::uint8_t>> jobs) {
  return job_manpower_with(so_far, jobs, false);
}

std::uint32_t recruit_orders_kept(std::uint32_t orders, std::uint8_t difficulty);
std::uint8_t pick_personality(std::uint8_t gang_type, core::rng::GameRng& rng);

}  // namespace sim::ai::diplomacy
