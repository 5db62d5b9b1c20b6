#pragma once
// Building a whole new city over a template world: one fixed list of named
// steps, run in order, on a local generator until the people and
// headquarters are drawn and on the world's generator afterwards.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "formats/tables/tables.hpp"
#include "sim/city_gen/new_city/build.hpp"
#include "sim/city_gen/new_city/gangs.hpp"
#include "sim/city_gen/new_city/lots/street_tiles.hpp"
#include "sim/city_gen/new_city/owners.hpp"
#include "sim/city_gen/new_city/patrols.hpp"
#include "sim/city_gen/new_city/people.hpp"
#include "sim/city_gen/new_city/plan/frame.hpp"
#include "sim/city_gen/new_city/police.hpp"
#include "sim/city_gen/new_city/populate.hpp"
#include "sim/city_gen/new_city/start.hpp"
#include "sim/city_gen/new_city/start_vehicles.hpp"
#include "sim/city_gen/new_city/steps.hpp"
#include "sim/city_gen/new_city/template.hpp"
#include "sim/city_gen/new_city/train.hpp"
#include "sim/city_gen/new_city/world_map.hpp"
#include "sim/city_gen/week_tail.hpp"
#include "sim/core/rng.hpp"
#include "sim/law/fbi_sweep.hpp"
#include "sim/law/police_week/planner.hpp"
#include "sim/law/police_week/stations.hpp"
#include "sim/week/population_week.hpp"
#include "sim/world/assets.hpp"
#include "sim/world/face_slot.hpp"
#include "sim/world/world.hpp"

