#pragma once
// The gangs of a new city: the gang records cloned from the template's,
// their leaders, headquarters links, start numbers and names.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/save/objects/gang.hpp"
#include "sim/city_gen/new_city/build.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::city_gen::new_city::people {
struct Leader;
}
namespace sim::city_gen::new_city::start {
struct GangStart;
}

namespace sim::city_gen::new_city::gangs {

using Gang = formats::save::objects::person::Gang;
using world::object::ObjId;

// A name by kind (1 first name, 2 surname, 3 nickname), index, name group
// and sex; nothing when there is none.
using NameSource = std::function<std::optional<std::string>(std::uint8_t kind, std::uint8_t index,
                                                            std::uint8_t group, bool female)>;
using Clock = std::function<std::uint32_t()>;

// The template's first gang record and the length of its slot's word list.
struct GangProto {
  Gang record;
  std::size_t words = 0;
};
// None when slot 0 holds no gang.
std::optional<GangProto> proto(const world::World& w);

// Gang i's record from the prototype, its leader and its start.
Gang gang_object_with(const GangProto& proto, const people::Leader& leader, const start::GangStart& start,
                      std::size_t i, std::uint32_t cash, bool personality, std::uint8_t index);
Gang gang_object(const GangProto& proto, const people::Leader& leader, const start::GangStart& start, std::size_t i,
                 std::uint32_t cash);
// Replaces the world's gang slots by one new gang per leader (at most n),
// then sets the gangs' first attitudes; the ids in slot order.
std::vector<ObjId> place_gangs(world::World& w, const GangProto& proto, std::span<const people::Leader> leaders,
                               std::span<const start::GangStart> starts, std::size_t n, std::uint32_t cash,
                               std::span<const std::uint8_t> personalities, std::span<const bool> computer,
                               const Clock& clock);
// Each gang's headquarters tile and block centre linked to the gang.
void hq_links(world::World& w, std::span<const start::GangStart> starts);
// Every gang's start numbers for k members and e explosives.
void apply_members(world::World& w, std::uint32_t k, std::uint32_t explosives);

// Names every gang without a chosen leader after its leader.
void gang_names(world::World& w, const build::NewGameSettings& settings, const NameSource& names);

}  // namespace sim::city_gen::new_city::gangs
