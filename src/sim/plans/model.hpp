#pragma once
// The plan check's working model of a lieutenant and his plans, its result
// and its environment. The check works on these copies; only the plan
// store turns records into them and writes their results back.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/world/pos.hpp"
#include "sim/core/rng.hpp"

namespace sim::world::map {
struct Map;
}

namespace sim::map {
}

namespace sim::plans {

using world::Pos;
using formats::save::objects::BitGrid;

// A week is 12000 units: 24 hours of 500.
inline constexpr std::int32_t WEEK = 12000;
inline constexpr std::int32_t HOUR = 500;
inline constexpr std::size_t HOURS = 24;

// The object a plan is grouped under: its game id, and whether it belongs
// to the lieutenant's crew.
struct GroupKey {
  std::uint32_t key = 0;
  bool member = false;
  bool operator==(const GroupKey&) const = default;
};

struct Plan {
  std::int32_t id = 0;
  std::uint8_t kind = 0;  // crime type
  std::uint8_t men = 0;
  std::uint8_t list = 0;  // 0 read from plans_a, 1 from plans_b
  Pos target;
  std::optional<Pos> head_spot;  // where the object of the "head" link stands
  std::optional<GroupKey> group;
  BitGrid area;
  std::optional<std::size_t> car;  // in the lieutenant's "vehicles"
  std::uint16_t serial = 0;        // of a scratch plan made by the expansion
  std::optional<std::size_t> origin;  // the plan a scratch plan was split from
  std::int32_t money = 0;
  std::uint16_t flags = 0;  // program order
  std::int32_t hours = 0;
  std::int32_t travel = 0;
  std::int32_t distance = 0;

  static Plan make(std::uint8_t kind, Pos target) {
    Plan p;
    p.kind = kind;
    p.target = target;
    return p;
  }
  bool operator==(const Plan&) const = default;
};

// One time slot of the week: the plan of each hour, and the position at its end.
struct Slot {
  std::array<std::optional<std::size_t>, HOURS> hours{};
  Pos pos = Pos::none();
  bool operator==(const Slot&) const = default;
};

// The plans of one check: the first `base` are the records read, in order;
// scratch plans the expansion made follow them.
struct Arena {
  std::vector<Plan> plans;
  std::size_t base = 0;
  bool operator==(const Arena&) const = default;
};

using TilePos = std::pair<std::uint16_t, std::uint16_t>;

// The lieutenant as the check sees him.
struct Lt {
  std::vector<TilePos> gang_tiles;  // candidate start tiles
  std::vector<Slot> slots;
  std::array<std::uint32_t, 5> weapons{};
  std::uint32_t bombs_held = 0;
  std::uint32_t hoods = 0;
  std::uint32_t cars = 0;
  std::uint32_t cash = 0;
  std::uint32_t money_others = 0;  // committed by the gang's other lieutenants
  std::uint32_t bombs_counted = 0;
  std::uint32_t money_own = 0;
  std::uint32_t load = 0;  // the week's load, out of 12000
  Pos start;
  Pos spot;
  bool no_weapon_check = false;
  bool has_car = false;
  bool operator==(const Lt&) const = default;
};

// What a check lays out.
struct Layout {
  std::vector<std::size_t> whole_week;           // plans that take the whole week
  std::vector<std::vector<std::size_t>> groups;  // members of each group
  std::array<std::vector<std::size_t>, 4> timed;
  std::vector<Slot> slots;
  std::vector<std::size_t> order;  // every plan, in checking order
  std::optional<Pos> start;
  bool operator==(const Layout&) const = default;
};

// Why a lieutenant's plans fail.
struct CheckError {
  enum class Kind : std::uint8_t { Time, Men, Person, Bombs, Money, Weapons, Other };
  Kind kind = Kind::Other;
  std::int32_t other = 0;  // the code of Other

  // The error of a negative check code.
  static CheckError of(std::int32_t code);
  // Its check code: -1, -2, -4, -6, -7, -12, or Other's own.
  std::int32_t code() const;
  bool operator==(const CheckError&) const = default;
};

// A passing check's value, or why it failed.
using CheckResult = std::expected<std::int32_t, CheckError>;

inline CheckResult check_result(std::int32_t code) {
  if (code >= 0) return code;
  return std::unexpected(CheckError::of(code));
}
inline std::int32_t check_code(const CheckResult& r) { return r ? *r : r.error().code(); }

inline CheckError CheckError::of(std::int32_t code) {
  switch (code) {
    case -1: return {Kind::Time};
    case -2: return {Kind::Men};
    case -4: return {Kind::Person};
    case -6: return {Kind::Bombs};
    case -7: return {Kind::Money};
    case -12: return {Kind::Weapons};
    default: return {Kind::Other, code};
  }
}

inline std::int32_t CheckError::code() const {
  switch (kind) {
    case Kind::Time: return -1;
    case Kind::Men: return -2;
    case Kind::Person: return -4;
    case Kind::Bombs: return -6;
    case Kind::Money: return -7;
    case Kind::Weapons: return -12;
    case Kind::Other: break;
  }
  return other;
}

// The block cost of an area order's visit: the buildings of a block.
using BlockCost = std::function<std::int32_t(std::int32_t, std::int32_t)>;

// What a check works in: the map, the generator (used in place), the base
// time of each crime type, the block cost and the two counters it takes
// numbers from.
struct Env {
  const world::map::Map& map;
  core::rng::GameRng& rng;
  std::span<const std::int32_t> base_times;
  BlockCost block_cost;
  std::int32_t& plan_id;
  std::uint16_t& serial;

  std::int32_t base_time(std::uint8_t kind) const { return kind < base_times.size() ? base_times[kind] : 0; }
};

// Called for every export plan a check meets, with the check's generator.
using ExportFn = std::function<void(Plan&, core::rng::GameRng&)>;

}  // namespace sim::plans
