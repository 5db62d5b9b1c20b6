/*
 * Builds the complete set of game tables from one folder, stopping at the first table that cannot
 * be loaded or parsed. Each goes through one helper that fetches the bytes by name and hands them
 * to that table's own parser; the hit and damage tables get a row check on top. The executable's
 * texts are picked up along the way and report no error of their own.
 */
#include "formats/tables/tables.hpp"

#include "base/text.hpp"
#include "formats/tables/read.hpp"

namespace formats::tables {

namespace {
template <class T, class Parse>
Result<T> table(const GameDir& dir, const char* name, Parse parse) {
  TRY(xtx::Table t, load_table(dir, name));
  Result<T> parsed = parse(std::span<const std::uint8_t>(t.bytes));
  // Only parse errors are wrapped here, with the table that was really loaded, which may be the
  // twin; a failed load already returns its own error above.
  if (!parsed) return std::unexpected(xtx::table_error(dir, t, parsed.error()));
  return parsed;
}

// The rows the fighting rules look up: the hit table by shot and blow, the
// damage table by shot. A table without one of them is refused.
constexpr std::size_t HIT_ROWS[] = {0, 1, 2, 3, 4, 5, 6};
// Row 4 is not asked for, yet row 6 is, so a table that passes has at least seven rows and
// therefore a row 4 too.
constexpr std::size_t DAMAGE_ROWS[] = {0, 1, 2, 3, 5, 6};

Result<combat::WeaponTable> weapon_table(std::span<const std::uint8_t> bytes, std::span<const std::size_t> needed) {
  TRY(combat::WeaponTable t, combat::WeaponTable::parse(bytes));
  for (std::size_t row : needed) {
    // The first missing row in list order is the one reported: with four rows, the hit table fails
    // on row 4 and the damage table on row 5.
    if (row >= t.rows.size())
      return invalid(base::cat("weapon table: row ", row, " missing (the table has ", t.rows.size(), " rows)"));
  }
  return t;
}
}  // namespace

Result<Tables> Tables::load(const GameDir& dir) {
  Tables t;
  // Each table call below takes the next entry, so these statements must stay in the order of
  // TABLE_FILES. Adding or moving one without the other hands every later parser the wrong file,
  // and neighbours that share a type, such as the three land value tables, would be swapped
  // without a compile error.
  const char* const* name = TABLE_FILES;
  TRY(t.constants, table<constants::Constants>(dir, *name++, constants::Constants::parse));
  TRY(t.economics, table<economics::Economics>(dir, *name++, economics::Economics::parse));
  TRY(t.running_costs, table<economics::LandValueTable>(dir, *name++, economics::LandValueTable::parse));
  TRY(t.income_groups, table<economics::LandValueTable>(dir, *name++, economics::LandValueTable::parse));
  TRY(t.empty_land_cost, table<economics::LandValueTable>(dir, *name++, economics::LandValueTable::parse));
  TRY(t.market_share, table<economics::MarketShare>(dir, *name++, economics::MarketShare::parse));
  TRY(t.land_value_reductions,
      table<economics::LandValueReductions>(dir, *name++, economics::LandValueReductions::parse));
  TRY(t.illegal_businesses,
      table<std::vector<economics::IllegalBusiness>>(dir, *name++, economics::IllegalBusiness::parse_all));
  TRY(t.illegal_profit, table<economics::IllegalProfit>(dir, *name++, economics::IllegalProfit::parse));
  TRY(t.last_week_report, table<text::LastWeekReport>(dir, *name++, text::LastWeekReport::parse));
  TRY(t.cart, table<combat::Cart>(dir, *name++, combat::Cart::parse));
  TRY(t.business_suspicion, table<crime::BusinessSuspicion>(dir, *name++, crime::BusinessSuspicion::parse));
  TRY(t.crime_types, table<std::vector<crime::CrimeType>>(dir, *name++, crime::CrimeType::parse_all));
  TRY(t.actions, table<combat::Actions>(dir, *name++, combat::Actions::parse));
  TRY(t.hoods, table<std::vector<hoods::Hood>>(dir, *name++, hoods::Hood::parse_all));
  TRY(t.character_generation,
      table<hoods::CharacterGeneration>(dir, *name++, hoods::CharacterGeneration::parse));
  TRY(t.hit_table, table<combat::WeaponTable>(dir, *name++, [](std::span<const std::uint8_t> b) {
        return weapon_table(b, HIT_ROWS);
      }));
  TRY(t.damage_table, table<combat::WeaponTable>(dir, *name++, [](std::span<const std::uint8_t> b) {
        return weapon_table(b, DAMAGE_ROWS);
      }));
  TRY(t.hall_of_fame, table<std::vector<text::HallOfFameEntry>>(dir, *name++, text::HallOfFameEntry::parse_all));
  // Takes no entry from TABLE_FILES, so the name pointer stays where it is for the report
  // messages. There is no TRY because unacceptable texts fall back to their defaults.
  t.exe_texts = exe::ExeTexts::load(dir);
  TRY(t.report_messages, table<text::ReportMessages>(dir, *name++, text::ReportMessages::parse));
  TRY(t.scenarios, table<std::vector<text::MenuEntry>>(dir, *name++, text::MenuEntry::parse_all));
  TRY(t.multiplayer_scenarios, table<std::vector<text::MenuEntry>>(dir, *name++, text::MenuEntry::parse_all));
  TRY(t.tutorials, table<std::vector<text::MenuEntry>>(dir, *name++, text::MenuEntry::parse_all));
  return t;
}

}  // namespace formats::tables
