#pragma once
// The lawyers' order loop and their jobs: bribing officials, employing
// the police, going straight and back, running for office and dropping out.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "formats/save/objects/field_types.hpp"
#include "sim/law/election_week.hpp"
#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::core::rng {
struct GameRng;
}
namespace sim::combat::arrest_marker {
struct Spot;
}

namespace sim::orders::lawyer {

// The lawyer's jobs.
namespace job {
inline constexpr std::uint8_t EMPLOY_POLICE = 38, GO_STRAIGHT = 39, RUN_FOR_OFFICE = 40, BRIBE = 41,
                              BACK_TO_CRIME = 42, DROP_OUT = 43;
}

// Report entry kinds of the gang-wide jobs.
inline constexpr std::uint32_t ENTRY_RUN = 15, ENTRY_STRAIGHT = 16, ENTRY_DROP_OUT = 17, ENTRY_BACK = 18;
// Appends a gang-wide job's entry to the week's report: the kind and the
// gang slot as its one byte.
void add_gang_entry(world::World& w, std::uint32_t kind, std::uint8_t slot);

inline constexpr std::string_view NOTE_NO_PLACE =
    "lawyer employ police: no place in the order's area (the original loops for ever)";
inline constexpr std::string_view NOTE_RACE_COUNT = "election race: count above 4 clamped";

// One tick of a lawyer.
void tick(world::Person& p, world::World& w, people::PeopleRun& run);
// Ends the current order (report, filing) and makes the next queued one current.
void next_order(world::Person& p, world::World& w, people::PeopleRun& run);
// Sends him to the order's target by car or on foot.
void go(world::Person& p, world::World& w, people::PeopleRun& run);
// The step of go to and lie low (false) and return to base (true).
void go_step(world::Person& p, world::World& w, people::PeopleRun& run, bool near);

// A random street position in a block marked in the area grid, within
// `tries` draws of blocks and tiles; none on a map without blocks.
std::optional<world::Pos> pick_place(const world::map::Map& map, core::rng::GameRng& rng,
                                     const formats::save::objects::BitGrid& grid, std::int32_t tries);

// hostility[g] + amount, clamped, below the per-gang table width.
void hostility_add(world::World& w, world::object::ObjId id, std::uint8_t g, std::int32_t amount);
// The officer (T11, T12) is on gang slot g's payroll.
bool bought(const world::World& w, world::object::ObjId id, std::uint8_t g);
// Takes the officer on the lawyer's payroll for gang slot g; with
// WF_TRACE_PAIRS set, prints one line to standard error first.
void add_bribe(world::World& w, world::object::ObjId lawyer, std::uint8_t g, world::object::ObjId officer);

// The jobs.
void employ_police(world::Person& p, world::World& w, people::PeopleRun& run);
void look_for_police(world::Person& p, world::World& w, people::PeopleRun& run);
// The first officer not on the gang's payroll in sight on the lawyer's tile,
// then on the square rings of radius 1 to 9 around it.
std::optional<world::object::ObjId> find_police(world::Person& p, world::World& w, people::PeopleRun& run);
// The officer of a street tile the lawyer sees (a policeman gives his boss).
std::optional<world::object::ObjId> police_on_tile(world::Person& p, world::World& w, people::PeopleRun& run,
                                                   std::int16_t x, std::int16_t y);
// The officer is won over (his case dropped, his squad sent to meet the
// lawyer) unless his hostility less fear toward the gang is above the
// lawyer's intelligence.
bool detective_bribe(world::object::ObjId officer, world::Person& p, world::World& w, people::PeopleRun& run,
                     combat::arrest_marker::Spot& cursor);
// Sends the person to the cursor's next spot to talk with the partner, and back.
void meet_plan(world::Person& person, world::World& w, const world::map::Map& map, combat::arrest_marker::Spot& cursor,
               world::object::ObjId partner);
void bribe_officials(world::Person& p, world::World& w, people::PeopleRun& run);
void go_straight(world::Person& p, world::World& w, people::PeopleRun& run);
void back_to_crime(world::Person& p, world::World& w, people::PeopleRun& run);
void run_for_office(world::Person& p, world::World& w, people::PeopleRun& run);
void drop_out(world::Person& p, world::World& w, people::PeopleRun& run);

// The race as loaded and its four candidate places as gang slots.
struct Election {
  law::election_week::RaceState race;
  std::array<std::optional<std::uint8_t>, 4> places{};
};
Election election_of(const world::World& w);

// The official's attitude toward gang slot g: 128 + floor((h - f) / 2); 128 for g of 8 and above.
std::uint8_t attitude(const world::World& w, world::object::ObjId id, std::uint8_t g);
// The first live event of the holder whose jurors ("+0x3C") include the object.
std::optional<world::object::ObjId> juror_event(const world::World& w, world::object::ObjId id,
                                               std::optional<world::object::ObjId> holder);
// The price of bribing the object for gang slot g.
std::int32_t bribe_price(const world::World& w, world::object::ObjId id, std::uint8_t g);
// A crime event's case is dropped: status 3, one week left.
void drop_event(world::World& w, world::object::ObjId event);
// Marks the case's people and jurors with the accused's first gang slot
// 0 to 3 (plus one), skipping those already marked for gang slot g.
void reveal_case_people(world::World& w, world::object::ObjId event, std::uint8_t g);

}  // namespace sim::orders::lawyer
