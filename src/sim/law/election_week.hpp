#pragma once
// The mayoral race of the week: its record, kept in the world's "g_2554"
// links and the 27 race bytes of the saved state, and its weekly step.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::election_week {

using world::object::ObjId;

inline constexpr std::uint8_t JUDGES_ROW = 9;

// Slots 0 and 1 are the civic places (the mayor in office or a judge), 2 to
// 5 the gang candidates; `week` is 0 while no race runs.
struct RaceState {
  std::array<std::optional<ObjId>, 6> slots{};
  std::array<std::int32_t, 6> shares{};
  bool flag_bit = false;  // the next step does not count its week
  std::uint8_t spare = 0;
  std::uint8_t week = 0;
  std::uint8_t count = 0;  // 7 bits
  bool operator==(const RaceState&) const = default;
};

// The newspaper's view of the race: fresh shares and the leading slot
// number, 1 to 6 (0: none).
struct Leader {
  std::array<std::int32_t, 6> shares{};
  std::uint8_t leader = 0;
  // The place of the mayor in office leads.
  bool keeps_office() const { return leader == 1; }
  bool operator==(const Leader&) const = default;
};

// The race's two state bytes as the paper reads them: the week (6 the
// deciding week) and the count byte (bit 7: the race was just called).
struct Bytes {
  std::uint8_t week = 0;
  std::uint8_t count_byte = 0;
  bool operator==(const Bytes&) const = default;
};

// What the race needs of the world; tests replace the count of the shares.
class RaceWorld {
 public:
  explicit RaceWorld(world::World& w) : w_(w) {}
  virtual ~RaceWorld() = default;
  void set_judge_flag(ObjId id);
  bool dead(ObjId id) const;
  std::vector<ObjId> judges() const;
  // Stores the state, then counts.
  virtual std::array<std::int32_t, 6> shares(const RaceState& s);
  world::World& world() { return w_; }

 private:
  world::World& w_;
};
using WorldRace = RaceWorld;

// Phase: 0 going on or no race, 1 a winner, 2 decided without one, 3 cleared.
// Outcome: 0 a gang won, 1 the mayor stays, 2 a new mayor; NONE otherwise.
struct WeekResult {
  static constexpr std::uint32_t NONE = 0xFFFFFFFFu;
  std::uint32_t phase = 0;
  std::optional<ObjId> winner;
  std::uint32_t outcome = NONE;
  bool operator==(const WeekResult&) const = default;
};

RaceState load(const world::World& w);
void store(world::World& w, const RaceState& s);
// The six "g_2554" links as given (an absent slot a null link).
void store_slots(world::World& w, const std::array<std::optional<ObjId>, 6>& slots);
Bytes bytes(const world::World& w);
void refill(RaceState& s, RaceWorld& rw, std::size_t civic);
std::array<std::int32_t, 6> shares_of(const world::World& w, const RaceState& s);
Leader leader_world(const world::World& w);
// Writes the 24 share bytes of the race bytes.
void store_leader_shares(world::World& w, const std::array<std::int32_t, 6>& shares);
// Writes the 7-bit candidate count; the count byte's flag bit stays.
void store_count(world::World& w, std::uint8_t count);
WeekResult week_with(RaceWorld& rw);
WeekResult week_world(world::World& w);

// The divisor of a running gang's campaign cost: the 122nd game constant,
// which the city's size leaves as it is.
std::uint32_t campaign_divisor(const world::World& w);

}  // namespace sim::law::election_week
