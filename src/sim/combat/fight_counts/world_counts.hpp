#pragma once
// The fight counts over the running world.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sim/combat/fight_counts.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/world/goal.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::people {
struct PeopleRun;
}

namespace sim::combat::fight_counts {

// The counted facts of one object.
Ent ent(const world::World& world, world::object::ObjId slot);

// Tile people, map kinds and sight toward the observed point.
class WorldCounts final : public CountWorld {
 public:
  WorldCounts(world::World& world, const people::PeopleRun& run, const world::goals::Pos& at);

  bool sees(const Ent& ent) override;
  std::span<const Ent> tile_ents(std::int32_t x, std::int32_t y) override;
  std::optional<std::uint8_t> tile_kind(std::int32_t x, std::int32_t y) override;

 private:
  world::World& world_;
  people::WorldCtx ctx_;
  world::goals::Pos at_;
  std::vector<Ent> here_;
};

}  // namespace sim::combat::fight_counts
