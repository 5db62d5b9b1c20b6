#pragma once
// The choices a new city is built from, and what its build can fail with.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/city_gen/new_game.hpp"
#include "sim/week/population_week.hpp"

namespace sim::city_gen::new_city::build {

struct NewGameSettings {
  std::vector<std::uint8_t> gang_difficulty;  // one byte per gang slot
  // Street names added to both lists of a large city.
  std::array<std::vector<std::vector<std::uint8_t>>, 2> extra_street_names;
  std::array<std::optional<new_game::LeaderDetails>, 4> leaders;
  std::uint32_t goal_kind = 0;  // 0 to 3
  std::int32_t goal_target = 0;
  std::int32_t goal_money = 0;
  std::int32_t goal_time = 0;
  std::int32_t level = 0;
  std::uint32_t setup_word = 0;  // economy in the low byte, opponents in the second
  std::int32_t start_cash = 0;
  std::int32_t hoods = 0;
  std::int32_t businesses = 0;
  std::int32_t setup_extra = 0;
  std::uint32_t width = 40;   // blocks
  std::uint32_t height = 32;  // blocks
  std::size_t gang_count = 4;  // as chosen; gang_slots() clamps it
  std::array<bool, 4> computer{};
  std::optional<std::uint8_t> colour;  // the human gang's colour
  std::uint8_t opponents = 0;

  // A game with one human gang in `human_slot` (none from slot 4 on): four
  // gang slots, 40 by 32 blocks.
  static NewGameSettings single_player(std::uint8_t opponents, std::uint8_t human_slot);
  // The gang count clamped to 2..8.
  std::size_t gang_slots() const { return gang_count < 2 ? 2 : gang_count > 8 ? 8 : gang_count; }
  // `hoods` clamped to 2..50 and `businesses` to 1..50.
  std::int32_t hoods_count() const { return hoods < 2 ? 2 : hoods > 50 ? 50 : hoods; }
  std::int32_t business_count() const { return businesses < 1 ? 1 : businesses > 50 ? 50 : businesses; }
  bool operator==(const NewGameSettings&) const = default;
};

struct BuildError {
  enum Kind : std::uint8_t { NoAssets, NoPrototype, NoHq, Population, Layout };
  Kind kind = NoAssets;
  week::population_week::PopulationError population;  // for Population
  std::string layout;  // for Layout: what the street plan could not lay out

  BuildError() = default;
  BuildError(Kind k, week::population_week::PopulationError p = {}, std::string text = {})
      : kind(k), population(p), layout(std::move(text)) {}

  // A street plan that cannot be laid out.
  static BuildError layout_error(std::string text) { return {Layout, {}, std::move(text)}; }
  // "NoAssets", "NoPrototype", "NoHq", "Population(NoTemplate(7))" or
  // "Layout(city size 30 x 20: ...)".
  std::string debug() const;
  bool operator==(const BuildError&) const = default;
};

}  // namespace sim::city_gen::new_city::build
