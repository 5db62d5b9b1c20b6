#pragma once
// The geometry of area plans: where a plan's work ends, the lieutenant's
// cheapest start spot, splitting an area plan among its men, keeping the
// cells of a grid nearest to a point, and cutting an area down until its
// plan passes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/plans/model.hpp"

namespace sim::plans {

// An expansion that stopped because the ring search found no cell while cells remained.
inline constexpr std::string_view NOTE_EXPAND = "expand: ring search found no cell while cells remain";

// Whether an area plan of the kind can be shrunk: 7, 12, 15, 18, 19.
constexpr bool shrinkable(std::uint8_t kind) { return kind <= 19 && ((0xC9080u >> kind) & 1u) != 0; }

// The fine distance of two positions: sqrt(dx^2 + dy^2) toward zero, clamped to i32.
std::int32_t fine_distance(const Pos& a, const Pos& b);

// Where the plan's work ends; the kinds that end in the street may draw.
Pos end_pos(const Plan& plan, const world::map::Map& map, core::rng::GameRng& rng);

// Area centres per plan index, each computed once a cache.
class Centres {
 public:
  // As plans::end_pos, with the plan's area centre from the cache.
  Pos end_pos(const std::vector<Plan>& plans, std::size_t index, const world::map::Map& map, core::rng::GameRng& rng);

 private:
  using Centre = std::optional<std::pair<std::uint32_t, std::uint32_t>>;
  std::vector<std::optional<Centre>> kept_;
};

// Picks the start spot (home or a gang tile) from which the plans' tour is
// shortest, and leaves it in the lieutenant's spot.
Pos route_start(Lt& lt, const std::vector<std::size_t>& list, const Arena& arena, const Env& env);

// Splits every area plan of the order among its men into scratch plans of
// at most a week each; the scratch plans end the order.
void expand(const Lt& lt, std::vector<std::size_t>& order, Arena& arena, const Env& env);

// Keeps the `keep` set cells that trimming the bounding box from the side
// farthest from (x, y) leaves.
void gkeep_near(BitGrid& grid, std::int32_t keep, std::int32_t x, std::int32_t y);

// Shrinks the area until `try_area` passes it (a result of 0 or more):
// -10 shrunk and passing, -2 nothing passes, -1 a kind that cannot shrink.
// The area is left as the last one tried (unchanged for -1).
using TryArea = std::function<std::int32_t(const BitGrid&)>;
std::int32_t shrink_area(std::uint32_t blocks_w, std::uint32_t blocks_h, std::uint8_t kind, BitGrid& area,
                         const Pos& start, const TryArea& try_area);

}  // namespace sim::plans
