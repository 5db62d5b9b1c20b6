#pragma once
// The context of the people tick: its tables, its fault flags and the run
// handed to every person, actor, gang and squad step.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "sim/people/goal_pool.hpp"
#include "sim/world/people_anims.hpp"
#include "sim/world/person.hpp"
#include "sim/people/stubs.hpp"

namespace sim::world::map {
struct Map;
}

namespace sim::map {
}
namespace sim::combat::arrest_marker {
struct Markers;
}
namespace sim::vehicles {
struct VehicleAnims;
}

namespace sim::people {

using world::object::ObjId;

class WorldCtx;
struct TickState;

// One row of the animation index table: an animation per action of a look,
// 0xFFFF none.
inline constexpr std::size_t ACTIONS = 51;
using AnimRow = std::array<std::uint16_t, ACTIONS>;

// The animation of an action for a look (see GoalCtx::anim_index).
std::uint16_t anim_index(std::span<const AnimRow> table, std::uint8_t look, std::uint8_t action);

// The tables of the people tick.
struct PeopleTables {
  const world::map::Map* map = nullptr;
  const world::PeopleAnims* anims = nullptr;
  std::span<const AnimRow> anim_index;
  std::span<const std::int32_t> sin;
  const sim::vehicles::VehicleAnims* vehicle_anims = nullptr;
};

// Fault flags of the tick handed to the people, in this order.
enum class Opt : std::uint8_t { GK1, GS1, GT1, GB2, GB3, GB4, GB7, GB8, GO5, GP6, GP4, OD1, GY1, GQ10, GQ4, EXTRA };

// The context of one tick's people pass, handed to every person, actor,
// gang and squad step.
struct PeopleRun {
  TickState* tick = nullptr;
  PeopleTables tables;
  Stubs* stubs = nullptr;
  std::uint16_t* route_counter = nullptr;  // the tick's last order id
  world::FlagTable* flags = nullptr;
  combat::arrest_marker::Markers* markers = nullptr;
  // The first fifteen fault flags of the tick, then one byte that starts at 0.
  std::array<std::uint8_t, 16> options{};
  // Whether the tick's map has a tile a new walk can lead to, found on the
  // first walk that asks (the map does not change while a tick's people move).
  std::optional<bool> destinations;
  // The squads' cursors, (squad, cursor) pairs: a member's attack leaves
  // one, the squad's step takes it after that member's step.
  std::vector<std::pair<ObjId, std::optional<ObjId>>> squad_cursors;
  // The goal storage watch of the person whose step runs; none while off.
  goal_pool::Slot goal_watch;

  std::uint8_t opt(Opt o) const { return options[static_cast<std::size_t>(o)]; }

  std::optional<world::Person> load(const world::World& world, ObjId id) const;
  bool load_into(const world::World& world, ObjId id, world::Person& into) const;
  void store(world::World& world, world::Person& person) const;
  // A goal context over the world for people (order byte 2); defined with
  // the context.
  inline WorldCtx ctx(world::World& world) const;
};

}  // namespace sim::people
