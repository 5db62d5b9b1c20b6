#pragma once
// The city's vote count of a running mayoral race, and the start of a race.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "sim/core/switch.hpp"
#include "sim/law/election/election.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::election_shares {

inline core::Switch FIX_QZ13;
inline void set_fix_qz13(bool on) { FIX_QZ13.set(on); }
inline bool fix_qz13() { return FIX_QZ13.on(); }

// The six shares of the race's places; none when an official candidate is
// missing or no person.
std::optional<election::Shares> shares_world(const world::World& w, const election::Election& e);

// One official place: none, the mayor, a judge of the list by index, or a
// new judge (the index the list's length at the pick).
struct Pick {
  enum Kind : std::int8_t { None = -1, Mayor = 0, Judge = 1, NewJudge = 2 };
  Kind kind = None;
  std::size_t index = 0;
  bool operator==(const Pick&) const = default;
};

inline constexpr const char* NOTE_NO_JUDGE = "Election_start: no judge (the original reads an uninitialised local)";
inline constexpr const char* NOTE_NO_TABLES =
    "Election_start: a new judge is needed and the World has no data-file tables (World::create_judge)";
inline constexpr const char* NOTE_NO_TEMPLATE = "Election_start: World::create_judge found no template";

// The judge rule on the judges' flags; it does not mark.
Pick judge_pick(std::span<const std::uint8_t> flags);
// Both picks, marking the flags (a new judge appends a flag).
std::pair<Pick, Pick> election_start(bool mayor_runs, std::vector<std::uint8_t>& flags);
// The two picks (A, B), or the note that stopped the start.
std::variant<std::pair<Pick, Pick>, std::string> start_world(world::World& w);

}  // namespace sim::law::election_shares
