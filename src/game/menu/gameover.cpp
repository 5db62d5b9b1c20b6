/*
 * Carries a finished week over to the menu that follows it. week_end records the week and, once
 * the game is over, packs rank, ending and page into a GameOver, which restart_args writes out as
 * options for the next start. ending_name and fan_ending cover different ending numbers, so a
 * caller can try the first and then the second.
 */
#include "game/menu/gameover.hpp"

#include "formats/tables/ui_text.hpp"
#include "game/menu/hof.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::menu::gameover {

namespace ui = formats::tables::ui_text;

std::optional<GameOver> week_end(sim::world::World& world, bool over, std::uint8_t ending,
                                 std::optional<std::size_t>& remembered, const shell::mods_glue::Glue* mods) {
  // A tutorial that ends with code 1 returns before hof::week_end, so its last week leaves no
  // record and the menu goes to page 6.
  if (over && ending == 1 && world.tutorial != 0) return GameOver{std::nullopt, 1, 6};
  // A week without a new entry keeps the rank earned before, so the final result can carry a rank
  // from an earlier week.
  if (auto rank = hof::week_end(world, over ? ending : 0, mods)) remembered = rank;
  if (!over || ending == 0) return std::nullopt;
  // A rank of 2 gives page 2, a rank of 3 gives page 3, and no rank gives page 0.
  const std::uint8_t page = !remembered ? 0 : *remembered < 3 ? 2 : 3;
  return GameOver{remembered, ending, page};
}

std::optional<std::string> ending_name(std::uint8_t ending) {
  switch (ending) {
    case 2: return std::string(ui::exe(formats::exe_addr::VICTORY));
    case 3: return std::string(ui::exe(formats::exe_addr::RETIRED));
    case 4: return std::string(ui::exe(formats::exe_addr::STRAIGHT));
    case 5: return std::string(ui::exe(formats::exe_addr::MAYOR));
    case 6: return std::string(ui::exe(formats::exe_addr::HOLDCITY));
    case 7: return std::string(ui::exe(formats::exe_addr::FORTUNE));
    case 8: return "Killed";
    case 9: return std::string(ui::exe(formats::exe_addr::SHOT));
    case 10: return "Prison";
    case 11: return "Chair";
    case 12: return std::string(ui::exe(formats::exe_addr::BROKE));
    case 13: return std::string(ui::exe(formats::exe_addr::JAILED_2));
    case 14: return std::string(ui::exe(formats::exe_addr::OVERRUN));
    case 15: return std::string(ui::exe(formats::exe_addr::FLED));
    default: return std::nullopt;
  }
}

// Endings 16 and 17 have texts of their own but share the videos of endings 6 and 14.
std::optional<FanEnding> fan_ending(std::uint8_t ending) {
  const std::string held = "held at least " + std::to_string(60) + "% of the city's businesses for " +
                           std::to_string(4) + " weeks in a row.";
  if (ending == 16)
    return FanEnding{"Your gang has " + held, "The city is yours.", "You Hold the City", std::string(ui::exe(formats::exe_addr::HOLDCITY))};
  if (ending == 17)
    return FanEnding{"A rival gang has " + held, "Your gang is finished in this city.", "A Rival Holds the City",
                     std::string(ui::exe(formats::exe_addr::OVERRUN))};
  return std::nullopt;
}

std::vector<std::string> restart_args(std::span<const std::string> args, const std::optional<GameOver>& over) {
  std::vector<std::string> out;
  // Starts at 1 to leave out the program's path. An option whose value is missing at the end moves
  // i past the size, which just ends the loop.
  for (std::size_t i = 1; i < args.size();) {
    const std::string& a = args[i];
    if (a == "--new" || a == "--new-city" || a == "--png" || a == "--save" || a == "--save-out" || a == "--hof-rank" ||
        a == "--game-over" || a == "--menu-page" || a == "--menu-click") {
      i += 2;
    } else if (a == "--menu") {
      // "--menu load x" drops three arguments; "--menu" with another page name drops two.
      const bool three = i + 1 < args.size() &&
                         (args[i + 1] == "scenario" || args[i + 1] == "tutorial" || args[i + 1] == "load");
      i += three ? 3 : 2;
    } else {
      out.push_back(a);
      ++i;
    }
  }
  out.push_back("--no-intro");
  if (over) {
    out.insert(out.end(), {"--game-over", std::to_string(over->code), "--menu-page", std::to_string(over->page)});
    if (over->rank) out.insert(out.end(), {"--hof-rank", std::to_string(*over->rank)});
  }
  return out;
}

}  // namespace game::menu::gameover
