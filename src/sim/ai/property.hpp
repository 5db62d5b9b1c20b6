#pragma once
// The property goals: setting up an illegal business (goal 6), with the
// world they read and change seen through a small interface.
#include <cstdint>
#include <vector>

#include "sim/ai/econ.hpp"
#include "sim/ai/goal_tree.hpp"
#include "sim/ai/places.hpp"
#include "sim/core/rng.hpp"

namespace sim::ai::handlers {
class Six;
}

namespace sim::ai::property {

using goal_tree::GoalNode;
using goal_tree::GoalTree;
using goal_tree::Handlers;
using places::Place;

// What the set-up goal needs of the world for its gang and node.
class SetUpWorld {
 public:
  virtual ~SetUpWorld() = default;
  virtual econ::Econ econ() = 0;
  // The candidate places of the pass (1 the gang's own land, 2 near its blocks).
  virtual std::vector<Place> places(std::uint32_t pass) = 0;
  virtual void filter_places(std::vector<Place>& places, std::uint8_t type) = 0;
  // The business type byte at a packed position, 0 for none.
  virtual std::uint8_t tile_business(std::uint32_t pos) = 0;
  virtual std::int32_t budget() = 0;
  virtual void set_budget(std::int32_t budget) = 0;
  virtual econ::PlacePrice price(const econ::Econ& econ, const Place& place, std::uint32_t pass, std::uint8_t type, std::int32_t budget) = 0;
  virtual void push_order(const econ::PlacePrice& price) = 0;
  // The world's generator, which the sorts draw from.
  virtual core::rng::GameRng& rng() = 0;
};

// The new-headquarters goal's world: the set-up goal's, with its own candidates.
class NewHqWorld : public SetUpWorld {
 public:
  virtual std::vector<Place> hq_places(std::uint32_t pass) = 0;
};

// A free legal business within reach of the gang's blocks.
struct LegalCandidate {
  std::uint16_t x = 0, y = 0;
  std::int32_t price = 0;
  std::uint8_t business = 0;
  bool operator==(const LegalCandidate&) const = default;
};

// The legal-buy goal's world.
class BuyLegalWorld {
 public:
  virtual ~BuyLegalWorld() = default;
  virtual bool owns_most_legal() = 0;
  virtual bool free_legal_nearby() = 0;
  virtual std::vector<LegalCandidate> legal_candidates() = 0;
  virtual std::int32_t candidate_price(const LegalCandidate& c) = 0;
  virtual econ::Econ econ() = 0;
  virtual std::int32_t budget() = 0;
  virtual void set_budget(std::int32_t budget) = 0;
  // One job to buy the premises at the tile, carrying the price the
  // allowance was lowered by.
  virtual void push_buy(std::uint16_t x, std::uint16_t y, std::int32_t price) = 0;
  virtual core::rng::GameRng& rng() = 0;
};

// The gang holds more than half of the legal-business tiles of its blocks.
bool owns_most_legal_scan(places::ScanMap& m, std::uint8_t gang);
// The legal-business tiles near the gang's blocks held by none of slots 0
// to 3 and reachable from the street, in scan order; the first only when
// `first_only`.
std::vector<std::pair<std::int32_t, std::int32_t>> free_legal_scan(places::ScanMap& m, bool first_only, bool ga17);

// The order of two graded places for illegal type t: 1 x before the pivot,
// 0 with its group, -1 after it.
std::int32_t place_cmp(const econ::Econ& econ, std::uint8_t t, const std::pair<Place, std::uint8_t>& pivot,
                       const std::pair<Place, std::uint8_t>& x);
// The illegal types 0 and 2 to 9 in the order the goal tries them.
std::vector<std::uint8_t> type_order(const econ::Econ& econ, core::rng::GameRng& rng);

// Goal 6: 0 failed; 1 an order given, or a goal 14 below; 2 the order converts the gang's own business.
std::int32_t set_up_illegal(GoalTree& tree, GoalNode& node, SetUpWorld& world, Handlers& h);
std::int32_t set_up_illegal(GoalTree& tree, GoalNode& node, handlers::Six& six);

// The new headquarters' place sort: one pivot drawn from the list, which
// stays in it; the higher and the lower groups sorted further.
std::vector<std::pair<Place, std::uint8_t>> hq_sort(std::vector<std::pair<Place, std::uint8_t>> pairs,
                                                    const econ::Econ& econ, core::rng::GameRng& rng);
// Goal 43: as goal 6 for the headquarters' column 10; a place too dear asks
// for money (goal 1 for the highest price seen), none at all for blocks.
std::int32_t new_hq(GoalTree& tree, GoalNode& node, NewHqWorld& world, Handlers& h);
std::int32_t new_hq(GoalTree& tree, GoalNode& node, handlers::Six& six);

// Goal 3: 0 nothing bought, 1 bought below a new goal 14, 2 an order given.
std::int32_t buy_legal(GoalTree& tree, GoalNode& node, BuyLegalWorld& world, Handlers& h);
std::int32_t buy_legal(GoalTree& tree, GoalNode& node, handlers::Six& six);

}  // namespace sim::ai::property
