#pragma once
// The obtain-information goal: explore the blocks near a target whose
// buildings the gang does not know yet, or buy what an informer knows.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/ai/goal_tree.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}
namespace sim::core::rng {
struct GameRng;
}

namespace sim::ai::info {

using formats::save::objects::BitGrid;
using goal_tree::GoalNode;
using goal_tree::GoalTree;
using goal_tree::Handlers;
using world::object::ObjId;

struct InfoInput {
  std::vector<std::optional<world::Pos>> positions;  // one per gang column
  std::int32_t city_w = 0, city_h = 0;               // in blocks, uncapped
  std::optional<BitGrid> area;                       // the target's area, when it has a set cell
  std::uint32_t limit = 12000;
  std::int32_t crime = 0;  // of order type 12
  world::Pos home;
  bool ga22 = false;
};

struct InfoTile {
  std::int32_t ax = 0, ay = 0;
  std::uint8_t kind = 0;
  std::uint8_t known = 0;
  bool operator==(const InfoTile&) const = default;
};
class InfoMap {
 public:
  virtual ~InfoMap() = default;
  virtual InfoTile tile(std::int32_t x, std::int32_t y) = 0;
};
// The world's answers for gang slot g.
class WorldInfo : public InfoMap {
 public:
  WorldInfo(const world::World& world, const world::map::Map& map, std::uint32_t g) : w_(world), map_(map), g_(g) {}
  InfoTile tile(std::int32_t x, std::int32_t y) override;

 private:
  const world::World& w_;
  const world::map::Map& map_;
  std::uint32_t g_;
};

// Moves the position onto a building near it (the random position search).
using Search = std::function<void(world::Pos&, std::int32_t radius)>;

struct Explore {
  std::int32_t code = 0;
  std::optional<BitGrid> grid;  // the marked blocks, with code 2
  std::pair<std::int32_t, std::int32_t> centre{0, 0};
};
// Result of the world form: none when the goal fails; else the code with
// the explore areas and the serials an empty block order spends.
struct InfoResult {
  std::int32_t status = 0;
  std::optional<std::vector<BitGrid>> areas;
  std::uint16_t extra = 0;
};

struct InformerOffer {
  std::int32_t knowledge = 0;
  std::int32_t price = 0;
  bool operator==(const InformerOffer&) const = default;
};
struct InformerChoice {
  std::int32_t status = 0;
  std::optional<std::pair<std::size_t, std::int32_t>> offer;  // (index, price)
};

// The explore budget: 9 blocks per order time share of the crime value.
std::int32_t explore_budget(std::int32_t crime);
// The mean cell of the area (its block's centre tile with ga22).
std::pair<std::int32_t, std::int32_t> area_centre(const BitGrid& area, bool ga22);

InfoResult obtain_info_world(world::World& world, std::uint32_t slot, GoalNode& node, BitGrid& visited,
                             const BitGrid* area, bool ga22);
std::optional<Explore> obtain_info(GoalNode& node, const InfoInput& in, InfoMap& map, BitGrid& visited,
                                   std::uint8_t intelligence, core::rng::GameRng& rng, const Search& search);
// One block of the explore walk; false stops the walk.
bool info_block(InfoMap& map, BitGrid& result, BitGrid& visited, std::int32_t& budget, std::int32_t bx,
                std::int32_t by);

std::vector<std::pair<ObjId, InformerOffer>> informer_offers(const world::World& world, std::uint32_t slot,
                                                             std::uint8_t target);
InformerChoice obtain_info_informer(GoalTree& tree, GoalNode& node, std::span<const InformerOffer> offers,
                                    std::int32_t allowance, Handlers& handlers);
void informer_pay(world::World& world, std::uint32_t slot, std::uint8_t target, std::int32_t knowledge,
                  std::int32_t price);

}  // namespace sim::ai::info