namespace sim::city_gen::new_city::build {

// A millisecond clock whose value the new gangs record.
using Clock = std::uint32_t (*)();

// What a build makes; the session keeps the world.
struct NewCity {
  world::World world;
  std::optional<week::population_week::PopulationReport> population{};  // the first population week
  std::vector<world::object::ObjId> informers{};
  std::vector<world::object::ObjId> start_cars{};
  // The world's generator word after the informers, the economy drifts,
  // the policemen's week and the agents' week.
  std::array<std::uint32_t, 4> draw_marks{};
  // The draws from the seed up to each mark, the local generator's included.
  std::array<std::uint64_t, 4> draw_counts{};
  // The first week's tail.
  std::optional<law::police_week::PlanCounts> patrol_plan{};  // none: no police to plan for
  std::optional<law::police_week::StationCounts> stations{};
  // The generator word after the stations and after the detectives and squads.
  std::array<std::uint32_t, 2> patrol_marks{};
  std::optional<patrols::AreaPatrols> area_patrols{};
  law::fbi_sweep::InvestigationTally fbi_rest{};
  std::pair<std::uint32_t, std::uint32_t> start_car_weeks{};
  std::optional<week_tail::BlockWeek> block_week{};  // none without gang members
  plan::CityPlan plan{};
  people::People people{};
  std::vector<start::GangStart> gang_starts{};
  std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> business_claims{};
  std::vector<people::GangMembers> gang_members{};
};

// ---- the size of a city ----
// Wider than 40 or taller than 32 blocks.
constexpr bool is_large(std::uint32_t w, std::uint32_t h) { return w > 40 || h > 32; }
// The factor a large city scales its tables by: area / 1280 from an area of
// 2560 on; 1 (no scaling) below.
std::uint32_t table_scale(std::uint32_t w, std::uint32_t h);
// The goal factor: area / 1280 for a large city of area 1280 or more, else 1.
std::int32_t size_factor(std::uint32_t w, std::uint32_t h);
// The start vehicles' cap: 150, or 150 x (area / 1280) for a large city of
// area 1280 or more.
std::int32_t vehicle_cap(std::uint32_t w, std::uint32_t h);
// Block kinds that carry traffic: 1 to 4, 6 to 18, 39 and 42 to 57.
constexpr bool carries_traffic(std::uint32_t k) {
  return (k >= 1 && k <= 4) || (k >= 6 && k <= 18) || k == 39 || (k >= 42 && k <= 57);
}
// A fifth of the plan's traffic blocks, under the caps of the plan's and the
// settings' sizes.
std::int32_t vehicle_limit(const plan::CityPlan& plan, const NewGameSettings& settings);
// Constants 0, 8, 9 and 120 times the scale (saturating) and, with the
// large-map fix, every legal business row's three capacities.
void scale_tables(formats::tables::Tables& tables, std::uint32_t w, std::uint32_t h);

// ---- the settings written into the new world ----
// The eight computer-gang bytes from the settings' four flags and the gang
// count: set from slot 4 up to the count for a count of 5 or more, cleared
// from the count up to slot 3 for a count below 4.
void gang_slot_flags(world::World& w, const NewGameSettings& s);
// The set-up values: goals (the target times the size factor), level, the
// set-up word with the opponents byte, cash, hoods and businesses clamped.
void setup_values(world::World& w, const NewGameSettings& s);
// The gang colours: the chosen colour's order when one is chosen; else the
// colours from the count up to slot 3 cleared for a count below 4.
void apply_colours(world::World& w, const NewGameSettings& s);

// The train of the lot layer's train start, when there is one, on the
// world's train object (its engine record, identifier index refreshed) and
// the objects of its carriage list in order, while list and records last.
void place_train(world::World& w, const std::optional<train::NewTrain>& start, std::int32_t rail_col);

// Each plan block's variant into its saved block's `density`, up to the shorter
// list.
void copy_variants(formats::save::city::Blocks& blocks, const plan::CityPlan& plan);
// The junction list as the saved city's junction slots: a slot that is not
// set is none.
std::vector<std::optional<formats::save::city::Slot>> junction_slots(std::span<const world_map::Junction> junctions);
// The four base avenues and the avenue list, (column i, row i) for every
// avenue column; a plan with fewer than four avenues either way or fewer
// rows than columns is an internal fault.
void set_avenues(world::World& w, const plan::CityPlan& plan);

// Owner index by position of every owner-tile entry that has one (a later
// entry takes the place of an earlier one).
std::map<lots::TilePos, std::uint32_t> owner_index_at(std::span<const std::optional<lots::TilePos>> owner_tiles);
// The owner set-ups of the positioned owner entries that have one, by
// position (x, then y).
std::vector<template_world::SetupRecord> setup_records(std::span<const std::optional<lots::TilePos>> owner_tiles,
                                                       const std::map<std::uint32_t, lots::OwnerSetup>& setups);
// One owner of the owner list: its owner index (NO_OWNER_INDEX for a
// controller tile no owner entry names), its tile, and whether it was added
// for an owner entry no controller tile took (then at (-1, -1)).
inline constexpr std::uint32_t NO_OWNER_INDEX = 0xFFFFFFFF;
struct OwnerEntry {
  std::uint32_t index = 0;
  lots::TilePos pos;
  bool added = false;
  bool operator==(const OwnerEntry&) const = default;
};
// The controller tiles that are not headquarters with their owner index,
// then every positioned owner entry off the headquarters that none of them
// took; by owner index, stable.
std::vector<OwnerEntry> owner_list(std::span<const hq::Xy> controllers, std::span<const hq::Xy> hq_positions,
                                   std::span<const std::optional<lots::TilePos>> owner_tiles);
// An owner's tile in both of its position pairs; a negative coordinate
// keeps only its low byte.
void set_owner_position(world::object::rec::Actor& a, std::int32_t x, std::int32_t y);
// The start attitudes of every gang start (at most eight) on the actors the
// map names at their tiles: a negative value raises the hostility by twice
// its size; else the hostility takes the value's low byte and the fear
// that plus the weight (both clamped to 0..255).
void apply_hq_attitudes(world::World& w, const std::map<lots::TilePos, world::object::ObjId>& people,
                        std::span<const start::GangStart> starts);
// The computer flag of every gang slot: the settings' for slots 0 to 3, a
// computer gang from slot 4 on.
std::array<bool, 8> computer_flags(const NewGameSettings& s);
// Each gang's headquarters block in its gang record's second grid; then
// every headquarters tile inside the city: its block stamped, and a Kind2
// tile made the headquarters (type 10, the start's headquarters value as
// its owner byte), the illegal kind 10's market position up by 64.
void mark_headquarters(world::World& w, std::span<const start::GangStart> starts);
// Each gang start's headquarters tile with its headquarters value.
std::vector<template_world::LotValue> hq_lot_values(std::span<const start::GangStart> starts);

// The business row the lot layer keeps for tile (x, y) of the plan; none
// off the plan.
std::optional<std::uint8_t> lot_row(const lots::StreetTiles& layer, const plan::CityPlan& plan, std::int32_t x,
                                    std::int32_t y);

// ---- the first week's end ----
// The report block for 4 gangs (at most four slots) or 8; with more than
// four slots every record's entries of gangs 4 up copy those of gang i - 4.
void rebuild_report_block(world::World& w, std::size_t slots);
// With more than four slots, every block's second per-gang byte of gangs 4
// up to the last slot becomes 2.
void second_gang_bytes(world::World& w, std::size_t slots);

// ---- the headquarters ----
// What the headquarters search reads of the tables: each business row's
// lot class (its group byte), the look number of the first business row
// (the assets' fourth look start, as the lot layer numbers business
// looks) and the income groups table, one row per land value / 16.
hq::HqContext hq_context(const formats::tables::Tables& tables, const world::assets::AssetViews& views);

// ---- the working values of one build ----
struct Build {
  world::World templ;
  std::uint32_t seed = 0;
  const NewGameSettings* settings = nullptr;
  std::optional<Clock> clock;
  core::rng::GameRng rng;  // the local generator, up to the hand-over
  std::shared_ptr<const world::assets::GameAssets> assets;  // kept in place: the views point into it
  std::optional<world::assets::AssetViews> views;
  formats::tables::Tables tables;
  std::vector<world::FaceSlot> names;  // the name slots
  plan::CityPlan plan;
  lots::StreetTiles layer;
  std::map<std::uint32_t, economy::new_business::ActorInit> actors;
  std::vector<steps::TramStart> trams;
  world_map::CityMap city;
  std::int32_t vehicle_limit = 0;
  std::vector<start_vehicles::VehicleStart> vehicles;
  std::vector<std::optional<lots::TilePos>> owner_tiles;
  world::object::rec::Actor actor_template;  // the first actor's person part
  std::vector<world::object::Object> prototypes;
  std::optional<gangs::GangProto> gang_proto;
  std::optional<police::PoliceProto> police_proto;
  std::optional<world::object::Object> car_proto;
  populate::Protos protos;
  std::uint32_t vehicle_serial = 0;  // the vehicle serial counter's start, then the people's counter
  people::People people;
  std::vector<start::GangStart> gang_starts;  // one per gang slot
  std::vector<hq::Xy> hq_controllers;          // the controller tiles after the headquarters
  std::vector<hq::Xy> hq_positions;            // one per gang start
  std::vector<OwnerEntry> owner_list;
  std::vector<std::optional<world::object::ObjId>> owners_placed;  // per owner list entry
  std::vector<std::pair<hq::Xy, world::object::ObjId>> retired;     // headquarters tile, retired owner
  std::array<owners::Xy, 7> sites{};                                // the plan's special sites
  std::pair<world::object::ObjId, world::object::ObjId> site_people{};  // at sites 5 and 6
  std::vector<world::object::ObjId> gangs;                          // the gang objects
  std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> business_claims;
  std::array<std::uint16_t, 4> route_serials{};  // the first four gangs' route serials
  std::optional<world::assets::PersonKit> kit;       // the new world's person kit
  std::vector<people::GangMembers> gang_members;     // one per gang start
  std::vector<world::object::ObjId> members_placed;  // the gang persons
  formats::save::economy::Economy economy;          // the economy after the drifts
  std::shared_ptr<const world::map::Map> week_map;   // the first week's shared map
  formats::tables::combat::Actions routes;           // the route table's copy
  bool patrols_replaced = false;                     // the planner handed back its world
  std::array<std::vector<law::fbi_sweep::SweepPerson>, 4> sweep;
  std::array<std::vector<law::fbi_sweep::Runner>, 4> runners;
  std::optional<world::World> world;  // the new world
  std::set<lots::TilePos> kind7;      // the constructed kind-7 buildings
  std::uint64_t local_drawn = 0;      // the local generator's draws at the hand-over
  std::uint64_t world_drawn = 0;      // the world's draw counter at the hand-over
  NewCity out;
};

using Step = std::expected<void, BuildError> (*)(Build&);
struct NamedStep {
  std::string_view name;
  Step run;
};
// The driver's steps in order.
std::span<const NamedStep> steps();
// A build of the template, before its first step.
Build begin(world::World templ, std::uint32_t seed, const NewGameSettings& settings, std::optional<Clock> clock);
// Runs steps [from, to) of the list; the first failure ends it.
std::expected<void, BuildError> run_steps(Build& b, std::size_t from, std::size_t to);

// The new city of `seed` and `settings`, written into the template world.
std::expected<NewCity, BuildError> build_with_clock(world::World templ, std::uint32_t seed,
                                                    const NewGameSettings& settings, std::optional<Clock> clock);
std::expected<NewCity, BuildError> build_with(world::World templ, std::uint32_t seed, const NewGameSettings& settings);
std::expected<NewCity, BuildError> build(world::World templ, std::uint32_t seed);

}  // namespace sim::city_gen::new_city::build
