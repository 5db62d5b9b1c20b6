/*
 * Reads the installed game's media and joins them into one LoadedAssets value. Four files go
 * through the `required` template, where the first one that fails to read or parse ends the load
 * with an error text. Two more are optional and leave the assets as they were when they give
 * nothing. The people sprites serve twice, for the assets and for the caller's tick state, so they
 * are handed over last.
 */
#include "game/session/session_assets.hpp"

#include "formats/heads.hpp"
#include "formats/locations.hpp"
#include "formats/names.hpp"
#include "formats/vehicles.hpp"

namespace game::session {

namespace {

// The same text serves as the place to read from and as the prefix of a required file's error.
constexpr std::string_view LOCATIONS = "Graphics/Map Graphics/locations.dat";
constexpr std::string_view PEOPLE = "Graphics/PeopleSprites.dat";
constexpr std::string_view NAMES = "Data/Names/Names.dat";
constexpr std::string_view DAMAGE = "Graphics/Damage.dat";
constexpr std::string_view VEHICLES = "Graphics/VehicleAndStreetFurnitureSprites.dat";

// A required file parsed; a failure names the file, in one line.
template <class Parse>
auto required(const formats::GameDir& dir, std::string_view file, formats::FileKind kind, Parse parse)
    -> std::expected<typename decltype(parse(std::span<const std::uint8_t>{}))::value_type, std::string> {
  auto bytes = dir.read(file, kind);
  if (!bytes) return std::unexpected(std::string(file) + ": " + bytes.error().display());
  auto parsed = parse(std::span<const std::uint8_t>(*bytes));
  if (!parsed) return std::unexpected(std::string(file) + ": " + parsed.error().display());
  return std::move(*parsed);
}

}  // namespace

std::expected<LoadedAssets, std::string> load_assets(const formats::GameDir& dir) {
  using formats::FileKind;
  auto locations = required(dir, LOCATIONS, FileKind::picture, formats::locations::parse_locations);
  if (!locations) return std::unexpected(locations.error());
  auto heads = required(dir, ASSET_HEADS, FileKind::picture, formats::heads::parse);
  if (!heads) return std::unexpected(heads.error());
  auto people = required(dir, PEOPLE, FileKind::picture, formats::people::parse);
  if (!people) return std::unexpected(people.error());
  auto names = required(dir, NAMES, FileKind::table, formats::names::parse_file);
  if (!names) return std::unexpected(names.error());

  // Reached once all four required files have parsed. `people` is read twice here, for its look
  // groups and its animations, so it must still be whole.
  auto assets = sim::world::assets::GameAssets::from_files(*locations, *heads, people->look_groups, *names)
                    .with_people_anims(*people);
  // Each `with_` call takes the moved assets and gives back a new value, which has to be assigned
  // again or the assets would be lost.
  if (auto damage = formats::parse_optional(dir, DAMAGE, FileKind::picture, formats::locations::parse_damage))
    assets = std::move(assets).with_damage(*damage);
  if (auto vehicles = formats::parse_optional(dir, VEHICLES, FileKind::picture, formats::vehicles::parse))
    assets = std::move(assets).with_vehicle_parts(*vehicles);
  return LoadedAssets{std::move(assets), std::move(*people)};
}

}  // namespace game::session
