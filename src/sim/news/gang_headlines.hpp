#pragma once
// The gang stories that may take the paper's headline: bankruptcy, a new
// leader, the famous hitman and the milestones each gang makes once a game.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::news {
struct Ctx;
struct Newspaper;
}  // namespace sim::news

namespace sim::news::headlines {

using world::object::ObjId;

struct Threshold {
  std::int64_t limit;  // crossed when the figure is above it
  std::uint32_t bit;
  std::int32_t shown;
};

// The person's full name in capitals.
std::string upper_name(const Ctx& ctx, ObjId id);
// Enters every slot's new milestones into the paper; the slot with the
// largest new bits and its highest new threshold's figure, or none.
std::optional<std::pair<ObjId, std::int32_t>> milestone(const world::World& w, Newspaper& paper,
                                                        std::span<const std::optional<std::int64_t>, 4> figures,
                                                        std::span<const Threshold> thresholds);
// ORs the paper's milestones into the gangs of slots 0 to 3.
void apply_milestones(world::World& w, const Newspaper& paper);

void lucky(const Ctx& ctx, Newspaper& paper);
void influence(const Ctx& ctx, Newspaper& paper);
void money(const Ctx& ctx, Newspaper& paper);
void income(const Ctx& ctx, Newspaper& paper);
void army(const Ctx& ctx, Newspaper& paper);
// The five above in order.
void world_state(const Ctx& ctx, Newspaper& paper);
void bankrupt(const Ctx& ctx, Newspaper& paper, ObjId gang);
void succession(const Ctx& ctx, Newspaper& paper, ObjId portrait, ObjId name);

}  // namespace sim::news::headlines
