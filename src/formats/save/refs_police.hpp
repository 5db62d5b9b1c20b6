#pragma once
// Reference records of policemen, police squads, FBI agents and leaders, the
// police and FBI heads, and dock groups.
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/save/objects/heads.hpp"
#include "formats/save/objects/police.hpp"
#include "formats/save/refs_enc.hpp"
#include "formats/save/refs_hoods.hpp"
#include "formats/save/refs_people.hpp"

namespace formats::save::refs {

// A policeman (kind 0x11) or an FBI agent (kind 0x13).
struct Type11Refs {
  CivRefs civ;
  std::vector<RouteRefs> routes;
  OptId f_88;
  OptId chief;
  TVN_FIELDS(Type11Refs, civ, routes, f_88, TVN_AS(f_8c, chief))
};

// A police squad (kind 0x12) or an FBI leader (kind 0x14).
struct Type12Refs {
  Type11Refs base;
  std::vector<Type11Refs> members;
  OptId f_a;
  std::optional<VehicleRefs> vehicle;  // stored when the squad has a vehicle
  OptId f_b;
  TVN_FIELDS(Type12Refs, base, members, f_a, vehicle, f_b)
};

inline constexpr std::size_t PATROL_CELLS = 80;

// The police head (kind 0x21).
struct Type21Refs {
  CivRefs civ;
  std::vector<CrimeEventRefs> events;
  std::vector<std::vector<Type12Refs>> type12;  // one list per squad list
  std::vector<Type11Refs> type11;
  IdList ids_70;
  std::vector<VehicleRefs> vehicles;
  Fixed<IdList, PATROL_CELLS> grid;
  std::vector<std::vector<IdList>> items;  // one list per watch kind
  TVN_FIELDS(Type21Refs, civ, events, type12, type11, ids_70, vehicles, grid, items)
};

// The FBI head (kind 0x22).
struct Type22Refs {
  CivRefs civ;
  std::vector<CrimeEventRefs> events;
  std::vector<Type12Refs> type14;
  std::vector<Type11Refs> type13;
  IdList ids_b0;
  std::vector<VehicleRefs> vehicles;
  TVN_FIELDS(Type22Refs, civ, events, type14, type13, ids_b0, vehicles)
};

// A dock group (kind 0x23) with its members of kind 0x19.
struct EventPair {
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  TVN_FIELDS(EventPair, first, second)
};

struct Type23Refs {
  CivRefs civ;
  std::vector<Type19Refs> members;
  std::vector<EventPair> events;  // own i32 count
  TVN_FIELDS(Type23Refs, civ, members, events)
};

Result<Type11Refs> t11(Cur& c, const objects::person::Type11& rec);
Result<Type11Refs> t11(Cur& c, const objects::person::Type13& rec);
Result<Type12Refs> t12(Cur& c, const objects::person::Type12& rec);
Result<Type12Refs> t14(Cur& c, const objects::person::Type14& rec);
Result<Type21Refs> t21(Cur& c, const objects::person::Type21& rec);
Result<Type22Refs> t22(Cur& c, const objects::person::Type22& rec);
Result<Type23Refs> t23(Cur& c, const objects::person::Type23& rec);

}  // namespace formats::save::refs
