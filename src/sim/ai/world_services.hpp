#pragma once
// The world access of the recruiting, assets, courts and elections goals:
// small interfaces that the goal turn's handler context implements for
// its gang, so that the goals also run against test doubles.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/ai/routines.hpp"

namespace sim::ai::world_services {

using routines::GoalNode;
using routines::GoalTree;
using routines::ObjId;

class CourtWorld {
 public:
  virtual ~CourtWorld() = default;
  virtual routines::CaseView court_case(std::size_t index) = 0;
  virtual std::size_t court_case_count() = 0;
  virtual std::uint8_t court_case_verdict(std::size_t index) = 0;
  virtual std::vector<ObjId> court_bribe_targets() = 0;
};

class AssetsWorld {
 public:
  virtual ~AssetsWorld() = default;
  virtual routines::AssetsInput assets_input() = 0;
  virtual void assets_wages() = 0;
  virtual std::int32_t assets_allowance() = 0;
  virtual void assets_set_allowance(std::int32_t value) = 0;
  virtual void assets_hq_safety(GoalTree& tree, GoalNode& node) = 0;
  virtual void assets_bribe_order(const GoalNode& node, const routines::Bribe& bribe) = 0;
  virtual void assets_lawyer_upkeep(GoalNode& node) = 0;
  virtual std::int32_t assets_racket_upkeep(GoalNode& node) = 0;
  virtual void assets_run_businesses(const GoalNode& node) = 0;
};

class ElectionsWorld {
 public:
  virtual ~ElectionsWorld() = default;
  virtual routines::GangElection election_load() = 0;
  virtual void election_store(const routines::GangElection& election) = 0;
  virtual void election_shares(routines::GangElection& election) = 0;
};

class GameRand {
 public:
  virtual ~GameRand() = default;
  virtual std::uint32_t game_rand() = 0;
};

// The type code of an object class: the played game's record type.
std::uint8_t type_code(world::object::Class cls);

}  // namespace sim::ai::world_services
