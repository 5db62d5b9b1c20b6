#pragma once
// The settings of a new game.
#include <cstdint>
#include <string>

namespace game::setup {

// Field order as the played game keeps it; compared field by field.
struct Setup {
  std::uint8_t objective = 0;
  std::uint32_t territory = 100;
  std::uint32_t wealth = 100000;
  std::uint32_t power = 20;
  std::uint32_t res = 640;
  std::uint8_t economy = 1;
  std::uint8_t opponents = 1;
  std::uint32_t money = 6000;
  std::uint32_t hoods = 6;
  std::uint32_t businesses = 1;

  bool operator==(const Setup&) const = default;
};

// The player leader's setup.
struct Leader {
  std::string first;
  std::string last;
  std::string nick;
  std::uint8_t colour = 0;
  bool female = false;
  std::uint8_t name_group = 0;
  std::uint32_t face_bits = 0;
  std::uint8_t look = 0;
  std::uint32_t male_face = 0;
  std::uint32_t female_face = 0;

  // The executable's default names and the portrait menu's face count.
  static Leader standard();
  bool operator==(const Leader&) const = default;
};

}  // namespace game::setup
