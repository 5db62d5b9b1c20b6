#pragma once
// What a gang owns besides its people and buildings: weapons (the gang's
// stock and each lieutenant's counts), vehicles, and its lawyer's bribes.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "formats/save/objects/person_staff.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::gangs::resources {

using world::object::ObjId;

enum class ResError : std::uint8_t { NoneLeft = 0, Full = 1, NoMoney = 2, BadHolder = 3 };
// The name the resources page shows.
std::string_view name(ResError e);
// Success, or why not.
using Result = std::optional<ResError>;

inline constexpr std::uint32_t WEAPON_PRICES[6] = {3000, 2000, 750, 750, 100, 500};
inline constexpr std::uint32_t VEHICLE_PRICES[3] = {3000, 3000, 5000};

// ---- weapons (kinds 0 to 5 in the resources page's order) ----
Result buy_weapon(world::World& world, ObjId gang, ObjId lieutenant, std::uint32_t kind);
Result sell_weapon(world::World& world, ObjId gang, ObjId lieutenant, std::uint32_t kind);
Result give_weapon(world::World& world, ObjId gang, ObjId lieutenant, std::uint32_t kind);
Result take_weapon(world::World& world, ObjId gang, ObjId lieutenant, std::uint32_t kind);
std::uint32_t held(const world::World& world, ObjId lieutenant, std::uint32_t kind);
std::uint32_t stock(const world::World& world, ObjId gang, std::uint32_t kind);

// ---- vehicles (0 sedan, 1 truck, 2 convertible) ----
std::optional<std::uint32_t> vehicle_kind(const world::World& world, ObjId vehicle);
std::vector<ObjId> vehicles(const world::World& world, ObjId holder);
std::size_t count_vehicles(const world::World& world, ObjId holder, std::uint32_t kind);
Result buy_vehicle(world::World& world, ObjId gang, ObjId holder, std::uint32_t kind);
Result sell_vehicle(world::World& world, ObjId gang, ObjId holder, std::uint32_t kind);
Result move_vehicle(world::World& world, ObjId from, ObjId to, std::uint32_t kind);
inline Result give_vehicle(world::World& w, ObjId gang, ObjId holder, std::uint32_t kind) {
  return move_vehicle(w, gang, holder, kind);
}
inline Result take_vehicle(world::World& w, ObjId gang, ObjId holder, std::uint32_t kind) {
  return move_vehicle(w, holder, gang, kind);
}

// ---- bribes ----
struct Bribe {
  std::optional<ObjId> official;  // the first "pairs.+4" link of the entry, when it targets an object
  std::size_t index = 0;
  formats::save::objects::person::Type1BPair pair;
  bool operator==(const Bribe&) const = default;
};
std::vector<Bribe> bribes(const world::World& world, ObjId lawyer);
std::uint32_t payroll_of(const world::World& world, ObjId lawyer, ObjId official);
std::uint32_t payroll_total(const world::World& world, ObjId lawyer);
bool cancel_bribe(world::World& world, ObjId lawyer, std::size_t index);
bool cancel_bribe_of(world::World& world, ObjId lawyer, ObjId official);

}  // namespace sim::gangs::resources
