#pragma once
// The police of a new city: the prototype taken from the template, the
// police object with its policemen, and a civilian part written into a
// person record. The patrol start search is `law::patrol::point::start_pos`.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::people::person {
struct CivilianInit;
}
namespace sim::city_gen::new_city::steps {
struct PolicemanInit;
struct PoliceChiefInit;
}

namespace sim::city_gen::new_city::police {

namespace rec = world::object::rec;
using world::object::ObjId;

struct PoliceProto {
  rec::Type21 police;
  std::vector<std::string_view> lists;  // the police object's list names, in order
  rec::Type11 policeman;                // the first policeman of "type11"
};

// None without a police object of class 27 with a policeman in "type11".
std::optional<PoliceProto> proto(const world::World& w);
// The police object at the station with one policeman per record; its id.
ObjId place_police(world::World& w, const PoliceProto& proto, std::span<const steps::PolicemanInit> policemen,
                   const steps::PoliceChiefInit& chief, std::int32_t x, std::int32_t y);
// Writes the civilian part into the person record at (x, y).
void apply_civilian(rec::Civilian& person, const ::sim::people::person::CivilianInit& civ, std::uint8_t kind,
                    std::int32_t x, std::int32_t y);

}  // namespace sim::city_gen::new_city::police
