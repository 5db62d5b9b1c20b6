#pragma once
// Policemen, police squads, FBI agents and FBI leaders.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "formats/save/objects/person.hpp"
#include "formats/save/objects/vehicle.hpp"

namespace formats::save::objects::person {

// A policeman (kind 0x11): one flag byte after the routes.
struct Type11 {
  Civilian base;
  std::uint8_t grade = 0, aim = 0, dodge = 0, weapon = 0;  // the combat stats
  std::vector<Route> routes;
  std::uint8_t bits_90 = 0;
  TVN_FIELDS(Type11, base, TVN_AS(f_70, grade), TVN_AS(f_71, aim), TVN_AS(f_72, dodge), TVN_AS(f_73, weapon), routes,
             bits_90)
};

// An FBI agent (kind 0x13): three flag bytes before the routes.
struct Type13 {
  Civilian base;
  std::uint8_t grade = 0, aim = 0, dodge = 0, weapon = 0;  // the combat stats
  std::array<std::uint8_t, 3> bits_90{};
  std::vector<Route> routes;
  TVN_FIELDS(Type13, base, TVN_AS(f_70, grade), TVN_AS(f_71, aim), TVN_AS(f_72, dodge), TVN_AS(f_73, weapon), bits_90,
             routes)
};

// A police squad (kind 0x12).
struct Type12 {
  Type11 base;
  std::vector<Type11> members;
  std::optional<vehicle::RoadVehicle> vehicle;
  TVN_FIELDS(Type12, base, members, vehicle)
};

// An FBI leader (kind 0x14).
struct Type14 {
  Type13 base;
  std::vector<Type13> members;
  std::optional<vehicle::RoadVehicle> vehicle;
  TVN_FIELDS(Type14, base, members, vehicle)
};

}  // namespace formats::save::objects::person
