#pragma once
// The steps of replacing a dead police chief or FBI head.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "formats/save/objects/person.hpp"
#include "sim/core/rng.hpp"
#include "sim/law/judge.hpp"
#include "sim/world/assets.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::chief_die {

// A person kind's parameters: hostility spread and base, fear spread and
// base, attitude base.
using KindParams = std::array<std::int32_t, 5>;

inline constexpr std::uint8_t POLICE_KIND = 33;
inline constexpr std::uint8_t FBI_KIND = 34;

// The new chief's draws; `last` is the garage byte, bit 7 set.
struct ChiefStart {
  judge::CourtStart start;
  std::uint8_t last = 0;
  bool operator==(const ChiefStart&) const = default;
};

ChiefStart police_chief_init(world::assets::KitWorld& kit, const KindParams& params, core::rng::GameRng& rng);
// Reads only the attitude base of `params`.
ChiefStart fbi_head_init(world::assets::KitWorld& kit, const KindParams& params, core::rng::GameRng& rng);

// The new chief's person at fixed place `place` (0 police, 1 FBI); none when
// the old object is no person. Takes a serial from the order counter.
std::optional<formats::save::objects::person::Civilian> new_civilian(world::World& w, world::object::ObjId old,
                                                                    const ChiefStart& start, std::uint8_t kind,
                                                                    std::size_t place);
// A new object with one empty child list for each of the old one's.
world::object::ObjId add_chief(world::World& w, world::object::ObjId old, world::object::Class cls,
                               world::object::ObjData record);
// Copies the links of that name (removing them unless `keep`), drops
// repeats of (first position, target) and renumbers the second position.
void move_links(world::World& w, world::object::ObjId from, world::object::ObjId to, std::string_view name, bool keep);
// Empties the child list of `from` into the one of `to`; the moved ids.
std::vector<world::object::ObjId> move_kids(world::World& w, world::object::ObjId from, world::object::ObjId to,
                                            std::string_view name);
// The controller of the headquarters tile (kind 8) at (x, y); nothing
// elsewhere.
void set_hq_controller(world::World& w, std::int16_t x, std::int16_t y, world::object::ObjId controller);
// The first chief link at (0, 0, 0) names the chief; one is added without.
void set_chief_link(world::World& w, world::object::ObjId id, world::object::ObjId chief);

// The world's parameters of the police chief's and the FBI head's kinds,
// from its constants; another kind stops the program.
KindParams person_kind_params(const world::World& w, std::uint8_t kind);

// The replacements: the new chief; none, changing nothing, for another
// kind, a chief already dead or a world without assets.
std::optional<world::object::ObjId> replace_police_chief(world::World& w, world::object::ObjId old);
std::optional<world::object::ObjId> replace_fbi_head(world::World& w, world::object::ObjId old);

}  // namespace sim::law::chief_die
