/*
 * Gathers the parsed form of the game's data files, plus texts from its executable, into one
 * value. load fills a Tables from an installation directory, or gives back an error in place of a
 * partly filled object. TABLE_FILES names the sources: its entries run parallel to the members,
 * except that exe_texts sits between hall_of_fame and report_messages without an entry of its own.
 */
#pragma once
// The installed game's data tables and executable texts, loaded together.
#include <vector>

#include "formats/game_dir.hpp"
#include "formats/tables/combat.hpp"
#include "formats/tables/constants.hpp"
#include "formats/tables/crime.hpp"
#include "formats/tables/economics.hpp"
#include "formats/tables/exe.hpp"
#include "formats/tables/hoods.hpp"
#include "formats/tables/text.hpp"

namespace formats::tables {

struct Tables {
  constants::Constants constants;
  economics::Economics economics;
  // This table and the next two share one type, as hit_table and damage_table do further down, so
  // the compiler will not notice if two of them are filled from each other's file.
  economics::LandValueTable running_costs;
  economics::LandValueTable income_groups;
  economics::LandValueTable empty_land_cost;
  economics::MarketShare market_share;
  economics::LandValueReductions land_value_reductions;
  std::vector<economics::IllegalBusiness> illegal_businesses;
  economics::IllegalProfit illegal_profit;
  text::LastWeekReport last_week_report;
  combat::Cart cart;
  crime::BusinessSuspicion business_suspicion;
  std::vector<crime::CrimeType> crime_types;
  combat::Actions actions;
  std::vector<hoods::Hood> hoods;
  hoods::CharacterGeneration character_generation;
  combat::WeaponTable hit_table;
  combat::WeaponTable damage_table;
  std::vector<text::HallOfFameEntry> hall_of_fame;
  exe::ExeTexts exe_texts;
  text::ReportMessages report_messages;
  std::vector<text::MenuEntry> scenarios;
  std::vector<text::MenuEntry> multiplayer_scenarios;
  std::vector<text::MenuEntry> tutorials;

  // Every table in a fixed order; the first failure is the result.
  static Result<Tables> load(const GameDir& dir);
  // Compares member by member in declaration order, so the type of a new member needs an
  // operator== too.
  bool operator==(const Tables&) const = default;
};

// The relative names of the 23 table files, in loading order.
inline constexpr const char* TABLE_FILES[23] = {
    "Data\\Constants.txt",        "Data\\economics.txt",         "Data\\RunningCosts.txt",
    "Data\\Income Groups.txt",    "Data\\Empty Land Cost.txt",   "Data\\Market Share.txt",
    "Data\\Land Value Reductions.txt", "Data\\illegal economics.txt", "Data\\illegal profit.txt",
    "Data\\LastWeekReport.txt",   "Data\\CART.txt",              "Data\\Business Suspicion.txt",
    "Data\\crime.txt",            "graphics\\actions.txt",       "data\\Hoods.txt",
    "data\\Character Generation.txt", "Data\\Hit Table.txt",     "Data\\Damage Table.txt",
    "Data\\DefaultHST.txt",       "Data\\ReportMessages.txt",    "Data\\Scenario.txt",
    "Data\\ScenarioMultiplayer.txt", "Data\\Tutorial.txt",
};

}  // namespace formats::tables
