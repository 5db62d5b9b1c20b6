#pragma once
// Predicates on the people the street view's order handling picks.
#include <cstdint>

#include "sim/world/world.hpp"

namespace game::ui::street_orders {

// The gang number of a gang person (bits 0 to 4 of its hood record's
// flags); 0 for objects without a hood record.
std::uint32_t gang_number(const sim::world::World& w, sim::world::object::ObjId p);
// The played game's type number of an object's class (0 for a missing
// object).
std::uint8_t kind(const sim::world::World& w, sim::world::object::ObjId p);
// The hood record's whole flags word; 0 for objects without one.
std::uint32_t f84(const sim::world::World& w, sim::world::object::ObjId p);
// Not a dead slot and with no or a zero life state.
bool alive(const sim::world::World& w, sim::world::object::ObjId p);
// A living gang person (classes 20 to 25) of that gang number, able to take
// a street order.
bool is_own_hood(const sim::world::World& w, sim::world::object::ObjId p, std::uint32_t gang);

}  // namespace game::ui::street_orders
