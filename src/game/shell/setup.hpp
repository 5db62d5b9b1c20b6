#pragma once
// The values a player chooses before a new game: the game settings and the
// player's leader, the dollar text of an amount and the setup's summary.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/city_gen/new_game.hpp"

namespace game::shell::setup {

// Field order as the played game keeps it; compared field by field.
struct Setup {
  std::uint8_t objective = 0;  // 0 normal; short game by 1 territory, 2 wealth, 3 power
  std::uint32_t territory = 100;
  std::uint32_t wealth = 100000;
  std::uint32_t power = 20;
  std::uint32_t res = 640;
  std::uint8_t economy = 1;
  std::uint8_t opponents = 1;
  std::uint32_t money = 6000;
  std::uint32_t hoods = 6;
  std::uint32_t businesses = 1;

  // The goal line, a blank line, then the screen, economy and opponents
  // lines.
  std::string summary() const;
  bool operator==(const Setup&) const = default;
};

// The player's leader.
struct Leader {
  bool female = false;
  // Bits 0-5 head, 6-7 hair, 8-10 eyes, 11 nose, 12-14 mouth.
  std::uint32_t face_bits = 0;
  std::uint8_t colour = 0;  // 0 red, 1 green, 2 blue, 3 gold
  std::uint8_t name_group = 0;
  std::string first;
  std::string last;
  std::string nick;
  std::uint32_t male_face = 0;    // 0 to 24
  std::uint32_t female_face = 0;  // the first female head to 50
  std::array<std::uint32_t, 2> look{};  // look counters of a man and of a woman, 0 to 999

  // The executable's default names, the first female head of the menu
  // heads (33 without them), everything else 0.
  static Leader defaults();

  // First "Nick" Last.
  std::string full_name() const;
  sim::city_gen::new_game::LeaderDetails details() const;
  // The next or previous head offered for the leader's sex.
  void step_face(std::int32_t delta);
  // The next or previous look; `counts` are the choices of hair, eyes, nose
  // and mouth of the current head.
  void step_look(std::int32_t delta, const std::array<std::uint32_t, 4>& counts);
  bool operator==(const Leader&) const = default;
};

// The first female head of the menu heads (their number of male heads), 33
// until the loader of the menu heads tells it; the first value told stays.
std::uint32_t first_female_face();
void set_first_female_face(std::uint32_t male_heads);

// "$6,000", "-$1,500", "$0".
std::string money(std::int32_t amount);

// The executable's names of the economy and opponents choices.
std::string_view economy_name(std::size_t v);
std::string_view opponents_name(std::size_t v);

}  // namespace game::shell::setup
