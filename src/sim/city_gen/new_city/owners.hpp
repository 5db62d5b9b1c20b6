#pragma once
// The owners of a new city's lots, the retired owners and the site people.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "sim/economy/new_business/actor_init.hpp"
#include "sim/world/links.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::city_gen::new_city::plan {
struct CityPlan;
}

namespace sim::city_gen::new_city::owners {

namespace rec = world::object::rec;
using world::object::ObjId;
using Xy = std::pair<std::int32_t, std::int32_t>;

// One owner entry: its drawn person, its tile and whether it was added
// without a lot position of its own.
struct OwnerInit {
  std::optional<economy::new_business::ActorInit> init;
  std::int32_t x = 0, y = 0;
  bool added = false;
  bool operator==(const OwnerInit&) const = default;
};

// A link without references for every lot tile of the city, block by
// block, column by column.
std::vector<world::TileLink> links(const world::World& w);
// An owner's record at (x, y) from the actor template.
rec::Actor owner_actor(const world::World& w, const rec::Actor& tmpl,
                       const std::optional<economy::new_business::ActorInit>& init, std::uint32_t game_id,
                       std::int32_t x, std::int32_t y);
// The lots' owners; per entry its object, none when it was not placed.
std::vector<std::optional<ObjId>> place_owners_with(world::World& w, const rec::Actor& tmpl,
                                                    std::span<const OwnerInit> inits,
                                                    const std::function<std::uint32_t(std::size_t)>& game_id);
std::vector<std::optional<ObjId>> place_owners(world::World& w, const rec::Actor& tmpl,
                                               std::span<const OwnerInit> inits, std::uint32_t start);
// An owner taken off the street (list 11).
ObjId retire_owner(world::World& w, const rec::Actor& tmpl,
                   const std::optional<economy::new_business::ActorInit>& init, std::uint32_t game_id, std::int32_t x,
                   std::int32_t y);
// Makes the person the controller of the tile; false off the city or
// without a tile link.
bool set_person_controller(world::World& w, std::int16_t x, std::int16_t y, ObjId person);
// The seven special sites of the plan.
std::array<Xy, 7> people_sites(const plan::CityPlan& plan);

}  // namespace sim::city_gen::new_city::owners
