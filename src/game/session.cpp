#include "game/session.hpp"

#include "base/fatal.hpp"

namespace game::session {

std::expected<Session, std::string> Session::load(const formats::GameDir&, std::string_view) {
  base::not_built("game::session::Session::load");
}

std::expected<Session, std::string> Session::new_game_with(const formats::GameDir&, std::string_view,
                                                           const setup::Leader&) {
  base::not_built("game::session::Session::new_game_with");
}

std::expected<Session, std::string> Session::start_tutorial(const formats::GameDir&, std::string_view,
                                                            const setup::Leader&) {
  base::not_built("game::session::Session::start_tutorial");
}

std::expected<Session, std::string> Session::new_city_with_clock(const formats::GameDir&, const setup::Setup&,
                                                                 const setup::Leader&, std::uint32_t,
                                                                 std::string_view, std::uint32_t, std::uint32_t,
                                                                 std::uint32_t, std::optional<Clock>) {
  base::not_built("game::session::Session::new_city_with_clock");
}

std::filesystem::path user_data_path(std::string_view rel) {
  std::filesystem::path p;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= rel.size(); ++i) {
    if (i < rel.size() && rel[i] != '/' && rel[i] != '\\') continue;
    if (i > start) p /= std::string(rel.substr(start, i - start));
    start = i + 1;
  }
  return p;
}

void Session::open_organiser() { base::not_built("game::session::Session::open_organiser"); }

}  // namespace game::session
