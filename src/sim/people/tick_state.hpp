#pragma once
// Everything the street week needs besides the city: the tick's own map,
// the clock, the animation tables, the level of detail, the markers, the
// manoeuvre scripts, the direction tables and a few counters.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "formats/people.hpp"
#include "formats/vehicles.hpp"
#include "formats/vehscript.hpp"
#include "sim/world/clock.hpp"
#include "sim/world/map.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/law/lod.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/people/stubs.hpp"
#include "sim/vehicles/vehicle_anims.hpp"
#include "sim/world/maneuvers.hpp"
#include "sim/world/drive_kit.hpp"
#include "sim/core/trig.hpp"

namespace sim::world {
struct World;
}

namespace sim::people {

// The sixteen fault flags of the tick, in this order.
enum class TickOpt : std::uint8_t { GK1, GS1, GT1, GB2, GB3, GB4, GB7, GB8, GO5, GP6, GP4, OD1, GY1, GQ10, GQ4, GC1 };
inline constexpr std::size_t TICK_OPTIONS = 16;

struct TickState {
  world::map::Map map;
  world::PeopleAnims people_anims;
  sim::vehicles::VehicleAnims vehicle_anims;
  std::vector<AnimRow> anim_index;   // one row per look
  std::array<std::int32_t, core::trig::SINE_LEN> sin{};  // the 256-direction table
  world::FlagTable person_flags;
  std::vector<world::PendingLeave> leaves;  // by object slot
  combat::arrest_marker::Markers markers;
  sim::law::lod::Lod lod;
  std::array<std::uint8_t, TICK_OPTIONS> options{};
  std::shared_ptr<const world::Maneuvers> scripts;
  Stubs notes;
  std::uint64_t ticks = 0;  // ticks run since the state was built
  world::Clock clock;
  std::array<std::int32_t, core::trig::EIGHTH> tangents{};
  std::uint16_t last_order_id = 0;
  // Kept buffers of the tick: the copy of the list being walked and the
  // gang's vehicles.
  std::vector<world::object::ObjId> walk_copy;
  std::vector<world::object::ObjId> gang_cars;

  // The tick state of a world: its map, clock and tables; the sprite and
  // script builders complete it.
  static TickState make(const world::World& world);
  // As make without the map, for a run that reads the world's shared map.
  static TickState make_unmapped(const world::World& world);
  TickState with_people_sprites(const formats::people::PeopleSprites& sprites) &&;
  TickState with_vehicle_sprites(const formats::vehicles::VehicleSprites& sprites) &&;
  TickState with_vehicle_scripts(std::span<const formats::vehscript::Script> scripts) &&;

  std::uint8_t opt(TickOpt o) const { return options[static_cast<std::size_t>(o)]; }
};

// The people context of a tick.
PeopleRun people_run(TickState& tick);

}  // namespace sim::people
