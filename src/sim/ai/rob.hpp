#pragma once
// The rob-business goal: the lightly guarded businesses outside the gang's
// territory, in blocks it may enter, best business group first, and half
// as many raids as the gang has members.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/ai/goal_tree.hpp"
#include "sim/ai/turn_options.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/fast_hash.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::ai::rob {

using goal_tree::GoalNode;
using Xy = std::pair<std::int32_t, std::int32_t>;

struct RobScan {
  std::vector<std::uint8_t> stance;  // toward each gang column
  std::vector<std::uint8_t> favour;  // the police chief's, per gang column
  std::int32_t city_w = 0, city_h = 0;
  std::uint32_t slot = 0;
  std::uint8_t personality = 0;  // byte 6
};

struct TileHead {
  std::int32_t ax = 0, ay = 0;
  std::uint8_t kind = 0;
  std::uint8_t owner = 0;
  std::uint8_t security = 0;
  bool operator==(const TileHead&) const = default;
};

class RobMap {
 public:
  virtual ~RobMap() = default;
  virtual bool in_territory(std::uint32_t slot, std::int32_t bx, std::int32_t by) = 0;
  virtual std::array<std::uint8_t, 8> patrol(std::int32_t bx, std::int32_t by) = 0;
  virtual TileHead tile(std::int32_t x, std::int32_t y) = 0;
  virtual TileHead tile_head(std::int32_t x, std::int32_t y) = 0;
  virtual std::uint8_t security(std::int32_t x, std::int32_t y) = 0;
  virtual bool street(std::int32_t x, std::int32_t y) = 0;
};

// The world's answers for one gang, drawing from a copy of the world's
// generator that the caller writes back. The world must not change while
// this lives (it keeps the gangs' territories).
class WorldRob final : public RobMap {
 public:
  WorldRob(const world::World& world, const world::fast_hash::LinkMap& links, const world::map::Map& map,
           core::rng::GameRng rng, std::uint32_t slot);
  bool in_territory(std::uint32_t slot, std::int32_t bx, std::int32_t by) override;
  std::array<std::uint8_t, 8> patrol(std::int32_t bx, std::int32_t by) override;
  TileHead tile(std::int32_t x, std::int32_t y) override;
  TileHead tile_head(std::int32_t x, std::int32_t y) override;
  std::uint8_t security(std::int32_t x, std::int32_t y) override;
  bool street(std::int32_t x, std::int32_t y) override;
  const core::rng::GameRng& rng() const { return rng_; }
  // Whether the map gives inner tile (x, y) of block (bx, by) kind 3, the
  // only kind tile_head goes further for.
  bool kind3(std::int32_t bx, std::int32_t by, std::int32_t x, std::int32_t y) const;

 private:
  TileHead head(std::int32_t x, std::int32_t y, bool with_security);
  const world::World& w_;
  const world::fast_hash::LinkMap& links_;
  const world::map::Map& map_;
  core::rng::GameRng rng_;
  std::uint32_t slot_;
  // Per gang column: its territory grid, none for a column that has no
  // living gang.
  std::array<const formats::save::objects::BitGrid*, 8> territory_{};
  // Per block, bit 3 * (x - 1) + (y - 1) of its inner tiles of kind 3.
  const std::vector<std::uint16_t>* kind3_ = nullptr;
};

struct RobCandidate {
  std::int16_t x = 0, y = 0;
  std::uint8_t group = 0;
  std::uint8_t bits = 0;
  bool operator==(const RobCandidate&) const = default;
};
struct RobOrder {
  std::int16_t x = 0, y = 0;
  std::uint8_t byte = 0;
  bool operator==(const RobOrder&) const = default;
};
struct RobOutcome {
  std::int32_t code = 0;
  std::vector<RobOrder> orders;
};

RobScan rob_scan(const world::World& world, std::uint32_t slot);
std::vector<Xy> rob_candidates(const RobScan& scan, RobMap& map, bool ga16);
std::vector<RobCandidate> rob_candidates_world_with(world::World& world, std::uint32_t slot, bool ga16, bool ga10);
std::vector<RobCandidate> rob_candidates_world(world::World& world, std::uint32_t slot, bool ga16);
// None: the candidates ran out before the picks were made (with GA5 off).
std::optional<RobOutcome> rob_business(GoalNode& node, std::vector<RobCandidate> candidates, std::int32_t size,
                                       core::rng::GameRng& rng, bool ga5);
std::optional<RobOutcome> rob_business_world_with(world::World& world, std::uint32_t slot, GoalNode& node,
                                                  const TurnOptions& options);
std::optional<RobOutcome> rob_business_world(world::World& world, std::uint32_t slot, GoalNode& node);

}  // namespace sim::ai::rob
