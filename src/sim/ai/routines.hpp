#pragma once
// The goal turn's seam to the decision routines of the goal kinds: one
// function reference per routine that the dispatch, the inline handlers
// and the world services call. `standard()` holds the routine where it is
// built and a stop naming it where it is not; tests swap entries with
// recording doubles (base::TableSwap).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "base/thread_table.hpp"
#include "formats/save/objects/field_types.hpp"
#include "sim/ai/biz_order.hpp"
#include "sim/ai/block_orders.hpp"
#include "sim/ai/gang_intel.hpp"
#include "sim/ai/goal_tree.hpp"
#include "sim/ai/info.hpp"
#include "sim/ai/turn_options.hpp"
#include "sim/core/rng.hpp"
#include "sim/law/election/election.hpp"
#include "sim/law/vote_filter.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::world {
struct World;
}

namespace sim::ai::handlers {
class WorldHandlers;
class Six;
}  // namespace sim::ai::handlers

namespace sim::ai::routines {

using formats::save::objects::BitGrid;
using goal_tree::GoalNode;
using goal_tree::GoalTree;
using goal_tree::Handlers;
using handlers::Six;
using handlers::WorldHandlers;
using world::World;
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

using info::InfoResult;
using info::InformerChoice;
using info::InformerOffer;

struct Robbery {
  std::uint32_t pos = 0;  // x | y << 16
  std::uint16_t men = 0;
};
struct RobResult {
  std::int32_t status = 0;
  std::optional<std::vector<Robbery>> robberies;
};

struct BizResult {
  std::int32_t status = 0;
  std::optional<std::vector<biz_order::BizOrder>> orders;
};
// The uncontrolled anchors of a block (x, y), an empty list for a block not looked at.
using AnchorLookup = std::function<std::vector<gang_intel::TilePos>(std::int32_t, std::int32_t)>;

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

struct DonatePlace {
  bool found = false;
  std::int16_t x = 0, y = 0;
};

// ---- the seam ----

struct Routines {
  // Courts, the enemy and the police chief.
  AttackInput (*attack_enemy_input)(const World&, std::uint32_t slot, std::uint8_t target);
  std::int32_t (*attack_enemy)(GoalTree&, GoalNode&, const AttackInput&, WorldHandlers&, Handlers&);
  std::int32_t (*court_cases)(GoalTree&, GoalNode&, WorldHandlers&);
  std::int32_t (*police_chief)(GoalTree&, GoalNode&, ObjId chief, WorldHandlers&, Handlers&);
  std::vector<ObjId> (*bribe_targets)(const World&, std::uint32_t slot);
  CaseView (*case_view)(World&, std::size_t index, std::uint32_t slot);
  // Bribes, the boss and the accounts.
  AccountsInput (*attack_accounts_input)(const World&, std::uint8_t target);
  AccountsResult (*attack_accounts)(GoalTree&, GoalNode&, const AccountsInput&, WorldHandlers&, Handlers&);
  BribeInput (*bribe_input)(const World&, std::uint32_t slot, ObjId object);
  std::int32_t (*bribe)(GoalTree&, GoalNode&, const BribeInput&, std::int32_t& budget, bool& paid, WorldHandlers&,
                        Handlers&);
  HitBossInput (*hit_boss_input)(const World&, std::uint32_t slot, std::uint8_t target);
  // Attacks on businesses and protection.
  BizResult (*attack_business)(std::uint8_t kind, GoalTree&, GoalNode&, std::uint8_t stance,
                               std::vector<gang_intel::BizIntel>& businesses, core::rng::GameRng& rng, bool ga4,
                               const AnchorLookup&, WorldHandlers&, Handlers&);
  std::int32_t (*attack_protection_world)(WorldHandlers&, GoalTree&, GoalNode&);
  // Property.
  std::int32_t (*buy_legal)(GoalTree&, GoalNode&, Six&);
  std::int32_t (*set_up_illegal)(GoalTree&, GoalNode&, Six&);
  std::int32_t (*new_hq)(GoalTree&, GoalNode&, Six&);
  // Block orders and information.
  BlockOrders (*block_orders_world)(World&, std::uint32_t slot, std::uint8_t crime, const BitGrid& blocks);
  std::vector<std::pair<ObjId, InformerOffer>> (*informer_offers)(const World&, std::uint32_t slot,
                                                                  std::uint8_t target);
  InformerChoice (*obtain_info_informer)(GoalTree&, GoalNode&, std::span<const InformerOffer>,
                                         std::int32_t allowance, WorldHandlers&, Handlers&);
  void (*informer_pay)(World&, std::uint32_t slot, std::uint8_t target, std::int32_t knowledge, std::int32_t price);
  InfoResult (*obtain_info_world)(World&, std::uint32_t slot, GoalNode&, BitGrid& info, const BitGrid* presence,
                                  bool ga22);
  RobResult (*rob_business_world_with)(World&, std::uint32_t slot, GoalNode&, const TurnOptions&);
  // Staff.
  BitGrid (*office_tiles)(World&, std::uint32_t slot, std::uint8_t flag);
  void (*take_candidate)(World&, std::uint32_t slot, ObjId person, std::string_view list);
  std::int32_t (*lawyer_affordable)(const World&, std::uint32_t slot, ObjId person);
  // Assets, the winner, the election.
  std::int32_t (*assets_world)(WorldHandlers&, GoalTree&, GoalNode&);
  HqSafetyInput (*hq_safety_input)(const World&, std::uint32_t slot);
  void (*move_hq)(World&, std::uint32_t slot, std::int16_t x, std::int16_t y);
  std::int32_t (*stop_winner_world)(WorldHandlers&, GoalTree&, GoalNode&);
  std::int32_t (*elections)(WorldHandlers&, GoalTree&, GoalNode&);
  GangElection (*election_load)(const World&, std::uint32_t slot);
  void (*election_store)(World&, std::uint32_t slot, const GangElection&);
  void (*war_stance)(GangElection&, std::uint8_t slot);
  void (*lawyer_upkeep_world)(WorldHandlers&, GoalNode&);
  std::int32_t (*racket_upkeep_world)(WorldHandlers&, GoalNode&);
  std::optional<std::pair<std::int32_t, std::int32_t>> (*two_candidate_shares_world)(const World&, ObjId first);
  std::vector<AssetsPerson> (*assets_people)(World&, std::uint32_t slot);
  void (*wages_world)(World&, std::uint32_t slot);
  std::vector<std::uint32_t> (*run_businesses_world)(World&, std::uint32_t slot);
  // Officials, vehicles and the FBI.
  OfficialsInput (*officials_input)(const World&, std::uint32_t slot);
  std::int32_t (*officials)(GoalTree&, GoalNode&, const OfficialsInput&, WorldHandlers&, Handlers&);
  std::uint64_t (*buy_vehicles_world)(World&, std::uint32_t slot);
  std::int32_t (*buy_vehicles)(GoalTree&, GoalNode&, std::uint64_t purchase, WorldHandlers&, Handlers&);
  std::optional<std::int32_t> (*fbi_suspicion)(const World&, std::uint32_t slot);
  std::int32_t (*fbi)(GoalTree&, GoalNode&, bool known, std::int32_t suspicion, bool accountant, WorldHandlers&,
                      Handlers&);
  // Street work.
  std::int32_t (*attack_robbery_world)(WorldHandlers&, GoalNode&);
  std::int32_t (*protection)(WorldHandlers&, GoalTree&, GoalNode&);
  DonatePlace (*donate_place)(World&, std::uint32_t slot);
  std::optional<BlockOrders> (*extort_node)(World&, std::uint32_t slot, BitGrid& marks);
  BlockOrders (*recruit_node)(World&, std::uint32_t slot);
  BlockOrders (*recruit_block_orders)(World&, std::uint32_t slot, const BitGrid& tiles);

  static Routines standard();
};

inline const Routines& routines() { return base::thread_table<Routines>(); }

template <class F>
using RoutineSwap = base::TableSwap<Routines, F>;

}  // namespace sim::ai::routines
