#pragma once
// The mayor's weekly step with its election hook, and the weekly run of the
// police's and the FBI's pool cars.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::law::police_week {

using ElectionHook = std::function<void(world::World&)>;

// 2: no mayor (or not a T20); 1: the week count passed 21 and the hook ran;
// 0 otherwise.
std::uint8_t mayor_week_with(world::World& w, const ElectionHook& hook);
void mayor_week(world::World& w);
// 0 without a police object, else 1 after the cars' run.
std::uint32_t delete_police_cars(world::World& w);
// The cars handled; none without an FBI object of class T22.
std::optional<std::size_t> fbi_cars_week(world::World& w);

// Constants 75: the FBI agents' attitude base.
inline constexpr std::size_t AGENT_ATTITUDE_CONSTANT = 75;
// An FBI agent's or leader's week: the policeman's step with the agents'
// attitude base for every class.
void agent_weekly(world::World& w, world::object::ObjId id, const world::map::Map& map, std::int32_t& stepped);

}  // namespace sim::law::police_week
