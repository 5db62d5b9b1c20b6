#pragma once
// The goal turn's handler context of one computer gang: the jobs its goal
// handlers push and the results they hand the planning, the per-node
// serial records that tie each job to its node, the goal-kind dispatch and
// the job primitives.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/ai/biz_order.hpp"
#include "sim/ai/gang_intel.hpp"
#include "sim/ai/goal_tree.hpp"
#include "sim/ai/jobs.hpp"
#include "sim/ai/routines.hpp"
#include "sim/ai/turn_options.hpp"
#include "sim/ai/world_services.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::world {
struct World;
}

namespace sim::ai::handlers {

using formats::save::objects::BitGrid;
using goal_tree::GoalNode;
using goal_tree::GoalTree;
using jobs::AiOrder;
using routines::KillTarget;
using world::object::ObjId;

// Lists keyed by job index and the other results the planning reads.
struct Extra {
  std::vector<ObjId> bribed;
  std::vector<std::pair<std::size_t, ObjId>> targets;
  std::vector<std::pair<std::size_t, std::int32_t>> values;
  std::vector<gang_intel::IntelRecord> intel;  // slots 0 to 3
  std::vector<std::pair<std::size_t, std::uint16_t>> tags;
  std::optional<BitGrid> info_grid;  // kept from one information node to the next
  bool operator==(const Extra&) const = default;
};

// One entry of the further list: a job a set-up handler pushed, with the
// place it priced.
struct Further {
  std::size_t job = 0;
  std::uint8_t status = 0;  // 1: the conversion of the gang's own business
  std::int32_t extra = 0;   // the spot (x | y << 16) of a conversion; else a price
  std::int16_t x = 0, y = 0;
  std::uint8_t crime = 9;
  std::uint8_t setup_kind = 0;
  std::uint8_t business = 0;
  // The plan's second position: the spot of a conversion, none otherwise.
  std::optional<std::pair<std::int16_t, std::int16_t>> second_pos() const;
  bool operator==(const Further&) const = default;
};

class WorldHandlers : public goal_tree::Handlers,
                      public world_services::CourtWorld,
                      public world_services::AssetsWorld,
                      public world_services::ElectionsWorld,
                      public world_services::GameRand {
 public:
  WorldHandlers(world::World& world, std::uint32_t slot, std::vector<gang_intel::IntelRecord> intel, BitGrid marks,
                const TurnOptions& options);

  // ---- the tree's interface ----
  std::int32_t run(GoalTree& tree, GoalNode& node) override;
  std::int32_t biz_orders(GoalNode& node, std::vector<biz_order::BizOrder>& orders) override;
  void swap_rng(core::rng::GameRng& rng) override;
  void on_expand(const GoalNode& node) override;
  bool fix_ga13() override { return options.ga13; }

  // The goal-kind dispatch.
  std::int32_t run_handler_inner(GoalTree& tree, GoalNode& node);

  // ---- job primitives ----
  std::size_t push_order(AiOrder job);
  std::size_t new_order(std::int32_t node, std::int8_t tag, std::uint8_t crime);
  void kill_order(std::int32_t node, std::int8_t tag, const std::optional<KillTarget>& kill);
  std::size_t push_block_order(AiOrder job);
  void convert_biz_orders(std::int32_t node, std::int8_t tag, std::vector<biz_order::BizOrder>&& orders);
  // A default job of the crime type for the node: men from the crime table.
  AiOrder default_job(std::int32_t node, std::int8_t tag, std::uint8_t crime) const;
  // Block-order jobs of the crime type for the areas (two serials each).
  void push_block_jobs(std::int32_t node, std::int8_t tag, std::uint8_t crime, const std::vector<BitGrid>& areas);

  // ---- recruiting ----
  std::int32_t recruit_lawyer(GoalTree& tree, GoalNode& node);
  std::int32_t recruit_accountant(GoalNode& node);
  std::int32_t recruit_tree_node(GoalNode& node);
  void push_recruit_orders(std::int32_t serial, std::uint8_t tag, const routines::BlockOrders& orders);

  // ---- world services ----
  routines::CaseView court_case(std::size_t index) override;
  std::size_t court_case_count() override;
  std::uint8_t court_case_verdict(std::size_t index) override;
  std::vector<ObjId> court_bribe_targets() override;
  routines::AssetsInput assets_input() override;
  void assets_wages() override;
  std::int32_t assets_allowance() override;
  void assets_set_allowance(std::int32_t value) override;
  void assets_hq_safety(GoalTree& tree, GoalNode& node) override;
  void assets_bribe_order(const GoalNode& node, const routines::Bribe& bribe) override;
  void assets_lawyer_upkeep(GoalNode& node) override;
  std::int32_t assets_racket_upkeep(GoalNode& node) override;
  void assets_run_businesses(const GoalNode& node) override;
  routines::GangElection election_load() override;
  void election_store(const routines::GangElection& election) override;
  void election_shares(routines::GangElection& election) override;
  std::uint32_t game_rand() override;

  // The gang's record and object.
  formats::save::objects::person::Gang& gang();
  ObjId gang_object() const;
  // The number of gang slots in play.
  std::uint32_t gang_width() const;
  // Slot i may be chosen as a target.
  bool open(std::uint32_t i) const;

  // Fields in the order the turn hands them on.
  std::vector<std::uint8_t> ran;
  std::vector<std::uint8_t> unhandled;
  std::vector<AiOrder> jobs;
  Extra extra;
  std::vector<Further> further;
  std::vector<jobs::SerialRecord> records;
  world::World& world;
  BitGrid marks;  // one bit a tile
  std::uint32_t slot = 0;
  TurnOptions options;
  bool lawyer_done = false;
  bool accountant_done = false;
};

// The world access of the business and headquarters handlers.
class Six : public goal_tree::Handlers {
 public:
  Six(WorldHandlers& ctx, std::int32_t node, std::uint8_t tag, bool ga17)
      : ctx(ctx), node(node), tag(tag), ga17(ga17) {}
  std::int32_t run(GoalTree& tree, GoalNode& n) override { return ctx.run(tree, n); }
  std::int32_t biz_orders(GoalNode&, std::vector<biz_order::BizOrder>&) override { return 0; }
  void swap_rng(core::rng::GameRng&) override {}
  void on_expand(const GoalNode&) override {}
  bool fix_ga13() override { return false; }

  WorldHandlers& ctx;
  std::int32_t node = 0;
  std::uint8_t tag = 0;
  bool ga17 = false;
};

std::int32_t new_hq_node(WorldHandlers& ctx, GoalTree& tree, GoalNode& node);
std::int32_t buy_legal_node(WorldHandlers& ctx, GoalTree& tree, GoalNode& node);
std::int32_t set_up_illegal_node(WorldHandlers& ctx, GoalTree& tree, GoalNode& node);

// Moves pos onto a free street spot near it; the search draws from the
// world's generator.
bool street_spot(world::World& world, std::uint32_t slot, world::Pos& pos);
// The map tile's attack marks; 0 off the map.
std::uint8_t tile_byte_3c(const world::World& world, std::int16_t x, std::int16_t y);

// The expansion note of a node, as the draw probes keep it.
std::string node_note(std::string_view head, const GoalNode& node, std::uint32_t seed);

}  // namespace sim::ai::handlers
