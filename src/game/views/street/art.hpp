#pragma once
// Every image the street view draws: the location tiles and records, the
// people and the vehicle-and-street-furniture sheets, the shadow and the
// damage sprites, with the extra gang marks of cities of many gangs.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/game_dir.hpp"
#include "formats/locations.hpp"
#include "formats/people.hpp"
#include "formats/spr.hpp"
#include "formats/tyl.hpp"
#include "formats/vehicles.hpp"

namespace game::views::street {

// The object type of the vehicle sheet that holds the mark animations, and
// how many it has before the extra marks.
inline constexpr std::size_t MARK_TYPE = 33;
inline constexpr std::size_t MARK_ANIMS = 20;
// The palette indices the extra marks carry for gang colour slots 4 to 7,
// in place of the marks' index 179.
inline constexpr std::uint8_t FAN_MARK_INKS[4] = {7, 62, 92, 94};

struct StreetArt {
  std::optional<std::size_t> marks_base;
  std::vector<formats::tyl::LocationTile> location_tiles;
  formats::locations::LocationsDat locations;
  formats::people::PeopleSprites people;
  formats::vehicles::VehicleSprites vehicles;
  formats::spr::Sprite shadow;
  std::vector<std::vector<formats::spr::Sprite>> damage;

  // The files of the game folder; the first required file that cannot be
  // read or parsed gives the message.
  static std::expected<StreetArt, std::string> load(const formats::GameDir& game);
  void add_fan_marks();
  // The animation of the mark type to draw for a colour slot.
  std::size_t mark_anim(std::uint64_t slot, std::uint64_t anim) const;
};

}  // namespace game::views::street
