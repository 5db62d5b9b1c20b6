#pragma once
// What the decision routines of the goal kinds take and give, shared by
// the dispatch, the inline handlers and the world services.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/ai/block_orders.hpp"
#include "sim/ai/goal_tree.hpp"
#include "sim/law/election/election.hpp"
#include "sim/law/vote_filter.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::ai::handlers {
class WorldHandlers;
class Six;
}  // namespace sim::ai::handlers

namespace sim::ai::routines {

using formats::save::objects::BitGrid;
using goal_tree::GoalNode;
using goal_tree::GoalTree;
using world::object::ObjId;

// ---- what the routines take and give ----

// A job against a person at a position (kill orders).
struct KillTarget {
  ObjId target = 0;
  world::Pos pos = world::Pos::none();
  std::optional<std::uint8_t> men;
  bool operator==(const KillTarget&) const = default;
};

// The attack-enemy goal's input: the pair's strategy kind, the stance
// toward the target, the target's open mark.
struct AttackInput {
  std::int32_t strategy = 0;
  std::uint8_t stance = 0;
  bool active = false;
  bool operator==(const AttackInput&) const = default;
};

// A court case as a gang sees it: its accused (record type, skill).
struct CaseView {
  std::vector<std::pair<std::uint8_t, std::int32_t>> accused;
  bool handled = false;
  std::uint8_t stage = 0;
  bool operator==(const CaseView&) const = default;
};

struct BribeInput {
  bool valid = false;  // false: the object is 0, dead or past the store
  std::int32_t price = 0;
  std::uint8_t type = 0;
  bool has_lawyer = false;
  bool operator==(const BribeInput&) const = default;
};

struct HitBossInput {
  world::Pos pos = world::Pos::none();  // the rival's headquarters
  std::uint8_t stance = 0;
  bool valid = false;
  bool known = false;  // the gang knows the headquarters' tile
  bool operator==(const HitBossInput&) const = default;
};

struct AccountsInput {
  bool found = false;
  ObjId accountant = 0;
  std::int16_t x = 0, y = 0;
  bool valid = false;
  bool fbi = false;
  bool operator==(const AccountsInput&) const = default;
};
struct AccountsResult {
  std::int32_t status = 0;
  std::optional<KillTarget> kill;
};

// What a handler's block orders give: one area a job, and the serials an
// empty order still spends (0 or 2).
using block_orders::BlockOrders;

// A person the assets goal may bribe.
struct AssetsPerson {
  std::uint32_t object = 0;
  std::int32_t price = 0;
  std::uint16_t x = 0, y = 0;
  std::uint8_t sx = 0, sy = 0;
  std::uint8_t type = 0;
  std::uint8_t hostility = 0;
  bool operator==(const AssetsPerson&) const = default;
};
struct AssetsInput {
  std::vector<AssetsPerson> people;
  BitGrid territory;
  std::int32_t wages = 0;
  std::int32_t illegal_income = 0;
  std::int32_t legal_income = 0;
  std::uint8_t level = 0;
};
// One bribe job of the assets goal.
struct Bribe {
  std::uint32_t target = 0;
  std::int32_t amount = 0;
  std::int16_t x = 0, y = 0;
  std::uint8_t sx = 0, sy = 0;
};

// A headquarters tile: which gangs know it, its flag word, kind, further mark.
struct HqTile {
  std::array<bool, 8> known{};
  std::uint16_t word = 0;
  std::uint8_t kind = 0;
  std::uint8_t extra = 0;
  std::uint8_t grade = 0;
  bool operator==(const HqTile&) const = default;
};
struct HqCandidate {
  std::int16_t x = 0, y = 0;
  HqTile tile;
};
struct HqSafetyInput {
  std::vector<HqCandidate> candidates;  // the slot's illegal-business tiles
  std::optional<HqTile> hq;             // at pos_2d0
  std::optional<HqTile> planned;        // at pos_2d6
  bool same = false;
  std::uint8_t slot = 0;
};

// A candidate of the race as the gang's view holds it.
struct CandidateObj {
  bool present = false;
  ObjId object = 0;
  std::uint8_t type = 0;  // the record type of the object (30: a gang)
  std::uint8_t slot = 0;
  bool operator==(const CandidateObj&) const = default;
};
// The gang's view of the mayoral race.
struct GangElection {
  std::array<std::array<std::uint8_t, 8>, 4> stances{};  // stance, offer, last stance, weight
  std::uint32_t gangs = 0;                               // M
  law::vote_filter::ElectionFigures figures;
  law::election::Election election;
  std::array<CandidateObj, 2> candidates{};
  bool operator==(const GangElection&) const = default;
};

struct OfficialsInput {
  std::optional<std::vector<std::int32_t>> attitudes;
  std::uint32_t slot = 0;
  std::uint8_t level = 0;
};

}  // namespace sim::ai::routines
