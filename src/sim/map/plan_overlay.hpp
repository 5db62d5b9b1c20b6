#pragma once
// What one gang knows and holds in each city block, for the city plan and
// the rooftop view: per building plot its types, knowledge, controller,
// owner and guards; per block its heat, security, attitude and the gangs'
// territory edges. Also the edges pass that rewrites the world's territory
// edge lists and the player gang's grid of known rival claims.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "sim/core/env_switch.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::map::plan_overlay {

inline constexpr std::uint8_t NO_GANG = 15;

struct LotOverlay {
  std::int32_t true_type = 0;
  std::int32_t shown_type = 0;
  std::uint8_t kind = 0;
  std::uint8_t known_by = 0;  // bit per gang slot 0 to 7
  std::uint8_t attitude = 0;
  std::uint8_t guards = 0;
  std::uint8_t controller_gang = 0;
  std::uint8_t owner_gang = 0;
  bool part_of_other = false;
  bool controlled = false;
  bool viewer_holds = false;
  bool viewer_controls = false;
  bool viewer_owns = false;
  bool operator==(const LotOverlay&) const = default;
};

using Plots = std::array<LotOverlay, 9>;

struct BlockOverlay {
  std::array<std::uint8_t, 8> edges{};
  Plots lots{};
  std::uint16_t heat = 0;
  std::uint8_t heat_level = 0;
  std::uint8_t security = 0;
  std::uint8_t attitude = 0;
  bool known = false;
  bool operator==(const BlockOverlay&) const = default;
};

struct BlockTile {
  std::uint32_t block = 0;
  std::uint32_t tile = 0;
  bool operator==(const BlockTile&) const = default;
};

struct StrayGrid {
  std::uint32_t origin = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint8_t flag = 0;
  bool operator==(const StrayGrid&) const = default;
};

// One overlay per city block, in block order, as the gang of `slot` sees it.
std::vector<BlockOverlay> blocks(const world::World& world, std::uint32_t slot);
// The overlays of single blocks as blocks() gives them, each worked out on
// first use, for a drawing that reads a few blocks of a large city. The
// world must not change while this lives.
class LazyBlocks {
 public:
  LazyBlocks(const world::World& world, std::uint32_t slot);
  ~LazyBlocks();
  LazyBlocks(LazyBlocks&&) noexcept;
  LazyBlocks& operator=(LazyBlocks&&) noexcept;
  // The city's blocks.
  std::size_t size() const;
  // Block b, below size().
  const BlockOverlay& at(std::uint32_t block);

 private:
  struct State;
  std::unique_ptr<State> s_;
};
// Rewrites the territory edge list of every gang column and the local
// player gang's grid of rival claims. It reads only the plots' claims;
// QZ_EDGES_VERIFY (read once) also builds the full overlays and stops on a
// block whose edges or rival claim differ.
void territory_edges(world::World& world);
inline constinit core::EnvCell EDGES_VERIFY{"QZ_EDGES_VERIFY", core::EnvRule::ExactlyOne};

// The tile whose links name the plot's controller.
BlockTile controller_tile(const world::World& world, const world::map::Map& map, std::uint32_t block,
                          std::uint32_t tile);
// The tile where a building's guards stand.
std::pair<std::int32_t, std::int32_t> guard_tile(const world::map::Map& map, std::int32_t x, std::int32_t y);
// The gang slot of a gang person or gang; 15 for an object of no gang.
std::uint8_t gang_bits(const world::World& world, world::object::ObjId id);

bool controlled_hit(const Plots& plots, std::uint32_t mode, std::int32_t type);
bool building_types_hit(const Plots& plots, std::int32_t type);
bool any_known(const Plots& plots, std::uint32_t slot);
bool claims(const Plots& plots, std::uint32_t viewer, std::uint32_t slot);
// Per block: a rival gang 0 to 3 patrols it and the player knows its claim.
std::vector<bool> rival_claims(const world::World& world, std::span<const BlockOverlay> overlays,
                               std::uint32_t player);
// The edge byte of a block from its neighbours: `inside` and `mine` take
// an offset (dx, dy), each -1 to 1.
using NeighbourTest = std::function<bool(std::int32_t, std::int32_t)>;
std::uint8_t edge_byte(const NeighbourTest& inside, const NeighbourTest& mine);
// The player record's stray grid checked against the rival claims.
StrayGrid qz9_stray_grid(const world::World& world);

}  // namespace sim::map::plan_overlay
