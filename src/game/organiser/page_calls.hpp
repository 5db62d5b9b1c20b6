#pragma once
// The organiser's calls into its pages' painters and handlers, which are
// built with their pages; tests hand a recording table.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/game_dir.hpp"
#include "game/organiser/boxes.hpp"
#include "game/organiser/pages/buttons.hpp"
#include "game/organiser/update.hpp"

namespace game::session {
struct Session;
}

namespace game::organiser {

struct Organiser;

struct PageCalls {
  using Sess = session::Session;
  using Made = std::expected<Sess, std::string>;
  // The people pages.
  std::function<void(Organiser&, Sess&)> team_sync;
  std::function<void(Organiser&, Sess&)> lt_pages_tail;
  std::function<void(Organiser&, Sess&, const confirm::Ask&)> act_on;
  // The orders pages.
  std::function<void(Organiser&, Sess&, const confirm::Ask&)> card_give_bomb;
  std::function<void(Organiser&, Sess&, const confirm::Ask&, bool)> order_again;
  std::function<void(Organiser&)> placement_close;
  std::function<bool(Organiser&, Sess&, std::uint8_t, std::uint8_t)> verb_has_targets;
  // The reports pages.
  std::function<bool(Organiser&)> orders_shown;
  std::function<bool(Organiser&, std::uint8_t)> category_shown;
  // The money pages.
  std::function<void(Organiser&, Sess&, const confirm::Ask&)> retry_staff_yes;
  // The newspaper, graphs and options pages.
  std::function<OrgOutcome(Organiser&, Sess&, pages::PgBtn)> page_click;
  std::function<std::string(std::string_view)> trim_save_name;
  std::function<std::expected<std::filesystem::path, std::string>(Sess&, std::size_t, std::string_view)> save_slot;
  std::function<std::vector<std::filesystem::path>(std::size_t)> slot_files;
  std::function<Made(Sess&, const std::filesystem::path&)> launch_saved;
  std::function<Made(Sess&, bool)> load_fallback;
  std::function<Made(Sess&)> restart;
  std::function<Made(const Sess&, const formats::GameDir&, std::uint32_t)> new_city_in_place;
  std::function<void(Organiser&, Sess&)> new_world;

  // The pages' own functions; those not built stop at their names.
  static PageCalls standard();
};

}  // namespace game::organiser
