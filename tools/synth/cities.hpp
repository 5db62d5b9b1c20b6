#pragma once
// Playable synthetic cities: the street city with gangs, lieutenants and
// their plans, the police, the FBI, the court and businesses, at three
// levels and two sizes, and the manifest that says what each one holds.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/error.hpp"
#include "formats/save/save.hpp"

namespace synth {

// bare: the gangs (a boss, three hoods and a headquarters each) on the
// street population; street: bare and the human gangs' lieutenants with
// their squads and standing plans; full: street and the police, the FBI,
// the mayor, the court, businesses, crime events and court cases.
enum class CityLevel : std::uint8_t { Bare, Street, Full };
// 40 x 32 blocks with 4 gang slots (the standard layout), 80 x 64 with 8
// (the extended layout); 100 x 100 with 8 is for the benchmarks only (no
// file of the manifest).
enum class CitySize : std::uint8_t { S40x32, S80x64, S100x100 };

struct CitySpec {
  CityLevel level = CityLevel::Bare;
  CitySize size = CitySize::S40x32;
  // Whether the computer gangs play (the game's computer-gang switch).
  bool ai_switch = false;
  std::uint32_t seed = 1;
  // The second lieutenant's area plan is a purchase of the shop next to
  // his headquarters instead of the protection collection there.
  bool buy_orders = false;
  // The second squad of gang 1 stands in the street in front of gang 0's
  // headquarters, a few tiles from gang 0's second squad; the two gangs are
  // at war, each squad shows its colours to the other and both leaders are
  // armed; gang 1's leader has no order and stays in his place. Every
  // squad of the city is led by its leader (saved flag bit 19) and its men
  // name him ("+0xBC").
  bool rivals_meet = false;
  // Each police squad starts with a patrol over the blocks around the
  // station queued, not waiting for a weekly turn to give it one.
  bool police_patrol = false;
  // The human gangs are at war and their squads start the week with violent
  // orders queued as the week start queues them: a kidnap and a raid, a
  // bomb, a smash and a torch, an assault and a kill, a tail and a guard,
  // each queue closed by the return to base.
  bool violent_orders = false;
  // Each human gang has a lawyer and an accountant; the lawyer holds jobs
  // 38 to 43 and the accountant an audit, and the lieutenants' plans add
  // business orders, all turned into queued orders by the gang's week start.
  bool staff_jobs = false;
  // The computer plays every gang slot but the two human ones, each such
  // gang with a goal tree rooted at the winning goal (as a new gang gets
  // one), twelve hoods, weapon stocks, a personality and a lawyer and an
  // accountant among its candidates. The computer flags of the file name
  // these slots (ai_switch cities name them too; every other city none).
  bool computer_gangs = false;
  // With `violent_orders`: gang 1's raiding squad drives its lieutenant's
  // car ("+0x154"), its assault is on a free policeman instead of a rival,
  // and gang 0's second squad searches the unheld legal business nearest
  // gang 0's home for recruits, where the free hood and the two hoods for
  // hire stand.
  bool street_orders = false;
  // The file holds a merger offer waiting for the player's answer: computer
  // gang 3 asks gang 0 to take it over (the merger rule on). Gang 3 keeps its
  // cash, so that a week played before the answer leaves it in the game.
  bool merger_offer = false;
  // Gang 0's stock holds a car and its candidates a hood, an accountant and
  // a lawyer (no city of the manifest has them; the people pages' checks
  // ask for them).
  bool people_extras = false;
  // With `staff_jobs`: gang 0's lawyer pays the second judge, a police
  // event and a court case name gang 0's first hood, the first informer has
  // tipped the police off about gang 0, and the mayor's race
  // runs its second week between the mayor, the first judge and the two
  // human gangs, and last week's report holds gang 0's first bribe and
  // extortion orders as results (no city of the manifest has them; the
  // lawyer page's pictures ask for them).
  bool law_extras = false;
  // With the full level: the first two people of the police force carry
  // gang 0's bribe mark (no city of the manifest has them; the clipboard's
  // bribed lists ask for them).
  bool bribed_police = false;
  // Gang 0 holds the centre tile of its home block, marked as its property,
  // and the building east of it: a lot for a business behind a front, with
  // two fronts to choose from (no city of the manifest has one).
  bool own_lots = false;
  // With `staff_jobs`: gang 0's lawyer is given no jobs, so that a job the
  // player gives him is his first, and is clever enough (intelligence 90)
  // that an official who neither hates nor fears the gang takes his bribe
  // (no city of the manifest has it).
  bool idle_lawyer = false;
  // The street's cars and trucks are written under way (their mode byte
  // that of a vehicle driving), so that they are heard from the first
  // frame; otherwise they start standing and are silent until they set off.
  bool running_traffic = false;
  // With `computer_gangs`: the computer plays only the slots below this one
  // (the others stand as in a full city); the benchmarks' like-for-like
  // 80 x 64 city of the 40 x 32 one's two computer gangs.
  std::uint32_t computer_slots = 8;
  bool operator==(const CitySpec&) const = default;
};

std::string_view level_name(CityLevel level);
std::string_view size_name(CitySize size);
std::optional<CityLevel> level_named(std::string_view name);
std::optional<CitySize> size_named(std::string_view name);

// The city as a saved game of the saved layout: every object has a game id
// of its own, every reference names an object of the kind it expects, and
// it is written back unchanged by a load and a save.
formats::Result<formats::save::Save> make_city(const CitySpec& spec);
// The city file's extension block: the computer flags of its gang slots.
std::vector<std::uint8_t> city_ext(const CitySpec& spec);
// The merger city's offer: the offering and the asked gang slot, the price.
inline constexpr std::uint8_t MERGER_VICTIM = 3, MERGER_BUYER = 0;
inline constexpr std::int32_t MERGER_PRICE = 20000;
// The gang slots the computer plays in the city.
std::vector<std::uint8_t> computer_flags(const CitySpec& spec);

// What a city holds. Object counts are per world class after a load.
struct CityManifest {
  std::string_view file;  // "bare-40x32.sav", ...
  CitySpec spec;
  std::uint32_t width = 0, height = 0;  // blocks
  std::uint32_t gang_slots = 0;
  std::uint32_t human_gangs = 0;  // slots 0 and 1; the others the computer plays where the flags say so
  // Per class, by the class's name (sim::world::object::class_name); classes
  // not listed hold no object.
  struct Count {
    std::string_view cls;
    std::uint32_t n = 0;
  };
  std::array<Count, 24> classes{};
  std::uint32_t police_events = 0, fbi_events = 0;  // crime events of each
  std::uint32_t court_cases = 0;                    // chunk 16
  std::uint32_t legal_businesses = 0, illegal_businesses = 0;
  std::uint32_t plans = 0;  // standing plans of all lieutenants
  std::uint32_t map_markers = 0, map_effects = 0, smoke_puffs = 0, squad_markers = 0;  // chunks 19 and 20

  std::uint32_t count(std::string_view cls) const;
};

// The six cities and their variants, in the order synth_city writes them.
std::span<const CityManifest> city_manifest();
// The manifest's row of a file name, if any.
const CityManifest* manifest_of(std::string_view file);

// The manifest as text lines: "FILE KEY VALUE", the classes as
// "FILE class NAME COUNT".
std::string manifest_text();

}  // namespace synth
