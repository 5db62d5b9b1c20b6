#pragma once
// The weekly population work: what a new city's first population week can
// fail with, and the draws of new residents' attributes and of junctions
// placed anew.
#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/text.hpp"
#include "sim/world/object.hpp"

namespace sim::core::rng {
struct GameRng;
}
namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}
namespace sim::people::person {
class PersonWorld;
}
namespace formats::tables::hoods {
struct CharacterGeneration;
}
namespace formats::tables::constants {
struct Constants;
}

namespace sim::week::population_week {

struct PopulationError {
  enum Kind : std::uint8_t { NoAssets, NoTemplate };
  Kind kind = NoAssets;
  std::uint8_t missing = 0;  // the template NoTemplate names

  // "NoAssets" or "NoTemplate(7)".
  std::string debug() const {
    return kind == NoAssets ? std::string("NoAssets") : base::cat("NoTemplate(", missing, ")");
  }
  bool operator==(const PopulationError&) const = default;
};

// A site's owner: its hostility and fear bytes towards gang slots 0 to 3,
// slot k in byte k.
struct Owner {
  std::uint32_t hostility = 0;
  std::uint32_t fear = 0;
};

// Hostility bytes in the low word, fear bytes in the high word, slot k in
// byte k of each.
using Attributes = std::uint64_t;

// The bases of a new resident's attributes: the owner's (its hostility
// twice unless `fix`), else eight draws, hostility and fear of each slot
// in turn. A range of 0 gives the base; its draw is made all the same.
Attributes attribute_bases_with(core::rng::GameRng& rng, std::optional<Owner> owner, std::int32_t hostility_base,
                                std::int32_t hostility_range, std::int32_t fear_base, std::int32_t fear_range,
                                bool fix);
// The same without the fix, the word standing for both of the owner's.
Attributes attribute_bases(core::rng::GameRng& rng, std::optional<std::uint32_t> owner, std::int32_t hostility_base,
                           std::int32_t hostility_range, std::int32_t fear_base, std::int32_t fear_range);
// Hostility and fear within 8 of the bases: eight draws.
Attributes roll_attributes(core::rng::GameRng& rng, Attributes bases);

// A junction placed anew: its directions, its tile and the sub-tile
// offsets of its two members.
struct JunctionPlace {
  std::int32_t dx = 0, dy = 0;  // +1 or -1
  std::uint16_t x = 0, y = 0;
  std::uint8_t first_x = 0, first_y = 0, second_x = 0, second_y = 0;
  bool operator==(const JunctionPlace&) const = default;
};

// Eight draws over a map of width x height blocks; a width or height of 0
// gives tile 0 on that axis.
JunctionPlace place_junction_in(std::uint32_t width, std::uint32_t height, core::rng::GameRng& rng);
// On the standard 40 x 32 blocks.
JunctionPlace place_junction(core::rng::GameRng& rng);

// The informers to add this week with `informers` present; `gradual` spreads
// a shortfall over the weeks through the caller's two counters.
std::int32_t type24_week(std::int64_t informers, bool gradual, std::int32_t& pending, std::int32_t& step);
std::int32_t civilians_to_create(std::int64_t wanted, std::int64_t present);

// ---- the weekly top-up of free residents and pool hoods ----

inline constexpr std::uint8_t ACCOUNTANT = 26;
inline constexpr std::uint8_t LAWYER = 27;
inline constexpr std::uint8_t HOOD = 29;

using TilePos = std::pair<std::int16_t, std::int16_t>;

// A new person's values before it becomes an object.
struct NewHood {
  std::uint32_t game_id = 0;
  std::array<std::uint8_t, 4> hostility{}, fear{}, attitude{};
  std::uint32_t looks = 0;  // packed look values, bits 0-14
  std::uint8_t face = 0, face_part = 0;
  std::uint16_t look_value = 0;  // the entity's sprite
  std::array<std::uint8_t, 10> skills{};
  std::optional<TilePos> home;
  std::optional<TilePos> position;
  std::uint8_t kind = 0;
  std::uint8_t tick_counter = 0;
  std::uint8_t extra_looks = 0;  // bit 0, bits 1-4
  std::uint8_t variant = 0;
  std::uint8_t nickname = 0, loyalty = 0, intelligence = 0;
  bool operator==(const NewHood&) const = default;
};

// One candidate site tile met by the scan.
struct SiteEntry {
  std::int16_t x = 0, y = 0;
  std::uint8_t site_kind = 0;  // 3 or 8: the tile body's kind
  std::uint8_t building_type = 0;
  std::uint32_t state = 0;  // the generator's state when the entry was made
  bool operator==(const SiteEntry&) const = default;
};

struct PopulationReport {
  std::vector<SiteEntry> sites;
  std::uint32_t pool_hoods = 0;
  std::uint32_t sites_visited = 0;
  std::uint32_t retired = 0;
  std::uint32_t reused = 0;
  std::array<std::uint32_t, 3> created{};  // accountants, lawyers, hoods
  bool operator==(const PopulationReport&) const = default;
};

// Constants 43, 42, 17, 16, 69 and 67 of the game's table.
struct HoodConstants {
  std::int32_t hostility_base = 0, hostility_range = 0, fear_base = 0, fear_range = 0;
  std::int32_t hood_attitude = 0, staff_attitude = 0;
};
HoodConstants hood_constants(const formats::tables::constants::Constants& c);

// What the kit gives a new person's base values: hostility, fear and
// loyalty bases and ranges, and the nickname count.
struct KitValues {
  std::array<std::int32_t, 6> six{};
  std::uint32_t nicknames = 0;
};

// The record a new person of a kind is cloned from.
struct Template {
  world::object::Class cls = world::object::Class::Plain;
  world::object::ObjData record;
};
// The first person-like object of the kind in "mixed_a", then "hoods",
// then the whole store in id order.
std::optional<Template> template_of(const world::World& w, std::uint8_t kind);

// The class a new person of the kind is stored as: 20, 21, else 23.
world::object::Class class_of_kind(std::uint8_t kind);

// A new person of the kind: the base values over the person world, then
// for a hood its looks, abilities, variant and attributes.
void hood_init(NewHood& out, const people::person::PersonWorld& pw,
               const formats::tables::hoods::CharacterGeneration& hood_types, const HoodConstants& c,
               const KitValues& kit, std::uint8_t kind, core::rng::GameRng& rng);

// The template record reset and filled from the new person, added to the
// world; a template of a class other than 20, 21 or 23, or not the class of
// the person's kind, stops the program.
world::object::ObjId store(world::World& w, world::object::Class cls, world::object::ObjData record,
                           const NewHood& p);

// The kind byte of an object's actor part, 0 without one.
std::uint8_t type_of(const world::World& w, world::object::ObjId id);
// The flags word of a person of classes 20 to 25, 0 for others.
std::uint32_t state_of(const world::World& w, world::object::ObjId id);

// The accountants, lawyers and hoods on a tile, in its list's order.
struct Occupants {
  const world::World& w;
  std::vector<world::object::ObjId> list(std::int16_t x, std::int16_t y) const;
};
// The free members (classes 20 to 25, gang slot 15) among the ids.
std::uint32_t residents(const world::World& w, std::span<const world::object::ObjId> ids);

// The week's top-up: free hoods for hire up to 10, then every site tile's
// free residents moved out and made up to its count. `fix` takes a site
// owner's fear for the fear bases.
std::expected<PopulationReport, PopulationError> population_week_with(world::World& w, bool fix);
std::expected<PopulationReport, PopulationError> population_week(world::World& w);
// The same over a given map of the city (the scan, the doors and the new
// persons' places).
std::expected<PopulationReport, PopulationError> population_week_on(world::World& w,
                                                                    std::shared_ptr<const world::map::Map> map,
                                                                    bool fix);
// One free hood, in no list.
std::expected<world::object::ObjId, PopulationError> new_hood(world::World& w);

// The per-thread traces of the top-up: labels with the generator's state,
// and the new persons stored. Start drops an earlier list; take switches
// the trace off.
using TracePoint = std::pair<std::string, std::uint32_t>;
void trace_start();
std::vector<TracePoint> trace_take();
void people_start();
std::vector<NewHood> people_take();

}  // namespace sim::week::population_week
